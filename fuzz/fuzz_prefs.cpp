// Feeds arbitrary bytes to the preference file reader. Besides not crashing, whatever it accepts must
// write back to text that reads as the same entries, and arbitrary keys/values must survive a round trip.
#include "engine/prefs/PreferenceStore.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using sw::PreferenceStore;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    PreferenceStore::Entries parsed;
    std::string error;
    if (PreferenceStore::parse(text, parsed, error)) {
        if (!error.empty()) std::abort();
        const std::string written = PreferenceStore::serialize(parsed);
        PreferenceStore::Entries again;
        if (!PreferenceStore::parse(written, again, error) || again != parsed) std::abort();
    } else if (error.empty() || !parsed.empty()) {
        std::abort();
    }

    // The same bytes as a key and a value (split at the first NUL) must come back unchanged.
    const size_t cut = text.find('\0');
    const std::string key(text.substr(0, cut));
    const std::string value(cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1));
    PreferenceStore::Entries entries{{key, value}, {value, static_cast<int>(size)}};
    PreferenceStore::Entries back;
    if (!PreferenceStore::parse(PreferenceStore::serialize(entries), back, error) || back != entries)
        std::abort();
    return 0;
}
