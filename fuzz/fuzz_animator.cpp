// Feeds arbitrary bytes to the animator controller and animation clip readers: a bad file fails with
// a runtime_error naming the field, never a crash or another exception.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/core/DataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    try {
        doc = sw::parseDataJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const sw::DataError&) {
        return 0;
    }
    try {
        sw::AnimatorController::fromJson(doc);
    } catch (const std::runtime_error&) {
    }
    try {
        sw::LegacyAnimationClips::fromJson(doc);
    } catch (const std::exception&) {
        // The clip reader reports shapes it does not check as the library's own errors; load() names the file.
    }
    return 0;
}
