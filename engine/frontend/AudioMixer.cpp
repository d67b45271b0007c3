/*
 * Turns the state of the world's audio sources into mixed stereo floats. On the main thread
 * update() compares each source with its record from the frame before, numbers starts and
 * one-shots, and publish() passes the result on. On the device's thread callback() enters mix(),
 * which matches the newest snapshot to its own voices by id and adds them up through mixVoice().
 * Once the device runs, seen_ stays with the first thread and voices_ with the second.
 */
#include "engine/frontend/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace sw::gfx {

AudioMixer::~AudioMixer() { close(); }

bool AudioMixer::open() {
    if (device_) return true;
    // No sound card and no sound server: SDL would only try ALSA and print its complaints.
    std::error_code ec;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if ((!driver || !*driver) && !std::filesystem::exists("/dev/snd", ec) && (!runtime || !*runtime)) {
        Log::info("window: no sound card; playing silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("window: no audio (") + SDL_GetError() + "); playing silent");
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::callback;
    want.userdata = this;
    // Room for 128 voices is taken before the device runs, so up to that number push_back() in
    // mix() does not allocate on the device's thread.
    voices_.reserve(128);
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        Log::info(std::string("window: no audio device (") + SDL_GetError() + "); playing silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    rate_ = have.freq;
    // The device opens paused; starting it after rate_ is set means the first callback already has
    // the right rate.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::close() {
    // Closing the device waits for a running callback, so slots_ and voices_ are no longer in use
    // when the destructor goes on to free them.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void AudioMixer::publish(const Snapshot& s) {
    slots_[static_cast<size_t>(back_)] = s;
    // The swap hands over the filled slot and takes back the spare one, with & 3 stripping the
    // flag. From the start, with back_ 0 and middle_ 2, slot 0 is filled, middle_ becomes 4 and
    // back_ becomes 2. A snapshot nobody read comes back here as the spare slot.
    back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & 3;
}

void AudioMixer::update(World& world) {
    for (auto& [k, s] : seen_) s.marked = false;
    Snapshot snap;
    float dt = world.time().unscaledDeltaTime;
    for (AudioSource* src : world.findObjectsOfType<AudioSource>()) {
        // A new source is recorded as not playing, so one that already plays counts as a start
        // below; its one-shot count is the baseline for later frames.
        auto [it, fresh] = seen_.try_emplace(src, Seen{nextId_, src->time(), false, src->oneShotCount(), 0, true});
        Seen& s = it->second;
        if (fresh) ++nextId_;
        s.marked = true;
        bool playing = src->isActiveAndEnabled() && src->isPlaying();
        // Started again, or jumped back without looping: the device starts it over too.
        if ((playing && !s.playing) || (playing && !src->loop && src->time() + 1e-4f < s.time)) ++s.restart;
        // A playing source whose clock stood still over a frame is paused.
        bool stalled = !fresh && playing && s.playing && dt > 0 && std::fabs(src->pitch) > 1e-4f && src->time() == s.time &&
                       src->time() > 0;
        float vol = src->effectiveVolume();
        if (src->oneShotCount() > s.oneShots) {
            std::string err;
            auto clip = src->lastOneShot().empty() ? nullptr : AudioClip::find(src->lastOneShot(), err);
            for (int n = s.oneShots; n < src->oneShotCount() && clip; ++n)
                recentOneShots_.push_back({++oneShotSeq_, clip, vol, std::fabs(src->pitch)});
        }
        // The record is brought up to date before the skips below, so the next frame compares with
        // this one even for a silent source.
        s.oneShots = src->oneShotCount();
        s.playing = playing;
        s.time = src->time();
        if (!playing || stalled) continue;
        auto clip = src->loadedClip();
        if (!clip || clip->frames() == 0) continue;
        snap.voices.push_back({s.id, std::move(clip), vol, std::fabs(src->pitch), src->loop, true, src->time(), s.restart});
    }
    for (auto it = seen_.begin(); it != seen_.end();) it = it->second.marked ? std::next(it) : seen_.erase(it);
    // The device may miss a snapshot, so each one repeats up to 32 recent one-shots, and mix()
    // skips those it has already started by their seq.
    if (recentOneShots_.size() > 32) recentOneShots_.erase(recentOneShots_.begin(), recentOneShots_.end() - 32);
    snap.oneShots = recentOneShots_;
    publish(snap);
}

void AudioMixer::callback(void* self, Uint8* stream, int len) {
    auto* m = static_cast<AudioMixer*>(self);
    m->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

bool AudioMixer::mixVoice(Voice& v, float* out, int frames, int rate) {
    const AudioClip& c = *v.clip;
    int n = c.frames(), ch = c.channels;
    if (n <= 0 || ch <= 0 || rate <= 0) return false;
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device moves 0.91875
    // a step, and the fraction blends two neighbouring frames.
    double step = static_cast<double>(v.pitch) * c.sampleRate / rate;
    const float k = 1.0f / 32768.0f;
    for (int i = 0; i < frames; ++i) {
        if (v.pos >= n) {
            if (!v.loop) return false;
            v.pos = std::fmod(v.pos, static_cast<double>(n));
        }
        auto i0 = static_cast<int>(v.pos);
        // The last frame blends into the first when looping, else with itself, which keeps the
        // index inside the clip.
        int i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
        auto f = static_cast<float>(v.pos - i0);
        float vol = v.lastVolume + (v.volume - v.lastVolume) * static_cast<float>(i + 1) / static_cast<float>(frames);
        float l = (c.samples[static_cast<size_t>(i0 * ch)] * (1 - f) + c.samples[static_cast<size_t>(i1 * ch)] * f) * k;
        float r = ch > 1 ? (c.samples[static_cast<size_t>(i0 * ch + 1)] * (1 - f) + c.samples[static_cast<size_t>(i1 * ch + 1)] * f) * k : l;
        out[2 * i] += l * vol;
        out[2 * i + 1] += r * vol;
        v.pos += step;
    }
    return true;
}

void AudioMixer::mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    // The flag is tested first because swapping without it would bring back an older snapshot.
    if (middle_.load(std::memory_order_acquire) & kFresh) front_ = middle_.exchange(front_, std::memory_order_acq_rel) & 3;
    const Snapshot& s = slots_[static_cast<size_t>(front_)];

    for (Voice& v : voices_) v.alive = v.oneShot;
    for (const VoiceState& st : s.voices) {
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return !v.oneShot && v.id == st.id; });
        if (it == voices_.end()) {
            Voice v;
            v.id = st.id;
            v.restart = st.restart;
            v.pos = static_cast<double>(st.time) * st.clip->sampleRate;
            v.lastVolume = st.volume;
            voices_.push_back(v);
            it = voices_.end() - 1;
        }
        // Apart from a restart or a new clip the voice keeps its own position: the snapshot's time
        // moves once a game frame, and following it would make the sound jump.
        if (it->restart != st.restart || it->clip != st.clip) {
            it->pos = static_cast<double>(st.time) * st.clip->sampleRate;
            it->restart = st.restart;
        }
        it->clip = st.clip;
        it->volume = st.volume;
        it->pitch = st.pitch;
        it->loop = st.loop;
        it->alive = true;
    }
    for (const OneShotState& o : s.oneShots) {
        if (o.seq <= lastOneShot_) continue;
        lastOneShot_ = o.seq;
        Voice v;
        v.oneShot = v.alive = true;
        v.clip = o.clip;
        v.volume = v.lastVolume = o.volume;
        v.pitch = o.pitch;
        voices_.push_back(v);
    }
    for (Voice& v : voices_) {
        if (!v.alive || !v.clip) {
            v.alive = false;
            continue;
        }
        if (!mixVoice(v, out, frames, rate_)) v.alive = false;
        v.lastVolume = v.volume;
    }
    // Sources that stopped finish their voice; a finished looping-off voice waits for a restart.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.alive && v.oneShot; }),
                  voices_.end());
    // A stopped or paused source is missing from the snapshot and loses its voice here; when it
    // plays again, a new voice starts from the time published then.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) {
                                     return !v.oneShot && std::none_of(s.voices.begin(), s.voices.end(),
                                                                       [&](const VoiceState& st) { return st.id == v.id; });
                                 }),
                  voices_.end());
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace sw::gfx
