/*
 * Holds process-wide state in file-level variables: the platform, the list of opened addresses,
 * the launch switch, the opener and one random generator. openURL asks the link policy first, then
 * records the address, and starts a program only when launching is on. All Random calls draw from
 * the same generator, so each draw shifts the sequence for every later caller.
 */
#include "engine/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <thread>

#include "engine/app/LinkPolicy.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

extern char** environ;

namespace sw {

namespace {
RuntimePlatform gPlatform = RuntimePlatform::Desktop;
std::vector<std::string> gOpened;
bool gLaunch = false;
std::string gOpener = "xdg-open";
std::mt19937& rng() {
    // The fixed seed gives every run the same sequence until Random::seed is called.
    static std::mt19937 r(1u);
    return r;
}
} // namespace

RuntimePlatform Application::platform() { return gPlatform; }
void Application::setPlatform(RuntimePlatform p) { gPlatform = p; }

void Application::quit() {
    if (World* w = World::current()) w->requestQuit();
}

bool Application::openURL(const std::string& url, std::string_view who) {
    std::string why = linkpolicy::check(url, linkpolicy::allowedHosts());
    if (!why.empty()) {
        Log::warning(std::string(who) + ": refused '" + url + "': " + why);
        return false;
    }
    gOpened.push_back(url);
    Log::info("Open address: " + url);
    // A failed start only logs a warning: the address stays recorded and the result is still true.
    if (gLaunch && !spawnDetached({gOpener, url})) Log::warning("Could not start " + gOpener + " for " + url);
    return true;
}

const std::vector<std::string>& Application::openedURLs() { return gOpened; }
void Application::clearOpenedURLs() { gOpened.clear(); }
void Application::setLaunchEnabled(bool enabled) { gLaunch = enabled; }
void Application::setOpener(std::string program) { gOpener = std::move(program); }

bool Application::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow the strings in argv, which outlive the spawn call; the list must end in
    // a null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // argv straight to the program: the address can never be read as shell syntax.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) return false;
    // Reaped off the main thread, so the frame never waits and no opener is left a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void Random::seed(uint32_t s) { rng().seed(s); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Rejection sampling: the same sequence on every standard library.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // The largest multiple of span that fits in 2^32. With span 10 it is 4294967290, so the six
    // draws above it are repeated; otherwise 0 to 5 would come up slightly more often.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t v;
    do {
        v = rng()();
    } while (v >= limit);
    return static_cast<int>(min + static_cast<int64_t>(v % span));
}

float Random::range(float min, float max) {
    // The divisor is the generator's largest value, so u can be exactly 1.
    double u = static_cast<double>(rng()()) / 4294967295.0; // [0, 1] inclusive
    return static_cast<float>(min + (max - min) * u);
}

} // namespace sw
