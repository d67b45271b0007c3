/*
 * Simulates video adverts with a queue that runs on frame time. show() settles the result at once
 * and queues it, and advance() counts it down and calls back when it is due. While a real show is
 * queued, showing_ makes isReady() false, so at most one runs at a time.
 */
#include "engine/device/VideoAdsService.h"

#include <algorithm>

#include "engine/device/DeviceConfig.h"

namespace sw {

VideoAdsService& VideoAdsService::instance() {
    static VideoAdsService s;
    return s;
}

void VideoAdsService::initialize(std::string gameId, bool testMode) {
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    initialized_ = true;
}

bool VideoAdsService::isReady() const {
    return initialized_ && !gameId_.empty() && !showing_ && DeviceConfig::videoAdsReady();
}

bool VideoAdsService::isReady(std::string_view) const {
    return isReady();
}

void VideoAdsService::show(std::string_view placementId, std::function<void(ShowResult)> onResult) {
    if (!isReady()) {
        // A refused request is queued too, so its callback also comes from advance(); with no time
        // left it fires on the next call.
        pending_.push_back({std::move(onResult), ShowResult::Failed, 0.0f, true, false});
        return;
    }
    ShowResult r = ShowResult::Finished;
    switch (DeviceConfig::advertOutcome()) {
    case AdvertOutcome::Watched:
        r = ShowResult::Finished;
        break;
    case AdvertOutcome::Skipped:
    case AdvertOutcome::Closed:
        r = ShowResult::Skipped;
        break;
    case AdvertOutcome::Failed:
        r = ShowResult::Failed;
        break;
    }
    showing_ = true;
    shown_.emplace_back(placementId);
    float d = r == ShowResult::Failed ? 0.0f : DeviceConfig::showDuration();
    pending_.push_back({std::move(onResult), r, d, true, true});
}

void VideoAdsService::advance(float unscaledDt) {
    if (pending_.empty())
        return;
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The first advance() after a request takes no time off: a 1 s show with steps of 0.5 s
        // ends on the third call.
        if (it->waitOneFrame) {
            it->waitOneFrame = false; // the frame after the request counts from here
        } else {
            it->remaining -= unscaledDt;
        }
        if (it->remaining <= 1e-6f) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // showing_ and the queue are settled before callbacks run, so a callback may call show() again
    // without disturbing the loop above.
    showing_ = std::any_of(pending_.begin(), pending_.end(), [](const Pending& p) { return p.onScreen; });
    for (auto& p : due)
        if (p.onResult)
            p.onResult(p.result);
}

void VideoAdsService::reset() {
    initialized_ = false;
    testMode_ = false;
    showing_ = false;
    gameId_.clear();
    // Waiting callbacks are dropped without being called.
    pending_.clear();
    shown_.clear();
}

} // namespace sw
