// Feeds arbitrary bytes to the PGM reader of height maps and stamp textures: a picture whose
// pixels the bytes hold, every value in 0..1, or an error naming the file; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/PgmFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        sw::GreyImage g = sw::parsePgm(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.pgm", 2, 8193);
        if (g.values.size() != static_cast<size_t>(g.width * g.height) || g.values.size() > size) std::abort();
        for (float v : g.values)
            if (!(v >= 0.0f && v <= 1.0f)) std::abort();
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind("fuzz.pgm: ", 0) != 0) std::abort();
    }
    return 0;
}
