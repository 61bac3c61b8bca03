// Scene and SceneManager: the objects of the running scene, the frame phases over them, and scene loads.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"

namespace quorvel::engine {

class Scene {
public:
    explicit Scene(std::string name = "") : name_(std::move(name)) {}
    ~Scene();

    const std::string& Name() const { return name_; }

    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Deferred to the end of the frame; the object and its children stop working at once.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Marks a root object to survive scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // Searches by type read lists the scene keeps as components come and go (in creation order of objects,
    // then of components), so a search per frame costs the found components, not the whole scene.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : ComponentsOfType(detail::TypeQueryId<T>()))
            if (!c->destroyPending_ && detail::Findable(c, includeInactive)) return static_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachObjectOfType<T>([&](T* t) { found.push_back(t); }, includeInactive);
        return found;
    }
    // The same search without a list: f(T*) for each, in the same order.
    template <class T, class F>
    void ForEachObjectOfType(F&& f, bool includeInactive = false) const {
        for (Component* c : ComponentsOfType(detail::TypeQueryId<T>()))
            if (!c->destroyPending_ && detail::Findable(c, includeInactive)) f(static_cast<T*>(c));
    }
    // Whether a was made before b (objects in creation order, then each object's components): the order searches give.
    static bool CreatedBefore(const Component* a, const Component* b) { return ListedBefore(a, b); }
    // Every component of the queried type (see detail::TypeQueryId), destroyed and inactive ones included.
    const std::vector<Component*>& ComponentsOfType(std::size_t typeId) const;
    GameObject* Find(const std::string& name) const;          // active objects only
    GameObject* FindWithTag(const std::string& tag) const;    // active objects only
    std::vector<GameObject*> Objects() const;                 // every live object, creation order
    size_t ObjectCount() const { return objects_.size(); }

    // Frame phases (the engine calls them in the order documented in engine/Engine.h).
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunRoutines();
    void FlushDestroys();
    // Destroys every object not marked to survive loads, and renames the scene.
    void Unload(const std::string& nextName);

    // Routines of components (see engine/Routine.h).
    void StartRoutine(Component* owner, Routine routine);
    void StopRoutines(const Component* owner);
    size_t RoutineCount() const;

    // Runs Update of objects newest first; tests use it to show that no rule depends on the order.
    void SetReverseUpdateOrder(bool reverse) { reverseUpdate_ = reverse; }

private:
    friend class GameObject;
    // One per-frame step over the components that may still have work in it (0 FixedUpdate, 1 Update,
    // 2 LateUpdate); a component whose step turns out to be the empty default leaves the step's list.
    void RunStep(int step, bool reverse, const char* name, void (Component::*call)());
    void DestroyNow(GameObject* object);
    // The lists by type follow every component added to or removed from the scene.
    void Listed(Component* c);
    void Unlisted(Component* c);
    static bool ListedBefore(const Component* a, const Component* b);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    struct RoutineEntry {
        Ref<Component> owner;
        Routine routine;
        bool stopped = false;
    };
    std::vector<RoutineEntry> routines_;
    bool reverseUpdate_ = false;
    bool inRoutineStep_ = false;
    unsigned long long nextOrder_ = 0;
    // Indexed by type query id; null for a type nobody has searched this scene for yet.
    mutable std::vector<std::unique_ptr<std::vector<Component*>>> byType_;
    // In the lists' order: components not started yet, and those each per-frame step still calls, so that
    // a frame visits what has work instead of every component of the scene.
    std::vector<Component*> unstarted_;
    std::vector<Component*> stepping_[3];
    std::vector<Component*> walk_;  // a step's copy of its list: the step may add or remove components
};

// Scenes are made by builder functions registered under the names the game uses.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // Takes effect at the end of the current frame. An unknown name is logged and ignored.
    static void LoadScene(const std::string& name);
    // Immediate load, for start-up and tests (never from inside a frame).
    static void LoadSceneNow(const std::string& name);
    static const std::string& ActiveSceneName();
    static Scene& ActiveScene();
    static bool LoadPending();
    // Raised after a load with the new scene's name.
    static Event<const std::string&>& ActiveSceneChanged();

    // Engine side.
    static void ApplyPendingLoad();
    static void Reset();
};

// The running scene, for code that creates or finds objects (same as SceneManager::ActiveScene()).
inline Scene& ActiveScene() { return SceneManager::ActiveScene(); }

}  // namespace quorvel::engine
