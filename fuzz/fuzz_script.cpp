// Feeds arbitrary bytes to the play-script parser. Besides not crashing: an error names the file and
// a line that exists, commands come in line order, and every path it hands out rebuilds its text.
#include "app/script/ScriptParser.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace {

using namespace sw::script;

// Rebuilds the path from its kind and parts and compares it with the stored text: kind Anywhere
// with parts A and B gives "//" + "A" + "/" + "B" = "//A/B". A path without parts aborts.
void checkPath(const Path& path) {
    std::string rebuilt = path.kind == Path::Anywhere ? "//" : path.kind == Path::Global ? "/"
                                                                                         : "";
    if (path.parts.empty()) std::abort();
    for (size_t i = 0; i < path.parts.size(); ++i) {
        // The comparison below cannot see a bad split: a single part "A/B" rebuilds to the same
        // text as parts A and B.
        if (path.parts[i].empty() || path.parts[i].find('/') != std::string::npos) std::abort();
        rebuilt += (i ? "/" : "") + path.parts[i];
    }
    if (rebuilt != path.text) std::abort();
}

// Command kinds without a path member compile to an empty body, so the visitor can pass every kind
// here.
template <class T>
void checkPathOf(const T& command) {
    if constexpr (requires { command.path; }) {
        // Only kinds that wait on an object carry a path.
        if constexpr (std::is_same_v<T, WaitUntil>) {
            // For the other kinds path need not be filled in, and checkPath would abort on its
            // empty parts.
            if (command.kind != WaitUntil::Kind::Active && command.kind != WaitUntil::Kind::Inactive) return;
        }
        checkPath(command.path);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Starts at 1 because the text after the last newline counts as a line, so empty input has
    // one.
    size_t lines = 1;
    for (char c : text) lines += c == '\n';

    auto result = parseScript(text, "fuzz.play");
    if (const auto* error = std::get_if<ParseError>(&result)) {
        const std::string_view m = error->message;
        // The prefix is 10 characters long, so the line number starts at index 10: in
        // "fuzz.play:3: " the next colon is at 11 and the digits are "3".
        if (m.substr(0, 10) != "fuzz.play:") std::abort();
        const size_t colon = m.find(':', 10);
        if (colon == std::string_view::npos || colon == 10 || m.substr(colon, 2) != ": ") std::abort();
        const unsigned long line = std::strtoul(std::string(m.substr(10, colon - 10)).c_str(), nullptr, 10);
        if (line < 1 || line > lines) std::abort();
    } else {
        const Script& script = std::get<Script>(result);
        int last = 0;
        for (const Command& command : script.commands) {
            // Strictly increasing from 0 means lines start at 1 and no two commands share one.
            if (command.line <= last || static_cast<size_t>(command.line) > lines) std::abort();
            last = command.line;
            std::visit([](const auto& c) { checkPathOf(c); }, command.body);
        }
    }

    // The whole input is also tried as a single path; a refusal must come with a non-empty
    // message.
    auto path = parsePath(text);
    if (const auto* p = std::get_if<Path>(&path)) checkPath(*p);
    else if (std::get<std::string>(path).empty()) std::abort();
    return 0;
}
