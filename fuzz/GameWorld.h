// The world the game's fuzzers load into: the game's types registered and the log quiet, made on
// the first input and torn down at exit (which is worth fuzzing too).
#pragma once
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/GameTypes.h"

inline sw::World& fuzzGameWorld() {
    static bool ready = [] {
        registerGameTypes();
        sw::Log::setEcho(false);
        return true;
    }();
    (void)ready;
    static sw::World world({SW_FUZZ_DATA});
    return world;
}
