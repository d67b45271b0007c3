// MainMenuScipt: the first scene (splash and main menu). Owns the three menu settings in the
// preference store ("traction", "sound", "music"), which change only its own icons; shows the
// splash once per process; runs the settings dialog; Play plays the leave animation and then
// loads mode selection. Every public method is a button target bound in the scene data.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SoundManager;

class MainMenuScipt : public sw::Component {
public:
    sw::Ref<SoundManager> sound; ///< held for the scene; clicks go through the hub
    sw::Ref<sw::SceneObject> splash;
    sw::Ref<sw::SceneObject> SettingDialoge; ///< carries an animator with bools "in" and "out"
    sw::Ref<sw::SceneObject> TAuto;
    sw::Ref<sw::SceneObject> TManual;
    sw::Ref<sw::SceneObject> soundOn;
    sw::Ref<sw::SceneObject> soundOff;
    sw::Ref<sw::SceneObject> musicOn;
    sw::Ref<sw::SceneObject> musicOff;
    static inline bool isSplashShown = false; ///< the splash completed once in this process
    sw::Ref<sw::SceneObject> ExitDialoge;

    void start() override;

    void DefaultSet();
    void PlayClicked(sw::SceneObject* obj);
    void SettingBtn();
    void SettingDialogeClose();
    void TransmissionNext();
    void SoundBtn();
    void MusicBtn();
    void MoreApps(sw::SceneObject* obj);
    void feedBack(sw::SceneObject* obj);
    void buttonUnPress(sw::SceneObject* obj);
    void ProLink();
    void OpenOtherLink(std::string url);
    void ExitBtn();
    void ExitYes();
    void ExitNo();

    // Targets of the delayed calls by name (registered so the engine can find them).
    void SceneChange();
    void DisableSettingDialoge();

private:
    sw::Routine splashdisable();
    float ownStateLength() const;
};
