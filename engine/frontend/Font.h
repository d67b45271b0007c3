// Font: printable ASCII baked from a TrueType file into one alpha atlas (stb_truetype), and text
// layout in a widget's rectangle: lines split at '\n', each line placed by the text anchor.
// Coordinates are pixels with y up, as the widgets'. Characters outside ASCII draw as '?'.
#pragma once
#include <stb_truetype.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiEnums.h"
#include "engine/ui/UiGeometry.h"

namespace sw::gfx {

struct GlyphQuad {
    float x0, y0, x1, y1; ///< bottom-left and top-right, px, y up
    float s0, t0, s1, t1; ///< atlas coordinates of those corners
};

class Font {
public:
    static constexpr float kBakeSize = 48.0f; ///< px the atlas is baked at

    /// Reads and bakes the file; false (with `error`) when it cannot be read or baked.
    bool load(const std::string& ttfPath, std::string& error);
    bool loaded() const { return !atlas_.empty(); }
    int atlasWidth() const { return atlasW_; }
    int atlasHeight() const { return atlasH_; }
    /// One byte of coverage per texel, top row first.
    const std::vector<unsigned char>& atlas() const { return atlas_; }
    /// Atlas coordinates inside a fully covered block below the glyphs: plain-coloured widgets
    /// sample it, so they share the glyphs' texture and draw call.
    float solidS() const { return solidS_; }
    float solidT() const { return solidT_; }

    /// Width of one line at a pixel size.
    float lineWidth(std::string_view line, float size) const;
    /// Distance between baselines at a pixel size.
    float lineHeight(float size) const { return size * lineGap_; }
    /// Glyph quads of `text` placed in `box` (px, y up) by `anchor`; with `wrap`, a line wider than
    /// the box breaks at its last space that fits (a single word wider than the box stays whole).
    std::vector<GlyphQuad> layout(const std::string& text, float size, const LocalRect& box, TextAnchor anchor,
                                  bool wrap = false) const;
    /// The same, appended to `out` (the renderer reuses one buffer every frame).
    void layout(std::string_view text, float size, const LocalRect& box, TextAnchor anchor, std::vector<GlyphQuad>& out,
                bool wrap = false) const;
    /// The lines `text` is drawn in: split at '\n' and, with `wrap`, at spaces to fit `width`.
    std::vector<std::string_view> lines(std::string_view text, float size, float width, bool wrap) const;

private:
    /// The glyph slot of the character starting at `i` (printable ASCII, else '?'); advances `i`.
    static int nextCode(std::string_view line, size_t& i);
    std::vector<unsigned char> atlas_;
    int atlasW_ = 0, atlasH_ = 0;
    stbtt_bakedchar chars_[95] = {};
    float solidS_ = 0, solidT_ = 0;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 1.17f; ///< per px of size
};

} // namespace sw::gfx
