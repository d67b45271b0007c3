// AndroidBridge: a stand-in for the phone's Java side, as the game reaches it. Handles to classes
// and objects (AndroidJavaClass, AndroidJavaObject) are opened by their constructor and released
// by their destructor, also when a call inside their scope throws; the bridge counts the open
// ones so a leak shows in a test. Calls go by name with values converted both ways; a missing
// class, method or field, or a value of the wrong kind, throws JavaException, as the real bridge
// would pass a Java exception on.
//
// The simulated classes:
//   kPlayerClass          static field "currentActivity" -> the activity
//   the activity          runOnUiThread(runnable), getApplicationContext(), getPackageName()
//   android.content.Context   getPackageName()
//   android.widget.Toast  static makeText(context, text, duration), LENGTH_SHORT 0, LENGTH_LONG 1;
//                         show() records the toast; it must run on the UI thread
// runOnUiThread hands the runnable to the bridge's own UI thread (a real worker thread).
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

namespace sw::android {

struct JavaException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class JavaInstance;
using JavaRef = std::shared_ptr<JavaInstance>;
struct JavaRunnable {
    std::function<void()> run;
};
using JavaValue = std::variant<std::monostate, bool, int, float, std::string, JavaRef, JavaRunnable>;

/// A simulated Java object: its class and fixed fields.
class JavaInstance {
public:
    explicit JavaInstance(std::string cls) : className(std::move(cls)) {}
    const std::string className;
    std::map<std::string, JavaValue, std::less<>> fields; ///< set when made, read-only after
};

class AndroidJavaObject;

/// A runnable handed to Java (runOnUiThread).
class AndroidJavaRunnable {
public:
    explicit AndroidJavaRunnable(std::function<void()> fn) : fn_(std::move(fn)) {}
    const std::function<void()>& function() const { return fn_; }

private:
    std::function<void()> fn_;
};

namespace detail {
JavaValue toJava(bool v);
JavaValue toJava(int v);
JavaValue toJava(float v);
JavaValue toJava(const char* v);
JavaValue toJava(const std::string& v);
JavaValue toJava(std::string_view v);
JavaValue toJava(const AndroidJavaObject& v);
JavaValue toJava(const AndroidJavaRunnable& v);
std::string kindOf(const JavaValue& v);
[[noreturn]] void wrongResult(std::string_view what, const JavaValue& got, const char* wanted);
} // namespace detail

/// A handle to a Java object; empty when it refers to null. Each copy is a handle of its own.
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(JavaRef ref);
    AndroidJavaObject(const AndroidJavaObject& o);
    AndroidJavaObject(AndroidJavaObject&& o) noexcept : ref_(std::move(o.ref_)) {}
    AndroidJavaObject& operator=(AndroidJavaObject o) noexcept {
        std::swap(ref_, o.ref_);
        return *this;
    }
    ~AndroidJavaObject();

    bool isNull() const { return ref_ == nullptr; }
    explicit operator bool() const { return ref_ != nullptr; }
    /// Throws JavaException on a null handle.
    const std::string& className() const;
    const JavaRef& raw() const { return ref_; }

    template <class R = void, class... A> R call(std::string_view method, const A&... args) const;
    template <class R> R get(std::string_view field) const;

private:
    JavaRef ref_;
};

/// A handle to a Java class. Throws JavaException when no such class exists.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string name);
    AndroidJavaClass(const AndroidJavaClass&) = delete;
    AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;
    ~AndroidJavaClass();
    const std::string& name() const { return name_; }

    template <class R = void, class... A> R callStatic(std::string_view method, const A&... args) const;
    template <class R> R getStatic(std::string_view field) const;

private:
    std::string name_;
};

struct ToastRecord {
    std::string text;
    int duration; ///< 0 short, 1 long
};

class AndroidBridge {
public:
    /// The engine's player class that holds the running activity.
    static constexpr const char* kPlayerClass = "org.sitework.engine.Player";
    static constexpr const char* kActivityClass = "org.sitework.engine.GameActivity";

    static AndroidBridge& instance();
    ~AndroidBridge();

    // --- the phone's state, for tests and scripts ---
    /// The app's package id; unset, the one from the global settings.
    void setPackageName(std::string name);
    std::string packageName() const;
    std::vector<ToastRecord> toasts() const;
    /// Some toast so far contains `text` (an empty text matches any toast).
    bool toastShown(std::string_view text) const;
    void clearToasts();
    /// Handles opened and not yet released.
    int openHandles() const { return openHandles_.load(); }
    /// Blocks until every runnable posted so far has run (no-op on the UI thread itself).
    void flushUiThread();
    bool onUiThread() const;
    std::thread::id uiThreadId() const;
    /// The next call of `method` on `cls` throws, as a failing Java call would (tests).
    void injectFailure(std::string cls, std::string method);
    /// Toasts, failures and the package name back to their start (tests).
    void reset();

    // --- used by the handles ---
    JavaValue callStatic(const std::string& cls, std::string_view method, const std::vector<JavaValue>& args);
    JavaValue getStatic(const std::string& cls, std::string_view field);
    JavaValue call(const JavaRef& self, std::string_view method, const std::vector<JavaValue>& args);
    JavaValue get(const JavaRef& self, std::string_view field);
    bool hasClass(std::string_view cls) const;
    void handleOpened() { ++openHandles_; }
    void handleReleased() { --openHandles_; }

private:
    using StaticFn = std::function<JavaValue(const std::vector<JavaValue>&)>;
    using MethodFn = std::function<JavaValue(JavaInstance&, const std::vector<JavaValue>&)>;
    struct ClassDef {
        std::map<std::string, JavaValue, std::less<>> staticFields;
        std::map<std::string, StaticFn, std::less<>> staticMethods;
        std::map<std::string, MethodFn, std::less<>> methods;
    };

    AndroidBridge();
    void defineClasses();
    void postUi(std::function<void()> fn);
    void uiLoop();
    void checkInjected(const std::string& cls, std::string_view method);
    const ClassDef& classDef(std::string_view cls) const;

    std::map<std::string, ClassDef, std::less<>> classes_; ///< fixed after construction
    JavaRef activity_, context_;

    mutable std::mutex mutex_; ///< toasts, package name, injected failures
    std::vector<ToastRecord> toasts_;
    std::string packageName_;
    std::set<std::pair<std::string, std::string>> failures_;
    std::atomic<int> openHandles_{0};

    std::mutex uiMutex_;
    std::condition_variable uiCv_, uiIdleCv_;
    std::deque<std::function<void()>> uiQueue_;
    bool uiBusy_ = false;
    bool uiStop_ = false;
    std::atomic<std::thread::id> uiId_{};
    std::thread ui_;
};

// --- templates ------------------------------------------------------------------------------

namespace detail {
template <class R> R fromJava(const JavaValue& v, std::string_view what) {
    if constexpr (std::is_void_v<R>) {
        (void)v;
        (void)what;
    } else if constexpr (std::is_same_v<R, AndroidJavaObject>) {
        if (std::holds_alternative<std::monostate>(v))
            return AndroidJavaObject();
        if (auto* r = std::get_if<JavaRef>(&v))
            return AndroidJavaObject(*r);
        wrongResult(what, v, "an object");
    } else if constexpr (std::is_same_v<R, std::string>) {
        if (auto* s = std::get_if<std::string>(&v))
            return *s;
        wrongResult(what, v, "a string");
    } else if constexpr (std::is_same_v<R, bool>) {
        if (auto* b = std::get_if<bool>(&v))
            return *b;
        wrongResult(what, v, "a boolean");
    } else if constexpr (std::is_same_v<R, int>) {
        if (auto* i = std::get_if<int>(&v))
            return *i;
        wrongResult(what, v, "an int");
    } else if constexpr (std::is_same_v<R, float>) {
        if (auto* f = std::get_if<float>(&v))
            return *f;
        wrongResult(what, v, "a float");
    } else {
        static_assert(std::is_void_v<R>, "unsupported Java result type");
    }
}
} // namespace detail

template <class R, class... A> R AndroidJavaObject::call(std::string_view method, const A&... args) const {
    std::vector<JavaValue> a{detail::toJava(args)...};
    JavaValue v = AndroidBridge::instance().call(ref_, method, a);
    return detail::fromJava<R>(v, method);
}
template <class R> R AndroidJavaObject::get(std::string_view field) const {
    return detail::fromJava<R>(AndroidBridge::instance().get(ref_, field), field);
}
template <class R, class... A>
R AndroidJavaClass::callStatic(std::string_view method, const A&... args) const {
    std::vector<JavaValue> a{detail::toJava(args)...};
    JavaValue v = AndroidBridge::instance().callStatic(name_, method, a);
    return detail::fromJava<R>(v, method);
}
template <class R> R AndroidJavaClass::getStatic(std::string_view field) const {
    return detail::fromJava<R>(AndroidBridge::instance().getStatic(name_, field), field);
}

} // namespace sw::android
