#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"

namespace sw {

namespace {
// Never destroyed: a world that lives in a static (a tool's, a fuzzer's) tears its terrains down
// at exit, after a function's static made on the first terrain's enable would be gone.
std::vector<Terrain*>& enabledTerrains() {
    static auto* v = new std::vector<Terrain*>;
    return *v;
}
} // namespace

float Terrain::sampleHeight(Vec3 p) const {
    const TerrainData* d = terrainData.get();
    if (!d) return 0.0f;
    Vec3 local = p - transform().position();
    Vec3 s = d->size();
    if (local.x < 0 || local.z < 0 || local.x > s.x || local.z > s.z) return 0.0f;
    return d->getInterpolatedHeight(local.x / s.x, local.z / s.z);
}

Terrain* Terrain::activeTerrain() {
    World* w = World::current();
    auto& v = enabledTerrains();
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (&(*it)->world() == w) return *it;
    return nullptr;
}

void Terrain::onEnable() { enabledTerrains().push_back(this); }

void Terrain::onDisable() { std::erase(enabledTerrains(), this); }

} // namespace sw
