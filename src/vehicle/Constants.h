// Constants: the player's steering choice, as process-wide flags (not stored; every launch starts
// with button steering, keyboard steering off Android). Written together by the steering choice.
#pragma once
#include "engine/core/Component.h"

class Constants : public sw::Component {
public:
    static inline float PlayerDefaultTiltPosition = 0.0f;
    static inline bool isSteeringWheel = false;
    static inline bool isSteerButton = false; ///< buttons are the fall-through case; nothing reads it
    static inline bool isSteertilt = false;

    void start() override { PlayerDefaultTiltPosition = 0.0f; }
};
