// LevelSelectionScript: scene 2. Shows the ten career levels with locks beyond the highest
// unlocked one ("unlocklevelno"); a level button stores "levelno" and loads the gameplay scene
// behind the loading panel. The lock overlays lie in front of the locked buttons and take their
// presses, so LevelSelect itself never looks at the locks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sw {
class Image;
class Slider;
} // namespace sw
class SoundManager;

class LevelSelectionScript : public sw::Component {
public:
    sw::Ref<sw::SceneObject> levelsLock; ///< child i is the lock of level i + 1
    sw::Ref<SoundManager> sound;         ///< held for the scene; clicks go through the hub
    sw::Ref<sw::SceneObject> lockDialog;
    sw::Ref<sw::SceneObject> loading;
    sw::Ref<sw::Image> loadingbar; ///< only the stepped bar routine uses it
    sw::Ref<sw::SceneObject> levelsPanel1;
    sw::Ref<sw::SceneObject> levelsPanel2;
    sw::Ref<sw::Slider> progressSlider;
    sw::Ref<sw::SceneObject> loadError; ///< told when the gameplay scene fails to load

    void start() override;

    void LevelSelect(int levelnum);
    void LockClicked();
    void LockDialogeOkBtn(sw::SceneObject* obj);
    void ButtonPressed(sw::SceneObject* obj);
    void ButtonReleased(sw::SceneObject* obj);
    void BackClicked(sw::SceneObject* obj);
    void loadLevelnew(int sceneIndex);

    bool isLoading() const { return loadingLevel; }

private:
    void SetLock();
    sw::Routine LoadAsync(int sceneIndex);
    sw::Routine loadlevel();

    /// The gameplay scene is loading: further level choices are not taken until it fails.
    bool loadingLevel = false;
};
