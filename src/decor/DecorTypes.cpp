/*
 * Describes the decoration components to the type registry, giving scene files and templates names
 * for their public settings. Private timing and cache members are left out, so they cannot be set
 * from data. LookAtCameraBehaviour and AlphaButtonClickMask are registered by name alone, as they
 * find what they work on at run time.
 */
#include "src/decor/DecorTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/decor/AlphaButtonClickMask.h"
#include "src/decor/LightBeamsControlScript.h"
#include "src/decor/LookAtBehaviour.h"
#include "src/decor/LookAtCameraBehaviour.h"
#include "src/decor/RayBehavior.h"
#include "src/decor/RotateBehaviour.h"
#include "src/decor/ScrollBehaviour.h"

using namespace sw;

void registerDecorTypes() {
    // TimeToSpawnAll is not exposed, so NumRays alone sets the spawn rate from data. Its range
    // also bounds the list that start allocates. Spawned is readable only, through the accessor,
    // because update uses it to decide when to stop.
    registerComponent<LightBeamsControlScript>("LightBeamsControlScript")
        .field("SourceObject", &LightBeamsControlScript::SourceObject)
        .field("TargetObject", &LightBeamsControlScript::TargetObject)
        .field("RayTemplate", &LightBeamsControlScript::RayTemplate)
        .field("RayColor", &LightBeamsControlScript::RayColor)
        .field("PositionRange", &LightBeamsControlScript::PositionRange)
        .field("RadiusA", &LightBeamsControlScript::RadiusA)
        .field("RadiusB", &LightBeamsControlScript::RadiusB)
        .field("WidthA", &LightBeamsControlScript::WidthA)
        .range(0.0, 1e4)
        .field("WidthB", &LightBeamsControlScript::WidthB)
        .range(0.0, 1e4)
        .field("FadeSpeed", &LightBeamsControlScript::FadeSpeed)
        .field("NumRays", &LightBeamsControlScript::NumRays)
        .range(0, 10000)
        .readOnly("Spawned", [](const LightBeamsControlScript& s) { return s.spawned(); });
    // On rays made by LightBeamsControlScript, Spawn overwrites these fields after instantiating
    // the template, all but AlphaCurve, which therefore keeps the template's value. The width
    // ranges match those of the spawner, so a width valid there is valid here.
    registerComponent<RayBehavior>("RayBehavior")
        .field("BeginLocation", &RayBehavior::BeginLocation)
        .field("EndLocation", &RayBehavior::EndLocation)
        .field("BeginColor", &RayBehavior::BeginColor)
        .field("EndColor", &RayBehavior::EndColor)
        .field("PositionRange", &RayBehavior::PositionRange)
        .field("WidthA", &RayBehavior::WidthA)
        .range(0.0, 1e4)
        .field("WidthB", &RayBehavior::WidthB)
        .range(0.0, 1e4)
        .field("RadiusA", &RayBehavior::RadiusA)
        .field("RadiusB", &RayBehavior::RadiusB)
        .field("AlphaCurve", &RayBehavior::AlphaCurve)
        .field("FadeSpeed", &RayBehavior::FadeSpeed)
        .method("ResetRay", &RayBehavior::ResetRay)
        .method("UpdateLineData", &RayBehavior::UpdateLineData);
    registerComponent<RotateBehaviour>("RotateBehaviour").field("RotationAmount", &RotateBehaviour::RotationAmount);
    // Target is a Transform reference, while the beam ends above refer to whole scene objects.
    registerComponent<LookAtBehaviour>("LookAtBehaviour").field("Target", &LookAtBehaviour::Target);
    // No fields: it asks for the main camera on every update.
    registerComponent<LookAtCameraBehaviour>("LookAtCameraBehaviour");
    registerComponent<ScrollBehaviour>("ScrollBehaviour")
        .field("materialIndex", &ScrollBehaviour::materialIndex)
        .field("uvAnimationRate", &ScrollBehaviour::uvAnimationRate)
        .field("textureName", &ScrollBehaviour::textureName);
    // No fields: start takes the Image from the same object.
    registerComponent<AlphaButtonClickMask>("AlphaButtonClickMask");
}
