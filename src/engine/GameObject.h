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

// Local position, rotation and scale relative to the parent; world values are derived on demand.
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

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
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
// Visits the live objects of the active scene in creation order until the visitor returns false.
void VisitActiveSceneObjects(const std::function<bool(GameObject*)>& visit);
}  // namespace detail

template <class T>
T* Component::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    detail::VisitActiveSceneObjects([&](GameObject* o) {
        if (!includeInactive && !o->ActiveInHierarchy()) return true;
        found = o->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> Component::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> all;
    detail::VisitActiveSceneObjects([&](GameObject* o) {
        if (includeInactive || o->ActiveInHierarchy())
            for (auto* t : o->GetComponents<T>()) all.push_back(t);
        return true;
    });
    return all;
}

}  // namespace quorvel::engine
