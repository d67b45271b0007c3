#include "src/decor/RayBehavior.h"

#include "engine/app/Application.h"

using namespace sw;

void RayBehavior::ResetRay() {
    // Drawn in the order x, y, z from the game's one generator, so a seeded run repeats.
    float x = Random::range(-PositionRange.x, PositionRange.x);
    float y = Random::range(-PositionRange.y, PositionRange.y);
    float z = Random::range(-PositionRange.z, PositionRange.z);
    Offset = {x, y, z};
    changed = true;
}

void RayBehavior::start() {
    Line = getComponent<LineRenderer>();
    Anim = getComponent<LegacyAnimation>();
    if (Anim) Anim->setSpeed("RayAlphaCurve", FadeSpeed);
}

void RayBehavior::update() {
    if (changed) {
        changed = false;
        UpdateLineData();
    }
    if (!Line) return;
    Line->startColor = {BeginColor.r, BeginColor.g, BeginColor.b, AlphaCurve};
    Line->endColor = {EndColor.r, EndColor.g, EndColor.b, AlphaCurve};
}

void RayBehavior::UpdateLineData() {
    if (!Line) return;
    if (Line->positionCount() != 2) Line->positions.resize(2);
    // A missing end leaves that point where it was.
    if (BeginLocation) Line->setPosition(0, BeginLocation->transform().position() + Offset * RadiusA);
    if (EndLocation) Line->setPosition(1, EndLocation->transform().position() + Offset * RadiusB);
    Line->startWidth = WidthA;
    Line->endWidth = WidthB;
}
