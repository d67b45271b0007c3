// sitework: command line, headless runner and (where built) the desktop front-end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

#include "app/script/ScriptParser.h"
#include "app/script/ScriptRunner.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/core/World.h"
#include "engine/device/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "src/GameTypes.h"

#ifdef SW_HAVE_WINDOW
#include "engine/frontend/DesktopWindow.h"
#endif

#ifndef SW_VERSION
#define SW_VERSION "0.0.0"
#endif

namespace fs = std::filesystem;
using namespace sw;

namespace {

const char* kUsage = "usage: sitework [--headless] [--script FILE] [--dt SECONDS] [--seed N] [--prefs PATH]\n"
                     "                [--platform android|desktop] [--data DIR] [--window WxH] [--fullscreen]\n"
                     "                [--no-vsync] [--quiet] [--help] [--version]\n";

void printHelp() {
    std::printf("sitework %s: a construction-site driving game (dumper truck and excavator)\n\n", SW_VERSION);
    std::printf("%s\n", kUsage);
    std::printf(
        "  --headless            run without a window, a fixed step per frame (repeatable runs)\n"
        "  --script FILE         drive the run with a play script and check what happened\n"
        "  --dt SECONDS          frame step of headless and scripted runs (default 1/60)\n"
        "  --seed N              random seed (default 1 in headless runs)\n"
        "  --prefs PATH          preference file (default: the player's own store; headless scripts\n"
        "                        start from an empty store in a temporary folder)\n"
        "  --platform P          android or desktop: which controls and rules apply\n"
        "                        (headless default android)\n"
        "  --data DIR            game data folder (default: next to the executable)\n"
        "  --window WxH          window size (default 1280x720)\n"
        "  --fullscreen          full-screen window\n"
        "  --no-vsync            do not wait for the display between frames\n"
        "  --quiet               log warnings and errors only\n"
        "  --help, --version     this text, the version\n\n"
        "With a display the game opens its window; without one (or with --headless) and no script\n"
        "it plays its demo script.\n");
}

std::string exeDir() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

std::string findDataDir() {
    fs::path base = exeDir();
    for (fs::path cand : {base / "data", base / ".." / "data", base / ".." / "share" / "sitework" / "data"}) {
        std::error_code ec;
        if (fs::exists(cand / "build.json", ec)) return fs::weakly_canonical(cand).string();
    }
    return (base / "data").string();
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool hasDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

} // namespace

int main(int argc, char** argv) {
    bool headless = false, fullscreen = false, quiet = false, vsync = true;
    std::string scriptFile, prefsPath, dataDir, platform;
    float dt = 1.0f / 60.0f;
    long seed = -1;
    int winW = 1280, winH = 720;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "sitework: %s needs a value\n%s", name, kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            printHelp();
            return 0;
        } else if (a == "--version") {
            std::printf("sitework %s\n", SW_VERSION);
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--script") {
            scriptFile = value("--script");
        } else if (a == "--dt") {
            std::string v = value("--dt");
            char* end = nullptr;
            dt = std::strtof(v.c_str(), &end);
            if (!end || *end || !(dt > 0.0f) || dt > 1.0f) {
                std::fprintf(stderr, "sitework: --dt wants seconds in (0, 1], got '%s'\n%s", v.c_str(), kUsage);
                return 2;
            }
        } else if (a == "--seed") {
            std::string v = value("--seed");
            char* end = nullptr;
            seed = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || seed < 0) {
                std::fprintf(stderr, "sitework: --seed wants a whole number >= 0, got '%s'\n%s", v.c_str(), kUsage);
                return 2;
            }
        } else if (a == "--prefs") {
            prefsPath = value("--prefs");
        } else if (a == "--platform") {
            platform = value("--platform");
            if (platform != "android" && platform != "desktop") {
                std::fprintf(stderr, "sitework: --platform is android or desktop, got '%s'\n%s", platform.c_str(), kUsage);
                return 2;
            }
        } else if (a == "--data") {
            dataDir = value("--data");
        } else if (a == "--window") {
            std::string v = value("--window");
            if (std::sscanf(v.c_str(), "%dx%d", &winW, &winH) != 2 || winW < 160 || winH < 120) {
                std::fprintf(stderr, "sitework: --window wants WxH, e.g. 1280x720, got '%s'\n%s", v.c_str(), kUsage);
                return 2;
            }
        } else if (a == "--fullscreen") {
            fullscreen = true;
        } else if (a == "--no-vsync") {
            vsync = false;
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            std::fprintf(stderr, "sitework: unknown option '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (!headless && !hasDisplay()) {
        headless = true;
    }
#ifndef SW_HAVE_WINDOW
    if (!headless) {
        // Built without the window front-end: play headless so the command still does something useful.
        std::fprintf(stderr, "sitework: this build has no desktop window; running headless\n");
        headless = true;
    }
    (void)fullscreen;
    (void)vsync;
#endif
    if (dataDir.empty()) dataDir = findDataDir();
    if (quiet) Log::setEchoLevel(LogLevel::Warning);

    // A window run without a script is the game itself; headless runs play the demo script.
    bool interactive = !headless && scriptFile.empty();
    if (scriptFile.empty() && headless) {
        scriptFile = dataDir + "/demo/demo.play";
        std::printf("sitework: playing the demo script %s\n", scriptFile.c_str());
    }

    // Preference store: a headless script run never touches the player's own progress.
    std::string tmpDir;
    if (prefsPath.empty()) {
        if (headless) {
            char tmpl[] = "/tmp/sitework-XXXXXX";
            if (!mkdtemp(tmpl)) {
                std::fprintf(stderr, "sitework: cannot create a temporary folder\n");
                return 3;
            }
            tmpDir = tmpl;
            prefsPath = tmpDir + "/prefs.txt";
        } else {
            prefsPath = PreferenceStore::defaultPath();
        }
    }
    PreferenceStore::setGlobal(std::make_unique<PreferenceStore>(prefsPath));
    Application::setPlatform(platform == "desktop" ? RuntimePlatform::Desktop
                                                   : (platform == "android" || headless) ? RuntimePlatform::Android
                                                                                         : RuntimePlatform::Desktop);
    Random::seed(static_cast<uint32_t>(seed >= 0 ? seed : 1));
    Application::setLaunchEnabled(!headless);

    registerGameTypes();

    script::Script s;
    if (!interactive) {
        std::string text;
        if (!readFile(scriptFile, text)) {
            std::fprintf(stderr, "%s: cannot read the script\n", scriptFile.c_str());
            return 2;
        }
        auto parsed = script::parseScript(text, scriptFile);
        if (auto* err = std::get_if<script::ParseError>(&parsed)) {
            std::printf("%s\n", err->message.c_str());
            return 2;
        }
        s = std::move(std::get<script::Script>(parsed));
    }

    int status = 0;
    {
        try {
            Settings::loadGlobal(dataDir);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sitework: %s\n", e.what());
            return 3;
        }
        World world({dataDir});
        world.setScreenSize(winW, winH);
        if (std::string e = world.loadBuildList(); !e.empty()) {
            std::fprintf(stderr, "sitework: %s\n", e.c_str());
            return 3;
        }
        bool firstIsLoad = !s.commands.empty() && std::holds_alternative<script::Load>(s.commands.front().body);
        if (!firstIsLoad) {
            if (std::string e = world.loadSceneNow(0); !e.empty()) {
                std::fprintf(stderr, "sitework: %s\n", e.c_str());
                return 3;
            }
        }
#ifdef SW_HAVE_WINDOW
        std::unique_ptr<gfx::DesktopWindow> window;
        if (!headless) {
            gfx::WindowOptions wo;
            wo.width = winW;
            wo.height = winH;
            wo.fullscreen = fullscreen;
            wo.vsync = vsync;
            window = std::make_unique<gfx::DesktopWindow>(world);
            if (std::string e = window->open(wo); !e.empty()) {
                std::fprintf(stderr, "sitework: %s (--headless runs without a window)\n", e.c_str());
                return 3;
            }
        }
        if (interactive) {
            status = window->run();
        } else
#endif
        {
            RunnerOptions opts;
            opts.dt = dt;
            opts.headless = headless;
#ifdef SW_HAVE_WINDOW
            if (window) {
                // The script's clock stays the fixed step, so a run in the window repeats a headless one.
                opts.frame = [&window](float step) { window->frame(step); };
                opts.screenshot = [&window](const std::string& file) { return window->screenshot(file); };
            }
#endif
            ScriptRunner runner(world, opts);
            status = runner.run(s);
        }
        world.shutdown();
    }
    if (!tmpDir.empty()) {
        std::error_code ec;
        fs::remove_all(tmpDir, ec);
    }
    return status;
}
