// RayBehavior: one light-beam ray, a two-point line from a source to a target object, shifted by
// a random offset and faded by its object's legacy animation (state "RayAlphaCurve" writes
// AlphaCurve). The end points are worked out only after ResetRay, so a ray does not follow its
// source or target when they move.
#pragma once
#include "engine/anim/LegacyAnimation.h"
#include "engine/core/Component.h"
#include "engine/render/LineRenderer.h"

class RayBehavior : public sw::Component {
public:
    sw::Ref<sw::SceneObject> BeginLocation;
    sw::Ref<sw::SceneObject> EndLocation;
    sw::Color BeginColor = sw::Color::white(); ///< its alpha is replaced by AlphaCurve
    sw::Color EndColor = sw::Color::white();   ///< its alpha is replaced by AlphaCurve
    sw::Vec3 PositionRange{};                  ///< m, half-extent per axis of the random offset
    float WidthA = 1.0f;                       ///< m, at the start
    float WidthB = 1.0f;                       ///< m, at the end
    float RadiusA = 1.0f;                      ///< offset scale at the start
    float RadiusB = 1.0f;                      ///< offset scale at the end
    float AlphaCurve = 0.0f;                   ///< written by the animation
    float FadeSpeed = 1.0f;                    ///< playback speed of "RayAlphaCurve"

    /// A new random offset; the line is recomputed at the next frame.
    void ResetRay();
    void UpdateLineData();

    sw::Vec3 offset() const { return Offset; }

    void start() override;
    void update() override;

private:
    sw::Ref<sw::LineRenderer> Line;
    sw::Ref<sw::LegacyAnimation> Anim;
    bool changed = true;
    sw::Vec3 Offset{};
};
