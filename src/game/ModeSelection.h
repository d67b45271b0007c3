// ModeSelection: scene 1. The career goes on to level selection after the leave animation; free
// mode stores level 31 and loads the gameplay scene behind the loading panel. Back returns to
// the main menu. Scene moves are relative to this scene's build index. Once Play has asked
// for a scene, the screen takes no other choice: the first request is the one that happens.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sw {
class Image;
class Slider;
} // namespace sw
class SoundManager;

class ModeSelection : public sw::Component {
public:
    sw::Ref<sw::Slider> progressSlider;
    sw::Ref<sw::SceneObject> loading;
    sw::Ref<sw::Image> loadingbar; ///< only the stepped bar routine uses it
    sw::Ref<SoundManager> sound;   ///< held for the scene; clicks go through the hub
    sw::Ref<sw::SceneObject> freeGlow;
    sw::Ref<sw::SceneObject> careerGlow;
    sw::Ref<sw::SceneObject> loadError; ///< told when the gameplay scene fails to load

    void start() override;

    void Career();
    void Free();
    void Play();
    void Back();
    void OpenOtherLink(std::string url);
    void loadLevelnew(int sceneIndex);

    bool isFree() const { return free; }
    bool isLeaving() const { return leaving; }

private:
    sw::Routine LoadAsync(int sceneIndex);
    sw::Routine SceneChange(int num);
    sw::Routine loadlevel();
    void careerModeGlow();
    void freeModeGlow();
    bool refuseWhileLeaving(const char* choice) const;

    bool free = false;
    /// A scene change has been asked for: no other choice is taken until it fails.
    bool leaving = false;
};
