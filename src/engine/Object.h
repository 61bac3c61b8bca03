// Base of everything that lives in a scene, and Ref<T>, a handle that reads as empty once its target is gone.
#pragma once

#include <memory>
#include <string>

namespace quorvel::engine {

class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string Name;

private:
    template <class T>
    friend class Ref;
    // Expires with the object, so that references held across frames and scenes can tell it is gone.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// A non-owning reference to a scene object or component. Reads as null after the target is destroyed,
// which is how level state can keep references to board objects of a scene that has been unloaded.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->life_;
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> life_;
};

}  // namespace quorvel::engine
