/*
 * Checks the bindings that tie UI events to component methods, from scene data through loading to
 * the click that runs them. Broken bindings are resolved at load time and must reject the whole
 * file, naming the exact path at fault. Working ones are clicked, and UiProbe's methods append to
 * the shared calls() log, whose order is then compared; tests that click again clear the log
 * first. Templates, overrides, run-time instances and PointerTrigger entries go through the same
 * cycle.
 */
#include "UiTestUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RectLayout.h"

using namespace sw;
using namespace uitest;

namespace {

struct BrokenBinding {
    const char* name;
    json component; ///< the widget's third component
    // Relative to the component; the test puts the path of the component itself in front.
    const char* where;
    const char* message;
};

json onClick(std::vector<json> bindings) { return button(bindings); }
json trigger(json entries) { return {{"type", "PointerTrigger"}, {"entries", entries}}; }

// The path goes down to the key at fault, except for NoTarget: the key is missing there, so it
// stops at the binding. LaterBinding has a valid first entry, so the index in the path must be 1,
// and its 1.5 shows that a fraction is refused for an int and not rounded.
const BrokenBinding kBroken[] = {
    {"MissingMethod", onClick({binding("Probe", "Jump")}), "/onClick/0/method", "no method 'Jump' on UiProbe"},
    {"MissingObject", onClick({binding("Nowhere", "Press")}), "/onClick/0/target", "dangling reference 'Nowhere': no such object"},
    {"MissingComponent", onClick({binding("Canvas", "Press")}), "/onClick/0/type", "object 'Canvas' has no UiProbe component"},
    {"WrongArgumentKind", onClick({binding("Probe", "Count", "three")}), "/onClick/0/arg",
     "method Count needs an int argument, got a string"},
    {"MissingArgument", onClick({binding("Probe", "Hit")}), "/onClick/0/arg", "method Hit needs a string argument"},
    {"ArgumentForNone", onClick({binding("Probe", "Press", 1)}), "/onClick/0/arg", "method Press takes no argument"},
    {"UnknownType", onClick({{{"target", "Probe"}, {"type", "Nope"}, {"method", "Press"}}}), "/onClick/0/type",
     "unknown component type 'Nope'"},
    {"UnknownKey", onClick({{{"target", "Probe"}, {"type", "UiProbe"}, {"method", "Press"}, {"delay", 1}}}), "/onClick/0/delay",
     "unknown key 'delay' of a binding (target, type, method, arg)"},
    {"NoTarget", onClick({{{"type", "UiProbe"}, {"method", "Press"}}}), "/onClick/0", "binding without \"target\""},
    {"LaterBinding", onClick({binding("Probe", "Press"), binding("Probe", "Count", 1.5)}), "/onClick/1/arg",
     "method Count needs an int argument, got a number"},
    {"ObjectArgumentNotAPath", onClick({binding("Probe", "Touch", 3)}), "/onClick/0/arg",
     "method Touch needs an object (a path), got an integer"},
    {"ObjectArgumentDangling", onClick({binding("Probe", "Touch", "Nowhere")}), "/onClick/0/arg",
     "dangling reference 'Nowhere': no such object"},
    {"NotAList", {{"type", "Button"}, {"onClick", json::object()}}, "/onClick", "expected an array of bindings, got an object"},
    {"TriggerMissingMethod", trigger({{{"eventID", "PointerUp"}, {"callback", {binding("Probe", "Jump")}}}}),
     "/entries/0/callback/0/method", "no method 'Jump' on UiProbe"},
    {"TriggerMissingObject", trigger({{{"eventID", "Drag"}, {"callback", {binding("Gone/Away", "Press")}}}}),
     "/entries/0/callback/0/target", "dangling reference 'Gone/Away': no such object"},
    {"TriggerBadEvent", trigger({{{"eventID", "PointerHover"}}}), "/entries/0/eventID",
     "unknown value 'PointerHover' (one of PointerDown, Drag, PointerUp, PointerClick, PointerEnter, PointerExit)"},
};

// UiFixture already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class BrokenBindings : public UiFixture, public ::testing::WithParamInterface<BrokenBinding> {};

} // namespace

TEST_P(BrokenBindings, FailTheLoadWithTheirPath) {
    const BrokenBinding& c = GetParam();
    std::string e = loadError({probe(), canvas("Canvas", 0, {object("B", {centred({0, 0}, {50, 50}), image(), c.component})})});
    // The probe is object 0 and the canvas object 1; in B the layout is component 0, the image 1
    // and the broken one 2. MissingMethod thus reads "ui.json:
    // /objects/1/children/0/components/2/onClick/0/method: no method 'Jump' on UiProbe".
    EXPECT_EQ(e, std::string("ui.json: /objects/1/children/0/components/2") + c.where + ": " + c.message);
    // The probe and the canvas are valid by themselves, so this shows that objects ahead of the
    // fault are dropped too.
    EXPECT_EQ(world.activeScene()->roots().size(), 0u) << "nothing of a broken file is kept";
}

INSTANTIATE_TEST_SUITE_P(Ui, BrokenBindings, ::testing::ValuesIn(kBroken), [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiFixture, BindingsRunInOrderWithTheirArgumentsThenCodeListeners) {
    // One binding for each plain kind of argument: int, number, bool, string and none. Scale is
    // given the integer 2, which is accepted as a number and logged as 2.000000.
    load({probe(), object("Other", {{{"type", "UiProbe"}}}),
          canvas("Canvas", 0,
                 {object("B", {centred({0, 0}, {50, 50}), image(),
                               onClick({binding("Probe", "Count", 3), binding("Probe", "Scale", 2), binding("Probe", "Flag", true),
                                        binding("Probe", "Hit", "text"), binding("Other", "Press")})})})});
    auto* b = find("Canvas/B")->getComponent<Button>();
    b->onClick.addListener([] { calls().push_back("listener"); });
    // (640, 360) is the middle of the canvas, where a layout centred at {0, 0} sits; an offset in
    // anchoredPosition shifts the click point by the same number of pixels.
    click({640, 360});
    EXPECT_EQ(calls(), (std::vector<std::string>{"Probe:3", "Probe:2.000000", "Probe:true", "Probe:text", "Other:press", "listener"}));

    // A target that is gone counts as none; the rest still run.
    world.destroy(find("Other"));
    world.tick(1.0f / 60);
    calls().clear();
    click({640, 360});
    EXPECT_EQ(calls(), (std::vector<std::string>{"Probe:3", "Probe:2.000000", "Probe:true", "Probe:text", "listener"}));

    // addBinding reports a bad binding through the text it returns, with the same wording as the
    // loader but without a path.
    EXPECT_EQ(b->onClick.addBinding(*find("Probe")->getComponent<UiProbe>(), "Jump"), "no method 'Jump' on UiProbe");
    EXPECT_EQ(b->onClick.addBinding(*find("Probe")->getComponent<UiProbe>(), "Count", "x"),
              "method Count needs an int argument, got a string");
    // Still five: neither refused binding was added, the one whose target was destroyed stays in
    // the list and is passed over on each click, and the code listener is not counted.
    EXPECT_EQ(b->onClick.bindings().size(), 5u);
}

// A method taking an object gets the very object the binding names (also one of two siblings of
// the same name); once it is gone the call fails with a logged error and the other bindings run.
TEST_F(UiFixture, ObjectArgumentsReachTheMethodAsTheObject) {
    json first = object("Twin", {});
    json second = object("Twin", {});
    // Both twins have the path Canvas/Twin, so only the id, written "#second" in the binding, can
    // pick this one. The tag makes the log show which of the two arrived.
    second["id"] = "second";
    second["tag"] = "Player";
    load({probe(), object("Target", {}),
          canvas("Canvas", 0, {object("B", {centred({0, 0}, {50, 50}), image(), onClick({binding("Probe", "Touch", "Canvas/B"), binding("Probe", "Touch", "Target"), binding("Probe", "Touch", "#second"), binding("Probe", "Press")})}), first, second})});
    click({640, 360});
    EXPECT_EQ(calls(), (std::vector<std::string>{"Probe:touch Canvas/B Untagged", "Probe:touch Target Untagged",
                                                 "Probe:touch Canvas/Twin Player", "Probe:press"}));
    world.destroy(find("Target"));
    world.tick(1.0f / 60);
    calls().clear();
    click({640, 360});
    // Probe, the target of the binding, still exists here; it is the argument that is gone. Only
    // that call drops out, and the ones after it keep their order.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Probe:touch Canvas/B Untagged", "Probe:touch Canvas/Twin Player", "Probe:press"}));
    EXPECT_EQ(find("Canvas/B")->getComponent<Button>()->onClick.addBinding(*find("Probe")->getComponent<UiProbe>(), "Touch", "B"),
              "method Touch takes an object: bind it in scene data");
    // A script or a test names it by its path.
    calls().clear();
    // An empty string means success. Unlike addBinding, callMethod takes the path of an object as
    // text and looks it up for the call.
    EXPECT_EQ(TypeRegistry::instance().callMethod(*find("Probe")->getComponent<UiProbe>(), "Touch", "Canvas/B"), "");
    EXPECT_EQ(calls(), std::vector<std::string>{"Probe:touch Canvas/B Untagged"});
}

namespace {
// Writes the file, replacing one of the same name, and then clears the loader's cache so that the
// next load reads the new content and not an earlier template. The temporary stream closes at the
// end of its statement, before the cache is cleared.
void writeTemplate(const std::string& name, const json& object) {
    std::filesystem::create_directories(dataDir() + "/templates");
    std::ofstream(dataDir() + "/templates/" + name + ".json") << json{{"object", object}}.dump();
    SceneLoader::clearTemplateCache();
}
} // namespace

TEST_F(UiFixture, TemplateBindingsCanBeReplacedByOverridesAndInstantiatedAtRunTime) {
    writeTemplate("ui_probe_button", object("Btn", {centred({0, 0}, {100, 100}), image(), onClick({binding("Probe", "Hit", "template")})}));
    // An override key is ":Component.field" for the template's root object. The onClick override
    // replaces the whole list: were it appended, the second click would log "template" as well.
    json replaced = {{"template", "ui_probe_button"}, {"name", "Replaced"}, {"overrides", {{":RectLayout.anchoredPosition", {300, 0}}, {":Button.onClick", {binding("Probe", "Hit", "override")}}}}};
    load({probe(), canvas("Canvas", 0, {{{"template", "ui_probe_button"}, {"name", "Plain"}}, replaced})});
    click({640, 360});
    // 640 + 300 = 940 is the centre of the moved button; the plain one ends at x 690, so each
    // click reaches just one of them.
    click({940, 360});
    EXPECT_EQ(calls(), (std::vector<std::string>{"Probe:template", "Probe:override"}));

    SceneObject* made = world.instantiate("ui_probe_button", find("Canvas"));
    ASSERT_TRUE(made);
    // The new instance starts at the template's position, right on top of Plain. Moving it to 640
    // - 300 = 340 makes sure that the click tests this one.
    made->getComponent<RectLayout>()->anchoredPosition = {-300, 0};
    calls().clear();
    click({340, 360});
    EXPECT_EQ(calls(), std::vector<std::string>{"Probe:template"});
}

// "." in a template's binding is the instance's root, in a scene and when built at run time.
TEST_F(UiFixture, TemplateBindingsResolveInsideTheInstance) {
    writeTemplate("ui_self_button", object("Btn", {{{"type", "UiProbe"}}, centred({0, 0}, {100, 100}), image(), onClick({binding(".", "Hit", "self")})}));
    load({canvas("Canvas", 0, {{{"template", "ui_self_button"}, {"name", "Plain"}}})});
    click({640, 360});
    // The probe logs the name of its own object, so "Plain" proves that "." was resolved to the
    // instance. The one made at run time below is given no other name and logs the template's
    // "Btn".
    EXPECT_EQ(calls(), std::vector<std::string>{"Plain:self"});
    SceneObject* made = world.instantiate("ui_self_button", find("Canvas"));
    ASSERT_TRUE(made);
    calls().clear();
    // Called directly because both buttons lie at the centre of the canvas, where a pointer click
    // could not tell them apart.
    made->getComponent<Button>()->click();
    EXPECT_EQ(calls(), std::vector<std::string>{"Btn:self"});
}

TEST_F(UiFixture, PointerTriggerEntriesFromDataAndCodeRunInEntryOrder) {
    load({probe(), canvas("Canvas", 0,
                          {object("T", {centred({0, 0}, {50, 50}), image(),
                                        trigger({{{"eventID", "PointerDown"}, {"callback", {binding("Probe", "Press")}}},
                                                 {{"eventID", "PointerClick"}, {"callback", {binding("Probe", "Hit", "click")}}},
                                                 {{"eventID", "PointerUp"}, {"callback", {binding("Probe", "Release")}}}})})})});
    auto* t = find("Canvas/T")->getComponent<PointerTrigger>();
    // Joins the entries from data as a fourth one, after the PointerDown entry already there, so
    // for that event the probe is called first.
    t->addEntry(PointerEventKind::PointerDown, [](const PointerEventData& d) { calls().push_back("code down #" + std::to_string(d.pointerId)); });
    click({640, 360}, 2);
    // Across events the order is that of the pointer, down, up, click, even though the data lists
    // PointerClick before PointerUp; entry order only counts within one event. The second argument
    // of click comes out as the pointer id, 2.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Probe:press", "code down #2", "Probe:release", "Probe:click"}));
    // Three entries from data and one from code, read back through the same field the scene data
    // filled.
    EXPECT_EQ(getField(*t, "entries").size(), 4u);
}
