/*
 * Ties the map components to name strings in the type registry, each with the fields and methods
 * it offers under a name; MapManager offers none.
 */
#include "src/map/MapTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/map/FPSDisplay.h"
#include "src/map/MapController.h"
#include "src/map/MiniMapManager.h"

using namespace sw;

void registerMapTypes() {
    registerComponent<MapController>("MapController")
        .field("mainCanvas", &MapController::mainCanvas)
        .field("minimapCanvas", &MapController::minimapCanvas)
        .field("mapCamera", &MapController::mapCamera)
        .field("MainCamera", &MapController::MainCamera)
        .field("crossBtn", &MapController::crossBtn)
        .method("zoom", &MapController::zoom)
        .method("Cross", &MapController::Cross);
    registerComponent<MapManager>("MapManager");
    registerComponent<MiniMapManager>("MiniMapManager").field("target", &MiniMapManager::target);
    // Served by a lambda over smoothedDeltaTime(), so the name gives a computed value and there is
    // no member to write through.
    registerComponent<FPSDisplay>("FPSDisplay").readOnly("deltaTime", [](const FPSDisplay& f) { return f.smoothedDeltaTime(); });
}
