/*
 * Reacts to the three events that can end a level and lets only the first one count. The handlers
 * are attached while the component is enabled; whichever runs first sets isdone and stops the time
 * scale, and the others then return at once. Nothing here clears isdone or restarts time:
 * LevelManager::start sets the scale back to 1.
 */
#include "src/game/Game_EndStatus_Manager.h"

#include <climits>

#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "src/events/EventManager.h"

namespace {
// Stored ints never wrap: a long-played (or edited) store stays at the top instead of turning negative.
int addSaturated(int a, int b) {
    // The sum is formed in 64 bits, so INT_MAX + 1 is 2147483648 here and comes back as INT_MAX.
    long long s = static_cast<long long>(a) + b;
    if (s > INT_MAX)
        return INT_MAX;
    if (s < INT_MIN)
        return INT_MIN;
    return static_cast<int>(s);
}
} // namespace

void Game_EndStatus_Manager::onEnable() {
    EventManager::GameCompleteEvent.add(this, &Game_EndStatus_Manager::LevelComplete);
    EventManager::GameFailEvent.add(this, &Game_EndStatus_Manager::LevelFail);
    EventManager::GameTimeUpEvent.add(this, &Game_EndStatus_Manager::TimesUp);
}

void Game_EndStatus_Manager::onDisable() {
    EventManager::GameCompleteEvent.remove(this, &Game_EndStatus_Manager::LevelComplete);
    EventManager::GameFailEvent.remove(this, &Game_EndStatus_Manager::LevelFail);
    EventManager::GameTimeUpEvent.remove(this, &Game_EndStatus_Manager::TimesUp);
}

void Game_EndStatus_Manager::start() {
    auto& prefs = sw::PreferenceStore::global();
    if (!prefs.hasKey("rateuscount"))
        prefs.setInt("rateuscount", 0);
}

void Game_EndStatus_Manager::LevelComplete() {
    if (isdone)
        return;
    isdone = true;
    sw::Time::setTimeScale(0.0f);
    auto& prefs = sw::PreferenceStore::global();
    int levelno = prefs.getInt("levelno");
    // Winning the newest level 3 moves both numbers to 4; replaying level 2 with 5 unlocked leaves
    // 5 and sets "levelno" to 3.
    if (prefs.getInt("unlocklevelno") == levelno)
        prefs.setInt("unlocklevelno", addSaturated(levelno, 1));
    prefs.setInt("levelno", addSaturated(levelno, 1));
    prefs.setInt("cash", addSaturated(prefs.getInt("cash"), 2500));
    RateUsDialogeCheck();
}

void Game_EndStatus_Manager::RateUsDialogeCheck() {
    auto& prefs = sw::PreferenceStore::global();
    // While -1 is stored the counter is left untouched and the question never comes up.
    if (prefs.getInt("rateuscount") == -1)
        return;
    prefs.setInt("rateuscount", addSaturated(prefs.getInt("rateuscount"), 1));
    if (prefs.getInt("rateuscount") == 2) {
        // Reset before the raise, so a handler that stores its own "rateuscount", such as -1, is
        // not overwritten.
        prefs.setInt("rateuscount", 0);
        EventManager::RateUSEvent.raise();
    }
}

void Game_EndStatus_Manager::LevelFail() {
    if (isdone)
        return;
    isdone = true;
    sw::Time::setTimeScale(0.0f);
}

void Game_EndStatus_Manager::TimesUp() {
    if (isdone)
        return;
    isdone = true;
    sw::Time::setTimeScale(0.0f);
}
