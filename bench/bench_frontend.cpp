// The window's drawing cost at 1280x720, each measured against its reference in the same run:
//   gameplay frame (level 1 drawn and swapped) against a clear-and-swap frame: goal >= 60 fps
//   and at most 4x the empty frame;
//   a 16x16 change of the terrain's heights and splat weights against uploading both maps whole
//   (257x257 heights, 64x64 weights of two layers): goal >= 20x faster.
// Needs a display: xvfb-run -a -s "-screen 0 1280x720x24" build/<dir>/bench/bench_frontend
// SW_BENCH_DATA_DIR overrides the data folder.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "engine/device/Settings.h"
#include "engine/frontend/DesktopWindow.h"
#include "engine/frontend/SceneRenderer.h"
#include "engine/frontend/TerrainRenderer.h"
#include "engine/frontend/UiRenderer.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/terrain/TerrainData.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiEventSystem.h"
#include "src/GameTypes.h"

using namespace sw;
using namespace sw::gfx;

namespace {

/// CPU time of every thread of the process (llvmpipe's rasteriser threads included), in ms:
/// steadier than wall time on a loaded machine.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

std::string dataDir() {
    const char* d = std::getenv("SW_BENCH_DATA_DIR");
    return d && *d ? d : SW_BENCH_DATA;
}

struct Session {
    std::unique_ptr<World> world;
    std::unique_ptr<DesktopWindow> window;
    std::string error;

    explicit Session(bool gameplay) {
        static bool registered = false;
        if (!registered) {
            registerGameTypes();
            registered = true;
        }
        auto prefs = std::filesystem::temp_directory_path() / "sw_bench_frontend_prefs.txt";
        PreferenceStore::setGlobal(std::make_unique<PreferenceStore>(prefs.string()));
        PreferenceStore::global().setInt("levelno", 1);
        Settings::loadGlobal(dataDir());
        world = std::make_unique<World>(WorldConfig{dataDir()});
        window = std::make_unique<DesktopWindow>(*world);
        WindowOptions o;
        o.vsync = false;
        o.audio = false;
        error = window->open(o);
        if (!error.empty() || !gameplay) return;
        if (std::string e = world->loadBuildList(); !e.empty()) error = e;
        else if (std::string e2 = world->loadSceneNow(3); !e2.empty()) error = e2;
        // Answer the opening dialogs and let the truck settle, as a player would see it.
        for (int i = 0; i < 60 && error.empty(); ++i) {
            window->frame(1.0f / 60);
            for (const char* name : {"ObjectiveOk", "SwitchSteer.2"})
                for (RectLayout* r : world->findObjectsOfType<RectLayout>())
                    if (r->gameObject().name() == name) {
                        Vec2 c = r->screenCenter();
                        world->service<UiEventSystem>().pointerDown(0, c);
                        world->service<UiEventSystem>().pointerUp(0, c);
                    }
        }
    }
};

void BM_EmptyFrame(benchmark::State& st) {
    Session s(false);
    if (!s.error.empty()) {
        st.SkipWithError(s.error.c_str());
        return;
    }
    double cpu0 = processCpuMs();
    for (auto _ : st) {
        glViewport(0, 0, s.window->width(), s.window->height());
        glClearColor(0.55f, 0.72f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        s.window->swap();
        glFinish();
    }
    st.counters["fps"] = benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
    st.counters["cpu_ms_all"] = benchmark::Counter(processCpuMs() - cpu0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameplayFrame(benchmark::State& st) {
    Session s(true);
    if (!s.error.empty()) {
        st.SkipWithError(s.error.c_str());
        return;
    }
    double cpu0 = processCpuMs();
    for (auto _ : st) {
        s.window->render();
        s.window->swap();
        glFinish();
    }
    st.counters["fps"] = benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
    st.counters["cpu_ms_all"] = benchmark::Counter(processCpuMs() - cpu0, benchmark::Counter::kAvgIterations);
    st.counters["triangles"] = s.window->scene().trianglesDrawn();
    st.counters["objects"] = static_cast<double>(s.window->scene().items().size());
    st.counters["point_lights"] = s.window->scene().lighting().pointCount;
    st.counters["ui_draws"] = s.window->ui().drawCalls();
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The gameplay terrain's maps (257 x 257 heights, 64 x 64 weights of two layers): a 16 x 16
/// change of both against uploading both whole.
void terrainUpload(benchmark::State& st, bool whole) {
    Session s(false);
    if (!s.error.empty()) {
        st.SkipWithError(s.error.c_str());
        return;
    }
    auto data = std::make_shared<TerrainData>(257, Vec3{500, 40, 500}, 64, 2);
    TerrainRenderer& tr = s.window->scene().terrain();
    tr.sync(data); // creates the maps on the GPU, first full upload
    glFinish();
    int x = 0;
    // No finish per call: an upload is done when the call returns (a copy into the mapped
    // buffers, or the driver's copy of the data); a sync point would add the same wait to both.
    for (auto _ : st) {
        if (whole) {
            tr.uploadHeights(*data, 0, 0, 257, 257);
            tr.uploadSplat(*data, 0, 0, 64, 64);
        } else {
            tr.uploadHeights(*data, x, 100, 16, 16);
            tr.uploadSplat(*data, x % 48, 20, 16, 16);
        }
        x = (x + 17) % (257 - 16 + 1);
    }
    glFinish();
}
void BM_TerrainUpload16(benchmark::State& st) { terrainUpload(st, false); }
void BM_TerrainUploadWhole(benchmark::State& st) { terrainUpload(st, true); }
BENCHMARK(BM_TerrainUpload16)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TerrainUploadWhole)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
