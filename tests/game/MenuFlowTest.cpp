// The scenes in front of the gameplay scene, in tiny scenes of their own: the waits that the
// animators' current state sets (length, clip count), the settings toggles with stored values
// outside their sets, the locks, the pressed look through bindings, links and the exit buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/game/SceneLoading.h"
#include "engine/ui/Text.h"
#include "engine/ui/Slider.h"
#include "src/GameTypes.h"
#include "src/events/EventManager.h"
#include "src/game/LevelSelectionScript.h"
#include "src/game/MainMenuScipt.h"
#include "src/game/ModeSelection.h"
#include "tests/publisher/PublisherTestUtil.h"
#include "src/GameState.h"

using namespace sw;

namespace {

// The process id keeps test processes that run side by side from overwriting each other's scenes
// and preferences.
const std::string kDir = ::testing::TempDir() + "/sw_menuflow-" + std::to_string(::getpid());

/// A controller with one looping state of `length` seconds playing `clips` clips, then "Out".
std::string controller(float length, int clips) {
    // Idle loops and leaves only when "out" is true; "in" is declared so it can be set and read
    // but drives no transition. Out lasts 5 s, so a wait that took its length from the wrong state
    // would miss the timings tested below.
    return R"({"parameters": [{"name": "in", "type": "bool"}, {"name": "out", "type": "bool"}],
      "layers": [{"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "length": )" +
           std::to_string(length) + R"(, "loop": true, "clips": )" + std::to_string(clips) +
           R"(, "transitions": [{"to": "Out", "conditions": [{"parameter": "out", "mode": "true"}]}]},
        {"name": "Out", "length": 5, "loop": false}]}]})";
}

/// Four scenes: 0 a menu whose own state lasts 0.9 s and whose dialog's lasts 3 s, 1 a mode
/// selection whose state plays `clips` clips, 2 a level selection, 3 an empty gameplay stand-in
/// (a file that does not parse with `brokenGame`).
void writeData(int clips, bool brokenGame = false) {
    // The position in this list is the scene index that the tests pass to open() and compare with
    // activeSceneIndex().
    pubtest::writeFile(kDir + "/build.json", R"({"scenes": ["scenes/menu.json", "scenes/mode.json",
        "scenes/levels.json", "scenes/game.json"]})");
    pubtest::writeFile(kDir + "/animators/Menu.json", controller(0.9f, 1));
    pubtest::writeFile(kDir + "/animators/Dialog.json", controller(3.0f, 1));
    pubtest::writeFile(kDir + "/animators/Mode.json", controller(0.3f, clips));
    // The component fields name objects of the same scene. splash and SettingDialoge start
    // inactive, so when a test sees them shown, the script has switched them on.
    pubtest::writeFile(kDir + "/scenes/menu.json", R"({"name": "Menu", "objects": [
        {"name": "Menu", "components": [{"type": "MainMenuScipt", "splash": "splash",
           "SettingDialoge": "SettingDialoge", "TAuto": "TAuto", "TManual": "TManual", "soundOn": "soundOn",
           "soundOff": "soundOff", "musicOn": "musicOn", "musicOff": "musicOff", "ExitDialoge": "ExitDialoge"},
          {"type": "Animator", "controller": "Menu.json"}]},
        {"name": "splash", "active": false},
        {"name": "SettingDialoge", "active": false, "components": [{"type": "Animator", "controller": "Dialog.json"}]},
        {"name": "TAuto"}, {"name": "TManual"}, {"name": "soundOn"}, {"name": "soundOff"},
        {"name": "musicOn"}, {"name": "musicOff"}, {"name": "ExitDialoge"}, {"name": "MoreApps"}]})");
    pubtest::writeFile(kDir + "/scenes/mode.json", R"({"name": "Mode", "objects": [
        {"name": "Mode", "components": [{"type": "ModeSelection", "loading": "loading", "freeGlow": "freeGlow",
           "careerGlow": "careerGlow", "progressSlider": "progressSlider", "loadError": "loadError"},
          {"type": "Animator", "controller": "Mode.json"}]},
        {"name": "loading", "active": false}, {"name": "freeGlow"}, {"name": "careerGlow"},
        {"name": "progressSlider", "components": [{"type": "Slider"}]},
        {"name": "loadError", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]})");
    // Produces Lock1 to Lock10 with a comma before each but the first, since JSON allows no
    // trailing comma. They start inactive, so a visible lock was switched on by the script.
    std::string locks;
    for (int i = 1; i <= 10; ++i)
        locks += std::string(i > 1 ? "," : "") + R"({"name": "Lock)" + std::to_string(i) +
                 R"(", "active": false})";
    pubtest::writeFile(kDir + "/scenes/levels.json", R"({"name": "Levels", "objects": [
        {"name": "Levels", "components": [{"type": "LevelSelectionScript", "levelsLock": "levelsLock",
           "lockDialog": "lockDialog", "loading": "loading", "progressSlider": "progressSlider",
           "loadError": "loadError"}]},
        {"name": "levelsLock", "children": [)" + locks + R"(]},
        {"name": "lockDialog"}, {"name": "loading", "active": false}, {"name": "LevelSelect.1"},
        {"name": "progressSlider", "components": [{"type": "Slider"}]},
        {"name": "loadError", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]})");
    // The broken form ends inside the objects array, so parsing fails for this scene alone and the
    // three menu scenes still load.
    pubtest::writeFile(kDir + "/scenes/game.json", brokenGame ? R"({"name": "Game", "objects": [)"
                                                              : R"({"name": "Game", "objects": []})");
}

class MenuFlow : public ::testing::Test {
protected:
    void SetUp() override { start(1); }
    // Rebuilds everything, so a loop can call it again for each case. The old world goes first,
    // before the state and files it was using are replaced. An ASSERT that fails in here leaves
    // this helper only, not the test that called it.
    void start(int clips, bool brokenGame = false) {
        world.reset();
        pubtest::freshState(kDir);
        registerGameTypes();
        writeData(clips, brokenGame);
        world = std::make_unique<World>(WorldConfig{kDir});
        World::setCurrent(world.get());
        ASSERT_EQ(world->loadBuildList(), "");
        clicks = 0;
        // Each raised event adds 0 or 1. The string_view makes the comparison one of text; two
        // plain char pointers would be compared by address.
        EventBase::setRaiseObserver(
            [this](const EventBase& e) { clicks += std::string_view(e.name()) == "ClickSoundEvent"; });
    }
    void TearDown() override {
        // The observer captures this fixture, so it is removed before the world is destroyed; an
        // event raised during teardown then no longer reaches it.
        EventBase::setRaiseObserver(nullptr);
        world.reset();
        resetGameClassState();
    }
    void open(int index) {
        // Loads at once, then spends one frame on the components' start. Clicks are not reset, so
        // a test that opens two scenes counts across both.
        ASSERT_EQ(world->loadSceneNow(index), "");
        world->tick(kDt); // first frame: the components' start
    }
    /// Runs frames of kDt until `seconds` have passed since the last call.
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame. Without it a quotient such as 96.9999 would be
        // cut to 96 and the run would end one frame early.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i)
            world->tick(kDt);
    }
    SceneObject* obj(const char* path) const { return world->find(path); }
    // Searches the roots of the active scene and returns the object's own flag. An unknown name
    // also gives false, so an EXPECT_FALSE on it passes just as well after a scene switch or a
    // misspelling.
    bool shown(const char* name) const {
        for (auto& r : world->activeScene()->roots())
            if (r->name() == name)
                return r->activeSelf();
        return false;
    }
    // Looks the component up on each call, so it stays right after a reload, but it needs the menu
    // scene to be open.
    MainMenuScipt* menu() const { return obj("Menu")->getComponent<MainMenuScipt>(); }
    // The tests bracket their waits by a few of these frames: 0.97 s is 97 frames, and another
    // 0.05 s brings it to 102.
    static constexpr float kDt = 0.01f;

    std::unique_ptr<World> world;
    int clicks = 0;
};

// The press sets "out" at once, but the wait is measured from the 0.9 s Idle state that was
// current then. The Out state, at 5 s, would hold the switch back far longer than the 1.02 s run
// here.
TEST_F(MenuFlow, PlayLoadsModeSelectionAfterTheCurrentStateAndATenth) {
    open(0);
    menu()->PlayClicked(nullptr);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(obj("Menu")->getComponent<Animator>()->GetBool("out"));
    run(0.97f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0) << "0.9 s state + 0.1 s: not before one second";
    run(0.05f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

TEST_F(MenuFlow, SettingsDialogClosesAfterTheMenusOwnStateNotTheDialogs) {
    open(0);
    menu()->SettingBtn();
    Animator* dialog = obj("SettingDialoge")->getComponent<Animator>();
    EXPECT_TRUE(dialog->GetBool("in"));
    EXPECT_FALSE(dialog->GetBool("out"));
    menu()->SettingDialogeClose();
    EXPECT_FALSE(dialog->GetBool("in"));
    EXPECT_TRUE(dialog->GetBool("out"));
    // One click for opening and one for closing.
    EXPECT_EQ(clicks, 2);
    run(0.87f);
    EXPECT_TRUE(shown("SettingDialoge"));
    run(0.05f);
    EXPECT_FALSE(shown("SettingDialoge")) << "0.9 s of the menu's state, no margin, not the dialog's 3 s";
}

// The splash lasts 2.5 s, checked shortly before and after. The static flag is set when the splash
// ends, not when it appears, and it survives the second open(), which is why no splash follows
// there.
TEST_F(MenuFlow, SplashRunsTwoAndAHalfSecondsOnceAProcess) {
    open(0);
    EXPECT_TRUE(shown("splash"));
    run(2.45f);
    EXPECT_TRUE(shown("splash"));
    EXPECT_FALSE(MainMenuScipt::isSplashShown);
    run(0.1f);
    EXPECT_FALSE(shown("splash"));
    EXPECT_TRUE(MainMenuScipt::isSplashShown);
    open(0);
    EXPECT_FALSE(shown("splash")) << "the scene data's inactive splash is left alone";
    run(3.0f);
    EXPECT_FALSE(shown("splash"));
}

// One row covers one stored value and one press. Only the "on" icon is checked, not its partner.
struct ToggleCase {
    const char* key;
    int stored;     ///< -1: absent
    int firstPress; ///< stored after one press
    const char* on; ///< the icon shown before, and after the press ...
    bool onBefore;
    bool onAfter;
};

// A value outside 0/1 (or 1/2) shows the "on" (automatic) icon and the first press repairs it
// to 0 (1) keeping that icon; a present key is never rewritten at start.
TEST_F(MenuFlow, TogglesReadValuesOutsideTheirSets) {
    // The sound and music keys store 0 for on and 1 for off, while traction stores 1 for automatic
    // and 2 for manual. Sound stored as 5 therefore shows soundOn, and the press writes 0 and
    // leaves soundOn showing. Music uses -4 as its negative value because -1 means absent in this
    // table.
    const ToggleCase cases[] = {
        {"traction", 1, 2, "TAuto", true, false},
        {"traction", 2, 1, "TAuto", false, true},
        {"traction", 7, 1, "TAuto", true, true},
        {"traction", -1, 2, "TAuto", true, false},
        {"sound", 0, 1, "soundOn", true, false},
        {"sound", 1, 0, "soundOn", false, true},
        {"sound", 5, 0, "soundOn", true, true},
        {"music", -4, 0, "musicOn", true, true},
        {"music", 1, 0, "musicOn", false, true},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " stored " + std::to_string(c.stored));
        start(1);
        // Stored before open(), because the menu reads its keys when it starts.
        if (c.stored != -1)
            PreferenceStore::global().setInt(c.key, c.stored);
        open(0);
        // An absent key is written at start with its default, 1 for traction and 0 for the others.
        // The fallback of -99 is no valid setting, so a key that was never written cannot pass.
        EXPECT_EQ(PreferenceStore::global().getInt(c.key, -99),
                  c.stored == -1 ? (std::string(c.key) == "traction" ? 1 : 0) : c.stored);
        EXPECT_EQ(shown(c.on), c.onBefore);
        // A std::string compares by content, where the const char* member would compare addresses.
        std::string k = c.key;
        if (k == "traction")
            menu()->TransmissionNext();
        else if (k == "sound")
            menu()->SoundBtn();
        else
            menu()->MusicBtn();
        EXPECT_EQ(PreferenceStore::global().getInt(c.key, -99), c.firstPress);
        EXPECT_EQ(shown(c.on), c.onAfter);
        EXPECT_EQ(clicks, 1);
    }
}

// With no stored value traction starts at 1, so two presses give 2 and then 1. The lists must
// match exactly, so start-up itself may not log such a line.
TEST_F(MenuFlow, TransmissionLogsTheValueItStored) {
    open(0);
    menu()->TransmissionNext();
    menu()->TransmissionNext();
    std::vector<std::string> lines;
    for (const LogLine& l : Log::lines())
        if (l.text.rfind("traction : ", 0) == 0)
            lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"traction : 2", "traction : 1"}));
}

TEST_F(MenuFlow, ExitButtonsAndLinks) {
    open(0);
    menu()->ExitBtn(); // no facade in this scene: nothing, and no click
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(world->quitRequested());
    menu()->ExitNo();
    EXPECT_FALSE(shown("ExitDialoge"));
    EXPECT_EQ(clicks, 1);
    menu()->ProLink();
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Application::openedURLs()[0], Settings::global().proLinkUrl);
    menu()->OpenOtherLink("https://elsewhere.example.org/x");
    EXPECT_EQ(Application::openedURLs().size(), 1u) << "a host the settings do not name is refused";
    EXPECT_TRUE(Log::containsSince("OpenOtherLink: refused"));
    menu()->ExitYes();
    // ExitNo gave the first click; ProLink, the refused link and ExitYes bring it to 4, so a
    // refused link still makes its click.
    EXPECT_EQ(clicks, 4);
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(MenuFlow, ExitButtonHandsOverToTheFacadesQuitRoute) {
    open(0);
    world->createObject("VantuSdk")->addComponent<VantuSdk>();
    // Gives the newly created object its first frame before the button looks for it.
    world->tick(kDt);
    int quits = 0;
    VantuSdk::QuitGameRoute = [&] { ++quits; };
    menu()->ExitBtn();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(world->quitRequested());
    // The route is a static holding a lambda that refers to the local counter, so it has to be
    // cleared before this test returns.
    VantuSdk::QuitGameRoute = nullptr;
}

// Object arguments come through the binding as the object's path.
TEST_F(MenuFlow, PressedLookThroughBindings) {
    open(0);
    TypeRegistry& reg = TypeRegistry::instance();
    // An empty string from callMethod means the call went through. The method and the object here
    // merely share the name MoreApps: the second argument is the method, the third the object's
    // path.
    EXPECT_EQ(reg.callMethod(*menu(), "MoreApps", "MoreApps"), "");
    EXPECT_EQ(obj("MoreApps")->transform().localScale(), (Vec3{0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(clicks, 0) << "the press only looks pressed; the tap's action clicks";
    EXPECT_EQ(reg.callMethod(*menu(), "buttonUnPress", "MoreApps"), "");
    EXPECT_EQ(obj("MoreApps")->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(clicks, 0);

    open(2);
    auto* levels = obj("Levels")->getComponent<LevelSelectionScript>();
    EXPECT_EQ(reg.callMethod(*levels, "ButtonPressed", "LevelSelect.1"), "");
    EXPECT_FLOAT_EQ(obj("LevelSelect.1")->transform().localScale().x, 0.8f);
    EXPECT_EQ(reg.callMethod(*levels, "ButtonReleased", "LevelSelect.1"), "");
    EXPECT_FLOAT_EQ(obj("LevelSelect.1")->transform().localScale().x, 1.0f);
    // The dialog's OK leaves the button at 0.8 and does not restore it, unlike the press and
    // release pair above.
    EXPECT_EQ(reg.callMethod(*levels, "LockDialogeOkBtn", "LevelSelect.1"), "");
    EXPECT_FLOAT_EQ(obj("LevelSelect.1")->transform().localScale().x, 0.8f) << "until a release resets it";
    EXPECT_FALSE(shown("lockDialog"));
    EXPECT_EQ(clicks, 1) << "only the dialog's OK";
}

// Level n unlocked means locks from n + 1 on: stored 4 shows locks 5 to 10. Stored 0 locks level 1
// too, and 10 or above shows none. An absent key is written as 1, while a present one is kept as
// it is.
TEST_F(MenuFlow, LocksFollowTheHighestUnlockedLevel) {
    struct Case {
        int stored;      ///< -1: absent
        int firstLocked; ///< level of the first shown lock; 11: none
    };
    for (Case c :
         {Case{-1, 2}, Case{1, 2}, Case{4, 5}, Case{9, 10}, Case{10, 11}, Case{11, 11}, Case{0, 1}}) {
        SCOPED_TRACE("unlocklevelno " + std::to_string(c.stored));
        start(1);
        if (c.stored != -1)
            PreferenceStore::global().setInt("unlocklevelno", c.stored);
        open(2);
        EXPECT_EQ(PreferenceStore::global().getInt("unlocklevelno", -99), c.stored == -1 ? 1 : c.stored);
        SceneObject* locks = obj("levelsLock");
        // Levels count from 1 and children from 0, so the lock of level 10 is child 9.
        for (int level = 1; level <= 10; ++level)
            EXPECT_EQ(locks->child(level - 1)->activeSelf(), level >= c.firstLocked) << "level " << level;
    }
}

TEST_F(MenuFlow, LevelSelectStoresTheLevelAndLoadsTheGameplaySceneAsynchronously) {
    open(2);
    obj("Levels")->getComponent<LevelSelectionScript>()->LevelSelect(7);
    EXPECT_EQ(PreferenceStore::global().getInt("levelno"), 7);
    EXPECT_TRUE(shown("loading"));
    // The scene is still the old one straight after the call; the switch needs frames, five at
    // most here.
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
    run(0.05f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 3);
}

// The career wait counts the clips of the current state, not its length (0.3 s here).
TEST_F(MenuFlow, CareerWaitsOneSecondPerCurrentClip) {
    for (int clips : {1, 2}) {
        SCOPED_TRACE(std::to_string(clips) + " clips");
        start(clips);
        open(1);
        auto* mode = obj("Mode")->getComponent<ModeSelection>();
        // No choice is made first, so this also shows that Play takes the career path by default,
        // without the loading panel.
        mode->Play();
        EXPECT_FALSE(shown("loading"));
        EXPECT_TRUE(obj("Mode")->getComponent<Animator>()->GetBool("out"));
        // With two clips the switch has to fall between 1.97 s and 2.02 s. A wait based on the 0.3
        // s length would have changed scene long before.
        run(clips - 0.03f);
        EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
        run(0.05f);
        EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
    }
}

TEST_F(MenuFlow, FreeThenCareerKeeps31AndTakesTheCareerPath) {
    open(1);
    auto* mode = obj("Mode")->getComponent<ModeSelection>();
    // Both glows are active in the scene data, so the script hides them at start.
    EXPECT_FALSE(shown("freeGlow"));
    EXPECT_FALSE(shown("careerGlow"));
    mode->Free();
    EXPECT_TRUE(shown("freeGlow"));
    EXPECT_EQ(PreferenceStore::global().getInt("levelno"), 31);
    mode->Career();
    EXPECT_TRUE(shown("careerGlow"));
    EXPECT_FALSE(shown("freeGlow"));
    // The stored 31 does not steer Play: the last choice does, so the level selection opens
    // although levelno still holds the free-drive number.
    mode->Play();
    EXPECT_FALSE(shown("loading"));
    run(1.05f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
    EXPECT_EQ(PreferenceStore::global().getInt("levelno"), 31);
    EXPECT_EQ(clicks, 3);
}

TEST_F(MenuFlow, FreePlayShowsTheLoadingPanelAndLoadsTheGameplayScene) {
    open(1);
    auto* mode = obj("Mode")->getComponent<ModeSelection>();
    mode->Free();
    mode->Play();
    EXPECT_TRUE(shown("loading"));
    EXPECT_TRUE(obj("Mode")->getComponent<Animator>()->GetBool("out"));
    // Free drive skips the one second per clip that the career path waits, so a few frames are
    // enough.
    run(0.05f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 3);
}

// What the player sees of the load: the slider after each frame, until the switch. It reaches 1.
TEST_F(MenuFlow, TheLoadingSliderIsSeenFullBeforeTheLevelComes) {
    open(2);
    obj("Levels")->getComponent<LevelSelectionScript>()->LevelSelect(1);
    std::vector<float> drawn;
    // The limit of 20 frames ends the loop if the switch never comes. The value is read before
    // each tick, while the slider's scene still exists, so the last entry is what the final frame
    // before the switch left on it.
    for (int i = 0; i < 20 && SceneManager::activeSceneIndex() == 2; ++i) {
        drawn.push_back(obj("progressSlider")->getComponent<Slider>()->value());
        world->tick(kDt);
    }
    EXPECT_EQ(SceneManager::activeSceneIndex(), 3);
    ASSERT_FALSE(drawn.empty());
    EXPECT_FLOAT_EQ(drawn.back(), 1.0f) << "the last frame drawn before the level";
}

// Once Play has asked for the next scene, the mode selection takes no other choice: a tap on
// FREE DRIVE, PLAY while the career waits neither stores 31 nor starts a second load.
TEST_F(MenuFlow, ModeSelectionTakesNoChoiceOnceALoadIsRequested) {
    open(1);
    auto* mode = obj("Mode")->getComponent<ModeSelection>();
    mode->Career();
    mode->Play();
    int clicksAfterPlay = clicks;
    // Half of the one-second wait has passed when the further taps come. The total is 1.1 s, so a
    // second Play that restarted the wait would leave scene 1 active at the end and fail the test.
    run(0.5f);
    mode->Free();
    mode->Play();
    mode->Back();
    EXPECT_FALSE(shown("loading"));
    // Career stores no level either, so the key is absent unless the late Free got through.
    EXPECT_FALSE(PreferenceStore::global().hasKey("levelno"));
    EXPECT_EQ(clicks, clicksAfterPlay);
    run(0.6f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
}

// A gameplay scene that fails to load: the loading panel goes, the player reads why, and the
// selection's buttons take a new choice (which fails again here, the same way).
TEST_F(MenuFlow, AFailedLoadTellsThePlayerAndGivesTheChoicesBack) {
    struct Case {
        int scene;
        const char* how;
    };
    for (Case c : {Case{2, "level selection"}, Case{1, "mode selection, free drive"}}) {
        SCOPED_TRACE(c.how);
        start(1, true);
        open(c.scene);
        // The second attempt begins with the error panel showing, so the checks right after the
        // choice also prove that a new choice hides it and brings the loading panel back.
        for (int attempt = 0; attempt < 2; ++attempt) {
            int before = clicks;
            if (c.scene == 2) {
                obj("Levels")->getComponent<LevelSelectionScript>()->LevelSelect(4);
            } else {
                auto* mode = obj("Mode")->getComponent<ModeSelection>();
                mode->Free();
                mode->Play();
            }
            // Compares with "greater" because the paths click differently: one call for the level
            // selection, two for free drive.
            EXPECT_GT(clicks, before) << "attempt " << attempt << " was taken";
            EXPECT_TRUE(shown("loading"));
            EXPECT_FALSE(shown("loadError"));
            run(0.1f);
            EXPECT_EQ(SceneManager::activeSceneIndex(), c.scene);
            EXPECT_FALSE(shown("loading"));
            EXPECT_TRUE(shown("loadError"));
            EXPECT_EQ(obj("loadError/Text")->getComponent<Text>()->text, sceneloading::kLoadFailedText);
        }
    }
}

} // namespace
