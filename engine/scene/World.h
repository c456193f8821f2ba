#pragma once
// The world: every live game object, the scenes, the frame loop, deferred
// destroys and scene loads. One per process (tests reset it between cases).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct Scene {
    int handle = 0;          // 0: invalid
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return handle != 0; }
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

enum class LoadSceneMode { Single, Additive };

// A scene builder creates the scene's objects and wires them. Behaviours get
// Awake and OnEnable after the builder returns, so configured fields are set.
using SceneBuilder = std::function<void()>;

// An object template: builds the tree under a fresh root that code instantiates.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class AsyncOperation {
public:
    bool isDone = false;
    float progress = 0;
    // While false the load waits at 0.9 progress.
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;

private:
    friend class World;
    int framesLeft = 0;
    int targetIndex = -1;
};

// A per-frame engine service (tweens, physics, audio, rendering...). Created
// lazily through World::System<T>() and dropped with the world.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Lower runs first within a phase.
    virtual int Priority() const { return 0; }
    virtual void PreUpdate() {}      // before Start/Update (input)
    virtual void FixedStep() {}      // after every FixedUpdate pass
    virtual void PostUpdate() {}     // after Update and routines (tweens)
    virtual void PostLateUpdate() {} // after LateUpdate (cameras, rendering)
    virtual void EndOfFrame() {}     // after destroys and loads
};

class World {
public:
    static World& Get();
    // Destroys everything (running OnDisable/OnDestroy), then starts clean.
    static void Reset();
    ~World();

    // --- Scenes ---
    // Build index = registration order.
    void RegisterScene(const std::string& sceneName, SceneBuilder builder);
    int SceneCountInBuildSettings() const { return static_cast<int>(sceneDefs.size()); }
    // Loads run at the end of the frame.
    void LoadScene(const std::string& sceneName);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& sceneName);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Loads immediately, outside the frame loop (boot and tests).
    void LoadSceneNow(const std::string& sceneName);
    Scene GetActiveScene() const { return activeScene; }
    int BuildIndexOf(const std::string& sceneName) const;
    // Frames an async load takes before it completes.
    int asyncLoadFrames = 2;

    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene, Scene> activeSceneChanged;
    Event<Scene> sceneUnloaded;

    // --- Objects ---
    GameObject* CreateGameObject(const std::string& objectName, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, Vector3 position = {}, Quaternion rotation = {}, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, Transform* parent);
    // Deferred to the end of the frame.
    void Destroy(Object* obj);
    void Destroy(Object* obj, float delaySeconds);
    void DontDestroyOnLoad(GameObject* go);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& go : objects) {
            if (go->IsDestroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
            if (auto* t = go->FindComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& go : objects) {
            if (go->IsDestroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
            go->FindComponents<T>(out);
        }
        return out;
    }
    GameObject* Find(const std::string& objectName) const;
    size_t ObjectCount() const { return objects.size(); }
    // Changes whenever a component is added or marked for destroy, or an
    // object changes parent: answers derived from the hierarchy may be kept
    // while it stays the same. Never 0.
    uint64_t StructureVersion() const { return structureVersion; }
    void BumpStructureVersion() { ++structureVersion; }

    // Awake/OnEnable of behaviours created inside a scope wait until the
    // outermost scope ends.
    void BeginDeferAwake() { ++deferDepth; }
    void EndDeferAwake();

    // --- Frame loop ---
    // One frame: `realDelta` seconds of real time passed.
    void Step(float realDelta);
    // Runs only the end-of-frame work (destroys, scene loads).
    void EndFrame();
    int64_t FixedStepCount() const { return fixedSteps; }

    // Application notifications, forwarded to every behaviour.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    template <class T>
    T& System() {
        for (auto& s : systems)
            if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.system);
        auto made = std::make_unique<T>();
        T& ref = *made;
        systems.push_back({std::type_index(typeid(T)), std::move(made)});
        SortSystems();
        return ref;
    }
    template <class T>
    T* FindSystem() {
        for (auto& s : systems)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        return nullptr;
    }

    // Internal: used by GameObject and Behaviour.
    void RegisterBehaviour(Behaviour* b);
    void OnComponentAttached(Component* c);
    void ActivateBehaviour(Behaviour* b);   // Awake (once) and OnEnable
    bool IsDeferring() const { return deferDepth > 0; }
    int CurrentSceneHandleForNewObjects() const;

    static constexpr int PersistentSceneHandle = -1;

private:
    World();
    struct SceneDef {
        std::string name;
        SceneBuilder builder;
    };
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
    };
    struct PendingLoad {
        int index;
        std::shared_ptr<AsyncOperation> op;
    };
    struct DelayedDestroy {
        Handle<Object> target;
        double at;
    };

    void SortSystems();
    void RunPendingStarts();
    void DoLoadScene(int index);
    void ProcessDestroys();
    void MarkDestroy(GameObject* go);
    void FinishDestroy(const std::vector<GameObject*>& gos, const std::vector<Component*>& comps);
    void DestroyAllNow(bool includePersistent);
    int FindSceneOrReport(const std::string& sceneName) const;
    bool CheckBuildIndex(int buildIndex) const;

    // Calls `visit` for every live behaviour registered when the walk began,
    // in order. Behaviours added meanwhile wait for the next walk; ones freed
    // meanwhile leave a hole that is skipped, and the list is compacted once
    // the outermost walk ends. No copy of the list is made.
    template <class F>
    void WalkBehaviours(F&& visit) {
        struct Depth {
            World& w;
            explicit Depth(World& world) : w(world) { ++w.walkDepth; }
            ~Depth() {
                if (--w.walkDepth == 0 && w.behaviourHoles) w.CompactBehaviours();
            }
        } depth(*this);
        const size_t count = behaviours.size();
        for (size_t i = 0; i < count; ++i)
            if (Behaviour* b = behaviours[i]) visit(b);
    }
    void CompactBehaviours();

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Behaviour*> behaviours;  // live, in creation order
    std::vector<Behaviour*> pendingAwake;
    // Destroys asked for this round, objects and single components apart.
    std::vector<GameObject*> pendingDestroyObjects;
    std::vector<Component*> pendingDestroyComponents;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<SceneDef> sceneDefs;
    std::vector<PendingLoad> pendingLoads;
    std::vector<SystemEntry> systems;
    Scene activeScene;
    int buildingSceneHandle = 0;
    int nextSceneHandle = 1;
    int deferDepth = 0;
    int64_t creationCounter = 0;
    int64_t fixedSteps = 0;
    double fixedAccumulator = 0;
    bool behavioursDirty = false;
    bool shuttingDown = false;
    int walkDepth = 0;
    int64_t awaitingStart = 0;  // registered behaviours not yet started
    uint64_t structureVersion = 1;
    bool behaviourHoles = false;
};

// Shorthands in the style the game code uses.
inline void Destroy(Object* obj) { World::Get().Destroy(obj); }
inline void Destroy(Object* obj, float delay) { World::Get().Destroy(obj, delay); }
inline GameObject* Instantiate(const Template& t, Vector3 p = {}, Quaternion r = {}, Transform* parent = nullptr) {
    return World::Get().Instantiate(t, p, r, parent);
}
inline void DontDestroyOnLoad(GameObject* go) { World::Get().DontDestroyOnLoad(go); }

}  // namespace engine
