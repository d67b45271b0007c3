// The animator: typed parameters, states with lengths, transitions on conditions and exit
// times, triggers consumed, and animation events that reach ResetSpeed by method name.
#include "ExcavatorTestUtil.h"
#include "engine/anim/LegacyAnimation.h"
#include "src/machines/ResetSpeed.h"

namespace sw::test {
namespace {

// Steps Animator and LegacyAnimation through controllers written as inline JSON, so each test
// shows the data its expectations rest on. make() puts an animator with the controller below on a
// fresh object, and a test that needs other states or parameters calls setController on it again.
// Time moves in two ways: advance(seconds) steps the animator alone, while frames(n) runs the
// whole world, including the scripts that drive the animator. Faults in a controller's JSON are
// expected as exceptions, whereas unknown names used at run time are expected as log lines.
const char* kController = R"({
  "parameters": [
    {"name": "BigArmSpeed", "type": "float", "default": 0}, {"name": "BigArmPosition", "type": "int"},
    {"name": "DoorOpen", "type": "bool"}, {"name": "Go", "type": "trigger"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "transitions": [{"to": "Door", "conditions": [{"parameter": "DoorOpen", "mode": "true"}]},
                                     {"to": "BigOpen", "conditions": [{"parameter": "Go", "mode": "true"}]}]},
    {"name": "Door", "length": 0.5, "transitions": [{"to": "Idle", "exitTime": 1.0}]},
    {"name": "BigOpen", "length": 2.0, "speedParameter": "BigArmSpeed",
     "events": [{"time": 2.0, "method": "BigArmPosition", "argument": 3}]}]}]})";

class AnimatorFixture : public ExcavatorFixture {
protected:
    // No ExcavatorScript is attached here, so the animator rests in Idle until a test sets a
    // parameter or adds the script.
    Animator* make() {
        SceneObject* o = world->createObject("Excavator");
        auto* a = o->addComponent<Animator>();
        a->setController(AnimatorController::fromJson(json::parse(kController)));
        return a;
    }
};

TEST_F(AnimatorFixture, ParametersKeepTheirTypesAndUnknownNamesAreReported) {
    Animator* a = make();
    a->SetFloat("BigArmSpeed", 2.5f);
    a->SetInteger("BigArmPosition", 7);
    a->SetBool("DoorOpen", true);
    EXPECT_FLOAT_EQ(a->GetFloat("BigArmSpeed"), 2.5f);
    EXPECT_EQ(a->GetInteger("BigArmPosition"), 7);
    EXPECT_TRUE(a->GetBool("DoorOpen"));
    // Writing an unknown name must log it and must not create the parameter, which the
    // hasParameter check below confirms.
    a->SetFloat("NoSuch", 1.0f);
    EXPECT_GE(countLog("unknown parameter 'NoSuch'"), 1);
    EXPECT_FALSE(a->hasParameter("NoSuch"));
}

TEST_F(AnimatorFixture, TransitionsFollowConditionsExitTimesAndTriggers) {
    Animator* a = make();
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetBool("DoorOpen", true);
    // A tiny step is enough, because the transition to Door has a condition but no exit time.
    a->advance(0.01f);
    EXPECT_EQ(a->currentState(), "Door");
    // Cleared before leaving Door; left true, it would satisfy Idle's transition again and lead
    // back to Door.
    a->SetBool("DoorOpen", false);
    // 0.3 s is 0.6 of the 0.5 s length, short of exit time 1.0; the second 0.3 s carries the state
    // past its end.
    a->advance(0.3f);
    EXPECT_EQ(a->currentState(), "Door") << "exit time 1.0 of a 0.5 s state not reached";
    a->advance(0.3f);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetTrigger("Go");
    a->advance(0.01f);
    EXPECT_EQ(a->currentState(), "BigOpen");
    EXPECT_FALSE(a->GetBool("Go")) << "the transition consumed the trigger";
}

TEST_F(AnimatorFixture, EventsCallResetSpeedByNameWhenTheStateTimePassesThem) {
    Animator* a = make();
    SceneObject* o = &a->gameObject();
    auto* script = o->addComponent<ExcavatorScript>();
    // The references are wired by hand before any frame runs, because the script already uses its
    // animator on the first one.
    script->anim.reset(a);
    auto* reset = o->addComponent<ResetSpeed>();
    reset->excav.reset(script);
    frames(1); // the script's first frame: BigArmSpeed 10 and "BigOpen" from its start
    EXPECT_EQ(a->currentState(), "BigOpen");
    EXPECT_FLOAT_EQ(a->GetFloat("BigArmSpeed"), 10.0f);
    // At 10x speed the 2 s state ends after 12 frames; its end event records the position and stops.
    frames(9);
    // Ten frames have run, at most 10 x 10/60 = 1.67 s of state time, so the event at 2.0 s is
    // still ahead. Fourteen frames give about 2.33 s, which passes it and delivers the argument 3.
    EXPECT_EQ(a->GetInteger("BigArmPosition"), 0);
    frames(4);
    EXPECT_EQ(a->GetInteger("BigArmPosition"), 3);
    EXPECT_FLOAT_EQ(a->GetFloat("BigArmSpeed"), 0.0f);
    frames(30);
    EXPECT_EQ(countLog("has no receiver"), 0);
}

TEST_F(AnimatorFixture, ResetSpeedWritesEachPairAndNothingElse) {
    Animator* a = make();
    auto* script = a->gameObject().addComponent<ExcavatorScript>();
    script->anim.reset(a);
    // The three speeds start at different nonzero values, so a zero can only come from a write and
    // an untouched speed still shows its own default.
    auto ctrl = AnimatorController::fromJson(json::parse(R"({"parameters": [
        {"name": "BigArmSpeed", "type": "float", "default": 4}, {"name": "SmallArmSpeed", "type": "float", "default": 5},
        {"name": "ShovelSpeed", "type": "float", "default": 6}, {"name": "BigArmPosition", "type": "int"},
        {"name": "SmallArmPosition", "type": "int"}, {"name": "ShovelPosition", "type": "int"}],
        "layers": [{"states": [{"name": "Idle"}]}]})"));
    a->setController(ctrl);
    auto* r = a->gameObject().addComponent<ResetSpeed>();
    r->excav.reset(script);
    // Called directly with no frame run: the script's first frame would set BigArmSpeed to 10 and
    // spoil the check for 4 below.
    r->SmallArmPosition(2);
    EXPECT_EQ(a->GetInteger("SmallArmPosition"), 2);
    EXPECT_FLOAT_EQ(a->GetFloat("SmallArmSpeed"), 0.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("BigArmSpeed"), 4.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("ShovelSpeed"), 6.0f);
    r->ShovelPosition(-1);
    EXPECT_EQ(a->GetInteger("ShovelPosition"), -1);
    EXPECT_FLOAT_EQ(a->GetFloat("ShovelSpeed"), 0.0f);
}

// The message is a fragment to look for in the exception text: either the JSON path of the faulty
// value, with indices from 0, or a few words naming the fault.
struct BadController {
    const char* json;
    const char* message;
};
class BadControllers : public ::testing::TestWithParam<BadController> {};
TEST_P(BadControllers, FailWithThePathOfTheFault) {
    // Caught by hand because the text matters as well as the throw. An exception of another type
    // passes this handler and fails the test.
    try {
        AnimatorController::fromJson(json::parse(GetParam().json));
        FAIL() << "accepted " << GetParam().json;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}
INSTANTIATE_TEST_SUITE_P(
    Animator, BadControllers,
    ::testing::Values(BadController{R"({"layers": []})", "/layers"},
                      BadController{R"({"parameters": [{"name": "x", "type": "vec"}], "layers": [{"states": []}]})", "/parameters/0/type"},
                      BadController{R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})", "/layers/0/states/0/length"},
                      BadController{R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]}]})",
                                    "unknown state 'B'"},
                      BadController{R"({"layers": [{"defaultState": "Z", "states": [{"name": "A"}]}]})", "defaultState"}),
    [](const auto& pi) { return "case" + std::to_string(pi.index); });

TEST_F(AnimatorFixture, CurrentStateLengthAndClipCountOfALayer) {
    Animator* a = make();
    a->setController(AnimatorController::fromJson(json::parse(R"({"layers": [{"defaultState": "In", "states": [
        {"name": "In", "length": 0.75, "clips": 2}, {"name": "Empty", "clips": 0}]}]})")));
    EXPECT_FLOAT_EQ(a->currentStateLength(), 0.75f);
    EXPECT_EQ(a->currentClipCount(), 2);
    // Play changes the state at once; no advance is needed before the count is read.
    a->Play("Empty");
    EXPECT_EQ(a->currentClipCount(), 0);
    EXPECT_FLOAT_EQ(a->currentStateLength(3), 0.0f) << "no such layer";
}

/// A component with an animated field and an event target, as a faded ray has.
class Fader : public Component {
public:
    // Starts outside the curve's range of 0 to 1, so a value the animation never wrote is easy to
    // tell.
    float AlphaCurve = -1;
    int resets = 0;
    void ResetRay() { ++resets; }
};

TEST_F(AnimatorFixture, LegacyStatesWriteFieldsByCurveAndCallEvents) {
    // The clip below refers to the component, field and method by these strings, so a renamed
    // string must change in both places.
    registerComponent<Fader>("Fader").field("AlphaCurve", &Fader::AlphaCurve).method("ResetRay", &Fader::ResetRay);
    SceneObject* o = world->createObject("Ray");
    auto* f = o->addComponent<Fader>();
    auto* anim = o->addComponent<LegacyAnimation>();
    anim->setClips(LegacyAnimationClips::fromJson(json::parse(R"({"playAutomatically": "RayAlphaCurve", "states": [
        {"name": "RayAlphaCurve", "length": 1.0,
         "curves": [{"component": "Fader", "field": "AlphaCurve", "keys": [[0, 0], [0.5, 1], [1, 0]]}],
         "events": [{"time": 1.0, "method": "ResetRay"}]}]})")));
    anim->setSpeed("RayAlphaCurve", 2.0f);
    frames(1); // starts on the first frame, then advances one frame at double speed
    EXPECT_TRUE(anim->isPlaying("RayAlphaCurve"));
    // One frame at double speed is 2/60 s of state time, and the curve climbs 1 per 0.5 s, so the
    // value is 2 x 2/60 = 4/60.
    EXPECT_NEAR(f->AlphaCurve, 4.0f / 60.0f, 1e-4f);
    frames(14); // 0.5 s of the state
    EXPECT_NEAR(f->AlphaCurve, 1.0f, 1e-3f);
    EXPECT_EQ(f->resets, 0);
    // 31 frames make 31 x 2/60 = 1.03 s, just past the 1 s length: the state stops, and the field
    // is left at the last key's value.
    frames(16);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(f->resets, 1) << "the end event ran once";
    EXPECT_NEAR(f->AlphaCurve, 0.0f, 1e-6f);
    anim->Play("Nope");
    EXPECT_EQ(countLog("no state 'Nope'"), 1);
}

TEST(AnimatorFiles, TheExcavatorControllerLoads) {
    auto c = AnimatorController::load(SW_DATA_DIR, "Excavator.json");
    ASSERT_TRUE(c);
    bool hasBigOpen = false;
    for (const auto& s : c->layers[0].states) hasBigOpen |= s.name == "BigOpen";
    EXPECT_TRUE(hasBigOpen);
    // A parameter missing from the data file would otherwise show only as a log line when a script
    // writes it.
    for (const char* p : {"BigArmSpeed", "SmallArmSpeed", "ShovelSpeed", "BigArmPosition", "SmallArmPosition", "ShovelPosition", "DoorOpen"}) {
        bool found = false;
        for (const auto& q : c->parameters) found |= q.name == p;
        EXPECT_TRUE(found) << p;
    }
}

} // namespace
} // namespace sw::test
