/*
 * Passes an animation event's integer to the animator as a tool's position and stops that tool.
 */
#include "src/machines/ResetSpeed.h"

#include "engine/core/Log.h"

using namespace sw;

void ResetSpeed::write(const char* position, const char* speed, int pos) {
    // Either the script or its animator may be unset; the event is then logged and dropped.
    if (!excav || !excav->anim) {
        Log::error(std::string("ResetSpeed on '") + name() + "': no excavator animator to write " + position + " to");
        return;
    }
    excav->anim->SetInteger(position, pos);
    // For the boom this replaces the 10 that ExcavatorScript::start() sets.
    excav->anim->SetFloat(speed, 0.0f);
}

void ResetSpeed::BigArmPosition(int pos) { write("BigArmPosition", "BigArmSpeed", pos); }
void ResetSpeed::SmallArmPosition(int pos) { write("SmallArmPosition", "SmallArmSpeed", pos); }
void ResetSpeed::ShovelPosition(int pos) { write("ShovelPosition", "ShovelSpeed", pos); }
