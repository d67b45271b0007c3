// LightBeamsControlScript: spawns NumRays light-beam rays from a template, one after another
// over TimeToSpawnAll seconds (the first at once), each a RayBehavior from the source to the
// target object. It never destroys them: the rays live on as scene objects of their own.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "src/decor/RayBehavior.h"

class LightBeamsControlScript : public sw::Component {
public:
    sw::Ref<sw::SceneObject> SourceObject;
    sw::Ref<sw::SceneObject> TargetObject;
    std::string RayTemplate;        ///< template under data/templates/; carries a RayBehavior
    sw::Color RayColor{0, 0, 0, 0}; ///< both ends of every ray
    sw::Vec3 PositionRange{};       ///< m, half-extent per axis of each ray's random offset
    float RadiusA = 0.0f;           ///< offset scale at the source end
    float RadiusB = 0.0f;           ///< offset scale at the target end
    float WidthA = 0.0f;            ///< m, line width at the source end
    float WidthB = 0.0f;            ///< m, line width at the target end
    float FadeSpeed = 1.0f;         ///< playback speed of each ray's fade
    int NumRays = 10;

    int spawned() const { return Spawned; }
    /// The spawned rays in spawn order (entries stay empty where a template had no RayBehavior).
    const std::vector<sw::Ref<RayBehavior>>& spawnedRays() const { return rays; }

    void start() override;
    void update() override;

private:
    void Spawn();

    int Spawned = 0;
    float TimeToSpawnAll = 3.0f; ///< s
    float spawnInterval = 1.0f;  ///< s, TimeToSpawnAll / NumRays from the first frame
    float currentCountdown = 0.0f;
    std::vector<sw::Ref<RayBehavior>> rays;
};
