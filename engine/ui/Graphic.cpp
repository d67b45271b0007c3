/*
 * Tracks an enabled graphic in UiEventSystem; disabling does nothing when that service is absent.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/UiEventSystem.h"

namespace sw {

void Graphic::onEnable() { world().service<UiEventSystem>().trackGraphic(this, true); }

void Graphic::onDisable() {
    if (auto* es = world().findService<UiEventSystem>()) es->trackGraphic(this, false);
}

} // namespace sw
