// AudioSource: plays a clip (data/audio/<clip>.wav) with pitch, volume and mute. Headless, it keeps
// its state and advances its playback position in real time, so tests and scripts can see what
// plays; a mixer backend reads the same state to make the sound.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sw {

class AudioClip;

class AudioSource : public Component {
public:
    // --- settings (scene data) ---
    std::string clip;        ///< clip name, "" for none
    bool playOnAwake = true; ///< starts playing when enabled
    bool loop = false;
    float pitch = 1.0f;  ///< playback rate; may be changed every step
    float volume = 1.0f; ///< 0..1
    bool mute = false;

    void play();
    void stop();
    void pause();
    void unPause();
    /// Plays a clip once over whatever plays now; `clip` "" plays this source's clip.
    void playOneShot(const std::string& clipName = "", float volumeScale = 1.0f);
    bool isPlaying() const { return playing_; }
    /// Seconds into the clip (wraps when looping).
    float time() const { return time_; }
    /// One-shots started since creation, and the clip of the last one.
    int oneShotCount() const { return oneShotCount_; }
    const std::string& lastOneShot() const { return lastOneShot_; }
    int activeOneShots() const { return static_cast<int>(oneShots_.size()); }
    /// Volume after mute and the listener's volume: what a mixer would use.
    float effectiveVolume() const;
    /// The loaded clip (nullptr when none or missing).
    std::shared_ptr<const AudioClip> loadedClip() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float remaining = 0; ///< seconds at pitch 1; < 0 unknown length
        float volumeScale = 1;
    };
    std::shared_ptr<const AudioClip> resolve(const std::string& name) const;

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    int oneShotCount_ = 0;
    std::string lastOneShot_;
    std::vector<OneShot> oneShots_;
    mutable std::string warnedFor_; ///< clip name already reported missing
};

/// The listener: its class-level volume scales every source (0 mutes the game).
class AudioListener : public Component {
public:
    static inline float volume = 1.0f;
    static inline bool pause = false;
};

} // namespace sw
