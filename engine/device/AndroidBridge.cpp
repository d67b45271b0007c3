#include "engine/device/AndroidBridge.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/device/Settings.h"

namespace sw::android {

using sw::Settings;

namespace detail {
JavaValue toJava(bool v) {
    return v;
}
JavaValue toJava(int v) {
    return v;
}
JavaValue toJava(float v) {
    return v;
}
JavaValue toJava(const char* v) {
    return std::string(v ? v : "");
}
JavaValue toJava(const std::string& v) {
    return v;
}
JavaValue toJava(std::string_view v) {
    return std::string(v);
}
JavaValue toJava(const AndroidJavaObject& v) {
    if (v.isNull())
        return std::monostate{};
    return v.raw();
}
JavaValue toJava(const AndroidJavaRunnable& v) {
    return JavaRunnable{v.function()};
}

std::string kindOf(const JavaValue& v) {
    switch (v.index()) {
    case 0:
        return "null";
    case 1:
        return "a boolean";
    case 2:
        return "an int";
    case 3:
        return "a float";
    case 4:
        return "a string";
    case 5:
        return "an object of " + std::get<JavaRef>(v)->className;
    case 6:
        return "a runnable";
    }
    return "?";
}

void wrongResult(std::string_view what, const JavaValue& got, const char* wanted) {
    throw JavaException("ClassCastException: " + std::string(what) + " gave " + kindOf(got) + ", not " +
                        wanted);
}
} // namespace detail

// --- handles ---------------------------------------------------------------------------------

AndroidJavaObject::AndroidJavaObject(JavaRef ref) : ref_(std::move(ref)) {
    if (ref_)
        AndroidBridge::instance().handleOpened();
}
AndroidJavaObject::AndroidJavaObject(const AndroidJavaObject& o) : ref_(o.ref_) {
    if (ref_)
        AndroidBridge::instance().handleOpened();
}
AndroidJavaObject::~AndroidJavaObject() {
    if (ref_)
        AndroidBridge::instance().handleReleased();
}
const std::string& AndroidJavaObject::className() const {
    if (!ref_)
        throw JavaException("NullPointerException: className of a null object");
    return ref_->className;
}

AndroidJavaClass::AndroidJavaClass(std::string name) : name_(std::move(name)) {
    AndroidBridge& b = AndroidBridge::instance();
    if (!b.hasClass(name_))
        throw JavaException("ClassNotFoundException: " + name_);
    b.handleOpened();
}
AndroidJavaClass::~AndroidJavaClass() {
    AndroidBridge::instance().handleReleased();
}

// --- the bridge --------------------------------------------------------------------------------

namespace {
const char* const kToast = "android.widget.Toast";
const char* const kContext = "android.content.Context";

template <class T>
const T& arg(const std::vector<JavaValue>& args, size_t i, std::string_view method, const char* kind) {
    if (i >= args.size())
        throw JavaException("NoSuchMethodError: " + std::string(method) + " takes more arguments than " +
                            std::to_string(args.size()));
    if (auto* v = std::get_if<T>(&args[i]))
        return *v;
    throw JavaException("IllegalArgumentException: " + std::string(method) + " argument " +
                        std::to_string(i + 1) + " must be " + kind + ", got " + detail::kindOf(args[i]));
}
void arity(const std::vector<JavaValue>& args, size_t n, std::string_view method) {
    if (args.size() != n)
        throw JavaException("NoSuchMethodError: " + std::string(method) + " with " +
                            std::to_string(args.size()) + " arguments (it takes " + std::to_string(n) + ")");
}
} // namespace

AndroidBridge& AndroidBridge::instance() {
    static AndroidBridge b;
    return b;
}

AndroidBridge::AndroidBridge() {
    defineClasses();
    ui_ = std::thread([this] { uiLoop(); });
    std::unique_lock lock(uiMutex_);
    uiIdleCv_.wait(lock, [this] { return uiId_.load() != std::thread::id(); });
}

AndroidBridge::~AndroidBridge() {
    {
        std::lock_guard lock(uiMutex_);
        uiStop_ = true;
    }
    uiCv_.notify_all();
    if (ui_.joinable())
        ui_.join();
}

void AndroidBridge::defineClasses() {
    activity_ = std::make_shared<JavaInstance>(kActivityClass);
    context_ = std::make_shared<JavaInstance>(kContext);

    ClassDef player;
    player.staticFields["currentActivity"] = activity_;
    classes_[kPlayerClass] = std::move(player);

    auto packageName = [this](JavaInstance&, const std::vector<JavaValue>& a) -> JavaValue {
        arity(a, 0, "getPackageName");
        return this->packageName();
    };
    ClassDef activity;
    activity.methods["runOnUiThread"] = [this](JavaInstance&, const std::vector<JavaValue>& a) -> JavaValue {
        arity(a, 1, "runOnUiThread");
        const JavaRunnable& r = arg<JavaRunnable>(a, 0, "runOnUiThread", "a runnable");
        if (!r.run)
            throw JavaException("NullPointerException: runOnUiThread with no runnable");
        postUi(r.run);
        return std::monostate{};
    };
    activity.methods["getApplicationContext"] = [this](JavaInstance&,
                                                       const std::vector<JavaValue>& a) -> JavaValue {
        arity(a, 0, "getApplicationContext");
        return context_;
    };
    activity.methods["getPackageName"] = packageName;
    classes_[kActivityClass] = std::move(activity);

    ClassDef context;
    context.methods["getPackageName"] = packageName;
    classes_[kContext] = std::move(context);

    ClassDef toast;
    toast.staticFields["LENGTH_SHORT"] = 0;
    toast.staticFields["LENGTH_LONG"] = 1;
    toast.staticMethods["makeText"] = [](const std::vector<JavaValue>& a) -> JavaValue {
        arity(a, 3, "makeText");
        if (std::holds_alternative<std::monostate>(a[0]))
            throw JavaException("NullPointerException: makeText with a null context");
        const JavaRef& ctx = arg<JavaRef>(a, 0, "makeText", "a context");
        if (ctx->className != kContext && ctx->className != kActivityClass)
            throw JavaException("IllegalArgumentException: makeText needs a context, got " + ctx->className);
        auto t = std::make_shared<JavaInstance>(kToast);
        t->fields["text"] = arg<std::string>(a, 1, "makeText", "a string");
        int d = arg<int>(a, 2, "makeText", "an int");
        if (d != 0 && d != 1)
            throw JavaException("IllegalArgumentException: toast duration " + std::to_string(d));
        t->fields["duration"] = d;
        return t;
    };
    toast.methods["show"] = [this](JavaInstance& self, const std::vector<JavaValue>& a) -> JavaValue {
        arity(a, 0, "show");
        // As on the phone: a toast needs the UI thread's message loop.
        if (!onUiThread())
            throw JavaException(
                "RuntimeException: Can't toast on a thread that has not called Looper.prepare()");
        ToastRecord rec{std::get<std::string>(self.fields.at("text")),
                        std::get<int>(self.fields.at("duration"))};
        std::lock_guard lock(mutex_);
        toasts_.push_back(std::move(rec));
        return std::monostate{};
    };
    classes_[kToast] = std::move(toast);
}

bool AndroidBridge::hasClass(std::string_view cls) const {
    return classes_.find(cls) != classes_.end();
}

const AndroidBridge::ClassDef& AndroidBridge::classDef(std::string_view cls) const {
    auto it = classes_.find(cls);
    if (it == classes_.end())
        throw JavaException("ClassNotFoundException: " + std::string(cls));
    return it->second;
}

void AndroidBridge::checkInjected(const std::string& cls, std::string_view method) {
    std::lock_guard lock(mutex_);
    auto it = failures_.find({cls, std::string(method)});
    if (it == failures_.end())
        return;
    failures_.erase(it);
    throw JavaException("RuntimeException: " + cls + "." + std::string(method) + " failed (injected)");
}

JavaValue AndroidBridge::callStatic(const std::string& cls, std::string_view method,
                                    const std::vector<JavaValue>& args) {
    const ClassDef& c = classDef(cls);
    auto it = c.staticMethods.find(method);
    if (it == c.staticMethods.end())
        throw JavaException("NoSuchMethodError: no static method " + std::string(method) + " in " + cls);
    checkInjected(cls, method);
    return it->second(args);
}

JavaValue AndroidBridge::getStatic(const std::string& cls, std::string_view field) {
    const ClassDef& c = classDef(cls);
    auto it = c.staticFields.find(field);
    if (it == c.staticFields.end())
        throw JavaException("NoSuchFieldError: no static field " + std::string(field) + " in " + cls);
    return it->second;
}

JavaValue AndroidBridge::call(const JavaRef& self, std::string_view method,
                              const std::vector<JavaValue>& args) {
    if (!self)
        throw JavaException("NullPointerException: " + std::string(method) + " called on null");
    const ClassDef& c = classDef(self->className);
    auto it = c.methods.find(method);
    if (it == c.methods.end())
        throw JavaException("NoSuchMethodError: no method " + std::string(method) + " in " + self->className);
    checkInjected(self->className, method);
    return it->second(*self, args);
}

JavaValue AndroidBridge::get(const JavaRef& self, std::string_view field) {
    if (!self)
        throw JavaException("NullPointerException: field " + std::string(field) + " of null");
    auto it = self->fields.find(field);
    if (it == self->fields.end())
        throw JavaException("NoSuchFieldError: no field " + std::string(field) + " in " + self->className);
    return it->second;
}

void AndroidBridge::setPackageName(std::string name) {
    std::lock_guard lock(mutex_);
    packageName_ = std::move(name);
}
std::string AndroidBridge::packageName() const {
    {
        std::lock_guard lock(mutex_);
        if (!packageName_.empty())
            return packageName_;
    }
    // The app's own id is a setting; a test may set another.
    return Settings::hasGlobal() ? Settings::global().packageName : std::string();
}
std::vector<ToastRecord> AndroidBridge::toasts() const {
    std::lock_guard lock(mutex_);
    return toasts_;
}
bool AndroidBridge::toastShown(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& t : toasts_)
        if (t.text.find(text) != std::string::npos)
            return true;
    return false;
}
void AndroidBridge::clearToasts() {
    std::lock_guard lock(mutex_);
    toasts_.clear();
}
void AndroidBridge::injectFailure(std::string cls, std::string method) {
    std::lock_guard lock(mutex_);
    failures_.emplace(std::move(cls), std::move(method));
}
void AndroidBridge::reset() {
    flushUiThread();
    std::lock_guard lock(mutex_);
    toasts_.clear();
    failures_.clear();
    packageName_.clear();
}

// --- the UI thread ----------------------------------------------------------------------------

void AndroidBridge::postUi(std::function<void()> fn) {
    {
        std::lock_guard lock(uiMutex_);
        uiQueue_.push_back(std::move(fn));
    }
    uiCv_.notify_one();
}

void AndroidBridge::uiLoop() {
    std::unique_lock lock(uiMutex_);
    uiId_ = std::this_thread::get_id();
    uiIdleCv_.notify_all();
    for (;;) {
        uiCv_.wait(lock, [this] { return uiStop_ || !uiQueue_.empty(); });
        if (uiQueue_.empty() && uiStop_)
            return;
        auto fn = std::move(uiQueue_.front());
        uiQueue_.pop_front();
        uiBusy_ = true;
        lock.unlock();
        try {
            fn();
        } catch (const std::exception& e) {
            // The phone would end the app here; we keep running and say so.
            Log::error(std::string("Uncaught exception on the Android UI thread: ") + e.what());
        } catch (...) {
            Log::error("Uncaught exception on the Android UI thread");
        }
        fn = nullptr; // what the runnable held is released on this thread, as on the phone
        lock.lock();
        uiBusy_ = false;
        if (uiQueue_.empty())
            uiIdleCv_.notify_all();
    }
}

void AndroidBridge::flushUiThread() {
    if (onUiThread())
        return;
    std::unique_lock lock(uiMutex_);
    uiIdleCv_.wait(lock, [this] { return uiQueue_.empty() && !uiBusy_; });
}

bool AndroidBridge::onUiThread() const {
    return std::this_thread::get_id() == uiId_.load();
}
std::thread::id AndroidBridge::uiThreadId() const {
    return uiId_.load();
}

} // namespace sw::android
