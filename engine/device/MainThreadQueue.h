// MainThreadQueue: hands work from the device stand-ins' own threads (the adverts SDK's reports,
// the Android side) to the game's main thread, where DeviceService drains it at the start of
// every frame. Nothing of the game runs on another thread.
#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sw {

class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    /// Any thread.
    void post(std::function<void()> task);
    /// Main thread: runs the tasks posted before this call, in order; tasks they post wait for the
    /// next drain. A task that throws is logged and the rest still run. Returns how many ran.
    size_t drain();
    size_t pending() const;
    /// Drops what is queued (tests).
    void clear();
    /// The thread of the last drain (tests check where reports ran).
    std::thread::id drainThread() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
    std::thread::id drainThread_;
};

} // namespace sw
