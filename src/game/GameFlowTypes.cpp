/*
 * Gives string names to fields and methods of four components and hands them to the type registry.
 * Each registerComponent call starts one chain, and each link pairs a name with a member. The
 * names are plain strings: renaming a C++ member does not change its string, and whatever looks
 * the member up by name depends on the string. LevelSelectionScript.h only forward declares Image,
 * Slider and SoundManager, so their headers are included here to have the complete types.
 */
#include "src/game/GameFlowTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "src/game/LevelSelectionScript.h"
#include "src/game/MainMenuScipt.h"
#include "src/game/ModeSelection.h"
#include "src/ui/SoundManager.h"

using namespace sw;

// Has to run before anything looks these four types up by name.
void registerGameFlowTypes() {
    // isSplashShown belongs to the class and not to one menu object, hence staticField.
    // SceneChange and DisableSettingDialoge are also the strings that MainMenuScipt passes to
    // invoke, so the spelling has to agree in both places.
    registerComponent<MainMenuScipt>("MainMenuScipt")
        .field("sound", &MainMenuScipt::sound)
        .field("splash", &MainMenuScipt::splash)
        .field("SettingDialoge", &MainMenuScipt::SettingDialoge)
        .field("TAuto", &MainMenuScipt::TAuto)
        .field("TManual", &MainMenuScipt::TManual)
        .field("soundOn", &MainMenuScipt::soundOn)
        .field("soundOff", &MainMenuScipt::soundOff)
        .field("musicOn", &MainMenuScipt::musicOn)
        .field("musicOff", &MainMenuScipt::musicOff)
        .staticField("isSplashShown", &MainMenuScipt::isSplashShown)
        .field("ExitDialoge", &MainMenuScipt::ExitDialoge)
        .method("DefaultSet", &MainMenuScipt::DefaultSet)
        .method("PlayClicked", &MainMenuScipt::PlayClicked)
        .method("SceneChange", &MainMenuScipt::SceneChange)
        .method("SettingBtn", &MainMenuScipt::SettingBtn)
        .method("SettingDialogeClose", &MainMenuScipt::SettingDialogeClose)
        .method("DisableSettingDialoge", &MainMenuScipt::DisableSettingDialoge)
        .method("TransmissionNext", &MainMenuScipt::TransmissionNext)
        .method("SoundBtn", &MainMenuScipt::SoundBtn)
        .method("MusicBtn", &MainMenuScipt::MusicBtn)
        .method("MoreApps", &MainMenuScipt::MoreApps)
        .method("feedBack", &MainMenuScipt::feedBack)
        .method("buttonUnPress", &MainMenuScipt::buttonUnPress)
        .method("ProLink", &MainMenuScipt::ProLink)
        .method("OpenOtherLink", &MainMenuScipt::OpenOtherLink)
        .method("ExitBtn", &MainMenuScipt::ExitBtn)
        .method("ExitYes", &MainMenuScipt::ExitYes)
        .method("ExitNo", &MainMenuScipt::ExitNo);

    // "free" goes through a lambda that calls isFree(), so this entry offers the value for reading
    // and no way to write it.
    registerComponent<ModeSelection>("ModeSelection")
        .field("progressSlider", &ModeSelection::progressSlider)
        .field("loading", &ModeSelection::loading)
        .field("loadingbar", &ModeSelection::loadingbar)
        .field("sound", &ModeSelection::sound)
        .field("freeGlow", &ModeSelection::freeGlow)
        .field("careerGlow", &ModeSelection::careerGlow)
        .field("loadError", &ModeSelection::loadError)
        .readOnly("free", [](const ModeSelection& m) { return m.isFree(); })
        .method("Career", &ModeSelection::Career)
        .method("Free", &ModeSelection::Free)
        .method("Play", &ModeSelection::Play)
        .method("Back", &ModeSelection::Back)
        .method("OpenOtherLink", &ModeSelection::OpenOtherLink)
        .method("loadLevelnew", &ModeSelection::loadLevelnew);

    // The two int methods mean different numbers: LevelSelect(5) stores level 5 and loads scene 3,
    // while loadLevelnew(5) loads scene 5 and leaves the stored level alone. The loading flag has
    // no entry here; C++ code reads it through isLoading().
    registerComponent<LevelSelectionScript>("LevelSelectionScript")
        .field("levelsLock", &LevelSelectionScript::levelsLock)
        .field("sound", &LevelSelectionScript::sound)
        .field("lockDialog", &LevelSelectionScript::lockDialog)
        .field("loading", &LevelSelectionScript::loading)
        .field("loadingbar", &LevelSelectionScript::loadingbar)
        .field("levelsPanel1", &LevelSelectionScript::levelsPanel1)
        .field("levelsPanel2", &LevelSelectionScript::levelsPanel2)
        .field("progressSlider", &LevelSelectionScript::progressSlider)
        .field("loadError", &LevelSelectionScript::loadError)
        .method("LevelSelect", &LevelSelectionScript::LevelSelect)
        .method("LockClicked", &LevelSelectionScript::LockClicked)
        .method("LockDialogeOkBtn", &LevelSelectionScript::LockDialogeOkBtn)
        .method("ButtonPressed", &LevelSelectionScript::ButtonPressed)
        .method("ButtonReleased", &LevelSelectionScript::ButtonReleased)
        .method("BackClicked", &LevelSelectionScript::BackClicked)
        .method("loadLevelnew", &LevelSelectionScript::loadLevelnew);

    // LevelSelectionScript::sound refers to this type, so both names are registered in the same
    // pass.
    registerComponent<SoundManager>("SoundManager")
        .field("backGroundMusicSource", &SoundManager::backGroundMusicSource)
        .field("generalMusicSource", &SoundManager::generalMusicSource)
        .field("clickSound", &SoundManager::clickSound)
        .method("ClickSoundPlay", &SoundManager::ClickSoundPlay)
        .method("StopAllSounds", &SoundManager::StopAllSounds);
}
