/*
 * Plays the click and stops or starts the two sources on events from the hub, to which it listens
 * only between onEnable and onDisable.
 */
#include "src/ui/SoundManager.h"

#include "src/events/EventManager.h"

using namespace sw;

void SoundManager::onEnable() {
    EventManager::ClickSoundEvent.add(this, &SoundManager::ClickSoundPlay);
    EventManager::GamePauseEvent.add(this, &SoundManager::StopAllSounds);
}

void SoundManager::onDisable() {
    EventManager::ClickSoundEvent.remove(this, &SoundManager::ClickSoundPlay);
    EventManager::GamePauseEvent.remove(this, &SoundManager::StopAllSounds);
}

void SoundManager::ClickSoundPlay() {
    if (AudioSource* s = generalMusicSource.get())
        s->playOneShot(clickSound);
}

// A missing source is skipped, and the other one still stops or starts.
void SoundManager::StopAllSounds(bool isStop) {
    for (AudioSource* s : {backGroundMusicSource.get(), generalMusicSource.get()}) {
        if (!s)
            continue;
        if (isStop)
            s->stop();
        else
            s->play();
    }
}
