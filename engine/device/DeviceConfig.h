// DeviceConfig: how the simulated phone and advert networks answer in this run. Tests, play
// scripts (`advert ready BOOL`, `advert outcome X`) and data/settings.json set it; the stand-ins
// read it (also from their own threads, hence atomics).
//
// Delays: with the frame clock (the default, headless runs and tests) the adverts SDK counts its
// delays in the frame time the main thread hands it each frame and finishes that work before the
// frame goes on, so a run is repeatable; with the real-time clock (window runs) it counts wall time.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sw {

/// What the player does with a full-screen advert once it shows.
enum class AdvertOutcome {
    Watched, ///< to the end: a rewarded video grants its reward, the video-ads service says finished
    Skipped, ///< skipped before the end: no reward, the video-ads service says skipped
    Failed,  ///< the advert could not be shown
    Closed,  ///< closed early by the player: no reward (the video-ads service reports it as skipped)
};

enum class DelayClock { FrameTime,
                        RealTime };

struct DeviceSettings; // engine/device/Settings.h

class DeviceConfig {
public:
    /// Both advert sources have adverts to give (loads fill, the video-ads placement is ready).
    /// Not ready: nothing is offered, also an advert that had loaded before.
    static void setAdvertReady(bool ready);
    /// Only the adverts SDK (interstitial and rewarded-video loads).
    static void setAdsSdkReady(bool ready);
    static bool adsSdkReady();
    /// Only the video-ads service's placements.
    static void setVideoAdsReady(bool ready);
    static bool videoAdsReady();

    static void setAdvertOutcome(AdvertOutcome outcome);
    /// "watched", "skipped", "failed" or "closed"; throws std::invalid_argument naming the choices.
    static void setAdvertOutcome(std::string_view outcome);
    static AdvertOutcome advertOutcome();
    static std::optional<AdvertOutcome> parseOutcome(std::string_view text);
    static const char* outcomeName(AdvertOutcome outcome);

    /// Seconds from a load request to its result (>= 0).
    static void setLoadDelay(float seconds);
    static float loadDelay();
    /// Seconds an advert stays on screen before its result (>= 0).
    static void setShowDuration(float seconds);
    static float showDuration();

    static void setDelayClock(DelayClock clock);
    static DelayClock delayClock();

    /// Values of the "device" block of data/settings.json.
    static void apply(const DeviceSettings& s);
    /// Defaults: both ready, watched, no delays, frame clock.
    static void reset();
};

} // namespace sw
