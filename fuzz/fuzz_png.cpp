// Feeds arbitrary bytes to the picture check a scene's pictures pass when it loads (PNG through
// the decoder, PGM through our reader): "" or an error naming the file, never a crash or
// an allocation past the size bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why = sw::checkPictureBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.png");
    if (!why.empty() && why.rfind("fuzz.png: ", 0) != 0) std::abort();
    return 0;
}
