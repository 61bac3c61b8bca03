// Component: the behaviour attached to a scene object, with the lifecycle the engine drives.
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace quorvel::engine {

class GameObject;
class Transform;
class Scene;

namespace detail {
// Grows whenever a component is added or goes, or an object changes parent: lookups along the scene tree
// (a label's canvas, its parent's rectangle) are kept while it stays.
inline unsigned long long treeVersion = 1;
inline void TreeChanged() { ++treeVersion; }
}  // namespace detail

class Component : public Object {
public:
    ~Component() override = default;

    // Lifecycle, in the order of the frame documented in engine/Engine.h.
    virtual void Awake() {}        // when added to an active object, or when its object first becomes active
    virtual void OnEnable() {}     // after Awake, and whenever the object or component becomes active again
    virtual void Start() {}        // once, at the start of the first frame in which it is active
    // Every fixed physics step, every frame while active and enabled, every frame after all Updates. These
    // bodies run only for a component that has none of its own: they tell the scene to stop calling it, so
    // an override never calls them (there is nothing in them to call for).
    virtual void FixedUpdate() { skips_ |= kSkipsFixedUpdate; }
    virtual void Update() { skips_ |= kSkipsUpdate; }
    virtual void LateUpdate() { skips_ |= kSkipsLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}    // when destroyed (end of frame) or when its scene unloads

    // Pointer (mouse or finger) over the object's pointer area or UI rectangle.
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}  // down and up over the same object
    virtual void OnPointerOver() {}   // every frame while the pointer is over it

    GameObject* GetGameObject() const { return gameObject_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Starts a routine on this component: runs it to its first co_await now; the engine resumes it later.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // The first active component of type T in the scene (or including inactive objects), or null.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    unsigned long long order_ = 0;  // creation order, for the scene's lists of components by type
    static constexpr unsigned char kSkipsFixedUpdate = 1, kSkipsUpdate = 2, kSkipsLateUpdate = 4;
    unsigned char skips_ = 0;  // per-frame steps found to do nothing
};

}  // namespace quorvel::engine

// The templates above need the scene tree; including it here lets code that names only Component use them.
#include "engine/GameObject.h"
