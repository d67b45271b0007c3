/*
 * Feeds scene text and scene files to the loader: broken text has to throw an exact message, sound
 * text has to give objects whose references resolve. parseText makes a document, build turns it
 * into a scene, and activateScene hands that scene to the World, where the tests look objects up
 * by path. Component types have to be registered before a scene that names them is built.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "engine/scene/SceneLoader.h"
#include "src/GameTypes.h"

using namespace sw;

namespace {

struct BrokenCase {
    // PrintToStringParamName turns this output into the suffix of the test's name, so names have
    // to be unique and hold only letters, digits and underscores.
    friend std::ostream& operator<<(std::ostream& os, const BrokenCase& c) { return os << c.name; }
    const char* name;
    const char* text;
    const char* message; ///< the whole error text
};

class BrokenScene : public ::testing::TestWithParam<BrokenCase> {};

} // namespace

TEST_P(BrokenScene, FailsWithItsPreciseMessageAndLoadsNothing) {
    registerGameTypes();
    registerTestTypes();
    World world({SW_TEST_DATA});
    // The journal is shared by the whole process, so entries left by an earlier test would fail
    // the empty check below.
    journal().clear();
    const BrokenCase& c = GetParam();
    std::string error;
    // Parsing and building both report through SceneError. If nothing throws, error stays empty
    // and the comparison fails, since each row expects a message.
    try {
        auto doc = SceneLoader::parseText(c.text, "bad.json");
        auto scene = SceneLoader::build(world, doc, "bad.json", 0);
        world.activateScene(std::move(scene));
    } catch (const SceneError& e) {
        error = e.what();
    }
    EXPECT_EQ(error, c.message);
    EXPECT_TRUE(journal().empty()) << "no component of a broken file may run";
    EXPECT_EQ(world.activeScene()->roots().size(), 0u);
}

// Text the parser rejects is located by line and column: 3:15 is the comma after the bracket.
// Later errors give a path with zero-based indexes, so /objects/1/children/0/id is the id of the
// second object's first child, the later of the two duplicates. The limits [0, 100] of count come
// from registerTestTypes. 99999999999 does not fit a 32-bit int and has to be reported whole, not
// wrapped.
INSTANTIATE_TEST_SUITE_P(
    Loader, BrokenScene,
    ::testing::Values(
        BrokenCase{"NotJson", "{\n  \"name\": \"S\",\n  \"objects\": [,]\n}",
                   "bad.json:3:15: not JSON: syntax error while parsing value - unexpected ','; expected '[', '{', or a literal"},
        BrokenCase{"UnknownType",
                   R"({"name":"S","objects":[{"name":"A","components":[{"type":"Recorder"},{"type":"Warp"}]}]})",
                   "bad.json: /objects/0/components/1/type: unknown component type 'Warp'"},
        BrokenCase{"UnknownField",
                   R"({"name":"S","objects":[{"name":"A","components":[{"type":"Recorder","torque":3}]}]})",
                   "bad.json: /objects/0/components/0/torque: unknown field 'torque' of Recorder"},
        BrokenCase{"WrongKind",
                   R"({"name":"S","objects":[{"name":"A","components":[{"type":"Recorder","speed":"fast"}]}]})",
                   "bad.json: /objects/0/components/0/speed: expected a number, got a string"},
        BrokenCase{"OutOfRange",
                   R"({"name":"S","objects":[{"name":"A","components":[{"type":"Recorder","count":500}]}]})",
                   "bad.json: /objects/0/components/0/count: value 500 out of range [0, 100]"},
        BrokenCase{"IntOverflow",
                   R"({"name":"S","objects":[{"name":"A","components":[{"type":"RigidBody","constraints":99999999999}]}]})",
                   "bad.json: /objects/0/components/0/constraints: value 99999999999 out of range [0, 126]"},
        BrokenCase{"DuplicateId",
                   R"({"name":"S","objects":[{"name":"A","id":"x"},{"name":"B","children":[{"name":"C","id":"x"}]}]})",
                   "bad.json: /objects/1/children/0/id: duplicate id 'x'"},
        BrokenCase{"DanglingReference",
                   R"({"name":"S","objects":[{"name":"A","components":[{"type":"TestRefHolder","target":"Nowhere/Else"}]}]})",
                   "bad.json: /objects/0/components/0/target: dangling reference 'Nowhere/Else': no such object"},
        BrokenCase{"ReferenceWithoutTheComponent",
                   R"({"name":"S","objects":[{"name":"A","components":[{"type":"TestRefHolder","recorder":"A"}]}]})",
                   "bad.json: /objects/0/components/0/recorder: dangling reference 'A': the object has no component of the expected type"},
        BrokenCase{"MissingTemplate", R"({"name":"S","objects":[{"template":"nothing_here"}]})",
                   "bad.json: /objects/0/template: missing template 'nothing_here' (" SW_TEST_DATA "/templates/nothing_here.json)"},
        BrokenCase{"UnknownObjectKey", R"({"name":"S","objects":[{"name":"A","colour":"red"}]})",
                   "bad.json: /objects/0/colour: unknown key 'colour' of an object"},
        BrokenCase{"BadTransform", R"({"name":"S","objects":[{"name":"A","transform":{"position":[1,2]}}]})",
                   "bad.json: /objects/0/transform/position: expected an array of 3 numbers, got an array"},
        BrokenCase{"NumberTooLarge", R"({"name":"S","format":1e999})",
                   "bad.json:1:22: number out of range: number overflow parsing '1e999'"},
        BrokenCase{"NoName", R"({"objects":[]})", "bad.json: /name: a scene needs a name"}),
    ::testing::PrintToStringParamName());

namespace {
class TestRefHolder : public Component {
public:
    Ref<SceneObject> target;
    Ref<Recorder> recorder;
    std::vector<Ref<SceneObject>> targets;
};
// The constructor runs during static initialisation, before main, so the broken cases above can
// name this type too.
struct Registered {
    Registered() {
        registerComponent<TestRefHolder>("TestRefHolder")
            .field("target", &TestRefHolder::target)
            .field("recorder", &TestRefHolder::recorder)
            .field("targets", &TestRefHolder::targets);
    }
} registered;
} // namespace

// '#deep' looks an object up by id, 'Rec/Inner' by path, and both lead to the same object. Holder
// stands first in the text, so its references have to resolve to objects listed after it.
TEST(Loader, ReferencesResolveByPathAndId) {
    registerGameTypes();
    registerTestTypes();
    World world({SW_TEST_DATA});
    auto scene = SceneLoader::build(world, SceneLoader::parseText(R"({"name":"S","objects":[
        {"name":"Holder","components":[{"type":"TestRefHolder","target":"#deep","recorder":"Rec/Inner"}]},
        {"name":"Rec","children":[{"name":"Inner","id":"deep","components":[{"type":"Recorder"}]}]}]})",
                                                                  "s.json"),
                                    "s.json", 0);
    world.activateScene(std::move(scene));
    auto* h = world.find("Holder")->getComponent<TestRefHolder>();
    SceneObject* inner = world.find("Rec/Inner");
    EXPECT_EQ(h->target.get(), inner);
    // The string names only the object; the field's type picks the component on it.
    EXPECT_EQ(h->recorder.get(), inner->getComponent<Recorder>());
}

TEST(Loader, EveryShippedSceneLoads) {
    registerGameTypes();
    World world({SW_TEST_DATA});
    ASSERT_EQ(world.loadBuildList(), "");
    // Without a minimum, an empty build list would skip the loop and pass.
    ASSERT_GE(world.buildList().size(), 4u);
    for (int i = 0; i < static_cast<int>(world.buildList().size()); ++i) {
        EXPECT_EQ(world.loadSceneNow(i), "") << "scene " << i;
        EXPECT_EQ(world.activeScene()->buildIndex(), i);
    }
}

// The template lists one target and the override seven; appending instead of replacing would give
// eight. The override key reaches the component on the template's root, and A, B and C are found
// among that root's children without a 'Holder/' prefix.
TEST(Loader, AnOverrideThatReplacesAListOfReferencesResolvesTheNewList) {
    registerGameTypes();
    registerTestTypes();
    std::string dir = ::testing::TempDir() + "/sw_override_list-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir + "/templates");
    std::ofstream(dir + "/templates/holder.json") << R"({"object":{"name":"Holder","components":[
        {"type":"TestRefHolder","targets":["A"]}],"children":[{"name":"A"},{"name":"B"},{"name":"C"}]}})";
    // Keeps a template called holder, cached earlier in this process, from being used instead of
    // the file just written.
    SceneLoader::clearTemplateCache();
    World world({dir});
    // The longer list reallocates: fix-ups of the template's own list must not write into freed memory.
    auto scene = SceneLoader::build(world, SceneLoader::parseText(R"({"name":"S","objects":[
        {"template":"holder","overrides":{":TestRefHolder.targets":["C","B","A","B","C","A","B"]}}]})",
                                                                  "s.json"),
                                    "s.json", 0);
    world.activateScene(std::move(scene));
    auto* h = world.find("Holder")->getComponent<TestRefHolder>();
    ASSERT_EQ(h->targets.size(), 7u);
    EXPECT_EQ(h->targets[0]->name(), "C");
    EXPECT_EQ(h->targets[1]->name(), "B");
    EXPECT_EQ(h->targets[6]->name(), "B");
}
