// What the player sees of every screen, on the real scene files: for every panel state of the
// menu, the two selections and the gameplay scene (and the promotion overlay over them), at the
// design size and a tall phone held sideways, no two visible widgets that take the pointer
// overlap or touch, none lies over a text or a picture that is not its own, every text's letters
// stay inside its box and read against the face behind them, and every control is on the screen.
// Widgets drawn before the last full-screen pointer taker (a dialog's backdrop, the loading
// panel) are hidden behind it and not looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/frontend/DesktopWindow.h"
#include "engine/frontend/Font.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "src/GameTypes.h"
#include "src/events/EventManager.h"
#include "src/game/MainMenuScipt.h"
#include "src/publisher/MoreGames.h"
#include "src/publisher/QuitGameNormal.h"
#include "src/publisher/VantuSdk.h"
#include "tests/publisher/PublisherTestUtil.h"

using namespace sw;
using namespace sw::gfx;

namespace {

// Axis-aligned bounds in screen pixels. It starts inside out (x0 above x1), so the first add()
// sets all four edges and a box that never got a point reports empty().
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool empty() const { return x1 < x0; }
    // The tests are strict, so with gap 0 boxes sharing an edge do not overlap. A positive gap
    // also catches near misses: with gap 2, boxes ending at x=100 and starting at x=101 count as
    // overlapping, while a start at x=102 passes.
    bool overlaps(const Box& o, float gap) const {
        return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
    }
    // True when this box lies in `o`, with each edge allowed to stick out by up to `slack` pixels
    // to absorb rounding.
    bool inside(const Box& o, float slack) const {
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
    std::string str() const {
        char b[96];
        std::snprintf(b, sizeof b, "(%.0f,%.0f)-(%.0f,%.0f)", x0, y0, x1, y1);
        return b;
    }
};

// Bounds of the item's corners with depth ignored. A rotated widget therefore gets the larger
// upright rectangle around it.
Box boxOf(const UiDrawItem& it) {
    Box b;
    for (const Vec3& c : it.corners) b.add(c.x, c.y);
    return b;
}

// An object counts as within itself, so callers use this one test for both "same object" and
// "descendant of".
bool isWithin(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

/// The object that answers a pointer on this graphic: itself or the nearest ancestor that handles one.
const SceneObject* handlerOf(const UiDrawItem& it) {
    // A graphic that takes no raycasts is never a control, even below a button. Null is also the
    // answer for a raycast target with no enabled press or click handler above it, which blocks
    // the pointer without being a control.
    if (!it.graphic->raycastTarget) return nullptr;
    for (const SceneObject* o = it.object; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<const PointerHandler*>(c.get()))
                if (c->enabled() && (h->handlesPointer(PointerEventKind::PointerDown) ||
                                     h->handlesPointer(PointerEventKind::PointerClick)))
                    return o;
    return nullptr;
}

// Relative luminance of an sRGB colour as in WCAG: each channel is made linear, then weighted.
// Alpha is ignored.
float luminance(const Color& c) {
    auto ch = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * ch(c.r) + 0.7152f * ch(c.g) + 0.0722f * ch(c.b);
}

// WCAG contrast ratio, the same whichever colour comes first. It runs from 1 for equal luminance
// to 21 for black on white: (1 + 0.05) / (0 + 0.05).
float contrast(const Color& a, const Color& b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Screen {
    int w, h;
};

// Fixture that builds a fresh world on the real scene data for each test and screen size. A test
// opens a scene, brings up one panel state through show() or the game's own events, lets frames
// run where the state needs them, and calls check(). Failures in check() are non-fatal, so one run
// reports the broken rules of all the states it reaches.
class Layout : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        std::string path = DesktopWindow::findFont();
        // Letter boxes are computed from this font, so without it the text rules could not be
        // judged and the test is skipped.
        if (path.empty()) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
        std::string err;
        ASSERT_TRUE(font.load(path, err)) << err;
        // The process id in the path keeps test processes running at the same time from sharing
        // saved state.
        pubtest::freshState(::testing::TempDir() + "/sw_layout-" + std::to_string(::getpid()));
        registerGameTypes();
        MainMenuScipt::isSplashShown = true; // the splash covers the menu; its own look is the window test's
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        World::setCurrent(world.get());
        ASSERT_EQ(world->loadBuildList(), "");
        // Set before any scene is opened, so the scene's first frames already run at the size
        // under test.
        world->setScreenSize(GetParam().w, GetParam().h);
    }
    void TearDown() override {
        world.reset();
        // The flag is static and outlives the world, so it is put back for tests that run later in
        // the same process. GoogleTest calls TearDown after a skipped or failed SetUp too, when
        // `world` may still be null.
        MainMenuScipt::isSplashShown = false;
    }
    // A failed load ends this helper but not the calling test, whose later checks still run. The
    // three ticks give the scene time to start up and settle before it is measured.
    void open(int scene) {
        ASSERT_EQ(world->loadSceneNow(scene), "");
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->tick(1.0f / 60);
    }
    // The part before the first slash names the object looked up in the world and the rest is a
    // path below it: "Canvas/loading" finds "Canvas", then its child "loading". A miss is recorded
    // as a failure and returned as null.
    SceneObject* find(const std::string& path) {
        size_t slash = path.find('/');
        SceneObject* o = world->find(path.substr(0, slash));
        if (o && slash != std::string::npos) o = o->findChild(path.substr(slash + 1));
        if (!o) ADD_FAILURE() << "no " << path;
        return o;
    }
    void show(const std::string& path, bool on) {
        if (SceneObject* o = find(path)) o->setActive(on);
    }

    /// Every rule, on what is on the screen now; `state` names the panel state in failures.
    void check(const std::string& state) {
        SCOPED_TRACE(state);
        UiEventSystem& ui = world->service<UiEventSystem>();
        std::vector<UiDrawItem> items = ui.drawList();
        const Box screen{0, 0, static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
        // Behind the last full-screen taker nothing can be reached or is meant to be read.
        size_t first = 0;
        // Keeps the last match, so with two stacked backdrops only what is drawn above the upper
        // one is checked. The backdrop itself is left out as well, since `first` is the index
        // after it. It needs no handler: any raycast target covering the screen to within a pixel
        // per side blocks what lies beneath.
        for (size_t i = 0; i < items.size(); ++i) {
            Box b = boxOf(items[i]);
            if (handlerOf(items[i]) == nullptr && !items[i].graphic->raycastTarget) continue;
            if (items[i].graphic->raycastTarget && screen.inside(b, 1) && b.x1 - b.x0 >= screen.x1 - 2 &&
                b.y1 - b.y0 >= screen.y1 - 2)
                first = i + 1;
        }
        struct Taker {
            const SceneObject* control;
            Box box;
            // Draw index of the control's first graphic. Graphics merged in later widen the box
            // but leave this unchanged.
            size_t order;
        };
        struct Shown {
            // Points into `items`, which must not change while `shown` is in use. The address also
            // serves as the draw position further down.
            const UiDrawItem* item;
            Box box;
        };
        std::vector<Taker> takers;
        std::vector<Shown> shown; // texts' letters and pictures
        for (size_t i = first; i < items.size(); ++i) {
            const UiDrawItem& it = items[i];
            Box b = boxOf(it);
            if (const SceneObject* h = handlerOf(it)) {
                bool merged = false;
                for (Taker& t : takers)
                    if (t.control == h) { // one control drawn by several graphics
                        t.box.add(b.x0, b.y0);
                        t.box.add(b.x1, b.y1);
                        merged = true;
                    }
                if (!merged) takers.push_back({h, b, i});
            }
            if (it.graphic->kind() == GraphicKind::Text) {
                const auto* t = static_cast<const Text*>(it.graphic);
                // Leaves the text out of the remaining rules. If it belongs to a control, its box
                // has already been added above.
                if (t->text.empty() || it.size.x <= 0) continue;
                std::vector<GlyphQuad> glyphs;
                // The font size is scaled to screen pixels so that the letters are laid out in the
                // same units as the item's box. The quads come out relative to the box's corner
                // and are moved by corners[0] below.
                font.layout(t->text, static_cast<float>(t->fontSize) * it.pixelsPerUnit.y, LocalRect{{0, 0}, it.size},
                            t->alignment, glyphs, t->wrap);
                Box ink;
                for (const GlyphQuad& q : glyphs) {
                    ink.add(it.corners[0].x + q.x0, it.corners[0].y + q.y0);
                    ink.add(it.corners[0].x + q.x1, it.corners[0].y + q.y1);
                }
                // No glyph quads means nothing visible to measure, and the inside-out box would
                // make the comparisons meaningless.
                if (ink.empty()) continue;
                EXPECT_TRUE(ink.inside(b, 1.5f)) << "the text of '" << it.object->path() << "' (\"" << t->text
                                                 << "\") runs out of its box: letters " << ink.str() << ", box " << b.str();
                shown.push_back({&it, ink});
                // The face it is read against: the nearest image drawn under it on an ancestor.
                for (const SceneObject* o = it.object->parent(); o; o = o->parent())
                    if (const Image* face = o->getComponent<Image>(); face && face->enabled() && o->activeInHierarchy()) {
                        // The search ends at the nearest enabled image even when it is too
                        // transparent to judge, and then contrast is not tested. For scale, white
                        // text on a grey of 0.5 per channel gives about 4.0 and passes; on 0.6 it
                        // gives about 2.8 and fails.
                        if (face->color.a >= 0.5f) {
                            EXPECT_GE(contrast(t->color, face->color), 3.0f)
                                << "'" << it.object->path() << "' is hard to read on '" << o->path() << "'";
                        }
                        break;
                    }
            } else if (it.graphic->kind() == GraphicKind::RawImage) {
                // Of the textless graphics only raw images count as pictures. Plain images are
                // faces: they matter as parts of controls, as backgrounds for text and as covers.
                shown.push_back({&it, b});
            }
        }
        // A control wholly under one drawn after it (a lock over its level's button) is hidden
        // by it, and so is what it shows.
        std::vector<const SceneObject*> hidden;
        // Takers stand in draw order, so whatever can hide one comes after it. A later control
        // nested inside the earlier one does not hide it, because a button filling its parent is
        // part of that parent. The predicate also records each dropped control for the next step.
        std::erase_if(takers, [&](const Taker& a) {
            for (const Taker& b : takers)
                if (b.order > a.order && a.box.inside(b.box, 0.5f) && !isWithin(b.control, a.control)) {
                    hidden.push_back(a.control);
                    return true;
                }
            return false;
        });
        // This drops items from the covering test only. The fit and contrast of their text were
        // already checked in the loop above, so a hidden label must still fit its box.
        std::erase_if(shown, [&](const Shown& s) {
            for (const SceneObject* h : hidden)
                if (isWithin(s.item->object, h)) return true;
            // A picture under an opaque face drawn after it (the carousel's curtains) is not seen.
            for (size_t k = first; k < items.size(); ++k) {
                const UiDrawItem& over = items[k];
                // Both pointers are into the same vector, so comparing addresses compares draw
                // order. Only a nearly opaque image drawn later can hide the item, and the next
                // line spares content sitting on its own panel.
                if (&over <= s.item || over.graphic->kind() != GraphicKind::Image || over.graphic->color.a < 0.95f) continue;
                if (s.box.inside(boxOf(over), 0.5f) && !isWithin(s.item->object, over.object)) return true;
            }
            return false;
        });
        for (size_t i = 0; i < takers.size(); ++i) {
            const Taker& a = takers[i];
            EXPECT_TRUE(a.box.inside(screen, 0.5f)) << "'" << a.control->path() << "' " << a.box.str() << " is off the screen";
            for (size_t j = i + 1; j < takers.size(); ++j) {
                const Taker& b = takers[j];
                // Nested controls overlap by design, so a pair is compared only when neither
                // contains the other.
                if (isWithin(a.control, b.control) || isWithin(b.control, a.control)) continue;
                EXPECT_FALSE(a.box.overlaps(b.box, 2.0f)) << "'" << a.control->path() << "' " << a.box.str()
                                                          << " overlaps or touches '" << b.control->path() << "' "
                                                          << b.box.str();
            }
            // Draw order plays no part here: a control may not share area with foreign text or
            // pictures whether it is above or below them. With gap 0, touching edges are allowed,
            // unlike between two controls.
            for (const Shown& s : shown) {
                if (isWithin(s.item->object, a.control)) continue;
                EXPECT_FALSE(a.box.overlaps(s.box, 0.0f)) << "'" << a.control->path() << "' " << a.box.str()
                                                          << " covers '" << s.item->object->path() << "' " << s.box.str();
            }
        }
    }

    Font font;
    std::unique_ptr<World> world;
};

TEST_P(Layout, MenuAndItsDialogs) {
    open(0);
    check("main menu");
    show("Canvas/SettingDialoge", true);
    check("settings");
    // Each dialog is closed before the next opens, so that a failure belongs to the state named in
    // its trace.
    show("Canvas/SettingDialoge", false);
    show("Canvas/ExitDialoge", true);
    check("exit dialog");
    show("Canvas/ExitDialoge", false);
    QuitGameNormal::Instance()->ShowUI();
    frames(1);
    check("quit prompt");
    QuitGameNormal::Instance()->UnShowUI();
    MoreGames::Instance()->ShowLocalAd();
    frames(10);
    check("promotion pop-up");
    MoreGames::Instance()->ShowMoreGames();
    frames(2);
    check("promotion list");
}

TEST_P(Layout, ModeAndLevelSelection) {
    open(1);
    check("mode selection");
    show("Canvas/loadError", true);
    check("mode selection, load failed");
    show("Canvas/loadError", false);
    show("Canvas/loading", true);
    check("mode selection, loading");
    // Stored before the scene opens, so the value is already there when the level selection starts
    // up.
    PreferenceStore::global().setInt("unlocklevelno", 4);
    open(2);
    check("level selection");
    show("Canvas/lockDialog", true);
    check("lock dialog");
    show("Canvas/lockDialog", false);
    show("Canvas/loadError", true);
    check("level selection, load failed");
}

TEST_P(Layout, GameplayPanels) {
    PreferenceStore::global().setInt("levelno", 1);
    open(3);
    check("objective");
    EventManager::ObjectiveDialogeEvent.raise(false, "");
    EventManager::HowToplayDialogeEvent.raise(true);
    frames(1);
    check("how to play");
    EventManager::HowToplayDialogeEvent.raise(false);
    struct Steer {
        eSteerControlType type;
        const char* name;
    };
    for (Steer s : {Steer{eSteerControlType::SteeringWheel, "wheel"}, Steer{eSteerControlType::SteeringButton, "buttons"},
                    Steer{eSteerControlType::SteeringTilt, "tilt"}}) {
        EventManager::SwitchSteerControlEvent.raise(s.type);
        frames(1);
        check(std::string("driving, ") + s.name);
    }
    // The dashboard's axle buttons where it puts them: screen pixels (100, height - 200 - 50 i).
    std::vector<SceneObject*> axles;
    for (int i = 0; i < 3; ++i) {
        SceneObject* b = world->instantiate("AxleButton", find("Canvas"));
        ASSERT_NE(b, nullptr);
        // On the 720-pixel-high screen the heights are 520, 470 and 420. With 50 pixels between
        // neighbours, a button may be at most 48 pixels tall to keep the 2-pixel gap that check()
        // demands.
        b->transform().setPosition({100.0f, static_cast<float>(GetParam().h) - 200.0f - 50.0f * static_cast<float>(i), 0});
        axles.push_back(b);
    }
    frames(1);
    check("driving, three axle buttons");
    // Removed, with a frame to follow, so that the test's own buttons do not count in the later
    // states.
    for (SceneObject* b : axles) world->destroy(b);
    frames(1);
    EventManager::VehicleTransmitionTypeEvent.raise(eVehicleTransmitionType::Manual);
    frames(1);
    check("driving, manual gearbox");
    EventManager::VehicleTransmitionTypeEvent.raise(eVehicleTransmitionType::Automatic);
    EventManager::ParkingBarActiveEvent.raise(true);
    frames(1);
    check("parking bar");
    EventManager::ParkingBarActiveEvent.raise(false);
    EventManager::SwitchToolControlsEvent.raise(true);
    frames(1);
    check("help screen");
    EventManager::ShowHelpScreenEvent.raise(false);
    EventManager::ToolSelectEvent.raise(0);
    frames(1);
    check("truck's tools");
    // Hidden by hand so that the truck's tools are not measured together with the excavator's.
    show("Canvas/VehicleToolControls/DumperTools", false);
    EventManager::ToolSelectEvent.raise(1);
    frames(1);
    check("excavator's tools");
    EventManager::SwitchToolControlsEvent.raise(false);
    frames(1);
    // Proves the panel is really up. Otherwise the check below could pass without having looked at
    // the travel buttons.
    ASSERT_TRUE(find("Canvas/VehicleControls/Drive/ExcavatorDrive")->activeInHierarchy());
    check("excavator's travel buttons");
    for (const char* d : {"revivePanel", "PauseDialoge", "GameCompleteDialoge", "GameCompleteDialoge2", "GameFailDialoge",
                          "TimeUpDialoge", "RateUsDialoge"}) {
        show(std::string("Canvas/") + d, true);
        frames(1);
        check(d);
        show(std::string("Canvas/") + d, false);
    }
    // Both dialogs are up at once here, unlike in the loop above, so this covers the prompt
    // stacked on another panel.
    show("Canvas/GameCompleteDialoge", true);
    show("Canvas/RateUsDialoge", true);
    frames(1);
    check("rate prompt over the level complete");
    show("Canvas/GameCompleteDialoge", false);
    show("Canvas/RateUsDialoge", false);
    // Calls the method by name through the type registry, on the first component of "Map". The
    // call depends on that component staying first and on the name "zoom" staying registered.
    TypeRegistry::instance().callMethod(*world->find("Map")->components()[0], "zoom");
    frames(1);
    check("full-screen map");
}

// Every level's objective fits the objective dialog.
TEST_P(Layout, EveryObjectiveFitsItsDialog) {
    // The scene is reopened for each level after the number is stored, so each check sees the
    // objective dialog as it appears on entering that level.
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 31}) {
        PreferenceStore::global().setInt("levelno", level);
        open(3);
        check("objective of level " + std::to_string(level));
    }
}

// Runs each test at 16:9 and at the wider 19.5:9. The lambda names the instances by size, for
// example "1280x720", so a failure shows which screen broke.
INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::Values(Screen{1280, 720}, Screen{2340, 1080}),
                         [](const auto& p) { return std::to_string(p.param.w) + "x" + std::to_string(p.param.h); });

} // namespace
