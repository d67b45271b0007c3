// The real window under a virtual X server: the gameplay scene drawn where its camera looks,
// real SDL events reaching widgets, keys and focus, only changed terrain re-uploaded, resizes,
// screenshots. Regions are computed from the scene and its camera, not from stored pictures.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "engine/device/Settings.h"
#include "engine/frontend/DesktopWindow.h"
#include "engine/frontend/SceneRenderer.h"
#include "engine/frontend/TerrainRenderer.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneLoader.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "src/GameTypes.h"
#include "src/game/MainMenuScipt.h"
#include "tests/TestNames.h"

using namespace sw;
using namespace sw::gfx;

namespace {

std::vector<std::string>& hits() {
    static std::vector<std::string> h;
    return h;
}

class WindowProbe : public Component {
public:
    void Hit(std::string what) { hits().push_back(what); }
};

/// The game's data folder; SW_TEST_DATA_DIR points the test at another one.
std::string dataDir() {
    const char* d = std::getenv("SW_TEST_DATA_DIR");
    return d && *d ? d : SW_TEST_DATA;
}

struct Rgb {
    float r, g, b;
};

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registerGameTypes();
        registerComponent<WindowProbe>("WindowProbe").method("Hit", &WindowProbe::Hit);
    }
    void SetUp() override {
        hits().clear();
        dir = std::filesystem::temp_directory_path() / ("sw_window_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        PreferenceStore::setGlobal(std::make_unique<PreferenceStore>((dir / "prefs.txt").string()));
        Settings::loadGlobal(dataDir());
        world = std::make_unique<World>(WorldConfig{dataDir()});
        ASSERT_EQ(world->loadBuildList(), "");
        window = std::make_unique<DesktopWindow>(*world);
        WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.vsync = false;
        std::string err = window->open(o);
        ASSERT_EQ(err, "");
    }
    void TearDown() override {
        window.reset();
        if (world) world->shutdown();
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) window->frame(1.0f / 60);
    }
    Rgb pixel(const std::vector<unsigned char>& px, int x, int y_up) const {
        int w = window->width(), h = window->height();
        x = std::clamp(x, 0, w - 1);
        int row = std::clamp(h - 1 - y_up, 0, h - 1);
        const unsigned char* p = &px[(static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    static float diff(Rgb a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
    void pushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        Uint32 id = SDL_GetWindowID(window->sdlWindow());
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = id;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void pushKey(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window->sdlWindow());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    /// A canvas with a 200 x 100 button at the screen's centre that calls WindowProbe.Hit("go").
    void buttonScene() {
        json doc = {{"name", "ui"},
                    {"objects",
                     {{{"name", "Probe"}, {"components", {{{"type", "WindowProbe"}}}}},
                      {{"name", "Canvas"},
                       {"components", {{{"type", "Canvas"}, {"referenceResolution", {640, 360}}}}},
                       {"children",
                        {{{"name", "Go"},
                          {"components",
                           {{{"type", "RectLayout"}, {"sizeDelta", {200, 100}}},
                            {{"type", "Image"}, {"color", {0.9, 0.2, 0.1, 1}}},
                            {{"type", "Button"},
                             {"onClick", {{{"target", "Probe"}, {"type", "WindowProbe"}, {"method", "Hit"}, {"arg", "go"}}}}}}}}}}}}}};
        world->activateScene(SceneLoader::build(*world, doc, "ui.json", 0));
        frames(1);
    }

    /// A 64 x 64 m terrain 2 m up (65 heights, a 16 x 16 splat map of `layers`) and a camera
    /// above its near edge looking at its middle.
    std::shared_ptr<TerrainData> groundScene(int layers) {
        world->activateScene(std::make_unique<Scene>("t", 0));
        SceneObject* g = world->createObject("Ground");
        g->transform().setPosition({-32, 0, -32});
        auto d = std::make_shared<TerrainData>(65, Vec3{64, 10, 64}, 16, layers);
        d->setHeights(0, 0, Heights2D(65, std::vector<float>(65, 0.2f)));
        g->addComponent<Terrain>()->terrainData = d;
        SceneObject* cam = world->createObject("Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
        cam->transform().setPosition({0, 40, -45});
        cam->transform().setRotation(Quat::lookRotation(Vec3{0, -38, 45}.normalized()));
        return d;
    }

    std::filesystem::path dir;
    std::unique_ptr<World> world;
    std::unique_ptr<DesktopWindow> window;
};

/// Depth-first search for an active object by name under the active scene's roots.
SceneObject* findNamed(World& world, const std::string& name) {
    std::function<SceneObject*(SceneObject&)> walk = [&](SceneObject& o) -> SceneObject* {
        if (!o.activeInHierarchy()) return nullptr;
        if (o.name() == name) return &o;
        for (auto& c : o.children())
            if (SceneObject* f = walk(*c)) return f;
        return nullptr;
    };
    for (auto& r : world.activeScene()->roots())
        if (SceneObject* f = walk(*r)) return f;
    return nullptr;
}

TEST_F(WindowTest, LevelOneShowsSkyGroundAndTheTruckWhereTheCameraLooks) {
    PreferenceStore::global().setInt("levelno", 1);
    ASSERT_EQ(world->loadSceneNow(3), "");
    frames(2);
    // Answer the level's opening dialogs with real clicks, where the scene has them.
    for (const char* name : {"ObjectiveOk", "SwitchSteer.2"}) {
        SceneObject* b = findNamed(*world, name);
        if (!b || !b->getComponent<RectLayout>()) continue;
        Vec2 c = b->getComponent<RectLayout>()->screenCenter();
        int x = static_cast<int>(c.x), y = window->height() - static_cast<int>(c.y);
        pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        pushMouse(SDL_MOUSEBUTTONUP, x, y);
        frames(2);
        EXPECT_FALSE(b->activeInHierarchy()) << name << " did not close its dialog";
    }
    frames(60);
    window->render();
    int w = 0, h = 0;
    auto px = window->readPixels(w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    const CameraView& view = window->lastView();
    const Color sky = window->scene().lighting().sky;
    // Points under widgets show the widgets: they are left out.
    std::vector<std::array<float, 4>> boxes;
    for (const UiDrawItem& it : world->service<UiEventSystem>().drawList()) {
        if (!it.graphic || it.graphic->color.a < 0.02f) continue;
        std::array<float, 4> b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Vec3& c : it.corners) b = {std::min(b[0], c.x), std::min(b[1], c.y), std::max(b[2], c.x), std::max(b[3], c.y)};
        boxes.push_back(b);
    }
    auto open = [&](float x, float y) {
        for (auto& b : boxes)
            if (x >= b[0] - 3 && x <= b[2] + 3 && y >= b[1] - 3 && y <= b[3] + 3) return false;
        return true;
    };

    // The horizon: where a far point straight ahead on the ground lands.
    Vec3 fwd = view.rotation * Vec3::forward();
    fwd.y = 0;
    Vec2 horizon;
    ASSERT_TRUE(view.toScreen(view.eye + fwd.normalized() * 900.0f - Vec3{0, view.eye.y, 0}, w, h, horizon));
    ASSERT_GT(horizon.y, 20);
    ASSERT_LT(horizon.y, h - 20);
    int skyN = 0, skyBad = 0, groundN = 0, groundBad = 0;
    for (int x = 4; x < w; x += 16) {
        for (int y = static_cast<int>(horizon.y) + 15; y < h; y += 16)
            if (open(static_cast<float>(x), static_cast<float>(y))) {
                ++skyN;
                skyBad += diff(pixel(px, x, y), sky) > 0.12f;
            }
        for (int y = 2; y < static_cast<int>(horizon.y) - 15; y += 16)
            if (open(static_cast<float>(x), static_cast<float>(y))) {
                Rgb g = pixel(px, x, y);
                ++groundN;
                groundBad += diff(g, sky) < 0.25f || g.g <= g.b;
            }
    }
    ASSERT_GT(skyN, 10);
    ASSERT_GT(groundN, 10);
    EXPECT_LE(skyBad, skyN / 20) << "of " << skyN << " sky points";
    EXPECT_LE(groundBad, groundN / 10) << "of " << groundN << " ground points";

    // The truck's bed, where the camera projects it: neither sky nor ground, its own yellow.
    SceneObject* truck = CameraView::findVehicle(*world);
    ASSERT_NE(truck, nullptr);
    SceneObject* bed = truck->findChild("Bed/Model");
    ASSERT_NE(bed, nullptr);
    Vec2 at;
    ASSERT_TRUE(view.toScreen(bed->transform().position(), w, h, at))
        << "the truck is behind the camera at " << view.eye.x << ", " << view.eye.y << ", " << view.eye.z;
    ASSERT_TRUE(at.x > 0 && at.x < w && at.y > 0 && at.y < h) << "the camera does not look at the truck: bed at " << at.x << ", " << at.y;
    Rgb b = pixel(px, static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(diff(b, sky), 0.3f);
    EXPECT_GT(b.r, b.b + 0.15f) << b.r << " " << b.g << " " << b.b;
    bool drawn = false;
    for (const DrawItem& it : window->scene().items()) drawn |= it.object == bed;
    EXPECT_TRUE(drawn);
}

/// Screen rectangle (pixels, bottom-left origin) of a widget: x0, y0, x1, y1.
std::array<float, 4> screenRect(SceneObject& o) {
    Vec3 c[4];
    o.getComponent<RectLayout>()->getWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// The main menu as a player sees it: the splash first, then the title in its colour, the
// buttons' faces where their rectangles are, their labels drawn over them, the settings
// dialog opened by a real click. Every region comes from the scene's layout.
TEST_F(WindowTest, MainMenuShowsSplashThenTitleAndButtonsWhereTheSceneLaysThemOut) {
    MainMenuScipt::isSplashShown = false;
    ASSERT_EQ(world->loadSceneNow(0), "");
    frames(2);
    int w = 0, h = 0;
    auto countNear = [&](const std::vector<unsigned char>& px, std::array<float, 4> r, Color want) {
        int n = 0, all = 0;
        for (int y = static_cast<int>(r[1]) + 1; y < static_cast<int>(r[3]) - 1; ++y)
            for (int x = static_cast<int>(r[0]) + 1; x < static_cast<int>(r[2]) - 1; ++x, ++all)
                n += diff(pixel(px, x, y), want) < 0.15f;
        return all ? static_cast<float>(n) / static_cast<float>(all) : 0.0f;
    };
    SceneObject* splash = findNamed(*world, "splash");
    ASSERT_NE(splash, nullptr) << "the splash shows on the first start";
    SceneObject* play = findNamed(*world, "PlayClicked");
    ASSERT_NE(play, nullptr);
    window->render();
    auto px = window->readPixels(w, h);
    ASSERT_EQ(w, 640);
    EXPECT_GT(countNear(px, screenRect(*play), splash->getComponent<Image>()->color), 0.5f) << "the splash covers the menu";
    EXPECT_LT(countNear(px, screenRect(*play), play->getComponent<Image>()->color), 0.01f);

    frames(160); // the splash's 2.5 s
    ASSERT_FALSE(splash->activeInHierarchy());
    window->render();
    px = window->readPixels(w, h);
    // The title's letters in their colour, on the background's colour around them.
    SceneObject* title = findNamed(*world, "Title");
    ASSERT_NE(title, nullptr);
    const Color titleColor = title->getComponent<Text>()->color;
    const Color background = findNamed(*world, "Background")->getComponent<Image>()->color;
    float letters = countNear(px, screenRect(*title), titleColor);
    EXPECT_GT(letters, 0.02f) << "the title is drawn";
    EXPECT_LT(letters, 0.6f) << "as letters, not a block";
    EXPECT_GT(countNear(px, screenRect(*title), background), 0.3f);
    EXPECT_LT(diff(pixel(px, 6, h / 2), background), 0.1f);
    // Each button: its face colour fills most of its rectangle; its label's colour shows inside.
    for (const char* name : {"PlayClicked", "SettingBtn", "ExitBtn", "MoreApps", "feedBack", "ProLink"}) {
        SCOPED_TRACE(name);
        SceneObject* b = findNamed(*world, name);
        ASSERT_NE(b, nullptr);
        std::array<float, 4> r = screenRect(*b);
        EXPECT_GT(r[0], 0.0f);
        EXPECT_LT(r[2], static_cast<float>(w));
        float face = countNear(px, r, b->getComponent<Image>()->color);
        float text = countNear(px, r, b->child(0)->getComponent<Text>()->color);
        EXPECT_GT(face, 0.6f);
        EXPECT_GT(text, 0.005f) << "the label is drawn on the button";
    }

    // A real click on SETTINGS opens the dialog with the automatic gearbox showing.
    Vec2 c = findNamed(*world, "SettingBtn")->getComponent<RectLayout>()->screenCenter();
    pushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.x), h - static_cast<int>(c.y));
    pushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(c.x), h - static_cast<int>(c.y));
    frames(3);
    SceneObject* automatic = findNamed(*world, "TAuto");
    ASSERT_NE(automatic, nullptr) << "the settings dialog opened";
    window->render();
    px = window->readPixels(w, h);
    EXPECT_GT(countNear(px, screenRect(*automatic), automatic->getComponent<Image>()->color), 0.6f);
    MainMenuScipt::isSplashShown = false;
}

TEST_F(WindowTest, RealMouseClickReachesTheButtonsHandler) {
    buttonScene();
    int cx = 320, cy = 180; // the centre, in window units (top-left origin)
    pushMouse(SDL_MOUSEMOTION, cx, cy);
    pushMouse(SDL_MOUSEBUTTONDOWN, cx, cy);
    pushMouse(SDL_MOUSEBUTTONUP, cx, cy);
    frames(2);
    ASSERT_EQ(hits().size(), 1u);
    EXPECT_EQ(hits()[0], "go");
    // Beside the button nothing happens; the mouse position reads bottom-left, y up.
    pushMouse(SDL_MOUSEBUTTONDOWN, 20, 20);
    pushMouse(SDL_MOUSEBUTTONUP, 20, 20);
    frames(2);
    EXPECT_EQ(hits().size(), 1u);
    EXPECT_EQ(world->service<Input>().mousePosition(), (Vec2{20, 340}));
}

TEST_F(WindowTest, FingerTapIsAPointerOfItsOwn) {
    buttonScene();
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.45f; // y down: a little above the centre, still on the button
    SDL_PushEvent(&e);
    frames(1);
    EXPECT_EQ(world->service<Input>().touchCount(), 1);
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    frames(1);
    EXPECT_EQ(world->service<Input>().touchCount(), 0);
    ASSERT_EQ(hits().size(), 1u);
}

TEST_F(WindowTest, KeysByNameAndFocusLossReleasesThem) {
    buttonScene();
    Input& in = world->service<Input>();
    pushKey(SDL_KEYDOWN, SDLK_w);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    frames(1);
    EXPECT_TRUE(in.getKey("w"));
    EXPECT_TRUE(in.getKeyDown("escape"));
    pushMouse(SDL_MOUSEBUTTONDOWN, 320, 180);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window->sdlWindow());
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    frames(2);
    EXPECT_FALSE(in.getKey("w"));
    EXPECT_FALSE(in.getKey("escape"));
    EXPECT_FALSE(in.getMouseButton(0));
    EXPECT_EQ(world->service<UiEventSystem>().pressedCount(), 0);
}

/// Uploads through the mapped buffers (true) and through glBufferSubData (false).
class TerrainUploadTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TerrainUploadTest, OnlyTheChangedTerrainRectangleIsUploaded) {
    TerrainRenderer& tr = window->scene().terrain();
    tr.setMappedUploads(GetParam());
    if (GetParam() && !tr.mappedUploads()) GTEST_SKIP() << "no buffer storage on this driver";
    EXPECT_EQ(tr.mappedUploads(), GetParam());
    world->activateScene(std::make_unique<Scene>("t", 0));
    SceneObject* o = world->createObject("Ground");
    o->transform().setPosition({-32, 0, -32});
    auto* t = o->addComponent<Terrain>();
    t->terrainData = std::make_shared<TerrainData>(65, Vec3{64, 10, 64}, 16, 2);
    frames(2);
    EXPECT_EQ(tr.lastUploadTexels(), 0);
    t->terrainData->setHeights(10, 20, Heights2D(16, std::vector<float>(16, 0.3f)));
    frames(1);
    EXPECT_EQ(tr.lastUploadTexels(), 16 * 16);
    // Two writes in one frame: one upload of the rectangle around both.
    t->terrainData->setHeights(0, 0, Heights2D(2, std::vector<float>(2, 0.1f)));
    t->terrainData->setHeights(8, 4, Heights2D(2, std::vector<float>(2, 0.1f)));
    frames(1);
    EXPECT_EQ(tr.lastUploadTexels(), 10 * 6);
    // Splat weights go up by their own rectangle, in splat map texels.
    t->terrainData->setAlphamaps(3, 5, Alphas3D(2, std::vector<std::vector<float>>(4, {0.0f, 1.0f})));
    frames(1);
    EXPECT_EQ(tr.lastUploadTexels(), 4 * 2);
    EXPECT_EQ(t->terrainData->getAlphamap(6, 6, 1), 1.0f);
    frames(1);
    EXPECT_EQ(tr.lastUploadTexels(), 0);
    // A new resolution uploads everything again, the splat map with it.
    t->terrainData->setHeightmapResolution(33);
    frames(1);
    EXPECT_EQ(tr.lastUploadTexels(), 33 * 33 + 16 * 16);
}

INSTANTIATE_TEST_SUITE_P(Window, TerrainUploadTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Mapped" : "Copied"; });

TEST_F(WindowTest, MappedAndCopiedUploadsDrawTheSameGround) {
    TerrainRenderer& tr = window->scene().terrain();
    if (!tr.mappedUploads()) GTEST_SKIP() << "no buffer storage on this driver";
    auto d = groundScene(3);
    Heights2D hs(65, std::vector<float>(65));
    for (int r = 0; r < 65; ++r)
        for (int c = 0; c < 65; ++c) hs[r][c] = 0.2f + 0.1f * std::sin(r * 0.3f) * std::cos(c * 0.2f);
    d->setHeights(0, 0, hs);
    Alphas3D as(16, std::vector<std::vector<float>>(16, std::vector<float>(3)));
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) as[r][c] = {(r + c) % 3 == 0 ? 1.0f : 0.0f, r % 2 ? 0.7f : 0.0f, c % 3 ? 0.5f : 0.0f};
    d->setAlphamaps(0, 0, as);
    frames(2);
    auto shot = [&] {
        window->render();
        int w = 0, h = 0;
        return window->readPixels(w, h);
    };
    auto differing = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        size_t n = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
        return n + std::max(a.size(), b.size()) - std::min(a.size(), b.size());
    };
    // Rectangles into the mapped buffers, then both maps copied whole: the same picture.
    d->setHeights(10, 20, Heights2D(8, std::vector<float>(5, 0.5f)));
    d->setAlphamaps(2, 3, Alphas3D(4, std::vector<std::vector<float>>(3, {0.0f, 0.0f, 1.0f})));
    frames(1);
    EXPECT_EQ(tr.lastUploadTexels(), 5 * 8 + 3 * 4);
    auto mapped = shot();
    tr.setMappedUploads(false);
    frames(1);
    EXPECT_EQ(tr.lastUploadTexels(), 65 * 65 + 16 * 16);
    EXPECT_EQ(differing(shot(), mapped), 0u);
    // The other way round: rectangles copied, then the whole maps written through the mapping.
    d->setHeights(40, 30, Heights2D(6, std::vector<float>(9, 0.05f)));
    d->setAlphamaps(9, 7, Alphas3D(5, std::vector<std::vector<float>>(2, {0.0f, 1.0f, 0.0f})));
    frames(1);
    EXPECT_EQ(tr.lastUploadTexels(), 9 * 6 + 2 * 5);
    auto copied = shot();
    EXPECT_GT(differing(copied, mapped), 1000u) << "the second change is not on the screen";
    tr.setMappedUploads(true);
    frames(1);
    EXPECT_EQ(tr.lastUploadTexels(), 65 * 65 + 16 * 16);
    EXPECT_EQ(differing(shot(), copied), 0u);
}

// A dug crater reads as a hollow: on ground of the site's cell size (2 m), the bucket's stamp of
// earth colour in a disc and a 0.3 m dip under it changes the pixels there clearly more than the
// disc of colour alone does.
TEST_F(WindowTest, ADugCraterChangesThePixelsUnderItMoreThanItsDiscAlone) {
    world->activateScene(std::make_unique<Scene>("t", 0));
    SceneObject* g = world->createObject("Ground");
    g->transform().setPosition({-64, 0, -64});
    const int res = 65, splat = 64;
    const float size = 128, height = 20; // 2 m a cell, as on the site
    auto d = std::make_shared<TerrainData>(res, Vec3{size, height, size}, splat, 2);
    d->setHeights(0, 0, Heights2D(res, std::vector<float>(res, 0.1f)));
    Alphas3D grass(splat, std::vector<std::vector<float>>(splat, {1.0f, 0.0f}));
    d->setAlphamaps(0, 0, grass);
    g->addComponent<Terrain>()->terrainData = d;
    SceneObject* cam = world->createObject("Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    // A chase view: 10 m behind and 5 m above a point by the crater.
    cam->transform().setPosition({0, 2 + 5, -12});
    cam->transform().setRotation(Quat::lookRotation(Vec3{0, -5, 12}.normalized()));
    frames(2);
    auto shot = [&] {
        frames(1);
        window->render();
        int w = 0, h = 0;
        return window->readPixels(w, h);
    };
    auto change = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        double sum = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) sum += std::abs(int(a[i]) - int(b[i]));
        return sum;
    };
    const std::vector<unsigned char> before = shot();
    // The disc: radius 4 m around the world origin, earth in the splat map.
    const float r = 4;
    Alphas3D disc = grass;
    for (int z = 0; z < splat; ++z)
        for (int x = 0; x < splat; ++x) {
            float wx = (x + 0.5f) * size / splat - 64, wz = (z + 0.5f) * size / splat - 64;
            if (wx * wx + wz * wz < r * r) disc[z][x] = {0.0f, 1.0f};
        }
    d->setAlphamaps(0, 0, disc);
    const double discOnly = change(shot(), before);
    // The same disc dug 0.3 m deep in its middle, shallower toward its edge.
    Heights2D dug(res, std::vector<float>(res, 0.1f));
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            float wx = x * size / (res - 1) - 64, wz = z * size / (res - 1) - 64;
            float q = std::sqrt(wx * wx + wz * wz) / r;
            if (q < 1) dug[z][x] = 0.1f - 0.3f / height * (1 - q * q);
        }
    d->setHeights(0, 0, dug);
    const double crater = change(shot(), before);
    ASSERT_GT(discOnly, 0.0) << "the disc is on the screen";
    EXPECT_GT(crater, 1.5 * discOnly) << "the hollow barely shows: " << crater << " against the disc's " << discOnly;
}

TEST_F(WindowTest, FlatGroundOnItsCoarseGridLooksLikeTheFineGrid) {
    auto d = groundScene(2);
    // A point light over one chunk: its glow is worked out per vertex, so that chunk keeps
    // the grid the distance gives it.
    SceneObject* lamp = world->createObject("Lamp");
    lamp->transform().setPosition({-20, 3, -20});
    auto* l = lamp->addComponent<Light>();
    l->type = LightType::Point;
    l->range = 6;
    l->intensity = 8;
    l->color = {1, 0.2f, 0.1f, 1};
    TerrainRenderer& tr = window->scene().terrain();
    auto shot = [&](int& triangles) {
        window->render();
        triangles = tr.trianglesDrawn();
        int w = 0, h = 0;
        return window->readPixels(w, h);
    };
    frames(2);
    int coarseTriangles = 0, fineTriangles = 0;
    auto coarse = shot(coarseTriangles);
    // A millionth higher in the middle of each chunk: nothing to see, but no chunk is flat now.
    for (int cz = 0; cz < 2; ++cz)
        for (int cx = 0; cx < 2; ++cx) d->setHeights(cx * 32 + 16, cz * 32 + 16, Heights2D{{0.2f + 1e-6f}});
    frames(1);
    auto fine = shot(fineTriangles);
    EXPECT_LT(coarseTriangles * 2, fineTriangles);
    ASSERT_EQ(coarse.size(), fine.size());
    int worst = 0;
    size_t differing = 0;
    for (size_t i = 0; i < coarse.size(); ++i) {
        int delta = std::abs(coarse[i] - fine[i]);
        worst = std::max(worst, delta);
        differing += delta != 0;
    }
    EXPECT_LE(worst, 2) << "colour steps";
    EXPECT_LT(differing, coarse.size() / 50);
    // The glow is on the screen, so the light's chunk was compared too.
    const CameraView& view = window->lastView();
    Vec2 foot;
    ASSERT_TRUE(view.toScreen({-20, 2, -20}, window->width(), window->height(), foot));
    lamp->setActive(false);
    frames(1);
    int unused = 0;
    auto dark = shot(unused);
    float glow = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            int x = static_cast<int>(foot.x) + dx, y = static_cast<int>(foot.y) + dy;
            glow += pixel(fine, x, y).r - pixel(dark, x, y).r;
        }
    EXPECT_GT(glow / 49, 0.05f) << "no glow under the light";
}

/// Splat maps of this many layers.
class SplatLayoutTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(SplatLayoutTest, EachLayerShowsWhereTheMapPutsIt) {
    int layers = GetParam();
    auto d = groundScene(layers);
    // Earth (layer 1) in one quarter only: columns (x) 8..15 of rows (z) 0..7; grass elsewhere.
    Alphas3D as(16, std::vector<std::vector<float>>(16, std::vector<float>(static_cast<size_t>(layers), 0.0f)));
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) as[r][c][c >= 8 && r < 8 ? 1 : 0] = 1.0f;
    d->setAlphamaps(0, 0, as);
    frames(2);
    window->render();
    int w = 0, h = 0;
    auto px = window->readPixels(w, h);
    const CameraView& view = window->lastView();
    // Quarter centres on the ground (the terrain spans -32..32 on x and z, 2 m up).
    for (auto [x, z] : {std::pair{16.0f, -16.0f}, {-16.0f, -16.0f}, {16.0f, 16.0f}, {-16.0f, 16.0f}}) {
        bool earth = x > 0 && z < 0;
        Vec2 at;
        ASSERT_TRUE(view.toScreen({x, 2, z}, w, h, at));
        ASSERT_TRUE(at.x > 8 && at.x < w - 8 && at.y > 8 && at.y < h - 8) << x << ", " << z << " off the screen";
        Rgb sum{0, 0, 0};
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                Rgb p = pixel(px, static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
                sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
            }
        if (earth) EXPECT_GT(sum.r, sum.g * 1.15f) << "no earth at " << x << ", " << z;
        else EXPECT_GT(sum.g, sum.r * 1.15f) << "no grass at " << x << ", " << z;
    }
}

INSTANTIATE_TEST_SUITE_P(Window, SplatLayoutTest, ::testing::Values(2, 3, 4, 6),
                         [](const auto& p) { return sw::test::caseName(p.param, "layers"); });

TEST_F(WindowTest, ResizeSetsTheWorldsScreenSize) {
    buttonScene();
    EXPECT_EQ(world->screenWidth(), 640);
    SDL_SetWindowSize(window->sdlWindow(), 800, 450);
    for (int i = 0; i < 100 && world->screenWidth() != 800; ++i) {
        SDL_Delay(5);
        frames(1);
    }
    EXPECT_EQ(world->screenWidth(), 800);
    EXPECT_EQ(world->screenHeight(), 450);
    EXPECT_EQ(window->width(), 800);
}

TEST_F(WindowTest, ScreenshotIsAPngOfTheFrame) {
    buttonScene();
    std::string file = (dir / "shots" / "ui.png").string();
    ASSERT_TRUE(window->screenshot(file));
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    // The button's red at the centre, the sky colour in a corner.
    const unsigned char* c = px + (180 * 640 + 320) * 3;
    EXPECT_GT(c[0], 200);
    EXPECT_LT(c[2], 60);
    stbi_image_free(px);
}

TEST_F(WindowTest, ALineIsDrawnWhereTheCameraSeesItAndBlendsOverTheSky) {
    // A camera at the origin looking along z, and a red line 10 m ahead across the view: opaque
    // on its left half, half see-through on its right.
    json doc = {{"name", "lines"},
                {"objects",
                 {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}, {"fieldOfView", 60}}}}},
                  {{"name", "Opaque"},
                   {"components",
                    {{{"type", "LineRenderer"}, {"positions", {{-4, 0, 10}, {-0.5, 0, 10}}}, {"startWidth", 0.6}, {"endWidth", 0.6}, {"startColor", {1, 0, 0, 1}}, {"endColor", {1, 0, 0, 1}}}}}},
                  {{"name", "Faint"},
                   {"components",
                    {{{"type", "LineRenderer"}, {"positions", {{0.5, 0, 10}, {4, 0, 10}}}, {"startWidth", 0.6}, {"endWidth", 0.6}, {"startColor", {1, 0, 0, 0.5}}, {"endColor", {1, 0, 0, 0.5}}}}}}}}};
    world->activateScene(SceneLoader::build(*world, doc, "lines.json", 0));
    frames(1);
    window->render();
    int w = 0, h = 0;
    auto px = window->readPixels(w, h);
    const CameraView& view = window->lastView();
    ASSERT_TRUE(view.fromCamera);
    const Color sky = window->scene().lighting().sky;
    auto at = [&](Vec3 p) {
        Vec2 s;
        EXPECT_TRUE(view.toScreen(p, w, h, s));
        return pixel(px, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    for (float x : {-3.5f, -2.0f, -1.0f}) {
        Rgb c = at({x, 0, 10});
        EXPECT_GT(c.r, 0.9f) << "opaque line at x " << x;
        EXPECT_LT(c.g + c.b, 0.1f) << "opaque line at x " << x;
    }
    for (float x : {1.0f, 2.5f, 3.5f}) {
        Rgb c = at({x, 0, 10});
        EXPECT_NEAR(c.r, 0.5f + 0.5f * sky.r, 0.04f) << "half see-through at x " << x;
        EXPECT_NEAR(c.b, 0.5f * sky.b, 0.04f) << "half see-through at x " << x;
    }
    // Above and below the ribbon (0.3 m either side), and in the gap between the lines: sky.
    for (Vec3 p : {Vec3{-2, 0.6f, 10}, Vec3{2, -0.6f, 10}, Vec3{0, 0, 10}}) EXPECT_LT(diff(at(p), sky), 0.05f) << p.x << ", " << p.y;
    EXPECT_GT(window->scene().lines().segmentsDrawn(), 1);
}

} // namespace
