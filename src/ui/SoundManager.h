// SoundManager: the scene's click and music. Every button that asks for a click raises the hub's
// ClickSoundEvent; pausing the game stops both sources and resuming starts them again from the
// start of their clips. The menu's stored "sound" and "music" settings are not read here.
#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SoundManager : public sw::Component {
public:
    sw::Ref<sw::AudioSource> backGroundMusicSource;
    sw::Ref<sw::AudioSource> generalMusicSource; ///< effects; also plays the click
    std::string clickSound;                      ///< clip name (data/audio/<name>.wav)

    void onEnable() override;
    void onDisable() override;

    void ClickSoundPlay();
    void StopAllSounds(bool isStop);
};
