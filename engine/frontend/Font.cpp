/*
 * Turns a TrueType file into a coverage atlas with character metrics, then turns strings into
 * textured quads. load has to succeed first, as it fills the atlas, chars_ and the vertical
 * metrics that the const methods read. layout cuts the text with lines, measures each piece with
 * lineWidth to align it and steps through it with nextCode, the decoder lineWidth also uses, so
 * measured and drawn widths agree. One bake serves different text sizes by scaling.
 */
#include "engine/frontend/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace sw::gfx {

bool Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the font";
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The empty test has to come first, because the offset lookup reads header bytes. Failures up
    // to here leave the members as they were.
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = path + ": not a TrueType font";
        return false;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // Descent is negative, so ascent and descent together span one unit: 800, -200 and a gap of
    // 170 become 0.8, -0.2 and a line step of 1.17.
    float unit = 1.0f / static_cast<float>(asc - desc);
    ascent_ = static_cast<float>(asc) * unit;
    descent_ = static_cast<float>(desc) * unit;
    lineGap_ = static_cast<float>(asc - desc + gap) * unit;
    // Baked at a size where one em is kBakeSize px from ascent to descent, as layout scales.
    // The solid block is 4x4 texels so that linear filtering at its centre reads full coverage.
    constexpr int kSolid = 4;
    for (atlasW_ = 512, atlasH_ = 256; atlasH_ <= 2048; atlasH_ *= 2) {
        atlas_.assign(static_cast<size_t>(atlasW_) * static_cast<size_t>(atlasH_), 0);
        int freeRow = stbtt_BakeFontBitmap(ttf.data(), 0, kBakeSize, atlas_.data(), atlasW_, atlasH_, 32, 95, chars_);
        // The bake returns the first unused row, or zero or less when some characters did not fit.
        // The second test keeps the solid block's four rows inside the atlas; otherwise the next
        // height is tried.
        if (freeRow <= 0 || freeRow + kSolid > atlasH_) continue;
        for (int y = freeRow; y < freeRow + kSolid; ++y)
            std::fill_n(&atlas_[static_cast<size_t>(y) * static_cast<size_t>(atlasW_)], kSolid, static_cast<unsigned char>(255));
        solidS_ = 0.5f * kSolid / static_cast<float>(atlasW_);
        solidT_ = (static_cast<float>(freeRow) + 0.5f * kSolid) / static_cast<float>(atlasH_);
        return true;
    }
    // An empty atlas makes loaded() false, so layout adds no quads after this failure.
    atlas_.clear();
    error = path + ": the glyphs do not fit the atlas";
    return false;
}

// The lead byte gives the UTF-8 length, so a multi-byte character yields a single '?': 0xC3 >> 5
// is 6, hence two bytes. The result stays in 32..126, which keeps the callers' index (code - 32)
// inside chars_. A cut-off sequence can push i past the end, so callers loop on i < size.
int Font::nextCode(std::string_view line, size_t& i) {
    auto c = static_cast<unsigned char>(line[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2
                            : (c >> 4) == 14  ? 3
                            : (c >> 3) == 30  ? 4
                                              : 1;
    int code = (c < 0x80) ? c : '?';
    if (code == '\t') code = ' ';
    if (code < 32 || code > 126) code = '?';
    i += len;
    return code;
}

float Font::lineWidth(std::string_view line, float size) const {
    float scale = size / kBakeSize, w = 0;
    for (size_t i = 0; i < line.size();) w += chars_[nextCode(line, i) - 32].xadvance * scale;
    return w;
}

std::vector<GlyphQuad> Font::layout(const std::string& text, float size, const LocalRect& box, TextAnchor anchor,
                                    bool wrap) const {
    std::vector<GlyphQuad> out;
    layout(text, size, box, anchor, out, wrap);
    return out;
}

// The views point into `text`, whose storage must outlive them. Empty text gives one empty line.
std::vector<std::string_view> Font::lines(std::string_view text, float size, float width, bool wrap) const {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Greedy: take words while they fit; a word wider than the box goes on a line of its own.
        while (wrap && line.size() > 0 && lineWidth(line, size) > width) {
            size_t cut = std::string_view::npos;
            for (size_t sp = line.find(' '); sp != std::string_view::npos; sp = line.find(' ', sp + 1)) {
                if (lineWidth(line.substr(0, sp), size) > width) break;
                cut = sp;
            }
            if (cut == std::string_view::npos) cut = line.find(' ');
            if (cut == std::string_view::npos) break;
            out.push_back(line.substr(0, cut));
            line.remove_prefix(cut + 1);
        }
        out.push_back(line);
        if (end == text.size()) break;
        start = end + 1;
    }
    return out;
}

void Font::layout(std::string_view text, float size, const LocalRect& box, TextAnchor anchor, std::vector<GlyphQuad>& out,
                  bool wrap) const {
    if (!loaded() || size <= 0 || text.empty()) return;
    // Lines end at '\n'; a final '\n' opens one more, empty line.
    std::vector<std::string_view> drawn = lines(text, size, box.size.x, wrap);
    size_t lineCount = drawn.size();

    // Relies on TextAnchor counting row by row from the upper left: 5 gives col 2, row 1, the
    // middle right.
    int a = static_cast<int>(anchor);
    int col = a % 3, row = a / 3; // col 0 left 1 centre 2 right; row 0 upper 1 middle 2 lower
    float lh = lineHeight(size);
    // lines returns at least one entry, so lineCount - 1 cannot wrap. Three lines have two steps
    // between baselines plus one ascent-to-descent height.
    float blockH = lh * static_cast<float>(lineCount - 1) + size * (ascent_ - descent_);
    float top = row == 0 ? box.max().y : row == 1 ? box.center().y + blockH * 0.5f
                                                  : box.min.y + blockH;
    float scale = size / kBakeSize;
    float iw = 1.0f / static_cast<float>(atlasW_), ih = 1.0f / static_cast<float>(atlasH_);
    for (size_t li = 0; li < lineCount; ++li) {
        std::string_view line = drawn[li];
        float baseline = top - size * ascent_ - lh * static_cast<float>(li);
        float w = lineWidth(line, size);
        float x = col == 0 ? box.min.x : col == 1 ? box.center().x - w * 0.5f
                                                  : box.max().x - w;
        for (size_t i = 0; i < line.size();) {
            const stbtt_bakedchar& b = chars_[nextCode(line, i) - 32];
            // Glyphs without pixels, such as the space, get no quad but still advance x below.
            if (b.x1 > b.x0) {
                GlyphQuad q;
                q.x0 = x + b.xoff * scale;
                q.x1 = q.x0 + static_cast<float>(b.x1 - b.x0) * scale;
                q.y1 = baseline - b.yoff * scale; // yoff is down from the baseline to the glyph's top
                q.y0 = q.y1 - static_cast<float>(b.y1 - b.y0) * scale;
                q.s0 = static_cast<float>(b.x0) * iw;
                q.s1 = static_cast<float>(b.x1) * iw;
                q.t0 = static_cast<float>(b.y1) * ih; // bottom of the glyph in the atlas
                q.t1 = static_cast<float>(b.y0) * ih;
                out.push_back(q);
            }
            x += b.xadvance * scale;
        }
    }
}

} // namespace sw::gfx
