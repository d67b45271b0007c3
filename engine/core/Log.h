// Log: the engine's info / warning / error lines. Kept in memory so play scripts and tests can
// read what was written; echoed to stderr unless muted.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

enum class LogLevel { Info,
                      Warning,
                      Error };

struct LogLine {
    LogLevel level;
    std::string text;
    uint64_t seq; ///< 1-based position in the whole run; scripts wait for lines after a point
};

class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    /// A copy of every line so far.
    static std::vector<LogLine> lines();
    /// Sequence number of the last line written (0 when none).
    static uint64_t lastSeq();
    /// True when a line after `afterSeq` contains `needle`.
    static bool containsSince(std::string_view needle, uint64_t afterSeq = 0);
    static void clear();
    /// Echo to stderr (on by default).
    static void setEcho(bool echo);
    /// Only lines at this level or above are echoed.
    static void setEchoLevel(LogLevel level);

private:
    static std::mutex& mutex();
};

} // namespace sw
