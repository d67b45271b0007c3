// InputMap: SDL events -> the engine's input. Keys by the names play scripts use (letters,
// digits, space, return, escape as the back key, arrows, shifts, ctrl, alt, tab, backspace);
// the mouse as the UI's mouse pointer and as Input's mouse; each finger as a pointer of its own
// (ids from 0, reused once lifted); focus loss lets go of every key, button and pointer.
// SDL's window coordinates are top-left, y down; the engine's screen is bottom-left, y up.
#pragma once
#include <SDL.h>

#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace sw::gfx {

/// "" for keys the game has no name for.
std::string keyName(SDL_Keycode key);
/// 0 left, 1 right, 2 middle (the engine's numbering); -1 for other buttons.
int mouseButtonIndex(uint8_t sdlButton);
/// A window point (SDL, top-left origin, window units) -> screen pixels of the drawable.
Vec2 windowToScreen(float x, float y, int windowW, int windowH, int drawW, int drawH);

class InputMap {
public:
    /// Applies one event to the world's Input and UiEventSystem. Returns true when it was an
    /// input event (handled or deliberately ignored).
    bool handle(World& world, const SDL_Event& e, int windowW, int windowH, int drawW, int drawH);
    /// Lets go of everything held (focus loss).
    void releaseAll(World& world);
    int fingersDown() const { return static_cast<int>(fingers_.size()); }

private:
    int fingerId(SDL_FingerID f, bool create);
    std::map<SDL_FingerID, int> fingers_;
    std::map<int, Vec2> fingerPos_;
    bool mouseDown_[3] = {};
    Vec2 mousePos_{};
};

} // namespace sw::gfx
