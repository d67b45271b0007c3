// The headless audio sources and particle systems keep the state a player would hear and see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "VehicleTestUtil.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneLoader.h"

using namespace sw;

namespace {

// Runs audio sources and particle systems without any device and checks the state they keep:
// playing or not, play position, volumes, live particles. Components are set up directly or from
// scene text, and world.tick moves their time on in steps of 0.02 s, so expected results follow
// from the number of ticks. The listener volume is a static value shared by all tests in the
// process, which is why it is reset both before and after each one.
class StandIns : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllForTests();
        Log::setEcho(false);
        AudioListener::volume = 1.0f;
    }
    void TearDown() override { AudioListener::volume = 1.0f; }
    World world{{SW_DATA_DIR}};
};

TEST_F(StandIns, ProjectClipsAreLoopableSixteenBitClips) {
    // Both clips are looked up by name, as a source's clip field does. A failed lookup leaves its
    // reason in error.
    for (const char* name : {"engine", "turbo"}) {
        std::string error;
        auto clip = AudioClip::find(name, error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, 22050);
        EXPECT_NEAR(clip->length(), 1.0f, 1e-3f);
        // Seamless loop: the step from the last sample to the first is no bigger than the steps
        // inside the clip.
        int biggest = 0;
        for (size_t i = 1; i < clip->samples.size(); ++i)
            biggest = std::max(biggest, std::abs(clip->samples[i] - clip->samples[i - 1]));
        int wrap = std::abs(clip->samples.front() - clip->samples.back());
        EXPECT_LE(wrap, biggest) << name;
        EXPECT_GT(biggest, 1000) << name << " is not silent";
    }
}

TEST_F(StandIns, BadClipFileIsReportedWithItsName) {
    std::string path = ::testing::TempDir() + "/bad_clip.wav";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before loadFile opens it.
    std::ofstream(path) << "RIFF....WAVEjunk";
    std::string error;
    EXPECT_EQ(AudioClip::loadFile(path, error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    std::remove(path.c_str());
}

TEST_F(StandIns, SourcePlaysItsClipForItsLengthAtItsPitch) {
    auto* src = world.createObject("Src")->addComponent<AudioSource>();
    // Turned off so that playback starts at the explicit play call and the ticks can be counted
    // from there.
    src->playOnAwake = false;
    src->clip = "engine";
    src->pitch = 2.0f;
    src->play();
    ASSERT_TRUE(src->isPlaying());
    for (int i = 0; i < 27; ++i) world.tick(0.02f); // 0.54 s at double speed: the 1 s clip is over
    EXPECT_FALSE(src->isPlaying());

    src->loop = true;
    src->play();
    // 2 s at pitch 2 runs through 4 s of a 1 s clip. The position must wrap each time, so time()
    // stays below the clip's length.
    for (int i = 0; i < 100; ++i) world.tick(0.02f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_LT(src->time(), 1.0f);
    src->stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(StandIns, LoopingEngineStartsWithItsObjectAndMutesThroughTheListener) {
    SceneObject* o = world.createObject("Engine");
    // Switched off before the source is added, so that it does not start until its clip, loop and
    // volume are set. Switching the object on is then what starts it.
    o->setActive(false);
    auto* src = o->addComponent<AudioSource>();
    src->clip = "engine";
    src->loop = true;
    src->volume = 0.5f;
    EXPECT_FALSE(src->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(src->isPlaying()) << "plays on awake";
    // The effective volume is the source's own volume times the listener's, and mute forces it to
    // zero whatever the two are.
    EXPECT_FLOAT_EQ(src->effectiveVolume(), 0.5f);
    AudioListener::volume = 0.0f;
    EXPECT_EQ(src->effectiveVolume(), 0.0f);
    AudioListener::volume = 1.0f;
    src->mute = true;
    EXPECT_EQ(src->effectiveVolume(), 0.0f);
    o->setActive(false);
    // Switching the object off stops the source as well.
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(StandIns, OneShotsAreCountedAndEnd) {
    auto* src = world.createObject("Click")->addComponent<AudioSource>();
    src->playOnAwake = false;
    // The two calls overlap: a second one-shot does not replace the first, so both are active at
    // once.
    src->playOneShot("turbo");
    src->playOneShot("turbo", 0.5f);
    EXPECT_EQ(src->oneShotCount(), 2);
    EXPECT_EQ(src->lastOneShot(), "turbo");
    EXPECT_EQ(src->activeOneShots(), 2);
    // 60 ticks are 1.2 s, longer than the 1 s clip, so both one-shots have run out.
    for (int i = 0; i < 60; ++i) world.tick(0.02f);
    EXPECT_EQ(src->activeOneShots(), 0);
    EXPECT_FALSE(src->isPlaying()) << "one-shots do not start the source's own clip";

    // The log is shared and may hold earlier lines, so only those with a higher sequence number
    // are counted below.
    uint64_t before = Log::lastSeq();
    src->playOneShot("no_such_clip");
    src->playOneShot("no_such_clip");
    int warnings = 0;
    for (const LogLine& l : Log::lines())
        if (l.seq > before && l.text.find("no_such_clip") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1) << "a missing clip is reported once";
}

TEST_F(StandIns, ParticlesTakeTheStartValuesOfTheirBirth) {
    SceneObject* o = world.createObject("Exhaust");
    // Particles leave along the object's forward axis. Turned up and with a cone angle of 0, the
    // whole start speed must appear in velocity.y.
    o->transform().setLocalEulerAngles({-90, 0, 0}); // pointing up
    auto* ps = o->addComponent<ParticleSystem>();
    ps->emissionRate = 50;
    // Far longer than the simulated time, so no particle dies and the counts equal the births:
    // 0.02 s x 50 is one per tick.
    ps->startLifetime = 10;
    ps->coneAngle = 0;
    ps->startColor = Color(0.5f, 0.5f, 0.5f, 0.5f);
    ps->startSpeed = 2;
    for (int i = 0; i < 10; ++i) world.tick(0.02f); // 0.2 s at 50 per second
    EXPECT_EQ(ps->particleCount(), 10);
    for (const Particle& p : ps->particles()) EXPECT_NEAR(p.velocity.y, 2.0f, 1e-4f);
    // A new start colour must not repaint living particles. One more tick gives one birth, hence
    // exactly one dark particle among eleven.
    ps->startColor = Color(0.2f, 0.2f, 0.2f, 0.8f);
    world.tick(0.02f);
    int dark = 0;
    for (const Particle& p : ps->particles()) dark += p.color.r < 0.3f;
    EXPECT_EQ(dark, 1) << "only the new particle has the new colour";

    ps->stop();
    // Stopping ends emission but keeps the living particles, which is why the count stays at 11.
    for (int i = 0; i < 10; ++i) world.tick(0.02f);
    EXPECT_EQ(ps->particleCount(), 11) << "no emission while stopped";
    ps->startLifetime = 0.1f;
    ps->play();
    for (int i = 0; i < 5; ++i) world.tick(0.02f);
    // An upper bound and not an exact count, as the new particles live 0.1 s and five ticks last
    // just as long. The first eleven keep the 10 s they were born with.
    EXPECT_LE(ps->particleCount(), 11 + 5);
    // With true, stop also removes the living particles.
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(StandIns, ScenesSetTheStandInsFields) {
    std::string text = R"({"name":"S","objects":[{"name":"E","components":[
        {"type":"AudioSource","clip":"engine","loop":true,"volume":0.3},
        {"type":"Light","intensity":4,"color":[1,0,0],"range":5},
        {"type":"ParticleSystem","startSpeed":3,"emissionRate":20},
        {"type":"Renderer","mesh":"cylinder","material":{"color":[0.2,0.2,0.2],"texture":"tyre","textureOffset":[0.5,0]}}]}]})";
    auto scene = SceneLoader::build(world, SceneLoader::parseText(text, "s.json"), "s.json", 0);
    // Borrowed from the scene, so it is valid only while scene is alive.
    SceneObject* e = scene->roots()[0].get();
    EXPECT_TRUE(e->getComponent<AudioSource>()->loop);
    // The scene text gives three colour components, and the missing alpha becomes 1.
    EXPECT_EQ(e->getComponent<Light>()->color, Color(1, 0, 0, 1));
    EXPECT_EQ(e->getComponent<ParticleSystem>()->emissionRate, 20.0f);
    EXPECT_EQ(e->getComponent<Renderer>()->material.texture, "tyre");
    EXPECT_EQ(e->getComponent<Renderer>()->material.textureOffset, Vec2(0.5f, 0));

    std::string bad = R"({"name":"S","objects":[{"name":"E","components":[{"type":"AudioSource","volume":3}]}]})";
    try {
        SceneLoader::build(world, SceneLoader::parseText(bad, "s.json"), "s.json", 0);
        // Reached only if the load does not throw. The error must carry the file name and the path
        // down to the field, so that a scene's author can find the value.
        FAIL() << "volume 3 loaded";
    } catch (const SceneError& err) {
        EXPECT_NE(std::string(err.what()).find("s.json: /objects/0/components/0/volume"), std::string::npos) << err.what();
    }
}

} // namespace
