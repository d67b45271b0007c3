// Lines as the window draws them, without a display: a ribbon per segment facing the eye, its
// width and colour blended along the whole line's length, and the lines left out.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/frontend/CameraView.h"
#include "engine/frontend/LineDrawer.h"
#include "engine/render/LineRenderer.h"

using namespace sw;
using namespace sw::gfx;

namespace {

struct Vtx {
    Vec3 p;
    Color c;
};

std::vector<Vtx> vertices(const std::vector<float>& f) {
    std::vector<Vtx> v;
    for (size_t i = 0; i + 7 <= f.size(); i += 7) v.push_back({{f[i], f[i + 1], f[i + 2]}, {f[i + 3], f[i + 4], f[i + 5], f[i + 6]}});
    return v;
}

CameraView lookingAlongZFrom(Vec3 eye) {
    CameraView v;
    v.eye = eye;
    v.rotation = Quat::identity();
    return v;
}

} // namespace

TEST(LineDrawing, ARibbonFacesTheEyeWithWidthsAndColoursBlendedAlongTheLength) {
    World world({""});
    auto* l = world.createObject("Beam")->addComponent<LineRenderer>();
    // 1 m then 3 m: the bend is a quarter of the way along.
    l->positions = {{-2, 0, 0}, {-1, 0, 0}, {2, 0, 0}};
    l->startWidth = 1.0f;
    l->endWidth = 3.0f;
    l->startColor = {1, 0, 0, 1};
    l->endColor = {0, 0, 1, 0};
    std::vector<float> out;
    LineDrawer::build(world, lookingAlongZFrom({0, 0, -10}), out);
    auto v = vertices(out);
    ASSERT_EQ(v.size(), 12u); // two segments, two triangles each
    auto halfWidthAt = [&](float x) {
        float h = 0;
        for (const Vtx& t : v)
            if (std::fabs(t.p.x - x) < 1e-4f) h = std::max(h, std::fabs(t.p.y));
        return h;
    };
    EXPECT_NEAR(halfWidthAt(-2), 0.5f, 1e-4f);
    EXPECT_NEAR(halfWidthAt(-1), 0.75f, 1e-4f);
    EXPECT_NEAR(halfWidthAt(2), 1.5f, 1e-4f);
    for (const Vtx& t : v) {
        EXPECT_NEAR(t.p.z, 0.0f, 1e-4f) << "the ribbon lies across the line of sight";
        float along = (t.p.x + 2) / 4;
        EXPECT_NEAR(t.c.r, 1 - along, 1e-4f);
        EXPECT_NEAR(t.c.b, along, 1e-4f);
        EXPECT_NEAR(t.c.a, 1 - along, 1e-4f);
    }

    // Seen from above, the ribbon turns to lie flat.
    LineDrawer::build(world, lookingAlongZFrom({0, 20, 0}), out);
    for (const Vtx& t : vertices(out)) EXPECT_NEAR(t.p.y, 0.0f, 1e-3f);
}

TEST(LineDrawing, OnlyEnabledLinesOfTwoPointsOnActiveObjectsTheViewsLayersHold) {
    World world({""});
    auto line = [&](const char* name) {
        auto* l = world.createObject(name)->addComponent<LineRenderer>();
        l->positions = {{0, 0, 0}, {1, 0, 0}};
        return l;
    };
    line("Shown");
    line("Off")->setEnabled(false);
    line("Hidden")->gameObject().setActive(false);
    line("OnePoint")->positions = {{0, 0, 0}};
    line("NoLength")->positions = {{1, 1, 1}, {1, 1, 1}};
    line("MapOnly")->gameObject().setLayer(8);
    CameraView view = lookingAlongZFrom({0, 0, -10});
    view.cullingMask = ~(1 << 8);
    std::vector<float> out;
    LineDrawer::build(world, view, out);
    EXPECT_EQ(out.size(), 6u * 7u); // "Shown" alone
}
