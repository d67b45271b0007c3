// DataFile: the one way the engine reads a file from the game's data folder. Every reader (scenes,
// templates, settings, input settings, animator controllers, the catalogue, pictures, height maps,
// sounds) goes through it, so each bad file fails the same way: a DataError whose text names the
// file (and, for JSON, the line and column), never a crash, a hang or an unbounded allocation.
//
// Names that data gives for other files (a template, a height map, a sound, a controller) are
// resolved by resolveDataPath: relative, and never leaving the data folder.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sw {

struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr std::size_t kMaxDataFileBytes = std::size_t{64} << 20; ///< bytes; the largest shipped file is < 1 MB
constexpr int kMaxJsonDepth = 128;                               ///< nested arrays and objects; shipped files use at most 26

/// The whole file, at most kMaxDataFileBytes. Throws DataError "PATH: cannot read ..." or "PATH: ... larger than ...".
std::string readDataFile(const std::string& path);

/// Parses JSON. Throws DataError "FILE:LINE:COL: not JSON: ...", "FILE:LINE:COL: nested deeper than
/// 128 levels" or "FILE:LINE:COL: number out of range: ...".
nlohmann::json parseDataJson(std::string_view text, const std::string& file);
/// readDataFile + parseDataJson.
nlohmann::json readDataJson(const std::string& path);

/// Resolves `name`, a path given by data, against `<dataDir>/<folder>`: "" and `out` set to the
/// joined, normalised path when it stays inside `dataDir`; otherwise why not ("an absolute path",
/// "'..' leads out of the data folder", "empty", "contains a NUL or control character").
std::string resolveDataPath(const std::string& dataDir, std::string_view folder, std::string_view name, std::string& out);

/// Text of a value from a file, safe to print in one line: control bytes as '?', at most `max` characters.
std::string printable(std::string_view s, std::size_t max = 40);

} // namespace sw
