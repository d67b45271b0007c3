// Core costs, each against a reference measured in the same run:
// - loading the gameplay scene against parsing its JSON alone (goal: load <= 3x parse);
// - one idle frame of the gameplay scene;
// - one idle frame of N inert objects (a transform and a component overriding nothing), N = 100
//   and N = 10000 (goal: the 10000 frame at most 1.5x the 100 frame: a frame costs what moves);
// - raising an event with 8 handlers.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneLoader.h"
#include "src/GameTypes.h"
#include "src/events/EventManager.h"

using namespace sw;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::string kGameplay = std::string(SW_BENCH_DATA) + "/scenes/gameplay.json";

struct Setup {
    Setup() {
        registerGameTypes();
        Log::setEcho(false);
        PreferenceStore::setGlobal(std::make_unique<PreferenceStore>("/tmp/sitework-bench-prefs.txt"));
        PreferenceStore::global().setInt("levelno", 1);
    }
};
Setup& setup() {
    static Setup s;
    return s;
}

void BM_ParseGameplayJson(benchmark::State& state) {
    setup();
    std::string text = readAll(kGameplay);
    for (auto _ : state) benchmark::DoNotOptimize(SceneLoader::parseText(text, "gameplay.json"));
}
BENCHMARK(BM_ParseGameplayJson);

void BM_LoadGameplayScene(benchmark::State& state) {
    setup();
    std::string text = readAll(kGameplay);
    World world({SW_BENCH_DATA});
    for (auto _ : state) {
        auto doc = SceneLoader::parseText(text, "gameplay.json");
        world.activateScene(SceneLoader::build(world, doc, kGameplay, 3));
    }
}
BENCHMARK(BM_LoadGameplayScene);

void BM_IdleGameplayFrame(benchmark::State& state) {
    setup();
    World world({SW_BENCH_DATA});
    world.loadBuildList();
    world.loadSceneNow(3);
    world.tick(1.0f / 60.0f);
    for (auto _ : state) world.tick(1.0f / 60.0f);
}
BENCHMARK(BM_IdleGameplayFrame);

class InertComponent : public Component {};

void BM_IdleFrameInertObjects(benchmark::State& state) {
    setup();
    World world({SW_BENCH_DATA});
    for (int64_t i = 0; i < state.range(0); ++i) world.createObject("Inert")->addComponent<InertComponent>();
    for (int i = 0; i < 3; ++i) world.tick(1.0f / 60.0f); // started, lists built
    for (auto _ : state) world.tick(1.0f / 60.0f);
}
BENCHMARK(BM_IdleFrameInertObjects)->Arg(100)->Arg(10000);

struct Handler {
    int n = 0;
    void On() { ++n; }
};

void BM_RaiseEventWith8Handlers(benchmark::State& state) {
    Event<> ev{"bench"};
    Handler h[8];
    for (auto& x : h) ev.add(&x, &Handler::On);
    for (auto _ : state) ev.raise();
    benchmark::DoNotOptimize(h[0].n);
}
BENCHMARK(BM_RaiseEventWith8Handlers);

} // namespace

BENCHMARK_MAIN();
