/*
 * Answers the static Time calls from the TimeState of the current world, and stamps a suspending
 * routine so that World::runRoutines can tell when it is due. A current world must be set before
 * any of this is called.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace sw {

float Time::timeScale() { return World::current()->time().timeScale; }
void Time::setTimeScale(float s) { World::current()->time().timeScale = s < 0 ? 0 : s; }
float Time::deltaTime() { return World::current()->time().deltaTime; }
float Time::unscaledDeltaTime() { return World::current()->time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return World::current()->time().fixedDeltaTime; }
double Time::time() { return World::current()->time().time; }
double Time::unscaledTime() { return World::current()->time().unscaledTime; }
uint64_t Time::frameCount() { return World::current()->time().frameCount; }

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    const TimeState& t = World::current()->time();
    p.waitingSeconds = true;
    // A wait of 0.5 begun at time 2.0 ends in the first later frame whose scaled time has reached
    // 2.5.
    p.resumeAt = t.time + static_cast<double>(seconds);
    p.frameSuspended = t.frameCount;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitingSeconds = false;
    p.frameSuspended = World::current()->time().frameCount;
}

} // namespace sw
