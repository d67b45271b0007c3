// WatchTime: the local date and time kept under "watchVideoTime". It is written in one fixed form,
// "YYYY-MM-DDTHH:MM:SS" (local time, no zone), whatever the device's language, and read back from
// that form or from the general date-and-time forms phones used to write:
//   "M/D/YYYY h:mm:ss AM|PM", "M/D/YYYY HH:mm:ss" (day first when the first number is over 12),
//   "D.M.YYYY HH:mm:ss", "YYYY/M/D HH:mm:ss".
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace watchtime {

using LocalTime = std::chrono::local_time<std::chrono::microseconds>;

/// The device's local date and time (or the test clock).
LocalTime now();
/// Replaces the clock (tests); an empty function restores the real one.
void setClock(std::function<LocalTime()> clock);

std::string format(LocalTime t);
std::optional<LocalTime> parse(std::string_view text);

/// A local time from its parts (tests and the parser). No range checks.
LocalTime make(int year, unsigned month, unsigned day, int hour, int minute, int second);

} // namespace watchtime
