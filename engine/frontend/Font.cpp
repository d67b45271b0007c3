#include "engine/frontend/Font.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace sw::gfx {

bool Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the font";
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = path + ": not a TrueType font";
        return false;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    float unit = 1.0f / static_cast<float>(asc - desc);
    ascent_ = static_cast<float>(asc) * unit;
    descent_ = static_cast<float>(desc) * unit;
    lineGap_ = static_cast<float>(asc - desc + gap) * unit;
    // Baked at a size where one em is kBakeSize px from ascent to descent, as layout scales.
    for (atlasW_ = 512, atlasH_ = 256; atlasH_ <= 2048; atlasH_ *= 2) {
        atlas_.assign(static_cast<size_t>(atlasW_) * static_cast<size_t>(atlasH_), 0);
        if (stbtt_BakeFontBitmap(ttf.data(), 0, kBakeSize, atlas_.data(), atlasW_, atlasH_, 32, 95, chars_) > 0) return true;
    }
    atlas_.clear();
    error = path + ": the glyphs do not fit the atlas";
    return false;
}

std::vector<int> Font::codes(const std::string& line) {
    std::vector<int> out;
    for (size_t i = 0; i < line.size();) {
        auto c = static_cast<unsigned char>(line[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        int code = (c < 0x80) ? c : '?';
        if (code == '\t') code = ' ';
        if (code < 32 || code > 126) code = '?';
        out.push_back(code);
        i += len;
    }
    return out;
}

float Font::lineWidth(const std::string& line, float size) const {
    float scale = size / kBakeSize, w = 0;
    for (int c : codes(line)) w += chars_[c - 32].xadvance * scale;
    return w;
}

std::vector<GlyphQuad> Font::layout(const std::string& text, float size, const LocalRect& box, TextAnchor anchor) const {
    std::vector<GlyphQuad> out;
    if (!loaded() || size <= 0) return out;
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l, '\n');) lines.push_back(l);
    if (!text.empty() && text.back() == '\n') lines.emplace_back();
    if (lines.empty()) return out;

    int a = static_cast<int>(anchor);
    int col = a % 3, row = a / 3; // col 0 left 1 centre 2 right; row 0 upper 1 middle 2 lower
    float lh = lineHeight(size);
    float blockH = lh * static_cast<float>(lines.size() - 1) + size * (ascent_ - descent_);
    float top = row == 0 ? box.max().y : row == 1 ? box.center().y + blockH * 0.5f : box.min.y + blockH;
    float scale = size / kBakeSize;
    float iw = 1.0f / static_cast<float>(atlasW_), ih = 1.0f / static_cast<float>(atlasH_);
    for (size_t li = 0; li < lines.size(); ++li) {
        float baseline = top - size * ascent_ - lh * static_cast<float>(li);
        float w = lineWidth(lines[li], size);
        float x = col == 0 ? box.min.x : col == 1 ? box.center().x - w * 0.5f : box.max().x - w;
        for (int c : codes(lines[li])) {
            const stbtt_bakedchar& b = chars_[c - 32];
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
    return out;
}

} // namespace sw::gfx
