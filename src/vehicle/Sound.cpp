/*
 * Each step reads the car's rpm, throttle axis and turbine speed and writes pitch and volume to
 * the audio sources. The engine pitch is eased toward its target, while the volumes and the
 * turbine's pitch are set at once. A source that is absent is skipped.
 */
#include "src/vehicle/Sound.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "src/vehicle/CarController.h"

void Sound::Main(CarController& car) {
    const Engine& e = car.engine;
    const float rpm = e.currentRpm;
    const float dt = sw::Time::deltaTime();

    if (sw::AudioSource* src = e.sound.get()) {
        oldPitch = src->pitch;
        // Divided by maxRpm, not by the span: idle sits at 1.0, the limiter at 1 + 1.5 x (1 - min / max).
        targetPitch = (rpm - e.minRpm) / e.maxRpm * 1.5f + 1.0f;
        targetPitch = std::min(targetPitch + sw::Random::range(-0.1f, 0.1f), 10.0f);
        const float scale = sw::Time::timeScale();
        if (scale < 0.9f) {
            // Slow motion deepens the note: at a scale of 0.5 a target of 2.0 becomes 1.0.
            targetPitch *= scale;
            src->pitch = sw::mathf::lerp(oldPitch, targetPitch, dt * 15.0f);
        } else if (oldPitch < targetPitch) {
            src->pitch = sw::mathf::lerp(oldPitch, targetPitch, dt * 8.0f);
        } else {
            src->pitch = sw::mathf::lerp(oldPitch, targetPitch, dt * 5.0f);
        }
        // At minRpm with no throttle this is 0.3; the rpm part adds at most 0.2 up to maxRpm.
        targetVolume = std::fabs(car.inputs.yAxis) * 0.1f + 0.3f + (rpm - e.minRpm) / e.maxRpm * 0.2f;
        src->volume = targetVolume;
    }

    if (e.hasTurbine) {
        if (sw::AudioSource* ts = e.turbine.sound.get()) {
            float q = e.turbine.rpm / e.turbine.maxRpm;
            ts->volume = q * 0.1f;
            ts->pitch = q * 0.5f + 0.1f;
        }
    }
}
