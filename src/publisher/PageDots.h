// The carousels' three page dots: each takes its colour; a dot the scene leaves unset is skipped.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

inline void colourPageDots(const sw::Ref<sw::Image>& dot1, const sw::Ref<sw::Image>& dot2, const sw::Ref<sw::Image>& dot3,
                           sw::Color a, sw::Color b, sw::Color c) {
    if (sw::Image* d = dot1.get()) d->color = a;
    if (sw::Image* d = dot2.get()) d->color = b;
    if (sw::Image* d = dot3.get()) d->color = c;
}
