/*
 * Describes the camera, vehicle display and panel components to the type registry, so that their
 * members can be reached by name. Each chain starts with the type's name and adds fields as member
 * pointers, values worked out by small lambdas, and methods. The strings are plain data apart from
 * the C++ names: renaming a member in its class leaves the string as it was, and whatever looks
 * the old string up still depends on it. The descriptions take effect only when the one function
 * here is called.
 */
#include "src/ui/InterfaceTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "src/ui/Generic_UI_Controllers.h"
#include "src/ui/UIManager.h"
#include "src/ui/VirtualJoystick.h"
#include "src/vehicle/CameraControler.h"
#include "src/vehicle/CameraDefault.h"
#include "src/vehicle/GUIController.h"
#include "src/vehicle/SteeringWheelScript.h"
#include "src/vehicle/VehicleChanger.h"

using namespace sw;

// In each chain a range belongs to the field written just before it, so the two must move together
// when entries are reordered. A field without a range has no bounds declared here. A new member
// stays out of the registry until it gets an entry of its own.
void registerInterfaceTypes() {
    // The field of view stops short of 0 and 180 degrees, where a perspective projection breaks
    // down. The clip distances and the orthographic size start above zero for a similar reason.
    // Each range concerns one field alone, so keeping the near plane in front of the far one is up
    // to whoever sets the values.
    registerComponent<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .range(1.0, 179.0)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .range(1e-4, 1e4)
        .field("farClipPlane", &Camera::farClipPlane)
        .range(1e-3, 1e7)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .range(1e-3, 1e6)
        .field("targetTexture", &Camera::targetTexture)
        .field("cullingMask", &Camera::cullingMask);
    // Distance and both dampings start at 0, while height may be negative, which puts the camera
    // below its target.
    registerComponent<FollowCamera>("FollowCamera")
        .field("target", &FollowCamera::target)
        .field("distance", &FollowCamera::distance)
        .range(0.0, 1e4)
        .field("height", &FollowCamera::height)
        .range(-1e4, 1e4)
        .field("heightDamping", &FollowCamera::heightDamping)
        .range(0.0, 1e3)
        .field("rotationDamping", &FollowCamera::rotationDamping)
        .range(0.0, 1e3);

    // The three smoothing values have a small lower bound, so zero lies outside their range. The
    // distance and angle limits have none, and nothing here relates DistanceMin to DistanceMax.
    // The read-only names differ from the accessors behind them: mouseX reads yaw(), mouseY reads
    // pitch() and desiredDistance reads goalDistance().
    registerComponent<CameraDefault>("CameraDefault")
        .field("TargetLookAt", &CameraDefault::TargetLookAt)
        .field("Distance", &CameraDefault::Distance)
        .field("DistanceMin", &CameraDefault::DistanceMin)
        .field("DistanceMax", &CameraDefault::DistanceMax)
        .field("X_MouseSensitivity", &CameraDefault::X_MouseSensitivity)
        .field("Y_MouseSensitivity", &CameraDefault::Y_MouseSensitivity)
        .field("MouseWheelSensitivity", &CameraDefault::MouseWheelSensitivity)
        .field("Y_MinLimit", &CameraDefault::Y_MinLimit)
        .field("Y_MaxLimit", &CameraDefault::Y_MaxLimit)
        .field("DistanceSmooth", &CameraDefault::DistanceSmooth)
        .range(1e-4, 1e3)
        .field("desiredPosition", &CameraDefault::desiredPosition)
        .field("X_Smooth", &CameraDefault::X_Smooth)
        .range(1e-4, 1e3)
        .field("Y_Smooth", &CameraDefault::Y_Smooth)
        .range(1e-4, 1e3)
        .readOnly("mouseX", [](const CameraDefault& c) { return c.yaw(); })
        .readOnly("mouseY", [](const CameraDefault& c) { return c.pitch(); })
        .readOnly("desiredDistance", [](const CameraDefault& c) { return c.goalDistance(); })
        .method("Reset", &CameraDefault::Reset);
    // The count entry has no setter: it is asked from viewCount() at each read, so it cannot be
    // assigned through the registry.
    registerComponent<CameraControler>("CameraControler")
        .field("cam", &CameraControler::cam)
        .field("orbitCam", &CameraControler::orbitCam)
        .readOnly("count", [](const CameraControler& c) { return c.viewCount(); })
        .method("ChangeCamera", &CameraControler::ChangeCamera)
        .method("CameraPos", &CameraControler::CameraPos);
    // Registered by name alone; no field or method is offered.
    registerComponent<VehicleChanger>("VehicleChanger");

    // The two static fields are one value shared by every steering wheel, so writing either
    // through the registry changes it for all of them. For wheelAngle the address is taken once,
    // from the reference that SteeringWheelAccess::wheelAngle() returns, so that function must go
    // on referring to the same variable.
    registerComponent<SteeringWheelScript>("SteeringWheelScript")
        .field("UI_Element", &SteeringWheelScript::UI_Element)
        .field("rectT", &SteeringWheelScript::rectT)
        .field("centerPoint", &SteeringWheelScript::centerPoint)
        .field("wheelReleasedSpeed", &SteeringWheelScript::wheelReleasedSpeed)
        .range(0.0, 1e5)
        .staticField("maximumSteeringAngle", &SteeringWheelScript::maximumSteeringAngle)
        .staticField("wheelAngle", &SteeringWheelAccess::wheelAngle())
        .readOnly("wheelBeingHeld", [](const SteeringWheelScript& s) { return s.isHeld(); });

    // maxRpm starts at 1, which keeps zero and negative values outside its range. The two needle
    // angles are unbounded, so the dial may turn either way. Speed and rpm are offered for reading
    // only, through shownSpeed() and smoothedRpm().
    registerComponent<GUIController>("GUIController")
        .field("rpmNeedle", &GUIController::rpmNeedle)
        .field("unitUI", &GUIController::unitUI)
        .field("speedUI", &GUIController::speedUI)
        .field("gearUI", &GUIController::gearUI)
        .field("maxRpm", &GUIController::maxRpm)
        .range(1.0, 1e6)
        .field("maxRpmAngle", &GUIController::maxRpmAngle)
        .field("zeroRpmAngle", &GUIController::zeroRpmAngle)
        .field("isMetric", &GUIController::isMetric)
        .field("transaxleButtonTemplate", &GUIController::transaxleButtonTemplate)
        .field("canvas", &GUIController::canvas)
        .field("transaxleButtons", &GUIController::transaxleButtons)
        .readOnly("speed", [](const GUIController& g) { return g.shownSpeed(); })
        .readOnly("rpm", [](const GUIController& g) { return g.smoothedRpm(); })
        .method("InitButtons", &GUIController::InitButtons)
        .method("ToggleAxle", &GUIController::ToggleAxle)
        .method("ToggleAbs", &GUIController::ToggleAbs)
        .method("ToggleAwd", &GUIController::ToggleAwd)
        .method("levelReset", &GUIController::levelReset);

    // The radius is at least 1, so a stick with no travel lies outside the declared range.
    registerComponent<VirtualJoystick>("VirtualJoystick")
        .field("horizontalAxis", &VirtualJoystick::horizontalAxis)
        .field("verticalAxis", &VirtualJoystick::verticalAxis)
        .field("radius", &VirtualJoystick::radius)
        .range(1.0, 1e4);

    // The strings repeat the members' own spelling, "Dialoge" included, and the mixed case of
    // SmoothBarFillpos and SmoothBarFillNeg; a lookup has to use them exactly so. Three read-only
    // names do not match their accessors: helpScreenDone reads helpScreenShown(), smooth reads
    // barStep() and value reads barTarget().
    registerComponent<UIManager>("UIManager")
        .field("EngineOnButton", &UIManager::EngineOnButton)
        .field("SteerButtons", &UIManager::SteerButtons)
        .field("SteeringWheel", &UIManager::SteeringWheel)
        .field("BrakeButton", &UIManager::BrakeButton)
        .field("HandBrakeButton", &UIManager::HandBrakeButton)
        .field("gearBox", &UIManager::gearBox)
        .field("VehicleControls", &UIManager::VehicleControls)
        .field("VehicleToolControls", &UIManager::VehicleToolControls)
        .field("parkingBar", &UIManager::parkingBar)
        .field("HowToPlayDialoge", &UIManager::HowToPlayDialoge)
        .field("ObjectiveDialoge", &UIManager::ObjectiveDialoge)
        .field("PauseDialoge", &UIManager::PauseDialoge)
        .field("GameCompleteDialoge", &UIManager::GameCompleteDialoge)
        .field("GameCompleteDialoge2", &UIManager::GameCompleteDialoge2)
        .field("GameFailDialoge", &UIManager::GameFailDialoge)
        .field("TimeUpDialoge", &UIManager::TimeUpDialoge)
        .field("RateUsDialoge", &UIManager::RateUsDialoge)
        .field("objectiveDialogeText", &UIManager::objectiveDialogeText)
        .field("NextLevelButton", &UIManager::NextLevelButton)
        .field("helpScreen", &UIManager::helpScreen)
        .field("revivePanel", &UIManager::revivePanel)
        .field("VehicleDriveControls", &UIManager::VehicleDriveControls)
        .field("helpScreenPages", &UIManager::helpScreenPages)
        .readOnly("helpScreenDone", [](const UIManager& u) { return u.helpScreenShown(); })
        .readOnly("smooth", [](const UIManager& u) { return u.barStep(); })
        .readOnly("value", [](const UIManager& u) { return u.barTarget(); })
        .method("SmoothBarFillpos", &UIManager::SmoothBarFillpos)
        .method("SmoothBarFillNeg", &UIManager::SmoothBarFillNeg);

    // Offers the button actions by name. GamePause needs a bool, SwitchSteer an int and
    // OpenOtherLink a string; the others take no argument. temp and isDone are private, so they
    // are read through public accessors instead of member pointers, and cannot be set from here.
    // The rescue state is not registered, though the class has an accessor for it.
    registerComponent<Generic_UI_Controllers>("Generic_UI_Controllers")
        .field("steerSelected", &Generic_UI_Controllers::steerSelected)
        .field("buttonSelected", &Generic_UI_Controllers::buttonSelected)
        .field("tiltSelected", &Generic_UI_Controllers::tiltSelected)
        .readOnly("temp", [](const Generic_UI_Controllers& g) { return g.toolControls(); })
        .readOnly("isDone", [](const Generic_UI_Controllers& g) { return g.objectiveConfirmed(); })
        .method("GamePause", &Generic_UI_Controllers::GamePause)
        .method("Watch", &Generic_UI_Controllers::Watch)
        .method("watchto", &Generic_UI_Controllers::watchto)
        .method("CancelWatch", &Generic_UI_Controllers::CancelWatch)
        .method("GameRestart", &Generic_UI_Controllers::GameRestart)
        .method("GameCompleteRestart", &Generic_UI_Controllers::GameCompleteRestart)
        .method("MainMenu", &Generic_UI_Controllers::MainMenu)
        .method("NextLevel", &Generic_UI_Controllers::NextLevel)
        .method("ObjectiveOk", &Generic_UI_Controllers::ObjectiveOk)
        .method("RateUs", &Generic_UI_Controllers::RateUs)
        .method("RateUsOk", &Generic_UI_Controllers::RateUsOk)
        .method("RateUsLater", &Generic_UI_Controllers::RateUsLater)
        .method("SwitchControls", &Generic_UI_Controllers::SwitchControls)
        .method("SwitchSteer", &Generic_UI_Controllers::SwitchSteer)
        .method("HelpScreenCross", &Generic_UI_Controllers::HelpScreenCross)
        .method("OpenOtherLink", &Generic_UI_Controllers::OpenOtherLink);
}
