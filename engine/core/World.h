// World: the running game. Owns the loaded scenes, the clock, the frame loop, deferred
// destruction, delayed calls, routines and the engine services (physics, input, audio ...).
//
// Frame order: input -> physics steps for the scaled time accumulated (each followed by contact
// and trigger callbacks) -> per-frame calls -> due routines and delayed calls -> after-frame calls
// -> immediate-mode drawing -> pending scene load -> deferred destruction.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace sw {

class World;

/// An engine subsystem living as long as the world.
class Service {
public:
    virtual ~Service() = default;
    /// Start of every frame (input sampling).
    virtual void beginFrame(float /*unscaledDt*/) {}
    /// After the components' physics calls of one step: simulate, then deliver callbacks.
    virtual void fixedStep(float /*dt*/) {}
    /// After the per-frame calls (widgets, audio mixing hand-over).
    virtual void afterUpdate() {}
    /// Last thing of the frame.
    virtual void endFrame() {}
    /// Before the objects of a scene are disabled and destroyed.
    virtual void sceneUnloading(Scene&) {}
};

/// Progress of an asynchronous scene load, polled by the caller.
class AsyncLoad {
public:
    /// 0 .. 0.9 while loading; 1 once the scene is active.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    int buildIndex() const { return index_; }

private:
    friend class World;
    int index_ = -1;
    int stage_ = 0;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
    std::shared_ptr<void> parsed_; ///< the parsed file between stages
    std::unique_ptr<Scene> staged_;
};

struct WorldConfig {
    std::string dataDir; ///< folder holding build.json, scenes/, templates/ ...
    float fixedDeltaTime = 0.02f;
};

class World {
public:
    explicit World(WorldConfig cfg);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world that static facades (Time, SceneManager ...) talk to.
    static World* current();
    static void setCurrent(World* w);

    const std::string& dataDir() const { return cfg_.dataDir; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // --- scenes ---
    /// Scene files of the build list, by index.
    const std::vector<std::string>& buildList() const { return buildList_; }
    void setBuildList(std::vector<std::string> files) { buildList_ = std::move(files); }
    /// Reads `<dataDir>/build.json`. Returns an error message or "".
    std::string loadBuildList();

    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    std::vector<Scene*> loadedScenes() const;
    /// Immediate load: replaces the active scene at the frame's pending-load point.
    void loadScene(int buildIndex);
    void loadScene(std::string_view sceneName);
    /// Loads and activates at once (start-up and scripts). Returns "" or the error.
    std::string loadSceneNow(int buildIndex);
    /// Activates an already built scene at once (tests build scenes in code).
    void activateScene(std::unique_ptr<Scene> scene);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    int buildIndexOf(std::string_view sceneName) const;
    /// Counts every scene activation (scripts detect reloads of the same index).
    uint64_t sceneLoadCount() const { return sceneLoads_; }

    // --- objects ---
    /// A new root object of the active scene, active and empty.
    SceneObject* createObject(std::string name);
    /// Builds a template from data/templates/<name>.json under `parent` (or as a root of the
    /// active scene) and runs its lifecycle. nullptr (and an error line) when it fails.
    SceneObject* instantiate(std::string_view templateName, SceneObject* parent = nullptr);
    SceneObject* instantiate(std::string_view templateName, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);
    /// Deferred to the end of the frame; the object is disabled first.
    void destroy(SceneObject* obj);
    void destroy(Component* c);
    void dontDestroyOnLoad(SceneObject* obj);

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (Scene* s : loadedScenes())
            for (auto& r : s->roots())
                if (!r->pendingDestroy())
                    if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : loadedScenes())
            for (auto& r : s->roots()) {
                auto v = r->getComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), v.begin(), v.end());
            }
        return out;
    }
    /// First active object with that tag (scene order), or nullptr.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    /// Calls fn for each active object with that tag, in scene order, until fn returns true.
    /// Answered from the tag index; fn must not change tags or the hierarchy.
    template <class F>
    SceneObject* firstWithTag(std::string_view tag, F&& fn) const {
        for (SceneObject* o : taggedObjects(tag))
            if (isFindable(*o) && fn(*o)) return o;
        return nullptr;
    }
    /// An active root-relative path "A/B/C" in any loaded scene.
    SceneObject* find(std::string_view path) const;

    // --- frame loop ---
    /// One frame of `unscaledDt` seconds.
    void tick(float unscaledDt);
    /// Application quit: every component hears it, then every scene is unloaded.
    void shutdown();
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// A data file read after the scene was built (a controller, a template, a sound) is bad: the
    /// game cannot run as shipped. The first report is kept and logged; whoever drives the frames
    /// stops with it as a start error.
    void reportDataError(const std::string& what);
    const std::string& dataError() const { return dataError_; }

    // --- services ---
    template <class T>
    T& service() {
        auto it = serviceIndex_.find(typeid(T));
        if (it != serviceIndex_.end()) return *static_cast<T*>(services_[it->second].get());
        auto s = std::make_unique<T>(*this);
        T* raw = s.get();
        serviceIndex_[typeid(T)] = services_.size();
        services_.push_back(std::move(s));
        return *raw;
    }
    template <class T>
    T* findService() const {
        auto it = serviceIndex_.find(typeid(T));
        return it == serviceIndex_.end() ? nullptr : static_cast<T*>(services_[it->second].get());
    }

    // --- used by components and the loader ---
    void startRoutine(Component& owner, Routine r);
    void stopAllRoutines(Component& owner);
    void scheduleInvoke(Component& target, std::string_view method, float delay, float rate);
    void cancelInvokes(Component& target, std::string_view method); ///< "" cancels all
    bool isInvoking(const Component& target, std::string_view method) const;
    /// Runs created + enabled for the subtree now (the object must be in a scene).
    void runLifecycle(SceneObject& root);
    void setComponentEnabled(Component& c, bool enabled);
    void onActiveChanged(SceneObject& obj, bool wasActiveInHierarchy);
    /// Objects or components of a loaded scene moved, came or went: the per-phase lists and the
    /// tag index are rebuilt before their next use.
    void hierarchyChanged() {
        liveStale_ = true;
        tagsStale_ = true;
    }
    /// An object's tag changed.
    void tagChanged() { tagsStale_ = true; }

    /// Screen size in pixels (the window's, or the headless default 1280x720).
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void setScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }

private:
    struct RoutineEntry {
        Ref<Component> owner;
        Routine::Handle handle;
        uint64_t epoch;
    };
    struct InvokeEntry {
        Ref<Component> target;
        std::string method;
        double due;
        float rate; ///< < 0: once
        uint64_t seq;
        bool cancelled = false;
    };

    void collectComponents(SceneObject& o, std::vector<Ref<Component>>& out, bool onlyActive);
    /// Disables every component of the list, then destroys each (scene unload, object destroy).
    void tearDown(const std::vector<Ref<Component>>& comps);
    void unloadAll();
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void runStarts();
    void rebuildLiveLists();
    void collectLive(SceneObject& o);
    template <void (Component::*Hook)()>
    void runPhase(FramePhase phase);
    const std::vector<SceneObject*>& taggedObjects(std::string_view tag) const;
    void indexTags(SceneObject& o) const;
    /// Active in the hierarchy and not marked for destruction (nor any parent).
    static bool isFindable(const SceneObject& o);
    void runRoutines();
    void runInvokes();
    void processPendingLoad();
    void processDestroys();
    void unloadScene(std::unique_ptr<Scene> scene);
    void destroyNow(SceneObject* obj);
    void destroyComponentNow(Component* c);
    void callInvoke(InvokeEntry& e);

    WorldConfig cfg_;
    TimeState time_;
    double fixedAccumulator_ = 0;
    std::vector<std::string> buildList_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    int pendingLoad_ = -1;
    std::shared_ptr<AsyncLoad> asyncLoad_;
    uint64_t sceneLoads_ = 0;
    std::string dataError_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    uint64_t invokeSeq_ = 0;
    std::vector<Ref<SceneObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    std::vector<std::unique_ptr<Service>> services_;
    std::map<std::type_index, size_t> serviceIndex_;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    /// Components enabled and started, in scene order (depth first), per phase they override.
    std::vector<Component*> live_[kFramePhaseCount];
    bool liveStale_ = true;
    /// Every object of the loaded scenes by tag, in scene order; activity is checked on lookup.
    mutable std::map<std::string, std::vector<SceneObject*>, std::less<>> tagIndex_;
    mutable bool tagsStale_ = true;
    int screenW_ = 1280, screenH_ = 720;
};

/// Static view of scene loading, as game code uses it.
class SceneManager {
public:
    static void loadScene(int buildIndex) { World::current()->loadScene(buildIndex); }
    static void loadScene(std::string_view name) { World::current()->loadScene(name); }
    static std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex) {
        return World::current()->loadSceneAsync(buildIndex);
    }
    static int activeSceneIndex();
    static std::string activeSceneName();
};

} // namespace sw
