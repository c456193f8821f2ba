/*
 * Owns the game objects it creates and drives their behaviours from Awake to OnDestroy. An
 * attached behaviour joins the list and is activated at once or, during a deferral, when the
 * outermost EndDeferAwake runs. Step advances time, then runs starts, fixed steps, updates and
 * late updates, and EndFrame finishes destroys and queued scene loads. Destroy only marks;
 * ProcessDestroys later makes the teardown calls and frees. While walkDepth is above zero the
 * behaviour list may gain entries or holes, but must not be sorted or compacted.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Returns the pointer by reference, so Get can fill it and Reset can null it.
World*& Instance() {
    static World* world = nullptr;
    return world;
}
}  // namespace

World::World() {}

World& World::Get() {
    auto& w = Instance();
    if (!w) w = new World();
    return *w;
}

void World::Reset() {
    auto& w = Instance();
    if (w) {
        World* old = w;
        old->shuttingDown = true;
        // Get() still returns this world here, so OnDisable and OnDestroy can use it.
        old->DestroyAllNow(true);
        // Systems may still look the world up while they go.
        old->systems.clear();
        delete old;
        w = nullptr;
    }
    // These values live outside the world and would survive its deletion.
    routine_detail::ResetFixedStep();
    Time::Reset();
}

World::~World() = default;

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& sceneName, SceneBuilder builder) {
    for (auto& d : sceneDefs)
        if (d.name == sceneName) {
            // A known name gets the new builder but keeps its place, so its build index does not
            // change.
            d.builder = std::move(builder);
            return;
        }
    sceneDefs.push_back({sceneName, std::move(builder)});
}

int World::BuildIndexOf(const std::string& sceneName) const {
    for (size_t i = 0; i < sceneDefs.size(); ++i)
        if (sceneDefs[i].name == sceneName) return static_cast<int>(i);
    return -1;
}

// The build index of a scene by name, or -1 after logging why it cannot load.
int World::FindSceneOrReport(const std::string& sceneName) const {
    int idx = BuildIndexOf(sceneName);
    if (idx < 0) Log::Error("Scene '" + sceneName + "' couldn't be loaded because it has not been added to the build settings");
    return idx;
}

bool World::CheckBuildIndex(int buildIndex) const {
    if (buildIndex >= 0 && buildIndex < SceneCountInBuildSettings()) return true;
    Log::Error("Cannot load scene: invalid build index " + std::to_string(buildIndex));
    return false;
}

void World::LoadScene(const std::string& sceneName) {
    int idx = FindSceneOrReport(sceneName);
    if (idx >= 0) LoadScene(idx);
}

void World::LoadScene(int buildIndex) {
    // Only queued: EndFrame does the load, so the running frame keeps its objects. A null
    // operation marks a load that need not count down.
    if (CheckBuildIndex(buildIndex)) pendingLoads.push_back({buildIndex, nullptr});
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& sceneName) {
    int idx = FindSceneOrReport(sceneName);
    return idx >= 0 ? LoadSceneAsync(idx) : nullptr;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
    if (!CheckBuildIndex(buildIndex)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    // Even a setting of 0 takes one countdown, so the operation is never finished when it is
    // returned.
    op->framesLeft = std::max(1, asyncLoadFrames);
    op->targetIndex = buildIndex;
    pendingLoads.push_back({buildIndex, op});
    return op;
}

void World::LoadSceneNow(const std::string& sceneName) {
    int idx = FindSceneOrReport(sceneName);
    if (idx < 0) return;
    // Loads within this call, without waiting for the end of the frame.
    DoLoadScene(idx);
    // Frees what the new scene's Awake calls or the load events destroyed.
    ProcessDestroys();
}

int World::CurrentSceneHandleForNewObjects() const {
    // Zero means no builder is running.
    return buildingSceneHandle != 0 ? buildingSceneHandle : activeScene.handle;
}

void World::DoLoadScene(int index) {
    Scene old = activeScene;
    // Unload: every object that is not persistent goes, OnDisable before OnDestroy.
    if (old.IsValid()) {
        // Testing roots is enough: MarkDestroy takes the children along, and a root's handle
        // decides for its whole tree.
        for (auto& go : objects)
            if (!go->transform()->parent() && go->sceneHandle != PersistentSceneHandle) MarkDestroy(go.get());
        // The old objects are gone before the builder runs, so the new scene cannot find them.
        ProcessDestroys();
        sceneUnloaded.Invoke(old);
    }
    Scene scene{nextSceneHandle++, sceneDefs[static_cast<size_t>(index)].name, index};
    activeScene = scene;
    buildingSceneHandle = scene.handle;
    // Awake waits until the builder is done, so it can look up objects that were built after its
    // own.
    BeginDeferAwake();
    if (sceneDefs[static_cast<size_t>(index)].builder) sceneDefs[static_cast<size_t>(index)].builder();
    // Objects created by the Awake calls below fall back to activeScene, which already holds the
    // same handle.
    buildingSceneHandle = 0;
    EndDeferAwake();
    // Awake and OnEnable have run by now unless an outer deferral holds them back; Start waits for
    // RunPendingStarts.
    sceneLoaded.Invoke(scene, LoadSceneMode::Single);
    activeSceneChanged.Invoke(old, scene);
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(const std::string& objectName, Transform* parent) {
    auto go = std::make_unique<GameObject>(objectName);
    GameObject* raw = go.get();
    raw->sceneHandle = CurrentSceneHandleForNewObjects();
    objects.push_back(std::move(go));
    // Keeps the fresh local pose, so the object appears at its parent's origin.
    if (parent) raw->transform()->SetParent(parent, false);
    return raw;
}

GameObject* World::Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation, Transform* parent) {
    BeginDeferAwake();
    GameObject* root = CreateGameObject(tmpl.name.empty() ? "Template" : tmpl.name, nullptr);
    if (tmpl.build) tmpl.build(*root);
    // Parent first, because the world pose is converted through it: position 12 under an
    // unrotated, unscaled parent at 10 is stored as 2.
    if (parent) root->transform()->SetParent(parent, false);
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
    EndDeferAwake();
    return root;
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent) {
    BeginDeferAwake();
    // Here the parent is linked before the build, and the pose stays what the build makes it.
    GameObject* root = CreateGameObject(tmpl.name.empty() ? "Template" : tmpl.name, parent);
    if (tmpl.build) tmpl.build(*root);
    EndDeferAwake();
    return root;
}

GameObject* World::Find(const std::string& objectName) const {
    // Objects are kept in creation order, so the oldest active match wins.
    for (auto& go : objects)
        if (go->name == objectName && !go->IsDestroyPending() && go->activeInHierarchy()) return go.get();
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform()->root();
    if (root != go->transform()) {
        Log::Warning("DontDestroyOnLoad only works for root game objects");
        return;
    }
    // Set on the root only, which covers its children, since scene membership is read from the
    // root.
    go->sceneHandle = PersistentSceneHandle;
}

void World::OnComponentAttached(Component* c) {
    Behaviour* b = c->AsBehaviour();
    if (!b) return;
    // Registered even on an inactive object, whose behaviour is activated later by
    // PropagateActive.
    RegisterBehaviour(b);
    if (deferDepth > 0) {
        pendingAwake.push_back(b);
    } else if (b->gameObject()->activeInHierarchy()) {
        ActivateBehaviour(b);
    }
}

void World::RegisterBehaviour(Behaviour* b) {
    b->creationOrder = ++creationCounter;
    // Goes down again once per behaviour, at its Start or, if it never started, at its
    // destruction.
    ++awaitingStart;
    behaviours.push_back(b);
    // The list is sorted at the next Step; until then a newcomer runs last, whatever its execution
    // order.
    behavioursDirty = true;
}

void World::ActivateBehaviour(Behaviour* b) {
    if (b->IsDestroyPending() || b->gameObject()->IsDestroyPending()) return;
    if (!b->gameObject()->activeInHierarchy()) return;
    if (!b->awoken) {
        // Set before the call, so an Awake that switches its own object off and on does not run
        // twice.
        b->awoken = true;
        // Lets Destroy and MarkDestroy notice a destruction from within Awake.
        b->inAwake = true;
        b->Awake();
        b->inAwake = false;
        // A behaviour destroyed during Awake gets no further calls but its teardown.
        if (b->IsDestroyPending() || b->gameObject()->IsDestroyPending()) return;
    }
    // Asked again, because Awake may have disabled the behaviour or deactivated its object.
    if (b->enabledFlag && b->gameObject()->activeInHierarchy()) b->CallOnEnable();
}

void World::EndDeferAwake() {
    if (deferDepth <= 0) return;
    // Deferrals nest: an Instantiate inside a scene builder goes from 2 to 1 and leaves the waking
    // to the builder's own end.
    if (--deferDepth > 0) return;
    // Awake and OnEnable per behaviour, in creation order. Behaviours created
    // while this runs are appended and handled in the same pass.
    for (size_t i = 0; i < pendingAwake.size(); ++i) {
        Behaviour* b = pendingAwake[i];
        ActivateBehaviour(b);
    }
    pendingAwake.clear();
}

void World::Destroy(Object* obj) {
    if (!obj || obj->destroyPending) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        MarkDestroy(go);
        return;
    }
    if (dynamic_cast<Transform*>(obj)) {
        Log::Error("Destroying a Transform is not permitted; destroy its game object instead");
        return;
    }
    obj->destroyPending = true;
    // A remembered lookup would still return this component, while a fresh scan skips it.
    if (GameObject* owner = static_cast<Component*>(obj)->gameObject()) owner->ForgetLookups();
    BumpStructureVersion();
    // FinishDestroy then calls OnDisable although the behaviour was never enabled.
    if (auto* b = dynamic_cast<Behaviour*>(obj); b && b->inAwake) b->destroyedInAwake = true;
    pendingDestroyComponents.push_back(static_cast<Component*>(obj));
}

void World::Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    if (delaySeconds <= 0) {
        Destroy(obj);
        return;
    }
    // The handle reads null if the object is freed earlier. The deadline is in scaled time: a
    // delay of 2 asked at 10 falls due at 12.
    delayedDestroys.push_back({Handle<Object>(obj), Time::time + delaySeconds});
}

void World::MarkDestroy(GameObject* go) {
    if (go->destroyPending) return;
    go->destroyPending = true;
    BumpStructureVersion();
    // Parents enter the list before their children, which sets the order of the teardown calls.
    pendingDestroyObjects.push_back(go);
    go->ForgetLookups();
    for (auto& c : go->components) {
        // Marks the components as well, so lookups skip them and a separate Destroy of one does
        // nothing.
        c->destroyPending = true;
        if (auto* b = c->AsBehaviour(); b && b->inAwake) b->destroyedInAwake = true;
    }
    for (Transform* child : go->transform()->children()) MarkDestroy(child->gameObject());
}

void World::ProcessDestroys() {
    // Destroys requested by OnDisable/OnDestroy are handled in the next round.
    while (!pendingDestroyObjects.empty() || !pendingDestroyComponents.empty()) {
        std::vector<GameObject*> gos;
        std::vector<Component*> comps;
        // The lists are emptied first, because the teardown calls may add to them while this batch
        // is being worked on.
        gos.swap(pendingDestroyObjects);
        comps.swap(pendingDestroyComponents);
        FinishDestroy(gos, comps);
    }
}

void World::FinishDestroy(const std::vector<GameObject*>& gos, const std::vector<Component*>& comps) {
    std::vector<Behaviour*> dying;
    dying.reserve(gos.size() + comps.size());
    for (auto* go : gos)
        for (auto& c : go->components)
            if (auto* b = c->AsBehaviour()) dying.push_back(b);
    for (auto* c : comps)
        if (auto* b = c->AsBehaviour()) dying.push_back(b);
    // OnDisable for all first, then OnDestroy, on every path.
    for (auto* b : dying) {
        // A component whose OnDestroy destroys its own object comes round again with that object;
        // its calls are already done.
        if (b->destroyFinished) continue;
        if (b->enabledCalled) {
            b->CallOnDisable();
        } else if (b->destroyedInAwake) {
            b->StopAllRoutines();
            b->OnDisable();
            b->enabledSubscriptions.Clear();
        }
        b->StopAllRoutines();
    }
    for (auto* b : dying) {
        // A component destroyed by itself and then with its object is listed twice in one batch,
        // and gets OnDestroy once.
        if (b->destroyFinished) continue;
        b->destroyFinished = true;
        // Otherwise the count would never return to zero and RunPendingStarts would walk the list
        // each time.
        if (!b->started) --awaitingStart;
        // A behaviour that never had Awake gets no OnDestroy.
        if (b->awoken) b->OnDestroy();
        b->enabledSubscriptions.Clear();
    }
    // Unlink and free in one sweep each: every dying behaviour now carries
    // destroyFinished, every dying object inSweep.
    auto finished = [](Behaviour* b) { return b->destroyFinished; };
    if (walkDepth > 0) {
        // A walk is running over the list: leave holes, compact when it ends.
        for (Behaviour*& b : behaviours)
            if (b && b->destroyFinished) {
                b = nullptr;
                behaviourHoles = true;
            }
    } else {
        std::erase_if(behaviours, finished);
    }
    std::erase_if(pendingAwake, finished);
    for (auto* go : gos) go->inSweep = true;
    for (auto* c : comps) {
        GameObject* go = c->gameObject();
        if (go->destroyPending) continue;  // goes with its object
        std::erase_if(go->components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        go->ForgetLookups();
    }
    // Surviving parents lose their dying children in one pass each.
    std::vector<Transform*> survivingParents;
    for (auto* go : gos) {
        Transform* parent = go->transform()->parentTransform;
        // A parent that dies in the same batch needs no cleaning of its child list.
        if (parent && !parent->gameObject()->inSweep) survivingParents.push_back(parent);
        go->transform()->parentTransform = nullptr;
        // Children were marked with their parent and go in this batch too.
        if (go->transform()->childList) go->transform()->childList->clear();
    }
    // Sorting brings repeats together for unique, so a parent that loses fifty children is swept
    // once.
    std::sort(survivingParents.begin(), survivingParents.end());
    survivingParents.erase(std::unique(survivingParents.begin(), survivingParents.end()), survivingParents.end());
    for (Transform* parent : survivingParents)
        if (parent->childList) std::erase_if(*parent->childList, [](Transform* t) { return t->gameObject()->inSweep; });
    // Frees the objects along with their components, after the lists above have let go of them.
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& p) { return p->inSweep; });
    BumpStructureVersion();
}

void World::CompactBehaviours() {
    std::erase(behaviours, nullptr);
    behaviourHoles = false;
}

void World::DestroyAllNow(bool includePersistent) {
    for (auto& go : objects)
        if (!go->transform()->parent() && (includePersistent || go->sceneHandle != PersistentSceneHandle)) MarkDestroy(go.get());
    ProcessDestroys();
}

// ---------------------------------------------------------------- frame loop

void World::SortSystems() {
    // Stable, so systems of equal priority keep their order.
    std::stable_sort(systems.begin(), systems.end(),
                     [](const SystemEntry& a, const SystemEntry& b) { return a.system->Priority() < b.system->Priority(); });
}

void World::RunPendingStarts() {
    // Saves a walk over the whole list in frames where nothing waits.
    if (awaitingStart == 0) return;
    WalkBehaviours([this](Behaviour* b) {
        // A disabled behaviour stays counted and gets its Start once it is enabled.
        if (!b->started && b->isActiveAndEnabled()) {
            // Flag and count change before the call, so a behaviour destroyed in its own Start is
            // not counted down again.
            b->started = true;
            --awaitingStart;
            b->Start();
        }
    });
}

void World::Step(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    // Sorting under a running walk would make it skip or repeat behaviours, so the flag stays set
    // for a later Step.
    if (behavioursDirty && walkDepth == 0) {
        std::stable_sort(behaviours.begin(), behaviours.end(), [](Behaviour* a, Behaviour* b) {
            if (a->executionOrder != b->executionOrder) return a->executionOrder < b->executionOrder;
            return a->creationOrder < b->creationOrder;
        });
        behavioursDirty = false;
    }
    ++Time::frameCount;
    Time::unscaledDeltaTime = realDelta;
    Time::unscaledTime += realDelta;
    Time::realtimeSinceStartup += realDelta;
    // Only game time is capped; the unscaled clocks above take the full delta. With a maximum of
    // 0.1, a delta of 0.5 at time scale 2 gives 0.2.
    float clamped = std::min(realDelta, Time::maximumDeltaTime);
    Time::deltaTime = clamped * Time::timeScale;
    // Start comes before a behaviour's first FixedUpdate as well as its first
    // Update; behaviours created later in the frame are started before Update.
    RunPendingStarts();
    // Fixed steps are fed scaled time.
    fixedAccumulator += static_cast<double>(Time::deltaTime);
    double fixedDt = static_cast<double>(Time::fixedDeltaTime);
    Time::inFixedTimeStep = true;
    float frameDelta = Time::deltaTime;
    // With a step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 over. The small
    // tolerance keeps rounding from delaying a due step, and a step of zero or less would never
    // end the loop.
    while (fixedDt > 0 && fixedAccumulator + 1e-9 >= fixedDt) {
        fixedAccumulator -= fixedDt;
        Time::fixedTime += fixedDt;
        // Code in a fixed step reads the step length as its delta; the frame's value is put back
        // after the loop.
        Time::deltaTime = Time::fixedDeltaTime;
        ++fixedSteps;
        WalkBehaviours([](Behaviour* b) {
            if (b->started && b->isActiveAndEnabled()) b->FixedUpdate();
        });
        for (size_t i = 0; i < systems.size(); ++i) systems[i].system->FixedStep();
        routine_detail::AdvanceFixedStep();
        WalkBehaviours([](Behaviour* b) {
            if (b->HasRoutines() && b->isActiveAndEnabled()) b->TickRoutines(routine_detail::Phase::Fixed);
        });
    }
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
    // Advanced after the fixed steps, so they still see the previous frame's time.
    Time::time += static_cast<double>(frameDelta);

    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->PreUpdate();
    RunPendingStarts();
    WalkBehaviours([](Behaviour* b) {
        if (b->started && b->isActiveAndEnabled()) b->Update();
    });
    WalkBehaviours([](Behaviour* b) {
        if (b->HasRoutines() && b->isActiveAndEnabled()) b->TickRoutines(routine_detail::Phase::Frame);
    });
    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->PostUpdate();
    // A behaviour created during Update has not started yet, so it waits for the next frame.
    WalkBehaviours([](Behaviour* b) {
        if (b->started && b->isActiveAndEnabled()) b->LateUpdate();
    });
    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->PostLateUpdate();
    EndFrame();
}

void World::EndFrame() {
    // Delayed destroys that are due.
    for (auto it = delayedDestroys.begin(); it != delayedDestroys.end();) {
        if (!it->target) {
            it = delayedDestroys.erase(it);
        } else if (Time::time >= it->at) {
            // Read before the erase, which drops the handle.
            Object* o = it->target.Get();
            it = delayedDestroys.erase(it);
            Destroy(o);
        } else {
            ++it;
        }
    }
    ProcessDestroys();
    // Async loads count down; the last requested ready load wins.
    std::vector<PendingLoad> ready;
    for (auto it = pendingLoads.begin(); it != pendingLoads.end();) {
        if (it->op) {
            auto& op = *it->op;
            if (op.framesLeft > 0) --op.framesLeft;
            // For three frames the progress reads 0.3, 0.6 and 0.9, then stays at 0.9 until
            // activation is allowed.
            op.progress = op.framesLeft > 0 ? 0.9f * (1.0f - static_cast<float>(op.framesLeft) / static_cast<float>(std::max(1, asyncLoadFrames))) : 0.9f;
            if (op.framesLeft == 0 && op.allowSceneActivation) {
                ready.push_back(*it);
                it = pendingLoads.erase(it);
                continue;
            }
            ++it;
        } else {
            ready.push_back(*it);
            it = pendingLoads.erase(it);
        }
    }
    for (auto& load : ready) {
        // Ready loads run in request order, each unloading the one before. A load requested by
        // their callbacks is queued for a later EndFrame.
        DoLoadScene(load.index);
        ProcessDestroys();
        if (load.op) {
            // Progress and isDone are set first, so listeners see a finished operation.
            load.op->progress = 1;
            load.op->isDone = true;
            load.op->completed.Invoke(load.op.get());
        }
    }
    for (size_t i = 0; i < systems.size(); ++i) systems[i].system->EndOfFrame();
}

void World::SendApplicationPause(bool paused) {
    // Active behaviours hear of it before the application-wide notification goes out; focus and
    // quit keep the same order.
    WalkBehaviours([paused](Behaviour* b) {
        if (b->isActiveAndEnabled()) b->OnApplicationPause(paused);
    });
    Application::NotifyBackground(paused);
}

void World::SendApplicationFocus(bool focused) {
    WalkBehaviours([focused](Behaviour* b) {
        if (b->isActiveAndEnabled()) b->OnApplicationFocus(focused);
    });
    Application::NotifyFocus(focused);
}

void World::SendApplicationQuit() {
    WalkBehaviours([](Behaviour* b) {
        // Inactive or disabled behaviours are not told of the quit.
        if (b->isActiveAndEnabled()) b->OnApplicationQuit();
    });
    Application::NotifyQuit();
}

}  // namespace engine
