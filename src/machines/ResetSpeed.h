// ResetSpeed: targets of the excavator's animation events. Each records where a tool's clip
// stopped and zeroes that tool's speed parameter on the excavator's animator.
#pragma once
#include "engine/core/Component.h"
#include "src/machines/ExcavatorScript.h"

class ResetSpeed : public sw::Component {
public:
    sw::Ref<ExcavatorScript> excav;

    void BigArmPosition(int pos);
    void SmallArmPosition(int pos);
    void ShovelPosition(int pos);

private:
    void write(const char* position, const char* speed, int pos);
};
