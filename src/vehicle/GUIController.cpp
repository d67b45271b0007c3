/*
 * Follows the vehicle under the orbit camera and feeds the dashboard from it. Each update resolves
 * the camera target again, then passes the car's engine speed, road speed and gear to the needle
 * and texts. The axle buttons are built per vehicle and call back into ToggleAxle, which edits the
 * car's own axle list. Without a car the display and toggle methods return early and change
 * nothing.
 */
#include "src/vehicle/GUIController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/vehicle/CameraDefault.h"
#include "src/vehicle/CarController.h"

using namespace sw;

const std::array<std::string, 22> GUIController::gears = {"R", "N", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                          "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};

namespace {
/// The machine the orbit camera looks at: its target, or the vehicle that carries the camera
/// mount it looks at (the cameras aim at mounts inside the machine, not at the machine itself).
Transform* orbitTarget() {
    Camera* cam = Camera::main();
    CameraDefault* orbit = cam ? cam->getComponent<CameraDefault>() : nullptr;
    Transform* target = orbit ? orbit->TargetLookAt.get() : nullptr;
    // Climbs from the camera mount through its parents to the first object with a CarController;
    // if none has one, the mount itself is returned.
    for (Transform* t = target; t; t = t->parent())
        if (t->gameObject().getComponent<CarController>()) return t;
    return target;
}
} // namespace

std::string GUIController::gearLabel(int g) {
    // Index 0 is "R", 1 is "N" and 2 is "1", so index 22, just past the table, becomes "21".
    if (g >= 0 && g < static_cast<int>(gears.size())) return gears[static_cast<size_t>(g)];
    return std::to_string(g >= 2 ? g - 1 : g);
}

CarController* GUIController::currentCar() const {
    Transform* v = vehicle.get();
    return v ? v->gameObject().getComponent<CarController>() : nullptr;
}

void GUIController::start() {
    vehicle = orbitTarget();
    InitButtons();
}

void GUIController::update() {
    // Compares before `vehicle` is refreshed below, so a new target gets its buttons on the
    // following update, when `vehicle` already names it.
    if (oldVehicle.get() != vehicle.get()) InitButtons();
    oldVehicle = vehicle;
    vehicle = orbitTarget();
    CarController* car = currentCar();
    if (!car) return;
    // Runs before SetSpeed and SetGear, so the texts show the values stored by the previous
    // update.
    SetMeter();
    SetSpeed(car->speed * 3.0f);
    SetGear(car->transmission.gear);
}

void GUIController::SetMeter() {
    CarController* car = currentCar();
    if (!car) return;
    if (Text* t = unitUI.get()) t->text = isMetric ? "km/h" : "mph";
    if (Text* t = gearUI.get()) t->text = gearText;
    if (Text* t = speedUI.get()) t->text = std::to_string(speed);
    targetRpm = car->engine.currentRpm;
    rpm = mathf::lerp(rpm, targetRpm, 6.0f * Time::deltaTime());
    float g = 360.0f - maxRpmAngle;
    float s = zeroRpmAngle + g;
    // With the default angles g is 45 and s is 270: 0 rpm gives 225 degrees, 5000 gives 90, and
    // 10000 gives -45, which the next line wraps to 315.
    float a = s - s * (rpm / maxRpm) - g;
    if (a <= 0.0f) a += 360.0f;
    if (SceneObject* n = rpmNeedle.get()) n->transform().setEulerAngles({0.0f, 0.0f, a});
}

void GUIController::SetSpeed(float currentSpeed) {
    speed = isMetric ? mathf::roundToInt(currentSpeed) : mathf::roundToInt(currentSpeed * 0.621371f);
}

void GUIController::SetGear(int currentGear) {
    gear = currentGear;
    gearText = gearLabel(currentGear);
}

void GUIController::setButtonLabel(SceneObject* button, int nr, bool powered) {
    if (!button) return;
    if (Text* t = button->getComponentInChildren<Text>(true))
        t->text = "Axle " + std::to_string(nr + 1) + (powered ? " [powered]" : " [passive]");
}

void GUIController::InitButtons() {
    CarController* car = currentCar();
    if (!car) return;
    for (auto& b : transaxleButtons)
        if (SceneObject* o = b.get()) world().destroy(o);
    // One empty entry per axle, so index i stays tied to axle i even if creating a button fails
    // and the loop stops early.
    transaxleButtons.assign(car->axleInfos.size(), Ref<SceneObject>());
    if (transaxleButtonTemplate.empty()) {
        Log::warning("GUIController: no transaxleButtonTemplate; no axle buttons");
        return;
    }
    float screenH = static_cast<float>(world().screenHeight());
    for (size_t i = 0; i < car->axleInfos.size(); ++i) {
        SceneObject* button = world().instantiate(transaxleButtonTemplate, canvas.get());
        if (!button) return;
        transaxleButtons[i] = button;
        button->transform().setPosition({100.0f, screenH - 200.0f - 50.0f * static_cast<float>(i), 0.0f});
        int nr = static_cast<int>(i);
        // The click handler keeps a Ref and an index rather than pointers, and looks the
        // controller up at click time.
        Ref<GUIController> self(this);
        if (Button* b = button->getComponent<Button>())
            b->onClick.addListener([self, nr] {
                if (GUIController* c = self.get()) c->ToggleAxle(nr);
            });
        setButtonLabel(button, nr, car->axleInfos[i].motor);
    }
}

void GUIController::ToggleAxle(int nr) {
    CarController* car = currentCar();
    if (!car || nr < 0 || nr >= static_cast<int>(car->axleInfos.size())) return;
    int n = 0;
    for (const AxleInfo& a : car->axleInfos) n += a.motor ? 1 : 0;
    AxleInfo& axle = car->axleInfos[static_cast<size_t>(nr)];
    // The last driven axle cannot be switched off: with n = 1 it stays on, with n = 2 it turns
    // off.
    bool now = !axle.motor || n < 2;
    axle.motor = now;
    if (nr < static_cast<int>(transaxleButtons.size())) setButtonLabel(transaxleButtons[static_cast<size_t>(nr)].get(), nr, now);
}

void GUIController::ToggleAbs(bool) {
    // The toggle's own state is ignored; each call flips the car's flag.
    if (CarController* car = currentCar()) car->abs = !car->abs;
}

void GUIController::ToggleAwd(bool) {
    if (CarController* car = currentCar()) car->awd = !car->awd;
}

void GUIController::levelReset() { SceneManager::loadScene(SceneManager::activeSceneName()); }
