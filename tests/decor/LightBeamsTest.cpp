// Light beams: when the spawner brings its rays, what each ray is handed, where the lines lie and
// that they stay put, the colours the fade animation drives, and the shipped ray template.
#include <cmath>

#include "DecorTestUtil.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/render/LineRenderer.h"
#include "src/decor/LightBeamsControlScript.h"
#include "src/decor/RayBehavior.h"

using namespace sw;
using namespace decortest;

namespace {

class LightBeams : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        writeFile("templates/TestRay.json",
                  R"({"object": {"name": "TestRay", "transform": {"position": [5, 5, 5]}, "components": [
                        {"type": "LineRenderer"}, {"type": "LegacyAnimation", "clips": "TestRayAlpha.json"},
                        {"type": "RayBehavior"}]}})");
        // Alpha rises from 0 to 1 over 2 s and holds.
        writeFile("animators/TestRayAlpha.json",
                  R"({"playAutomatically": "RayAlphaCurve", "states": [{"name": "RayAlphaCurve", "length": 2,
                      "curves": [{"component": "RayBehavior", "field": "AlphaCurve", "keys": [[0, 0], [2, 1]]}]}]})");
        source = world->createObject("Source");
        source->transform().setPosition({1, 10, 2});
        target = world->createObject("Target");
        target->transform().setPosition({4, 0, 12});
    }
    LightBeamsControlScript* spawner(int numRays, Vec3 range = {}) {
        SceneObject* o = world->createObject("Lamp");
        auto* s = o->addComponent<LightBeamsControlScript>();
        s->SourceObject = source;
        s->TargetObject = target;
        s->RayTemplate = "TestRay";
        s->RayColor = {0.9f, 0.8f, 0.3f, 1.0f};
        s->PositionRange = range;
        s->RadiusA = 0.5f;
        s->RadiusB = 2.0f;
        s->WidthA = 0.2f;
        s->WidthB = 1.5f;
        s->NumRays = numRays;
        return s;
    }
    std::vector<RayBehavior*> rays() const { return world->findObjectsOfType<RayBehavior>(); }
    static LineRenderer& line(RayBehavior* r) { return *r->getComponent<LineRenderer>(); }

    SceneObject* source = nullptr;
    SceneObject* target = nullptr;
};

void expectNear(Vec3 a, Vec3 b, const char* what) { decortest::expectNear(a, b, 1e-4f, what); }

} // namespace

TEST_F(LightBeams, RaysComeOneAfterAnotherOnTheFramesTheCountdownRunsOut) {
    // The countdown starts at the interval in a spawn's frame and loses a frame's time in that
    // frame too; a ray comes in the first frame that finds it at 0 or below.
    struct Case {
        int numRays;
        float dt;
        std::vector<int> frames; // the frame (from 0) of each spawn
    } cases[] = {
        {10, 0.125f, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27}}, // 0.3 s rounded up to whole frames
        {4, 0.125f, {0, 6, 12, 18}},                        // 0.75 s: exactly 0 left is due
        {1, 0.125f, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.numRays << " rays at dt " << c.dt);
        auto* s = spawner(c.numRays);
        std::vector<int> seen;
        int before = 0;
        for (int f = 0; f < 60; ++f) {
            frames(1, c.dt);
            for (int k = before; k < s->spawned(); ++k) seen.push_back(f);
            before = s->spawned();
        }
        EXPECT_EQ(seen, c.frames);
        EXPECT_EQ(s->spawned(), c.numRays);
        world->destroy(&s->gameObject());
        for (RayBehavior* r : rays()) world->destroy(&r->gameObject());
        frames(1, c.dt);
    }
}

TEST_F(LightBeams, WithTheDefaultsTenRaysAppearOverThreeSecondsAndNoMore) {
    auto* s = spawner(10);
    std::vector<float> times;
    int before = 0;
    for (int f = 0; f < 600; ++f) { // 10 s
        frames(1);
        if (s->spawned() > before) times.push_back(static_cast<float>(f) / 60.0f);
        before = s->spawned();
    }
    ASSERT_EQ(times.size(), 10u);
    EXPECT_EQ(rays().size(), 10u);
    for (size_t i = 0; i < times.size(); ++i) {
        // About 0, 0.3, ... 2.7 s; each wait rounds up to a whole frame, so lateness adds up.
        EXPECT_GE(times[i], 0.3f * static_cast<float>(i) - 1e-4f) << "ray " << i;
        EXPECT_LE(times[i], 0.3f * static_cast<float>(i) + static_cast<float>(i) / 60.0f + 1e-4f) << "ray " << i;
    }
    // In spawn order, each a ray of its own.
    const auto& kept = s->spawnedRays();
    ASSERT_EQ(kept.size(), 10u);
    for (size_t i = 0; i < kept.size(); ++i) {
        ASSERT_TRUE(kept[i]) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(kept[i].get(), kept[j].get());
    }
    // The rays are roots of the scene at the template's own position, not children of the lamp.
    EXPECT_EQ(kept[0]->gameObject().parent(), nullptr);
    expectNear(kept[0]->transform().position(), {5, 5, 5}, "template position");
}

TEST_F(LightBeams, NoRaysMeansNothingSpawnedAndNothingFails) {
    auto* s = spawner(0);
    frames(300);
    EXPECT_TRUE(rays().empty());
    EXPECT_TRUE(s->spawnedRays().empty());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(LightBeams, EachRayIsHandedTheSpawnersValues) {
    auto* s = spawner(1, {0.5f, 0.25f, 1.0f});
    s->FadeSpeed = 2.5f;
    frames(2);
    ASSERT_EQ(rays().size(), 1u);
    RayBehavior* r = rays()[0];
    EXPECT_EQ(r->BeginLocation.get(), source);
    EXPECT_EQ(r->EndLocation.get(), target);
    EXPECT_EQ(r->BeginColor, s->RayColor);
    EXPECT_EQ(r->EndColor, s->RayColor);
    EXPECT_EQ(r->PositionRange, (Vec3{0.5f, 0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(r->WidthA, 0.2f);
    EXPECT_FLOAT_EQ(r->WidthB, 1.5f);
    EXPECT_FLOAT_EQ(r->RadiusA, 0.5f);
    EXPECT_FLOAT_EQ(r->RadiusB, 2.0f);
    // The fade plays at the handed speed.
    EXPECT_FLOAT_EQ(r->getComponent<LegacyAnimation>()->speed("RayAlphaCurve"), 2.5f);
    EXPECT_FLOAT_EQ(line(r).startWidth, 0.2f);
    EXPECT_FLOAT_EQ(line(r).endWidth, 1.5f);
}

TEST_F(LightBeams, ZeroRangeGivesEveryRayTheStraightLineFromSourceToTarget) {
    spawner(5);
    frames(240);
    ASSERT_EQ(rays().size(), 5u);
    for (RayBehavior* r : rays()) {
        ASSERT_EQ(line(r).positionCount(), 2);
        expectNear(line(r).getPosition(0), source->transform().position(), "start");
        expectNear(line(r).getPosition(1), target->transform().position(), "end");
    }
}

TEST_F(LightBeams, AnOffsetStaysInsideItsRangeAndIsScaledByEachEndsRadius) {
    const Vec3 range{0.5f, 0.25f, 1.0f};
    spawner(10, range);
    frames(240);
    ASSERT_EQ(rays().size(), 10u);
    int distinct = 0;
    Vec3 first = rays()[0]->offset();
    for (RayBehavior* r : rays()) {
        Vec3 o = r->offset();
        EXPECT_LE(std::fabs(o.x), range.x);
        EXPECT_LE(std::fabs(o.y), range.y);
        EXPECT_LE(std::fabs(o.z), range.z);
        expectNear(line(r).getPosition(0), source->transform().position() + o * 0.5f, "start");
        expectNear(line(r).getPosition(1), target->transform().position() + o * 2.0f, "end");
        distinct += !(o == first);
    }
    EXPECT_GE(distinct, 8) << "the offsets hardly differ";
}

TEST_F(LightBeams, ARayKeepsItsEndsWhenSourceAndTargetMoveUntilItIsReset) {
    spawner(1);
    frames(2);
    RayBehavior* r = rays()[0];
    Vec3 a = line(r).getPosition(0), b = line(r).getPosition(1);
    source->transform().setPosition({-20, 3, 0});
    target->transform().setPosition({30, 0, -5});
    frames(60);
    expectNear(line(r).getPosition(0), a, "start after the move");
    expectNear(line(r).getPosition(1), b, "end after the move");
    // An animation event or the spawner resets the ray: then it takes the new places.
    r->ResetRay();
    frames(1);
    expectNear(line(r).getPosition(0), {-20, 3, 0}, "start after a reset");
    expectNear(line(r).getPosition(1), {30, 0, -5}, "end after a reset");
}

TEST_F(LightBeams, LineColoursAreTheRayColourWithTheAnimatedAlpha) {
    auto* s = spawner(1);
    frames(61); // 1 s into the 2 s rise
    RayBehavior* r = rays()[0];
    float alpha = r->AlphaCurve;
    EXPECT_GT(alpha, 0.4f);
    EXPECT_LT(alpha, 0.6f);
    for (Color c : {line(r).startColor, line(r).endColor}) {
        EXPECT_FLOAT_EQ(c.r, s->RayColor.r);
        EXPECT_FLOAT_EQ(c.g, s->RayColor.g);
        EXPECT_FLOAT_EQ(c.b, s->RayColor.b);
        EXPECT_FLOAT_EQ(c.a, alpha); // not the ray colour's own alpha of 1
    }
    frames(120);
    EXPECT_FLOAT_EQ(line(r).startColor.a, 1.0f);
}

TEST_F(LightBeams, TheShippedRayFadesInAndOutAndMovesToANewOffsetEachCycle) {
    world = nullptr;
    world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
    World::setCurrent(world.get());
    world->activateScene(std::make_unique<Scene>("Decor", 0));
    source = world->createObject("Source");
    source->transform().setPosition({0, 9, 0});
    target = world->createObject("Target");
    target->transform().setPosition({0, 0, 5});
    auto* s = spawner(1, {0.6f, 0, 0.6f});
    s->RayTemplate = "LightRay";
    frames(2);
    ASSERT_EQ(rays().size(), 1u);
    RayBehavior* r = rays()[0];
    auto* anim = r->getComponent<LegacyAnimation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->isPlaying("RayAlphaCurve"));
    const float cycle = anim->length("RayAlphaCurve");
    Vec3 offset = r->offset();
    float peak = 0;
    for (int f = 0; f < static_cast<int>(cycle * 60) - 4; ++f) {
        frames(1);
        peak = std::max(peak, line(r).startColor.a);
    }
    EXPECT_GT(peak, 0.05f);
    EXPECT_EQ(r->offset(), offset);
    frames(8); // over the end of the cycle
    EXPECT_NE(r->offset(), offset);
    EXPECT_LT(line(r).startColor.a, 0.05f) << "a cycle starts see-through";
    EXPECT_TRUE(errors().empty()) << errors().front();
}
