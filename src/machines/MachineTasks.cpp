/*
 * Holds the two halves of a water rescue, plus the level-end advert. enterWater() freezes the body
 * and raises RescueEvent; revive() later restores the recorded pose and lets physics move the body
 * again.
 */
#include "src/machines/MachineTasks.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Log.h"
#include "src/events/EventManager.h"
#include "src/publisher/VantuSdk.h"

namespace machinetasks {

void levelEndAdvert() {
    sw::Log::info("Level-end advert requested");
    VantuSdk::TryShowInterstitialAndVideoAd();
}

void enterWater(sw::Component& self) {
    if (auto* body = self.getComponent<sw::RigidBody>()) body->setIsKinematic(true);
    // The volume is static on the listener, so it affects more than this machine, and revive()
    // leaves it alone.
    sw::AudioListener::volume = 0.0f;
    EventManager::RescueEvent.raise(true);
}

void revive(sw::Component& self, sw::Transform* car, sw::Transform* cam, sw::Vec3 position, sw::Vec3 rotation,
            sw::Vec3 camPos) {
    // The pose is set while the body is still kinematic, before physics takes over again.
    if (car) {
        car->setLocalPosition(position);
        car->setLocalEulerAngles(rotation);
    }
    if (cam) cam->setLocalPosition(camPos);
    if (auto* body = self.getComponent<sw::RigidBody>()) {
        body->setIsKinematic(false);
        // It comes back at rest, not with the speed it had when it went in.
        body->setVelocity({});
        body->setAngularVelocity({});
    }
}

} // namespace machinetasks
