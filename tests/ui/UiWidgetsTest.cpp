/*
 * Checks what the widgets do themselves: image fill shapes, slider and toggle values, immediate
 * labels, the pressed mark and the draw list. Pointer input goes in through events() and is
 * followed by a tick, after which the tests read values, listener logs or drawList(). Fill
 * polygons are judged by area() and inside(), by size, winding and sample points, so their exact
 * vertices are left open.
 */
#include <cmath>

#include "UiTestUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace sw;
using namespace uitest;

namespace {

// Signed area by the shoelace formula, positive when the vertices run counter-clockwise with y up.
// The unit square from (0, 0) over (1, 0) sums to 0 + 1 + 1 + 0 and is halved to 1. Comparing with
// a positive number thus checks the winding too.
float area(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        // The modulo joins the last vertex to the first and so closes the outline.
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Even-odd test: each edge crossed by a ray from q to the right flips the answer, so an odd number
// of crossings means inside. For an empty polygon j wraps around, but the loop does not run and
// the result is false.
bool inside(const std::vector<Vec2>& p, Vec2 q) {
    bool in = false;
    // The comparison of the y values lets through only edges with their ends on different sides of
    // q. It stands before the division, so a horizontal edge, whose height of zero would be the
    // divisor, is skipped.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
    return in;
}

} // namespace

TEST_F(UiFixture, FillPolygonsCoverTheFilledPart) {
    // Points are in the image's unit square with y up; (2, 2) serves where the whole square is
    // filled. A radial fill of 0.125 clockwise from the bottom is the triangle (0.5, 0.5), (0.5,
    // 0), (0, 0): (0.2, 0.1) lies below its diagonal, (0.1, 0.2) above.
    struct Case {
        ImageType type;
        FillMethod method;
        // Horizontal fills start at the left for 0 and the right for 1, vertical ones at the
        // bottom for 0 and the top for 1. Radial fills start at the bottom for 0, the top for 2
        // and the left for 3.
        int origin;
        bool clockwise;
        float amount;
        float area;
        Vec2 in, out;
    } cases[] = {
        {ImageType::Filled, FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
        {ImageType::Filled, FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
        {ImageType::Filled, FillMethod::Vertical, 0, true, 0.25f, 0.25f, {0.5f, 0.1f}, {0.5f, 0.3f}},
        {ImageType::Filled, FillMethod::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.7f}},
        {ImageType::Filled, FillMethod::Radial360, 0, true, 0.25f, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
        {ImageType::Filled, FillMethod::Radial360, 0, false, 0.25f, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {ImageType::Filled, FillMethod::Radial360, 0, true, 0.125f, 0.125f, {0.2f, 0.1f}, {0.1f, 0.2f}},
        {ImageType::Filled, FillMethod::Radial360, 2, true, 0.5f, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {ImageType::Filled, FillMethod::Radial360, 3, true, 0.75f, 0.75f, {0.25f, 0.75f}, {0.25f, 0.25f}},
        {ImageType::Filled, FillMethod::Radial360, 1, true, 1.0f, 1.0f, {0.9f, 0.1f}, {2, 2}},
        {ImageType::Simple, FillMethod::Horizontal, 0, true, 0.1f, 1.0f, {0.9f, 0.5f}, {2, 2}}, // only Filled images fill
    };
    load({canvas("Canvas", 0, {object("Bar", {centred({0, 0}, {100, 10}), image()})})});
    auto* img = find("Canvas/Bar")->getComponent<Image>();
    for (const Case& c : cases) {
        // The same image serves all rows. Every setting is written each time, so nothing carries
        // over from the row before.
        img->type = c.type;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->setFillAmount(c.amount);
        auto poly = img->fillPolygon();
        SCOPED_TRACE(std::string(uiEnumName(c.method)) + " origin " + std::to_string(c.origin) + " amount " + std::to_string(c.amount));
        EXPECT_NEAR(area(poly), c.area, 1e-5f) << "counter-clockwise, of the filled size";
        EXPECT_TRUE(inside(poly, c.in));
        EXPECT_FALSE(inside(poly, c.out));
    }
    // The last row left the image Simple, which is drawn whole whatever the amount. It must be
    // Filled again for an amount of 0 to give an empty polygon.
    img->type = ImageType::Filled;
    img->setFillAmount(0);
    EXPECT_TRUE(img->fillPolygon().empty());
    img->setFillAmount(1.7f);
    EXPECT_EQ(img->fillAmount(), 1.0f) << "kept within 0..1";
    img->setFillAmount(-0.2f);
    EXPECT_EQ(img->fillAmount(), 0.0f);
}

TEST_F(UiFixture, SliderFollowsThePointerAndClampsItsValue) {
    json slider = object("Volume", {centred({0, 0}, {200, 20}), image(), {{"type", "Slider"}, {"minValue", 0}, {"maxValue", 10}, {"wholeNumbers", true}, {"value", 2}, {"fillRect", "Canvas/Volume/Fill"}}},
                         {object("Fill", {rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), image(false)})});
    load({canvas("Canvas", 0, {slider})});
    auto* s = find("Canvas/Volume")->getComponent<Slider>();
    // The slider shows its value through the right anchor of this object: 2 on a range of 0 to 10
    // puts it at 0.2.
    auto* fill = find("Canvas/Volume/Fill")->getComponent<RectLayout>();
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.2f) << "the fill follows the loaded value";
    std::vector<float> heard;
    s->addListener([&](float v) { heard.push_back(v); });

    events().pointerDown(0, {640 + 50, 360}); // three quarters along: 7.5, whole numbers round to even
    // The slider ends at x 740, so this move and the next both give the maximum of 10. The second
    // changes nothing and is not heard, which leaves two entries for three positions.
    events().pointerMove(0, {640 + 500, 360});
    events().pointerMove(0, {640 + 600, 360});
    events().pointerUp(0, {640 + 600, 360});
    world.tick(1.0f / 60);
    EXPECT_EQ(heard, (std::vector<float>{8, 10})) << "listeners hear changes only";
    EXPECT_FLOAT_EQ(s->value(), 10);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);

    s->setValue(-3);
    EXPECT_FLOAT_EQ(s->value(), 0);
    s->interactable = false;
    // A slider that took this click in its middle would go to 5.
    click({640, 360});
    EXPECT_FLOAT_EQ(s->value(), 0);
    // The value read by field name must agree with value().
    EXPECT_EQ(getField(*s, "value"), 0.0);
}

TEST_F(UiFixture, ToggleFlipsOnClickAndShowsItsCheckmark) {
    load({canvas("Canvas", 0,
                 {object("Sound", {centred({0, 0}, {40, 40}), image(), {{"type", "Toggle"}, {"isOn", true}, {"checkmark", "Canvas/Sound/Tick"}}},
                         {object("Tick", {centred({0, 0}, {20, 20}), image(false)})})})});
    auto* t = find("Canvas/Sound")->getComponent<Toggle>();
    // Tick lies over the middle of the toggle but is not a raycast target, so the clicks pass
    // through it to Sound.
    SceneObject* tick = find("Canvas/Sound/Tick");
    std::vector<bool> heard;
    t->addListener([&](bool on) { heard.push_back(on); });
    click({640, 360});
    EXPECT_FALSE(t->isOn());
    // The checkmark is hidden by deactivating its object, not by changing its image.
    EXPECT_FALSE(tick->activeSelf());
    click({640, 360});
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(tick->activeSelf());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

namespace {
// Issues one label per onGUI call, sized from the screen height in whole numbers: at 720 the font
// is 4320 / 100 = 43 and the strip 1440 / 100 = 14 pixels high, with fractions dropped.
class FrameLabel : public Component {
public:
    void onGUI() override {
        int h = world().screenHeight();
        GuiStyle st;
        st.fontSize = h * 6 / 100;
        st.textColor = {0, 0, 0.5f, 1};
        Gui::label({0, 0, static_cast<float>(world().screenWidth()), static_cast<float>(h * 2 / 100)}, "16.7 ms (60 fps)", st);
    }
};
} // namespace

TEST_F(UiFixture, ImmediateLabelsAreRecordedPerFrame) {
    load({});
    auto* c = world.createObject("Fps")->addComponent<FrameLabel>();
    world.tick(1.0f / 60);
    // A second frame is needed to show that labels do not pile up; after one alone the count would
    // be 1 in either case.
    world.tick(1.0f / 60);
    const auto& labels = Gui::labels(world);
    ASSERT_EQ(labels.size(), 1u) << "each frame starts a new list";
    EXPECT_EQ(labels[0].text, "16.7 ms (60 fps)");
    EXPECT_EQ(labels[0].rect, (UiRect{0, 0, 1280, 14}));
    EXPECT_EQ(labels[0].style.fontSize, 43);
    // A disabled component issues no label, and the next frame must not keep showing the old one.
    c->setEnabled(false);
    world.tick(1.0f / 60);
    EXPECT_TRUE(Gui::labels(world).empty());
}

// A held button shows it: its face is marked pressed while a pointer holds it, not its label,
// and not once the pointer is up (nor for a button that is not interactable).
TEST_F(UiFixture, AHeldButtonsFaceIsDrawnPressed) {
    load({canvas("C", 0, {object("B", {centred({0, 0}, {200, 80}), image(), {{"type", "Button"}}}, {object("Label", {centred({0, 0}, {200, 80}), {{"type", "Text"}, {"text", "GO"}}})})})});
    // Looks up the first drawn item whose object has this name. A name that is not drawn is
    // reported as a failure, so a missing widget cannot pass for one that is not pressed.
    auto pressed = [&](const char* name) {
        for (const UiDrawItem& it : events().drawList())
            if (it.object->name() == name) return it.pressed;
        ADD_FAILURE() << name << " not drawn";
        return false;
    };
    EXPECT_FALSE(pressed("B"));
    events().pointerDown(0, {640, 360});
    world.tick(1.0f / 60);
    EXPECT_TRUE(pressed("B"));
    EXPECT_FALSE(pressed("Label"));
    events().pointerUp(0, {640, 360});
    world.tick(1.0f / 60);
    EXPECT_FALSE(pressed("B"));
    find("C/B")->getComponent<Button>()->interactable = false;
    events().pointerDown(0, {640, 360});
    world.tick(1.0f / 60);
    EXPECT_FALSE(pressed("B"));
}

// Held controls (a trigger that acts on the press: pedals, travel buttons) show it too, each for
// its own finger; a trigger that only swallows the pointer (a dialog's backdrop) never does.
TEST_F(UiFixture, AHeldControlsFaceIsDrawnPressedWhileItsFingerHoldsIt) {
    // The entries name events but bind no callbacks. Having them is what sets this trigger apart
    // from swallow, which has none and is not drawn pressed.
    json hold = {{"type", "PointerTrigger"}, {"entries", {{{"eventID", "PointerDown"}}, {{"eventID", "PointerUp"}}}}};
    json swallow = {{"type", "PointerTrigger"}};
    load({canvas("C", 0, {object("Go", {centred({-300, 0}, {120, 120}), image(), hold}, {object("Label", {centred({0, 0}, {120, 120}), {{"type", "Text"}, {"text", "GO"}}})}), object("Brake", {centred({300, 0}, {120, 120}), image(), hold}), object("Backdrop", {centred({0, 200}, {200, 100}), image(), swallow})})});
    auto pressed = [&](const char* name) {
        for (const UiDrawItem& it : events().drawList())
            if (it.object->name() == name) return it.pressed;
        ADD_FAILURE() << name << " not drawn";
        return false;
    };
    // The three fingers land on the centres of the three widgets: 640 - 300 = 340 for Go, 640 +
    // 300 = 940 for Brake and 360 + 200 = 560 in y for Backdrop.
    events().pointerDown(0, {340, 360});
    events().pointerDown(1, {940, 360});
    events().pointerDown(2, {640, 560});
    // Proves that the third finger meets Backdrop. Without it, the unpressed result below could
    // also come from a finger that missed.
    ASSERT_EQ(events().widgetAt({640, 560}), find("C/Backdrop"));
    world.tick(1.0f / 60);
    EXPECT_TRUE(pressed("Go"));
    EXPECT_TRUE(pressed("Brake"));
    EXPECT_FALSE(pressed("Label"));
    EXPECT_FALSE(pressed("Backdrop"));
    events().pointerUp(0, {340, 360});
    world.tick(1.0f / 60);
    EXPECT_FALSE(pressed("Go"));
    EXPECT_TRUE(pressed("Brake")) << "the other finger still holds it";
}

TEST_F(UiFixture, DrawListHoldsEveryVisibleGraphicInDrawingOrder) {
    json needle = object("Needle", {rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {10, 100}),
                                    {{"type", "Image"}, {"sprite", "needle"}, {"color", {1, 0, 0}}}});
    needle["transform"] = {{"rotation", {0, 0, 90}}};
    // Two ways of staying out of the list: this object is inactive, while Off is active with its
    // Image component disabled. Of five graphics three remain.
    json hidden = object("Hidden", {centred({0, 0}, {10, 10}), image()});
    hidden["active"] = false;
    load({canvas("Over", 5, {object("Map", {centred({0, 0}, {64, 32}), {{"type", "RawImage"}, {"texture", "minimap"}, {"uvRect", {0, 0, 0.5, 1}}}})}),
          canvas("Dash", 0,
                 {needle, hidden, object("Speed", {centred({0, -100}, {80, 30}), {{"type", "Text"}, {"text", "30"}}}),
                  object("Off", {centred({0, 0}, {10, 10}), {{"type", "Image"}, {"enabled", false}}})})});
    auto items = events().drawList();
    // Stops the test on a wrong count, since the lines below index three items.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].object->name(), "Needle");
    EXPECT_EQ(items[1].object->name(), "Speed");
    EXPECT_EQ(items[2].object->name(), "Map") << "the higher sort order draws last";
    // The kind tells which class stands behind the graphic pointer; the cast on the next line
    // relies on it.
    EXPECT_EQ(items[2].graphic->kind(), GraphicKind::RawImage);
    EXPECT_EQ(static_cast<const RawImage*>(items[2].graphic)->uvRect, (UiRect{0, 0, 0.5f, 1}));

    const UiDrawItem& n = items[0];
    EXPECT_EQ(static_cast<const Image*>(n.graphic)->sprite, "needle");
    EXPECT_NEAR(n.rotation, 90, 1e-3f);
    // The size stays the unrotated 10 by 100; the turn shows in the rotation and the corners.
    EXPECT_NEAR(n.size.x, 10, 1e-3f);
    EXPECT_NEAR(n.size.y, 100, 1e-3f);
    // Pivot at the bottom centre, turned a quarter to the left: the needle points left.
    EXPECT_NEAR(n.corners[0].x, 640, 1e-3f);
    // Corner 0 is the needle's own bottom left, (-5, 0) from the pivot, and turns to (0, -5).
    // Corner 2, at (5, 100), turns to (-100, 5), which gives (540, 365).
    EXPECT_NEAR(n.corners[0].y, 355, 1e-3f);
    EXPECT_NEAR(n.corners[2].x, 540, 1e-3f);
    EXPECT_NEAR(n.corners[2].y, 365, 1e-3f);

    find("Dash")->setActive(false);
    // Needle and Speed go with their canvas and Map stays; the list is up to date without a tick.
    EXPECT_EQ(events().drawList().size(), 1u);
}
