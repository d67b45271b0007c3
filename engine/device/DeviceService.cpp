#include "engine/device/DeviceService.h"

#include "engine/device/AdsSdk.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/DeviceConfig.h"
#include "engine/device/MainThreadQueue.h"
#include "engine/device/SecondAdsSdk.h"
#include "engine/device/VideoAdsService.h"

namespace sw {

void DeviceService::beginFrame(float unscaledDt) {
    ads::AdsSdk::instance().advanceFrame(unscaledDt);
    if (DeviceConfig::delayClock() == DelayClock::FrameTime)
        android::AndroidBridge::instance().flushUiThread();
    // Drained after the flush, so a report that a UI runnable queued by then still runs in this
    // frame.
    MainThreadQueue::instance().drain();
    VideoAdsService::instance().advance(unscaledDt);
}

void DeviceService::resetAll() {
    DeviceConfig::reset();
    ads::AdsSdk::instance().reset();
    android::AndroidBridge::instance().reset();
    // Cleared after the SDK and bridge resets, so reports queued up to then are dropped too.
    MainThreadQueue::instance().clear();
    VideoAdsService::instance().reset();
    ads2::SecondAdsSdk::instance().reset();
}

} // namespace sw
