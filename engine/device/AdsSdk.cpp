#include "engine/device/AdsSdk.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/device/MainThreadQueue.h"

namespace sw::ads {

// --- clients -------------------------------------------------------------------------------------

bool FullScreenAd::isLoaded() const {
    std::lock_guard lock(mutex_);
    // While the network is set to have nothing, a loaded advert is not offered either.
    return state_ == AdState::Loaded && DeviceConfig::adsSdkReady();
}
AdState FullScreenAd::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}
bool FullScreenAd::created() const {
    std::lock_guard lock(mutex_);
    return created_;
}
std::string FullScreenAd::unitId() const {
    std::lock_guard lock(mutex_);
    return unitId_;
}
int FullScreenAd::loadRequests() const {
    std::lock_guard lock(mutex_);
    return loadRequests_;
}
int FullScreenAd::shows() const {
    std::lock_guard lock(mutex_);
    return shows_;
}

void FullScreenAd::markCreated(std::string unitId) {
    std::lock_guard lock(mutex_);
    created_ = true;
    if (!rewarded_)
        unitId_ = std::move(unitId);
}

void FullScreenAd::requestLoad(std::string unitId) {
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        ++loadRequests_;
        // A client that was not created, or already has or shows an advert, ignores the request.
        if (!created_ || state_ != AdState::Empty)
            return;
        state_ = AdState::Loading;
        unitId_ = std::move(unitId);
        generation = ++loadGeneration_;
    }
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    AdsSdk::instance().schedule(DeviceConfig::loadDelay(), [self, generation] {
        if (auto s = self.lock())
            s->finishLoad(generation);
    });
}

void FullScreenAd::finishLoad(uint64_t generation) {
    AdError err;
    bool ok;
    {
        std::lock_guard lock(mutex_);
        if (generation != loadGeneration_ || state_ != AdState::Loading)
            return;
        if (unitId_.empty())
            err = {1, "Invalid request: the unit id is empty"};
        else if (!DeviceConfig::adsSdkReady())
            err = {3, "No fill"};
        ok = err.code == 0;
        state_ = ok ? AdState::Loaded : AdState::Empty;
    }
    if (ok)
        OnAdLoaded.fire();
    else
        OnAdFailedToLoad.fire(err);
}

void FullScreenAd::requestShow() {
    AdvertOutcome outcome;
    {
        std::lock_guard lock(mutex_);
        if (state_ != AdState::Loaded || !DeviceConfig::adsSdkReady())
            return;
        state_ = AdState::Showing;
        ++shows_;
        outcome = DeviceConfig::advertOutcome();
    }
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    AdsSdk& sdk = AdsSdk::instance();
    if (outcome == AdvertOutcome::Failed) {
        sdk.schedule(0.0f, [self] {
            if (auto s = self.lock())
                s->finishShow(AdvertOutcome::Failed);
        });
        return;
    }
    sdk.schedule(0.0f, [self] {
        if (auto s = self.lock())
            s->OnAdOpening.fire();
    });
    sdk.schedule(DeviceConfig::showDuration(), [self, outcome] {
        if (auto s = self.lock())
            s->finishShow(outcome);
    });
}

void FullScreenAd::finishShow(AdvertOutcome outcome) {
    {
        std::lock_guard lock(mutex_);
        state_ = AdState::Empty;
    }
    if (outcome == AdvertOutcome::Failed) {
        OnAdFailedToShow.fire(AdError{0, "The ad could not be shown"});
        return;
    }
    if (outcome == AdvertOutcome::Watched && rewarded_)
        static_cast<RewardedVideoClient*>(this)->OnAdRewarded.fire(Reward{"reward", 1.0});
    OnAdClosed.fire();
}

// --- the SDK -----------------------------------------------------------------------------------

AdsSdk& AdsSdk::instance() {
    static AdsSdk sdk;
    return sdk;
}

AdsSdk::AdsSdk() : start_(std::chrono::steady_clock::now()) {
    // Listeners post to the queue from this SDK's thread: the queue must outlive it.
    MainThreadQueue::instance();
}

AdsSdk::~AdsSdk() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

std::shared_ptr<InterstitialClient> AdsSdk::buildInterstitialClient() {
    if (!Application::isAndroid())
        return nullptr;
    return std::make_shared<InterstitialClient>();
}

std::shared_ptr<RewardedVideoClient> AdsSdk::buildRewardedVideoClient() {
    if (!Application::isAndroid())
        return nullptr;
    return std::make_shared<RewardedVideoClient>();
}

void AdsSdk::ensureThread() {
    if (thread_.joinable())
        return;
    thread_ = std::thread([this] { loop(); });
    threadId_ = thread_.get_id();
}

double AdsSdk::realNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void AdsSdk::schedule(float delay, std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        ensureThread();
        bool frameClock = DeviceConfig::delayClock() == DelayClock::FrameTime;
        double now = frameClock ? frameNow_ : realNow();
        timers_.push_back(Timer{now + std::max(0.0f, delay), ++seq_, frameClock, std::move(fn)});
    }
    cv_.notify_all();
}

std::vector<AdsSdk::Timer> AdsSdk::takeDue(bool frameClock, double now) {
    std::vector<Timer> due;
    auto it = std::stable_partition(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return !(t.frameClock == frameClock && t.due <= now + 1e-9);
    });
    std::move(it, timers_.end(), std::back_inserter(due));
    timers_.erase(it, timers_.end());
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    return due;
}

void AdsSdk::loop() {
    std::unique_lock lock(mutex_);
    auto runAll = [&](std::vector<Timer>& due) {
        lock.unlock();
        for (auto& t : due)
            t.fn();
        due.clear(); // released here, on this thread
        lock.lock();
    };
    for (;;) {
        if (stop_)
            return;
        auto due = takeDue(false, realNow());
        if (!due.empty()) {
            runAll(due);
            continue;
        }
        if (tickDone_ != tickRequested_) {
            // The main thread moved the frame clock on and found work due by then. Work that
            // becomes due by running (a zero-delay report) runs in the same frame.
            for (;;) {
                auto d = takeDue(true, frameNow_);
                if (d.empty())
                    break;
                runAll(d);
            }
            tickDone_ = tickRequested_;
            ackCv_.notify_all();
            continue;
        }
        double next = -1;
        for (const auto& t : timers_)
            if (!t.frameClock && (next < 0 || t.due < next))
                next = t.due;
        // Every change (a new timer, a tick, stop) notifies under the same mutex; the loop rechecks.
        if (next < 0) {
            cv_.wait(lock);
        } else {
            auto until = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(next));
            cv_.wait_until(lock, until);
        }
    }
}

bool AdsSdk::frameWorkDue() const {
    for (const auto& t : timers_)
        if (t.frameClock && t.due <= frameNow_ + 1e-9)
            return true;
    return false;
}

void AdsSdk::advanceFrame(float dt) {
    if (DeviceConfig::delayClock() != DelayClock::FrameTime)
        return;
    std::unique_lock lock(mutex_);
    frameNow_ += dt;
    // Most frames have nothing due: the SDK thread is woken (and waited for) only when it has
    // work, so a frame costs no thread round trip.
    if (!thread_.joinable() || !frameWorkDue())
        return;
    uint64_t mine = ++tickRequested_;
    cv_.notify_all();
    ackCv_.wait(lock, [&] { return tickDone_ >= mine || stop_; });
}

void AdsSdk::reset() {
    std::lock_guard lock(mutex_);
    timers_.clear();
    frameNow_ = 0;
}

std::thread::id AdsSdk::sdkThreadId() const {
    std::lock_guard lock(mutex_);
    return threadId_;
}

uint64_t AdsSdk::handOffs() const {
    std::lock_guard lock(mutex_);
    return tickRequested_;
}

size_t AdsSdk::pendingWork() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

} // namespace sw::ads
