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
    enum Status { Passed = 0, Failed = 1, ScriptWrong = 2, StartFailed = 3 };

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
    struct Ctx;
    void frame();
    bool runFrames(int n);
    void check(bool ok, int line, const std::string& expected, const std::string& got);
    int exec(const script::Command& c);
    int driveTo(const script::DriveTo& c, int line);
    int driveExcavator(Component& travel, SceneObject& vehicle, SceneObject& target, const script::DriveTo& c, int line);
    /// The centre of a widget a pointer can reach there; otherwise a failed check.
    bool reachable(const script::Path& p, int line, Vec2& at);

    World& world_;
    RunnerOptions opts_;
    std::string file_;
    int passed_ = 0, failed_ = 0;
    uint64_t frames_ = 0;
    double simulated_ = 0;
    int status_ = Passed;
    int nextPointer_ = 1;
    std::map<std::string, std::pair<int, Vec2>> held_; ///< pressed widgets by path
};

} // namespace sw
