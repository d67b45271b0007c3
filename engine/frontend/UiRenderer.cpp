/*
 * Builds the HUD as one list of screen-space triangles and draws it in ranges that share a
 * texture. Each widget adds its triangles through appendWidgetTriangles, and endRun then assigns
 * them a texture; labels go the same way after the widgets. Order matters throughout: there is no
 * depth test, so later triangles blend over earlier ones. The triangle builders make no GL calls,
 * while init must run before draw because it creates the program, the buffers and the font atlas.
 */
#include "engine/frontend/UiRenderer.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/frontend/Shaders.h"
#include "engine/frontend/TextureCache.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace sw::gfx {

namespace {

/// Maps normalised coordinates of a widget's rectangle to the screen through its corners.
struct Frame {
    // Corner 0 is the origin, corner 3 ends the u axis and corner 1 the v axis, so rotation and
    // scale come along by themselves. Corner 2 is not read: the shape is taken to be a
    // parallelogram. With corners 0, 3 and 1 at (100, 50), (300, 50) and (100, 90), at(0.5, 0.5)
    // gives (200, 70).
    Vec2 o, ex, ey;
    explicit Frame(const UiDrawItem& it) {
        o = {it.corners[0].x, it.corners[0].y};
        ex = Vec2{it.corners[3].x, it.corners[3].y} - o;
        ey = Vec2{it.corners[1].x, it.corners[1].y} - o;
    }
    Vec2 at(float u, float v) const { return o + ex * u + ey * v; }
};

// Every triangle starts at the first point, so the outline must be visible from there, as a convex
// one is. Fewer than three points add nothing. The uv follows the same normalised point as the
// position, so a partly filled picture is cropped, not squeezed.
template <typename Poly>
void fan(std::vector<UiVertex>& out, const Poly& poly, const Frame& f, UiRect uv, Color c) {
    for (size_t i = 1; i + 1 < std::size(poly); ++i)
        for (const Vec2& n : {poly[0], poly[i], poly[i + 1]}) {
            Vec2 p = f.at(n.x, n.y);
            out.push_back({p.x, p.y, uv.x + n.x * uv.width, uv.y + n.y * uv.height, c.r, c.g, c.b, c.a});
        }
}

/// The shape a shape mask names: "circle"/"ellipse" a disc (inner 0), "ring:F" a ring with a hole
/// of F times its radius. False for other masks (pictures), which draw their rectangle.
bool maskShape(const std::string& name, float& inner) {
    if (name == "circle" || name == "ellipse") {
        inner = 0.0f;
        return true;
    }
    if (name.rfind("ring:", 0) == 0) {
        char* end = nullptr;
        // The number must reach the end of the name: "ring:0.5x" is refused, and a bare "ring:"
        // reads as 0 and fails the range test. After a false return, inner may hold a rejected
        // value.
        inner = std::strtof(name.c_str() + 5, &end);
        return end && *end == '\0' && inner > 0.0f && inner < 1.0f;
    }
    return false;
}

/// A disc or ring inscribed in the rectangle, so the control looks like what takes the pointer.
void shapeTriangles(std::vector<UiVertex>& out, const Frame& f, float inner, Color c) {
    constexpr int kSegments = 64;
    // Radius 1 touches the middle of each side, so a rectangle that is not square gives an
    // ellipse.
    auto ringAt = [&](float r, int i) {
        float a = 6.2831853f * static_cast<float>(i) / kSegments;
        return f.at(0.5f + 0.5f * r * std::cos(a), 0.5f + 0.5f * r * std::sin(a));
    };
    // One uv serves the whole shape, since it is used only for images without a sprite, which are
    // drawn in a plain colour.
    auto vert = [&](Vec2 p) { return UiVertex{p.x, p.y, 0.5f, 0.5f, c.r, c.g, c.b, c.a}; };
    Vec2 centre = f.at(0.5f, 0.5f);
    for (int i = 0; i < kSegments; ++i) {
        Vec2 o0 = ringAt(1.0f, i), o1 = ringAt(1.0f, i + 1);
        if (inner <= 0.0f) {
            out.insert(out.end(), {vert(centre), vert(o0), vert(o1)});
        } else {
            Vec2 i0 = ringAt(inner, i), i1 = ringAt(inner, i + 1);
            // Each ring segment is a quad between the two circles, split along the diagonal from
            // i0 to o1.
            out.insert(out.end(), {vert(i0), vert(o0), vert(o1), vert(i0), vert(o1), vert(i1)});
        }
    }
}

// The four points go round the quad from (s0, t0) to (s1, t1) at the opposite corner; another
// order would mirror or fold the glyph.
void glyphTriangles(std::vector<UiVertex>& out, const GlyphQuad& q, Vec2 a, Vec2 b, Vec2 cc, Vec2 d, Color c) {
    UiVertex va{a.x, a.y, q.s0, q.t0, c.r, c.g, c.b, c.a}, vb{b.x, b.y, q.s1, q.t0, c.r, c.g, c.b, c.a},
        vc{cc.x, cc.y, q.s1, q.t1, c.r, c.g, c.b, c.a}, vd{d.x, d.y, q.s0, q.t1, c.r, c.g, c.b, c.a};
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

// A held face must change where the thumb is: a light face goes darker, a dark one (the driving
// controls) lighter, since darkening a near-black face shows nothing.
Color pressedFace(Color c) {
    constexpr float kShade = 0.7f, kLift = 0.3f;
    float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    // White (luma 1) darkens to 0.7, while a grey of 0.1 rises to 0.1 + 0.9 * 0.3 = 0.37. Alpha is
    // kept in both cases.
    if (luma >= 0.35f) return {c.r * kShade, c.g * kShade, c.b * kShade, c.a};
    return {c.r + (1 - c.r) * kLift, c.g + (1 - c.g) * kLift, c.b + (1 - c.b) * kLift, c.a};
}

} // namespace

std::vector<UiVertex> widgetTriangles(const UiDrawItem& it, const Font* font) {
    std::vector<UiVertex> out;
    std::vector<GlyphQuad> glyphs;
    appendWidgetTriangles(it, font, out, glyphs);
    return out;
}

// Adds to out without clearing it, which lets draw gather all widgets in one buffer. An item
// without a graphic adds nothing.
void appendWidgetTriangles(const UiDrawItem& it, const Font* font, std::vector<UiVertex>& out, std::vector<GlyphQuad>& glyphs) {
    if (!it.graphic) return;
    Frame f(it);
    Color c = it.graphic->color;
    if (it.pressed) c = pressedFace(c);
    static constexpr Vec2 kWhole[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    switch (it.graphic->kind()) {
    case GraphicKind::Image: {
        const auto* img = static_cast<const Image*>(it.graphic);
        float inner = 0.0f;
        // A sprite or a type other than Simple takes the polygon path even when the mask names a
        // shape.
        if (img->sprite.empty() && img->type == ImageType::Simple && maskShape(img->alphaMask.maskName, inner))
            shapeTriangles(out, f, inner, c);
        else
            fan(out, img->fillPolygon(), f, {0, 0, 1, 1}, c);
        break;
    }
    case GraphicKind::RawImage:
        fan(out, kWhole, f, static_cast<const RawImage*>(it.graphic)->uvRect, c);
        break;
    case GraphicKind::Text: {
        const auto* t = static_cast<const Text*>(it.graphic);
        // The size test also guards the divisions by it.size below.
        if (!font || !font->loaded() || it.size.x <= 0 || it.size.y <= 0) break;
        // Text is laid out at its final pixel size: font size 14 at 2 pixels per unit becomes 28.
        float px = static_cast<float>(t->fontSize) * it.pixelsPerUnit.y;
        LocalRect box{{0, 0}, it.size};
        glyphs.clear();
        font->layout(t->text, px, box, t->alignment, glyphs, t->wrap);
        for (const GlyphQuad& q : glyphs) {
            // Glyph positions become fractions of the box so that the frame can rotate them with
            // the widget: x0 = 50 in a box 200 wide is u = 0.25.
            float u0 = q.x0 / it.size.x, u1 = q.x1 / it.size.x, v0 = q.y0 / it.size.y, v1 = q.y1 / it.size.y;
            glyphTriangles(out, q, f.at(u0, v0), f.at(u1, v0), f.at(u1, v1), f.at(u0, v1), c);
        }
        break;
    }
    }
}

UiRenderer::~UiRenderer() {
    if (fontTex_) glDeleteTextures(1, &fontTex_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::init(const std::string& fontPath) {
    program_.build("ui", shaders::kUiVs, shaders::kUiFs);
    projLoc_ = program_.loc("uProj");
    texLoc_ = program_.loc("uTex");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Each pointer call records the buffer bound at that moment, so vbo_ has to be bound first.
    // Offsets 0, 8 and 16 bytes follow the field order of UiVertex, and the stride is its whole
    // size; a change to the struct must be repeated here.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    std::string error;
    // Without a font, fontTex_ stays 0, and draw takes that as the sign to skip texts and labels.
    // Widgets still work, because the program and buffers already exist.
    if (fontPath.empty() || !font_.load(fontPath, error)) {
        Log::warning("window: no font (" + (fontPath.empty() ? std::string("none found") : error) + "); texts are not drawn");
        return;
    }
    glGenTextures(1, &fontTex_);
    glBindTexture(GL_TEXTURE_2D, fontTex_);
    // The atlas has one byte per texel, so with the default alignment of 4 a width that is not a
    // multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.atlasWidth(), font_.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE, font_.atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage as alpha over white: the one shader tints glyphs and pictures alike.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

// Runs cover the vertex buffer without gaps, since each starts where the last one ended. With one
// run of 6 vertices and 18 in the buffer, the same texture stretches it to 18, and another texture
// adds a run with first 6 and count 12. Call it after each batch, or the triangles fall to the
// next texture.
void UiRenderer::endRun(GLuint texture) {
    GLint end = static_cast<GLint>(vertices_.size());
    GLint first = runs_.empty() ? 0 : runs_.back().first + runs_.back().count;
    if (end == first) return;
    if (!runs_.empty() && runs_.back().texture == texture) runs_.back().count = end - runs_.back().first;
    else runs_.push_back({texture, first, end - first});
}

void UiRenderer::draw(World& world, int width, int height) {
    drawn_ = 0;
    vertices_.clear();
    runs_.clear();
    for (const UiDrawItem& it : world.service<UiEventSystem>().drawList()) {
        if (!it.graphic) continue;
        GLuint tex = 0;
        if (it.graphic->kind() == GraphicKind::Text) {
            if (!fontTex_) continue;
            tex = fontTex_;
        } else {
            const std::string& name = it.graphic->kind() == GraphicKind::Image ? static_cast<const Image*>(it.graphic)->sprite
                                                                               : static_cast<const RawImage*>(it.graphic)->texture;
            // A picture that could not be loaded has id 0, so tex stays 0 and the widget is drawn
            // as a plain colour.
            if (!name.empty())
                if (const GpuTexture& t = textures_.get(name); t.id) tex = t.id;
        }
        size_t from = vertices_.size();
        appendWidgetTriangles(it, &font_, vertices_, glyphs_);
        if (!tex) {
            // A plain colour: the atlas's solid block when there is one, so panels and their
            // texts go out in the same draw call.
            if (fontTex_) {
                // Only this widget's vertices are changed, from the size noted before they were
                // added. Their own uv would sample glyphs from the atlas.
                for (size_t i = from; i < vertices_.size(); ++i) {
                    vertices_[i].u = font_.solidS();
                    vertices_[i].v = font_.solidT();
                }
                tex = fontTex_;
            } else {
                tex = textures_.white();
            }
        }
        endRun(tex);
        ++drawn_;
    }
    if (fontTex_) {
        for (const GuiLabel& l : Gui::labels(world)) {
            float size = static_cast<float>(l.style.fontSize > 0 ? l.style.fontSize : 16);
            // Label rectangles count y from the top, the rest of the HUD from the bottom: at
            // height 600, a label at y 10 and 20 high gets its lower edge at 570.
            LocalRect box{{l.rect.x, static_cast<float>(height) - l.rect.y - l.rect.height}, {l.rect.width, l.rect.height}};
            glyphs_.clear();
            font_.layout(l.text, size, box, l.style.alignment, glyphs_);
            for (const GlyphQuad& q : glyphs_)
                glyphTriangles(vertices_, q, {q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}, l.style.textColor);
            endRun(fontTex_);
            ++drawn_;
        }
    }

    glViewport(0, 0, width, height);
    // Depth testing stays off when this returns, even if there was nothing to draw, so a later 3D
    // pass must enable it itself. Blending is switched off again at the end.
    glDisable(GL_DEPTH_TEST);
    if (runs_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    // The projection takes the same size as the viewport, so one unit is one pixel.
    Mat4 proj = Mat4::ortho(static_cast<float>(width), static_cast<float>(height));
    glUniformMatrix4fv(projLoc_, 1, GL_FALSE, proj.m);
    glUniform1i(texLoc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The whole HUD goes up in one upload; the draws then only pick their ranges.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data(), GL_STREAM_DRAW);
    for (const Run& r : runs_) {
        glBindTexture(GL_TEXTURE_2D, r.texture);
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace sw::gfx
