// AdsSdk: a stand-in for the adverts SDK. Its interstitial and rewarded-video clients load with a
// request, say whether they are loaded, show, and report (loaded, failed, opening, rewarded,
// closed) from the SDK's own thread, as the real SDK reports from the Android side. Listeners must
// therefore hand game work to the main thread (MainThreadQueue).
//
// What an advert does is DeviceConfig's: a load fills when the SDK is "ready" and the unit id is
// set, after loadDelay(); while the SDK is not ready a loaded advert counts as not loaded and does
// not show (it is offered again once ready); a show lasts showDuration() and then, by the outcome:
//   watched           rewarded (rewarded-video clients only), then closed
//   skipped, closed   closed (no reward)
//   failed            failed-to-show at once (no closed report)
// After a show the client is empty again until the next load.
//
// Delays: with DelayClock::FrameTime the clock is the frame time that advanceFrame() adds; when
// that makes work due, advanceFrame() wakes the SDK thread and returns only once it has done
// everything due by then: loads and reports land on fixed frames, and frames with nothing due
// cost no hand-off. With DelayClock::RealTime the SDK thread counts wall time.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/device/DeviceConfig.h"

namespace sw::ads {

/// The request every load takes; the builder's empty request is all the game uses.
struct AdRequest {
    class Builder {
    public:
        AdRequest build() const { return AdRequest{}; }
    };
};

struct Reward {
    std::string type;
    double amount = 0;
};

struct AdError {
    int code = 0;
    std::string message;
};

/// Listeners of one report kind. add/remove on any thread; fire calls a snapshot without locks held.
template <class... A> class SdkEvent {
public:
    void add(const void* key, std::function<void(A...)> fn) {
        std::lock_guard lock(mutex_);
        list_.emplace_back(key, std::move(fn));
    }
    /// Removes every listener added under `key`.
    void remove(const void* key) {
        std::lock_guard lock(mutex_);
        std::erase_if(list_, [key](const auto& e) { return e.first == key; });
    }
    size_t count() const {
        std::lock_guard lock(mutex_);
        return list_.size();
    }
    void fire(A... a) const {
        std::vector<std::pair<const void*, std::function<void(A...)>>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = list_;
        }
        for (auto& e : snapshot)
            e.second(a...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<const void*, std::function<void(A...)>>> list_;
};

enum class AdState { Empty,
                     Loading,
                     Loaded,
                     Showing };

/// What interstitial and rewarded-video clients share.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    bool isLoaded() const;
    AdState state() const;
    bool created() const;
    std::string unitId() const;
    /// Load requests and shows asked for so far (tests).
    int loadRequests() const;
    int shows() const;

    SdkEvent<> OnAdLoaded;
    SdkEvent<const AdError&> OnAdFailedToLoad;
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdClosed;
    SdkEvent<const AdError&> OnAdFailedToShow;

protected:
    explicit FullScreenAd(bool rewarded) : rewarded_(rewarded) {}
    void markCreated(std::string unitId);
    void requestLoad(std::string unitId);
    void requestShow();

private:
    friend class AdsSdk;
    void finishLoad(uint64_t generation);
    void finishShow(AdvertOutcome outcome);

    const bool rewarded_;
    mutable std::mutex mutex_;
    bool created_ = false;
    AdState state_ = AdState::Empty;
    std::string unitId_;
    uint64_t loadGeneration_ = 0;
    int loadRequests_ = 0;
    int shows_ = 0;
};

class InterstitialClient : public FullScreenAd {
public:
    InterstitialClient() : FullScreenAd(false) {}
    void create(std::string unitId) { markCreated(std::move(unitId)); }
    void loadAd(const AdRequest&) { requestLoad(unitId()); }
    void show() { requestShow(); }
};

class RewardedVideoClient : public FullScreenAd {
public:
    RewardedVideoClient() : FullScreenAd(true) {}
    void create() { markCreated(""); }
    void loadAd(const AdRequest&, std::string unitId) { requestLoad(std::move(unitId)); }
    void show() { requestShow(); }

    SdkEvent<const Reward&> OnAdRewarded;

private:
    friend class FullScreenAd;
};

enum class AdSize { Banner,
                    SmartBanner };
enum class AdPosition { Top,
                        Bottom };

/// A banner view: main-thread state only (nothing in the game creates one).
class BannerView {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position)
        : unitId_(std::move(unitId)), size_(size), position_(position) {}
    void loadAd(const AdRequest&) { loaded_ = !unitId_.empty() && DeviceConfig::adsSdkReady(); }
    void show() { visible_ = true; }
    void hide() { visible_ = false; }
    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool visible_ = false;
};

class AdsSdk {
public:
    static AdsSdk& instance();
    ~AdsSdk();

    /// The client factory: the SDK's clients are its Android ones, so off Android these give none.
    std::shared_ptr<InterstitialClient> buildInterstitialClient();
    std::shared_ptr<RewardedVideoClient> buildRewardedVideoClient();

    /// Main thread, once a frame (DeviceService): with the frame clock, advances the SDK's clock by
    /// `dt` and, when work is due by then, waits until the SDK thread has run it.
    void advanceFrame(float dt);
    /// Drops everything scheduled and restarts the frame clock (tests).
    void reset();
    std::thread::id sdkThreadId() const;
    /// Work scheduled and not yet run.
    size_t pendingWork() const;
    /// Frames on which advanceFrame() woke the SDK thread and waited for it (tests).
    uint64_t handOffs() const;

    /// Runs `fn` on the SDK thread after `delay` seconds of the configured clock (any thread).
    void schedule(float delay, std::function<void()> fn);

private:
    struct Timer {
        double due;
        uint64_t seq;
        bool frameClock;
        std::function<void()> fn;
    };
    AdsSdk();
    void ensureThread();
    void loop();
    double realNow() const;
    /// Pops the timers due now (lock held), in due then request order.
    std::vector<Timer> takeDue(bool frameClock, double now);
    /// A frame-clock timer is due at frameNow_ (lock held).
    bool frameWorkDue() const;

    mutable std::mutex mutex_;
    std::condition_variable cv_, ackCv_;
    std::vector<Timer> timers_;
    uint64_t seq_ = 0;
    double frameNow_ = 0; ///< the frame clock, seconds
    uint64_t tickRequested_ = 0, tickDone_ = 0;
    bool stop_ = false;
    std::thread::id threadId_;
    std::thread thread_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace sw::ads
