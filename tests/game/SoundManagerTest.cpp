// The sound manager in a tiny scene: a click is a one-shot of the click clip on the effects
// source; pause stops both sources, resume starts them again from the beginning; a disabled
// manager hears nothing, and a re-enabled one answers once.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiEventSystem.h"
#include "src/GameTypes.h"
#include "src/events/EventManager.h"
#include "src/ui/SoundManager.h"
#include "tests/publisher/PublisherTestUtil.h"

using namespace sw;

namespace {

// Each test gets its own world built from the inline scene, so the one-shot counters read below
// start at zero and the tests need no order among themselves.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's state
        // folder.
        pubtest::freshState(::testing::TempDir() + "/sw_sound-" + std::to_string(::getpid()));
        // The scene text names its components by type string, so the types have to be registered
        // before SceneLoader builds it.
        registerGameTypes();
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        World::setCurrent(world.get());
        // The manager finds its two sources by hierarchy path, so renaming Music or Effects here
        // means changing those paths and the source() helper too. Effects has playOnAwake off and
        // is silent until something starts it.
        json doc = json::parse(R"({"name": "Sound", "objects": [
            {"name": "SoundManager", "components": [{"type": "SoundManager",
               "backGroundMusicSource": "SoundManager/Music", "generalMusicSource": "SoundManager/Effects",
               "clickSound": "click"}],
             "children": [{"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": true}]},
                          {"name": "Effects", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
            {"name": "Levels", "components": [{"type": "LevelSelectionScript"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "LockClicked", "components": [{"type": "RectLayout", "sizeDelta": [200, 100]}, {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "Levels", "type": "LevelSelectionScript", "method": "LockClicked"}]}]}]}]})");
        world->activateScene(SceneLoader::build(*world, doc, "sound.json", 0));
        world->tick(1.0f / 60);
    }
    void TearDown() override { world.reset(); }
    AudioSource* source(const char* name) const {
        // Neither lookup is checked for null, so the name must be a child of SoundManager that
        // carries an AudioSource.
        return world->find(std::string("SoundManager/") + name)->getComponent<AudioSource>();
    }
    SoundManager* manager() const { return world->find("SoundManager")->getComponent<SoundManager>(); }
    std::unique_ptr<World> world;
};

TEST_F(SoundManagerTest, ClickIsAOneShotOverWhatTheEffectsSourcePlays) {
    EXPECT_TRUE(source("Music")->isPlaying());
    EventManager::ClickSoundEvent.raise();
    EventManager::ClickSoundEvent.raise();
    EXPECT_EQ(source("Effects")->oneShotCount(), 2);
    EXPECT_EQ(source("Effects")->lastOneShot(), "click");
    EXPECT_EQ(source("Effects")->activeOneShots(), 2) << "the second click does not cut the first";
    EXPECT_EQ(source("Music")->oneShotCount(), 0);
}

TEST_F(SoundManagerTest, APressedButtonClicks) {
    // The button has a size of 200 by 100 and no position of its own, so this point has to fall
    // inside it under the default layout.
    Vec2 centre{640, 360};
    world->service<UiEventSystem>().pointerDown(0, centre);
    world->service<UiEventSystem>().pointerUp(0, centre);
    world->tick(1.0f / 60);
    EXPECT_EQ(source("Effects")->oneShotCount(), 1);
    EXPECT_EQ(source("Effects")->lastOneShot(), "click");
    std::string error;
    // lastOneShot() gives just a name; this checks that the name also resolves to a clip in the
    // test data.
    EXPECT_NE(AudioClip::find("click", error), nullptr) << error;
}

TEST_F(SoundManagerTest, PauseStopsBothAndResumeRestartsTheMusicFromItsStart) {
    // 30 frames of 1/60 s make 0.5 s of music, well past the 0.3 checked next. Without that lead,
    // the zero at the end would not prove a restart.
    for (int i = 0; i < 30; ++i)
        world->tick(1.0f / 60);
    ASSERT_GT(source("Music")->time(), 0.3f);
    EventManager::GamePauseEvent.raise(true);
    EXPECT_FALSE(source("Music")->isPlaying());
    EXPECT_FALSE(source("Effects")->isPlaying());
    EventManager::ClickSoundEvent.raise(); // clicks while paused still play
    EXPECT_EQ(source("Effects")->oneShotCount(), 1);
    EventManager::GamePauseEvent.raise(false);
    EXPECT_TRUE(source("Music")->isPlaying());
    // Effects was not playing before the pause, so resume starts both sources rather than
    // restoring what each was doing.
    EXPECT_TRUE(source("Effects")->isPlaying());
    EXPECT_FLOAT_EQ(source("Music")->time(), 0.0f);
}

TEST_F(SoundManagerTest, DisabledHearsNothingAndReEnabledAnswersOnce) {
    manager()->setEnabled(false);
    EventManager::ClickSoundEvent.raise();
    EventManager::GamePauseEvent.raise(true);
    EXPECT_EQ(source("Effects")->oneShotCount(), 0);
    // Music still playing shows that the pause raised while the manager was disabled did not reach
    // it.
    EXPECT_TRUE(source("Music")->isPlaying());
    manager()->setEnabled(true);
    EventManager::ClickSoundEvent.raise();
    // A handler subscribed twice by the disable and enable round would make this 2.
    EXPECT_EQ(source("Effects")->oneShotCount(), 1);
}

} // namespace
