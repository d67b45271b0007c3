// One frame of the gameplay scene's interface (layout and pointer dispatch) with every panel and
// dialog shown, against the same frame with the canvas inactive, in one run.
#include <benchmark/benchmark.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiEventSystem.h"
#include "src/GameTypes.h"

using namespace sw;

namespace {

struct Scene3 {
    World world{{SW_BENCH_DATA}};
    SceneObject* canvas = nullptr;
    Scene3() {
        registerGameTypes();
        Log::setEcho(false);
        PreferenceStore::setGlobal(std::make_unique<PreferenceStore>("/tmp/sitework-bench-ui.txt"));
        PreferenceStore::global().setInt("levelno", 1);
        world.loadBuildList();
        world.loadSceneNow(3);
        world.tick(1.0f / 60.0f);
        canvas = world.find("Canvas");
    }
    void showEverything() {
        std::function<void(SceneObject&)> on = [&](SceneObject& o) {
            o.setActive(true);
            for (auto& c : o.children()) on(*c);
        };
        if (canvas) on(*canvas);
    }
    void frame() {
        auto& ui = world.service<UiEventSystem>();
        // A finger down, moved and lifted over the middle of the screen: the dispatch a tap costs.
        ui.pointerDown(1, {640, 360});
        ui.pointerMove(1, {650, 365});
        ui.pointerUp(1, {650, 365});
        ui.layout();
        ui.dispatchPending();
    }
};

void BM_InterfaceFrameEveryPanel(benchmark::State& state) {
    Scene3 s;
    s.showEverything();
    for (auto _ : state) s.frame();
}
BENCHMARK(BM_InterfaceFrameEveryPanel);

void BM_InterfaceFrameCanvasInactive(benchmark::State& state) {
    Scene3 s;
    if (s.canvas) s.canvas->setActive(false);
    for (auto _ : state) s.frame();
}
BENCHMARK(BM_InterfaceFrameCanvasInactive);

} // namespace

BENCHMARK_MAIN();
