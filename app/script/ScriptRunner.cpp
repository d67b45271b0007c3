/*
 * Plays a parsed script against a live World, one command after another, then prints a summary and
 * returns the run's status. run() hands each command to exec(), which sends `drive to` to
 * driveTo() and offers the others to the command families until one of them takes it. A failed
 * expectation goes through check() and the script carries on; a ScriptWrong or StartFailed result,
 * a data error of the world or a quit request ends it early. The runner advances the game only
 * through frame(), so waits, drags and drives are loops around it. Commands that name an object
 * find it through resolve(), and all pointers draw their ids from nextPointer_, so a pointer left
 * down by `press` cannot share an id with one the driver holds.
 */
#include "app/script/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/DeviceConfig.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiGeometry.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/events/Event.h"

namespace sw {

using namespace script;

namespace {

// Merges several lambdas into one callable for std::visit by inheriting from each and exposing all
// their call operators. Overload resolution prefers a lambda that names the exact command type
// over the generic `const auto&` one, which is how each family can end with a catch-all.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Deduces the lambda types from the braces, since a closure type cannot be written out by hand.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Needs no more than == and < from T, so one template serves integers and strings. Strings compare
// character by character, not as numbers: "10" < "9" holds.
template <class T>
bool compare(const T& a, CmpOp op, const T& b) {
    switch (op) {
    case CmpOp::Eq: return a == b;
    case CmpOp::Ne: return !(a == b);
    case CmpOp::Lt: return a < b;
    case CmpOp::Le: return a < b || a == b;
    case CmpOp::Gt: return b < a;
    case CmpOp::Ge: return b < a || a == b;
    }
    // Reached only when op holds a value outside the enumeration; such a comparison counts as not
    // met.
    return false;
}

// Compares with a tolerance of one part in ten thousand of the larger value, and at least 0.0001.
// For a = 1000 and b = 1000.05 the tolerance is about 0.1, so the two are equal: Le holds and Lt
// does not, although a is smaller. A NaN on either side satisfies only Ne.
bool compareNumber(double a, CmpOp op, double b) {
    double tol = 1e-4 * std::max({1.0, std::fabs(a), std::fabs(b)});
    bool eq = std::fabs(a - b) <= tol;
    switch (op) {
    case CmpOp::Eq: return eq;
    case CmpOp::Ne: return !eq;
    case CmpOp::Lt: return a < b && !eq;
    case CmpOp::Le: return a < b || eq;
    case CmpOp::Gt: return a > b && !eq;
    case CmpOp::Ge: return a > b || eq;
    }
    return false;
}

// For messages only: %g keeps six significant digits, so 1234567 prints as 1.23457e+06.
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string vec(Vec3 v) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
    return buf;
}

/// Children in order; among objects of one name an active one is preferred.
SceneObject* childNamed(const std::vector<std::unique_ptr<SceneObject>>& list, const std::string& name) {
    // The first inactive match is kept as a fallback while the search goes on, so an active object
    // later in the list still wins. Objects already marked for destruction are passed over, even
    // when no other has the name.
    SceneObject* inactive = nullptr;
    for (auto& c : list) {
        if (c->name() != name || c->pendingDestroy()) continue;
        if (c->activeInHierarchy()) return c.get();
        if (!inactive) inactive = c.get();
    }
    return inactive;
}

} // namespace

// The test is on opts_ because opts has been moved from by then. The default frame function
// captures this, so it is valid only while the runner stays alive at the same address.
ScriptRunner::ScriptRunner(World& world, RunnerOptions opts) : world_(world), opts_(std::move(opts)) {
    if (!opts_.frame) opts_.frame = [this](float dt) { world_.tick(dt); };
}

// Keeps the totals for the summary in step with the game: every frame adds the fixed step dt to
// the simulated time, whatever the time scale of the game is.
void ScriptRunner::frame() {
    opts_.frame(opts_.dt);
    ++frames_;
    simulated_ += opts_.dt;
}

// Stops at the first frame after which the game asks to quit and returns false. A count of zero or
// less runs nothing and returns true.
bool ScriptRunner::runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        frame();
        if (world_.quitRequested()) return false;
    }
    return true;
}

// Prints failures only; a pass is just counted. The status moves to Failed only from Passed, so a
// status set earlier for another reason is not overwritten. The flush gets the line out even if
// the game crashes in a later frame.
void ScriptRunner::check(bool ok, int line, const std::string& expected, const std::string& got) {
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    if (status_ == Passed) status_ = Failed;
    std::printf("%s:%d: expected %s, got %s\n", file_.c_str(), line, expected.c_str(), got.c_str());
    std::fflush(stdout);
}

// Finds the object a path names, or returns null and puts the reason in `why`, which stays
// untouched on success. The world keeps ownership of the result. Commands look the path up when
// they run, and `wait until` does so again every frame, because objects come and go while frames
// run.
SceneObject* ScriptRunner::resolve(const Path& p, std::string& why) const {
    if (p.parts.empty()) {
        why = "empty path";
        return nullptr;
    }
    if (p.kind == Path::Anywhere) {
        // The first object named by the last part with the other parts, in order, among its
        // ancestors; active ones first, then hierarchy order.
        SceneObject* inactiveHit = nullptr;
        // The first active match ends the search; an inactive one is only noted, since an active
        // match may still follow in a later branch or scene.
        SceneObject* activeHit = nullptr;
        size_t best = 0;
        // Depth first, parents before children. It is a std::function because the lambda has to
        // call itself. An object marked for destruction hides its whole subtree from the search.
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            if (activeHit || o.pendingDestroy()) return;
            if (o.name() == p.parts.back()) {
                size_t need = p.parts.size() - 1;
                // k counts the ancestor names still to be found, matched from the nearest parent
                // upward with gaps allowed. For "//A/B/C" and an object at X/A/Y/B/C, k starts at
                // 2, B takes it to 1, Y is skipped, A takes it to 0, and the object is a hit.
                size_t k = need;
                for (SceneObject* a = o.parent(); a && k > 0; a = a->parent())
                    if (a->name() == p.parts[k - 1]) --k;
                if (k == 0) {
                    if (o.activeInHierarchy()) activeHit = &o;
                    else if (!inactiveHit) inactiveHit = &o;
                } else {
                    best = std::max(best, need - k);
                }
            }
            for (auto& c : o.children()) walk(*c);
        };
        for (Scene* s : world_.loadedScenes())
            for (auto& r : s->roots()) walk(*r);
        if (activeHit) return activeHit;
        if (inactiveHit) return inactiveHit;
        why = "no object '" + p.parts.back() + "' with the ancestors named in " + p.text;
        return nullptr;
    }
    SceneObject* cur = nullptr;
    if (p.kind == Path::Global) {
        // The first loaded scene with a root of that name settles it, even if that root is
        // inactive and a later scene has an active one: activity is weighed only within one scene.
        for (Scene* s : world_.loadedScenes())
            if ((cur = childNamed(s->roots(), p.parts[0]))) break;
    } else if (Scene* s = world_.activeScene()) {
        // Without an active scene cur stays null, and the path fails below with the same message
        // as an unknown root.
        cur = childNamed(s->roots(), p.parts[0]);
    }
    if (!cur) {
        why = "no root object '" + p.parts[0] + "'";
        return nullptr;
    }
    // Goes down one level per name without turning back. If two siblings share a name, childNamed
    // picks one and only its children are searched for the next part, whereas an Anywhere path
    // looks through every branch.
    for (size_t i = 1; i < p.parts.size(); ++i) {
        SceneObject* next = childNamed(cur->children(), p.parts[i]);
        if (!next) {
            why = "'" + p.parts[i] + "' not found under '" + p.parts[i - 1] + "' (matched up to " + cur->path() + ")";
            return nullptr;
        }
        // cur is the deepest object matched so far, so its path in the message above shows where
        // the script's path and the hierarchy part.
        cur = next;
    }
    return cur;
}

// Returns the final status: still Passed when nothing went wrong, Failed after at least one failed
// check, or the code that ended the run.
int ScriptRunner::run(const Script& s) {
    file_ = s.file;
    eventBase_.clear();
    // Remembers how often each event had been raised before the script began, so that `expect
    // event` counts only raises made during the run.
    for (EventBase* e : EventBase::all()) eventBase_[e->name()] = e->raiseCount();
    auto wall0 = std::chrono::steady_clock::now();

    for (const Command& c : s.commands) {
        int r = exec(c);
        // Other results, including those of commands whose check failed, let the script go on.
        if (r == ScriptWrong || r == StartFailed) {
            status_ = r;
            break;
        }
        // Looked at after each command because the frames it ran may have hit bad data. It
        // replaces an earlier Failed, as results after such an error say nothing about the script.
        if (!world_.dataError().empty()) {
            std::fprintf(stderr, "sitework: %s\n", world_.dataError().c_str());
            status_ = StartFailed;
            break;
        }
        // A quit asked for by the game ends the script quietly: the remaining commands are skipped
        // and the status stays as it is.
        if (world_.quitRequested()) break;
    }

    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    // The test keeps a run too short for the clock to measure from dividing by zero. For example,
    // 120 s simulated in 4 s of wall time prints as 30 x real time.
    double ratio = wall > 0 ? simulated_ / wall : 0;
    std::printf("simulated %.2f s in %.2f s (%.0f x real time), %llu frames\n", simulated_, wall, ratio,
                static_cast<unsigned long long>(frames_));
    std::printf("%d passed, %d failed\n", passed_, failed_);
    std::fflush(stdout);
    return status_;
}

namespace {

// Returns the first match in component order. An unknown type name and an object without such a
// component both give null, so a caller cannot tell the two apart.
Component* componentOfType(SceneObject& o, const std::string& type) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info || !info->isInstance) return nullptr;
    for (auto& c : o.components())
        if (info->isInstance(c.get())) return c.get();
    return nullptr;
}

/// A class-level field as the game shows it (false / 0 when the type or field is unknown).
json classField(const std::string& type, const std::string& field) {
    // An unknown type, an unknown field and a field that is not static all give a json null.
    // Compared with json(true), that is simply unequal, so a setting that does not exist reads as
    // switched off.
    const TypeInfo* info = TypeRegistry::instance().find(type);
    const FieldInfo* f = info ? info->field(field) : nullptr;
    // A static field belongs to no object, hence the null instance passed to its getter.
    return f && f->isStatic ? f->get(nullptr) : json();
}

// std::get throws if the text does not parse, so this is for the fixed control paths of the driver
// and not for paths taken from a script.
Path pathOf(const std::string& text) { return std::get<Path>(parsePath(text)); }

} // namespace

// Asks in turn whether the widget exists, is active and can be hit by a pointer, and fails the
// line at the first no. By the time it returns false the failure is recorded, so callers just give
// up. `at` is written only on success, and the pass is left for the caller to count.
bool ScriptRunner::reachable(const Path& p, int line, Vec2& at) {
    std::string why;
    SceneObject* o = resolve(p, why);
    if (!o) {
        check(false, line, "a widget at " + p.text, why);
        return false;
    }
    if (!o->activeInHierarchy()) {
        check(false, line, "an active widget at " + p.text, "inactive");
        return false;
    }
    PointerReach r = world_.service<UiEventSystem>().reach(*o);
    if (!r.ok) {
        check(false, line, "a pointer to reach " + p.text, r.reason);
        return false;
    }
    at = r.point;
    return true;
}

// The same test for a point the caller has chosen. It does not look at whether the widget is
// active; both callers settle that beforehand.
bool ScriptRunner::reachableAt(const Path& p, int line, Vec2 point) {
    std::string why;
    SceneObject* o = resolve(p, why);
    if (!o) {
        check(false, line, "a widget at " + p.text, why);
        return false;
    }
    PointerReach r = world_.service<UiEventSystem>().reachAt(*o, point);
    if (!r.ok) {
        check(false, line, "a pointer to reach " + p.text, r.reason);
        return false;
    }
    return true;
}

// Takes the centre and half size from two opposite corners. Corners (100, 50) and (300, 150) give
// centre (200, 100) and half (100, 50); fabs keeps the half size positive for a mirrored widget.
// Returns false without failing the line, so the caller has to report it.
bool ScriptRunner::widgetBox(const Path& p, Vec2& centre, Vec2& half) const {
    std::string why;
    SceneObject* o = resolve(p, why);
    if (!o) return false;
    LaidOut l = ui::layoutChain(*o);
    if (!l.canvas) return false;
    Vec3 c[4];
    l.corners(c);
    centre = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    half = {std::fabs(c[2].x - c[0].x) * 0.5f, std::fabs(c[2].y - c[0].y) * 0.5f};
    return true;
}

// --- drive to ------------------------------------------------------------------------------
//
// A driver at the screen: it holds the active machine's on-screen controls with pointers (or,
// on the desktop rules, the steering keys), exactly as `press` and `release` would, and reads
// only what the player can see or feel (where the machine is, how fast it goes).

class Driver {
public:
    Driver(ScriptRunner& r, int line) : r_(r), line_(line), ui_(r.world_.service<UiEventSystem>()) {}
    // Lets go of everything on each way out of driveTo, so no button or key stays down for the
    // next command. After an explicit release it finds nothing held and does nothing.
    ~Driver() { releaseAll(); }

    /// Fails the line naming the first control that a pointer cannot reach.
    bool canReach(const std::vector<std::string>& paths) {
        // Checks in the order missing, hidden, covered, since the later questions make sense only
        // once the earlier ones are answered. An empty reason means the control is fine.
        for (const auto& p : paths) {
            std::string why;
            SceneObject* o = r_.resolve(pathOf(p), why);
            std::string reason;
            if (!o) reason = "missing (" + why + ")";
            else if (!o->activeInHierarchy()) reason = "hidden ('" + o->path() + "' is inactive)";
            else if (PointerReach reach = ui_.reach(*o); !reach.ok) reason = reach.reason;
            if (!reason.empty()) {
                r_.check(false, line_, "drive to: the control " + p + " within a pointer's reach", reason);
                return false;
            }
        }
        return true;
    }

    /// Holds (on) or lets go of one widget; false (and a failed line) when it cannot be pressed.
    bool hold(const std::string& path, bool on) {
        // Safe to call every frame with the same wish: a widget already held gets no second press,
        // and letting go of one that is not held counts as success.
        auto it = held_.find(path);
        if (!on) {
            if (it != held_.end()) {
                ui_.pointerUp(it->second.first, it->second.second);
                held_.erase(it);
            }
            return true;
        }
        if (it != held_.end()) return true;
        if (!canReach({path})) return false;
        std::string why;
        // The dereference relies on canReach just above, which found the object with no frame run
        // in between; why is needed only as an argument.
        PointerReach reach = ui_.reach(*r_.resolve(pathOf(path), why));
        int id = r_.nextPointer_++;
        ui_.pointerDown(id, reach.point);
        // The point is kept with the id because pointerUp needs both.
        held_[path] = {id, reach.point};
        return true;
    }

    /// Holds exactly one of the given widgets (or none, with an empty name).
    bool holdOnly(const std::vector<std::string>& group, const std::string& want) {
        // The others are let go before the wanted one goes down, so two controls of a group, such
        // as throttle and brake, are not held at once.
        for (const auto& g : group)
            if (g != want) hold(g, false);
        return want.empty() || hold(want, true);
    }

    // Passes on only changes, so it can be called every frame. keys_ lists the keys this driver
    // pressed itself, which are the ones releaseAll lifts again.
    void key(const std::string& name, bool down) {
        bool isDown = keys_.count(name) > 0;
        if (down == isDown) return;
        Input& in = r_.world_.service<Input>();
        if (down) {
            in.pressKey(name);
            keys_.insert(name);
        } else {
            in.releaseKey(name);
            keys_.erase(name);
        }
    }

    /// Turns the steering wheel toward `degrees` by moving a pointer held on its ring.
    bool wheel(const std::string& path, float degrees) {
        Input& in = r_.world_.service<Input>();
        (void)in;
        // The first call only puts the pointer on the ring, straight above the centre; turning
        // starts with the next one. If the widget has no box yet, canReach decides: either the
        // line fails, or the wheel stays free and the next frame tries again.
        if (!wheelHeld_) {
            Vec2 half;
            if (!r_.widgetBox(pathOf(path), wheelCentre_, half)) return canReach({path});
            // Three quarters of the smaller half size keeps the pointer inside the widget but well
            // away from its centre. A half size of (100, 80) gives a radius of 60 px.
            wheelRadius_ = 0.75f * std::min(half.x, half.y);
            wheelPhi_ = 0;
            Vec2 at = wheelPoint();
            if (!canReach({path}) || !r_.reachableAt(pathOf(path), line_, at)) return false;
            wheelPointer_ = r_.nextPointer_++;
            ui_.pointerDown(wheelPointer_, at);
            wheelHeld_ = true;
            return true; // the press itself turns nothing
        }
        // Steers by the angle the game reports, so any slip between pointer and wheel is corrected
        // in later frames. With the wheel at 0 and 90 wanted, the step is cut to 15 degrees, and
        // the next frame measures afresh. A remainder below half a degree is left alone, which
        // keeps the pointer from trembling.
        float now = classField("SteeringWheelScript", "wheelAngle").get<float>();
        float step = mathf::clamp(degrees - now, -15.0f, 15.0f);
        if (std::fabs(step) < 0.5f) return true;
        // The pointer's own angle adds up without wrapping, and it need not equal the wheel's
        // angle.
        wheelPhi_ += step;
        ui_.pointerMove(wheelPointer_, wheelPoint());
        return true;
    }

    void releaseAll() {
        for (auto& [path, h] : held_) ui_.pointerUp(h.first, h.second);
        held_.clear();
        // Loops over a copy because key() erases from keys_, which would invalidate the iterator
        // of a loop over the set itself.
        for (const auto& k : std::set<std::string>(keys_)) key(k, false);
        if (wheelHeld_) {
            ui_.pointerUp(wheelPointer_, wheelPoint());
            wheelHeld_ = false;
        }
    }

private:
    Vec2 wheelPoint() const {
        // Sine goes to x and cosine to y, so 0 degrees lies above the centre and 90 to its right.
        // With centre (200, 100) and radius 60, 90 degrees gives (260, 100).
        float a = wheelPhi_ * mathf::Deg2Rad; // clockwise from screen up
        return {wheelCentre_.x + wheelRadius_ * std::sin(a), wheelCentre_.y + wheelRadius_ * std::cos(a)};
    }

    ScriptRunner& r_;
    int line_;
    UiEventSystem& ui_;
    // Widget path to the pointer id and the point where it went down. These are the driver's own
    // pointers; those of `press` are kept in the runner.
    std::map<std::string, std::pair<int, Vec2>> held_;
    std::set<std::string> keys_;
    // The wheel fields below mean something only while this is true.
    bool wheelHeld_ = false;
    int wheelPointer_ = 0;
    Vec2 wheelCentre_{};
    // Radius in screen pixels, angle in degrees.
    float wheelRadius_ = 0, wheelPhi_ = 0;
};

// Steers the machine to the target in a loop: measure, test for an end, set the controls, run one
// frame. It returns 0 on every path, because success and failure go into the counters and neither
// stops the script.
int ScriptRunner::driveTo(const DriveTo& c, int line) {
    std::string why;
    SceneObject* target = resolve(c.path, why);
    if (!target) {
        check(false, line, "an object at " + c.path.text, why);
        return 0;
    }
    SceneObject* vehicle = world_.findWithTag("Vehicle");
    if (!vehicle) {
        check(false, line, "an active machine to drive", "no machine tagged Vehicle");
        return 0;
    }
    if (world_.time().timeScale == 0.0f) {
        // Nothing would move: a dialog left open is a fault of the script, not a drive that ended.
        check(false, line, "time running to drive to " + c.path.text, "time stopped (a dialog or the end of the level)");
        return 0;
    }
    Driver d(*this, line);
    // Tells the two kinds of machine apart: whatever has no ExcavatorScript is driven with the
    // dumper's controls.
    const bool excavator = componentOfType(*vehicle, "ExcavatorScript") != nullptr;
    const bool android = Application::isAndroid();

    // The controls this machine shows, by what they do.
    const std::string fwd = excavator ? "//ExcavatorDrive/DriveForward" : "//DumperDrive/RacePressed";
    const std::string back = excavator ? "//ExcavatorDrive/DriveReverse" : "//DumperDrive/ReversePressed";
    const std::string brakeButton = "//DumperDrive/BreakPressed";
    const std::string left = excavator ? "//ExcavatorDrive/LeftTurn" : "//DumperDrive/SteerButtons/LeftTurn";
    const std::string right = excavator ? "//ExcavatorDrive/RightTurn" : "//DumperDrive/SteerButtons/RightTurn";
    const std::string wheel = "//DumperDrive/SteeringWheel";
    enum class Steer { Buttons,
                       Keys,
                       Wheel,
                       Tilt } steerBy = Steer::Buttons;
    // An excavator stays with the buttons. For a dumper the wheel setting beats the tilt setting,
    // and the keys are used only off Android when neither is on.
    if (!excavator) {
        if (classField("Constants", "isSteeringWheel") == json(true)) steerBy = Steer::Wheel;
        else if (classField("Constants", "isSteertilt") == json(true)) steerBy = Steer::Tilt;
        else if (!android) steerBy = Steer::Keys;
    }
    // Lists only the controls this way of steering shows on the screen; asking for the wheel while
    // the player steers by buttons would fail a drive that can work.
    std::vector<std::string> needed = {fwd, back};
    if (!excavator) needed.push_back(brakeButton);
    if (steerBy == Steer::Buttons) needed.insert(needed.end(), {left, right});
    if (steerBy == Steer::Wheel) needed.push_back(wheel);
    if (excavator) {
        Component* travel = componentOfType(*vehicle, "ExcavatorScript");
        if (!getField(*travel, "InDriveMode").get<bool>()) {
            // Travel is switched off: the mode button turns it on, as a player would find.
            Vec2 at;
            if (!d.canReach({"//ExcavatorDrive/DriveTogle"}) || !reachable(pathOf("//ExcavatorDrive/DriveTogle"), line, at))
                return 0;
            int id = nextPointer_++;
            auto& ui = world_.service<UiEventSystem>();
            ui.pointerDown(id, at);
            ui.pointerUp(id, at);
            // Down and up reach the button before this frame, which lets the game act on the
            // click.
            frame();
        }
    }
    // Comes after the mode switch so that it sees the controls as they are with travel turned on.
    // hold() tests again at each press, as a control can be covered later.
    if (!d.canReach(needed)) return 0;

    Input& input = world_.service<Input>();
    // The tilt from before the drive. Steering replaces only its x part, and stop() puts the whole
    // vector back.
    const Vec3 level = input.acceleration();
    bool ok = true;
    // Takes s from -1 (full left) to 1 (full right). Buttons and keys know only on and off, so
    // they stay up within 0.25 of the middle; the wheel is asked for up to 180 degrees either way.
    auto steer = [&](float s) {
        switch (steerBy) {
        case Steer::Buttons:
            // `&& ok` stands after the call so that the buttons are still set when the throttle
            // has already failed this frame, and that failure is not overwritten.
            ok = d.holdOnly({left, right}, s < -0.25f ? left : s > 0.25f ? right
                                                                         : "") &&
                 ok;
            break;
        case Steer::Keys:
            d.key("left", s < -0.25f);
            d.key("right", s > 0.25f);
            break;
        case Steer::Wheel: ok = d.wheel(wheel, s * 180.0f) && ok; break;
        case Steer::Tilt: input.setAcceleration({s, level.y, level.z}); break;
        }
    };
    // Has to run on every way out of the loop: the Driver's destructor would lift the pointers and
    // keys but knows nothing of the tilt.
    auto stop = [&] {
        d.releaseAll();
        if (steerBy == Steer::Tilt) input.setAcceleration(level);
    };

    // All three are seconds of simulated time, counted in steps of dt.
    double elapsed = 0, slowFor = 0, reverseLeft = 0;
    float reverseSteer = 0;
    while (true) {
        // The goal as seen from the machine: x to its right, z ahead. Dropping y leaves height out
        // of the distance, so a marker floating above the ground can still be reached.
        Vec3 local = vehicle->transform().inverseTransformPoint(target->transform().position());
        local.y = 0;
        float dist = local.length();
        // Tested before anything else, so a machine that already stands close enough passes
        // without driving, and one that arrives just as the time runs out still passes.
        if (dist <= c.within) {
            stop();
            ++passed_;
            return 0;
        }
        // Time that stops on the way ends the drive as a pass, with a note of the distance left,
        // unlike time already stopped at the start. The commands that follow have to check what
        // stopped it. It comes before the timeout test, so such a stop is not reported as too
        // slow.
        if (world_.time().timeScale == 0.0f) {
            stop();
            std::printf("%s:%d: drive to %s: time stopped (a dialog or the end of the level), %.1f m short\n",
                        file_.c_str(), line, c.path.text.c_str(), dist);
            ++passed_;
            return 0;
        }
        if (elapsed >= c.timeout) {
            stop();
            check(false, line, "to reach " + c.path.text + " within " + num(c.timeout) + " s", num(dist) + " m short");
            return 0;
        }
        // Zero is straight ahead and plus or minus 180 straight behind. A goal 3 m to the right
        // and 3 m ahead gives 45.
        float angle = std::atan2(local.x, local.z) * mathf::Rad2Deg; // + right of the nose
        if (excavator) {
            // Forward, or a swing about either tread to turn toward the goal.
            ok = d.holdOnly({fwd, left, right}, angle > 12.0f ? right : angle < -12.0f ? left
                                                                                       : fwd);
        } else {
            Vec3 v{};
            // A machine without a RigidBody counts as standing still.
            if (auto* body = vehicle->getComponent<RigidBody>()) v = body->velocity;
            float speed = v.length();
            bool throttleHeld = false;
            if (reverseLeft > 0) {
                // Unstick: back out with the wheels turned the other way.
                reverseLeft -= opts_.dt;
                ok = d.holdOnly({fwd, back, brakeButton}, back);
                throttleHeld = true;
                steer(reverseSteer);
            } else {
                // Full lock from 25 degrees on: a goal 10 degrees to the right gives s = 0.4.
                float s = mathf::clamp(angle / 25.0f, -1.0f, 1.0f);
                // A goal close by and well behind is approached in reverse, with the steering
                // mirrored. At 150 degrees and 8 m, s is 1, so the machine backs up on full left
                // lock instead of circling round.
                bool behind = std::fabs(angle) > 110.0f && dist < 12.0f;
                // Slow down near the goal and in tight turns, as a driver would.
                float wanted = std::min(14.0f, 1.5f + dist * 0.35f);
                if (std::fabs(angle) > 45.0f) wanted = std::min(wanted, 5.0f);
                if (behind) {
                    ok = d.holdOnly({fwd, back, brakeButton}, back);
                    throttleHeld = true;
                    steer(-s);
                } else if (speed > wanted + 2.0f) {
                    ok = d.holdOnly({fwd, back, brakeButton}, brakeButton);
                    steer(s);
                } else {
                    throttleHeld = speed < wanted;
                    ok = d.holdOnly({fwd, back, brakeButton}, throttleHeld ? fwd : "");
                    steer(s);
                }
                // Counts only an unbroken stretch in which a drive control is held and the machine
                // still hardly moves. Any frame of coasting, braking or real movement starts it
                // from zero.
                slowFor = (speed < 0.3f && throttleHeld) ? slowFor + opts_.dt : 0;
                if (slowFor > 2.5) {
                    // After more than 2.5 s stuck it backs out for 2 s, steering away from the
                    // goal's side, so that the next approach takes a different line.
                    reverseLeft = 2.0;
                    reverseSteer = angle > 0 ? -1.0f : 1.0f;
                    slowFor = 0;
                }
            }
        }
        // The control that failed has already reported itself, so this only tidies up; a second
        // check would count the failure twice.
        if (!ok) {
            stop();
            return 0;
        }
        frame();
        elapsed += opts_.dt;
        // A quit during the drive counts as neither passed nor failed; run() sees the request and
        // ends the script.
        if (world_.quitRequested()) {
            stop();
            return 0;
        }
    }
}

// --- the command families ------------------------------------------------------------------

void ScriptRunner::waitFor(double timeout, int line, const std::function<bool()>& done, const std::string& what) {
    // The condition is tried before the first frame, so something already true passes at once, and
    // again after the last frame. With a step of 0.25 s and a timeout of 1 s that makes four
    // frames and five tries. The tiny margin keeps rounding in the summed steps from adding a
    // frame. A quit returns without counting a pass or a failure.
    double elapsed = 0;
    while (!done()) {
        if (elapsed >= timeout - 1e-9) {
            check(false, line, what + " within " + num(timeout) + " s", "timeout");
            return;
        }
        frame();
        elapsed += opts_.dt;
        if (world_.quitRequested()) return;
    }
    ++passed_;
}

int ScriptRunner::exec(const Command& cmd) {
    if (const auto* d = std::get_if<DriveTo>(&cmd.body)) return driveTo(*d, cmd.line);
    // Each family answers NotMine for commands it does not know, so NotMine has to differ from
    // every real result. A new command type needs a lambda in one of these families: the
    // catch-alls accept anything, so without one it would compile and then do nothing.
    for (auto family : {&ScriptRunner::setupCommand, &ScriptRunner::waitCommand, &ScriptRunner::pointerCommand,
                        &ScriptRunner::deviceCommand, &ScriptRunner::componentCommand, &ScriptRunner::expectCommand,
                        &ScriptRunner::outputCommand}) {
        int r = (this->*family)(cmd.body, cmd.line);
        if (r != NotMine) return r;
    }
    return 0;
}

// seed, platform, the preference store, scene loads and the advert services' answers.
int ScriptRunner::setupCommand(const Command::Body& b, int line) {
    return std::visit(
        Overloaded{
            [&](const Seed& c) {
                // Only the low 32 bits reach the generator: 4294967301 seeds the same as 5.
                Random::seed(static_cast<uint32_t>(c.value));
                return 0;
            },
            [&](const Platform& c) {
                Application::setPlatform(c.platform == PlatformKind::Android ? RuntimePlatform::Android
                                                                             : RuntimePlatform::Desktop);
                return 0;
            },
            [&](const PrefSet& c) {
                if (std::holds_alternative<int>(c.value))
                    PreferenceStore::global().setInt(c.key, std::get<int>(c.value));
                else
                    PreferenceStore::global().setString(c.key, std::get<std::string>(c.value));
                return 0;
            },
            [&](const PrefDelete& c) {
                PreferenceStore::global().deleteKey(c.key);
                return 0;
            },
            [&](const PrefClear&) {
                PreferenceStore::global().deleteAll();
                return 0;
            },
            [&](const Load& c) {
                std::string err = world_.loadSceneNow(c.index);
                if (!err.empty()) {
                    std::printf("%s:%d: load %d failed: %s\n", file_.c_str(), line, c.index, err.c_str());
                    // A scene that does not load ends the run, because the commands after it would
                    // meet the wrong scene. The cast gives this lambda the same return type as the
                    // others, which std::visit requires.
                    return static_cast<int>(StartFailed);
                }
                return 0;
            },
            [&](const AdvertReady& c) {
                DeviceConfig::setAdvertReady(c.ready);
                return 0;
            },
            [&](const script::AdvertOutcome& c) {
                // Indexed by AdvertResult, so the order must follow the enumeration: Failed is 2
                // and gives "failed". A new result needs its name at the matching place.
                static const char* names[] = {"watched", "skipped", "failed", "closed"};
                DeviceConfig::setAdvertOutcome(std::string_view(names[static_cast<int>(c.outcome)]));
                return 0;
            },
            [](const auto&) { return NotMine; },
        },
        b);
}

// wait, wait frames, wait until.
int ScriptRunner::waitCommand(const Command::Body& b, int line) {
    // For mistakes in the script itself. Unlike a failed check, the returned code stops the run.
    auto wrong = [&](const std::string& msg) {
        std::printf("%s:%d: %s\n", file_.c_str(), line, msg.c_str());
        std::fflush(stdout);
        return static_cast<int>(ScriptWrong);
    };
    // -1 marks an event that does not exist, to keep it apart from one that has not been raised
    // yet, which gives 0.
    auto eventCount = [](const std::string& name) -> int64_t {
        EventBase* e = EventBase::find(name);
        return e ? static_cast<int64_t>(e->raiseCount()) : -1;
    };
    return std::visit(
        Overloaded{
            [&](const Wait& c) {
                // Rounds up to whole frames: with a step of 0.25 s, 1 s is 4 frames and 1.1 s is
                // 5. Taking off 1e-6 first keeps a quotient just above a whole number through
                // rounding from costing an extra frame.
                int n = static_cast<int>(std::ceil(c.seconds / opts_.dt - 1e-6));
                runFrames(n);
                return 0;
            },
            [&](const WaitFrames& c) {
                runFrames(c.frames);
                return 0;
            },
            [&](const WaitUntil& c) {
                switch (c.kind) {
                case WaitUntil::Kind::Active:
                    waitFor(
                        c.timeout, line, [&] {
                            // Looked up anew each time, so the wait also covers an object that
                            // does not exist yet; until it appears it counts as not active.
                            std::string why;
                            SceneObject* o = resolve(c.path, why);
                            return o && o->activeInHierarchy();
                        },
                        c.path.text + " active");
                    break;
                case WaitUntil::Kind::Inactive:
                    waitFor(
                        c.timeout, line, [&] {
                            std::string why;
                            SceneObject* o = resolve(c.path, why);
                            // A missing object counts as inactive, so waiting for something to be
                            // destroyed works as well.
                            return !o || !o->activeInHierarchy();
                        },
                        c.path.text + " inactive");
                    break;
                case WaitUntil::Kind::Event: {
                    // Only raises after this point end the wait; an event raised by an earlier
                    // command does not count. The unknown name is rejected at once instead of
                    // running into the timeout.
                    int64_t base = eventCount(c.text);
                    if (base < 0) return wrong("wait until event: no event named '" + c.text + "'");
                    waitFor(
                        c.timeout, line, [&] { return eventCount(c.text) > base; }, "event " + c.text);
                    break;
                }
                case WaitUntil::Kind::Log: {
                    // Marks the end of the log as it is now, so that a matching line from before
                    // the wait does not end it.
                    uint64_t base = Log::lastSeq();
                    waitFor(
                        c.timeout, line, [&] { return Log::containsSince(c.text, base); }, "log \"" + c.text + "\"");
                    break;
                }
                case WaitUntil::Kind::Scene:
                    waitFor(
                        c.timeout, line, [&] { return SceneManager::activeSceneIndex() == c.scene; },
                        "scene " + std::to_string(c.scene));
                    break;
                }
                return 0;
            },
            [](const auto&) { return NotMine; },
        },
        b);
}

// click, press, release, drag, drag arc: pointers on widgets.
int ScriptRunner::pointerCommand(const Command::Body& b, int line) {
    return std::visit(
        Overloaded{
            [&](const Click& c) {
                Vec2 at;
                if (!reachable(c.path, line, at)) return 0;
                auto& ui = world_.service<UiEventSystem>();
                int id = nextPointer_++;
                // Both halves of the click reach the UI before the one frame that lets the game
                // react.
                ui.pointerDown(id, at);
                ui.pointerUp(id, at);
                frame();
                ++passed_;
                return 0;
            },
            [&](const Press& c) {
                Vec2 at;
                if (!reachable(c.path, line, at)) return 0;
                int id = nextPointer_++;
                auto& ui = world_.service<UiEventSystem>();
                ui.pointerDown(id, at);
                // The move is sent in the same frame as the press, so the game's next frame
                // already finds the stick pushed.
                if (c.dx != 0.0 || c.dy != 0.0) {
                    // A thumb that lands on a stick and pushes it in the same moment.
                    at = {at.x + static_cast<float>(c.dx), at.y + static_cast<float>(c.dy)};
                    ui.pointerMove(id, at);
                }
                // Kept until a `release` with the same path. The key is the text as written, so
                // "/A/B" and "//A/B" are different entries even when they name one widget. The
                // stored point includes the push, because the pointer will be lifted there.
                held_[c.path.text] = {id, at};
                frame();
                ++passed_;
                return 0;
            },
            [&](const Release& c) {
                auto it = held_.find(c.path.text);
                if (it == held_.end()) {
                    check(false, line, "a pointer held on " + c.path.text, "none (no press)");
                    return 0;
                }
                // Uses the stored pointer and does not look the widget up again, so a release
                // works even if the widget was hidden or destroyed in the meantime.
                world_.service<UiEventSystem>().pointerUp(it->second.first, it->second.second);
                held_.erase(it);
                frame();
                ++passed_;
                return 0;
            },
            [&](const Drag& c) {
                Vec2 at;
                if (!reachable(c.path, line, at)) return 0;
                auto& ui = world_.service<UiEventSystem>();
                int id = nextPointer_++;
                ui.pointerDown(id, at);
                frame();
                // At least one step, so a drag of zero seconds still moves the pointer to its end.
                int n = std::max(1, static_cast<int>(std::ceil(c.seconds / opts_.dt - 1e-6)));
                Vec2 pos = at;
                for (int i = 1; i <= n; ++i) {
                    // Each position is worked out from the start point, so rounding does not add
                    // up and the last one is the full offset. With dx = 80 and four steps, the
                    // pointer stands at 20, 40, 60 and 80 px.
                    float f = static_cast<float>(i) / static_cast<float>(n);
                    pos = {at.x + static_cast<float>(c.dx) * f, at.y + static_cast<float>(c.dy) * f};
                    ui.pointerMove(id, pos);
                    frame();
                }
                ui.pointerUp(id, pos);
                frame();
                ++passed_;
                return 0;
            },
            [&](const DragArc& c) {
                // A thumb on the rim, straight above the centre, then around it.
                Vec2 centre, half;
                std::string why;
                // The existence and activity tests are made here because widgetBox fails without a
                // report and reachableAt does not ask whether the widget is active.
                SceneObject* o = resolve(c.path, why);
                if (!o) {
                    check(false, line, "a widget at " + c.path.text, why);
                    return 0;
                }
                if (!o->activeInHierarchy()) {
                    check(false, line, "an active widget at " + c.path.text, "inactive");
                    return 0;
                }
                if (!widgetBox(c.path, centre, half)) {
                    check(false, line, "a widget on a canvas at " + c.path.text, "not on a canvas");
                    return 0;
                }
                const float radius = 0.75f * std::min(half.x, half.y);
                auto around = [&](float degrees) {
                    float a = degrees * mathf::Deg2Rad;
                    return Vec2{centre.x + radius * std::sin(a), centre.y + radius * std::cos(a)};
                };
                // Only the starting point has to be free. Once the pointer is down, the rest of
                // the arc is not tested.
                if (!reachableAt(c.path, line, around(0))) return 0;
                auto& ui = world_.service<UiEventSystem>();
                int id = nextPointer_++;
                ui.pointerDown(id, around(0));
                frame();
                int n = std::max(1, static_cast<int>(std::ceil(c.seconds / opts_.dt - 1e-6)));
                for (int i = 1; i <= n; ++i) {
                    // Worked out from the whole angle each time: 90 degrees in four steps gives
                    // 22.5, 45, 67.5 and 90. A negative angle goes anticlockwise.
                    ui.pointerMove(id, around(static_cast<float>(c.degrees) * static_cast<float>(i) / static_cast<float>(n)));
                    frame();
                }
                ui.pointerUp(id, around(static_cast<float>(c.degrees)));
                frame();
                ++passed_;
                return 0;
            },
            [](const auto&) { return NotMine; },
        },
        b);
}

// keys, named axes, the controls kit's virtual axes and tilt.
int ScriptRunner::deviceCommand(const Command::Body& b, int /*line*/) {
    // These commands change the input state and count neither as passed nor as failed. A key held
    // down, an axis or a tilt stays as set for the commands that follow.
    return std::visit(
        Overloaded{
            [&](const Key& c) {
                Input& in = world_.service<Input>();
                if (c.action == KeyAction::Down) in.pressKey(c.name);
                else if (c.action == KeyAction::Up) in.releaseKey(c.name);
                else {
                    in.pressKey(c.name);
                    // The frame between press and release lets the game see the key down once. The
                    // release itself is noticed in whichever frame runs next.
                    frame();
                    in.releaseKey(c.name);
                }
                return 0;
            },
            [&](const Axis& c) {
                world_.service<Input>().setAxisOverride(c.name, static_cast<float>(c.value));
                return 0;
            },
            [&](const Virtual& c) {
                world_.service<Input>().setVirtualAxis(c.name, static_cast<float>(c.value));
                return 0;
            },
            [&](const Tilt& c) {
                world_.service<Input>().setAcceleration(
                    {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)});
                return 0;
            },
            [](const auto&) { return NotMine; },
        },
        b);
}

// call and place: reaching past the screen, for component tests and set-ups.
int ScriptRunner::componentCommand(const Command::Body& b, int line) {
    // Looks the object up and fails the line if it is not there, so the commands below only have
    // to return on null.
    auto missing = [&](const Path& p, const char* what) -> SceneObject* {
        std::string why;
        SceneObject* o = resolve(p, why);
        if (!o) check(false, line, std::string(what) + " " + p.text, why);
        return o;
    };
    return std::visit(
        Overloaded{
            [&](const Call& c) {
                SceneObject* o = missing(c.path, "an object at");
                if (!o) return 0;
                Component* target = nullptr;
                const TypeInfo* info = TypeRegistry::instance().find(c.type);
                if (info)
                    for (auto& comp : o->components())
                        if (info->isInstance && info->isInstance(comp.get())) {
                            target = comp.get();
                            break;
                        }
                if (!target) {
                    check(false, line, "a " + c.type + " component on " + c.path.text, "none");
                    return 0;
                }
                // Stays a json null when the script gives no argument.
                json arg;
                if (c.arg) {
                    if (c.arg->kind == Value::Kind::Number) {
                        double d = c.arg->number;
                        // The parser stores every number as a double, so whole ones are turned
                        // back into integers for methods that take an int: 5 becomes the integer
                        // 5, while 2.5 stays a double. The limit leaves very large values as
                        // doubles.
                        arg = (std::floor(d) == d && std::fabs(d) < 2e9) ? json(static_cast<int64_t>(d)) : json(d);
                    } else if (c.arg->kind == Value::Kind::Bool) {
                        arg = c.arg->boolean;
                    } else {
                        arg = c.arg->text;
                    }
                }
                // A float method takes a whole number too.
                const MethodInfo* m = info->method(c.method);
                if (m && m->argKind == "float" && arg.is_number_integer()) arg = arg.get<double>();
                std::string err = TypeRegistry::instance().callMethod(*target, c.method, arg);
                if (!err.empty()) check(false, line, "a call of " + c.type + "." + c.method, err);
                else ++passed_;
                return 0;
            },
            [&](const Place& c) {
                SceneObject* o = missing(c.path, "an object at");
                if (!o) return 0;
                o->transform().setPosition(
                    {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)});
                // A given yaw also sets pitch and roll to zero. Without one the object keeps the
                // rotation it has.
                if (c.yaw) o->transform().setRotation(Quat::euler(0, static_cast<float>(*c.yaw), 0));
                // Clears the motion from before the move; otherwise the body would carry its old
                // speed and spin into the new place.
                if (auto* body = o->getComponent<RigidBody>()) {
                    body->velocity = {};
                    body->angularVelocity = {};
                }
                return 0;
            },
            [](const auto&) { return NotMine; },
        },
        b);
}

// expect ...
int ScriptRunner::expectCommand(const Command::Body& b, int line) {
    auto wrong = [&](const std::string& msg) {
        std::printf("%s:%d: %s\n", file_.c_str(), line, msg.c_str());
        std::fflush(stdout);
        return static_cast<int>(ScriptWrong);
    };
    auto missing = [&](const Path& p, const char* what) -> SceneObject* {
        std::string why;
        SceneObject* o = resolve(p, why);
        if (!o) check(false, line, std::string(what) + " " + p.text, why);
        return o;
    };
    const auto& startCounts = eventBase_;
    return std::visit(
        Overloaded{
            [&](const ExpectPref& c) {
                auto& prefs = PreferenceStore::global();
                // A value only in memory is not stored: a failed write fails the check.
                if (std::string err = prefs.lastError(); !err.empty()) {
                    check(false, line, "pref " + c.key + " stored", err);
                    return 0;
                }
                if (std::holds_alternative<int>(c.value)) {
                    // A key that was never set reads as 0, so `== 0` passes for it too.
                    int got = prefs.getInt(c.key, 0);
                    check(compare(got, c.op, std::get<int>(c.value)), line,
                          "pref " + c.key + " " + toString(c.op) + " " + std::to_string(std::get<int>(c.value)),
                          std::to_string(got));
                } else {
                    std::string got = prefs.getString(c.key, "");
                    check(compare(got, c.op, std::get<std::string>(c.value)), line,
                          "pref " + c.key + " " + toString(c.op) + " \"" + std::get<std::string>(c.value) + "\"",
                          "\"" + got + "\"");
                }
                return 0;
            },
            [&](const ExpectActive& c) {
                std::string why;
                SceneObject* o = resolve(c.path, why);
                check(o && o->activeInHierarchy(), line, c.path.text + " active",
                      o ? "inactive" : "missing: " + why);
                return 0;
            },
            [&](const ExpectInactive& c) {
                std::string why;
                SceneObject* o = resolve(c.path, why);
                // An object that does not exist passes as inactive, whereas `expect active` above
                // fails for it. The failure text can therefore simply say "active".
                check(!o || !o->activeInHierarchy(), line, c.path.text + " inactive", "active");
                return 0;
            },
            [&](const ExpectTimescale& c) {
                float ts = world_.time().timeScale;
                check(compareNumber(ts, c.op, c.value), line, std::string("timescale ") + toString(c.op) + " " + num(c.value),
                      num(ts));
                return 0;
            },
            [&](const ExpectText& c) {
                SceneObject* o = missing(c.path, "a text at");
                if (!o) return 0;
                auto* t = o->getComponent<Text>();
                if (!t) {
                    check(false, line, "a Text on " + c.path.text, "none");
                    return 0;
                }
                // The whole text has to match, unlike logs, toasts and opened addresses, where a
                // part is enough.
                check(t->text == c.text, line, "text \"" + c.text + "\" on " + c.path.text, "\"" + t->text + "\"");
                return 0;
            },
            [&](const ExpectLog& c) {
                // Searches from sequence 0, so lines logged before this command count too, unlike
                // with `wait until log`.
                check(Log::containsSince(c.text, 0), line, "a log line containing \"" + c.text + "\"", "none");
                return 0;
            },
            [&](const ExpectEvent& c) {
                EventBase* e = EventBase::find(c.name);
                if (!e) return wrong("expect event: no event named '" + c.name + "'");
                auto it = startCounts.find(c.name);
                // Raises since run() began: 5 at the start and 8 now give 3. An event that was not
                // yet known at the start counts from 0.
                int64_t got = static_cast<int64_t>(e->raiseCount()) -
                              static_cast<int64_t>(it == startCounts.end() ? 0 : it->second);
                // The type is spelled out because got is 64 bits wide and count an int, so the
                // template could not deduce a single T.
                check(compare<int64_t>(got, c.op, c.count), line,
                      "event " + c.name + " raised " + toString(c.op) + " " + std::to_string(c.count) + " times",
                      std::to_string(got));
                return 0;
            },
            [&](const ExpectScene& c) {
                int idx = SceneManager::activeSceneIndex();
                check(compare(idx, c.op, c.index), line, std::string("scene ") + toString(c.op) + " " + std::to_string(c.index),
                      std::to_string(idx));
                return 0;
            },
            [&](const ExpectField& c) {
                SceneObject* o = missing(c.path, "an object at");
                if (!o) return 0;
                const TypeInfo* info = TypeRegistry::instance().find(c.type);
                Component* comp = nullptr;
                if (info && info->isInstance)
                    for (auto& cc : o->components())
                        if (info->isInstance(cc.get())) {
                            comp = cc.get();
                            break;
                        }
                std::string what = c.type + "." + c.field + " " + toString(c.op) + " " + c.value.token;
                if (!comp) {
                    check(false, line, what, "no " + c.type + " component on " + c.path.text);
                    return 0;
                }
                const FieldInfo* f = info->field(c.field);
                if (!f) {
                    check(false, line, what, "no field " + c.field + " on " + c.type);
                    return 0;
                }
                // The getter works on the pointer that fromComponent supplies, not on the
                // Component pointer itself.
                json v = f->get(info->fromComponent(comp));
                bool ok = false;
                if (v.is_boolean() || v.is_number()) {
                    // Booleans become 1 and 0 on both sides, so `== true` and `== 1` mean the same
                    // for a bool field.
                    double got = v.is_boolean() ? (v.get<bool>() ? 1.0 : 0.0) : v.get<double>();
                    double want = 0;
                    if (c.value.kind == Value::Kind::Number) want = c.value.number;
                    else if (c.value.kind == Value::Kind::Bool) want = c.value.boolean ? 1.0 : 0.0;
                    else {
                        // A quoted text against a number or bool is a failure with every operator,
                        // != included.
                        check(false, line, what, v.dump());
                        return 0;
                    }
                    ok = compareNumber(got, c.op, want);
                } else if (v.is_string()) {
                    // An unquoted word is compared as it was written, so a string field holding
                    // "5" matches both 5 and "5" in the script.
                    std::string want = c.value.kind == Value::Kind::Text ? c.value.text : c.value.token;
                    ok = compare(v.get<std::string>(), c.op, want);
                } else if (v.is_null()) {
                    ok = compare(std::string(), c.op, c.value.text);
                }
                // Arrays and objects match none of the branches above, so ok stays false and the
                // line fails with any operator.
                check(ok, line, what, v.dump());
                return 0;
            },
            [&](const ExpectNear& c) {
                SceneObject* o = missing(c.path, "an object at");
                if (!o) return 0;
                Vec3 want{static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
                Vec3 got = o->transform().position();
                // The straight distance in space, height included, unlike the one `drive to`
                // measures. The small margin below forgives rounding right at the limit.
                double d = Vec3::distance(want, got);
                check(d <= c.within + 1e-6, line, c.path.text + " within " + num(c.within) + " m of " + vec(want),
                      vec(got) + " (" + num(d) + " m away)");
                return 0;
            },
            [&](const ExpectToast& c) {
                bool shown = false;
                // Looks through all the toasts the bridge lists, not just the latest.
                for (const auto& t : android::AndroidBridge::instance().toasts())
                    if (t.text.find(c.text) != std::string::npos) shown = true;
                check(shown, line, "a toast containing \"" + c.text + "\"", "none");
                return 0;
            },
            [&](const ExpectOpened& c) {
                bool found = false;
                for (auto& u : Application::openedURLs())
                    if (u.find(c.text) != std::string::npos) found = true;
                check(found, line, "an opened address containing \"" + c.text + "\"", "none");
                return 0;
            },
            [](const auto&) { return NotMine; },
        },
        b);
}

// screenshot and dump.
int ScriptRunner::outputCommand(const Command::Body& b, int line) {
    return std::visit(
        Overloaded{
            [&](const Screenshot& c) {
                // Without a screenshot function, as in a headless run, the command only leaves a
                // note with the simulated time, so the same script can run both ways. With one, a
                // failure to save fails the line.
                if (opts_.screenshot) {
                    if (!opts_.screenshot(c.file)) check(false, line, "a screenshot in " + c.file, "failure");
                } else {
                    std::printf("%s:%d: screenshot %s: headless run, nothing saved (at %.2f s)\n", file_.c_str(), line,
                                c.file.c_str(), simulated_);
                }
                return 0;
            },
            [&](const Dump& c) {
                std::string why;
                SceneObject* o = resolve(c.path, why);
                if (!o) {
                    // A dump is for looking only, so a missing object is printed and does not
                    // count as a failure.
                    std::printf("dump %s: missing (%s)\n", c.path.text.c_str(), why.c_str());
                    return 0;
                }
                Vec3 p = o->transform().position();
                Vec3 e = o->transform().eulerAngles();
                std::printf("dump %s: %s, tag %s, position %s, rotation %s\n", o->path().c_str(),
                            o->activeInHierarchy() ? "active" : "inactive", o->tag().c_str(), vec(p).c_str(),
                            vec(e).c_str());
                for (auto& comp : o->components()) {
                    const TypeInfo* info = TypeRegistry::instance().typeOf(*comp);
                    // Components whose type the registry does not know have no readable fields and
                    // are left out of the dump.
                    if (!info) continue;
                    json fields = json::object();
                    for (auto& f : info->fields) fields[f.name] = f.get(info->fromComponent(comp.get()));
                    std::printf("  %s%s %s\n", info->name.c_str(), comp->enabled() ? "" : " (disabled)",
                                fields.dump().c_str());
                }
                std::fflush(stdout);
                return 0;
            },
            [](const auto&) { return NotMine; },
        },
        b);
}

} // namespace sw
