#include "engine/frontend/UiRenderer.h"

#include "engine/app/Log.h"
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
    Vec2 o, ex, ey;
    explicit Frame(const UiDrawItem& it) {
        o = {it.corners[0].x, it.corners[0].y};
        ex = Vec2{it.corners[3].x, it.corners[3].y} - o;
        ey = Vec2{it.corners[1].x, it.corners[1].y} - o;
    }
    Vec2 at(float u, float v) const { return o + ex * u + ey * v; }
};

void fan(std::vector<UiVertex>& out, const std::vector<Vec2>& poly, const Frame& f, UiRect uv, Color c) {
    for (size_t i = 1; i + 1 < poly.size(); ++i)
        for (const Vec2& n : {poly[0], poly[i], poly[i + 1]}) {
            Vec2 p = f.at(n.x, n.y);
            out.push_back({p.x, p.y, uv.x + n.x * uv.width, uv.y + n.y * uv.height, c.r, c.g, c.b, c.a});
        }
}

} // namespace

std::vector<UiVertex> widgetTriangles(const UiDrawItem& it, const Font* font) {
    std::vector<UiVertex> out;
    if (!it.graphic) return out;
    Frame f(it);
    const Color c = it.graphic->color;
    const std::vector<Vec2> whole{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    switch (it.graphic->kind()) {
    case GraphicKind::Image:
        fan(out, static_cast<const Image*>(it.graphic)->fillPolygon(), f, {0, 0, 1, 1}, c);
        break;
    case GraphicKind::RawImage:
        fan(out, whole, f, static_cast<const RawImage*>(it.graphic)->uvRect, c);
        break;
    case GraphicKind::Text: {
        const auto* t = static_cast<const Text*>(it.graphic);
        if (!font || !font->loaded() || it.size.x <= 0 || it.size.y <= 0) break;
        float px = static_cast<float>(t->fontSize) * it.pixelsPerUnit.y;
        LocalRect box{{0, 0}, it.size};
        for (const GlyphQuad& q : font->layout(t->text, px, box, t->alignment)) {
            float u0 = q.x0 / it.size.x, u1 = q.x1 / it.size.x, v0 = q.y0 / it.size.y, v1 = q.y1 / it.size.y;
            Vec2 a = f.at(u0, v0), b = f.at(u1, v0), cc = f.at(u1, v1), d = f.at(u0, v1);
            UiVertex va{a.x, a.y, q.s0, q.t0, c.r, c.g, c.b, c.a}, vb{b.x, b.y, q.s1, q.t0, c.r, c.g, c.b, c.a},
                vc{cc.x, cc.y, q.s1, q.t1, c.r, c.g, c.b, c.a}, vd{d.x, d.y, q.s0, q.t1, c.r, c.g, c.b, c.a};
            out.insert(out.end(), {va, vb, vc, va, vc, vd});
        }
        break;
    }
    }
    return out;
}

UiRenderer::~UiRenderer() {
    if (fontTex_) glDeleteTextures(1, &fontTex_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::init(const std::string& fontPath) {
    program_.build("ui", shaders::kUiVs, shaders::kUiFs);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    std::string error;
    if (fontPath.empty() || !font_.load(fontPath, error)) {
        Log::warning("window: no font (" + (fontPath.empty() ? std::string("none found") : error) + "); texts are not drawn");
        return;
    }
    glGenTextures(1, &fontTex_);
    glBindTexture(GL_TEXTURE_2D, fontTex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.atlasWidth(), font_.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE, font_.atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void UiRenderer::flush() {
    if (pending_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, pendingTex_);
    program_.set("uText", pendingText_ ? 1 : 0);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pending_.size() * sizeof(UiVertex)), pending_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pending_.size()));
    pending_.clear();
}

void UiRenderer::batch(GLuint texture, bool text, const std::vector<UiVertex>& v) {
    if (v.empty()) return;
    if (texture != pendingTex_ || text != pendingText_) {
        flush();
        pendingTex_ = texture;
        pendingText_ = text;
    }
    pending_.insert(pending_.end(), v.begin(), v.end());
}

void UiRenderer::draw(World& world, int width, int height) {
    drawn_ = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("uProj", Mat4::ortho(static_cast<float>(width), static_cast<float>(height)));
    program_.set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    pendingTex_ = 0;
    pendingText_ = false;

    for (const UiDrawItem& it : world.service<UiEventSystem>().drawList()) {
        if (!it.graphic) continue;
        GLuint tex = textures_.white();
        bool text = it.graphic->kind() == GraphicKind::Text;
        if (text) {
            if (!fontTex_) continue;
            tex = fontTex_;
        } else {
            const std::string& name = it.graphic->kind() == GraphicKind::Image ? static_cast<const Image*>(it.graphic)->sprite
                                                                                : static_cast<const RawImage*>(it.graphic)->texture;
            if (!name.empty())
                if (const GpuTexture& t = textures_.get(name); t.id) tex = t.id;
        }
        batch(tex, text, widgetTriangles(it, &font_));
        ++drawn_;
    }
    if (fontTex_) {
        for (const GuiLabel& l : Gui::labels(world)) {
            float size = static_cast<float>(l.style.fontSize > 0 ? l.style.fontSize : 16);
            LocalRect box{{l.rect.x, static_cast<float>(height) - l.rect.y - l.rect.height}, {l.rect.width, l.rect.height}};
            std::vector<UiVertex> v;
            Color c = l.style.textColor;
            for (const GlyphQuad& q : font_.layout(l.text, size, box, l.style.alignment)) {
                UiVertex a{q.x0, q.y0, q.s0, q.t0, c.r, c.g, c.b, c.a}, b{q.x1, q.y0, q.s1, q.t0, c.r, c.g, c.b, c.a},
                    cc{q.x1, q.y1, q.s1, q.t1, c.r, c.g, c.b, c.a}, d{q.x0, q.y1, q.s0, q.t1, c.r, c.g, c.b, c.a};
                v.insert(v.end(), {a, b, cc, a, cc, d});
            }
            batch(fontTex_, true, v);
            ++drawn_;
        }
    }
    flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace sw::gfx
