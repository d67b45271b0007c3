/*
 * Keeps the simulated phone's answers in file-wide atomics, so setters on one thread and readers
 * on another need no lock. A setter that can refuse a value does so before storing it, so a
 * refused value throws and leaves the old one in place. Each value is stored on its own, so a
 * reader on another thread may see one part of a joint change, as in apply(), before the rest.
 */
#include "engine/device/DeviceConfig.h"

#include <atomic>
#include <stdexcept>

#include "engine/device/Settings.h"

namespace sw {

namespace {
std::atomic<bool> gSdkReady{true};
std::atomic<bool> gVideoReady{true};
// The enums are held as int and cast back on reading; only the typed setters write here, so the
// cast gives back an enumerator that was put in.
std::atomic<int> gOutcome{static_cast<int>(AdvertOutcome::Watched)};
std::atomic<float> gLoadDelay{0.0f};
std::atomic<float> gShowDuration{0.0f};
std::atomic<int> gClock{static_cast<int>(DelayClock::FrameTime)};

float nonNegative(float s, const char* what) {
    // Written as a negated >= so that NaN, which fails the comparison, is refused along with
    // negatives; 0 passes.
    if (!(s >= 0.0f))
        throw std::invalid_argument(std::string(what) + " must be a number >= 0");
    return s;
}
} // namespace

void DeviceConfig::setAdvertReady(bool ready) {
    gSdkReady = ready;
    gVideoReady = ready;
}
void DeviceConfig::setAdsSdkReady(bool ready) {
    gSdkReady = ready;
}
bool DeviceConfig::adsSdkReady() {
    return gSdkReady;
}
void DeviceConfig::setVideoAdsReady(bool ready) {
    gVideoReady = ready;
}
bool DeviceConfig::videoAdsReady() {
    return gVideoReady;
}

void DeviceConfig::setAdvertOutcome(AdvertOutcome outcome) {
    gOutcome = static_cast<int>(outcome);
}

void DeviceConfig::setAdvertOutcome(std::string_view outcome) {
    auto o = parseOutcome(outcome);
    if (!o)
        throw std::invalid_argument("advert outcome must be watched, skipped, failed or closed, got '" +
                                    std::string(outcome) + "'");
    setAdvertOutcome(*o);
}

AdvertOutcome DeviceConfig::advertOutcome() {
    return static_cast<AdvertOutcome>(gOutcome.load());
}

// The match is exact and case-sensitive: "Watched" gives nullopt, which the text setter turns into
// its exception.
std::optional<AdvertOutcome> DeviceConfig::parseOutcome(std::string_view text) {
    if (text == "watched")
        return AdvertOutcome::Watched;
    if (text == "skipped")
        return AdvertOutcome::Skipped;
    if (text == "failed")
        return AdvertOutcome::Failed;
    if (text == "closed")
        return AdvertOutcome::Closed;
    return std::nullopt;
}

const char* DeviceConfig::outcomeName(AdvertOutcome outcome) {
    switch (outcome) {
    case AdvertOutcome::Watched:
        return "watched";
    case AdvertOutcome::Skipped:
        return "skipped";
    case AdvertOutcome::Failed:
        return "failed";
    case AdvertOutcome::Closed:
        return "closed";
    }
    return "?";
}

void DeviceConfig::setLoadDelay(float seconds) {
    gLoadDelay = nonNegative(seconds, "advert load delay");
}
float DeviceConfig::loadDelay() {
    return gLoadDelay;
}
void DeviceConfig::setShowDuration(float seconds) {
    gShowDuration = nonNegative(seconds, "advert show duration");
}
float DeviceConfig::showDuration() {
    return gShowDuration;
}

void DeviceConfig::setDelayClock(DelayClock clock) {
    gClock = static_cast<int>(clock);
}
DelayClock DeviceConfig::delayClock() {
    return static_cast<DelayClock>(gClock.load());
}

// Expects an outcome name that parseOutcome knows, as Settings::parse ensures; another one throws
// before the delays are set. The delay clock is not in the block and keeps its value.
void DeviceConfig::apply(const DeviceSettings& s) {
    setAdvertReady(s.advertReady);
    setAdvertOutcome(s.advertOutcome);
    setLoadDelay(s.loadDelaySeconds);
    setShowDuration(s.showSeconds);
}

void DeviceConfig::reset() {
    setAdvertReady(true);
    setAdvertOutcome(AdvertOutcome::Watched);
    gLoadDelay = 0.0f;
    gShowDuration = 0.0f;
    gClock = static_cast<int>(DelayClock::FrameTime);
}

} // namespace sw
