/*
 * Exercises a Java-style bridge from C++: handles to classes and objects, calls by name, the
 * exceptions that bad calls raise, and work passed to the bridge's UI thread. A typical path
 * starts at the player class, reads its currentActivity and calls methods on that object.
 * Runnables are queued for another thread, so flushUiThread() has to come before their results are
 * read. The bridge is one shared instance, so handle counts are compared with a number taken in
 * SetUp.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Log.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/DeviceService.h"

using namespace sw::android;

namespace {

class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        sw::DeviceService::resetAll();
        sw::Log::setEcho(false);
        base = AndroidBridge::instance().openHandles();
    }
    AndroidBridge& bridge() { return AndroidBridge::instance(); }
    // Handles already open when the test starts. Tests check the difference from it, so they do
    // not depend on what else holds a handle.
    int base = 0;
};

TEST_F(Bridge, StaticAndInstanceCallsReachTheActivityAndItsContext) {
    bridge().setPackageName("com.example.test");
    AndroidJavaClass player(AndroidBridge::kPlayerClass);
    // The template argument names the type the result is converted to, here an object that gets a
    // handle of its own.
    auto activity = player.getStatic<AndroidJavaObject>("currentActivity");
    EXPECT_EQ(activity.className(), AndroidBridge::kActivityClass);
    auto context = activity.call<AndroidJavaObject>("getApplicationContext");
    EXPECT_EQ(context.call<std::string>("getPackageName"), "com.example.test");
    AndroidJavaClass toast("android.widget.Toast");
    EXPECT_EQ(toast.getStatic<int>("LENGTH_LONG"), 1);
}

TEST_F(Bridge, HandlesAreReleasedAtTheEndOfTheirScopeAlsoWhenACallThrows) {
    {
        AndroidJavaClass player(AndroidBridge::kPlayerClass);
        auto activity = player.getStatic<AndroidJavaObject>("currentActivity");
        AndroidJavaObject copy = activity; // a second handle of its own
        // player, activity and copy make three. The move below passes copy's handle on to moved,
        // so the count stays at base + 3 instead of rising to four.
        EXPECT_EQ(bridge().openHandles(), base + 3);
        AndroidJavaObject moved = std::move(copy);
        EXPECT_EQ(bridge().openHandles(), base + 3);
    }
    EXPECT_EQ(bridge().openHandles(), base);
    // Both handles inside the block are released while the exception unwinds the stack, which the
    // count after it confirms.
    EXPECT_THROW(
        {
            AndroidJavaClass player(AndroidBridge::kPlayerClass);
            auto activity = player.getStatic<AndroidJavaObject>("currentActivity");
            activity.call("noSuchMethod");
        },
        JavaException);
    EXPECT_EQ(bridge().openHandles(), base);
}

TEST_F(Bridge, BadCallsThrowJavaExceptionsThatNameTheProblem) {
    // Runs fn and returns the exception's text. A call that does not throw gives "no exception",
    // so the find() on the expected name fails with a normal test failure.
    auto message = [](auto&& fn) {
        try {
            fn();
        } catch (const JavaException& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_NE(message([] {
                  AndroidJavaClass c("com.example.Missing");
              }).find("ClassNotFoundException: com.example.Missing"),
              std::string::npos);
    AndroidJavaClass player(AndroidBridge::kPlayerClass);
    EXPECT_NE(message([&] { player.callStatic("OnQuit"); }).find("NoSuchMethodError"), std::string::npos);
    // The field exists but holds an object, so reading it as an int is a failed cast and not a
    // missing member.
    EXPECT_NE(message([&] { player.getStatic<int>("currentActivity"); }).find("ClassCastException"),
              std::string::npos);
    AndroidJavaClass toast("android.widget.Toast");
    EXPECT_NE(message([&] {
                  toast.callStatic<AndroidJavaObject>("makeText", "not a context", "hi", 1);
              }).find("IllegalArgumentException"),
              std::string::npos);
    // A default-constructed object stands for Java null, which is told apart from an argument of
    // the wrong type in the case above.
    EXPECT_NE(message([&] {
                  toast.callStatic<AndroidJavaObject>("makeText", AndroidJavaObject(), "hi", 1);
              }).find("NullPointerException"),
              std::string::npos);
}

TEST_F(Bridge, RunOnUiThreadRunsOnTheBridgesOwnThread) {
    AndroidJavaClass player(AndroidBridge::kPlayerClass);
    auto activity = player.getStatic<AndroidJavaObject>("currentActivity");
    std::atomic<bool> ran{false};
    // Not atomic: it is written before ran is set, and read only after the flush and the check of
    // ran.
    std::thread::id where;
    activity.call("runOnUiThread", AndroidJavaRunnable([&] {
                      where = std::this_thread::get_id();
                      ran = true;
                  }));
    bridge().flushUiThread();
    ASSERT_TRUE(ran);
    EXPECT_EQ(where, bridge().uiThreadId());
    EXPECT_NE(where, std::this_thread::get_id());
}

TEST_F(Bridge, ToastsShowOnlyOnTheUiThreadAndAreRecorded) {
    AndroidJavaClass player(AndroidBridge::kPlayerClass);
    auto activity = player.getStatic<AndroidJavaObject>("currentActivity");
    AndroidJavaClass toastClass("android.widget.Toast");
    auto toast = toastClass.callStatic<AndroidJavaObject>("makeText", activity, "off the UI thread", 0);
    // Making a toast off the UI thread is allowed; only show() insists on the thread.
    EXPECT_THROW(toast.call("show"), JavaException);
    // activity is captured by value, so the runnable owns a handle and does not lean on the test's
    // locals while it waits in the queue.
    activity.call("runOnUiThread", AndroidJavaRunnable([activity] {
                      AndroidJavaClass cls("android.widget.Toast");
                      cls.callStatic<AndroidJavaObject>("makeText", activity, "Hello", 1).call("show");
                  }));
    bridge().flushUiThread();
    auto shown = bridge().toasts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Hello");
    EXPECT_EQ(shown[0].duration, 1);
    // Matches any part of the text, so "ell" finds "Hello". The toast whose show() threw was not
    // recorded.
    EXPECT_TRUE(bridge().toastShown("ell"));
    EXPECT_FALSE(bridge().toastShown("off the UI"));
}

TEST_F(Bridge, AThrowingRunnableIsLoggedAndTheUiThreadGoesOn) {
    AndroidJavaClass player(AndroidBridge::kPlayerClass);
    auto activity = player.getStatic<AndroidJavaObject>("currentActivity");
    // Taken before the throw, so that an older log entry with the same word cannot satisfy the
    // check at the end.
    uint64_t mark = sw::Log::lastSeq();
    activity.call("runOnUiThread",
                  AndroidJavaRunnable([] { throw JavaException("RuntimeException: boom"); }));
    // A second runnable, queued behind the throwing one, shows that the exception did not end the
    // UI thread.
    std::atomic<bool> next{false};
    activity.call("runOnUiThread", AndroidJavaRunnable([&] { next = true; }));
    bridge().flushUiThread();
    EXPECT_TRUE(next);
    EXPECT_TRUE(sw::Log::containsSince("boom", mark));
}

TEST_F(Bridge, InjectedFailureHitsTheNextCallOnly) {
    // The failure is tied to a class and a method name, so the getStatic call in between does not
    // use it up. The first getPackageName throws and spends it, and the second works.
    bridge().injectFailure(AndroidBridge::kActivityClass, "getPackageName");
    AndroidJavaClass player(AndroidBridge::kPlayerClass);
    auto activity = player.getStatic<AndroidJavaObject>("currentActivity");
    EXPECT_THROW(activity.call<std::string>("getPackageName"), JavaException);
    EXPECT_NO_THROW(activity.call<std::string>("getPackageName"));
}

} // namespace
