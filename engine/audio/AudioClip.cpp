/*
 * Turns 16-bit PCM WAV bytes into AudioClip objects and remembers the outcome per resolved path.
 * loadFile and parse go straight to the parser and bypass the cache. find and checkValue share
 * findIn, which resolves the name, reads the file on first use and stores either the clip or the
 * error. A clip that checkValue has read is therefore already cached when find asks for it in the
 * same data folder.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <map>

#include "engine/core/DataFile.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

namespace {

// Failures are kept too, as a null clip with its error text, so a file added later is not noticed
// until clearCache runs.
struct CacheEntry {
    std::shared_ptr<const AudioClip> clip;
    std::string error;
};

std::map<std::string, CacheEntry>& cache() {
    static std::map<std::string, CacheEntry> c;
    return c;
}

// The top byte is widened before the shift because a value of 128 or more would not fit a signed
// int. Bytes 44 AC 00 00 (hex) give 44100.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::shared_ptr<AudioClip> parseWav(std::string_view bytes, const std::string& path, std::string& error) {
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // The length test comes first so that both comparisons stay inside the buffer. The size stored
    // in the RIFF header is not used; the real byte count bounds the walk.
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
        // The loop condition guarantees body <= n, so this subtraction cannot wrap, whereas body +
        // size could where size_t has 32 bits.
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
            if (clip->channels < 1 || clip->channels > 2 || clip->sampleRate < 8000 || clip->sampleRate > 192000) {
                error = path + ": " + std::to_string(clip->channels) + " channels at " + std::to_string(clip->sampleRate) +
                        " Hz: 1 or 2 channels at 8000..192000 Hz are supported";
                return nullptr;
            }
            haveFmt = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            // Samples are decoded on the spot, so the format must already have been accepted.
            if (!haveFmt) {
                error = path + ": data chunk before fmt chunk";
                return nullptr;
            }
            if (haveData) {
                error = path + ": a second data chunk";
                return nullptr;
            }
            // Counts samples over all channels: 16 bytes of stereo give 8 samples, which is 4
            // frames. An odd last byte is dropped.
            clip->samples.resize(size / 2);
            for (size_t i = 0; i < clip->samples.size(); ++i)
                clip->samples[i] = static_cast<int16_t>(le16(d + body + 2 * i));
            haveData = true;
        }
        // Chunks start at even offsets, so an odd size is followed by one pad byte: size 5 moves
        // on by 8 + 5 + 1 = 14. Chunks of other kinds are skipped here as well.
        pos = body + size + (size & 1u);
    }
    // One to seven leftover bytes are an error. If the last chunk is odd and lacks its pad byte,
    // pos is n + 1, and the first test lets that file pass.
    if (pos < n && pos + 8 > n) {
        error = path + ": truncated chunk header at byte " + std::to_string(pos);
        return nullptr;
    }
    if (!haveFmt || !haveData) {
        error = path + ": missing " + std::string(haveFmt ? "data" : "fmt") + " chunk";
        return nullptr;
    }
    // Callers may reuse the string, so text from an earlier failure must not survive a success.
    error.clear();
    return clip;
}

std::shared_ptr<AudioClip> readWav(const std::string& path, std::string& error) {
    try {
        return parseWav(readDataFile(path), path, error);
    } catch (const DataError& e) {
        error = e.what();
        return nullptr;
    }
}

std::shared_ptr<const AudioClip> findIn(const std::string& dataDir, const std::string& name, std::string& error) {
    std::string path;
    // A name that does not resolve returns before the cache is touched, so this error is worked
    // out again on each call.
    if (std::string why = resolveDataPath(dataDir, "audio", name + ".wav", path); !why.empty()) {
        error = "clip " + why;
        return nullptr;
    }
    auto& c = cache();
    auto it = c.find(path);
    if (it == c.end()) {
        CacheEntry e;
        auto clip = readWav(path, e.error);
        // Set while the clip is still mutable; clips from loadFile and parse keep an empty name.
        if (clip) clip->name = name;
        e.clip = std::move(clip);
        it = c.emplace(path, std::move(e)).first;
    }
    error = it->second.error;
    return it->second.clip;
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::loadFile(const std::string& path, std::string& error) {
    return readWav(path, error);
}

std::shared_ptr<const AudioClip> AudioClip::parse(std::string_view bytes, const std::string& path, std::string& error) {
    return parseWav(bytes, path, error);
}

std::shared_ptr<const AudioClip> AudioClip::find(const std::string& name, std::string& error) {
    World* w = World::current();
    return findIn(w ? w->dataDir() : std::string("."), name, error);
}

// Clips are shared pointers, so holders keep theirs; the next find reads the file again.
void AudioClip::clearCache() { cache().clear(); }

std::string AudioClip::checkValue(const nlohmann::json& v, LoadContext& ctx) {
    // Values that are not strings, empty names and a load without a world pass unchecked. The type
    // test must come first, since get_ref throws on other types.
    if (!v.is_string() || v.get_ref<const std::string&>().empty() || !ctx.world) return "";
    std::string error;
    findIn(ctx.world->dataDir(), v.get<std::string>(), error);
    return error;
}

} // namespace sw
