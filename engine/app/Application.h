// Application services: the running platform, quit, opening an address.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

enum class RuntimePlatform { Android,
                             Desktop };

class Application {
public:
    static RuntimePlatform platform();
    static void setPlatform(RuntimePlatform p);
    static bool isAndroid() { return platform() == RuntimePlatform::Android; }
    /// Asks the running world to quit after this frame.
    static void quit();
    /// Opens an address with the desktop's opener (argv, never a shell) when the link policy
    /// allows it (LinkPolicy.h); otherwise logs a warning naming `who` and why, and returns false.
    /// Every address opened is recorded, so tests and scripts can check it.
    static bool openURL(const std::string& url, std::string_view who = "Open address");
    static const std::vector<std::string>& openedURLs();
    static void clearOpenedURLs();
    /// Whether openURL starts a real program (window runs) or only records (headless, tests).
    static void setLaunchEnabled(bool enabled);
    /// Program used to open addresses (default "xdg-open").
    static void setOpener(std::string program);
    /// Starts `argv[0]` found on PATH with these arguments, without a shell, and reaps it when it
    /// ends. Returns false when it cannot be started.
    static bool spawnDetached(const std::vector<std::string>& argv);
};

/// The process-wide seedable random generator.
class Random {
public:
    static void seed(uint32_t s);
    /// Uniform integer in [min, max); min when max <= min.
    static int range(int min, int max);
    /// Uniform float in [min, max].
    static float range(float min, float max);
    /// Uniform float in [0, 1].
    static float value() { return range(0.0f, 1.0f); }
};

} // namespace sw
