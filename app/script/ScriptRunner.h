// Runs a parsed play script against the running world: timed input, waits and checks.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "app/script/ScriptParser.h"
#include "engine/core/World.h"

namespace sw {

struct RunnerOptions {
    float dt = 1.0f / 60.0f; ///< unscaled seconds per frame
    bool headless = true;
    /// Runs one frame; the default ticks the world with `dt`. A window run draws as well.
    std::function<void(float)> frame;
    /// Saves the current frame as PNG; empty in headless runs.
    std::function<bool(const std::string&)> screenshot;
};

class ScriptRunner {
public:
    enum Status { Passed = 0,
                  Failed = 1,
                  ScriptWrong = 2,
                  StartFailed = 3 };

    ScriptRunner(World& world, RunnerOptions opts);
    /// Runs every command. Returns the process exit status.
    int run(const script::Script& s);

    int passed() const { return passed_; }
    int failed() const { return failed_; }
    uint64_t frames() const { return frames_; }
    double simulated() const { return simulated_; }

    /// Finds an object by a script path; on failure `why` says which part stopped matching.
    SceneObject* resolve(const script::Path& p, std::string& why) const;

private:
    void frame();
    bool runFrames(int n);
    void check(bool ok, int line, const std::string& expected, const std::string& got);
    int exec(const script::Command& c);

    // One function per command family; each returns NotMine for a command of another family.
    static constexpr int NotMine = -1;
    int setupCommand(const script::Command::Body& b, int line);
    int waitCommand(const script::Command::Body& b, int line);
    int pointerCommand(const script::Command::Body& b, int line);
    int deviceCommand(const script::Command::Body& b, int line);
    int componentCommand(const script::Command::Body& b, int line);
    int expectCommand(const script::Command::Body& b, int line);
    int outputCommand(const script::Command::Body& b, int line);
    int driveTo(const script::DriveTo& c, int line);

    /// Runs frames until `done`, failing the line at the timeout.
    void waitFor(double timeout, int line, const std::function<bool()>& done, const std::string& what);
    /// The centre of a widget a pointer can reach there; otherwise a failed check.
    bool reachable(const script::Path& p, int line, Vec2& at);
    /// Like `reachable`, at a given screen point on the widget.
    bool reachableAt(const script::Path& p, int line, Vec2 point);
    /// A widget's centre and half size on the screen, px; false when it is not laid out on a canvas.
    bool widgetBox(const script::Path& p, Vec2& centre, Vec2& half) const;

    friend class Driver;
    World& world_;
    RunnerOptions opts_;
    std::string file_;
    int passed_ = 0, failed_ = 0;
    uint64_t frames_ = 0;
    double simulated_ = 0;
    int status_ = Passed;
    int nextPointer_ = 1;
    std::map<std::string, std::pair<int, Vec2>> held_; ///< pressed widgets by path
    std::map<std::string, uint64_t> eventBase_;        ///< raise counts when the script started
};

} // namespace sw
