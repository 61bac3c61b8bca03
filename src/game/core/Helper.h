// Tag searches over the descendants of a scene object (pre-order, depth first, the parent never tested).
#pragma once

#include <string>

#include "engine/GameObject.h"

namespace quorvel {

struct Helper {
    // The part of type T on the first descendant tagged tag; nothing when that descendant lacks one
    // (the search does not go on to a later match).
    template <class T>
    static T* FindComponentInChildWithTag(const engine::GameObject* parent, const std::string& tag) {
        engine::GameObject* found = FindObjectInChildrenByTag(parent, tag);
        return found ? found->GetComponent<T>() : nullptr;
    }

    static engine::GameObject* FindObjectInChildrenByTag(const engine::GameObject* parent, const std::string& tag) {
        if (!parent) return nullptr;
        for (engine::GameObject* child : parent->Children()) {
            if (child->Tag == tag) return child;
            if (engine::GameObject* deeper = FindObjectInChildrenByTag(child, tag)) return deeper;
        }
        return nullptr;
    }
};

}  // namespace quorvel
