/*
 * Keeps log lines in one process-wide list and optionally echoes them to stderr. The list, the
 * echo settings and the sequence counter share one mutex, which each public operation here takes
 * for its whole body; it is not recursive, so none of them may call another while holding it.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace sw {
namespace {
std::vector<LogLine>& store() {
    static std::vector<LogLine> lines;
    return lines;
}
bool gEcho = true;
LogLevel gEchoLevel = LogLevel::Info;
uint64_t gSeq = 0;
const char* prefix(LogLevel l) {
    switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
} // namespace

std::mutex& Log::mutex() {
    static std::mutex m;
    return m;
}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex());
    // Numbering and appending happen under the same lock, so sequence numbers rise through the
    // list.
    store().push_back({level, std::string(text), ++gSeq});
    if (gEcho && level >= gEchoLevel)
        std::fprintf(stderr, "[%s] %.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
}

std::vector<LogLine> Log::lines() {
    std::lock_guard lock(mutex());
    return store();
}

uint64_t Log::lastSeq() {
    std::lock_guard lock(mutex());
    return gSeq;
}

bool Log::containsSince(std::string_view needle, uint64_t afterSeq) {
    std::lock_guard lock(mutex());
    for (const auto& l : store())
        if (l.seq > afterSeq && l.text.find(needle) != std::string::npos) return true;
    return false;
}

void Log::clear() {
    std::lock_guard lock(mutex());
    // gSeq is not reset, so a number taken from lastSeq() before clearing still separates old
    // lines from new ones.
    store().clear();
}

void Log::setEcho(bool echo) {
    std::lock_guard lock(mutex());
    gEcho = echo;
}

void Log::setEchoLevel(LogLevel level) {
    std::lock_guard lock(mutex());
    gEchoLevel = level;
}

} // namespace sw
