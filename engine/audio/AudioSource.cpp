/*
 * Tracks what a source plays without producing sound: update advances the position of the main
 * clip and counts down the one-shots. Both use unscaled frame time multiplied by the size of the
 * pitch, and both stand still while the listener is paused. The main clip is looked up by name on
 * each step, so a change to `clip` during playback takes effect at the next update.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace sw {

std::shared_ptr<const AudioClip> AudioSource::resolve(const std::string& name) const {
    if (name.empty()) return nullptr;
    std::string error;
    auto c = AudioClip::find(name, error);
    if (!c && warnedFor_ != name) {
        // Reported once per source and clip: a missing sound must not flood the log every step.
        warnedFor_ = name;
        Log::warning("AudioSource on '" + gameObject().name() + "': clip '" + name + "' unavailable: " + error);
    }
    return c;
}

std::shared_ptr<const AudioClip> AudioSource::loadedClip() const { return resolve(clip); }

void AudioSource::play() {
    // Called for its side effects, caching the clip and warning if it is missing; playback starts
    // either way.
    resolve(clip);
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
}

void AudioSource::pause() {
    if (playing_) paused_ = true;
}

void AudioSource::unPause() { paused_ = false; }

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    const std::string& name = clipName.empty() ? clip : clipName;
    OneShot s;
    s.clip = resolve(name);
    // -1 marks an unknown length, which update removes on its next pass.
    s.remaining = s.clip ? s.clip->length() : -1.0f;
    s.volumeScale = volumeScale;
    oneShots_.push_back(std::move(s));
    ++oneShotCount_;
    lastOneShot_ = name;
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0.0f;
    float v = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    return v * AudioListener::volume;
}

void AudioSource::onEnable() {
    if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::update() {
    if (AudioListener::pause) return;
    // Sound runs in real time: a paused game (time scale 0) still hears its sources.
    float dt = world().time().unscaledDeltaTime;
    // A negative pitch still moves time forward, and pitch 0 holds the position.
    float rate = std::fabs(pitch);
    if (playing_ && !paused_) {
        auto c = resolve(clip);
        float len = c ? c->length() : -1.0f;
        time_ += dt * rate;
        if (len > 0.0f && time_ >= len) {
            if (loop) {
                // Keeps the overshoot so loops stay in time, even when a step spans several loops:
                // length 2 and time 4.5 give 0.5.
                time_ = std::fmod(time_, len);
            } else {
                playing_ = false;
                time_ = 0.0f;
            }
        } else if (len == 0.0f && !loop) {
            // An empty clip ends at its first step. A missing clip has length -1 and matches
            // neither branch, so the source counts as playing until stop.
            playing_ = false;
        }
    }
    // i advances only when nothing was erased, because the next entry slides into the freed place.
    for (size_t i = 0; i < oneShots_.size();) {
        OneShot& s = oneShots_[i];
        if (s.remaining >= 0.0f) {
            s.remaining -= dt * rate;
            if (s.remaining <= 0.0f) {
                oneShots_.erase(oneShots_.begin() + static_cast<long>(i));
                continue;
            }
        } else {
            // A clip of unknown length counts as over after one frame.
            oneShots_.erase(oneShots_.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

} // namespace sw
