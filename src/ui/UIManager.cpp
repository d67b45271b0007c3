/*
 * Turns hub events into visible changes on the gameplay screen, mainly by switching referenced
 * objects on and off. Two paths hold state. The parking bar stores its target in value and creeps
 * there by repeated calls; when full it raises GameCompleteEvent, which comes back to
 * GameComplete. The help screen and the objective dialog share helpScreenWaiting, and the requests
 * raised here to open the help screen go through the hub to ShowHelpScreen, so that its check
 * applies.
 */
#include "src/ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "src/events/EventManager.h"
#include "src/publisher/VantuSdk.h"

using namespace sw;

// Each add needs its twin in onDisable with the same event and method. RateUsDeactive serves two
// events and so is added and removed twice.
void UIManager::onEnable() {
    using E = EventManager;
    E::SwitchToolControlsEvent.add(this, &UIManager::SwitchVehicleCoontrols);
    E::SwitchSteerControlEvent.add(this, &UIManager::SetSteerControlsUI);
    E::StartEngineEvent.add(this, &UIManager::SetEngineStartButtons);
    E::VehicleTransmitionTypeEvent.add(this, &UIManager::SetManualGearBox);
    E::ParkingBarActiveEvent.add(this, &UIManager::ActiveParkingbar);
    E::ParkingBarProgressEvent.add(this, &UIManager::ParkingBarProgress);
    E::ObjectiveDialogeEvent.add(this, &UIManager::SetObjectDialoge);
    E::GamePauseEvent.add(this, &UIManager::GamePause);
    E::GameCompleteEvent.add(this, &UIManager::GameComplete);
    E::GameFailEvent.add(this, &UIManager::GameFail);
    E::GameTimeUpEvent.add(this, &UIManager::TimeUp);
    E::HowToplayDialogeEvent.add(this, &UIManager::HowToplay);
    E::ToolSelectEvent.add(this, &UIManager::EnableTool);
    E::ShowHelpScreenEvent.add(this, &UIManager::ShowHelpScreen);
    E::RateUSEvent.add(this, &UIManager::RateUsActive);
    E::RateUSLikeitEvent.add(this, &UIManager::RateUsDeactive);
    E::RateUSNotNowEvent.add(this, &UIManager::RateUsDeactive);
    E::RescueEvent.add(this, &UIManager::Rescue);
}

void UIManager::onDisable() {
    using E = EventManager;
    E::SwitchToolControlsEvent.remove(this, &UIManager::SwitchVehicleCoontrols);
    E::SwitchSteerControlEvent.remove(this, &UIManager::SetSteerControlsUI);
    E::StartEngineEvent.remove(this, &UIManager::SetEngineStartButtons);
    E::VehicleTransmitionTypeEvent.remove(this, &UIManager::SetManualGearBox);
    E::ParkingBarActiveEvent.remove(this, &UIManager::ActiveParkingbar);
    E::ParkingBarProgressEvent.remove(this, &UIManager::ParkingBarProgress);
    E::ObjectiveDialogeEvent.remove(this, &UIManager::SetObjectDialoge);
    E::GamePauseEvent.remove(this, &UIManager::GamePause);
    E::GameCompleteEvent.remove(this, &UIManager::GameComplete);
    E::GameFailEvent.remove(this, &UIManager::GameFail);
    E::GameTimeUpEvent.remove(this, &UIManager::TimeUp);
    E::HowToplayDialogeEvent.remove(this, &UIManager::HowToplay);
    E::ToolSelectEvent.remove(this, &UIManager::EnableTool);
    E::ShowHelpScreenEvent.remove(this, &UIManager::ShowHelpScreen);
    E::RateUSEvent.remove(this, &UIManager::RateUsActive);
    E::RateUSLikeitEvent.remove(this, &UIManager::RateUsDeactive);
    E::RateUSNotNowEvent.remove(this, &UIManager::RateUsDeactive);
    E::RescueEvent.remove(this, &UIManager::Rescue);
}

void UIManager::setActive(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* obj = o.get()) obj->setActive(on);
}

void UIManager::SwitchVehicleCoontrols(bool temp) {
    // The help screen comes up by itself only on the first switch to the tool controls.
    // helpScreenDone stays set even when ShowHelpScreen holds the request back behind the
    // objective dialog.
    if (temp && !helpScreenDone) {
        helpScreenDone = true;
        EventManager::ShowHelpScreenEvent.raise(true);
    }
    if (temp) {
        setActive(VehicleControls, false);
        setActive(VehicleToolControls, true);
    } else {
        setActive(VehicleControls, true);
        setActive(VehicleToolControls, false);
    }
}

void UIManager::SetSteerControlsUI(eSteerControlType type) {
    bool wheel = false, buttons = false;
    Vec2 corner;
    Vec2 offset;
    switch (type) {
    case eSteerControlType::SteeringWheel:
        wheel = true;
        corner = {1, 0};
        offset = {-139.4f, 7};
        break;
    case eSteerControlType::SteeringButton:
        buttons = true;
        corner = {1, 0};
        offset = {-139.4f, 7};
        break;
    // Tilt steering uses neither wheel nor buttons, so both flags stay false and both are hidden,
    // and the brake button moves to the opposite side.
    case eSteerControlType::SteeringTilt:
        corner = {0, 0};
        offset = {50, 7};
        break;
    default: return;
    }
    setActive(SteeringWheel, wheel);
    setActive(SteerButtons, buttons);
    SceneObject* brake = BrakeButton.get();
    if (RectLayout* r = brake ? brake->getComponent<RectLayout>() : nullptr) {
        // Pivot and both anchors take the same corner, so the offset is measured from it: 139.4
        // inwards from x = 1 with wheel or buttons, 50 inwards from x = 0 with tilt.
        r->pivot = corner;
        r->anchoredPosition = offset;
        r->anchorMax = corner;
        r->anchorMin = corner;
    }
}

void UIManager::SetEngineStartButtons(bool on) { setActive(EngineOnButton, on); }

void UIManager::SetManualGearBox(eVehicleTransmitionType type) {
    if (type == eVehicleTransmitionType::Automatic) {
        setActive(VehicleControls, true);
        setActive(gearBox, false);
        setActive(HandBrakeButton, true);
    } else if (type == eVehicleTransmitionType::Manual) {
        setActive(VehicleControls, true);
        setActive(gearBox, true);
        setActive(HandBrakeButton, false);
    }
}

void UIManager::ActiveParkingbar(bool on) { setActive(parkingBar, on); }

Image* UIManager::barImage() const {
    SceneObject* bar = parkingBar.get();
    SceneObject* fill = bar ? bar->child(0) : nullptr;
    return fill ? fill->getComponent<Image>() : nullptr;
}

// The sign of the target picks the direction, not the present fill: 0.5 starts the filling step, 0
// or less the emptying one. The steps are started and cancelled by name, so these strings must
// match the one cancelled in SmoothBarFillpos.
void UIManager::ParkingBarProgress(float temp) {
    value = temp;
    // One fill step at a time: a new target replaces the running step instead of adding a second.
    cancelInvoke("SmoothBarFillpos");
    cancelInvoke("SmoothBarFillNeg");
    invokeRepeating(temp > 0.0f ? "SmoothBarFillpos" : "SmoothBarFillNeg", 0.1f, 0.1f);
}

void UIManager::SmoothBarFillpos() {
    // The increment itself grows, so the bar speeds up: 0.0001, 0.0002, 0.0003 and so on. From an
    // empty bar, with smooth at 0 and a target of 1, the fill after n calls is 0.0001 * n * (n +
    // 1) / 2, which passes 0.9 at the 134th call. SmoothBarFillNeg advances the same counter.
    smooth += 0.0001f;
    Image* img = barImage();
    if (!img) return;
    if (img->fillAmount() <= value) {
        qoruitineActive = true;
        img->setFillAmount(img->fillAmount() + smooth);
    } else {
        qoruitineActive = false;
    }
    if (img->fillAmount() >= 0.9f) {
        img->setFillAmount(0.0f);
        // The level is over: a step that kept running would end it again from an empty bar.
        cancelInvoke("SmoothBarFillpos");
        if (VantuSdk* sdk = VantuSdk::Instance()) sdk->ShowInterstitialAndVideoAd();
        // Raised last, when the bar is empty and the repetition cancelled, so handlers of the
        // event find no filling step still running.
        EventManager::GameCompleteEvent.raise();
    }
}

void UIManager::SmoothBarFillNeg() {
    smooth += 0.0001f;
    Image* img = barImage();
    if (!img) return;
    // With a target of 0 the first test alone would go on subtracting at an empty bar; the second
    // ends it below 0.01.
    if (img->fillAmount() >= value && img->fillAmount() >= 0.01f) {
        qoruitineActive1 = true;
        img->setFillAmount(img->fillAmount() - smooth);
    } else {
        qoruitineActive1 = false;
    }
}

void UIManager::SetObjectDialoge(bool isActive, std::string text) {
    // The help screen and the objective never share the screen: an open help screen steps aside
    // for the objective and comes back once the player has read it.
    if (isActive && helpScreen && helpScreen->activeSelf()) {
        setActive(helpScreen, false);
        helpScreenWaiting = true;
    }
    setActive(ObjectiveDialoge, isActive);
    Time::setTimeScale(isActive ? 0.0f : 1.0f);
    if (Text* t = objectiveDialogeText.get()) t->text = isActive ? text : std::string();
    // The dialog is already inactive at this point, which matters: ShowHelpScreen asks
    // objectiveOpen and would otherwise put the help screen back on hold.
    if (!isActive && helpScreenWaiting) {
        helpScreenWaiting = false;
        EventManager::ShowHelpScreenEvent.raise(true);
    }
}

bool UIManager::objectiveOpen() const { return ObjectiveDialoge && ObjectiveDialoge->activeSelf(); }

void UIManager::GamePause(bool paused) { setActive(PauseDialoge, paused); }

void UIManager::GameComplete() {
    int level = PreferenceStore::global().getInt("levelno", 0);
    // Level 10 still gets the first dialog, 11 the second; with no stored level the default 0
    // picks the first.
    setActive(level <= 10 ? GameCompleteDialoge : GameCompleteDialoge2, true);
}

void UIManager::GameFail() { setActive(GameFailDialoge, true); }
void UIManager::TimeUp() { setActive(TimeUpDialoge, true); }
void UIManager::HowToplay(bool show) { setActive(HowToPlayDialoge, show); }

void UIManager::showOnlyChild(const Ref<SceneObject>& parent, int index) {
    SceneObject* p = parent.get();
    if (!p) return;
    // An index outside the children matches none and so hides them all.
    for (int i = 0; i < static_cast<int>(p->children().size()); ++i) p->child(i)->setActive(i == index);
}

void UIManager::EnableTool(int index) {
    // These two follow the index even when the lookup below finds no tool and returns.
    showOnlyChild(VehicleDriveControls, index);
    showOnlyChild(helpScreenPages, index);
    SceneObject* group = VehicleToolControls.get();
    SceneObject* tool = group && index >= 0 ? group->child(index) : nullptr;
    if (!tool) {
        Log::warning("UIManager: no tool controls for vehicle index " + std::to_string(index) + "; ignored");
        return;
    }
    tool->setActive(true);
}

void UIManager::ShowHelpScreen(bool show) {
    if (show && objectiveOpen()) {
        helpScreenWaiting = true;
        return;
    }
    // An explicit hide also drops a held-back request, or closing the objective would bring the
    // help screen up again.
    if (!show) helpScreenWaiting = false;
    setActive(helpScreen, show);
}
void UIManager::RateUsActive() { setActive(RateUsDialoge, true); }
void UIManager::RateUsDeactive() { setActive(RateUsDialoge, false); }
void UIManager::Rescue(bool show) { setActive(revivePanel, show); }
