// The game's class-level (static) state: task counters, steering flags, the current machine, the
// singletons' instances, the publisher's pending callbacks and the hub's handlers.
#pragma once

/// Puts all of it back as a fresh process has it. Tests call it between cases, so that no case
/// depends on what an earlier one left behind; the game itself never needs it.
void resetGameClassState();
