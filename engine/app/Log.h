// The log lives with the core, below every other module; this name stays for the game's includes.
#pragma once
#include "engine/core/Log.h"
