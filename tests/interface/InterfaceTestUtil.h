// Shared set-up of the interface tests: every game type registered, a fresh preference store
// and settings, the hub's handlers cleared, and a 1280x720 screen.
#pragma once
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/RenderAudioTypes.h"
#include "src/GameTypes.h"
#include "src/ui/InterfaceTypes.h"
#include "src/vehicle/Constants.h"
#include "src/vehicle/SteeringWheelScript.h"
#include "src/vehicle/VehicleTypes.h"
#include "tests/publisher/PublisherTestUtil.h"

namespace iface {

inline void freshState(const std::string& tag) {
    pubtest::freshState(::testing::TempDir() + "/sw_iface_" + tag + "-" + std::to_string(::getpid()));
    registerGameTypes();
    sw::registerRenderAudioTypes();
    registerVehicleTypes();
    registerInterfaceTypes();
}

/// Records the order in which hub events are raised (and what else a test notes in between).
struct Trace {
    std::vector<std::string> seen;
    void watch() {
        sw::EventBase::setRaiseObserver([this](const sw::EventBase& e) { seen.emplace_back(e.name()); });
    }
    ~Trace() { sw::EventBase::setRaiseObserver(nullptr); }
};

} // namespace iface
