#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/World.h"

namespace sw {

namespace {

struct CacheEntry {
    std::shared_ptr<const AudioClip> clip;
    std::string error;
};

std::map<std::string, CacheEntry>& cache() {
    static std::map<std::string, CacheEntry> c;
    return c;
}

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::shared_ptr<AudioClip> readWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open file";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = path + ": not a RIFF/WAVE file";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    int bits = 0;
    bool haveFmt = false, haveData = false;
    size_t pos = 12;
    while (pos + 8 <= n) {
        const unsigned char* h = d + pos;
        uint32_t size = le32(h + 4);
        size_t body = pos + 8;
        if (size > n - body) {
            error = path + ": chunk '" + std::string(reinterpret_cast<const char*>(h), 4) + "' runs past the end of the file";
            return nullptr;
        }
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (size < 16) {
                error = path + ": fmt chunk too short";
                return nullptr;
            }
            uint16_t format = le16(d + body);
            clip->channels = le16(d + body + 2);
            clip->sampleRate = static_cast<int>(le32(d + body + 4));
            bits = le16(d + body + 14);
            if (format != 1 || bits != 16) {
                error = path + ": only 16-bit PCM is supported (format " + std::to_string(format) + ", " +
                        std::to_string(bits) + " bits)";
                return nullptr;
            }
            if (clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0) {
                error = path + ": unsupported channel count or sample rate";
                return nullptr;
            }
            haveFmt = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            if (!haveFmt) {
                error = path + ": data chunk before fmt chunk";
                return nullptr;
            }
            clip->samples.resize(size / 2);
            for (size_t i = 0; i < clip->samples.size(); ++i)
                clip->samples[i] = static_cast<int16_t>(le16(d + body + 2 * i));
            haveData = true;
        }
        pos = body + size + (size & 1u);
    }
    if (!haveFmt || !haveData) {
        error = path + ": missing " + std::string(haveFmt ? "data" : "fmt") + " chunk";
        return nullptr;
    }
    error.clear();
    return clip;
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::loadFile(const std::string& path, std::string& error) {
    return readWav(path, error);
}

std::shared_ptr<const AudioClip> AudioClip::find(const std::string& name, std::string& error) {
    World* w = World::current();
    std::string path = (w ? w->dataDir() : std::string(".")) + "/audio/" + name + ".wav";
    auto& c = cache();
    auto it = c.find(path);
    if (it == c.end()) {
        CacheEntry e;
        auto clip = readWav(path, e.error);
        if (clip) clip->name = name;
        e.clip = std::move(clip);
        it = c.emplace(path, std::move(e)).first;
    }
    error = it->second.error;
    return it->second.clip;
}

void AudioClip::clearCache() { cache().clear(); }

} // namespace sw
