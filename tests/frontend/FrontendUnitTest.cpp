// The window's pieces that need no display: meshes, text layout, widget geometry, key names,
// coordinates, the camera's projection, what a scene hands to drawing, and the audio mixer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/frontend/AudioMixer.h"
#include "engine/frontend/CameraView.h"
#include "engine/frontend/DesktopWindow.h"
#include "engine/frontend/Font.h"
#include "engine/frontend/InputMap.h"
#include "engine/frontend/Meshes.h"
#include "engine/frontend/SceneRenderer.h"
#include "engine/frontend/TerrainRenderer.h"
#include "engine/frontend/UiRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/TestNames.h"

using namespace sw;
using namespace sw::gfx;

namespace {

// Expected half extents for one shape; the plane is flat, so its halfY is 0.
struct MeshCase {
    MeshKind kind;
    float halfX, halfY, halfZ;
};

class MeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshTest, UnitSizedCentredWithOutwardUnitNormals) {
    MeshCase c = GetParam();
    MeshData m = makeMesh(c.kind);
    ASSERT_GT(m.indices.size(), 0u);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // The box starts inside out, so the first vertex sets both of its corners.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < m.vertexCount(); ++i) {
        // Vertices are interleaved, 8 floats each: position at 0..2, normal at 3..5, and two more
        // that are not checked here.
        const float* v = &m.vertices[static_cast<size_t>(i) * 8];
        Vec3 p{v[0], v[1], v[2]}, n{v[3], v[4], v[5]};
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        EXPECT_NEAR(n.length(), 1.0f, 1e-4f);
        // Outward: a normal never points back toward the centre (flat caps allow 0).
        EXPECT_GE(Vec3::dot(n, p), -1e-5f) << "vertex " << i;
    }
    // Comparing both the highest and the negated lowest coordinate with the same half extent
    // proves the size and the centring together.
    EXPECT_NEAR(hi.x, c.halfX, 1e-4f);
    EXPECT_NEAR(-lo.x, c.halfX, 1e-4f);
    EXPECT_NEAR(hi.y, c.halfY, 1e-4f);
    EXPECT_NEAR(-lo.y, c.halfY, 1e-4f);
    EXPECT_NEAR(hi.z, c.halfZ, 1e-4f);
    EXPECT_NEAR(-lo.z, c.halfZ, 1e-4f);
    // An index equal to the vertex count would already read past the vertex array.
    for (uint32_t i : m.indices) EXPECT_LT(i, static_cast<uint32_t>(m.vertexCount()));
    // Winding: (b - a) x (c - a) along the outward normal (the window culls and lights by it).
    auto pos = [&](uint32_t i) { return Vec3{m.vertices[i * 8], m.vertices[i * 8 + 1], m.vertices[i * 8 + 2]}; };
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t a = m.indices[t], b = m.indices[t + 1], d = m.indices[t + 2];
        // The cross product's direction depends on the order of the three corners, so a triangle
        // listed the wrong way round gives a negative dot product with its vertex normal.
        Vec3 g = Vec3::cross(pos(b) - pos(a), pos(d) - pos(a));
        // Such a triangle has no area and so no direction; normalising its cross product would say
        // nothing about winding.
        if (g.length() < 1e-6f) continue; // degenerate at a sphere's pole
        Vec3 n{m.vertices[a * 8 + 3], m.vertices[a * 8 + 4], m.vertices[a * 8 + 5]};
        EXPECT_GT(Vec3::dot(g.normalized(), n), 0.0f) << "triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshTest,
                         ::testing::Values(MeshCase{MeshKind::Box, 0.5f, 0.5f, 0.5f}, MeshCase{MeshKind::Cylinder, 0.5f, 0.5f, 0.5f},
                                           MeshCase{MeshKind::Sphere, 0.5f, 0.5f, 0.5f}, MeshCase{MeshKind::Plane, 0.5f, 0.0f, 0.5f}),
                         [](const auto& p) {
                             switch (p.param.kind) {
                             case MeshKind::Box: return "Box";
                             case MeshKind::Cylinder: return "Cylinder";
                             case MeshKind::Sphere: return "Sphere";
                             case MeshKind::Plane: return "Plane";
                             }
                             // Reached only by a kind the switch does not list; it keeps every
                             // path returning a name.
                             return "Unknown";
                         });

TEST(MeshNames, KnownNamesOnly) {
    // Not initialised: it may be read only after a call that returned true.
    MeshKind k;
    EXPECT_TRUE(meshKindFromName("cylinder", k));
    EXPECT_EQ(k, MeshKind::Cylinder);
    // Names are matched with their case, so a capital letter makes a mesh name unknown.
    EXPECT_FALSE(meshKindFromName("Cylinder", k));
    EXPECT_FALSE(meshKindFromName("", k));
}

TEST(KeyNames, ScriptNamesForSdlKeys) {
    // Several keys may share one script name: the Android back key acts as "escape", and keypad 8
    // is the same "8" as on the main row.
    const std::pair<SDL_Keycode, const char*> table[] = {
        {SDLK_a, "a"}, {SDLK_z, "z"}, {SDLK_0, "0"}, {SDLK_9, "9"}, {SDLK_SPACE, "space"}, {SDLK_RETURN, "return"}, {SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "escape"}, {SDLK_UP, "up"}, {SDLK_DOWN, "down"}, {SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"}, {SDLK_LSHIFT, "lshift"}, {SDLK_TAB, "tab"}, {SDLK_KP_8, "8"}, {SDLK_F1, ""}, {SDLK_CAPSLOCK, ""}};
    for (auto [key, name] : table) EXPECT_EQ(keyName(key), name) << SDL_GetKeyName(key);
}

// SDL counts left 1, middle 2, right 3, whereas the engine has right before middle, so subtracting
// one would swap those two.
TEST(MouseButtons, EngineNumbering) {
    EXPECT_EQ(mouseButtonIndex(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(mouseButtonIndex(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(mouseButtonIndex(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(mouseButtonIndex(SDL_BUTTON_X1), -1);
}

TEST(WindowToScreen, FlipsYAndScalesToTheDrawable) {
    // Window y runs down from the top and screen y runs up from the bottom, so the window's top
    // left corner is (0, 600).
    EXPECT_EQ(windowToScreen(0, 0, 800, 600, 800, 600), (Vec2{0, 600}));
    EXPECT_EQ(windowToScreen(100, 600, 800, 600, 800, 600), (Vec2{100, 0}));
    // A high-density display: twice as many pixels as window units.
    EXPECT_EQ(windowToScreen(100, 100, 800, 600, 1600, 1200), (Vec2{200, 1000}));
}

TEST(CameraViewProjection, AheadIsCentreAboveIsHigherRightIsRight) {
    CameraView v;
    v.eye = {0, 2, 0};
    v.rotation = Quat::identity(); // looking along +z
    Vec2 s;
    // A point level with the eye and straight ahead lands in the middle of the picture, 1280 / 2
    // and 720 / 2.
    ASSERT_TRUE(v.toScreen({0, 2, 10}, 1280, 720, s));
    EXPECT_NEAR(s.x, 640, 0.01);
    EXPECT_NEAR(s.y, 360, 0.01);
    ASSERT_TRUE(v.toScreen({1, 3, 10}, 1280, 720, s));
    EXPECT_GT(s.x, 640);
    EXPECT_GT(s.y, 360);
    // A point behind the eye has no place on the screen; the result says so, and the output must
    // not be used then.
    EXPECT_FALSE(v.toScreen({0, 2, -10}, 1280, 720, s));
    // A 90 degree turn about up looks along +x (clockwise seen from above).
    v.rotation = Quat::euler(0, 90, 0);
    ASSERT_TRUE(v.toScreen({10, 2, 0}, 1280, 720, s));
    EXPECT_NEAR(s.x, 640, 0.01);
}

TEST(CameraViewChoice, ChaseViewLooksAtTheVehicleFromBehind) {
    World world({""});
    SceneObject* truck = world.createObject("Truck");
    truck->setTag("Vehicle");
    truck->transform().setPosition({30, 0, -40});
    truck->transform().setEulerAngles({0, 90, 0}); // heading +x
    // The world holds no Camera, so the view is built from the object tagged "Vehicle".
    CameraView v = CameraView::choose(world);
    EXPECT_FALSE(v.fromCamera);
    // The truck heads along +x from x = 30, so an eye more than 5 m behind it has x below 25.
    EXPECT_LT(v.eye.x, 30.0f - 5.0f); // behind means toward -x here
    EXPECT_GT(v.eye.y, 2.0f);
    Vec2 s;
    // The view aims 1.5 m above the truck's origin, so that point is the centre of the picture.
    ASSERT_TRUE(v.toScreen({30, 1.5f, -40}, 1280, 720, s));
    EXPECT_NEAR(s.x, 640, 1);
    EXPECT_NEAR(s.y, 360, 1);
}

TEST(SceneCollect, RenderersFirstShapesOnlyWhereNothingIsDrawn) {
    World world({""});
    SceneObject* car = world.createObject("Car");
    SceneObject* body = world.createObject("Body");
    body->setParent(car, false);
    // This collider gets no box of its own, because the model below it already draws the body.
    body->addComponent<BoxCollider>()->size = {2, 1, 4};
    SceneObject* model = world.createObject("Model");
    model->setParent(body, false);
    auto* r = model->addComponent<Renderer>();
    r->mesh = "cylinder";
    r->material.color = {1, 0, 0, 1};
    r->material.textureOffset = {0.25f, 0};
    SceneObject* crate = world.createObject("Crate");
    crate->transform().setPosition({5, 0, 0});
    crate->addComponent<BoxCollider>()->size = {1, 2, 3};
    SceneObject* pad = world.createObject("Pad");
    pad->setTag("parking");
    auto* trig = pad->addComponent<BoxCollider>();
    // A trigger is a zone and not a solid thing, so its box is drawn translucent.
    trig->isTrigger = true;
    SceneObject* hidden = world.createObject("Hidden");
    hidden->addComponent<Renderer>();
    // An inactive object yields no item, even with a Renderer.
    hidden->setActive(false);
    SceneObject* lamp = world.createObject("Lamp");
    auto* l = lamp->addComponent<Light>();
    l->type = LightType::Point;
    l->color = {1, 0, 0, 1};

    std::vector<DrawItem> items;
    FrameLighting light;
    SceneRenderer::collect(world, items, light);
    ASSERT_EQ(items.size(), 3u); // the model (not the body's box), the crate, the trigger pad
    // The order is part of the check: items from Renderers come before the boxes that stand in for
    // colliders.
    EXPECT_EQ(items[0].object, model);
    EXPECT_EQ(items[0].mesh, MeshKind::Cylinder);
    EXPECT_EQ(items[0].texOffset, (Vec2{0.25f, 0}));
    EXPECT_EQ(items[1].object, crate);
    EXPECT_EQ(items[1].mesh, MeshKind::Box);
    // The crate's box spans its collider: x from 4.5 to 5.5, z from -1.5 to 1.5.
    EXPECT_NEAR(items[1].model.point({0.5f, 0.5f, 0.5f}).x, 5.5f, 1e-5f);
    EXPECT_NEAR(items[1].model.point({0.5f, 0.5f, 0.5f}).z, 1.5f, 1e-5f);
    EXPECT_TRUE(items[2].translucent);
    EXPECT_FALSE(items[1].translucent);
    // The lamp adds to the lighting and not to the items.
    EXPECT_EQ(light.pointCount, 1);
}

// A collider with no mesh of its own, in a thing that draws meshes, is an invisible part of it
// (the truck's upper walls): not drawn. Water under the same thing still shows.
TEST(SceneCollect, AnInvisibleWallOfADrawnMachineIsNotDrawn) {
    World world({""});
    SceneObject* truck = world.createObject("Truck");
    SceneObject* body = world.createObject("Body");
    body->setParent(truck, false);
    body->addComponent<Renderer>();
    SceneObject* wall = world.createObject("UpperWall");
    wall->setParent(truck, false);
    // The wall has no drawn child; what hides it is the Renderer elsewhere under the same truck,
    // on its sibling "Body".
    wall->addComponent<BoxCollider>()->size = {0.1f, 2, 4};
    SceneObject* pond = world.createObject("Pond");
    pond->setParent(truck, false);
    pond->setTag("water");
    // Also a collider without a mesh under the drawn truck, but tagged "water", which keeps it
    // visible.
    pond->addComponent<BoxCollider>()->isTrigger = true;
    std::vector<DrawItem> items;
    FrameLighting light;
    SceneRenderer::collect(world, items, light);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].object, body);
    EXPECT_EQ(items[1].object, pond);
}

TEST(SceneCollect, DirectionalLightBecomesTheSun) {
    World world({""});
    SceneObject* sun = world.createObject("Sun");
    // Turning 90 degrees about x takes the forward axis +z to -y. sunDir is thus the way the light
    // travels, not the way to the sun.
    sun->transform().setEulerAngles({90, 0, 0}); // pointing straight down
    sun->addComponent<Light>()->type = LightType::Directional;
    std::vector<DrawItem> items;
    FrameLighting light;
    SceneRenderer::collect(world, items, light);
    EXPECT_NEAR(light.sunDir.y, -1.0f, 1e-4f);
    // A directional light must not take up one of the point lights as well.
    EXPECT_EQ(light.pointCount, 0);
}

TEST(SceneCollect, ACameraDrawsOnlyTheLayersOfItsMaskAndPictureCamerasAreNotTheView) {
    World world({""});
    SceneObject* truck = world.createObject("Truck");
    truck->addComponent<Renderer>()->mesh = "box";
    SceneObject* marker = world.createObject("Marker");
    // Layer 8 corresponds to bit 8 of a camera's mask.
    marker->setLayer(8);
    marker->addComponent<Renderer>()->mesh = "box";
    // A collider on a left-out layer draws no stand-in box either.
    SceneObject* crate = world.createObject("Crate");
    crate->setLayer(8);
    crate->addComponent<BoxCollider>();
    std::vector<DrawItem> items;
    FrameLighting light;
    // All bits set except bit 8, so only the truck on its default layer passes.
    SceneRenderer::collect(world, items, light, ~(1 << 8));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].object, truck);
    // A mask of -1 has every bit set, so truck, marker and crate box all pass. The list is
    // refilled and not appended to, which would give 4 items.
    SceneRenderer::collect(world, items, light, -1);
    EXPECT_EQ(items.size(), 3u);

    SceneObject* mini = world.createObject("MiniMapCamera");
    auto* m = mini->addComponent<Camera>();
    // Rendering into a texture rules this camera out as the view, though it was created first.
    m->targetTexture = "minimap";
    m->orthographic = true;
    SceneObject* map = world.createObject("MapCamera");
    // The height of 300 tells below which camera was chosen.
    map->transform().setPosition({0, 300, 0});
    map->addComponent<Camera>()->cullingMask = 5;
    CameraView v = CameraView::choose(world);
    EXPECT_NEAR(v.eye.y, 300, 1e-4);
    EXPECT_EQ(v.cullingMask, 5);
    // of() converts whichever camera it is given, so a picture camera gets its view this way
    // although choose() passes it over.
    EXPECT_TRUE(CameraView::of(*m).orthographic);
}

TEST(SceneCollect, OnlyItemsWhollyBeyondOneSideOfTheViewAreLeftOut) {
    CameraView v;
    v.eye = {0, 2, -10};
    v.rotation = Quat::identity();
    // The eye is at z -10 and looks along +z, so the origin lies 10 m ahead.
    Mat4 vp = v.viewProjection(1280, 720);
    struct Case {
        const char* what;
        Mat4 model;
        bool outside;
    };
    // Each matrix places a mesh of unit size. The one across the left edge is 4 wide and spans x
    // -12.5 to -8.5, partly in view. An item may be dropped only if it lies wholly beyond a single
    // side.
    const Case cases[] = {
        {"ahead", Mat4::translation({0, 2, 0}), false},
        {"behind the eye", Mat4::translation({0, 2, -20}), true},
        {"far to the right", Mat4::translation({60, 2, 0}), true},
        {"half across the left edge", Mat4::translation({-10.5f, 2, 0}) * Mat4::scale({4, 1, 1}), false},
        // Its corners lie outside different sides, yet it covers the view: it must be drawn.
        {"a ground plane under everything", Mat4::scale({1000, 1, 1000}), false},
        {"past the far plane", Mat4::translation({0, 2, 2000}), true},
    };
    // vp * model takes the unit mesh straight to clip space, so the test needs no world-space
    // bounds.
    for (const Case& c : cases) EXPECT_EQ(SceneRenderer::outsideView(vp * c.model), c.outside) << c.what;
}

TEST(TerrainLayers, AChunkShadesOnlyUpToTheLastLayerWithWeightWhereItsVerticesRead) {
    using TR = TerrainRenderer;
    constexpr int k = TR::kChunk;
    // Writes a patch of one texel with all of its weight on one layer; the other layers are set to
    // 0 there.
    auto weigh = [](TerrainData& d, int x, int y, int layer) {
        std::vector<float> w(static_cast<size_t>(d.alphamapLayers()), 0.0f);
        w[static_cast<size_t>(layer)] = 1.0f;
        d.setAlphamaps(x, y, Alphas3D{{w}});
    };
    // Turns chunk numbers into a range of height cells. With 32 cells to a chunk, chunk (2, 2) is
    // cells 64..96, and 257 height samples make 8 chunks along a side.
    auto shown = [&](const TerrainData& d, int layers, int cx, int cz) {
        return TR::layersShown(d, layers, 257, cx * k, cz * k, cx * k + k, cz * k + k);
    };
    TerrainData d(257, {500, 40, 500}, 64, 2);
    EXPECT_EQ(shown(d, 2, 0, 0), 1) << "a fresh map is all the first layer";
    // There are 4 cells to a texel, so the centre of texel 20 is at cell 20.5 * 4 = 82, inside
    // chunk 2.
    weigh(d, 20, 20, 1);
    EXPECT_EQ(shown(d, 2, 2, 2), 2);
    EXPECT_EQ(shown(d, 2, 0, 0), 1);
    // Texel 8 lies under the edge cells 32 of chunks 0 and 1 (32 / 256 * 64 - 0.5 = 7.5): both read it.
    weigh(d, 8, 3, 1);
    EXPECT_EQ(shown(d, 2, 0, 0), 2);
    EXPECT_EQ(shown(d, 2, 1, 0), 2);
    // Chunk 3 starts at cell 96, which reads from texel 23.5 on, well clear of texel 8.
    EXPECT_EQ(shown(d, 2, 3, 0), 1);

    TerrainData four(257, {500, 40, 500}, 64, 4);
    weigh(four, 40, 40, 2);
    // The result is a count up to the last layer with weight: layer 2 gives 3, although layer 1
    // has no weight at all.
    EXPECT_EQ(shown(four, 4, 5, 5), 3);
    // Beyond the four layers drawn, weight does not show.
    TerrainData six(257, {500, 40, 500}, 64, 6);
    // This takes all weight off the drawn layers at that texel, and the result must still be at
    // least the first layer.
    weigh(six, 40, 40, 5);
    EXPECT_EQ(shown(six, 4, 5, 5), 1);
}

TEST(TerrainFlatness, AChunkIsFlatWithOneHeightAndOneSetOfWeightsWhereItsVerticesRead) {
    using TR = TerrainRenderer;
    constexpr int k = TR::kChunk;
    // Chunk (1, 1): cells 32..64 on both axes; its normals read cells 31 and 65 too, its hollow
    // shading 30 and 66, and its
    // vertices splat texels 6..17 (64 texels over 256 cells).
    struct Case {
        const char* what;
        int x, z;   ///< a height set to 0.3 there (-1: none)
        int tx, tz; ///< a weight of the second layer there (-1: none)
        int layer;  ///< half the weight moves there from the first layer (beyond the fourth: added)
        bool flat;
    };
    // Each row changes at most one sample, on either side of the limit of what the chunk reads:
    // height 66 counts and 67 does not, texel 17 counts and 18 does not.
    const Case cases[] = {
        {"untouched", -1, -1, -1, -1, 1, true},
        {"a height inside", 40, 50, -1, -1, 1, false},
        {"a height on the shared edge", 64, 40, -1, -1, 1, false},
        {"a height in the border its normals read", 65, 40, -1, -1, 1, false},
        {"a height in the border its hollow shading reads", 66, 40, -1, -1, 1, false},
        {"a height three cells beyond", 67, 40, -1, -1, 1, true},
        {"a weight in a texel it reads", -1, -1, 12, 12, 1, false},
        {"a weight in the last texel it reads", -1, -1, 17, 10, 1, false},
        {"a weight beyond its texels", -1, -1, 18, 10, 1, true},
        {"a weight on a layer that is not drawn", -1, -1, 12, 12, 5, true},
    };
    for (const Case& c : cases) {
        // A fresh map for each case, so that one case's change cannot make the next one uneven.
        TerrainData d(257, {500, 40, 500}, 64, 6);
        if (c.x >= 0) d.setHeights(c.x, c.z, Heights2D{{0.3f}});
        if (c.tx >= 0) {
            std::vector<float> w(6, 0.0f);
            // The comparison yields 1 or 0. For layer 1 the weights become 0.5 and 0.5; for layer
            // 5 the first layer keeps 1.0, so the drawn layers stay uniform.
            w[0] = 1.0f - 0.5f * static_cast<float>(c.layer < 4);
            w[static_cast<size_t>(c.layer)] = 0.5f;
            d.setAlphamaps(c.tx, c.tz, Alphas3D{{w}});
        }
        // The range is given in cells, k to 2k on both axes, which is chunk (1, 1). The wider
        // borders are read by chunkIsFlat itself.
        EXPECT_EQ(TR::chunkIsFlat(d, 257, k, k, 2 * k, 2 * k), c.flat) << c.what;
    }
}

TEST(TerrainFlatness, FogOnTheCoarserGridStaysWithinHalfAColourStep) {
    using TR = TerrainRenderer;
    // Metres per height cell, about 1.95.
    const float cell = 500.0f / 256.0f;
    EXPECT_EQ(TR::flatChunkLevel(0.0f, 1.0f, cell, cell), TR::kLods - 1) << "no fog: the coarsest grid";
    // A right triangle of the level's grid with its nearest point `d` from the eye, the eye
    // straight above a corner or level with the ground in front of it, sampled inside: the
    // fog its vertices interpolate against the fog at each point.
    auto worstError = [&](float k, float d, int level) {
        // Each level doubles the grid spacing: at level 3 a triangle's side is 8 cells, about 15.6
        // m.
        float side = cell * static_cast<float>(1 << level);
        // Exponential fog: the share of fog grows with distance along a curve, while the grid's
        // vertices can only interpolate it in a straight line. That difference is the error
        // measured here.
        auto fog = [k](float dist) { return 1.0f - std::exp(-k * dist); };
        float worst = 0.0f;
        // The third eye looks at a slant; its offset has a length of 0.995 d, close enough to the
        // nominal distance.
        for (Vec3 eye : {Vec3{0, d, 0}, Vec3{-d, 0, 0}, Vec3{-d * 0.7f, d * 0.7f, -d * 0.1f}}) {
            Vec3 v[3] = {{0, 0, 0}, {side, 0, 0}, {0, 0, side}};
            float f[3];
            for (int i = 0; i < 3; ++i) f[i] = fog(Vec3::distance(v[i], eye));
            // Steps of 1/20 with a + b at most 20 keep the samples inside the triangle or on its
            // edges, 231 points in all.
            for (int a = 0; a <= 20; ++a)
                for (int b = 0; a + b <= 20; ++b) {
                    float u = a / 20.0f, w = b / 20.0f;
                    Vec3 p = v[0] * (1 - u - w) + v[1] * u + v[2] * w;
                    // Same weights as for the point p, so both fog values belong to the same
                    // place.
                    float interpolated = f[0] * (1 - u - w) + f[1] * u + f[2] * w;
                    worst = std::max(worst, std::fabs(interpolated - fog(Vec3::distance(p, eye))));
                }
        }
        return worst;
    };
    for (float k : {0.0012f, 0.01f})
        for (float d : {0.5f, 5.0f, 20.0f, 60.0f, 200.0f, 1000.0f}) {
            int level = TR::flatChunkLevel(k, d, cell, cell);
            // Level 0 is the grid every chunk had: the reference, whatever its own error.
            if (level > 0) {
                // Colours have 255 steps per channel, so an error of at most half a step cannot
                // shift a fully fogged colour by more than that.
                EXPECT_LE(worstError(k, d, level), 0.5f / 255.0f) << "density " << k << ", " << d << " m, level " << level;
            }
            // Halving the distance may keep the level or lower it, never raise it.
            EXPECT_GE(level, TR::flatChunkLevel(k, d * 0.5f, cell, cell)) << "nearer ground on a coarser grid";
        }
    // The game's haze: a flat chunk 60 m away needs no grid finer than 8 cells.
    EXPECT_GE(TR::flatChunkLevel(0.0012f, 60.0f, cell, cell), 3);
    // At half a metre the fog's curve within one triangle is too strong for any coarser grid.
    EXPECT_EQ(TR::flatChunkLevel(0.0012f, 0.5f, cell, cell), 0);
}

// --- widgets ---

UiDrawItem itemAt(const Graphic& g, Vec2 bl, Vec2 ex, Vec2 ey) {
    UiDrawItem it;
    it.graphic = &g;
    // Corners run bottom left, top left, top right, bottom right in the rectangle's own frame; the
    // triangles and their texture coordinates depend on this order.
    it.corners[0] = {bl.x, bl.y, 0};
    it.corners[1] = {bl.x + ey.x, bl.y + ey.y, 0};
    it.corners[2] = {bl.x + ex.x + ey.x, bl.y + ex.y + ey.y, 0};
    it.corners[3] = {bl.x + ex.x, bl.y + ex.y, 0};
    // Edge lengths and not screen extents, so a turned rectangle keeps its own size.
    it.size = {ex.length(), ey.length()};
    it.pixelsPerUnit = {1, 1};
    return it;
}

float area(const std::vector<UiVertex>& v) {
    float a = 0;
    // Every three vertices form a triangle, whose area is half the absolute cross product of two
    // sides. The absolute value ignores winding, and overlapping triangles would count twice.
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        a += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) * 0.5f;
    return a;
}

TEST(WidgetGeometry, FillAmountCoversThatShareOfTheRectangle) {
    World world({""});
    auto* img = world.createObject("Bar")->addComponent<Image>();
    img->type = ImageType::Filled;
    img->color = {0.2f, 0.4f, 0.6f, 0.5f};
    UiDrawItem it = itemAt(*img, {100, 50}, {200, 0}, {0, 40});
    struct Case {
        FillMethod method;
        float amount;
    };
    // Radial fills sweep by angle: quarter turns from an edge's middle cover exact quarters.
    for (Case c : {Case{FillMethod::Horizontal, 0.25f}, Case{FillMethod::Vertical, 0.6f}, Case{FillMethod::Radial360, 0.25f},
                   Case{FillMethod::Radial360, 0.75f}, Case{FillMethod::Horizontal, 0.0f}}) {
        img->fillMethod = c.method;
        img->setFillAmount(c.amount);
        // An image needs no font, so none is passed.
        auto v = widgetTriangles(it, nullptr);
        // A horizontal fill of 0.25 must cover 200 * 40 * 0.25 = 2000 square pixels. The allowance
        // is 8, a thousandth of the full rectangle.
        EXPECT_NEAR(area(v), 200 * 40 * c.amount, 200 * 40 * 1e-3) << static_cast<int>(c.method) << " " << c.amount;
        for (const UiVertex& p : v) {
            // A fill cuts the rectangle and leaves the colour alone, so every vertex keeps the
            // image's alpha and stays inside the frame. With amount 0 there may be no vertices to
            // check.
            EXPECT_FLOAT_EQ(p.a, 0.5f);
            EXPECT_GE(p.x, 100 - 1e-3);
            EXPECT_LE(p.x, 300 + 1e-3);
        }
    }
}

// A held face changes visibly either way: a light one goes darker, a dark one (the driving
// controls) lighter, each keeping its alpha.
TEST(WidgetGeometry, APressedFaceChangesVisiblyWithItsAlpha) {
    World world({""});
    auto* img = world.createObject("Face")->addComponent<Image>();
    struct Case {
        Color face;
        bool lighter;
    };
    // The channel sums are 2.0 for the light face and 0.44 for the dark one, so pressed they must
    // fall below 1.5 and rise above 0.94.
    for (Case k : {Case{{1.0f, 0.8f, 0.2f, 0.9f}, false}, Case{{0.12f, 0.14f, 0.18f, 0.8f}, true}}) {
        img->color = k.face;
        UiDrawItem it = itemAt(*img, {100, 50}, {200, 0}, {0, 40});
        it.pressed = true;
        for (const UiVertex& p : widgetTriangles(it, nullptr)) {
            float change = (p.r + p.g + p.b) - (k.face.r + k.face.g + k.face.b);
            if (k.lighter)
                EXPECT_GT(change, 0.5f);
            else
                EXPECT_LT(change, -0.5f);
            // The held look must not change how far the scene shows through the control.
            EXPECT_FLOAT_EQ(p.a, k.face.a);
        }
    }
}

// Shape masks are drawn as their shape: a stick is a disc and the wheel a ring, not a square.
TEST(WidgetGeometry, ShapeMasksDrawTheirDiscOrRing) {
    World world({""});
    auto* img = world.createObject("Wheel")->addComponent<Image>();
    UiDrawItem it = itemAt(*img, {100, 100}, {200, 0}, {0, 200});
    struct Case {
        const char* mask;
        float area;
    };
    // The rectangle is 200 x 200, so the disc that fits it has a radius of 100.
    const float disc = 3.14159265f * 100 * 100;
    for (Case c : {Case{"", 200 * 200}, Case{"circle", disc}, Case{"ring:0.35", disc * (1 - 0.35f * 0.35f)}}) {
        // setAlphaMask returns an error text; a mask it cannot read stops the test before the
        // geometry is compared.
        ASSERT_EQ(img->setAlphaMask(c.mask), "") << c.mask;
        auto v = widgetTriangles(it, nullptr);
        // One percent leaves room for curves made of straight pieces, which enclose slightly less
        // than the true circle.
        EXPECT_NEAR(area(v), c.area, c.area * 0.01) << c.mask;
        for (const UiVertex& p : v) {
            // Distance from the rectangle's centre (200, 200).
            float r = std::hypot(p.x - 200, p.y - 200);
            if (std::string(c.mask) == "ring:0.35") {
                // The hole's radius is 0.35 of the outer one, so 35, less a little for rounding.
                EXPECT_GE(r, 34.9f);
            }
            if (*c.mask) {
                // Not asked of the plain square, whose corners lie about 141 from the centre.
                EXPECT_LE(r, 100.1f);
            }
        }
    }
}

TEST(WidgetGeometry, RotatedRectangleFollowsItsCorners) {
    World world({""});
    auto* img = world.createObject("Needle")->addComponent<Image>();
    // 90 degrees counter-clockwise: the rectangle's x axis points up the screen.
    UiDrawItem it = itemAt(*img, {500, 300}, {0, 100}, {-20, 0});
    auto v = widgetTriangles(it, nullptr);
    // A plain rectangle is two triangles of three vertices each.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(area(v), 2000, 1e-2);
    for (const UiVertex& p : v) {
        EXPECT_GE(p.x, 480 - 1e-3);
        EXPECT_LE(p.x, 500 + 1e-3);
        EXPECT_GE(p.y, 300 - 1e-3);
        EXPECT_LE(p.y, 400 + 1e-3);
        // uv (0, 1) lands on the top of the rectangle's own frame: x 480.
        if (std::fabs(p.u) < 1e-6f && std::fabs(p.v - 1) < 1e-6f) {
            // That is corner 1, the bottom left corner plus the y edge. It would land elsewhere if
            // the texture followed the screen's axes and not the rectangle's.
            EXPECT_NEAR(p.x, 480, 1e-3);
        }
    }
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string path = DesktopWindow::findFont();
        // The font comes from the machine, so the tests are skipped where it is absent; a skip in
        // SetUp also keeps the test body from running.
        if (path.empty()) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
        std::string err;
        ASSERT_TRUE(font.load(path, err)) << err;
    }
    static void bounds(const std::vector<GlyphQuad>& q, float& x0, float& y0, float& x1, float& y1) {
        // The bounds start inside out. An empty list leaves them so, and the position checks then
        // fail and do not pass by accident.
        x0 = y0 = 1e9f;
        x1 = y1 = -1e9f;
        for (auto& g : q) {
            x0 = std::min(x0, g.x0);
            y0 = std::min(y0, g.y0);
            x1 = std::max(x1, g.x1);
            y1 = std::max(y1, g.y1);
        }
    }
    Font font;
};

TEST_F(FontTest, AnchorsPlaceTheTextInsideItsBox) {
    // The box's y runs upward, so upper text ends near 100 and lower text starts near 0.
    LocalRect box{{0, 0}, {400, 100}};
    float x0, y0, x1, y1;
    bounds(font.layout("Level 1", 20, box, TextAnchor::UpperLeft), x0, y0, x1, y1);
    // The tolerance allows for the gap a glyph keeps to the start of its advance.
    EXPECT_NEAR(x0, 0, 3);
    EXPECT_GT(y1, 100 - 8);
    EXPECT_LE(y1, 100 + 1);
    bounds(font.layout("Level 1", 20, box, TextAnchor::LowerRight), x0, y0, x1, y1);
    EXPECT_NEAR(x1, 400, 3);
    EXPECT_GE(y0, -1);
    EXPECT_LT(y0, 10);
    bounds(font.layout("Level 1", 20, box, TextAnchor::MiddleCenter), x0, y0, x1, y1);
    EXPECT_NEAR((x0 + x1) / 2, 200, 3);
    EXPECT_NEAR((y0 + y1) / 2, 50, 4);
}

TEST_F(FontTest, SizeScalesWidthAndLinesStackDownward) {
    // Widths grow in proportion to the font size, so a doubled size must double the line exactly,
    // without rounding to whole pixels.
    EXPECT_NEAR(font.lineWidth("cash 2500", 40), 2 * font.lineWidth("cash 2500", 20), 0.01);
    LocalRect box{{0, 0}, {400, 200}};
    auto one = font.layout("AB", 20, box, TextAnchor::UpperLeft);
    auto two = font.layout("AB\nAB", 20, box, TextAnchor::UpperLeft);
    // One quad for each visible character; the line break itself adds none.
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(two.size(), 4u);
    // Quads come in text order, so quad 2 is the second line's "A" and can be compared with the
    // first line's. The next line lies lower, hence the minus.
    EXPECT_NEAR(two[2].y0, two[0].y0 - font.lineHeight(20), 0.01);
    // Spaces advance without a quad; characters outside ASCII draw as '?'.
    EXPECT_EQ(font.layout("A B", 20, box, TextAnchor::UpperLeft).size(), 2u);
    // The three bytes are one UTF-8 character and must give one '?', not three.
    EXPECT_EQ(font.layout("\xE2\x82\xB9", 20, box, TextAnchor::UpperLeft).size(), 1u);
}

// Wrapped, a line breaks at the last space that fits the box; a word wider than the box stays
// whole on a line of its own; without wrap only "\n" breaks.
TEST_F(FontTest, WrapBreaksAtTheLastSpaceThatFits) {
    // Measured with the loaded font, so the case does not depend on its exact metrics. One unit of
    // slack lets "dig the site" fit while " and" does not.
    float w = font.lineWidth("dig the site", 20);
    struct Case {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{"dig the site and pour", w + 1, true, {"dig the site", "and pour"}},
                          Case{"dig the site and pour", w + 1, false, {"dig the site and pour"}},
                          Case{"excavator", 5, true, {"excavator"}},
                          Case{"a b\nc", 1000, true, {"a b", "c"}}}) {
        std::vector<std::string> got;
        // Copied into strings so the pieces can be compared with the expected list.
        for (std::string_view l : font.lines(c.text, 20, c.width, c.wrap)) got.emplace_back(l);
        EXPECT_EQ(got, c.lines) << c.text;
        for (const GlyphQuad& q : font.layout(c.text, 20, LocalRect{{0, 0}, {c.width, 200}}, TextAnchor::UpperLeft, c.wrap))
            if (c.wrap && got.size() > 1 && std::string(c.text).find(' ') != std::string::npos) {
                // Checked only for wrapped text of several lines with a space: the single word in
                // a box 5 wide is meant to run over the edge.
                EXPECT_LE(q.x1, c.width + 1);
            }
    }
}

TEST_F(FontTest, TextWidgetScalesWithTheCanvas) {
    World world({""});
    auto* t = world.createObject("Label")->addComponent<Text>();
    t->text = "Hi";
    t->fontSize = 20;
    UiDrawItem it = itemAt(*t, {0, 0}, {400, 0}, {0, 100});
    auto small = widgetTriangles(it, &font);
    // Two pixels per canvas unit double the text in both directions, so its area grows fourfold.
    it.pixelsPerUnit = {2, 2};
    auto big = widgetTriangles(it, &font);
    // Two characters, each a quad of two triangles, make 12 vertices.
    ASSERT_EQ(small.size(), 12u);
    ASSERT_EQ(big.size(), 12u);
    EXPECT_NEAR(area(big), 4 * area(small), area(small) * 0.01);
}

// --- audio ---

std::shared_ptr<AudioClip> constantClip(int frames, int16_t value, int rate = 1000) {
    auto c = std::make_shared<AudioClip>();
    c->name = "test";
    c->sampleRate = rate;
    c->channels = 1;
    c->samples.assign(static_cast<size_t>(frames), value);
    return c;
}

TEST(AudioMixerTest, VolumeLoopAndEnd) {
    AudioMixer m;
    m.setSampleRate(1000);
    AudioMixer::Snapshot s;
    // The leading values are id, clip, volume, pitch and loop. Half volume turns the clip's 0.5
    // into 0.25.
    s.voices.push_back({1, constantClip(100, 16384), 0.5f, 1.0f, false, true, 0.0f, 0});
    // Only 30 frames long, so it must wrap several times within one buffer to be heard at frame
    // 150.
    s.voices.push_back({2, constantClip(30, 8192), 1.0f, 1.0f, true, true, 0.0f, 0});
    m.publish(s);
    // Two channels interleaved: frame f is at 2 f for the left and 2 f + 1 for the right.
    std::vector<float> out(2 * 200);
    m.mix(out.data(), 200);
    // Frames 0..99: both (0.25 + 0.25); 100..199: the looping one only.
    EXPECT_NEAR(out[2 * 50], 0.5f, 1e-3);
    EXPECT_NEAR(out[2 * 50 + 1], 0.5f, 1e-3); // mono reaches both ears
    EXPECT_NEAR(out[2 * 150], 0.25f, 1e-3);
    // No new snapshot is published, so the mixer carries on from the positions it kept after the
    // first buffer.
    m.mix(out.data(), 200);
    EXPECT_NEAR(out[2 * 10], 0.25f, 1e-3); // the ended clip does not start again by itself
}

TEST(AudioMixerTest, PitchRunsThroughTheClipFaster) {
    AudioMixer m;
    m.setSampleRate(1000);
    AudioMixer::Snapshot s;
    s.voices.push_back({1, constantClip(100, 16384), 1.0f, 2.0f, false, true, 0.0f, 0});
    m.publish(s);
    std::vector<float> out(2 * 100);
    m.mix(out.data(), 100);
    // Frames 45 and 55 lie on either side of the end at 50, which keeps the check clear of how the
    // last frame is blended.
    EXPECT_GT(out[2 * 45], 0.4f);
    EXPECT_EQ(out[2 * 55], 0.0f); // 100 frames at pitch 2 are over after 50
}

TEST(AudioMixerTest, OneShotPlaysOnceAcrossRepeatedSnapshots) {
    AudioMixer m;
    m.setSampleRate(1000);
    AudioMixer::Snapshot s;
    // The id is what marks this shot as already played when a later snapshot lists it again.
    s.oneShots.push_back({1, constantClip(50, 16384), 1.0f, 1.0f});
    m.publish(s);
    std::vector<float> out(2 * 100);
    m.mix(out.data(), 100);
    EXPECT_NEAR(out[2 * 10], 0.5f, 1e-3);
    // The clip is 50 frames long, so frame 60 is silent.
    EXPECT_EQ(out[2 * 60], 0.0f);
    m.publish(s); // the same one-shot still listed among the recent ones
    // Were the shot keyed by its place in the list and not remembered, it would sound again here.
    m.mix(out.data(), 100);
    EXPECT_EQ(out[2 * 10], 0.0f);
}

TEST(AudioMixerTest, RestartAndRemoval) {
    AudioMixer m;
    m.setSampleRate(1000);
    auto clip = constantClip(100, 16384);
    AudioMixer::Snapshot s;
    s.voices.push_back({7, clip, 1.0f, 1.0f, false, true, 0.0f, 0});
    m.publish(s);
    std::vector<float> out(2 * 150);
    m.mix(out.data(), 150);
    // The clip ended at frame 100 and does not loop.
    EXPECT_EQ(out[2 * 120], 0.0f);
    // A changed restart value is the signal. With the same id and value the mixer would take the
    // voice for the one that has already ended.
    s.voices[0].restart = 1; // played again from the start
    m.publish(s);
    m.mix(out.data(), 150);
    EXPECT_NEAR(out[2 * 20], 0.5f, 1e-3);
    s.voices.clear(); // the source stopped
    m.publish(s);
    m.mix(out.data(), 150);
    EXPECT_EQ(out[0], 0.0f);
}

TEST(AudioMixerTest, LoudMixIsClipped) {
    AudioMixer m;
    m.setSampleRate(1000);
    AudioMixer::Snapshot s;
    // Each voice reaches 32000 / 32768 = 0.977, so the four add up to about 3.9 and must be cut to
    // 1.
    for (uint64_t i = 1; i <= 4; ++i) s.voices.push_back({i, constantClip(100, 32000), 1.0f, 1.0f, true, true, 0.0f, 0});
    m.publish(s);
    std::vector<float> out(2 * 10);
    m.mix(out.data(), 10);
    for (float v : out) EXPECT_LE(v, 1.0f);
}

} // namespace

namespace {

// Mixes one buffer and returns its peak. This moves playback on, so each call hears the next
// stretch of sound, about 11 ms at 48000 Hz, and calling it has an effect even when the result is
// dropped.
float loudness(AudioMixer& m, int frames = 512) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    m.mix(out.data(), frames);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
}

// The main thread's side: what the world's AudioSources hand to the device thread.
TEST(AudioMixerWorld, SourcesMuteListenerVolumeAndOneShots) {
    World world({SW_TEST_DATA});
    auto* src = world.createObject("Engine")->addComponent<AudioSource>();
    src->clip = "engine";
    src->loop = true;
    src->play();
    // Each step below keeps this order: change the source, tick the world, update the mixer, then
    // listen. Without the update the mixer would still play the earlier snapshot.
    world.tick(1.0f / 60);
    ASSERT_NE(src->loadedClip(), nullptr) << "data/audio/engine.wav";
    AudioMixer m;
    m.setSampleRate(48000);
    m.update(world);
    EXPECT_GT(loudness(m), 0.01f);

    src->mute = true;
    world.tick(1.0f / 60);
    m.update(world);
    loudness(m); // the volume ramps down over one buffer
    EXPECT_EQ(loudness(m), 0.0f);

    src->mute = false;
    // A static value shared by all worlds, so it is put back to 1 below; left at 0 it would
    // silence later tests.
    AudioListener::volume = 0.0f;
    world.tick(1.0f / 60);
    m.update(world);
    loudness(m);
    EXPECT_EQ(loudness(m), 0.0f);
    AudioListener::volume = 1.0f;

    src->stop();
    world.tick(1.0f / 60);
    m.update(world);
    EXPECT_EQ(loudness(m), 0.0f);
    // The source is stopped, yet a one-shot must still be heard: it does not depend on the
    // source's own playback.
    src->playOneShot("turbo");
    world.tick(1.0f / 60);
    m.update(world);
    EXPECT_GT(loudness(m), 0.001f);
}

} // namespace
