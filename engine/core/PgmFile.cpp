/*
 * Decodes grey PGM pictures into floats from 0 to 1 and keeps decoded ones for reuse. The parser
 * moves a single cursor through the header and then the pixels, and throws at the first problem,
 * so a partly filled picture is never returned. The cached route compares a file's time and size
 * with the stored entry and falls back to a full read when they differ; a mutex guards the map and
 * the read counter.
 */
#include "engine/core/PgmFile.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/core/DataFile.h"

namespace sw {

GreyImage readPgm(const std::string& path, const char* what, long minSize, long maxSize) {
    std::string bytes;
    try {
        bytes = readDataFile(path);
    } catch (const DataError& e) {
        // Only errors from reading the file get the picture's kind appended; parse errors leave
        // from the call below with their own text.
        throw std::runtime_error(e.what() + std::string(" (") + what + ")");
    }
    return parsePgm(bytes, path, minSize, maxSize);
}

GreyImage parsePgm(std::string_view in, const std::string& path, long minSize, long maxSize) {
    size_t pos = 0;
    // Always throws, and the code after each call relies on it not returning.
    auto fail = [&](const std::string& why) -> void { throw std::runtime_error(path + ": " + why); };
    auto skipSpace = [&] {
        while (pos < in.size()) {
            if (std::isspace(static_cast<unsigned char>(in[pos]))) ++pos;
            else if (in[pos] == '#')
                while (pos < in.size() && in[pos] != '\n') ++pos;
            else break;
        }
    };
    // A whole number of at most 9 digits: larger values are refused before they can overflow.
    auto number = [&](const char* where) -> long {
        skipSpace();
        size_t start = pos;
        long v = 0;
        while (pos < in.size() && std::isdigit(static_cast<unsigned char>(in[pos])) && pos - start < 9)
            v = v * 10 + (in[pos++] - '0');
        // Stopping at 9 digits keeps v at 999999999 or less, which fits a 32-bit long; a tenth
        // digit is reported as too large.
        if (pos == start || (pos < in.size() && std::isdigit(static_cast<unsigned char>(in[pos]))))
            fail(std::string("PGM ") + where + (pos == start ? " is missing or not a whole number" : " is too large"));
        return v;
    };
    if (in.size() < 2 || in[0] != 'P' || (in[1] != '2' && in[1] != '5'))
        fail("not a PGM file (expected P2 or P5 at the start)");
    const bool binary = in[1] == '5';
    pos = 2;
    // The three reads move the same cursor, so they must stay in file order.
    long w = number("width"), h = number("height"), maxv = number("maximum value");
    if (w < minSize || h < minSize || w > maxSize || h > maxSize)
        fail("PGM size " + std::to_string(w) + " x " + std::to_string(h) + " outside " + std::to_string(minSize) + ".." +
             std::to_string(maxSize));
    if (maxv < 1 || maxv > 65535) fail("PGM maximum value " + std::to_string(maxv) + " outside 1..65535");
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    const int bytesPer = maxv > 255 ? 2 : 1;
    // Every pixel takes at least one byte (binary: one or two; text: a digit and a separator).
    if (count > in.size()) fail("PGM pixel data is truncated");
    std::vector<float> img(count);
    if (binary) {
        // Exactly one whitespace byte separates the header from binary pixels. Calling skipSpace
        // here would swallow pixels whose value happens to be a space or '#'.
        if (pos >= in.size() || !std::isspace(static_cast<unsigned char>(in[pos]))) fail("PGM pixel data is truncated");
        ++pos;
        if (in.size() - pos < count * static_cast<size_t>(bytesPer)) fail("PGM pixel data is truncated");
        const auto* raw = reinterpret_cast<const unsigned char*>(in.data() + pos);
        for (size_t i = 0; i < count; ++i) {
            // Two-byte samples store the high byte first: bytes 1 and 0 make 256, which with a
            // maximum of 1000 becomes 0.256.
            long v = bytesPer == 2 ? (raw[2 * i] << 8 | raw[2 * i + 1]) : raw[i];
            if (v > maxv) fail("PGM value " + std::to_string(v) + " outside 0.." + std::to_string(maxv));
            img[i] = static_cast<float>(v) / static_cast<float>(maxv);
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            skipSpace();
            // Checked before number() so that running out of data is reported as truncation, not
            // as a malformed value.
            if (pos >= in.size()) fail("PGM pixel data is truncated");
            long v = number("value");
            if (v > maxv) fail("PGM value " + std::to_string(v) + " outside 0.." + std::to_string(maxv));
            img[i] = static_cast<float>(v) / static_cast<float>(maxv);
        }
    }
    return {w, h, std::move(img)};
}

namespace {

struct CachedPicture {
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    std::shared_ptr<const GreyImage> image;
};

struct PictureCache {
    std::mutex mutex;
    std::map<std::string, CachedPicture, std::less<>> byPath;
    std::size_t reads = 0;
};

PictureCache& pictureCache() {
    static PictureCache c;
    return c;
}

} // namespace

std::shared_ptr<const GreyImage> readPgmOnce(const std::string& path, const char* what, long minSize, long maxSize) {
    // Time and size are taken before the read. If the file is changed meanwhile, the entry holds
    // the old stamp and the next call normally sees a mismatch and reads again. After a failed
    // time query the size query is skipped, as its success would clear ec.
    std::error_code ec;
    auto written = std::filesystem::last_write_time(path, ec);
    std::uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
    PictureCache& cache = pictureCache();
    if (!ec) {
        std::lock_guard lock(cache.mutex);
        auto it = cache.byPath.find(path);
        if (it != cache.byPath.end() && it->second.written == written && it->second.size == size) {
            const GreyImage& g = *it->second.image;
            // Another reader may take narrower sizes: it reads the file and reports them itself.
            if (g.width >= minSize && g.height >= minSize && g.width <= maxSize && g.height <= maxSize)
                return it->second.image;
        }
    }
    // Read without holding the lock, so a slow file does not block other readers. Two threads may
    // both read the same path; the later one replaces the entry and both results stay valid
    // through their shared pointers.
    auto image = std::make_shared<const GreyImage>(readPgm(path, what, minSize, maxSize));
    std::lock_guard lock(cache.mutex);
    // Reached only after a successful read, so a failing file is neither counted nor cached and is
    // tried again next time.
    ++cache.reads;
    if (!ec) cache.byPath[path] = CachedPicture{written, size, image};
    return image;
}

std::size_t pgmFileReads() {
    std::lock_guard lock(pictureCache().mutex);
    return pictureCache().reads;
}

} // namespace sw
