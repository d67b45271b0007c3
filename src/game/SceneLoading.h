// What the loading panels' progress sliders show: the load's progress over 0.9, clamped to 0..1
// (a loader reports 0.9 once everything is built and only the switch is left).
#pragma once
#include <algorithm>

#include "engine/core/World.h"

inline float shownLoadProgress(const sw::AsyncLoad& op) {
    return std::clamp(op.progress() / 0.9f, 0.0f, 1.0f);
}
