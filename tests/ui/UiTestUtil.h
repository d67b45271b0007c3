// Helpers for the widget tests: scenes written as JSON in the test, a probe component that
// records which of its methods the widgets called, and pointer shortcuts.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTypes.h"

namespace uitest {

using sw::json;

// One log per process, created on first use. As the function is inline, all test files that
// include this header share the same vector, and UiFixture::SetUp empties it for each test.
inline std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

/// Stands in for game code behind the widgets.
class UiProbe : public sw::Component {
public:
    // The entry starts with the name of the probe's object, so calls on different probes can be
    // told apart.
    void Hit(std::string what) { calls().push_back(name() + ":" + what); }
    void Press() { calls().push_back(name() + ":press"); }
    void Release() { calls().push_back(name() + ":release"); }
    void Count(int n) { calls().push_back(name() + ":" + std::to_string(n)); }
    // std::to_string writes six decimals, so 0.5 is logged as "0.500000".
    void Scale(float f) { calls().push_back(name() + ":" + std::to_string(f)); }
    void Flag(bool b) { calls().push_back(name() + (b ? ":true" : ":false")); }
    // A null object is logged as "touch none"; otherwise the path and the tag follow, separated by
    // a space.
    void Touch(sw::SceneObject* o) { calls().push_back(name() + ":touch " + (o ? o->path() + " " + o->tag() : std::string("none"))); }
};

// Runs in each test's SetUp, so many times in one process, and registration has to accept the
// repeats. The strings are the method names that binding() puts into a scene.
inline void registerProbe() {
    sw::registerUiTypes();
    sw::registerComponent<UiProbe>("UiProbe")
        .method("Hit", &UiProbe::Hit)
        .method("Press", &UiProbe::Press)
        .method("Release", &UiProbe::Release)
        .method("Count", &UiProbe::Count)
        .method("Scale", &UiProbe::Scale)
        .method("Flag", &UiProbe::Flag)
        .method("Touch", &UiProbe::Touch);
}

// --- scene pieces ---

inline json rect(std::array<float, 2> amin, std::array<float, 2> amax, std::array<float, 2> pivot,
                 std::array<float, 2> pos, std::array<float, 2> size) {
    // With coinciding anchors the size is the widget's own. With anchors apart it is added to the
    // span between them, so zero fills the span and a negative size leaves margins.
    return {{"type", "RectLayout"}, {"anchorMin", amin}, {"anchorMax", amax}, {"pivot", pivot}, {"anchoredPosition", pos}, {"sizeDelta", size}};
}
/// A centred rectangle at an offset from the parent's centre.
inline json centred(std::array<float, 2> pos, std::array<float, 2> size) {
    return rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}
// With raycast false the image is still drawn but lets the pointer through to what lies below.
inline json image(bool raycast = true) { return {{"type", "Image"}, {"raycastTarget", raycast}}; }
inline json binding(const std::string& target, const std::string& method, json arg = json()) {
    json b = {{"target", target}, {"type", "UiProbe"}, {"method", method}};
    // A call without an argument, as for Press and Release, leaves the key out. Passing a JSON
    // null has the same effect.
    if (!arg.is_null()) b["arg"] = arg;
    return b;
}
inline json button(const std::vector<json>& onClick) { return {{"type", "Button"}, {"onClick", onClick}}; }
inline json object(const std::string& name, std::vector<json> components, std::vector<json> children = {}) {
    json o = {{"name", name}, {"components", components}};
    // The "children" key is written only when there are children.
    if (!children.empty()) o["children"] = children;
    return o;
}
inline json canvas(const std::string& name, int sortOrder, std::vector<json> children) {
    return object(name, {{{"type", "Canvas"}, {"sortOrder", sortOrder}}}, std::move(children));
}
inline json probe() { return object("Probe", {{{"type", "UiProbe"}}}); }

/// A data folder of this test process, with a textures/ folder.
inline const std::string& dataDir() {
    // The folder is made once, on the first call. The process id in its name keeps test processes
    // that run side by side out of each other's files.
    static std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("sw_ui_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "textures");
        return d.string();
    }();
    return dir;
}
inline void writeTexture(const std::string& name, const std::string& bytes) {
    // Binary mode keeps zero bytes and line ends as given. The stream is a temporary, so the file
    // is closed at the end of this statement and can be read by the next load. An earlier file of
    // that name is replaced.
    std::ofstream(dataDir() + "/textures/" + name, std::ios::binary) << bytes;
}

/// A world with a widget scene; pointers in screen pixels.
class UiFixture : public ::testing::Test {
protected:
    // Each test starts with an empty log. A derived fixture that overrides this has to call it, as
    // HitFilter does.
    void SetUp() override {
        registerProbe();
        calls().clear();
    }
    void load(std::vector<json> objects) {
        json doc = {{"name", "ui"}, {"objects", std::move(objects)}};
        // The scene is built from memory; "ui.json" is merely the source name that error messages
        // begin with. The tick afterwards gives the new scene its first frame before the test goes
        // on.
        world.activateScene(sw::SceneLoader::build(world, doc, "ui.json", 0));
        world.tick(1.0f / 60);
    }
    /// The load error's text, "" when the scene loads.
    std::string loadError(std::vector<json> objects) {
        // Only scene errors become text. Another exception passes through and fails the test.
        try {
            load(std::move(objects));
        } catch (const sw::SceneError& e) {
            return e.what();
        }
        return "";
    }
    sw::UiEventSystem& events() { return world.service<sw::UiEventSystem>(); }
    // Down and up at the same point, then one frame, because the handlers run in the tick. Tests
    // that move between the two send the events themselves.
    void click(sw::Vec2 p, int id = 0) {
        events().pointerDown(id, p);
        events().pointerUp(id, p);
        world.tick(1.0f / 60);
    }
    sw::SceneObject* find(const std::string& path) { return world.find(path); }
    std::string pathAt(sw::Vec2 p) {
        sw::SceneObject* o = events().widgetAt(p);
        return o ? o->path() : "(none)";
    }

    // Google Test creates a new fixture for each test, so scenes and pointer state do not carry
    // over. Calling dataDir() here also makes sure that the folder exists before the world is
    // built.
    sw::World world{{dataDir()}};
};

} // namespace uitest
