// SceneRenderer: draws the 3D part of a world from a CameraView: sky, terrain, objects and
// particles and lines, lit by the frame's sun and point lights.
//
// What is drawn for an active object: each enabled Renderer's built-in mesh with its material
// (colour, texture, texture offset and scale). Objects whose subtree has no Renderer still show
// their physics shapes: a box for a BoxCollider, a sphere, a cylinder for a capsule and, at its
// world pose, a wheel for a WheelPhysics (its radius). Trigger volumes are drawn see-through.
#pragma once
#include <epoxy/gl.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/frontend/CameraView.h"
#include "engine/frontend/GlProgram.h"
#include "engine/frontend/LineDrawer.h"
#include "engine/frontend/Meshes.h"
#include "engine/frontend/SceneLighting.h"
#include "engine/frontend/TerrainRenderer.h"

namespace sw::gfx {

class TextureCache;

/// One mesh to draw this frame.
struct DrawItem {
    MeshKind mesh = MeshKind::Box;
    Mat4 model;
    Color color = Color::white();
    std::string texture;
    Vec2 texOffset{0, 0}, texScale{1, 1};
    bool translucent = false;
    bool shape = false;         ///< a physics shape shown for want of a Renderer
    bool solidCollider = false; ///< of those, a solid (not trigger) collider
    const SceneObject* object = nullptr;
};

class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures) : textures_(textures) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void init();
    /// Clears to the sky and draws the world into the current framebuffer of that size.
    void draw(World& world, const CameraView& view, int width, int height);
    /// The same for a camera that draws into a picture: what the frame drew (below) stays the
    /// window's view.
    void drawPicture(World& world, const CameraView& view, int width, int height);

    /// What the last frame drew (tests and benchmarks look at it).
    const std::vector<DrawItem>& items() const { return items_; }
    const FrameLighting& lighting() const { return light_; }
    int trianglesDrawn() const { return triangles_; }
    TerrainRenderer& terrain() { return terrain_; }
    const LineDrawer& lines() const { return lines_; }

    /// Whether the unit cube about the origin, through that matrix, lies wholly beyond one side of
    /// the view (every built-in mesh fits that cube, so such an item need not be drawn).
    static bool outsideView(const Mat4& mvp);

    /// The meshes and lights of the active objects (no drawing: tests use it without a context).
    /// Objects on layers outside the mask are left out.
    static void collect(World& world, std::vector<DrawItem>& items, FrameLighting& light, int cullingMask = -1);

private:
    struct Gpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    /// The mesh program's per-draw uniforms, looked up once.
    struct MeshUniforms {
        GLint model = -1, normal = -1, color = -1, texOffset = -1, texScale = -1, unlit = -1;
        GLint pointCount = -1, pointPos = -1, pointColor = -1, pointInvRange = -1;
    };
    void drawItems(bool translucent, const Mat4& viewProj);
    /// Hands the shader only the point lights whose range reaches the item.
    void applyPointLights(const DrawItem& it, const MeshUniforms& u);
    void drawParticles(World& world, const Mat4& viewProj, const CameraView& view, int height);

    TextureCache& textures_;
    GlProgram mesh_[4], particles_; ///< mesh variants: +1 textured, +2 flat-faced (box, plane)
    MeshUniforms meshU_[4];
    Gpu meshes_[4];
    GLuint particleVao_ = 0, particleVbo_ = 0;
    TerrainRenderer terrain_;
    LineDrawer lines_;
    std::vector<DrawItem> items_;
    std::vector<DrawItem> pictureItems_; ///< the last picture's, apart from the view's
    FrameLighting light_;
    std::vector<float> particleScratch_;
    struct PassItem {
        const DrawItem* item;
        GLuint texture;
    };
    std::vector<PassItem> pass_; ///< the items of the pass being drawn, with their textures
    int triangles_ = 0;
};

} // namespace sw::gfx
