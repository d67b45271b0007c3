#include "src/map/MapController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"

using namespace sw;

namespace {
void setActive(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->setActive(on);
}
} // namespace

void MapController::start() {
    // Level 3's task is found without the corner map.
    if (PreferenceStore::global().getInt("levelno", 0) == 3) setActive(minimapCanvas, false);
}

void MapController::zoom() {
    setActive(mapCamera, true);
    setActive(minimapCanvas, false);
    setActive(MainCamera, false);
    setActive(crossBtn, true);
    setActive(mainCanvas, false);
    Time::setTimeScale(0.0f);
}

void MapController::Cross() {
    setActive(mapCamera, false);
    setActive(minimapCanvas, true);
    setActive(MainCamera, true);
    setActive(crossBtn, false);
    setActive(mainCanvas, true);
    Time::setTimeScale(1.0f);
}
