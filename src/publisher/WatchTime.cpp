/*
 * Turns local time into text and back. The writer drops fractions of a second; the reader trims
 * the text, walks it once from left to right with a Cursor, picks the order of day, month and year
 * from the first number's length and the separator, and checks the date before make builds the
 * value. Text it cannot read gives an empty optional, not an exception. The present time comes
 * from a replacement clock whenever one has been set.
 */
#include "src/publisher/WatchTime.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

namespace watchtime {

namespace {
// A function-local static is built on first use, so the clock can be set or read even while other
// static objects are still being constructed.
std::function<LocalTime()>& clockSlot() {
    static std::function<LocalTime()> c;
    return c;
}

struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool end() const { return i >= s.size(); }
    /// 1..maxDigits digits; -1 if none.
    int number(int minDigits, int maxDigits) {
        // Takes digits up to maxDigits and no further: on "2024" with a limit of 2 it returns 20
        // and leaves "24". Digits already passed are not given back on failure, so callers give up
        // on -1.
        int v = 0, n = 0;
        while (!end() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
            v = v * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        return n >= minDigits && n > 0 ? v : -1;
    }
    bool eat(char c) {
        if (!end() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    void blanks() {
        while (!end() && s[i] == ' ')
            ++i;
    }
};

bool validDate(int y, int m, int d) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    // Month lengths and leap years are left to the calendar type: 29 February passes in 2024 but
    // not in 2023.
    return std::chrono::year_month_day(std::chrono::year(y), std::chrono::month(unsigned(m)),
                                       std::chrono::day(unsigned(d)))
        .ok();
}

/// "H:MM:SS[.fff][ AM|PM]" to the end of the text.
bool readTime(Cursor& c, int& h, int& mi, int& se) {
    h = c.number(1, 2);
    if (h < 0 || !c.eat(':'))
        return false;
    mi = c.number(2, 2);
    if (mi < 0 || !c.eat(':'))
        return false;
    se = c.number(2, 2);
    if (se < 0)
        return false;
    // A fraction needs 1 to 7 digits after the dot and is then discarded, since the result holds
    // whole seconds.
    if (c.eat('.') && c.number(1, 7) < 0)
        return false;
    c.blanks();
    if (!c.end()) {
        std::string rest;
        for (; !c.end(); ++c.i)
            rest += static_cast<char>(std::toupper(static_cast<unsigned char>(c.s[c.i])));
        if (rest != "AM" && rest != "PM")
            return false;
        // With AM or PM the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes
        // 13.
        if (h < 1 || h > 12)
            return false;
        if (rest == "AM")
            h = h == 12 ? 0 : h;
        else
            h = h == 12 ? 12 : h + 12;
    }
    return h <= 23 && mi <= 59 && se <= 59;
}
} // namespace

LocalTime make(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    local_days d{year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day))};
    return LocalTime(d) + hours(hour) + minutes(minute) + seconds(second);
}

LocalTime now() {
    if (auto& c = clockSlot())
        return c();
    using namespace std::chrono;
    auto sys = system_clock::now();
    // Only whole seconds go through localtime_r, as std::tm has no place for a fraction; the
    // remainder is added back at the end.
    auto secs = floor<seconds>(sys);
    std::time_t t = system_clock::to_time_t(secs);
    std::tm tm{};
    localtime_r(&t, &tm);
    return make(tm.tm_year + 1900, unsigned(tm.tm_mon + 1), unsigned(tm.tm_mday), tm.tm_hour, tm.tm_min,
                tm.tm_sec) +
           duration_cast<microseconds>(sys - secs);
}

void setClock(std::function<LocalTime()> clock) {
    clockSlot() = std::move(clock);
}

std::string format(LocalTime t) {
    using namespace std::chrono;
    auto secs = floor<seconds>(t);
    auto day = floor<days>(secs);
    year_month_day ymd(day);
    hh_mm_ss hms(secs - day);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()),
                  int(hms.seconds().count()));
    return buf;
}

std::optional<LocalTime> parse(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    Cursor c{text};
    int a = c.number(1, 4);
    if (a < 0)
        return std::nullopt;
    // The cursor began at 0, so its position is the number of digits read. Four means year first,
    // one or two means day or month first, and three is refused.
    size_t firstLen = c.i;
    int y, m, d;
    if (firstLen == 4 && (c.eat('-') || c.eat('/'))) {
        char sep = text[c.i - 1];
        y = a;
        m = c.number(1, 2);
        if (m < 0 || !c.eat(sep))
            return std::nullopt;
        d = c.number(1, 2);
        if (d < 0)
            return std::nullopt;
        if (!(c.eat('T') || c.eat(' ')))
            return std::nullopt;
        c.blanks();
    } else if (firstLen <= 2 && (c.eat('/') || c.eat('.'))) {
        char sep = text[c.i - 1];
        int b = c.number(1, 2);
        if (b < 0 || !c.eat(sep))
            return std::nullopt;
        y = c.number(4, 4);
        if (y < 0 || !c.eat(' '))
            return std::nullopt;
        c.blanks();
        // Dots mean day first. With slashes, 3/4/2024 is read as 4 March and 13/4/2024 as 13
        // April. If both numbers are over 12 the month stays over 12, and validDate refuses it.
        if (sep == '.') {
            d = a, m = b;
        } else if (a > 12 && b <= 12) {
            d = a, m = b; // only a day-first form can start above 12
        } else {
            m = a, d = b;
        }
    } else {
        return std::nullopt;
    }
    // Must come before make, which does no range checks of its own.
    if (!validDate(y, m, d))
        return std::nullopt;
    int h, mi, se;
    if (!readTime(c, h, mi, se))
        return std::nullopt;
    return make(y, unsigned(m), unsigned(d), h, mi, se);
}

} // namespace watchtime
