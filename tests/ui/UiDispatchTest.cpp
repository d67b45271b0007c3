/*
 * Drives the pointer dispatch with scripted events against small JSON scenes and checks who
 * receives them, in what order and with what data. Buttons report through the probe component into
 * the shared calls() log, while recordAll() writes trigger events into a log owned by the test.
 * Events are queued as they are sent and handlers run in world.tick, so a frame has to pass before
 * a log is compared. Lookups such as pathAt() and reach() answer at once and need no frame.
 */
#include <cstdio>

#include "UiTestUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerTrigger.h"

using namespace sw;
using namespace uitest;

namespace {

const Vec2 kCentre{640, 360}; // default screen 1280x720: canvas scale 1, origin at the centre

// Turns an offset from the screen centre into pixels, with y growing upwards. At scale 1 the
// offsets are the same numbers as the anchored positions in the scenes: at(150, 0) is (790, 360).
Vec2 at(float dx, float dy) { return {kCentre.x + dx, kCentre.y + dy}; }

// A widget whose image takes the pointer and whose button calls Hit(what) on the object named
// Probe, so a click is logged as "Probe:" plus what. The scenes that use it also load probe(),
// which supplies that object.
json clickable(const std::string& name, std::array<float, 2> pos, std::array<float, 2> size, const std::string& what,
               std::vector<json> children = {}) {
    return object(name, {centred(pos, size), image(), button({binding("Probe", "Hit", what)})}, std::move(children));
}

/// Records every pointer event a trigger gets, as "Kind(x,y d dx,dy #id)".
void recordAll(PointerTrigger& t, std::vector<std::string>& log) {
    // The range ends at PointerExit, so a kind declared after it would not be recorded.
    for (int k = 0; k <= static_cast<int>(PointerEventKind::PointerExit); ++k) {
        auto kind = static_cast<PointerEventKind>(k);
        // The log is captured by reference and must outlive the last tick that can run these
        // handlers. The kind is copied, as it belongs to a single pass of the loop.
        t.addEntry(kind, [&log, kind](const PointerEventData& d) {
            // snprintf cuts an entry at 95 characters. %g drops trailing zeros, which is why
            // 640.0f appears as plain 640 in the expected strings.
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s(%g,%g d%g,%g #%d)", uiEnumName(kind), d.position.x, d.position.y, d.delta.x,
                          d.delta.y, d.pointerId);
            log.push_back(buf);
        });
    }
}

} // namespace

TEST_F(UiFixture, TheTopmostWidgetGetsThePointer) {
    load({probe(),
          canvas("Top", 1, {clickable("Cover", {-400, 0}, {100, 100}, "top")}),
          canvas("Canvas", 0,
                 {clickable("Back", {0, 0}, {400, 400}, "back"), clickable("Front", {100, 0}, {200, 200}, "front"),
                  clickable("Parent", {-400, 0}, {200, 200}, "parent",
                            {object("Label", {centred({0, 0}, {200, 200}), {{"type", "Text"}, {"text", "Go"}}})}),
                  clickable("Outer", {400, 0}, {200, 200}, "outer", {clickable("Inner", {0, 0}, {50, 50}, "inner")})})});
    // Cover spans x -450 to -350 and Parent -500 to -300, so -400 lies on both and -470 on Parent
    // alone. Inner spans 375 to 425 within Outer's 300 to 500, which separates 400 from 470 in the
    // same way.
    struct Case {
        Vec2 p;
        const char* widget;
        const char* call;
    } cases[] = {
        {at(150, 0), "Canvas/Front", "Probe:front"}, // a later sibling is on top
        {at(-150, 0), "Canvas/Back", "Probe:back"},
        {at(-400, 0), "Top/Cover", "Probe:top"},           // a higher sort order beats hierarchy order
        {at(-470, 0), "Canvas/Parent", "Probe:parent"},    // a text does not take the pointer
        {at(400, 0), "Canvas/Outer/Inner", "Probe:inner"}, // a child is above its parent
        {at(470, 0), "Canvas/Outer", "Probe:outer"},
        {at(0, 300), "(none)", nullptr},
    };
    for (const Case& c : cases) {
        // Without this, clicks of earlier cases would still be in the log and the comparison with
        // a single entry would fail.
        calls().clear();
        EXPECT_EQ(pathAt(c.p), c.widget);
        click(c.p);
        // A null call marks the spot that no widget covers: Back ends 200 above the centre, so the
        // click at 300 must log nothing.
        if (c.call)
            EXPECT_EQ(calls(), std::vector<std::string>{c.call}) << c.widget;
        else
            EXPECT_TRUE(calls().empty());
    }

    // Lowering the top canvas hands the spot to what is below it.
    find("Top")->getComponent<Canvas>()->sortOrder = -1;
    // No tick lies between the change and this lookup, so a new sort order has to count at once.
    EXPECT_EQ(pathAt(at(-400, 0)), "Canvas/Parent");
}

TEST_F(UiFixture, AClickNeedsTheUpOverTheWidgetThatGotTheDown) {
    load({probe(), canvas("Canvas", 0, {clickable("Back", {0, 0}, {400, 400}, "back"), clickable("Front", {100, 0}, {200, 200}, "front")})});
    // Front spans x 0 to 200 and Back -200 to 200, so the down at 150 goes to Front, which is
    // above Back there, and the up at -150 meets Back alone.
    events().pointerDown(0, at(150, 0));
    events().pointerUp(0, at(-150, 0));
    world.tick(1.0f / 60);
    EXPECT_TRUE(calls().empty()) << "down on Front, up on Back: neither clicks";

    events().pointerDown(0, at(-150, 0));
    // The first move crosses onto Front, the second returns to Back. Only the widgets under the
    // down and the up are compared, not what lay between them.
    events().pointerMove(0, at(150, 0));
    events().pointerMove(0, at(-100, 0));
    events().pointerUp(0, at(-100, 0));
    world.tick(1.0f / 60);
    EXPECT_EQ(calls(), std::vector<std::string>{"Probe:back"}) << "wandering off and back still clicks";

    calls().clear();
    // Front still takes part in hit testing. If it were skipped, the click would fall through to
    // Back, which also covers this point, and log "Probe:back".
    find("Canvas/Front")->getComponent<Button>()->interactable = false;
    click(at(150, 0));
    EXPECT_TRUE(calls().empty()) << "a disabled button swallows the click";
}

TEST_F(UiFixture, DragGoesToTheWidgetThatGotTheDownWithDeltas) {
    load({canvas("Canvas", 0, {object("Wheel", {centred({0, 0}, {200, 200}), image(), {{"type", "PointerTrigger"}}})})});
    std::vector<std::string> log;
    recordAll(*find("Canvas/Wheel")->getComponent<PointerTrigger>(), log);
    auto& es = events();
    es.pointerDown(3, {640, 360});
    es.pointerMove(3, {650, 360});
    es.pointerMove(3, {650, 360}); // no motion, no drag
    es.pointerMove(3, {650, 400});
    // The wheel's right edge is at x 740, so this move leaves it. Exit is reported before Drag,
    // and both carry the step from (650, 400) to (1000, 100), which is 350, -300.
    es.pointerMove(3, {1000, 100}); // off the wheel: still its drag
    // The up repeats the last position, hence its zero delta. The pointer has already left the
    // wheel, so no second Exit follows.
    es.pointerUp(3, {1000, 100});
    world.tick(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "PointerEnter(640,360 d0,0 #3)", "PointerDown(640,360 d0,0 #3)", "Drag(650,360 d10,0 #3)",
                       "Drag(650,400 d0,40 #3)", "PointerExit(1000,100 d350,-300 #3)", "Drag(1000,100 d350,-300 #3)",
                       "PointerUp(1000,100 d0,0 #3)"}))
        << "no click: the pointer came up elsewhere";
    EXPECT_FALSE(es.isPointerDown(3));
}

TEST_F(UiFixture, TwoPointersHeldAtOnceStayApart) {
    // The accelerator is held with one finger while the other steers.
    json accel = object("RacePressed", {rect({1, 0}, {1, 0}, {1, 0}, {-20, 20}, {120, 120}), image(), {{"type", "PointerTrigger"}, {"entries", {{{"eventID", "PointerDown"}, {"callback", {binding("Probe", "Press")}}}, {{"eventID", "PointerUp"}, {"callback", {binding("Probe", "Release")}}}}}}});
    // Wheel covers 20 to 220 in both x and y, RacePressed x 1140 to 1260 and y 20 to 140. The two
    // fingers therefore start on different widgets.
    json wheel = object("Wheel", {rect({0, 0}, {0, 0}, {0, 0}, {20, 20}, {200, 200}), image(), {{"type", "PointerTrigger"}}});
    load({probe(), canvas("Canvas", 0, {accel, wheel})});
    std::vector<std::string> wheelLog;
    // Wheel is loaded with no entries and gets them here, whereas the accelerator's entries are
    // bound to the probe in the scene itself.
    recordAll(*find("Canvas/Wheel")->getComponent<PointerTrigger>(), wheelLog);
    auto& es = events();

    es.pointerDown(0, {1200, 80}); // accelerator
    world.tick(1.0f / 60);
    EXPECT_EQ(calls(), std::vector<std::string>{"Probe:press"});

    es.pointerDown(1, {120, 120}); // wheel
    es.pointerMove(1, {150, 130});
    es.pointerMove(0, {1190, 90}); // the accelerator finger shifts: nothing for the wheel
    // The up lies 10 pixels right of the last move. That step appears as the delta of Up, Click
    // and Exit but causes no Drag. The finger is still over the wheel, so a click is sent, and
    // Exit comes last because a lifted pointer hovers over nothing.
    es.pointerUp(1, {160, 130});
    world.tick(1.0f / 60);
    EXPECT_TRUE(es.isPointerDown(0));
    EXPECT_EQ(calls(), std::vector<std::string>{"Probe:press"}) << "the wheel's release does not release the accelerator";
    EXPECT_EQ(wheelLog, (std::vector<std::string>{"PointerEnter(120,120 d0,0 #1)", "PointerDown(120,120 d0,0 #1)",
                                                  "Drag(150,130 d30,10 #1)", "PointerUp(160,130 d10,0 #1)",
                                                  "PointerClick(160,130 d10,0 #1)", "PointerExit(160,130 d10,0 #1)"}));
    // The count covers pointers that are down: the wheel's finger has left it and the
    // accelerator's remains.
    EXPECT_EQ(es.pressedCount(), 1);

    es.pointerUp(0, {1190, 90});
    world.tick(1.0f / 60);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Probe:press", "Probe:release"}));
    EXPECT_EQ(es.pressedCount(), 0);
}

TEST_F(UiFixture, AModalBackdropBlocksTheControlsBehindIt) {
    // The dialog is listed after Restart and so lies above it. Blocker's anchors span the whole
    // parent and its size adds nothing, so it fills the canvas; its image alone is enough to take
    // the pointer, with no handler on it.
    json dialog = object("PauseDialoge", {},
                         {object("Blocker", {rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), image()}),
                          clickable("Ok", {0, -200}, {160, 60}, "ok", {object("Label", {centred({0, 0}, {160, 60}), {{"type", "Text"}, {"raycastTarget", true}}})})});
    load({probe(), canvas("Canvas", 0, {clickable("Restart", {0, 0}, {100, 50}, "restart"), dialog})});
    world.time().timeScale = 0; // dialogs stop time; widgets keep working
    SceneObject* restart = find("Canvas/Restart");

    click(at(0, 0));
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(pathAt(at(0, 0)), "Canvas/PauseDialoge/Blocker");
    // reach() tests the target's centre and, on failure, explains in words what stands in the way.
    PointerReach r = events().reach(*restart);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "'Canvas/Restart' is covered at its centre by 'Canvas/PauseDialoge/Blocker'");
    EXPECT_TRUE(events().reach(*find("Canvas/PauseDialoge/Ok")).ok) << "its own label hands the pointer on to the button";

    click(at(0, -200));
    EXPECT_EQ(calls(), std::vector<std::string>{"Probe:ok"});

    // Switching off the parent takes Blocker and Ok out of hit testing together, and reach() sees
    // this without a tick.
    find("Canvas/PauseDialoge")->setActive(false);
    calls().clear();
    EXPECT_TRUE(events().reach(*restart).ok);
    click(at(0, 0));
    EXPECT_EQ(calls(), std::vector<std::string>{"Probe:restart"});

    restart->setActive(false);
    EXPECT_EQ(events().reach(*restart).reason, "'Canvas/Restart' is inactive");
}

TEST_F(UiFixture, ReachNamesAControlInsideTheTargetAndEmptySpots) {
    load({probe(), canvas("Canvas", 0, {clickable("Outer", {0, 0}, {200, 200}, "outer", {clickable("Inner", {0, 0}, {50, 50}, "inner")}), object("Ghost", {centred({300, 0}, {50, 50}), image(false)})}),
          object("Loose", {centred({0, 0}, {10, 10}), image()})});
    // Inner has a button of its own and keeps the pointer from Outer. A plain label over a button,
    // as in the dialog test, does not count as a cover.
    EXPECT_EQ(events().reach(*find("Canvas/Outer")).reason, "'Canvas/Outer' is covered at its centre by 'Canvas/Outer/Inner'");
    // Ghost's image is not a raycast target and no other widget lies there. The message gives the
    // centre in screen pixels: 640 + 300 = 940.
    EXPECT_EQ(events().reach(*find("Canvas/Ghost")).reason, "nothing takes the pointer at the centre of 'Canvas/Ghost' (940.0, 360.0)");
    // Loose has a layout and an image but stands beside the canvas, not below it.
    EXPECT_EQ(events().reach(*find("Loose")).reason, "'Loose' is not on a canvas");
}

TEST_F(UiFixture, HandlersRunAtTheFrameStartInTheOrderTheEventsCame) {
    load({probe(), canvas("Canvas", 0, {clickable("A", {-100, 0}, {50, 50}, "a"), clickable("B", {100, 0}, {50, 50}, "b")})});
    events().pointerDown(0, at(100, 0));
    events().pointerDown(1, at(-100, 0));
    // Pointer 1 goes down second but comes up first. A click is decided by the up, so A is logged
    // before B.
    events().pointerUp(1, at(-100, 0));
    events().pointerUp(0, at(100, 0));
    EXPECT_TRUE(calls().empty()) << "queued until the next frame";
    // The two downs and two ups above are all still waiting.
    EXPECT_EQ(events().pendingCount(), 4u);
    world.tick(1.0f / 60);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Probe:a", "Probe:b"}));
}
