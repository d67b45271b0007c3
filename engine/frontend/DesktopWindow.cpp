/*
 * Joins world, window, OpenGL drawing and sound into one loop. open() sets up video, context,
 * renderers and audio in that order, and the destructor takes them down. run() measures time and
 * calls frame(), which passes on events, ticks the world, updates the sound, draws and swaps;
 * updateSize() keeps the world's screen size in step. screenshot() draws again and reads the back
 * buffer, and writeShotInfo() describes the same picture from view_ and the draw lists.
 */
#include "engine/frontend/DesktopWindow.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/frontend/SceneRenderer.h"
#include "engine/frontend/TextureCache.h"
#include "engine/frontend/UiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiEventSystem.h"

#ifndef SW_DEFAULT_FONT
#define SW_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace sw::gfx {

namespace {
constexpr int kTargetSize = 256; // px, square: the minimap
} // namespace

DesktopWindow::DesktopWindow(World& world) : world_(world) {}

DesktopWindow::~DesktopWindow() {
    audio_.close();
    // GL objects go while their context is still current.
    ui_.reset();
    scene_.reset();
    // The renderers were built on textures_, so it goes after them.
    textures_.reset();
    // A failed open() may leave only some of these, so each is released only if it was made.
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string DesktopWindow::findFont() {
    std::error_code ec;
    for (const char* p : {SW_DEFAULT_FONT, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                          "/usr/share/fonts/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::is_regular_file(p, ec)) return p;
    return "";
}

std::string DesktopWindow::open(const WindowOptions& o) {
    // Fingers come as finger events; SDL's synthetic mouse events for them are skipped anyway.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return std::string("cannot start SDL video: ") + SDL_GetError();
    videoInit_ = true;
    // These must be set before the window is made, since its pixel format is chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) return std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_GL_MakeCurrent(window_, gl_);
    if (SDL_GL_SetSwapInterval(o.vsync ? 1 : 0) != 0 && o.vsync) Log::info("window: no vsync on this display");
    // Setup errors arrive here as exceptions and leave as the returned text, like the failures
    // above.
    try {
        textures_ = std::make_unique<TextureCache>(world_.dataDir());
        scene_ = std::make_unique<SceneRenderer>(*textures_);
        scene_->init();
        ui_ = std::make_unique<UiRenderer>(*textures_);
        ui_->init(o.fontPath.empty() ? findFont() : o.fontPath);
    } catch (const std::exception& e) {
        return std::string("cannot set up drawing: ") + e.what();
    }
    updateSize();
    // The result is not checked: without a device frame() skips the sound and the game goes on.
    if (o.audio) audio_.open();
    Log::info(std::string("window: ") + std::to_string(drawW_) + "x" + std::to_string(drawH_) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return "";
}

void DesktopWindow::updateSize() {
    // Window size is in screen units and drawable size in pixels; on a high-density display a
    // 1280x720 window may have 2560x1440 pixels. The world gets the pixels, and input_ gets both.
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    if (drawW_ <= 0 || drawH_ <= 0) {
        drawW_ = winW_;
        drawH_ = winH_;
    }
    world_.setScreenSize(drawW_, drawH_);
}

bool DesktopWindow::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            closed_ = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            updateSize();
        input_.handle(world_, e, winW_, winH_, drawW_, drawH_);
    }
    return !closed_;
}

void DesktopWindow::render() {
    if (!window_) return;
    SDL_GL_MakeCurrent(window_, gl_);
    view_ = CameraView::choose(world_);
    scene_->draw(world_, view_, drawW_, drawH_);
    // Cameras that draw into pictures (the minimap) after the main view, whose pixels software GL
    // shades meanwhile, and before the widgets, which show this frame's picture.
    for (Camera* c : world_.findObjectsOfType<Camera>()) {
        if (c->targetTexture.empty() || !c->isActiveAndEnabled()) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, textures_->renderTarget(c->targetTexture, kTargetSize, kTargetSize));
        scene_->drawPicture(world_, CameraView::of(*c), kTargetSize, kTargetSize);
        // The window's own framebuffer is bound again, else the widgets would be drawn into the
        // picture.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ui_->draw(world_, drawW_, drawH_);
}

void DesktopWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

bool DesktopWindow::frame(float dt) {
    bool open = pollEvents();
    // Events come before the tick so that it sees this frame's input, and sound and picture after
    // it so that they show its result. The frame is finished even when the window was just closed.
    world_.tick(dt);
    if (audio_.isOpen()) audio_.update(world_);
    render();
    swap();
    return open;
}

int DesktopWindow::run() {
    Uint64 freq = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter();
    while (!closed_ && !world_.quitRequested() && world_.dataError().empty()) {
        Uint64 now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a breakpoint) must not become one huge physics catch-up.
        float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
        last = now;
        // A 2 s stall counts as 0.1 s, so the game falls behind the clock instead of leaping; a
        // zero reading becomes 0.0001 s, which keeps dt above zero.
        frame(dt > 0.1f ? 0.1f : (dt <= 0 ? 1e-4f : dt));
    }
    // A data error ends the loop as well, and then the result is 3 instead of 0.
    if (!world_.dataError().empty()) {
        std::fprintf(stderr, "sitework: %s\n", world_.dataError().c_str());
        return 3;
    }
    return 0;
}

std::vector<unsigned char> DesktopWindow::readPixels(int& w, int& h) {
    w = drawW_;
    h = drawH_;
    std::vector<unsigned char> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    if (!window_) return rows;
    // Rows are packed without padding: 1279 pixels take 3837 bytes, which the default alignment of
    // 4 would stretch to 3840 and so overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer holds the picture between render() and swap(), so the pixels must be read in
    // that span.
    glReadBuffer(GL_BACK);
    std::vector<unsigned char> up(rows.size());
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, up.data());
    size_t stride = static_cast<size_t>(w) * 3;
    // OpenGL returns the bottom row first; with h 720, output row 0 is copied from row 719.
    for (int y = 0; y < h; ++y)
        std::copy_n(&up[static_cast<size_t>(h - 1 - y) * stride], stride, &rows[static_cast<size_t>(y) * stride]);
    return rows;
}

bool DesktopWindow::screenshot(const std::string& path) {
    if (!window_) return false;
    // The shown frame's back buffer is gone after the swap: draw the same state again.
    render();
    int w = 0, h = 0;
    auto px = readPixels(w, h);
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), w, h, 3, px.data(), w * 3)) {
        Log::error("window: cannot write the screenshot " + path);
        return false;
    }
    Log::info("window: screenshot " + path);
    if (const char* info = std::getenv("SW_SCREENSHOT_INFO"); info && *info && std::string(info) != "0") writeShotInfo(path + ".json");
    return true;
}

void DesktopWindow::writeShotInfo(const std::string& file) {
    using nlohmann::json;
    const Color sky = scene_->lighting().sky;
    json j = {{"width", drawW_}, {"height", drawH_}, {"sky", {sky.r, sky.g, sky.b}}};
    j["eye"] = {view_.eye.x, view_.eye.y, view_.eye.z};
    // The horizon: where a far point ahead at the eye's foot lands on the screen.
    Vec3 fwd = view_.rotation * Vec3::forward();
    fwd.y = 0;
    Vec2 h;
    // The point lies 900 m ahead at height 0: an eye at (0, 10, -20) facing +z gives (0, 0, 880).
    // A view straight up or down has no heading and gets null. Screen y counts from the bottom,
    // unlike the PNG's rows.
    j["horizonY"] = fwd.sqrLength() > 1e-6f && view_.toScreen(view_.eye + fwd.normalized() * 900.0f - Vec3{0, view_.eye.y, 0}, drawW_, drawH_, h)
                        ? json(h.y)
                        : json();
    json parts = json::array();
    if (SceneObject* v = CameraView::findVehicle(world_)) {
        j["vehicle"] = v->name();
        for (const DrawItem& it : scene_->items()) {
            bool mine = false;
            // Walks up the parents, so a part at any depth below the vehicle counts, and the
            // vehicle itself too.
            for (const SceneObject* o = it.object; o && !mine; o = o->parent()) mine = o == v;
            Vec2 at;
            if (!mine || it.translucent || !view_.toScreen(it.model.point({0, 0, 0}), drawW_, drawH_, at)) continue;
            parts.push_back({{"object", it.object->path()}, {"screen", {at.x, at.y}}, {"color", {it.color.r, it.color.g, it.color.b}}});
        }
    }
    j["vehicleParts"] = parts;
    json widgets = json::array();
    for (const UiDrawItem& it : world_.service<UiEventSystem>().drawList()) {
        if (!it.graphic || it.graphic->color.a < 0.02f) continue;
        // The inverted start values let the first corner set all four sides; a turned widget gets
        // the upright box around it.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vec3& c : it.corners) {
            x0 = std::min(x0, c.x);
            y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x);
            y1 = std::max(y1, c.y);
        }
        widgets.push_back({x0, y0, x1, y1});
    }
    j["widgets"] = widgets;
    std::ofstream(file) << j.dump(1) << "\n";
}

} // namespace sw::gfx
