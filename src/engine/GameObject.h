// GameObject and Transform: the scene tree (name, tag, active flags, parent/children, components).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace quorvel::engine {

// Local position, rotation and scale relative to the parent; world values are derived on demand. The
// matrices are cached: a read compares the local values (and the parent's matrix stamp) with those the
// cache was made from, and recomputes only what changed, so the fields stay plain data members.
class Transform {
public:
    glm::vec3 LocalPosition{0.f};
    glm::quat LocalRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 LocalScale{1.f};

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    // World scale, ignoring any skew from rotated non-uniform parents.
    glm::vec3 LossyScale() const;

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Turns about an axis of the object's own frame.
    void RotateLocal(const glm::vec3& axis, float degrees);

    GameObject* GetGameObject() const { return owner_; }
    Transform* Parent() const;

    // The cached world matrix itself (valid until this transform or one above it changes).
    const glm::mat4& World() const;
    // The same, with a number that changes whenever the world matrix does, and only then: what is made from
    // the matrix (a renderer's quads) can be kept while the number stays.
    const glm::mat4& World(unsigned long long& stamp) const {
        const glm::mat4& world = World();
        stamp = cache_.stamp;
        return world;
    }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;

    struct Cache {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};
        glm::mat4 local{1.f};
        glm::mat4 world{1.f};
        const Transform* parent = nullptr;
        unsigned long long parentStamp = 0;
        unsigned long long stamp = 0;  // 0: nothing cached yet; else changes whenever `world` does
        glm::mat4 inverse{1.f};
        unsigned long long inverseStamp = 0;  // the stamp of the world matrix `inverse` was made from
    };
    mutable Cache cache_;
};

class GameObject : public Object {
public:
    std::string Tag = "Untagged";

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Deactivating stops all per-frame work and routines of the object and its children.
    void SetActive(bool active);

    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    bool IsDestroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        raw->gameObject_ = this;
        components_.push_back(std::move(owned));
        OnComponentAdded(raw);
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }

    // Depth first, this object included.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Child by name (direct children only), or null.
    GameObject* FindChild(const std::string& name) const;

private:
    friend class Scene;
    void OnComponentAdded(Component* c);
    void PropagateActivation(bool nowActive);

    Transform transform_;
    Scene* scene_ = nullptr;
    unsigned long long order_ = 0;  // creation order within the scene
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

namespace detail {
// A number for each component type that scenes are asked to find, with the test whether a component is one.
using TypeTest = bool (*)(const Component*);
std::size_t RegisterTypeQuery(TypeTest test);
template <class T>
std::size_t TypeQueryId() {
    static const std::size_t id =
        RegisterTypeQuery([](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    return id;
}
// The active scene's components of a queried type, in creation order (inactive and destroyed ones included).
const std::vector<Component*>& ActiveSceneComponentsOfType(std::size_t typeId);
// Whether a listed component counts for a search: not being destroyed, and active unless inactive ones count.
inline bool Findable(const Component* c, bool includeInactive) {
    const GameObject* o = c->GetGameObject();
    return !o->IsDestroyPending() && (includeInactive || o->ActiveInHierarchy());
}
}  // namespace detail

template <class T>
T* Component::FindObjectOfType(bool includeInactive) {
    for (Component* c : detail::ActiveSceneComponentsOfType(detail::TypeQueryId<T>()))
        if (!c->destroyPending_ && detail::Findable(c, includeInactive)) return static_cast<T*>(c);
    return nullptr;
}

template <class T>
std::vector<T*> Component::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> all;
    for (Component* c : detail::ActiveSceneComponentsOfType(detail::TypeQueryId<T>()))
        if (!c->destroyPending_ && detail::Findable(c, includeInactive)) all.push_back(static_cast<T*>(c));
    return all;
}

}  // namespace quorvel::engine
