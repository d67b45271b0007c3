/*
 * Feeds a terrain's height array to Bullet and keeps the collision shape in step with edits.
 * Enabling subscribes to the height data and picks vertical bounds, which the signature, the shape
 * and its offset all read. A later height write arrives through the listener and either refreshes
 * the written region or, when the array or the bounds no longer fit, rebuilds the shape. Disabling
 * drops the subscription.
 */
#include "engine/terrain/TerrainCollider.h"

#include <algorithm>
#include <cstring>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/terrain/Terrain.h"

namespace sw {

TerrainData* TerrainCollider::data() const {
    if (terrainData) return terrainData.get();
    if (auto* t = getComponent<Terrain>()) return t->data();
    return nullptr;
}

void TerrainCollider::chooseBounds() {
    TerrainData* d = data();
    if (!d) return;
    const float* h = d->heightData();
    // A map has at least 2 x 2 samples, so h[0] exists to seed the lanes. At 129 x 129 there are
    // 16641 samples: 2080 rounds of eight, and one left for the tail loop.
    size_t n = static_cast<size_t>(d->heightmapResolution()) * static_cast<size_t>(d->heightmapResolution());
    // Branch-free: minmax_element's compare-and-branch cost more than the rest of a scene load.
    // Eight independent lanes let the compiler keep the scan in vector registers.
    float lo8[8], hi8[8];
    for (int k = 0; k < 8; ++k) lo8[k] = hi8[k] = h[0];
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k) {
            lo8[k] = h[i + k] < lo8[k] ? h[i + k] : lo8[k];
            hi8[k] = h[i + k] > hi8[k] ? h[i + k] : hi8[k];
        }
    for (; i < n; ++i) {
        lo8[0] = h[i] < lo8[0] ? h[i] : lo8[0];
        hi8[0] = h[i] > hi8[0] ? h[i] : hi8[0];
    }
    float lo = lo8[0], hi = hi8[0];
    for (int k = 1; k < 8; ++k) {
        lo = std::min(lo, lo8[k]);
        hi = std::max(hi, hi8[k]);
    }
    // Heights within 0..1 give -0.5..1.5; a peak of 1.4 moves the top to 1.9.
    boundsMin_ = std::min(lo, 0.0f) - 0.5f;
    boundsMax_ = std::max(hi, 1.0f) + 0.5f;
    boundsFor_ = h;
}

std::vector<float> TerrainCollider::shapeSignature() const {
    TerrainData* d = data();
    // One element can never equal the nine-element signature of a collider with data.
    if (!d) return {0};
    // The data's address goes in too: a new array needs a new shape.
    auto addr = reinterpret_cast<uintptr_t>(d->heightData());
    // A float holds whole numbers exactly only up to 2^24, so the address is split into 24-bit
    // pieces.
    Vec3 s = d->size();
    return {static_cast<float>(d->heightmapResolution()), s.x, s.y, s.z, boundsMin_, boundsMax_,
            static_cast<float>(addr & 0xffffffu), static_cast<float>((addr >> 24) & 0xffffffu),
            static_cast<float>((addr >> 48) & 0xffffu)};
}

btCollisionShape* TerrainCollider::createCustomShape(Vec3) {
    TerrainData* d = data();
    if (!d) throw std::invalid_argument("TerrainCollider has no terrain data (set terrainData or add a Terrain)");
    if (boundsFor_ != d->heightData()) chooseBounds();
    int res = d->heightmapResolution();
    auto* shape = new btHeightfieldTerrainShape(res, res, d->heightData(), boundsMin_, boundsMax_, 1, false);
    Vec3 s = d->size();
    // There is one cell fewer than samples: 129 samples over 100 m are 0.78125 m apart. The y
    // scale turns stored fractions into metres.
    shape->setLocalScaling(btVector3(s.x / static_cast<float>(res - 1), s.y, s.z / static_cast<float>(res - 1)));
    return shape;
}

Vec3 TerrainCollider::customShapeOffset() const {
    TerrainData* d = data();
    if (!d) return {};
    // Size (100, 20, 100) with bounds -0.5..1.5 gives (50, 10, 50).
    Vec3 s = d->size();
    // Bullet centres the field on its bounds; our origin is the map's corner at height 0.
    return {s.x * 0.5f, (boundsMin_ + boundsMax_) * 0.5f * s.y, s.z * 0.5f};
}

void TerrainCollider::rebuild() {
    // Needed here because createCustomShape rescans only when the array's address changes, not
    // when its values do.
    chooseBounds();
    if (auto* pw = world().findService<PhysicsWorld>()) {
        pw->rebuildCollider(*this);
        pw->syncTransforms();
    }
}

void TerrainCollider::heightsChanged(int x, int y, int w, int h) {
    TerrainData* d = data();
    if (!d || !physicsState()) return;
    int res = d->heightmapResolution();
    if (d->heightData() != boundsFor_) {
        rebuild();
        return;
    }
    const float* hd = d->heightData();
    float lo = 1e30f, hi = -1e30f;
    for (int r = y; r < y + h; ++r)
        for (int c = x; c < x + w; ++c) {
            float v = hd[static_cast<size_t>(r) * static_cast<size_t>(res) + static_cast<size_t>(c)];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (lo < boundsMin_ || hi > boundsMax_) {
        rebuild();
        return;
    }
    auto* pw = world().findService<PhysicsWorld>();
    if (!pw) return;
    Vec3 s = d->size();
    Vec3 o = transform().position();
    float cx = s.x / static_cast<float>(res - 1), cz = s.z / static_cast<float>(res - 1);
    // A sample shapes the cells on both sides of it, so the box reaches one column and row
    // further: x 10, w 3 covers columns 9 to 13.
    Vec3 mn{o.x + static_cast<float>(x - 1) * cx, o.y + boundsMin_ * s.y - 1.0f, o.z + static_cast<float>(y - 1) * cz};
    Vec3 mx{o.x + static_cast<float>(x + w) * cx, o.y + boundsMax_ * s.y + 10.0f, o.z + static_cast<float>(y + h) * cz};
    pw->refreshRegion(*this, mn, mx);
}

void TerrainCollider::subscribe() {
    TerrainData* d = data();
    if (d == listening_) return;
    unsubscribe();
    if (!d) return;
    listening_ = d;
    // The callback captures this, so it must be removed before the collider goes away.
    listenerId_ = d->addListener([this](int x, int y, int w, int h) { heightsChanged(x, y, w, h); });
}

void TerrainCollider::unsubscribe() {
    if (listening_) listening_->removeListener(listenerId_);
    listening_ = nullptr;
}

void TerrainCollider::onEnable() {
    subscribe();
    if (!data()) Log::warning("TerrainCollider on '" + gameObject().path() + "' has no terrain data; it does not collide");
    chooseBounds();
    Collider::onEnable();
}

void TerrainCollider::onDisable() {
    Collider::onDisable();
    unsubscribe();
}

} // namespace sw
