/*
 * Translates SDL events into calls on the world's Input and UiEventSystem. handle names keys,
 * converts positions to bottom-left pixels and gives each finger a small pointer id. It also
 * remembers held mouse buttons and last positions, which releaseAll needs to end open presses when
 * focus is lost.
 */
#include "engine/frontend/InputMap.h"

#include "engine/input/Input.h"
#include "engine/ui/UiEventSystem.h"

namespace sw::gfx {

std::string keyName(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    // The keypad constants run from 1 to 9 with 0 after them, so KP_0 needs its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (k - SDLK_KP_1)));
    switch (k) {
    case SDLK_KP_0: return "0";
    case SDLK_SPACE: return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "escape";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_LSHIFT: return "lshift";
    case SDLK_RSHIFT: return "rshift";
    case SDLK_LCTRL: return "lctrl";
    case SDLK_RCTRL: return "rctrl";
    case SDLK_LALT: return "lalt";
    case SDLK_RALT: return "ralt";
    case SDLK_TAB: return "tab";
    case SDLK_BACKSPACE: return "backspace";
    default: return "";
    }
}

int mouseButtonIndex(uint8_t b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// Scales by drawable over window size, which differ on high-density displays, then flips y. A
// point (100, 50) in an 800x600 window with a 1600x1200 drawable becomes (200, 1100). A window
// side of zero falls back to scale 1 instead of dividing by it.
Vec2 windowToScreen(float x, float y, int ww, int wh, int dw, int dh) {
    float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    return {x * sx, static_cast<float>(dh) - y * sy};
}

// Finds the lowest id not in use; without `create` an unknown finger gives -1. The map is ordered
// by SDL's finger id, not by value, so the scan restarts after each clash: with values 1, 0 it
// tries 0, then 1, and settles on 2.
int InputMap::fingerId(SDL_FingerID f, bool create) {
    auto it = fingers_.find(f);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    for (bool taken = true; taken;) {
        taken = false;
        for (auto& [k, v] : fingers_)
            if (v == id) {
                taken = true;
                ++id;
                break;
            }
    }
    fingers_[f] = id;
    return id;
}

bool InputMap::handle(World& world, const SDL_Event& e, int ww, int wh, int dw, int dh) {
    Input& in = world.service<Input>();
    UiEventSystem& ui = world.service<UiEventSystem>();
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is swallowed, so holding a key counts as one press.
        if (e.key.repeat) return true;
        std::string n = keyName(e.key.keysym.sym);
        if (n.empty()) return true;
        if (e.type == SDL_KEYDOWN) in.pressKey(n);
        else in.releaseKey(n);
        return true;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true; // the finger events carry it
        mousePos_ = windowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), ww, wh, dw, dh);
        in.setMousePosition(mousePos_);
        ui.pointerMove(UiEventSystem::kMousePointer, mousePos_);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL also makes mouse events out of touches; passing them on would count one tap twice.
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        int b = mouseButtonIndex(e.button.button);
        if (b < 0) return true;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        mousePos_ = windowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), ww, wh, dw, dh);
        // The position is set before the button, so the press is seen at the point of the click.
        in.setMousePosition(mousePos_);
        in.setMouseButton(b, down);
        mouseDown_[b] = down;
        if (down) ui.pointerDown(UiEventSystem::kMousePointer, mousePos_, b);
        else ui.pointerUp(UiEventSystem::kMousePointer, mousePos_);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        float y = static_cast<float>(e.wheel.y);
        // SDL negates the amounts when the direction is flipped; this restores the usual sign.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        in.addMouseScroll(y);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger coordinates are 0..1 of the window, top-left origin.
        Vec2 p{e.tfinger.x * static_cast<float>(dw), (1.0f - e.tfinger.y) * static_cast<float>(dh)};
        if (e.type == SDL_FINGERDOWN) {
            int id = fingerId(e.tfinger.fingerId, true);
            fingerPos_[id] = p;
            ui.pointerDown(id, p);
        } else {
            int id = fingerId(e.tfinger.fingerId, false);
            // Happens for a finger still on the glass after releaseAll forgot it: its moves and
            // lift are ignored until it touches again.
            if (id < 0) return true;
            fingerPos_[id] = p;
            if (e.type == SDL_FINGERMOTION) {
                ui.pointerMove(id, p);
            } else {
                ui.pointerUp(id, p);
                fingers_.erase(e.tfinger.fingerId);
                fingerPos_.erase(id);
            }
        }
        // Counted after the erase above, so lifting one of two fingers reports 1.
        in.setTouchCount(fingersDown());
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(world);
        // Returns false even after releasing, as a window event is not input.
        return false;
    default: return false;
    }
}

void InputMap::releaseAll(World& world) {
    world.service<Input>().releaseAll();
    UiEventSystem& ui = world.service<UiEventSystem>();
    bool anyMouse = mouseDown_[0] || mouseDown_[1] || mouseDown_[2];
    // The mouse is one pointer whatever the number of buttons held, so one pointerUp ends it.
    if (anyMouse) ui.pointerUp(UiEventSystem::kMousePointer, mousePos_);
    for (bool& b : mouseDown_) b = false;
    // Fingers are lifted where they were last seen, before the maps are cleared.
    for (auto& [id, p] : fingerPos_) ui.pointerUp(id, p);
    fingers_.clear();
    fingerPos_.clear();
    world.service<Input>().setTouchCount(0);
}

} // namespace sw::gfx
