// Feeds arbitrary bytes to the input settings reader: a bad file gives an error line naming the
// file, never a crash or an escaped exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/DataFile.h"
#include "engine/input/InputSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<sw::AxisSettings> axes;
    try {
        auto doc = sw::parseDataJson(std::string_view(reinterpret_cast<const char*>(data), size), "input.json");
        std::string error = sw::parseInputSettings(doc, "input.json", axes);
        if (!error.empty() && error.rfind("input.json: ", 0) != 0) std::abort();
    } catch (const sw::DataError&) {
    }
    return 0;
}
