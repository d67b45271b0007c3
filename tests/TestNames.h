// Names of parameterised cases: stable from build to build and readable in `ctest -N`, so a failing
// case can be found again by name. GoogleTest allows only letters, digits and '_': 1.5 reads "1p5",
// -0.5 reads "minus0p5", and any other character in a word becomes '_'.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace sw::test {

inline std::string nameWord(std::string_view text) {
    std::string out;
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out += plain ? c : '_';
    }
    return out;
}

inline std::string nameNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    std::string out;
    for (char c : std::string_view(buf)) {
        if (c == '-') out += "minus";
        else if (c == '.') out += 'p';
        else if (c != '+') out += c;
    }
    return out;
}

/// Joins words and numbers with '_': caseName("rpm", 700, "yAxis", -1) is "rpm_700_yAxis_minus1".
template <class... Parts>
std::string caseName(const Parts&... parts) {
    std::string out;
    auto add = [&out](const auto& part) {
        if (!out.empty()) out += '_';
        using T = std::decay_t<decltype(part)>;
        if constexpr (std::is_arithmetic_v<T>) out += nameNumber(static_cast<double>(part));
        else out += nameWord(part);
    };
    (add(parts), ...);
    return out;
}

} // namespace sw::test
