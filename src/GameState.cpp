/*
 * Assigns starting values to static members spread over the level, vehicle, excavator and
 * publisher classes. Some are written directly, others through the owning class's ResetClassState
 * or an accessor. Nothing here finds new statics by itself: one added to the game needs its own
 * line, or its value leaks into the next test case.
 */
#include "src/GameState.h"

#include "src/events/EventManager.h"
#include "src/game/LevelManager.h"
#include "src/game/MainMenuScipt.h"
#include "src/machines/ExcavatorDiging.h"
#include "src/machines/ExcavatorToolsWorking.h"
#include "src/props/SmallSceneScripts.h"
#include "src/publisher/AdsManager.h"
#include "src/publisher/AnalyticsInitializer.h"
#include "src/publisher/MoreGames.h"
#include "src/publisher/QuitGameNormal.h"
#include "src/publisher/UISdkInterstitial.h"
#include "src/publisher/VantuSdk.h"
#include "src/vehicle/Constants.h"
#include "src/vehicle/SteeringWheelScript.h"
#include "src/vehicle/VehicleManager.h"

void resetGameClassState() {
    // Drops the handlers but leaves the events themselves in the list, so later subscriptions
    // still work.
    for (sw::EventBase* e : sw::EventBase::all()) e->clearHandlers();

    LevelManager::dumperTasks = LevelManager::excavatorTasks = 0;
    LevelManager::dumperTotalTasks = LevelManager::excavatorTotalTasks = LevelManager::totalTasks = 0;
    MainMenuScipt::isSplashShown = false;
    VehicleManager::currentVehicleIndex = 0;

    Constants::PlayerDefaultTiltPosition = 0.0f;
    Constants::isSteeringWheel = Constants::isSteerButton = Constants::isSteertilt = false;
    // The one number here that does not start at zero.
    SteeringWheelScript::maximumSteeringAngle = 200.0f;
    // SteeringWheelAccess returns references, so assigning to the call's result writes the wheel's
    // own static.
    SteeringWheelAccess::wheelAngle() = 0.0f;
    SteeringWheelAccess::wheelPrevAngle() = 0.0f;

    ExcavatorDiging::hitPoint = {};
    ExcavatorDiging::isdigg = false;
    ExcavatorToolsWorking::isShovelUp = false;
    mouse::mousepos = {};

    VantuSdk::ResetClassState();
    VantuSdk::RateAppRoute = nullptr;
    VantuSdk::QuitGameRoute = nullptr;
    MoreGames::ResetClassState();
    QuitGameNormal::ResetClassState();
    UISdkInterstitial::ResetClassState();
    AdsManager::instance = nullptr;
    AnalyticsInitializer::instance = nullptr;
}
