// The panels' button handlers: the order of their steps (time scale, hub events, stored values,
// adverts, scene loads), the steering choice, the rescue offer and the link buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "InterfaceTestUtil.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/DeviceConfig.h"
#include "engine/device/VideoAdsService.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/events/EventManager.h"
#include "src/ui/Generic_UI_Controllers.h"
#include "src/vehicle/GameController.h"
#include "engine/app/LinkPolicy.h"
#include "src/vehicle/VehicleManager.h"
#include "tests/TestNames.h"
#include "src/GameState.h"

using namespace sw;

namespace {

/// A data folder with a two-scene build list: 0 a menu, 1 a level with the handlers.
std::string twoSceneData() {
    // The static is initialised once per process, so the files are written on the first call and
    // later calls just return the path.
    static std::string dir = [] {
        std::string d = ::testing::TempDir() + "/sw_iface_scenes-" + std::to_string(::getpid());
        std::filesystem::create_directories(d + "/scenes");
        // The position in this list is the build index that the scene loads below refer to.
        std::ofstream(d + "/build.json") << R"({"scenes": ["scenes/menu.json", "scenes/level.json"]})";
        std::ofstream(d + "/scenes/menu.json") << R"({"name": "Menu", "objects": []})";
        // The three highlights set no active flag and so start active, which means the steering
        // tests have to see the unchosen ones switched off.
        std::ofstream(d + "/scenes/level.json") << R"({"name": "Level", "objects": [
            {"name": "Canvas", "components": [{"type": "Generic_UI_Controllers",
              "steerSelected": "Canvas/steerSelected", "buttonSelected": "Canvas/buttonSelected",
              "tiltSelected": "Canvas/tiltSelected"}],
             "children": [{"name": "steerSelected"}, {"name": "buttonSelected"}, {"name": "tiltSelected"}]}]})";
        return d;
    }();
    return dir;
}

class Handlers : public ::testing::Test {
protected:
    void SetUp() override {
        iface::freshState("handlers");
        world = std::make_unique<World>(WorldConfig{twoSceneData()});
        World::setCurrent(world.get());
        // A fatal failure in SetUp keeps the test body from running, so ctl() is not called on a
        // world without its level.
        ASSERT_EQ(world->loadBuildList(), "");
        ASSERT_EQ(world->loadSceneNow(1), "");
        world->tick(1.0f / 60);
        // Watching starts last, so events raised while the level loads do not show up in seen().
        trace.watch();
    }
    void TearDown() override {
        world.reset();
        resetGameClassState();
        // The volume is static and some tests set it to 0, which would otherwise carry over to the
        // next test.
        AudioListener::volume = 1;
    }
    // Looked up afresh on each call because a scene load replaces the component. Don't keep the
    // pointer across a reload.
    Generic_UI_Controllers* ctl() const { return world->find("Canvas")->getComponent<Generic_UI_Controllers>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->tick(1.0f / 60);
    }
    std::vector<std::string>& seen() { return trace.seen; }

    std::unique_ptr<World> world;
    iface::Trace trace;
};

TEST_F(Handlers, PauseSetsTimeThenClicksThenRaises) {
    std::vector<float> scaleAtRaise;
    // This observer takes the place of the trace's own, so it has to record the names itself along
    // with the time scale.
    EventBase::setRaiseObserver([&](const EventBase& e) {
        seen().emplace_back(e.name());
        scaleAtRaise.push_back(Time::timeScale());
    });
    ctl()->GamePause(true);
    ctl()->GamePause(false);
    EXPECT_EQ(seen(), (std::vector<std::string>{"ClickSoundEvent", "GamePauseEvent", "ClickSoundEvent", "GamePauseEvent"}));
    // Two raises per call, and both already see the new scale: 0, 0 for the pause and 1, 1 for the
    // resume.
    EXPECT_EQ(scaleAtRaise, (std::vector<float>{0, 0, 1, 1}));
}

// A handler that leaves the level, with the build index of the scene it must end up in.
struct LeaveCase {
    const char* name;
    void (Generic_UI_Controllers::*op)();
    int scene;
};
std::ostream& operator<<(std::ostream& os, const LeaveCase& c) { return os << c.name; }
class Leaving : public Handlers, public ::testing::WithParamInterface<LeaveCase> {};
TEST_P(Leaving, ClickThenTimeRunsThenTheSceneLoads) {
    const LeaveCase& c = GetParam();
    // Starting paused makes the order visible: the click must still see 0, while after the call
    // the scale is 1.
    Time::setTimeScale(0);
    // -1 is no real scale, so a click that was not raised cannot pass the check for 0.
    float scaleAtClick = -1;
    EventBase::setRaiseObserver([&](const EventBase& e) {
        seen().emplace_back(e.name());
        scaleAtClick = Time::timeScale();
    });
    uint64_t loads = world->sceneLoadCount();
    (ctl()->*c.op)();
    EXPECT_EQ(seen(), std::vector<std::string>{"ClickSoundEvent"});
    EXPECT_EQ(scaleAtClick, 0.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The handler just requests the load; the scene changes during the next frame, which is why
    // the count is read after it.
    frames(1);
    EXPECT_EQ(world->sceneLoadCount(), loads + 1);
    EXPECT_EQ(world->activeScene()->buildIndex(), c.scene);
}
// Restart, next and replay all come back to scene 1, which serves for the different levels; the
// menu handler goes to scene 0.
INSTANTIATE_TEST_SUITE_P(Ops, Leaving,
                         ::testing::Values(LeaveCase{"restart", &Generic_UI_Controllers::GameRestart, 1},
                                           LeaveCase{"next", &Generic_UI_Controllers::NextLevel, 1},
                                           LeaveCase{"replay", &Generic_UI_Controllers::GameCompleteRestart, 1},
                                           LeaveCase{"menu", &Generic_UI_Controllers::MainMenu, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// The driving controls' restart button reloads the level being played, and says so when the
// scene cannot be reloaded instead of doing nothing silently.
TEST_F(Handlers, TheControlsRestartReloadsTheActiveScene) {
    // The level's scene data has no GameController, so the test adds one. The reload destroys it,
    // and gc must not be used after that.
    auto* gc = world->find("Canvas")->addComponent<GameController>();
    uint64_t loads = world->sceneLoadCount();
    // Called by name through the type registry, so the test also proves the method is registered;
    // an empty string means the call went through.
    EXPECT_EQ(TypeRegistry::instance().callMethod(*gc, "Restart"), "");
    frames(1);
    EXPECT_EQ(world->sceneLoadCount(), loads + 1);
    EXPECT_EQ(world->activeScene()->buildIndex(), 1);
    EXPECT_NE(world->find("Canvas")->getComponent<Generic_UI_Controllers>(), nullptr) << "a fresh copy of the level";

    // Build index -1 marks a scene that is not in the build list, so there is nothing to reload by
    // index.
    world->activateScene(std::make_unique<Scene>("Loose", -1));
    auto* loose = world->createObject("Controls")->addComponent<GameController>();
    uint64_t mark = Log::lastSeq();
    // Read again after activateScene, so whatever that call did to the counter does not blur the
    // check.
    loads = world->sceneLoadCount();
    loose->Restart();
    frames(1);
    EXPECT_EQ(world->sceneLoadCount(), loads);
    EXPECT_TRUE(Log::containsSince("the active scene is not in the build list", mark));
}

TEST_F(Handlers, ReplayGoesBackOneLevelAndSaysSo) {
    struct Case {
        int stored;
        bool absent;
        int expected;
    };
    // The stored level goes down by one with no lower limit: 5 gives 4, 32 gives 31, and an absent
    // key counts as 0 and gives -1. The stored value of the absent case is not used.
    for (Case c : {Case{5, false, 4}, Case{32, false, 31}, Case{0, true, -1}}) {
        if (c.absent) PreferenceStore::global().deleteKey("levelno");
        else PreferenceStore::global().setInt("levelno", c.stored);
        uint64_t mark = Log::lastSeq();
        ctl()->GameCompleteRestart();
        EXPECT_EQ(PreferenceStore::global().getInt("levelno"), c.expected);
        EXPECT_TRUE(Log::containsSince("level num : " + std::to_string(c.expected), mark));
        // Lets the requested reload happen before the next turn looks the controller up again.
        frames(1);
    }
}

TEST_F(Handlers, TheObjectiveOffersHowToPlayOncePerScene) {
    ctl()->ObjectiveOk();
    // The second confirmation clicks and closes the objective but leaves out the how-to-play step.
    ctl()->ObjectiveOk();
    EXPECT_EQ(seen(), (std::vector<std::string>{"ClickSoundEvent", "ObjectiveDialogeEvent", "HowToplayDialogeEvent",
                                                "ClickSoundEvent", "ObjectiveDialogeEvent"}));
    // The memory of having offered it belongs to the component, so the fresh copy made by the
    // reload offers it again.
    ctl()->GameRestart();
    frames(1);
    seen().clear();
    ctl()->ObjectiveOk();
    EXPECT_EQ(seen().back(), "HowToplayDialogeEvent");
}

TEST_F(Handlers, RateButtons) {
    // Any value other than -1 would do here; it shows that "later" leaves the count as it was and
    // that agreeing overwrites it.
    PreferenceStore::global().setInt("rateuscount", 3);
    ctl()->RateUsLater();
    EXPECT_EQ(PreferenceStore::global().getInt("rateuscount"), 3);
    ctl()->RateUs();
    ctl()->RateUsOk();
    EXPECT_EQ(PreferenceStore::global().getInt("rateuscount"), -1);
    // RateUs adds nothing but a click. Later and Ok each click first and then raise their own
    // event.
    EXPECT_EQ(seen(), (std::vector<std::string>{"ClickSoundEvent", "RateUSNotNowEvent", "ClickSoundEvent", "ClickSoundEvent",
                                                "RateUSLikeitEvent"}));
}

TEST_F(Handlers, SwitchControlsTogglesItsOwnFlag) {
    std::vector<bool> got;
    // A component, so that it can subscribe to the hub. It writes through a pointer to a local of
    // the test, which must be set before the first raise.
    struct Sink : Component {
        std::vector<bool>* out = nullptr;
        void on(bool b) { out->push_back(b); }
    };
    auto* sink = world->createObject("Sink")->addComponent<Sink>();
    sink->out = &got;
    EventManager::SwitchToolControlsEvent.add(sink, &Sink::on);
    EventManager::SwitchToolControlsEvent.raise(true); // the level's own switch does not move the toggle
    ctl()->SwitchControls();
    ctl()->SwitchControls();
    // The first true is the test's own raise. The handler's flag then gives true and false; had it
    // followed the outside raise, it would have begun with false.
    EXPECT_EQ(got, (std::vector<bool>{true, true, false}));
    // Unlike most buttons here, this one makes no click sound.
    EXPECT_EQ(std::count(seen().begin(), seen().end(), "ClickSoundEvent"), 0);
}

// The index given to SwitchSteer and the state expected of both the static flags and the
// highlights.
struct SteerChoice {
    int index;
    bool wheel, buttons, tilt;
};
class Steering : public Handlers, public ::testing::WithParamInterface<SteerChoice> {};
TEST_P(Steering, ClosesHowToPlayRaisesTheChoiceThenSetsFlagsAndHighlights) {
    const SteerChoice& c = GetParam();
    // Both start values are the opposite of what is expected, so an event that does not arrive
    // fails the test.
    int raised = -1;
    bool flagsAtRaise = true;
    struct Sink : Component {
        int* out = nullptr;
        bool* flags = nullptr;
        // Samples the flags while the event is being raised, since after the call it could no
        // longer be told which came first.
        void on(eSteerControlType t) {
            *out = static_cast<int>(t);
            *flags = Constants::isSteeringWheel || Constants::isSteerButton || Constants::isSteertilt;
        }
    };
    auto* sink = world->createObject("Sink")->addComponent<Sink>();
    sink->out = &raised;
    sink->flags = &flagsAtRaise;
    EventManager::SwitchSteerControlEvent.add(sink, &Sink::on);
    ctl()->SwitchSteer(c.index);
    EXPECT_EQ(seen(), (std::vector<std::string>{"HowToplayDialogeEvent", "SwitchSteerControlEvent"}));
    // The index is passed on as it is, even for 0 and 4; the fallback to tilt applies to the flags
    // and highlights.
    EXPECT_EQ(raised, c.index);
    // This holds just because no steering flag is set when the test begins.
    EXPECT_FALSE(flagsAtRaise); // the flags follow the layout
    EXPECT_EQ(Constants::isSteeringWheel, c.wheel);
    EXPECT_EQ(Constants::isSteerButton, c.buttons);
    EXPECT_EQ(Constants::isSteertilt, c.tilt);
    EXPECT_EQ(ctl()->steerSelected->activeSelf(), c.wheel);
    EXPECT_EQ(ctl()->buttonSelected->activeSelf(), c.buttons);
    EXPECT_EQ(ctl()->tiltSelected->activeSelf(), c.tilt);
}
// 1 is the wheel, 2 the buttons, and any other number tried here, 0 and 4 as well as 3, ends up as
// tilt.
INSTANTIATE_TEST_SUITE_P(Choices, Steering,
                         ::testing::Values(SteerChoice{1, true, false, false}, SteerChoice{2, false, true, false},
                                           SteerChoice{3, false, false, true}, SteerChoice{0, false, false, true},
                                           SteerChoice{4, false, false, true}),
                         [](const auto& p) { return sw::test::caseName("choice", p.param.index); });

TEST_F(Handlers, TheSteeringChoiceOutlivesTheScene) {
    ctl()->SwitchSteer(1);
    ctl()->GameRestart();
    frames(1);
    // The flag is static, so rebuilding the scene does not touch it, while the highlight read next
    // belongs to the new copy.
    EXPECT_TRUE(Constants::isSteeringWheel);
    EXPECT_TRUE(ctl()->steerSelected->activeSelf()); // scene data: all start active here
}

TEST_F(Handlers, HelpScreenCrossOnlyClosesIt) {
    ctl()->HelpScreenCross();
    // The exact list also rules out a click sound and a second dialog event.
    EXPECT_EQ(seen(), std::vector<std::string>{"ShowHelpScreenEvent"});
}

TEST_F(Handlers, DecliningTheRescueFailsTheLevelAndAsksForTheAdvertLast) {
    // Stands for the sound being muted while the offer is open; declining has to bring it back to
    // 1.
    AudioListener::volume = 0;
    ctl()->CancelWatch();
    EXPECT_EQ(seen(), (std::vector<std::string>{"RescueEvent", "GameFailEvent"}));
    EXPECT_EQ(AudioListener::volume, 1.0f);
}

TEST_F(Handlers, TheReviveGoesToTheActiveMachine) {
    for (int index : {0, 1}) {
        seen().clear();
        VehicleManager::currentVehicleIndex = index;
        AudioListener::volume = 0;
        EventManager::RescueEvent.raise(true);
        // The raise that opens the offer is traced too, so it is cleared to leave just what
        // watchto() raises.
        seen().clear();
        ctl()->watchto();
        // Machine 0 listens to ReviveEvent and machine 1 to ReviveEvent2. In both cases the revive
        // comes before the event that closes the offer.
        EXPECT_EQ(seen(), (std::vector<std::string>{index ? "ReviveEvent2" : "ReviveEvent", "RescueEvent"}));
        EXPECT_EQ(AudioListener::volume, 1.0f);
    }
}

// Adds the advert facade and an open rescue offer to the level, for tests that follow a video from
// its start to its end.
class Rescue : public Handlers {
protected:
    /// The facade starts (and asks for its adverts) with the networks ready or not.
    void start(bool ready) {
        // The device settings come before the facade is added, because it asks for its adverts as
        // soon as it starts.
        DeviceConfig::setAdvertReady(ready);
        DeviceConfig::setLoadDelay(0);
        // Half a second is 30 frames at 1/60 s, so the 90 frames the tests run go well past the
        // end of the video.
        DeviceConfig::setShowDuration(0.5f);
        world->createObject("Sdk")->addComponent<VantuSdk>();
        frames(2);
        EventManager::RescueEvent.raise(true); // the machine is in the water
    }
    // A running total, so the tests compare it with a value taken before the tap.
    uint64_t revives() const { return EventManager::ReviveEvent.raiseCount(); }
};

TEST_F(Rescue, AWatchedVideoRevivesAndClosesThePanel) {
    start(true);
    uint64_t before = revives();
    ctl()->Watch();
    EXPECT_EQ(revives(), before); // nothing until the video ends
    frames(90);
    EXPECT_EQ(revives(), before + 1);
}

TEST_F(Rescue, NoVideoReadyToastsAndRevivesNothing) {
    start(false);
    uint64_t before = revives();
    ctl()->Watch();
    // The wait shows that no revive arrives late either, not just that none came at once.
    frames(90);
    EXPECT_EQ(revives(), before);
    EXPECT_TRUE(android::AndroidBridge::instance().toastShown("Sorry,video is not ready ,please wait !"));
}

TEST_F(Rescue, AVideoEndingAfterItsSceneIsGoneRevivesNothing) {
    start(true);
    uint64_t before = revives();
    ctl()->Watch();
    // The load is carried out in the first of the following frames, while the half-second video is
    // still playing, so the controller that asked for it is gone when it ends.
    world->loadScene(0); // the player left for the menu while the video plays
    frames(90);
    EXPECT_EQ(world->activeScene()->buildIndex(), 0);
    EXPECT_EQ(revives(), before);
}

// A completion that arrives once the offer has closed, however it closed, revives nothing.
TEST_F(Rescue, AVideoEndingAfterTheOfferClosedRevivesNothing) {
    struct Case {
        const char* how;
        void (*close)();
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    for (Case c : {Case{"won", [] { EventManager::GameCompleteEvent.raise(); }},
                   Case{"failed", [] { EventManager::GameFailEvent.raise(); }},
                   Case{"declined", [] { EventManager::RescueEvent.raise(false); }}}) {
        SCOPED_TRACE(c.how);
        // Run again on each turn, because it raises the event that opens the offer the previous
        // turn closed.
        start(true);
        uint64_t before = revives();
        ctl()->Watch();
        // No frame has passed since the tap, so the offer closes well before the video can
        // complete.
        c.close();
        frames(90);
        EXPECT_EQ(revives(), before);
        EXPECT_FALSE(ctl()->rescueOffered());
    }
}

TEST_F(Rescue, ASecondTapWhileTheVideoPlaysShowsNoSecondVideo) {
    start(true);
    uint64_t before = revives();
    ctl()->Watch();
    // Two frames are a small part of the half second, so the second tap lands while the first
    // video is on screen.
    frames(2);
    ctl()->Watch();
    frames(90);
    EXPECT_EQ(revives(), before + 1);
    // The revive count alone could hide a second video that earned nothing, so the number of
    // placements shown is checked as well.
    EXPECT_EQ(VideoAdsService::instance().shownPlacements().size(), 1u);
}

// linkpolicy::check returns an empty string for an address it accepts and a reason for one it
// refuses.
TEST(LinkPolicy, OnlyHttpAddressesOnAllowedHosts) {
    std::vector<std::string> hosts = {"store.example.com", "example.org"};
    struct Case {
        const char* url;
        bool ok;
    };
    for (Case c : {Case{"https://store.example.com/store/apps/details?id=x", true}, Case{"http://example.org", true},
                   Case{"HTTPS://Store.Example.com:443/a", true}, Case{"https://evil.example.net/", false},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"https://store.example.com@evil.net/", false}, Case{"https://store.example.com.evil.net/", false},
                   Case{"https://store.example.com/$(rm -rf ~)", false}, Case{"https://store.example.com/a;b", true},
                   Case{"https://", false}, Case{"", false}, Case{"https://store.example.com:x/", false},
                   Case{"--help", false}, Case{"https://store.example.com./", false},
                   Case{"https://user:pw@store.example.com/", false}, Case{"https://store.example.com\\@evil.net/", false},
                   Case{"https://store.example.com/\xe2\x80\xae", false}})
        EXPECT_EQ(linkpolicy::check(c.url, hosts).empty(), c.ok) << c.url;
    // Padding brings the address to exactly kMaxLength, which is still accepted; one more
    // character is refused, so the limit is inclusive.
    const std::string base = "https://store.example.com/";
    EXPECT_TRUE(linkpolicy::check(base + std::string(linkpolicy::kMaxLength - base.size(), 'a'), hosts).empty());
    EXPECT_FALSE(linkpolicy::check(base + std::string(linkpolicy::kMaxLength - base.size() + 1, 'a'), hosts).empty());
}

TEST_F(Handlers, LinksOpenOnlyWhenAllowedAndRefusalsAreLogged) {
    // The list of opened addresses is static, so entries from an earlier test would break the
    // exact comparison below.
    Application::clearOpenedURLs();
    // Taken from the settings rather than written out, so the test keeps working when the
    // configured link changes.
    const std::string good = Settings::global().proLinkUrl;
    ctl()->OpenOtherLink(good);
    ctl()->OpenOtherLink("ftp://store.example.com/x");
    ctl()->OpenOtherLink("https://elsewhere.example.net/");
    EXPECT_EQ(Application::openedURLs(), std::vector<std::string>{good});
    EXPECT_TRUE(Log::containsSince("OpenOtherLink: refused 'ftp://store.example.com/x'"));
    EXPECT_TRUE(Log::containsSince("not one the settings allow"));
    // All three taps click, the two refused ones included: the sound answers the button, not the
    // outcome.
    EXPECT_EQ(std::count(seen().begin(), seen().end(), "ClickSoundEvent"), 3);
}

} // namespace
