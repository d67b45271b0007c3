// DesktopWindow: the game in a desktop window. SDL2 window (resizable, 1280x720 by default) with
// an OpenGL 3.3 core context through libepoxy, vsync unless turned off. Each frame: window
// events into Input and the UiEventSystem, one world tick, the audio hand-over, then the scene
// from its camera and the widgets on top. The world's screen size follows the drawable size.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/frontend/AudioMixer.h"
#include "engine/frontend/CameraView.h"
#include "engine/frontend/InputMap.h"

namespace sw::gfx {

class SceneRenderer;
class UiRenderer;
class TextureCache;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false; ///< no window on the screen (tests and benchmarks still draw into it)
    bool audio = true;
    std::string title = "sitework";
    std::string fontPath; ///< "" looks for DejaVuSans.ttf in the usual folders
};

class DesktopWindow {
public:
    explicit DesktopWindow(World& world);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Opens the window and its context. Returns "" or what failed.
    std::string open(const WindowOptions& opts = {});
    bool isOpen() const { return window_ != nullptr; }

    /// Hands the pending window events to the game; false once the window was closed.
    bool pollEvents();
    /// Events, one world tick of `dt` seconds, audio, drawing, swap.
    bool frame(float dt);
    /// Draws the world as it is now into the back buffer (no swap).
    void render();
    void swap();
    /// Plays until the window closes or the game quits, at the display's pace. Returns 0.
    int run();

    /// The current frame as RGB rows, top row first.
    std::vector<unsigned char> readPixels(int& width, int& height);
    /// Draws the current frame and writes it as a PNG. False (and a log line) on failure. With
    /// SW_SCREENSHOT_INFO=1 it also writes FILE.json: size, sky colour, the horizon's screen y,
    /// the vehicle's parts on the screen with their colours and the widgets' rectangles (tests
    /// check the picture against it).
    bool screenshot(const std::string& path);

    int width() const { return drawW_; }
    int height() const { return drawH_; }
    SDL_Window* sdlWindow() const { return window_; }
    const CameraView& lastView() const { return view_; }
    SceneRenderer& scene() { return *scene_; }
    UiRenderer& ui() { return *ui_; }
    AudioMixer& audio() { return audio_; }
    bool closeRequested() const { return closed_; }

    /// DejaVuSans.ttf where fonts-dejavu-core puts it, or "".
    static std::string findFont();

private:
    void updateSize();
    void writeShotInfo(const std::string& file);

    World& world_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    AudioMixer audio_;
    InputMap input_;
    CameraView view_;
    int winW_ = 0, winH_ = 0, drawW_ = 0, drawH_ = 0;
    bool closed_ = false;
    bool videoInit_ = false;
};

} // namespace sw::gfx
