// AudioClip: a sound read from data/audio/<name>.wav (PCM 16-bit, mono or stereo). Clips are
// cached per data folder; the headless build only needs their length, a mixer reads the samples.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sw {

struct LoadContext;

class AudioClip {
public:
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples; ///< interleaved

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    /// Seconds at pitch 1.
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }

    /// Parses a WAV file. Returns nullptr and sets `error` ("FILE: what is wrong") on failure.
    static std::shared_ptr<const AudioClip> loadFile(const std::string& path, std::string& error);
    /// The same from the file's bytes (`path` only names it in errors).
    static std::shared_ptr<const AudioClip> parse(std::string_view bytes, const std::string& path, std::string& error);
    /// `<dataDir>/audio/<name>.wav` of the current world, cached. nullptr (with `error`) if absent or bad.
    static std::shared_ptr<const AudioClip> find(const std::string& name, std::string& error);
    static void clearCache();
    /// For TypeBuilder::check: a clip name must stay inside audio/ and name a readable clip.
    static std::string checkValue(const nlohmann::json& v, LoadContext& ctx);
};

} // namespace sw
