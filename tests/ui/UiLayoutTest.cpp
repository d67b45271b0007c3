/*
 * Checks where anchored rectangles land in screen pixels, how the canvas scale follows the screen,
 * and that Transforms and layouts agree. The parameterised test pairs each layout with each screen
 * and compares the corners with a formula from the table, so the expected numbers do not come from
 * the engine. The other tests vary the screen, the Transform or the layout fields and read
 * centres, corners or scales back.
 */
#include <cmath>

#include "UiTestUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

using namespace sw;
using namespace uitest;

namespace {

struct Screen {
    int w, h;
};
// A box in screen pixels with y growing upwards: (x0, y0) is the lower left corner, (x1, y1) the
// upper right.
struct Box {
    float x0, y0, x1, y1;
};
struct LayoutCase {
    // Goes into the test's name through layoutCaseName, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    json layout;
    /// Expected screen box for screen size and canvas scale, worked out by hand.
    Box (*expect)(float W, float H, float s);
};

// At scale 1 on 1280x720, the brake's right edge is at 1280 - 139.4 = 1140.6 and its left edge 120
// further in. A size of (-20, -40) on stretched anchors shrinks the area, with the centred pivot
// by 10 at each side and 20 at top and bottom. Where the anchors are apart, as in
// MiddleHalfOfTheBottom, the width follows the screen and only the height is scaled.
const LayoutCase kLayoutCases[] = {
    {"BrakeBottomRight", rect({1, 0}, {1, 0}, {1, 0}, {-139.4f, 7}, {120, 80}),
     [](float W, float, float s) { return Box{W - 139.4f * s - 120 * s, 7 * s, W - 139.4f * s, 87 * s}; }},
    {"StretchedWithMargins", rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}),
     [](float W, float H, float s) { return Box{10 * s, 20 * s, W - 10 * s, H - 20 * s}; }},
    {"TopLeftCorner", rect({0, 1}, {0, 1}, {0, 1}, {15, -25}, {200, 50}),
     [](float, float H, float s) { return Box{15 * s, H - 75 * s, 215 * s, H - 25 * s}; }},
    {"MiddleHalfOfTheBottom", rect({0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 30}, {0, 40}),
     [](float W, float, float s) { return Box{W / 4, 30 * s, W * 3 / 4, 70 * s}; }},
};

class AnchoredLayout : public UiFixture, public ::testing::WithParamInterface<std::tuple<LayoutCase, Screen>> {};

} // namespace

TEST_P(AnchoredLayout, CornersLandWhereTheAnchorsSayOnEveryScreen) {
    const auto& [c, screen] = GetParam();
    // Set before loading, so that the frame load() runs already lays the scene out for this
    // screen.
    world.setScreenSize(screen.w, screen.h);
    load({canvas("Canvas", 0, {object("W", {c.layout, image()})})});
    float W = static_cast<float>(screen.w), H = static_cast<float>(screen.h);
    // Reference 1280x720, matching width and height half each: the geometric mean of the ratios.
    float s = std::sqrt(W / 1280.0f * (H / 720.0f));
    // On 1080x2340 the scale is sqrt(0.84375 * 3.25), about 1.656; on the reference screen it is
    // 1.
    Box e = c.expect(W, H, s);

    auto* r = find("Canvas/W")->getComponent<RectLayout>();
    Vec3 k[4];
    r->getWorldCorners(k);
    // Grows with the longer side: 1.28 pixels on 1280x720 and 2.34 on 1080x2340.
    const float tol = 1e-3f * std::max(W, H);
    // bottom-left, top-left, top-right, bottom-right
    EXPECT_NEAR(k[0].x, e.x0, tol);
    EXPECT_NEAR(k[0].y, e.y0, tol);
    EXPECT_NEAR(k[1].x, e.x0, tol);
    EXPECT_NEAR(k[1].y, e.y1, tol);
    EXPECT_NEAR(k[2].x, e.x1, tol);
    EXPECT_NEAR(k[2].y, e.y1, tol);
    EXPECT_NEAR(k[3].x, e.x1, tol);
    EXPECT_NEAR(k[3].y, e.y0, tol);

    Vec2 mid{(e.x0 + e.x1) / 2, (e.y0 + e.y1) / 2};
    EXPECT_TRUE(r->containsScreenPoint(mid));
    // Two pixels past the left edge, and on the next line past the top edge, must already miss.
    EXPECT_FALSE(r->containsScreenPoint({e.x0 - 2, mid.y}));
    EXPECT_FALSE(r->containsScreenPoint({mid.x, e.y1 + 2}));
    EXPECT_EQ(pathAt(mid), "Canvas/W") << "hit testing uses the same layout";
}

namespace {
// Names a run after its layout and screen, such as TopLeftCorner_1080x2340, so a failure tells
// both.
std::string layoutCaseName(const ::testing::TestParamInfo<std::tuple<LayoutCase, Screen>>& p) {
    const LayoutCase& c = std::get<0>(p.param);
    const Screen& s = std::get<1>(p.param);
    return std::string(c.name) + "_" + std::to_string(s.w) + "x" + std::to_string(s.h);
}
} // namespace

// Four layouts on a landscape and a portrait screen make eight runs. Combine yields the tuples
// that AnchoredLayout takes as its parameter.
INSTANTIATE_TEST_SUITE_P(Ui, AnchoredLayout,
                         ::testing::Combine(::testing::ValuesIn(kLayoutCases), ::testing::Values(Screen{1280, 720}, Screen{1080, 2340})),
                         layoutCaseName);

namespace {
struct ScaleCase {
    const char* mode;
    // 0 follows the width ratio and 1 the height ratio; 0.5 gives their geometric mean.
    float match;
    float expected; ///< at 1080x2340 against 1280x720
};
} // namespace

TEST_F(UiFixture, CanvasScaleFollowsTheChosenScreenSide) {
    const ScaleCase cases[] = {
        {"ScaleWithScreenSize", 0.0f, 1080.0f / 1280.0f},
        {"ScaleWithScreenSize", 1.0f, 2340.0f / 720.0f},
        {"ScaleWithScreenSize", 0.5f, std::sqrt(1080.0f / 1280.0f * 2340.0f / 720.0f)},
        {"ConstantPixelSize", 0.5f, 2.0f},
    };
    world.setScreenSize(1080, 2340);
    std::vector<json> canvases;
    // Row i becomes canvas "C" plus i, so all modes are tested in one scene. Each gets a
    // scaleFactor of 2, yet only the ConstantPixelSize row expects to see it.
    for (size_t i = 0; i < std::size(cases); ++i)
        canvases.push_back(object("C" + std::to_string(i), {{{"type", "Canvas"}, {"scaleMode", cases[i].mode}, {"matchWidthOrHeight", cases[i].match}, {"scaleFactor", 2.0}}}));
    load(canvases);
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* c = find("C" + std::to_string(i))->getComponent<Canvas>();
        EXPECT_NEAR(c->effectiveScale(), cases[i].expected, 1e-4f) << cases[i].mode << " match " << cases[i].match;
        // rect() is in canvas units, so width times scale has to give back the screen width. At
        // scale 2 the canvas is 540 units wide.
        EXPECT_NEAR(c->rect().size.x * c->effectiveScale(), 1080.0f, 1e-2f) << "a canvas covers the screen";
    }
}

TEST_F(UiFixture, RotatedParentCarriesItsChildren) {
    world.setScreenSize(1080, 2340);
    json panel = object("Panel", {centred({0, 0}, {400, 200})},
                        {object("Corner", {rect({1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20})})});
    // Only the panel is turned, by 90 degrees about z; the child has no rotation of its own and
    // must follow.
    panel["transform"] = {{"rotation", {0, 0, 90}}};
    load({canvas("Canvas", 0, {panel})});
    float s = std::sqrt(1080.0f / 1280.0f * 2340.0f / 720.0f);
    Vec2 c{540, 1170};
    // A quarter turn counter-clockwise takes local (x, y) to (-y, x); the child spans
    // x 150..200, y 80..100 of the panel.
    Vec2 want[4] = {{-80, 150}, {-100, 150}, {-100, 200}, {-80, 200}};
    Vec3 k[4];
    find("Canvas/Panel/Corner")->getComponent<RectLayout>()->getWorldCorners(k);
    // Corner numbers stay with the widget. Corner 0 is the child's own bottom left, local (150,
    // 80), which after the turn lies at (-80, 150), the lower right on screen.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(k[i].x, c.x + want[i].x * s, 1e-2f) << "corner " << i;
        EXPECT_NEAR(k[i].y, c.y + want[i].y * s, 1e-2f) << "corner " << i;
    }
}

TEST_F(UiFixture, MovingTheTransformMovesTheWidgetAndAnchorsSurviveAResize) {
    load({canvas("Canvas", 0, {object("Btn", {centred({0, 0}, {100, 40})}), object("Corner", {rect({0, 0}, {0, 0}, {0, 0}, {50, 60}, {10, 10})})})});
    SceneObject* btn = find("Canvas/Btn");
    auto* r = btn->getComponent<RectLayout>();
    // Screen pixels as world position on an overlay canvas (how the dashboard places buttons).
    btn->transform().setPosition({100, 720 - 200, 0});
    Vec2 c = r->screenCenter();
    EXPECT_NEAR(c.x, 100, 1e-3f);
    EXPECT_NEAR(c.y, 520, 1e-3f);
    // Writing the Transform is carried back into the layout: 100 - 640 = -540 and 520 - 360 = 160
    // from the anchor at the canvas centre.
    EXPECT_NEAR(r->anchoredPosition.x, -540, 1e-3f);
    EXPECT_NEAR(r->anchoredPosition.y, 160, 1e-3f);

    // A widget's world position reads as its pivot in pixels.
    auto* corner = find("Canvas/Corner")->getComponent<RectLayout>();
    corner->rect();
    // The pivot is the lower left corner, so the position is the anchored (50, 60) and not the
    // box's centre (55, 65).
    EXPECT_NEAR(corner->transform().position().x, 50, 1e-3f);
    EXPECT_NEAR(corner->transform().position().y, 60, 1e-3f);

    // A new screen keeps the anchored positions, not the pixels.
    world.setScreenSize(2560, 1440);
    world.tick(1.0f / 60);
    c = r->screenCenter();
    // Both sides have doubled, so the scale is 2 and the stored offset -540 counts for 1080
    // pixels: 1280 - 1080 = 200.
    EXPECT_NEAR(c.x, 1280 - 540 * 2, 1e-2f);
    EXPECT_NEAR(c.y, 720 + 160 * 2, 1e-2f);
    EXPECT_NEAR(corner->transform().position().x, 100, 1e-2f) << "the frame's layout keeps Transforms in step";

    // Btn's pivot is its centre, so the point given here is also what screenCenter() returns.
    r->setScreenPosition({300, 400});
    c = r->screenCenter();
    EXPECT_NEAR(c.x, 300, 1e-2f);
    EXPECT_NEAR(c.y, 400, 1e-2f);
}

TEST_F(UiFixture, ChangingAnchorsFromCodeMovesTheWidget) {
    // What the steering choice does to the brake button: new pivot, position and anchors.
    load({canvas("Canvas", 0, {object("Brake", {rect({1, 0}, {1, 0}, {1, 0}, {-139.4f, 7}, {100, 100})})})});
    auto* r = find("Canvas/Brake")->getComponent<RectLayout>();
    r->pivot = {0, 0};
    r->anchoredPosition = {50, 7};
    // For a moment anchorMin.x is 1 while anchorMax.x is already 0. The corners are read only
    // after both are set, so the order of these assignments does not show in the result.
    r->anchorMax = {0, 0};
    r->anchorMin = {0, 0};
    Vec3 k[4];
    r->getWorldCorners(k);
    // No tick has run since the fields were changed. With the pivot at the lower left, the 100 by
    // 100 box runs from (50, 7) to (150, 107).
    EXPECT_NEAR(k[0].x, 50, 1e-3f);
    EXPECT_NEAR(k[0].y, 7, 1e-3f);
    EXPECT_NEAR(k[2].x, 150, 1e-3f);
    EXPECT_NEAR(k[2].y, 107, 1e-3f);
}
