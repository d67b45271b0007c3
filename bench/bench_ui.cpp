// One frame of an in-game interface (a canvas of ~150 widgets: panels of buttons with labels and
// images) with a few pointer events, against the same frame with the canvas inactive. Both run
// in one process, so their ratio is the cost of the widgets per frame.
//
// One run (Release, 15-core build machine, 2026-12-30):
//   BM_UiFrame_CanvasInactive                 0.7 us
//   BM_UiFrame_Canvas150WidgetsNoPointers    23 us   (about half is the world's own per-component calls)
//   BM_UiFrame_Canvas150Widgets              38 us   (a click, a held finger moving: two layouts)
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTypes.h"

using namespace sw;
using json = nlohmann::json;

namespace {

json layout(float x, float y, float w, float h) {
    return {{"type", "RectLayout"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}}, {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

/// 10 panels x (backdrop + 7 buttons with a label) = 10 + 140 graphics, plus a needle.
json interfaceScene() {
    json panels = json::array();
    for (int p = 0; p < 10; ++p) {
        json buttons = json::array();
        for (int b = 0; b < 7; ++b) {
            json label = {{"name", "Label"},
                          {"components", {layout(0, 0, 100, 30), {{"type", "Text"}, {"text", "Button"}, {"fontSize", 18}}}}};
            buttons.push_back({{"name", "B" + std::to_string(b)},
                               {"components", {layout(5, 5 + 32.0f * b, 100, 30), {{"type", "Image"}, {"sprite", "button"}}, {{"type", "Button"}}}},
                               {"children", {label}}});
        }
        panels.push_back({{"name", "Panel" + std::to_string(p)},
                          {"components", {layout(10 + 125.0f * p, 100, 110, 240), {{"type", "Image"}, {"color", {0, 0, 0, 0.5}}}}},
                          {"children", buttons}});
    }
    json needle = {{"name", "Needle"},
                   {"transform", {{"rotation", {0, 0, 45}}}},
                   {"components", {layout(600, 500, 10, 120), {{"type", "Image"}, {"fillAmount", 0.5}}}}};
    panels.push_back(needle);
    json canvas = {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", panels}};
    return {{"name", "bench"}, {"objects", {canvas}}};
}

struct Fixture {
    World world{{std::filesystem::temp_directory_path().string()}};
    int clicks = 0;
    explicit Fixture(bool canvasActive) {
        registerUiTypes();
        world.activateScene(SceneLoader::build(world, interfaceScene(), "bench.json", 0));
        for (auto* b : world.findObjectsOfType<Button>()) b->onClick.addListener([this] { ++clicks; });
        world.find("Canvas")->setActive(canvasActive);
        world.tick(1.0f / 60);
    }
    /// A click on a button, a finger held and dragged, as a frame of play might bring.
    void frame(int i) {
        auto& es = world.service<UiEventSystem>();
        float x = 20.0f + static_cast<float>(i % 10) * 125.0f;
        es.pointerDown(0, {x + 40, 120});
        es.pointerUp(0, {x + 40, 120});
        if (i % 2 == 0)
            es.pointerDown(1, {640, 560});
        else
            es.pointerMove(1, {645, 565});
        es.pointerMove(1, {650, 570});
        world.tick(1.0f / 60);
    }
};

void runFrames(benchmark::State& state, bool active, bool pointers = true) {
    Fixture f(active);
    int i = 0;
    for (auto _ : state) {
        if (pointers)
            f.frame(i++);
        else
            f.world.tick(1.0f / 60);
    }
    state.counters["graphics"] = static_cast<double>(f.world.service<UiEventSystem>().drawList().size());
    state.counters["clicks/frame"] = benchmark::Counter(f.clicks, benchmark::Counter::kAvgIterations);
}

void BM_UiFrame_Canvas150Widgets(benchmark::State& state) { runFrames(state, true); }
void BM_UiFrame_CanvasInactive(benchmark::State& state) { runFrames(state, false); }
void BM_UiFrame_Canvas150WidgetsNoPointers(benchmark::State& state) { runFrames(state, true, false); }

} // namespace

BENCHMARK(BM_UiFrame_CanvasInactive);
BENCHMARK(BM_UiFrame_Canvas150WidgetsNoPointers);
BENCHMARK(BM_UiFrame_Canvas150Widgets);
BENCHMARK_MAIN();
