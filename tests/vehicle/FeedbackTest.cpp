// Engine sound, exhaust smoke and rear lights.
#include <gtest/gtest.h>

#include "VehicleTestUtil.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "tests/TestNames.h"

using namespace sw;

namespace {

// Checks the sound, smoke and light parts of a CarController by writing the state they read and
// then comparing the audio sources, particle system and lights they drive. Most tests call one
// part's Main directly, without stepping the truck, so the frame time and time scale are set by
// hand here. The last test runs whole truck steps instead, because it is about the order of work
// inside a step. The random seed is fixed, which makes the random part of the engine pitch
// repeatable from run to run.
class Feedback : public ::testing::Test {
protected:
    void SetUp() override {
        freshVehicleState();
        Random::seed(7);
        world.time().deltaTime = 0.02f;
        world.time().timeScale = 1.0f;
        t = std::make_unique<TestTruck>(world);
        car = t->car;
        engineSound = child("EngineSound")->addComponent<AudioSource>();
        turboSound = child("TurboSound")->addComponent<AudioSource>();
        car->engine.sound = engineSound;
        car->engine.turbine.sound = turboSound;
    }
    SceneObject* child(const std::string& name) {
        SceneObject* o = world.createObject(name);
        o->setParent(t->obj);
        return o;
    }
    World world{{SW_DATA_DIR}};
    // Declared after world, so it is destroyed first: the truck is built on a reference to that
    // world.
    std::unique_ptr<TestTruck> t;
    CarController* car = nullptr;
    AudioSource* engineSound = nullptr;
    AudioSource* turboSound = nullptr;
};

// Expected note for one engine state. The volumes fit 0.3 + (rpm - 700) / 3500 / 6 + 0.1 x
// |yAxis|: at 2450 rpm and half throttle that is 0.3 + 0.0833 + 0.05 = 0.43333. The pitches fit 1
// + 1.25 x (rpm - 700) / 3500, which gives 1.625 at 2450 rpm.
struct VolumeCase {
    float rpm;
    float yAxis;
    float volume;
    float pitchBeforeRandom;
};
class EngineNote : public Feedback, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(EngineNote, VolumeAtOnceTargetPitchWithinTheRandomTerm) {
    const VolumeCase& c = GetParam();
    car->engine.currentRpm = c.rpm;
    car->inputs.yAxis = c.yAxis;
    // Repeated calls test the pitch bounds against many random draws. The volume must be right on
    // the first call already, as it does not glide.
    for (int i = 0; i < 50; ++i) {
        car->sound.Main(*car);
        EXPECT_NEAR(engineSound->volume, c.volume, 1e-4f);
        // The extra 1e-5 allows for float rounding when a draw lands at the edge of the 0.1 band.
        EXPECT_GE(car->sound.getTargetPitch(), c.pitchBeforeRandom - 0.1f - 1e-5f);
        EXPECT_LE(car->sound.getTargetPitch(), c.pitchBeforeRandom + 0.1f + 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Note, EngineNote,
                         ::testing::Values(VolumeCase{700, 0, 0.3f, 1.0f}, VolumeCase{700, 1, 0.4f, 1.0f},
                                           VolumeCase{700, -1, 0.4f, 1.0f}, VolumeCase{4200, 0, 0.46667f, 2.25f},
                                           VolumeCase{4200, 1, 0.56667f, 2.25f}, VolumeCase{2450, 0.5f, 0.43333f, 1.625f}),
                         [](const auto& p) { return sw::test::caseName("rpm", p.param.rpm, "yAxis", p.param.yAxis); });

TEST_F(Feedback, PitchGlidesUpFasterThanDownAndJumpsOnALongStep) {
    car->engine.currentRpm = 4200; // target about 2.25
    engineSound->pitch = 1.0f;
    car->sound.Main(*car);
    // Read back after the call, because the random term makes the target unknown beforehand. The
    // step from 1.0 covers 0.02 x 8 = 16 % of the way to it.
    float target = car->sound.getTargetPitch();
    EXPECT_NEAR(engineSound->pitch, 1.0f + (target - 1.0f) * 0.02f * 8.0f, 1e-5f) << "rising at rate 8";

    // 3.0 lies above the highest possible target, 2.25 + 0.1, so the slower falling rate applies
    // and one step covers 10 % of the way.
    engineSound->pitch = 3.0f;
    car->sound.Main(*car);
    target = car->sound.getTargetPitch();
    EXPECT_NEAR(engineSound->pitch, 3.0f + (target - 3.0f) * 0.02f * 5.0f, 1e-5f) << "falling at rate 5";

    world.time().deltaTime = 0.2f; // 0.2 x 5 = 1: straight to the target
    car->sound.Main(*car);
    EXPECT_FLOAT_EQ(engineSound->pitch, car->sound.getTargetPitch());
}

TEST_F(Feedback, SlowMotionScalesTheTargetAndFollowsAtRate15) {
    world.time().timeScale = 0.5f;
    car->engine.currentRpm = 700;
    engineSound->pitch = 2.0f;
    car->sound.Main(*car);
    float target = car->sound.getTargetPitch();
    // The idle target 1.0 plus or minus 0.1 is multiplied by the time scale 0.5, so it lies
    // between 0.45 and 0.55.
    EXPECT_GE(target, 0.45f - 1e-5f);
    EXPECT_LE(target, 0.55f + 1e-5f);
    // 0.3 is 0.02 x 15. The pitch is falling here, yet the rate is not the 5 used at normal speed.
    EXPECT_NEAR(engineSound->pitch, 2.0f + (target - 2.0f) * 0.3f, 1e-5f);
}

TEST_F(Feedback, TargetPitchIsCutAtTenBeforeScaling) {
    car->engine.currentRpm = 100000; // far past the limit: 36.5 before the cut
    car->sound.Main(*car);
    // Exact equality works although the target has a random part: 36.5 plus or minus 0.1 is far
    // above 10 and the cut removes the difference. At half speed the scale comes after the cut, so
    // 5 is expected and not 10.
    EXPECT_EQ(car->sound.getTargetPitch(), 10.0f);
    world.time().timeScale = 0.5f;
    car->sound.Main(*car);
    EXPECT_EQ(car->sound.getTargetPitch(), 5.0f);
}

TEST_F(Feedback, TurbineWhineFollowsTurbineSpeedAndOnlyWithATurbine) {
    // Arbitrary marker values: if the turbine sound were updated without a turbine, they would
    // change.
    turboSound->pitch = 0.77f;
    turboSound->volume = 0.66f;
    car->engine.turbine.rpm = 50000;
    car->sound.Main(*car);
    EXPECT_EQ(turboSound->pitch, 0.77f) << "no turbocharger: its source is left alone";
    EXPECT_EQ(turboSound->volume, 0.66f);

    car->engine.hasTurbine = true;
    car->engine.sound = nullptr; // the engine note is skipped, the whine is not
    car->sound.Main(*car);
    EXPECT_FLOAT_EQ(turboSound->volume, 0.05f);
    EXPECT_FLOAT_EQ(turboSound->pitch, 0.35f);
}

// Expected smoke for one engine speed. With f = rpm / 4200, the speeds fit 1 + 4f and the greys
// 0.6 - f / 3: 2100 rpm has f = 0.5, hence 3.0 and 0.4333. Unlike the engine note, the fraction
// counts from zero and not from idle.
struct SmokeCase {
    float rpm;
    float speed;
    float grey;
};
class ExhaustSmoke : public Feedback, public ::testing::WithParamInterface<SmokeCase> {};

TEST_P(ExhaustSmoke, FasterDarkerDenserWithRpm) {
    auto* ps = child("Exhaust")->addComponent<ParticleSystem>();
    car->smoke.exhaust = ps;
    car->engine.currentRpm = GetParam().rpm;
    car->smoke.Main(*car);
    EXPECT_NEAR(ps->startSpeed, GetParam().speed, 1e-3f);
    EXPECT_NEAR(ps->startColor.r, GetParam().grey, 1e-3f);
    // The colour must stay a pure grey, and its alpha is one minus that grey, so darker smoke is
    // also more opaque.
    EXPECT_EQ(ps->startColor.r, ps->startColor.g);
    EXPECT_EQ(ps->startColor.g, ps->startColor.b);
    EXPECT_NEAR(ps->startColor.a, 1.0f - GetParam().grey, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Smoke, ExhaustSmoke,
                         ::testing::Values(SmokeCase{700, 1.6667f, 0.5444f}, SmokeCase{4200, 5.0f, 0.2667f},
                                           SmokeCase{2100, 3.0f, 0.4333f}),
                         [](const auto& p) { return sw::test::caseName("rpm", p.param.rpm); });

// Gear 0 is reverse, 1 is neutral and 2 and up are forward. Reverse or the brake gives 8,
// otherwise the lights stay on at 4.
struct LightCase {
    int gear;
    bool brake;
    float intensity;
};
class RearLights : public Feedback, public ::testing::WithParamInterface<LightCase> {};

TEST_P(RearLights, BrightWhileReversingOrBraking) {
    auto* l = child("RearLeft")->addComponent<Light>();
    auto* r = child("RearRight")->addComponent<Light>();
    car->lights.rearLeft = l;
    car->lights.rearRight = r;
    car->transmission.gear = GetParam().gear;
    car->brake = GetParam().brake;
    car->lights.Main(*car);
    EXPECT_EQ(l->intensity, GetParam().intensity);
    EXPECT_EQ(r->intensity, GetParam().intensity);
}

INSTANTIATE_TEST_SUITE_P(Lights, RearLights,
                         ::testing::Values(LightCase{0, false, 8}, LightCase{1, false, 4}, LightCase{2, false, 4},
                                           LightCase{4, true, 8}, LightCase{1, true, 8}),
                         [](const auto& p) { return sw::test::caseName("gear", p.param.gear, p.param.brake ? "braking" : "rolling"); });

TEST_F(Feedback, OneRearLightMissingLeavesTheOther) {
    auto* l = child("RearLeft")->addComponent<Light>();
    // A marker value. Reverse would set 8 if the lights were updated, so an unchanged 1 shows that
    // nothing is written unless both lights are there.
    l->intensity = 1;
    car->lights.rearLeft = l;
    car->transmission.gear = 0;
    car->lights.Main(*car);
    EXPECT_EQ(l->intensity, 1.0f);
}

TEST_F(Feedback, BrakeLightsFollowTheInputOneStepLate) {
    auto* l = child("RearLeft")->addComponent<Light>();
    auto* r = child("RearRight")->addComponent<Light>();
    car->lights.rearLeft = l;
    car->lights.rearRight = r;
    t->forwardDrive(); // a forward gear, so only the brake lights them
    car->inputs.BreakPress = true;
    // The lights use the brake flag left by the step before, so pressing shows on the second step
    // and releasing is delayed in the same way: 4, 8, 8, 4. Moving the lights after the input
    // handling in a step would break this order.
    t->step();
    EXPECT_EQ(l->intensity, 4.0f) << "the lights saw the brake flag before this step's input";
    t->step();
    EXPECT_EQ(l->intensity, 8.0f);
    car->inputs.BreakPress = false;
    t->step();
    EXPECT_EQ(l->intensity, 8.0f);
    t->step();
    EXPECT_EQ(l->intensity, 4.0f);
}

} // namespace
