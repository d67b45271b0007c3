// Feeds arbitrary bytes to the settings reader: a bad file fails with a SettingsError, never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/device/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        sw::Settings::parse(std::string_view(reinterpret_cast<const char*>(data), size), "settings.json");
    } catch (const sw::SettingsError&) {
    }
    return 0;
}
