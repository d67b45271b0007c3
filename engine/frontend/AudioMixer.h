// AudioMixer: plays the world's AudioSources on an SDL audio device. Once a frame the main thread
// takes a snapshot of every playing source (clip, effective volume, pitch, loop, position) and of
// the one-shots started lately, and hands it over through a lock-free triple buffer; the device's
// thread picks up the newest snapshot at each callback and mixes from its own play positions.
// No audio device (or SDL_AUDIODRIVER=dummy) is not an error: the game runs silent.
#pragma once
#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace sw {
class AudioClip;
class AudioSource;
}

namespace sw::gfx {

class AudioMixer {
public:
    struct VoiceState {
        uint64_t id = 0; ///< the source, unique over the run
        std::shared_ptr<const AudioClip> clip;
        float volume = 1, pitch = 1;
        bool loop = false;
        bool playing = false;
        float time = 0;       ///< the source's position, s
        uint32_t restart = 0; ///< changes when the source starts over
    };
    struct OneShotState {
        uint64_t seq = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1, pitch = 1;
    };
    struct Snapshot {
        std::vector<VoiceState> voices;
        std::vector<OneShotState> oneShots; ///< the latest few, oldest first
    };

    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Opens the default output; false (and a log line) without a device.
    bool open();
    void close();
    bool isOpen() const { return device_ != 0; }
    int sampleRate() const { return rate_; }
    /// Main thread, once a frame.
    void update(World& world);
    /// Hands a snapshot over (tests feed the mixer with it directly).
    void publish(const Snapshot& s);
    /// Device thread: mixes `frames` stereo float frames at sampleRate().
    void mix(float* out, int frames);
    /// Sets the mixing rate without a device (tests).
    void setSampleRate(int r) { rate_ = r; }

private:
    struct Voice {
        uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        double pos = 0; ///< clip frames
        float volume = 0, pitch = 1;
        float lastVolume = 0; ///< for a ramp across one callback, no clicks
        bool loop = false, playing = false, alive = false, oneShot = false;
        uint32_t restart = 0;
    };
    struct Seen {
        uint64_t id;
        float time;
        bool playing;
        int oneShots;
        uint32_t restart;
        bool marked;
    };
    static void callback(void* self, Uint8* stream, int len);
    static bool mixVoice(Voice& v, float* out, int frames, int rate);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    bool subsystem_ = false;

    // Triple buffer: the writer fills slots_[back_], the reader reads slots_[front_], and
    // middle_ holds the third slot, with kFresh set when the writer left a newer snapshot there.
    static constexpr int kFresh = 4;
    std::array<Snapshot, 3> slots_;
    int back_ = 0, front_ = 1;
    std::atomic<int> middle_{2};

    // main thread
    std::map<const AudioSource*, Seen> seen_;
    uint64_t nextId_ = 1, oneShotSeq_ = 0;
    std::vector<OneShotState> recentOneShots_;
    // device thread
    std::vector<Voice> voices_;
    uint64_t lastOneShot_ = 0;
};

} // namespace sw::gfx
