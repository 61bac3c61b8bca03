// Scene tree: transforms, activation and component attachment.
#include "engine/GameObject.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace quorvel::engine {

// ---- Transform -------------------------------------------------------------------------------------------

Transform* Transform::Parent() const {
    return owner_ && owner_->Parent() ? &owner_->Parent()->GetTransform() : nullptr;
}

namespace {
// Every recomputed world matrix gets a new stamp, so children can tell that theirs is stale.
unsigned long long nextStamp = 0;
}  // namespace

glm::mat4 Transform::LocalMatrix() const {
    // A point is scaled first, then rotated, then moved: with scale 2, no rotation and position
    // (3,0,0), the point (1,0,0) lands at (5,0,0).
    glm::mat4 m = glm::translate(glm::mat4(1.f), LocalPosition);
    m *= glm::mat4_cast(LocalRotation);
    return glm::scale(m, LocalScale);
}

namespace {
// Compared as bytes: cheaper than float comparisons, and a NaN that stays counts as unchanged.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Refreshes the cache in two stages: the local matrix when a local field changed, then the world
// matrix when the local one, the parent or the parent's stamp did. Nothing is pushed down to
// children; a child finds out on its own next read.
const glm::mat4& Transform::World() const {
    Cache& c = cache_;
    bool stale = c.stamp == 0;
    if (stale || !Same(c.position, LocalPosition) || !Same(c.rotation, LocalRotation) || !Same(c.scale, LocalScale)) {
        c.position = LocalPosition;
        c.rotation = LocalRotation;
        c.scale = LocalScale;
        c.local = LocalMatrix();
        stale = true;
    }
    const Transform* p = Parent();
    // This call must come before the parent's stamp is read, as it may refresh the chain above. If
    // the parent moved and went from stamp 5 to 8, a child that recorded 5 recomputes.
    const glm::mat4* parentWorld = p ? &p->World() : nullptr;
    const unsigned long long parentStamp = p ? p->cache_.stamp : 0;
    if (stale || p != c.parent || parentStamp != c.parentStamp) {
        c.world = parentWorld ? *parentWorld * c.local : c.local;
        c.parent = p;
        c.parentStamp = parentStamp;
        // Incremented before use, so the first stamp is 1 and 0 stays free to mean an empty cache
        // or no parent.
        c.stamp = ++nextStamp;
    }
    return c.world;
}

glm::mat4 Transform::LocalToWorld() const { return World(); }

glm::mat4 Transform::WorldToLocal() const {
    // World() may change the stamp, so it has to run before the stamps are compared.
    const glm::mat4& world = World();
    if (cache_.inverseStamp != cache_.stamp) {
        cache_.inverse = glm::inverse(world);
        cache_.inverseStamp = cache_.stamp;
    }
    return cache_.inverse;
}

glm::vec3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? glm::vec3(p->World() * glm::vec4(LocalPosition, 1.f)) : LocalPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = Parent();
    LocalPosition = p ? glm::vec3(p->WorldToLocal() * glm::vec4(world, 1.f)) : world;
}

glm::quat Transform::Rotation() const {
    const Transform* p = Parent();
    return p ? p->Rotation() * LocalRotation : LocalRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = Parent();
    // Solves parent * local = world for local, so the inverse goes on the left.
    LocalRotation = p ? glm::inverse(p->Rotation()) * world : world;
}

glm::vec3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? p->LossyScale() * LocalScale : LocalScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(World() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.f));
}

void Transform::RotateLocal(const glm::vec3& axis, float degrees) {
    // Multiplying on the right turns about the object's own axis. The result is normalised so that
    // rounding does not build up over many turns; the axis must not have zero length.
    LocalRotation = glm::normalize(LocalRotation * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

// ---- GameObject ------------------------------------------------------------------------------------------

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroyPending_) return false;
    return true;
}

// Under an inactive ancestor only the flag changes; handlers run when the combined state flips.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    const bool now = ActiveInHierarchy();
    if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Components may add or remove siblings in their handlers: walk by index over a stable count.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending_) continue;
        if (nowActive) {
            if (!c->awoken_) {
                // Set before the call, so Awake runs once even if it sets off another activation
                // pass.
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_) c->OnEnable();
        } else {
            if (c->enabled_ && c->awoken_) c->OnDisable();
            if (scene_) scene_->StopRoutines(c);
        }
    }
    // Copied because handlers may re-parent or add children during the walk. A child whose own
    // flag is off was inactive before and stays so, hence its subtree is skipped.
    const auto children = children_;
    for (auto* child : children)
        if (child->activeSelf_) child->PropagateActivation(nowActive);
}

void GameObject::OnComponentAdded(Component* c) {
    detail::TreeChanged();
    if (scene_) scene_->Listed(c);
    if (!ActiveInHierarchy()) return;  // woken when the object first becomes active
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !c->destroyPending_) c->OnEnable();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Walks up from the new parent: meeting this object there would close a loop, and walks such
    // as ActiveInHierarchy might never end.
    for (const GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: " + Name + " cannot become a child of its own descendant");
            return;
        }
    const bool wasActive = ActiveInHierarchy();
    // World values are read while the old parent is still linked; afterwards they would be derived
    // from the new one.
    const glm::vec3 worldPos = transform_.Position();
    const glm::quat worldRot = transform_.Rotation();
    const glm::vec3 worldScale = transform_.LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    detail::TreeChanged();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        // Divides out the new parent's scale per axis: world scale 6 under a parent of 2 becomes
        // local 3. A zero parent axis gives 0 instead of a division by zero.
        const glm::vec3 ps = parent_ ? parent_->transform_.LossyScale() : glm::vec3(1.f);
        transform_.LocalScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.f, ps.y != 0 ? worldScale.y / ps.y : 0.f,
                                          ps.z != 0 ? worldScale.z / ps.z : 0.f);
    }
    // Comes last, so handlers see the finished links and transform.
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

GameObject* GameObject::FindChild(const std::string& name) const {
    for (auto* c : children_)
        if (c->Name == name) return c;
    return nullptr;
}

// ---- Component -------------------------------------------------------------------------------------------

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
Scene& Component::GetScene() const { return gameObject_->GetScene(); }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept in any case; PropagateActivation or OnComponentAdded reads it when the
    // object wakes.
    if (!gameObject_ || !gameObject_->ActiveInHierarchy() || !awoken_) return;
    if (enabled) {
        OnEnable();
    } else {
        OnDisable();
        gameObject_->GetScene().StopRoutines(this);
    }
}

// Needs an owner, so a component's constructor cannot call it: AddComponent sets gameObject_ after
// construction.
void Component::StartRoutine(Routine routine) { gameObject_->GetScene().StartRoutine(this, std::move(routine)); }

void Component::StopAllRoutines() { gameObject_->GetScene().StopRoutines(this); }

}  // namespace quorvel::engine
