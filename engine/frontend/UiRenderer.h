// UiRenderer: draws the widgets over the scene, in the UiEventSystem's drawing order: images
// (sprite or plain colour, fill amount as the filled polygon), raw images (texture through the
// uv rectangle), texts (baked font, anchored in the rectangle, scaled with the canvas), rotated
// rectangles through their four corners; then the immediate-mode labels of the frame.
#pragma once
#include <epoxy/gl.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/frontend/Font.h"
#include "engine/frontend/GlProgram.h"
#include "engine/ui/UiEventSystem.h"

namespace sw::gfx {

class TextureCache;

struct UiVertex {
    float x, y, u, v, r, g, b, a;
};

/// The triangles of one widget, in screen pixels, without any GL (tests use it).
/// `font` may be nullptr for images.
std::vector<UiVertex> widgetTriangles(const UiDrawItem& item, const Font* font);
/// The same, appended to `out`; `glyphs` is scratch space for the text layout.
void appendWidgetTriangles(const UiDrawItem& item, const Font* font, std::vector<UiVertex>& out, std::vector<GlyphQuad>& glyphs);

class UiRenderer {
public:
    explicit UiRenderer(TextureCache& textures) : textures_(textures) {}
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// `fontPath`: a TrueType file; without one texts are not drawn (reported once).
    void init(const std::string& fontPath);
    void draw(World& world, int width, int height);
    const Font& font() const { return font_; }
    int widgetsDrawn() const { return drawn_; }
    /// Draw calls of the last frame's HUD.
    int drawCalls() const { return static_cast<int>(runs_.size()); }

private:
    /// Consecutive triangles of the frame's one vertex buffer that share a texture.
    struct Run {
        GLuint texture;
        GLint first, count;
    };
    /// Closes the triangles added since the last call into a run, joining the previous run
    /// when the texture is the same.
    void endRun(GLuint texture);

    TextureCache& textures_;
    GlProgram program_;
    GLint projLoc_ = -1, texLoc_ = -1;
    Font font_;
    GLuint fontTex_ = 0, vao_ = 0, vbo_ = 0;
    std::vector<UiVertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<Run> runs_;
    int drawn_ = 0;
};

} // namespace sw::gfx
