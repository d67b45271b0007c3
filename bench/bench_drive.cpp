// Simulated seconds per wall second of a headless level-1 drive (goal: at least 1500x real time
// on one core). The truck drives on full throttle with a steady turn, as a player would.
// x_real_time counts wall time; x_real_time_cpu counts the CPU time of all the process's threads
// (the figure to read on a busy machine, where wall time includes waiting for a core).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/GameTypes.h"

using namespace sw;

namespace {

void BM_HeadlessLevel1Drive(benchmark::State& state) {
    registerGameTypes();
    Log::setEcho(false);
    Application::setPlatform(RuntimePlatform::Android);
    PreferenceStore::setGlobal(std::make_unique<PreferenceStore>("/tmp/sitework-bench-drive.txt"));
    PreferenceStore::global().setInt("levelno", 1);
    const float dt = 1.0f / 60.0f;
    double simulated = 0, wall = 0, cpu = 0;
    auto cpuNow = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    for (auto _ : state) {
        World world({SW_BENCH_DATA});
        world.loadBuildList();
        world.loadSceneNow(3);
        world.tick(dt);
        SceneObject* gc = world.find("GameController");
        Component* controls = gc ? gc->components().front().get() : nullptr;
        if (controls) {
            TypeRegistry::instance().callMethod(*controls, "RacePressed");
            TypeRegistry::instance().callMethod(*controls, "RightTurn");
        }
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpuNow();
        for (int i = 0; i < 600; ++i) world.tick(dt); // ten seconds of play
        double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += cpuNow() - c0;
        state.SetIterationTime(w);
        wall += w;
        simulated += 600 * dt;
    }
    state.counters["x_real_time"] = wall > 0 ? simulated / wall : 0;
    state.counters["x_real_time_cpu"] = cpu > 0 ? simulated / cpu : 0;
}
BENCHMARK(BM_HeadlessLevel1Drive)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
