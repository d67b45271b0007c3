/*
 * Decides whether a pointer hit on an image counts by looking up the alpha of the sprite's picture
 * under the pointer. The picture is loaded at start and cached with the sprite name it belongs to;
 * a hit test reloads it only when that name has changed. The cache members are mutable because the
 * hit test is const.
 */
#include "src/decor/AlphaButtonClickMask.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectLayout.h"

using namespace sw;

// Blends the four texels around the point. With width 4, u = 0.5 gives fx = 1.5, so x0 = 1 and tx
// = 0.5: an even mix of columns 1 and 2.
float sampleAlphaBilinear(const Texture& t, float u, float v) {
    // Texel centres sit at (i + 0.5) / size.
    float fx = mathf::clamp01(u) * static_cast<float>(t.width()) - 0.5f;
    float fy = mathf::clamp01(v) * static_cast<float>(t.height()) - 0.5f;
    // floor, not a bare cast: at u = 0, fx is -0.5 and must give x0 = -1, where a cast would give
    // 0 and a negative weight. x0 can thus be -1 and x0 + 1 can equal the width.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    float a = mathf::lerpUnclamped(t.getPixel(x0, y0).a, t.getPixel(x0 + 1, y0).a, tx);
    float b = mathf::lerpUnclamped(t.getPixel(x0, y0 + 1).a, t.getPixel(x0 + 1, y0 + 1).a, tx);
    return mathf::lerpUnclamped(a, b, ty);
}

std::shared_ptr<Texture> AlphaButtonClickMask::loadSpriteTexture(std::string& error) const {
    error.clear();
    // These cases return without an error text, just like a missing file.
    if (!_image || _image->sprite.empty() || _image->sprite.find("..") != std::string::npos) return nullptr;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::path(world().dataDir()) / "textures";
    // The window's picture names: the file itself or with one of its extensions.
    for (const char* ext : {"", ".pgm", ".png", ".jpg"}) {
        std::string file = _image->sprite + ext;
        // With an error code passed in, a failed lookup yields false instead of throwing, and the
        // next extension is tried.
        if (!fs::is_regular_file(base / file, ec)) continue;
        try {
            return Texture::load(world().dataDir(), file);
        } catch (const std::runtime_error& e) {
            // A file that exists but fails to load ends the search; later extensions are not
            // tried.
            error = e.what();
            return nullptr;
        }
    }
    return nullptr;
}

void AlphaButtonClickMask::start() {
    _image = getComponent<Image>();
    std::string error;
    texture_ = loadSpriteTexture(error);
    // Recorded even when loading failed, so hit tests do not search the disk again for the same
    // name.
    textureFor_ = _image ? _image->sprite : std::string();
    if (texture_) return;
    if (!error.empty()) Log::error(error);
    Log::error(kNeedsTexture);
}

bool AlphaButtonClickMask::isRaycastLocationValid(Vec2 sp) const {
    if (!_image) return true;
    if (_image->sprite != textureFor_) {
        std::string ignored; // reported once, at the first frame
        texture_ = loadSpriteTexture(ignored);
        textureFor_ = _image->sprite;
    }
    auto* layout = _image->getComponent<RectLayout>();
    if (!texture_ || !layout) return true;
    Vec2 local;
    layout->screenPointToLocalPoint(sp, local); // seen edge-on the point is used as it came out
    LocalRect r = layout->rect();
    // Guards the divisions below; an image without area takes no hits.
    if (r.size.x == 0 || r.size.y == 0) return false;
    // With pivot (1, 1) and width 100, local.x runs from -100 to 0, so -25 becomes 0.75, three
    // quarters across the picture.
    Vec2 n{1.0f + local.x / r.size.x, 1.0f + local.y / r.size.y};
    // The sprite covers its whole picture: its rectangle is (0, 0, width, height) in pixels.
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    Vec2 uv{(0.0f + n.x * w) / w, (0.0f + n.y * h) / h};
    return sampleAlphaBilinear(*texture_, uv.x, uv.y) > 0.1f;
}
