// The loading routine that the mode and the level selection share: the gameplay scene loads
// behind the loading panel, whose slider shows the load's progress over 0.9, clamped to 0..1 (a
// loader reports 0.9 once everything is built and only the switch is left). A load that fails
// takes the panel down again and tells the player, so the selection's buttons work again.
#pragma once
#include <algorithm>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace sw {
class Component;
class Image;
class SceneObject;
class Slider;
} // namespace sw

inline float shownLoadProgress(const sw::AsyncLoad& op) {
    return std::clamp(op.progress() / 0.9f, 0.0f, 1.0f);
}

namespace sceneloading {

/// What a selection scene shows while it loads the next one.
struct LoadingPanel {
    sw::Ref<sw::SceneObject> loading; ///< the panel, shown by the caller before the load starts
    sw::Ref<sw::Slider> progressSlider;
    sw::Ref<sw::SceneObject> loadError; ///< a text shown when the load fails; may be unset
};

/// The text the player reads when the scene could not be loaded.
inline constexpr const char* kLoadFailedText = "The building site could not be loaded. Please try again.";

/// Loads `sceneIndex` asynchronously; the platform switches to it when done. The slider is set
/// in the frame the routine starts and in every frame after. On failure the panel is hidden,
/// `loadError` shows kLoadFailedText and `onFailed` runs (the caller takes choices again).
sw::Routine LoadAsync(int sceneIndex, LoadingPanel panel, std::function<void()> onFailed);

/// The stepped bar that nothing starts: 0.01 more fill every 0.02 s until the fill is exactly 1,
/// then `owner`'s routines stop and the scene `offset` after the active one loads.
sw::Routine loadlevel(sw::Component& owner, sw::Ref<sw::Image> loadingbar, int offset);

/// Hides the failure text (a new choice starts afresh).
void hideLoadError(const LoadingPanel& panel);

} // namespace sceneloading
