// DeviceService: the device stand-ins' part of the frame. At the start of every frame it moves the
// adverts SDK's clock on (waiting for the SDK thread under the frame clock), lets the Android UI
// thread finish what was posted (frame clock only, so toasts are seen on a fixed frame), runs the
// reports queued for the main thread, and delivers the video-ads service's results.
#pragma once
#include "engine/core/World.h"

namespace sw {

class DeviceService : public Service {
public:
    explicit DeviceService(World&) {}
    void beginFrame(float unscaledDt) override;
    /// Puts every stand-in back to its start (tests): config, queues, toasts, scheduled work.
    static void resetAll();
};

} // namespace sw
