// ExcavatorDiging: on the bucket. Casts a ray up from the bucket to find the terrain above it
// (the bucket is under the ground while digging) and publishes the dig point; fills the bucket
// while it is held up, pours when it is tipped, and counts one excavator task for a load poured
// inside the truck's loading volume (tag "dumpertrigger"). While the bucket's trigger is in the
// terrain its tool colliders become triggers, so the bucket can sink into the ground.
//
// Children of the bucket, by index: 0 the pouring effect, 1 the holder of the tool colliders,
// 2 the sand load.
#pragma once
#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

class ExcavatorDiging : public sw::Component {
public:
    sw::RaycastHit hit;
    static inline sw::Vec3 hitPoint{};
    static inline bool isdigg = false;
    sw::Ref<sw::SceneObject> particles;
    sw::Ref<sw::SceneObject> sand;
    sw::Ref<sw::SceneObject> toolColliders;
    bool fillingSand = false;

    void StopParticles();
    void LevelComplete();

    void start() override;
    void update() override;
    void onTriggerStay(sw::Collider& other) override;
    void onTriggerEnter(sw::Collider& other) override;
    void onTriggerExit(sw::Collider& other) override;

private:
    void setToolTriggers(bool on);
};
