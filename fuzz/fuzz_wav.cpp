// Feeds arbitrary bytes to the WAV reader: an error naming the file or a clip whose samples the
// bytes hold, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto clip = sw::AudioClip::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.wav", error);
    if (clip) {
        if (!error.empty() || clip->samples.size() * 2 > size || clip->channels < 1 || clip->channels > 2) std::abort();
    } else if (error.rfind("fuzz.wav: ", 0) != 0) {
        std::abort();
    }
    return 0;
}
