// sitework: command line, headless runner and the desktop front-end.
// main() reads the options, sets up the process (preferences, platform, seed, game types), reads
// the script, starts the world and then plays: the window for the game itself, the script runner
// (headless or in the window) otherwise.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <optional>
#include <string>

#include "app/script/ScriptParser.h"
#include "app/script/ScriptRunner.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Settings.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "src/GameTypes.h"

#include "engine/frontend/DesktopWindow.h"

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

struct Options {
    bool headless = false, fullscreen = false, quiet = false, vsync = true;
    std::string scriptFile, prefsPath, dataDir, platform;
    float dt = 1.0f / 60.0f;
    long seed = -1;
    int winW = 1280, winH = 720;
    /// A window run without a script: the game itself.
    bool interactive() const { return !headless && scriptFile.empty(); }
};

int usageError(const char* fmt, const std::string& value) {
    std::fprintf(stderr, "sitework: ");
    std::fprintf(stderr, fmt, value.c_str());
    std::fprintf(stderr, "\n%s", kUsage);
    return 2;
}

/// Reads the command line into `o`. Returns the exit status when the run ends here (help, version,
/// a bad option), nothing when the game should go on.
std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            printHelp();
            return 0;
        } else if (a == "--version") {
            std::printf("sitework %s\n", SW_VERSION);
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a != "--script" && a != "--dt" && a != "--seed" && a != "--prefs" && a != "--platform" &&
                   a != "--data" && a != "--window") {
            return usageError("unknown option '%s'", a);
        } else if (i + 1 >= argc) {
            return usageError("%s needs a value", a);
        } else if (std::string v = argv[++i]; a == "--script") {
            o.scriptFile = v;
        } else if (a == "--prefs") {
            o.prefsPath = v;
        } else if (a == "--data") {
            o.dataDir = v;
        } else if (a == "--dt") {
            char* end = nullptr;
            o.dt = std::strtof(v.c_str(), &end);
            if (!end || *end || !(o.dt > 0.0f) || o.dt > 1.0f) return usageError("--dt wants seconds in (0, 1], got '%s'", v);
        } else if (a == "--seed") {
            char* end = nullptr;
            o.seed = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || o.seed < 0) return usageError("--seed wants a whole number >= 0, got '%s'", v);
        } else if (a == "--platform") {
            o.platform = v;
            if (v != "android" && v != "desktop") return usageError("--platform is android or desktop, got '%s'", v);
        } else if (std::sscanf(v.c_str(), "%dx%d", &o.winW, &o.winH) != 2 || o.winW < 160 || o.winH < 120) {
            return usageError("--window wants WxH, e.g. 1280x720, got '%s'", v); // --window
        }
    }
    return std::nullopt;
}

/// Fills in what the command line left open: headless without a display, the data folder, the
/// demo script for a headless run without one.
void completeOptions(Options& o) {
    if (!o.headless && !hasDisplay()) o.headless = true;
    if (o.dataDir.empty()) o.dataDir = findDataDir();
    if (o.scriptFile.empty() && o.headless) {
        o.scriptFile = o.dataDir + "/demo/demo.play";
        std::printf("sitework: playing the demo script %s\n", o.scriptFile.c_str());
    }
}

/// The preference store, the platform answer, the seed and the game's types. A headless run without
/// --prefs uses a fresh store in `tmpDir`, so it never touches the player's own progress.
bool setUpProcess(Options& o, std::string& tmpDir) {
    if (o.quiet) Log::setEchoLevel(LogLevel::Warning);
    if (o.prefsPath.empty()) {
        if (o.headless) {
            char tmpl[] = "/tmp/sitework-XXXXXX";
            if (!mkdtemp(tmpl)) {
                std::fprintf(stderr, "sitework: cannot create a temporary folder\n");
                return false;
            }
            tmpDir = tmpl;
            o.prefsPath = tmpDir + "/prefs.txt";
        } else {
            o.prefsPath = PreferenceStore::defaultPath();
        }
    }
    PreferenceStore::setGlobal(std::make_unique<PreferenceStore>(o.prefsPath));
    bool android = o.platform == "android" || (o.platform.empty() && o.headless);
    Application::setPlatform(android ? RuntimePlatform::Android : RuntimePlatform::Desktop);
    Random::seed(static_cast<uint32_t>(o.seed >= 0 ? o.seed : 1));
    Application::setLaunchEnabled(!o.headless);
    registerGameTypes();
    return true;
}

/// Reads and parses the script. Returns the exit status on failure.
std::optional<int> readScript(const std::string& file, script::Script& out) {
    std::string text;
    if (!readFile(file, text)) {
        std::fprintf(stderr, "%s: cannot read the script\n", file.c_str());
        return 2;
    }
    auto parsed = script::parseScript(text, file);
    if (auto* err = std::get_if<script::ParseError>(&parsed)) {
        std::printf("%s\n", err->message.c_str());
        return 2;
    }
    out = std::move(std::get<script::Script>(parsed));
    return std::nullopt;
}

/// Settings, the build list, the input settings and the first scene (unless the script starts by loading one).
/// Returns false, having said why, when the game cannot start.
bool startWorld(World& world, const Options& o, const script::Script& s) {
    world.setScreenSize(o.winW, o.winH);
    if (std::string e = world.loadBuildList(); !e.empty()) {
        std::fprintf(stderr, "sitework: %s\n", e.c_str());
        return false;
    }
    // A data folder may have no input.json (keys and widgets only); a broken one stops the start.
    if (const Input& in = world.service<Input>(); !in.settingsError().empty() && !in.settingsAbsent()) {
        std::fprintf(stderr, "sitework: %s\n", in.settingsError().c_str());
        return false;
    }
    bool firstIsLoad = !s.commands.empty() && std::holds_alternative<script::Load>(s.commands.front().body);
    if (firstIsLoad) return true;
    if (std::string e = world.loadSceneNow(0); !e.empty()) {
        std::fprintf(stderr, "sitework: %s\n", e.c_str());
        return false;
    }
    return true;
}

/// Opens the desktop window, or returns nothing after saying why it could not.
std::unique_ptr<gfx::DesktopWindow> openWindow(World& world, const Options& o) {
    gfx::WindowOptions wo;
    wo.width = o.winW;
    wo.height = o.winH;
    wo.fullscreen = o.fullscreen;
    wo.vsync = o.vsync;
    auto window = std::make_unique<gfx::DesktopWindow>(world);
    if (std::string e = window->open(wo); !e.empty()) {
        std::fprintf(stderr, "sitework: %s (--headless runs without a window)\n", e.c_str());
        return nullptr;
    }
    return window;
}

/// Plays the script, headless or in the window. The script's clock stays the fixed step, so a run in
/// the window repeats a headless one.
int runScript(World& world, const Options& o, gfx::DesktopWindow* window, const script::Script& s) {
    RunnerOptions opts;
    opts.dt = o.dt;
    opts.headless = o.headless;
    if (window) {
        opts.frame = [window](float step) { window->frame(step); };
        opts.screenshot = [window](const std::string& file) { return window->screenshot(file); };
    }
    ScriptRunner runner(world, opts);
    return runner.run(s);
}

/// Exit 3 when the game cannot start: settings, build list, first scene, window.
int play(const Options& o, const script::Script& s) {
    try {
        Settings::loadGlobal(o.dataDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sitework: %s\n", e.what());
        return 3;
    }
    World world({o.dataDir});
    if (!startWorld(world, o, s)) return 3;
    std::unique_ptr<gfx::DesktopWindow> window;
    if (!o.headless && !(window = openWindow(world, o))) return 3;
    int status = o.interactive() ? window->run() : runScript(world, o, window.get(), s);
    world.shutdown();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (std::optional<int> done = parseOptions(argc, argv, o)) return *done;
    completeOptions(o);
    std::string tmpDir;
    if (!setUpProcess(o, tmpDir)) return 3;
    script::Script s;
    std::optional<int> bad = o.interactive() ? std::nullopt : readScript(o.scriptFile, s);
    int status = bad ? *bad : play(o, s);
    if (!tmpDir.empty()) {
        std::error_code ec;
        fs::remove_all(tmpDir, ec);
    }
    return status;
}
