// Digging cost, as ratios measured in one run:
//   DigFrameVsIdleFrame  one frame of the gameplay loop with the bucket digging (ray, crater and
//                        splat stamps, collider refresh) against the same frame with the bucket
//                        out of the ground. Goal: ratio <= 2.
//   StampVsWholeMaps     the crater and splat stamps against writing the whole height and splat
//                        maps back (513 x 513 heights, 512 x 512 x 2 weights). Goal: ratio >= 50.
// Each iteration times both sides with the same clock; the counters give the means and ratio.
// One Release run here: dig 28.9 us / idle 23.2 us a frame (ratio 1.25); stamps 44 us against
// 6.0 ms for the whole maps (137x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"
#include "src/GameTypes.h"
#include "src/machines/Digg.h"
#include "src/machines/ExcavatorDiging.h"
#include "src/machines/ExcavatorToolsWorking.h"
#include "src/machines/ExcavatorTypes.h"
#include "src/machines/MachinesTypes.h"
#include "src/machines/TextureChanger.h"

using namespace sw;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGround = 10.0f; ///< m

// The dig point and flag are class-level, so both sides run in one world, in blocks: the bucket
// out of the ground, then pushed 1.5 m into it (the first frame after each move is not timed,
// the flag lags one frame behind the stamps).
struct Site {
    std::unique_ptr<World> world;
    Terrain* terrain = nullptr;
    Digg* digg = nullptr;
    TextureChanger* marks = nullptr;
    SceneObject* excavator = nullptr;
    Vec3 idlePos{256, kGround, 256}, digPos{};

    Site() {
        world = std::make_unique<World>(WorldConfig{SW_BENCH_DATA});
        World::setCurrent(world.get());
        SceneObject* t = world->createObject("Terrain");
        t->setTag("terrain");
        terrain = t->addComponent<Terrain>();
        terrain->terrainData = TerrainData::fromJson(
            {{"resolution", 513}, {"size", {512, 20, 512}}, {"alphamapResolution", 512}, {"alphamapLayers", 2}, {"generator", {{"type", "flat"}, {"height", kGround}}}},
            ".");
        t->addComponent<TerrainCollider>();
        SceneObject* d = world->createObject("Digg");
        digg = d->addComponent<Digg>();
        digg->DiggTexture = Texture::load(SW_BENCH_DATA, "crater.pgm");
        digg->DepthofDigg = 0.001f;
        marks = d->addComponent<TextureChanger>();
        marks->tex = Texture::load(SW_BENCH_DATA, "crater_stamp.pgm");
        excavator = world->instantiate("Excavator", idlePos, Quat::identity());
        if (!excavator) return;
        excavator->setTag("Vehicle");
        world->tick(kFrame);
        float bucketY = excavator->getComponent<ExcavatorToolsWorking>()->scoopTool->transform().position().y;
        digPos = idlePos + Vec3{0, kGround - 1.5f - bucketY, 0};
    }
    double frames(Vec3 pos, int n) {
        excavator->transform().setPosition(pos);
        world->tick(kFrame);
        auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < n; ++k) world->tick(kFrame);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    /// Ground back to where it was (outside the timing), so the bucket stays under it.
    void refill() { terrain->data()->setHeights(0, 0, digg->saved); }
};

void setUp() {
    registerGameTypes();
    registerMachinesTypes();
    registerExcavatorTypes();
    Application::setPlatform(RuntimePlatform::Desktop);
    Log::setEcho(false);
}

void BM_DigFrameVsIdleFrame(benchmark::State& state) {
    setUp();
    Site site;
    if (!site.excavator) {
        state.SkipWithError("the Excavator template did not load");
        return;
    }
    constexpr int kBlock = 20;
    double idleUs = 0, digUs = 0;
    int64_t n = 0;
    for (auto _ : state) {
        idleUs += site.frames(site.idlePos, kBlock);
        if (ExcavatorDiging::isdigg) {
            state.SkipWithError("the bucket out of the ground digs");
            return;
        }
        digUs += site.frames(site.digPos, kBlock);
        if (!ExcavatorDiging::isdigg) {
            state.SkipWithError("the bucket in the ground does not dig");
            return;
        }
        site.refill();
        Log::clear();
        n += kBlock;
    }
    state.counters["idle_us"] = idleUs / static_cast<double>(n);
    state.counters["dig_us"] = digUs / static_cast<double>(n);
    state.counters["ratio"] = digUs / idleUs;
}
BENCHMARK(BM_DigFrameVsIdleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_StampVsWholeMaps(benchmark::State& state) {
    setUp();
    Site site;
    TerrainData* d = site.terrain->data();
    Heights2D heights = d->getHeights(0, 0, d->heightmapWidth(), d->heightmapHeight());
    Alphas3D splat = d->getAlphamaps(0, 0, d->alphamapWidth(), d->alphamapHeight());
    ExcavatorDiging::hitPoint = {200, kGround, 300};
    double stampUs = 0, wholeUs = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        site.digg->stamp();
        site.marks->stamp();
        auto t1 = std::chrono::steady_clock::now();
        d->setHeights(0, 0, heights);
        d->setAlphamaps(0, 0, splat);
        auto t2 = std::chrono::steady_clock::now();
        stampUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        wholeUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
        ++n;
    }
    state.counters["stamp_us"] = stampUs / static_cast<double>(n);
    state.counters["whole_us"] = wholeUs / static_cast<double>(n);
    state.counters["speedup"] = wholeUs / stampUs;
}
BENCHMARK(BM_StampVsWholeMaps)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
