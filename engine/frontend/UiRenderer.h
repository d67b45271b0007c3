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

private:
    void flush();
    void batch(GLuint texture, bool text, const std::vector<UiVertex>& v);

    TextureCache& textures_;
    GlProgram program_;
    Font font_;
    GLuint fontTex_ = 0, vao_ = 0, vbo_ = 0;
    std::vector<UiVertex> pending_;
    GLuint pendingTex_ = 0;
    bool pendingText_ = false;
    int drawn_ = 0;
};

} // namespace sw::gfx
