// Checking the pictures data names (widget sprites, textures, catalogue icons) before the game
// runs on them: a name stays inside the data folder's textures/, and a file that exists must be a
// readable PNG or PGM of a bounded size (a JPEG is refused). The window decodes the same files later.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sw {

struct LoadContext;

constexpr long kMaxPictureSide = 8192;             ///< pixels on either side
constexpr long long kMaxPicturePixels = 1LL << 24; ///< pixels in all (64 MB at RGBA)

/// "" when the picture bytes decode within the bounds, else why not (`path` names the file).
std::string checkPictureBytes(std::string_view bytes, const std::string& path);
/// Checks the picture `name` under <dataDir>/textures (the name itself, or with .png, .pgm or .jpg
/// added, as the window looks it up). "" when fine or when no such file exists (the window draws
/// the widget's colour); otherwise the reason, naming the file.
std::string checkPictureName(const std::string& dataDir, std::string_view name);
/// Picture files checkPictureName has read so far (tests): a file is read again only once it
/// changes in size or time.
std::size_t pictureFileReads();
/// For TypeBuilder::check: a string naming a picture (other kinds are left to the field's reader).
std::string checkPictureValue(const nlohmann::json& v, LoadContext& ctx);

} // namespace sw
