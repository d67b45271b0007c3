/*
 * Collects tasks under a mutex and runs them in batches on the thread that calls drain().
 */
#include "engine/device/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace sw {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue q;
    return q;
}

void MainThreadQueue::post(std::function<void()> task) {
    // Running an empty std::function would throw bad_function_call, so it is dropped here.
    if (!task)
        return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        drainThread_ = std::this_thread::get_id();
        // The swap empties the queue and lets the tasks run unlocked; a task that calls post()
        // would otherwise lock the same non-recursive mutex again. With A and B queued and A
        // posting C, this drain returns 2 and C stays pending.
        batch.swap(tasks_);
    }
    for (auto& t : batch) {
        try {
            t();
        } catch (const std::exception& e) {
            Log::error(std::string("A device report failed on the main thread: ") + e.what());
        } catch (...) {
            Log::error("A device report failed on the main thread");
        }
    }
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

std::thread::id MainThreadQueue::drainThread() const {
    std::lock_guard lock(mutex_);
    return drainThread_;
}

} // namespace sw
