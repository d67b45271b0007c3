/*
 * Flips the same five objects between two opposite sets of visibility, with the time scale changed
 * alongside.
 */
#include "src/map/MapController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "src/ui/MenuSteps.h"

using namespace sw;

using menu::show;

// A missing level number reads as 0, so the minimap is left as it is.
void MapController::start() {
    // Level 3's task is found without the corner map.
    if (PreferenceStore::global().getInt("levelno", 0) == 3) show(minimapCanvas, false);
}

void MapController::zoom() {
    show(mapCamera, true);
    show(minimapCanvas, false);
    show(MainCamera, false);
    show(crossBtn, true);
    show(mainCanvas, false);
    // Zero scale halts scaled time until Cross() restores it.
    Time::setTimeScale(0.0f);
}

void MapController::Cross() {
    show(mapCamera, false);
    show(minimapCanvas, true);
    show(MainCamera, true);
    show(crossBtn, false);
    show(mainCanvas, true);
    Time::setTimeScale(1.0f);
}
