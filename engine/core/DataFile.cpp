/*
 * Loads data files into memory and turns JSON text into values, reporting trouble as a DataError
 * that starts with the file's path. A JSON load reads the bytes, scans the nesting, then runs the
 * parser; a byte offset from either of the last two becomes a line and column only once something
 * has failed. Resolving a name is separate: it works on the text alone, without touching the disk,
 * and returns its reason as a string instead of throwing.
 */
#include "engine/core/DataFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace sw {

namespace {

void lineCol(std::string_view text, std::size_t byte, std::size_t& line, std::size_t& col) {
    line = 1;
    col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
}

std::string at(const std::string& file, std::string_view text, std::size_t byte) {
    std::size_t line = 0, col = 0;
    lineCol(text, byte, line, col);
    return file + ":" + std::to_string(line) + ":" + std::to_string(col);
}

/// Where the nesting first goes past the limit, or npos. Strings are skipped, so brackets in text do not count.
std::size_t tooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Whatever follows a backslash is consumed here, so an escaped quote does not close
            // the string, while a quote after an escaped backslash does.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // The count goes up before the test, so 128 open levels pass and the offset of the
            // 129th bracket is returned.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::string printable(std::string_view s, std::size_t max) {
    std::string out;
    for (std::size_t i = 0; i < s.size() && i < max; ++i) {
        // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
        // would turn into '?'.
        unsigned char c = static_cast<unsigned char>(s[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (s.size() > max) out += "...";
    return out;
}

std::string readDataFile(const std::string& path) {
    std::error_code ec;
    // Checked before opening, since opening a pipe can block and some systems let a directory open
    // as a stream. A missing path passes this test and fails at the open below.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
        throw DataError(path + ": cannot read (not a regular file)");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        int err = errno;
        throw DataError(path + ": cannot read (" + (err ? std::strerror(err) : "no such file") + ")");
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) throw DataError(path + ": cannot read (not a regular file)");
    // The size is tested before the buffer is made, so an oversized file costs no memory.
    if (static_cast<unsigned long long>(size) > kMaxDataFileBytes)
        throw DataError(path + ": " + std::to_string(size) + " bytes, larger than the " +
                        std::to_string(kMaxDataFileBytes >> 20) + " MiB a data file may have");
    in.seekg(0, std::ios::beg);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), size);
    // The file may shrink after it was measured; a short read must not pass as data padded with
    // zero bytes.
    if (in.gcount() != size) throw DataError(path + ": cannot read (read stopped early)");
    return bytes;
}

nlohmann::json parseDataJson(std::string_view text, const std::string& file) {
    // Runs before the parser, so text that is too deep is refused before any value is built.
    if (std::size_t deep = tooDeepAt(text); deep != std::string_view::npos)
        throw DataError(at(file, text, deep) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // Keep the library's reason, drop its own position prefix.
        auto pos = what.find("syntax error");
        std::string reason = pos != std::string::npos ? what.substr(pos) : what;
        // The parser counts the bytes it has read, so the offending byte sits one before that
        // count; 0 stays 0.
        throw DataError(at(file, text, e.byte > 0 ? e.byte - 1 : 0) + ": not JSON: " + reason);
    } catch (const nlohmann::json::exception& e) {
        // A number too large for any numeric type: find the literal the library quotes.
        std::string what = e.what();
        // The first and last quote enclose the literal, which is then searched for in the text. If
        // that fails, the offset stays 0 and the error points to 1:1.
        std::size_t q1 = what.find('\''), q2 = what.rfind('\'');
        std::size_t byte = 0;
        if (q1 != std::string::npos && q2 > q1) {
            std::size_t found = text.find(std::string_view(what).substr(q1 + 1, q2 - q1 - 1));
            if (found != std::string_view::npos) byte = found;
        }
        std::string reason = what.substr(what.find(']') == std::string::npos ? 0 : what.find(']') + 2);
        throw DataError(at(file, text, byte) + ": number out of range: " + reason);
    }
}

nlohmann::json readDataJson(const std::string& path) { return parseDataJson(readDataFile(path), path); }

std::string resolveDataPath(const std::string& dataDir, std::string_view folder, std::string_view name, std::string& out) {
    if (name.empty()) return "an empty file name";
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return "the file name contains a control character";
    if (name.front() == '/' || name.front() == '\\' || name.find('\\') != std::string_view::npos)
        return "'" + printable(name) + "' is an absolute path or uses backslashes; paths stay inside the data folder";
    // Walk folder + name lexically: a '..' may climb back up, but never above the data folder.
    std::vector<std::string_view> parts;
    // Both calls share the one parts stack, so a '..' in the name can undo the folder: "textures"
    // with "../sounds/a.wav" gives sounds/a.wav, while "../../a.wav" finds the stack empty and
    // fails. Empty parts and "." add nothing.
    auto walk = [&](std::string_view p) -> bool {
        std::size_t start = 0;
        while (start <= p.size()) {
            std::size_t slash = p.find('/', start);
            std::string_view part = p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            if (part == "..") {
                if (parts.empty()) return false;
                parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        return true;
    };
    // The folder must be walked first. An empty stack at the end would mean the data folder
    // itself, which is refused too.
    if (!walk(folder) || !walk(name) || parts.empty())
        return "'" + printable(name) + "': '..' leads out of the data folder";
    // An empty dataDir becomes ".", otherwise the joined path would start with '/' and be
    // absolute. On the failing returns above, out is left untouched.
    out = dataDir.empty() ? std::string(".") : dataDir;
    for (std::string_view p : parts) {
        out += '/';
        out += p;
    }
    return "";
}

} // namespace sw
