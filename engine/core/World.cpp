// The world's frame loop and object lifecycle. Sections, in file order:
//   the world            current world, construction and destruction
//   scenes and loading   build list, immediate / asynchronous loads, activation, unload
//   objects              creation, templates, deferred destruction requests, persistence
//   tag index            tag lookups answered from an index of the loaded scenes
//   lifecycle            created / enabled / disabled / first frame, activation changes
//   per-phase lists      the live components of each per-frame phase, in scene order
//   routines and delayed calls
//   pending scene load   the frame's load point (immediate load, async stages)
//   teardown             the one disable-then-destroy sequence (unload, destroy), end-of-frame
//                        destruction
//   the frame            tick (the frame order) and application quit
//   static facade        SceneManager
#include "engine/core/World.h"

#include "engine/core/DataFile.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"

namespace sw {

// --- the world -------------------------------------------------------------------------------

namespace {
// The world that Time and SceneManager read. Methods that run component code point it at their own
// world first and put the previous one back afterwards.
World* gCurrent = nullptr;
}

World* World::current() { return gCurrent; }
void World::setCurrent(World* w) { gCurrent = w; }

// Both starting scenes have build index -1, meaning no entry of the build list. The new world
// becomes the current one at once.
World::World(WorldConfig cfg) : cfg_(std::move(cfg)) {
    time_.fixedDeltaTime = cfg_.fixedDeltaTime;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    active_ = std::make_unique<Scene>("Untitled", -1);
    gCurrent = this;
}

// Scenes go first, while the services still exist, because unloadScene calls into each service.
// Routine frames left over are destroyed next, and the services last, in reverse order of the
// list.
World::~World() {
    World* prev = gCurrent;
    gCurrent = this;
    unloadAll();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    while (!services_.empty()) services_.pop_back();
    gCurrent = (prev == this) ? nullptr : prev;
}

// --- scenes and loading ----------------------------------------------------------------------

std::string World::loadBuildList() {
    std::string path = cfg_.dataDir + "/build.json";
    try {
        json j = SceneLoader::parseFile(path);
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
            return path + ": /scenes: expected an array of scene file names";
        // Names gather here and replace buildList_ only once every entry has passed, so a bad file
        // leaves the earlier list in place.
        std::vector<std::string> files;
        for (size_t i = 0; i < j["scenes"].size(); ++i) {
            const json& e = j["scenes"][i];
            if (!e.is_string()) return path + ": /scenes/" + std::to_string(i) + ": expected a string, got " + jsonKindName(e);
            std::string resolved;
            if (std::string why = resolveDataPath(cfg_.dataDir, "", e.get<std::string>(), resolved); !why.empty())
                return path + ": /scenes/" + std::to_string(i) + ": scene " + why;
            // The name is kept as written, not as resolved, since the loads put dataDir in front
            // of it themselves.
            files.push_back(e.get<std::string>());
        }
        buildList_ = std::move(files);
        return "";
    } catch (const SceneError& e) {
        return e.what();
    }
}

// The persistent scene comes first, which settles the order of find, the tag index and the phase
// lists.
std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> v;
    if (persistent_) v.push_back(persistent_.get());
    if (active_) v.push_back(active_.get());
    return v;
}

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    if (asyncLoad_) {
        Log::warning("Scene load of build index " + std::to_string(buildIndex) +
                     " refused: the load of build index " + std::to_string(asyncLoad_->index_) + " is running");
        return;
    }
    // Only noted here; processPendingLoad does the load near the end of the frame, so the caller's
    // scene stays whole until then. A later request in the same frame replaces this one.
    pendingLoad_ = buildIndex;
}

// Compares bare file names: "levels/Intro.json" is matched by "Intro", not by "levels/Intro". When
// two folders hold the same file name, the earlier entry wins.
int World::buildIndexOf(std::string_view sceneName) const {
    for (size_t i = 0; i < buildList_.size(); ++i) {
        std::string f = buildList_[i];
        auto slash = f.find_last_of('/');
        if (slash != std::string::npos) f = f.substr(slash + 1);
        auto dot = f.rfind('.');
        if (dot != std::string::npos) f = f.substr(0, dot);
        if (f == sceneName) return static_cast<int>(i);
    }
    // The scene's own name, when the active one matches.
    if (active_ && active_->name() == sceneName) return active_->buildIndex();
    return -1;
}

void World::loadScene(std::string_view sceneName) {
    int i = buildIndexOf(sceneName);
    if (i < 0) {
        Log::error("Scene '" + std::string(sceneName) + "' is not in the build list");
        return;
    }
    loadScene(i);
}

void World::reportDataError(const std::string& what) {
    // Logged as info: whoever stops on it prints the one error line.
    Log::info("Data error: " + what);
    // The first error is the one kept; later ones are only logged.
    if (dataError_.empty()) dataError_ = what;
}

std::string World::loadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size()))
        return "scene build index " + std::to_string(buildIndex) + " is not in the build list (" +
               std::to_string(buildList_.size()) + " scenes)";
    std::string path = cfg_.dataDir + "/" + buildList_[static_cast<size_t>(buildIndex)];
    std::unique_ptr<Scene> scene;
    // The new scene is parsed and built completely before the running one is touched, so a
    // SceneError leaves the current scene in place.
    try {
        json j = SceneLoader::parseFile(path);
        scene = SceneLoader::build(*this, j, path, buildIndex);
    } catch (const SceneError& e) {
        return e.what();
    }
    // Remembered so that an error already present before the switch is not returned as this
    // scene's own.
    bool clean = dataError_.empty();
    activateScene(std::move(scene));
    // What the scene's components read while starting (controllers, templates) counts as the scene's own.
    return clean ? dataError_ : "";
}

// The result is never null. A refused request comes back already done, with its error set; an
// accepted one only takes its place here, and processPendingLoad advances it by one stage a frame.
std::shared_ptr<AsyncLoad> World::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncLoad>();
    op->index_ = buildIndex;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        op->error_ = "scene build index " + std::to_string(buildIndex) + " is not in the build list";
        op->done_ = true;
        Log::error(op->error_);
        return op;
    }
    // One load at a time: a second request would race the first for the switch.
    if (asyncLoad_ || pendingLoad_ >= 0) {
        op->error_ = "scene load of build index " + std::to_string(buildIndex) + " refused: the load of build index " +
                     std::to_string(asyncLoad_ ? asyncLoad_->index_ : pendingLoad_) + " is running";
        op->done_ = true;
        Log::warning(op->error_);
        return op;
    }
    asyncLoad_ = op;
    return op;
}

void World::activateScene(std::unique_ptr<Scene> scene) {
    World* prev = gCurrent;
    gCurrent = this;
    if (active_) unloadScene(std::move(active_));
    active_ = std::move(scene);
    ++sceneLoads_;
    hierarchyChanged();
    // Held as Refs because the callbacks below run arbitrary component code; a component that has
    // gone by its turn reads as null and is passed over.
    std::vector<Ref<Component>> comps;
    for (auto& r : active_->roots()) collectComponents(*r, comps, true);
    // All created, then all enabled, in file order, before any first frame.
    for (auto& rc : comps)
        if (Component* c = rc.get(); c && !c->awoken_ && !c->gameObject().pendingDestroy()) {
            c->awoken_ = true;
            c->awake();
        }
    for (auto& rc : comps)
        if (Component* c = rc.get(); c && c->enabled_ && !c->gameObject().pendingDestroy() &&
                                     c->gameObject().activeInHierarchy())
            enableComponent(*c);
    gCurrent = prev ? prev : this;
}

void World::unloadScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    // Services are told while the scene's objects are still complete. The components' own
    // callbacks follow, and the memory is released last.
    for (auto& s : services_) s->sceneUnloading(*scene);
    std::vector<Ref<Component>> all;
    for (auto& r : scene->roots()) collectComponents(*r, all, false);
    tearDown(all);
    hierarchyChanged();
    scene.reset();
}

void World::unloadAll() {
    // Each is replaced at once, so what the teardown calls always finds a scene to work in.
    unloadScene(std::exchange(active_, std::make_unique<Scene>("Untitled", -1)));
    unloadScene(std::exchange(persistent_, std::make_unique<Scene>("DontDestroyOnLoad", -1)));
}

// --- objects ---------------------------------------------------------------------------------

SceneObject* World::createObject(std::string name) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    return active_->addRoot(std::move(obj));
}

// The order matters: the object must be a root before setParent can move it, and the lifecycle
// runs last so that awake() already sees the final parent. Passing false keeps the template's pose
// as local to the parent.
SceneObject* World::instantiate(std::string_view templateName, SceneObject* parent) {
    std::unique_ptr<SceneObject> obj;
    try {
        obj = SceneLoader::buildTemplate(*this, templateName);
    } catch (const SceneError& e) {
        reportDataError(std::string("Instantiate failed: ") + e.what());
        return nullptr;
    }
    SceneObject* raw = (parent && parent->scene() ? parent->scene() : active_.get())->addRoot(std::move(obj));
    if (parent) raw->setParent(parent, false);
    runLifecycle(*raw);
    return raw;
}

SceneObject* World::instantiate(std::string_view templateName, Vec3 position, Quat rotation, SceneObject* parent) {
    std::unique_ptr<SceneObject> obj;
    try {
        obj = SceneLoader::buildTemplate(*this, templateName);
    } catch (const SceneError& e) {
        reportDataError(std::string("Instantiate failed: ") + e.what());
        return nullptr;
    }
    SceneObject* raw = (parent && parent->scene() ? parent->scene() : active_.get())->addRoot(std::move(obj));
    if (parent) raw->setParent(parent, false);
    // Set after parenting, since the world pose is converted through the parent, and before the
    // lifecycle, so awake() finds the object where the caller asked for it.
    raw->transform().setPosition(position);
    raw->transform().setRotation(rotation);
    runLifecycle(*raw);
    return raw;
}

// The object stays allocated until processDestroys at the end of the frame, so pointers held by
// running hooks remain usable. A second request for it is ignored.
void World::destroy(SceneObject* obj) {
    if (!obj || obj->pendingDestroy_) return;
    obj->pendingDestroy_ = true;
    liveStale_ = true; // its subtree leaves the frame's phases at once
    pendingDestroyObjects_.emplace_back(obj);
}

void World::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    // Nothing is marked yet, so the component keeps running until the end of the frame. It may be
    // queued twice; the second handle then reads as empty.
    pendingDestroyComponents_.emplace_back(c);
}

void World::dontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    SceneObject* root = obj;
    if (root->parent()) {
        Log::warning("DontDestroyOnLoad only works for root objects; keeping the root of " + obj->name());
        while (root->parent()) root = root->parent();
    }
    if (root->scene() == persistent_.get()) return;
    if (!root->scene()) return;
    // The whole tree moves with its root, and no lifecycle runs. The ownership goes from one scene
    // to the other, and addRoot rewrites the scene pointers of the subtree.
    auto owned = root->scene()->detachRoot(root);
    if (owned) persistent_->addRoot(std::move(owned));
}

// --- tag index -------------------------------------------------------------------------------

bool World::isFindable(const SceneObject& o) {
    // Stricter than activeInHierarchy: an object whose ancestor is waiting for destruction is not
    // found either.
    for (const SceneObject* p = &o; p; p = p->parent_)
        if (!p->activeSelf_ || p->pendingDestroy_) return false;
    return true;
}

void World::indexTags(SceneObject& o) const {
    // Inactive and dying objects are indexed too; findAllWithTag filters them out at lookup.
    // Parents come before their children.
    tagIndex_[o.tag_].push_back(&o);
    for (auto& c : o.children_) indexTags(*c);
}

const std::vector<SceneObject*>& World::taggedObjects(std::string_view tag) const {
    // The index is rebuilt on the first lookup after a change, so many changes in a row cost one
    // walk. The returned list holds only until the next rebuild.
    if (tagsStale_) {
        tagIndex_.clear();
        for (Scene* s : loadedScenes())
            for (auto& r : s->roots()) indexTags(*r);
        tagsStale_ = false;
    }
    // Lets an unknown tag return a reference to an empty list without adding an entry to the
    // index.
    static const std::vector<SceneObject*> none;
    auto it = tagIndex_.find(tag);
    return it == tagIndex_.end() ? none : it->second;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    return firstWithTag(tag, [](SceneObject&) { return true; });
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : taggedObjects(tag))
        if (isFindable(*o)) out.push_back(o);
    return out;
}

// For "A/B" each scene's first live root A is tried, and B is looked up below it. When that root
// lacks B, or the object found is inactive, the search goes on in the next scene.
SceneObject* World::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (Scene* s : loadedScenes()) {
        SceneObject* r = s->findRoot(root);
        if (!r) continue;
        SceneObject* o = slash == std::string_view::npos ? r : r->findChild(path.substr(slash + 1));
        if (o && o->activeInHierarchy()) return o;
    }
    return nullptr;
}

// --- lifecycle -------------------------------------------------------------------------------

void World::collectComponents(SceneObject& o, std::vector<Ref<Component>>& out, bool onlyActive) {
    // An inactive object ends the walk for its whole subtree. Otherwise an object's components
    // come in the order they were attached, followed by those of its children.
    if (onlyActive && !o.activeInHierarchy()) return;
    for (auto& c : o.components_) out.emplace_back(c.get());
    for (auto& ch : o.children_) collectComponents(*ch, out, onlyActive);
}

// Two passes, so every awake() in the subtree has run before the first onEnable(). Components
// woken earlier skip the first pass, which is why an object activated again gets onEnable() but no
// second awake(). Activity is tested for each component because a callback may switch part of the
// subtree off.
void World::runLifecycle(SceneObject& root) {
    if (!root.scene() || !root.activeInHierarchy()) return;
    std::vector<Ref<Component>> comps;
    collectComponents(root, comps, true);
    for (auto& rc : comps)
        if (Component* c = rc.get(); c && !c->awoken_ && !c->gameObject().pendingDestroy() &&
                                     c->gameObject().activeInHierarchy()) {
            c->awoken_ = true;
            c->awake();
        }
    for (auto& rc : comps)
        if (Component* c = rc.get(); c && c->awoken_ && c->enabled_ && !c->gameObject().pendingDestroy() &&
                                     c->gameObject().activeInHierarchy())
            enableComponent(*c);
}

void World::onActiveChanged(SceneObject& obj, bool was) {
    bool now = obj.activeInHierarchy();
    if (was == now) return;
    if (now) {
        runLifecycle(obj);
    } else {
        std::vector<Ref<Component>> comps;
        // The object is already inactive at this point, so collecting only active ones would yield
        // nothing. Components that were not enabled are skipped by disableComponent.
        collectComponents(obj, comps, false);
        for (auto& rc : comps)
            if (Component* c = rc.get()) disableComponent(*c);
    }
}

void World::setComponentEnabled(Component& c, bool enabled) {
    if (enabled) {
        // Reads the component's own flag without setting it. On an inactive object nothing happens
        // now; runLifecycle looks at the flag again when the object is activated.
        if (c.enabled_ && c.owner_->activeInHierarchy() && !c.destroyed_) enableComponent(c);
    } else {
        disableComponent(c);
    }
}

void World::enableComponent(Component& c) {
    if (c.isEnabledNow_ || c.destroyed_) return;
    // Set before the callback, so an enable requested from inside onEnable() returns early instead
    // of recursing.
    c.isEnabledNow_ = true;
    liveStale_ = true;
    c.onEnable();
    // start() runs once in a component's life and is left to runStarts, after the other components
    // have had their onEnable().
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
}

void World::disableComponent(Component& c) {
    if (!c.isEnabledNow_) return;
    c.isEnabledNow_ = false;
    liveStale_ = true;
    // Each routine remembers the epoch it began in. One begun at epoch 3 ends even if the
    // component is enabled again before runRoutines comes round, because the count is then 4.
    ++c.routineEpoch_; // routines end with the disable
    c.onDisable();
}

void World::runStarts() {
    // Starts may enable further components; those start in this pass too.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        // Cleared before the tests below, so a component disabled while waiting is dropped now and
        // can queue again when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->isEnabledNow_ || c->destroyed_) continue;
        c->started_ = true;
        liveStale_ = true;
        c->start();
    }
    startQueue_.clear();
}

// --- per-phase lists ---------------------------------------------------------------------------

void World::collectLive(SceneObject& o) {
    // The walk runs from the root down, so the object's own flags are enough: an inactive or dying
    // ancestor has already stopped it.
    if (!o.activeSelf_ || o.pendingDestroy_) return;
    for (auto& c : o.components_)
        if (c->isEnabledNow_ && c->started_)
            for (int p = 0; p < kFramePhaseCount; ++p)
                if (c->phases_ & phaseBit(static_cast<FramePhase>(p))) live_[p].push_back(c.get());
    for (auto& ch : o.children_) collectLive(*ch);
}

void World::rebuildLiveLists() {
    for (auto& l : live_) l.clear();
    for (Scene* s : loadedScenes())
        for (auto& r : s->roots()) collectLive(*r);
    liveStale_ = false;
}

template <void (Component::*Hook)()>
void World::runPhase(FramePhase phase) {
    if (liveStale_) rebuildLiveLists();
    // Hooks may enable, disable or start others: that only marks the lists stale, and they are
    // rebuilt at the next phase, so this list stays as it was when the phase began (as a walk of
    // the tree at that point would give). Destruction is deferred: the pointers stay valid.
    const std::vector<Component*>& list = live_[static_cast<int>(phase)];
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // Tested at the call because an earlier hook in this same phase may have disabled the
        // component after the list was built.
        if (c->isEnabledNow_ && !c->destroyed_) (c->*Hook)();
    }
}

// --- routines and delayed calls -------------------------------------------------------------

void World::startRoutine(Component& owner, Routine r) {
    // The routine's coroutine frame belongs to the world from here on, so each path below either
    // stores the handle or destroys it.
    Routine::Handle h = r.release();
    if (!h) return;
    if (!owner.isEnabledNow_) {
        Log::warning("Routine not started: " + owner.name() + " is inactive or disabled");
        h.destroy();
        return;
    }
    // Stored before the body runs, with the epoch of this moment: if the first stretch disables
    // its own owner, the stored epoch is out of date and runRoutines ends the routine.
    routines_.push_back({Ref<Component>(&owner), h, owner.routineEpoch_});
    h.promise().frameSuspended = time_.frameCount;
    World* prev = gCurrent;
    gCurrent = this;
    // The body runs at once up to its first wait, or to its end.
    h.resume();
    gCurrent = prev;
    if (h.done()) {
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                Log::error("Routine of " + owner.name() + " failed: " + e.what());
            } catch (...) {
                Log::error("Routine of " + owner.name() + " failed");
            }
        }
        // The entry is found again by handle, since the body may have started routines and moved
        // the vector. It is emptied rather than erased because runRoutines may be walking the list
        // by index.
        for (auto& e : routines_)
            if (e.handle == h) e.handle = nullptr;
        h.destroy();
    }
}

// Only outdates the running routines; their frames are destroyed when runRoutines next reaches
// them. A routine can therefore stop its own owner's routines and still run on to its next wait.
void World::stopAllRoutines(Component& owner) { ++owner.routineEpoch_; }

void World::runRoutines() {
    // By index, since a resumed routine may add entries. One added now waits for a later frame, as
    // its suspension frame equals the current one.
    for (size_t i = 0; i < routines_.size(); ++i) {
        Routine::Handle h = routines_[i].handle;
        if (!h) continue;
        Component* owner = routines_[i].owner.get();
        if (!owner || !owner->isEnabledNow_ || owner->destroyed_ || routines_[i].epoch != owner->routineEpoch_) {
            routines_[i].handle = nullptr;
            h.destroy();
            continue;
        }
        auto& p = h.promise();
        // A wait of 0 seconds begun in frame 10 ends in frame 11, not before. At time scale 0
        // scaled time stands still, so waits for seconds hold while waits for a frame go on.
        bool due = time_.frameCount > p.frameSuspended && (!p.waitingSeconds || time_.time >= p.resumeAt);
        if (!due) continue;
        h.resume();
        if (h.done()) {
            if (p.error) {
                try {
                    std::rethrow_exception(p.error);
                } catch (const std::exception& e) {
                    Log::error("Routine of " + owner->name() + " failed: " + e.what());
                } catch (...) {
                    Log::error("Routine failed");
                }
            }
            routines_[i].handle = nullptr;
            h.destroy();
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

void World::scheduleInvoke(Component& target, std::string_view method, float delay, float rate) {
    // A negative delay counts as none. A negative rate marks a single call, and the rising
    // sequence number identifies the entry when its index no longer does.
    invokes_.push_back({Ref<Component>(&target), std::string(method), time_.time + std::max(0.0f, delay), rate,
                        ++invokeSeq_});
}

void World::cancelInvokes(Component& target, std::string_view method) {
    // An empty method name cancels all calls of the target. Entries are only marked, as this may
    // run inside a call made by runInvokes, which erases them at its end.
    for (auto& e : invokes_)
        if (e.target.get() == &target && (method.empty() || e.method == method)) e.cancelled = true;
}

bool World::isInvoking(const Component& target, std::string_view method) const {
    for (auto& e : invokes_)
        if (!e.cancelled && e.target.get() == &target && (method.empty() || e.method == method)) return true;
    return false;
}

void World::callInvoke(InvokeEntry& e) {
    // The caller must have checked that the target is alive. A method that cannot be called
    // cancels the entry, so a repeating call logs the error once rather than at every turn.
    Component* c = e.target.get();
    std::string err = TypeRegistry::instance().callMethod(*c, e.method);
    if (!err.empty()) {
        Log::error("Trying to Invoke method: " + c->typeName() + "." + e.method + " couldn't be called: " + err);
        e.cancelled = true;
    }
}

void World::runInvokes() {
    // Due calls in order of due time, then of scheduling.
    std::vector<size_t> due;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        auto& e = invokes_[i];
        if (e.cancelled) continue;
        Component* c = e.target.get();
        if (!c || c->destroyed_) {
            e.cancelled = true;
            continue;
        }
        if (time_.time >= e.due) due.push_back(i);
    }
    // New entries go to the back, so the indices already follow scheduling order, and the stable
    // sort keeps that order for equal due times.
    std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) { return invokes_[a].due < invokes_[b].due; });
    std::vector<uint64_t> seqs;
    for (size_t i : due) seqs.push_back(invokes_[i].seq);
    for (uint64_t seq : seqs) {
        // Calls may schedule or cancel others: look the entry up again each time.
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) { return e.seq == seq; });
        if (it == invokes_.end() || it->cancelled || !it->target.get()) continue;
        size_t idx = static_cast<size_t>(it - invokes_.begin());
        // Settled before the call, so a single call no longer counts as pending while it runs. A
        // repeat moves on from its due time, not from now: due at 2.0 with rate 0.5 and run at
        // 2.1, it is next due at 2.5. After a long frame it catches up by one call a frame.
        if (invokes_[idx].rate < 0) invokes_[idx].cancelled = true;
        else invokes_[idx].due += std::max(invokes_[idx].rate, 1e-4f);
        // The method may schedule calls and so move the vector, so the call works on a copy; a
        // cancellation is carried back by sequence number.
        InvokeEntry copy = invokes_[idx];
        callInvoke(copy);
        if (copy.cancelled) {
            auto it2 = std::find_if(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) { return e.seq == seq; });
            if (it2 != invokes_.end()) it2->cancelled = true;
        }
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// --- pending scene load ----------------------------------------------------------------------

void World::processPendingLoad() {
    if (pendingLoad_ >= 0) {
        int idx = pendingLoad_;
        // Cleared before loading, so a scene whose awake() asks for another load has that request
        // kept for the next frame.
        pendingLoad_ = -1;
        asyncLoad_.reset();
        std::string err = loadSceneNow(idx);
        if (!err.empty()) Log::error("Scene load failed: " + err);
        return;
    }
    if (!asyncLoad_) return;
    AsyncLoad& op = *asyncLoad_;
    std::string path = cfg_.dataDir + "/" + buildList_[static_cast<size_t>(op.index_)];
    try {
        // One stage runs per frame. A request made during frame 10's update is parsed in frame 10,
        // built in 11, held in 12 and switched in 13, with progress reading 0.45, 0.9, 0.9 and 1.
        switch (op.stage_) {
        case 0: {
            op.parsed_ = std::make_shared<json>(SceneLoader::parseFile(path));
            op.progress_ = 0.45f;
            op.stage_ = 1;
            break;
        }
        case 1: {
            op.staged_ = SceneLoader::build(*this, *std::static_pointer_cast<json>(op.parsed_), path, op.index_);
            op.parsed_.reset();
            op.progress_ = 0.9f;
            op.stage_ = 2;
            break;
        }
        case 2:
            // Built: the switch waits one frame, so a bar polled each frame is drawn full once.
            op.stage_ = 3;
            break;
        default: {
            // Keeps the operation alive while op still refers to it. The world's own pointer is
            // dropped before the switch, so components waking in the new scene may start another
            // asynchronous load.
            auto keep = asyncLoad_;
            asyncLoad_.reset();
            activateScene(std::move(op.staged_));
            op.progress_ = 1.0f;
            op.done_ = true;
            break;
        }
        }
    } catch (const SceneError& e) {
        // The scene that was running stays active. The result is written before the reset, which
        // may release the operation.
        op.error_ = e.what();
        op.done_ = true;
        Log::error(std::string("Scene load failed: ") + e.what());
        asyncLoad_.reset();
    }
}

// --- teardown --------------------------------------------------------------------------------

void World::destroyComponentNow(Component* c) {
    if (!c || c->destroyed_) return;
    disableComponent(*c);
    // A component that was never woken gets no onDestroy(). Erasing the owner's pointer below
    // frees the component, so it has to come last.
    if (c->awoken_) c->onDestroy();
    c->destroyed_ = true;
    hierarchyChanged();
    auto& v = c->owner_->components_;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == c) {
            v.erase(it);
            break;
        }
}

void World::tearDown(const std::vector<Ref<Component>>& comps) {
    // Every component is disabled before the first onDestroy() runs. The flag is set ahead of that
    // callback, so lookups made from it no longer return the component. The last pass marks those
    // that were never woken; freeing the memory is left to the caller.
    for (auto& rc : comps)
        if (Component* c = rc.get()) disableComponent(*c);
    for (auto& rc : comps)
        if (Component* c = rc.get(); c && c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            c->onDestroy();
        }
    for (auto& rc : comps)
        if (Component* c = rc.get()) c->destroyed_ = true;
}

void World::destroyNow(SceneObject* obj) {
    std::vector<Ref<Component>> comps;
    // The callbacks run while the subtree is still linked to its parent and scene. Removing the
    // owning pointer afterwards frees the object with everything below it.
    collectComponents(*obj, comps, false);
    tearDown(comps);
    hierarchyChanged();
    if (SceneObject* p = obj->parent()) {
        auto& v = p->children_;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == obj) {
                v.erase(it);
                return;
            }
    } else if (obj->scene()) {
        obj->scene()->detachRoot(obj).reset();
    }
}

void World::processDestroys() {
    // Repeats because onDestroy() may request further destructions, which then finish in this same
    // frame. Each batch is moved out first, so new requests do not disturb the loop. If a parent
    // and its child are both queued and the parent goes first, the child's Ref is empty by its
    // turn.
    while (!pendingDestroyComponents_.empty() || !pendingDestroyObjects_.empty()) {
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& rc : comps)
            if (Component* c = rc.get()) destroyComponentNow(c);
        auto objs = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        for (auto& ro : objs)
            if (SceneObject* o = ro.get()) destroyNow(o);
    }
}

// --- the frame -------------------------------------------------------------------------------

void World::tick(float unscaledDt) {
    World* prev = gCurrent;
    gCurrent = this;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDt;
    t.unscaledTime += unscaledDt;
    // With the default limit of a third of a second, a frame of 2 seconds moves scaled time by
    // about 0.33 at scale 1, while unscaled time moves by the full 2. This bounds the physics
    // steps that a stall can cause.
    float scaled = std::min(unscaledDt, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = scaled;
    t.time += scaled;

    for (auto& s : services_) s->beginFrame(unscaledDt);
    runStarts();

    fixedAccumulator_ += scaled;
    const double step = t.fixedDeltaTime;
    // A scaled frame of 0.05 with a step of 0.02 gives two steps and carries about 0.01 over to
    // the next frame. The small tolerance keeps rounding from delaying a step that is due, and the
    // time scale is read each turn so that a hook which pauses the game ends the loop.
    while (fixedAccumulator_ + 1e-7 >= step && t.timeScale > 0.0f) {
        fixedAccumulator_ -= step;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        runPhase<&Component::fixedUpdate>(FramePhase::FixedUpdate);
        for (auto& s : services_) s->fixedStep(t.fixedDeltaTime);
        t.fixedTime += step;
        t.inFixedStep = false;
        // Components enabled during this step get their start() before the next one, and so can
        // take part in it.
        runStarts();
    }
    // The tolerance can leave the remainder a hair below zero.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    // Back to the frame's own length, which the steps above replaced with theirs.
    t.deltaTime = scaled;

    runStarts();
    runPhase<&Component::update>(FramePhase::Update);
    for (auto& s : services_) s->afterUpdate();
    runRoutines();
    runInvokes();
    runPhase<&Component::lateUpdate>(FramePhase::LateUpdate);
    runPhase<&Component::onGUI>(FramePhase::OnGUI);
    // Loading comes before the destructions, so objects that the new scene destroys while waking
    // are gone by the end of this frame. Requests for objects of the old scene find their Refs
    // empty.
    processPendingLoad();
    processDestroys();
    for (auto& s : services_) s->endFrame();
    gCurrent = prev ? prev : this;
}

void World::shutdown() {
    if (shutDown_) return;
    // Set before any callback, so a shutdown requested from onApplicationQuit() returns at once.
    shutDown_ = true;
    World* prev = gCurrent;
    gCurrent = this;
    std::vector<Ref<Component>> all;
    for (Scene* s : loadedScenes())
        for (auto& r : s->roots()) collectComponents(*r, all, true);
    for (auto& rc : all)
        if (Component* c = rc.get(); c && c->awoken_ && !c->destroyed_) c->onApplicationQuit();
    // Destructions requested while quitting are carried out before the scenes themselves are
    // unloaded.
    processDestroys();
    unloadAll();
    gCurrent = prev ? prev : this;
}

// --- static facade ---------------------------------------------------------------------------

int SceneManager::activeSceneIndex() {
    Scene* s = World::current()->activeScene();
    // The empty scene a world starts with also answers -1.
    return s ? s->buildIndex() : -1;
}

std::string SceneManager::activeSceneName() {
    Scene* s = World::current()->activeScene();
    return s ? s->name() : std::string();
}

} // namespace sw
