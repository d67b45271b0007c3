#include "src/vehicle/VehicleChanger.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "src/vehicle/CameraDefault.h"
#include "src/vehicle/CarController.h"

using namespace sw;

namespace {
constexpr float kUnlimited = 1e7f; ///< m: "unlimited" without feeding infinities to the ray test
}

void VehicleChanger::update() {
    vehicles.clear();
    for (SceneObject* v : world().findAllWithTag("Vehicle")) vehicles.emplace_back(v);

    Camera* mainCam = Camera::main();
    CameraDefault* orbit = mainCam ? mainCam->getComponent<CameraDefault>() : nullptr;
    Transform* target = orbit ? orbit->TargetLookAt.get() : nullptr;
    for (auto& ref : vehicles) {
        SceneObject* v = ref.get();
        if (!v) continue;
        bool chosen = &v->transform() == target;
        if (auto* car = v->getComponent<CarController>()) car->setEnabled(chosen);
        // The engine and turbo sources sit on children of the vehicle.
        for (AudioSource* audio : v->getComponentsInChildren<AudioSource>(true)) audio->mute = !chosen;
    }

    Input& in = Input::get();
    if (!(in.getMouseButtonDown(1) || in.getMouseButtonDown(2)) || !mainCam || !orbit) return;
    Ray ray = mainCam->screenPointToRay(in.mousePosition());
    hit = RaycastHit{};
    if (!world().service<PhysicsWorld>().raycast(ray.origin, ray.direction, kUnlimited, hit)) return;
    // The object hit is the body's when the collider belongs to one (the vehicle root).
    Transform* t = hit.rigidbody ? &hit.rigidbody->transform() : hit.transform();
    if (t && t->gameObject().compareTag("Vehicle")) orbit->TargetLookAt = t;
}
