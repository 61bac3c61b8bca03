// The frame phases over a scene's objects, deferred destruction, routines and scene loading.
#include "engine/Scene.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/Time.h"

namespace quorvel::engine {
namespace {

// A failing step is abandoned and logged; the frame carries on with the next component.
template <class F>
void Guarded(Component* c, const char* phase, F&& f) {
    // The catch blocks read the component and its object's name, so both must outlive f(). They do
    // when f() calls Destroy, because that only queues the memory for FlushDestroys.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(phase) + " of " + typeid(*c).name() + " on '" + c->GetGameObject()->Name +
                   "' failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(phase) + " of '" + c->GetGameObject()->Name + "' failed");
    }
}

// Built on first call, so registration also works during static initialisation. A type id is an
// index into this vector and is shared by all scenes; entries are only appended, so an id stays
// valid.
std::vector<detail::TypeTest>& TypeTests() {
    static std::vector<detail::TypeTest> tests;
    return tests;
}

}  // namespace

namespace detail {
std::size_t RegisterTypeQuery(TypeTest test) {
    TypeTests().push_back(test);
    return TypeTests().size() - 1;
}
const std::vector<Component*>& ActiveSceneComponentsOfType(std::size_t typeId) {
    return SceneManager::ActiveScene().ComponentsOfType(typeId);
}
}  // namespace detail

const std::vector<Component*>& Scene::ComponentsOfType(std::size_t typeId) const {
    // Types can be registered after this scene sized its table. With 3 slots and typeId 5 the
    // table grows to 6, leaving slots 3 to 5 null until each is searched for.
    if (typeId >= byType_.size()) byType_.resize(typeId + 1);
    auto& list = byType_[typeId];
    if (!list) {
        // First search for this type here: one scan, then the list follows additions and removals.
        list = std::make_unique<std::vector<Component*>>();
        const detail::TypeTest test = TypeTests()[typeId];
        for (const auto& o : objects_)
            for (const auto& c : o->components_)
                if (test(c.get())) list->push_back(c.get());
    }
    // Each list is its own heap allocation, so the reference survives growth of byType_. Its
    // contents still change when components are added or removed, so a caller that does either
    // while iterating needs a copy.
    return *list;
}

// Lists are kept sorted by this: objects in creation order, each object's components in theirs.
bool Scene::ListedBefore(const Component* a, const Component* b) {
    // Object order decides first, component order only within one object. A component numbered 9
    // on object 4 comes before one numbered 8 on object 7, because 4 < 7.
    const auto oa = a->gameObject_->order_, ob = b->gameObject_->order_;
    return oa != ob ? oa < ob : a->order_ < b->order_;
}

namespace {
void InsertListed(std::vector<Component*>& list, Component* c, bool (*before)(const Component*, const Component*)) {
    // Usually the newest of all, so it goes at the end; a component added to an older object goes between.
    if (list.empty() || before(list.back(), c))
        list.push_back(c);
    else
        list.insert(std::upper_bound(list.begin(), list.end(), c, before), c);
}
void EraseListed(std::vector<Component*>& list, Component* c, bool (*before)(const Component*, const Component*)) {
    // The binary search finds c by its order numbers and its object's, so c must still be attached
    // to a live object. The pointer check makes erasing a component that is not in the list a
    // no-op, as with one that already left unstarted_.
    auto it = std::lower_bound(list.begin(), list.end(), c, before);
    if (it != list.end() && *it == c) list.erase(it);
}
}  // namespace

void Scene::Listed(Component* c) {
    // The number must be set before the inserts below, since ListedBefore reads it. Objects and
    // components draw from the same counter, so no two share a number.
    c->order_ = nextOrder_++;
    for (std::size_t id = 0; id < byType_.size(); ++id) {
        auto& list = byType_[id];
        // Null lists are skipped: the first search for that type scans the whole scene and picks
        // this component up then.
        if (list && TypeTests()[id](c)) InsertListed(*list, c, ListedBefore);
    }
    InsertListed(unstarted_, c, ListedBefore);
    for (auto& list : stepping_) InsertListed(list, c, ListedBefore);
}

// Must run before the component or its object is freed: the type tests and the ordering both read
// through the pointer, and a list that kept it would dangle.
void Scene::Unlisted(Component* c) {
    detail::TreeChanged();
    for (std::size_t id = 0; id < byType_.size(); ++id) {
        auto& list = byType_[id];
        if (list && TypeTests()[id](c)) EraseListed(*list, c, ListedBefore);
    }
    EraseListed(unstarted_, c, ListedBefore);
    for (auto& list : stepping_) EraseListed(list, c, ListedBefore);
}

Scene::~Scene() {
    detail::TreeChanged();
    // Destroy children before parents so no OnDestroy sees a half-gone parent.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (c->awoken_ && !c->destroyPending_) Guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    // Destroying a suspended coroutine runs the destructors of its locals, so routines go while
    // the objects they may refer to still exist. The pointer lists are emptied before objects_
    // frees what they point to.
    routines_.clear();
    byType_.clear();
    unstarted_.clear();
    for (auto& list : stepping_) list.clear();
    objects_.clear();
}

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>();
    GameObject* raw = owned.get();
    raw->Name = name;
    raw->scene_ = this;
    // Numbers only grow and objects are appended, so objects_ is always in creation order, which
    // the searches and the reverse walk in the destructor rely on.
    raw->order_ = nextOrder_++;
    raw->transform_.owner_ = raw;
    objects_.push_back(std::move(owned));
    if (parent) {
        raw->parent_ = parent;
        // Parent and child links are plain pointers; objects_ owns every object, children
        // included.
        parent->children_.push_back(raw);
        detail::TreeChanged();  // a new child changes the tree below its parent
    }
    return raw;
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    // Stop its work now; the memory goes at the end of the frame.
    if (object->ActiveInHierarchy()) object->PropagateActivation(false);
    // The whole subtree is marked, so a later Destroy on a descendant returns early, but only the
    // top object is queued because DestroyNow recurses into the children.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (auto* c : o->children_) stack.push_back(c);
    }
    pendingObjects_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    detail::TreeChanged();  // searches leave it out from now on
    if (component->enabled_ && component->awoken_ && component->gameObject_->ActiveInHierarchy())
        Guarded(component, "OnDisable", [&] { component->OnDisable(); });
    StopRoutines(component);
    component->destroyPending_ = true;
    pendingComponents_.push_back(component);
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The flag goes on the topmost ancestor because Unload looks only there; passing a child
    // therefore keeps its whole tree.
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    root->persistent_ = true;
}

GameObject* Scene::Find(const std::string& name) const {
    // With duplicate names the oldest active object wins. Each call scans the scene until it finds
    // a match.
    for (const auto& o : objects_)
        if (o->Name == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o->Tag == tag && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> all;
    all.reserve(objects_.size());
    for (const auto& o : objects_)
        if (!o->destroyPending_) all.push_back(o.get());
    return all;
}

void Scene::RunStarts() {
    // Objects made by a Start get their own Start in the same frame, before any Update. Inactive or
    // disabled components wait in the list until they can start.
    for (int pass = 0; pass < 8 && !unstarted_.empty(); ++pass) {
        // Start may add components, which inserts into unstarted_ and would invalidate its
        // iterators, so the pass walks a copy. The newcomers are met by the next pass. If each
        // Start creates one more object, eight are started this frame and the ninth waits for the
        // next.
        walk_.assign(unstarted_.begin(), unstarted_.end());
        bool any = false;
        for (Component* c : walk_) {
            if (c->started_ || !c->enabled_ || c->destroyPending_ || !c->awoken_ || !c->gameObject_->ActiveInHierarchy())
                continue;
            // Set before the call so that a Start that throws is not tried again.
            c->started_ = true;
            any = true;
            Guarded(c, "Start", [&] { c->Start(); });
        }
        std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
        // Nothing started, so only components that cannot start yet remain, and another pass would
        // find the same.
        if (!any) break;
    }
}

void Scene::RunStep(int step, bool reverse, const char* name, void (Component::*call)()) {
    std::vector<Component*>& list = stepping_[step];
    if (list.empty()) return;
    // Components made during the step have not started, so they wait for the next frame either way.
    walk_.assign(list.begin(), list.end());
    // Each step has its own bit in skips_: 1 for FixedUpdate, 2 for Update, 4 for LateUpdate.
    const auto skip = static_cast<unsigned char>(1 << step);
    bool skipped = false;
    auto visit = [&](Component* c) {
        // Checked at each visit rather than when copying, because an earlier component in this
        // step may have disabled or destroyed this one. A destroyed one is still readable here,
        // since its memory is held until FlushDestroys.
        if (!c->enabled_ || c->destroyPending_ || !c->awoken_ || !c->started_ || !c->gameObject_->ActiveInHierarchy())
            return;
        Guarded(c, name, [&] { (c->*call)(); });
        skipped = skipped || (c->skips_ & skip);
    };
    if (!reverse) {
        for (Component* c : walk_) visit(c);
    } else {
        // Objects newest first; each object's components in their own order.
        for (size_t end = walk_.size(); end > 0;) {
            // Finds the run of components sharing one object, from the back. For A1 A2 B1 the
            // first run is B1 and the second A1 A2, so the calls go B1, A1, A2.
            size_t begin = end - 1;
            while (begin > 0 && walk_[begin - 1]->gameObject_ == walk_[end - 1]->gameObject_) --begin;
            for (size_t i = begin; i < end; ++i) visit(walk_[i]);
            end = begin;
        }
    }
    // Removal waits until the walk is over and costs a pass over the list only when some visited
    // component had its bit set.
    if (skipped) std::erase_if(list, [&](const Component* c) { return (c->skips_ & skip) != 0; });
}

void Scene::RunFixedUpdate() { RunStep(0, false, "FixedUpdate", &Component::FixedUpdate); }
void Scene::RunUpdate() { RunStep(1, reverseUpdate_, "Update", &Component::Update); }
void Scene::RunLateUpdate() { RunStep(2, false, "LateUpdate", &Component::LateUpdate); }

void Scene::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return;
    if (!owner || !owner->IsActiveAndEnabled()) {
        Log::Warning("A routine cannot start on an inactive object" +
                     (owner ? std::string(" '") + owner->GetGameObject()->Name + "'" : std::string()));
        return;
    }
    auto handle = routine.Get();
    // The coroutine is created suspended, so this resume runs the body to its first co_await or
    // its end. Only a routine still waiting is stored; otherwise its frame is destroyed when the
    // parameter goes away.
    handle.resume();
    if (handle.promise().error) {
        try {
            std::rethrow_exception(handle.promise().error);
        } catch (const std::exception& e) {
            Log::Error("Routine on '" + owner->GetGameObject()->Name + "' failed: " + e.what());
        } catch (...) {
            Log::Error("Routine on '" + owner->GetGameObject()->Name + "' failed");
        }
        return;
    }
    if (handle.done()) return;
    routines_.push_back({Ref<Component>(owner), std::move(routine), false});
}

void Scene::StopRoutines(const Component* owner) {
    // Entries are marked, not erased, because this can be called from a routine that RunRoutines
    // is resuming, where erasing would shift the indexes and destroy a running coroutine. Entries
    // whose owner is gone are marked too.
    for (auto& r : routines_)
        if (r.owner.Get() == owner || !r.owner) r.stopped = true;
}

size_t Scene::RoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const RoutineEntry& r) { return !r.stopped; }));
}

void Scene::RunRoutines() {
    using Wait = Routine::promise_type::Wait;
    const auto frame = Time::FrameCount();
    const double now = Time::GameTime();
    // Fixed before the loop, so routines started by a resumed one are left for a later frame.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped) continue;
        Component* owner = routines_[i].owner.Get();
        if (!owner || !owner->IsActiveAndEnabled()) {
            routines_[i].stopped = true;
            continue;
        }
        auto handle = routines_[i].routine.Get();
        auto& p = handle.promise();
        if (p.frame >= frame) continue;  // suspended during this very frame
        // A small tolerance keeps float frame sums from missing a wait by a rounding error.
        if (p.wait == Wait::Seconds && now + 1e-6 < p.wakeTime) continue;
        p.wait = Wait::None;
        handle.resume();
        // The vector may have grown during the resume; index again.
        if (handle.promise().error) {
            routines_[i].stopped = true;
            try {
                std::rethrow_exception(handle.promise().error);
            } catch (const std::exception& e) {
                Log::Error("Routine on '" + owner->GetGameObject()->Name + "' failed: " + e.what());
            } catch (...) {
                Log::Error("Routine failed");
            }
        } else if (handle.done()) {
            routines_[i].stopped = true;
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.stopped; });
}

void Scene::DestroyNow(GameObject* object) {
    // Children first, then the object's own components, then the object.
    const auto children = object->children_;
    for (auto* child : children) DestroyNow(child);
    for (auto& c : object->components_) {
        StopRoutines(c.get());
        if (c->awoken_) Guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    }
    // A separate loop, so that every OnDestroy of this object runs while its components are all
    // still listed.
    for (auto& c : object->components_) Unlisted(c.get());
    if (object->parent_) std::erase(object->parent_->children_, object);
    object->parent_ = nullptr;
    detail::TreeChanged();
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
    // Erasing the owning pointer frees the object together with its components.
    if (it != objects_.end()) objects_.erase(it);
}

void Scene::FlushDestroys() {
    // A destroy handler may destroy more; keep going until nothing is pending.
    for (int pass = 0; pass < 8 && (!pendingComponents_.empty() || !pendingObjects_.empty()); ++pass) {
        // Taking the queue into a local lets handlers append to the member without disturbing this
        // loop; what they add is handled in the next pass, up to eight per call.
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (Component* c : components) {
            GameObject* o = c->gameObject_;
            if (o->destroyPending_) continue;  // goes with its object
            if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
            // Comes before the erase below, which frees the component.
            Unlisted(c);
            std::erase_if(o->components_, [&](const auto& owned) { return owned.get() == c; });
        }
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (GameObject* o : objects) {
            // Skip objects already removed as the child of another destroyed object.
            const bool alive = std::any_of(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == o; });
            if (alive) DestroyNow(o);
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.stopped; });
}

void Scene::Unload(const std::string& nextName) {
    for (const auto& o : objects_) {
        const GameObject* root = o.get();
        while (root->parent_) root = root->parent_;
        // Only parentless objects are queued, as each takes its subtree along.
        if (!root->persistent_ && !o->parent_) Destroy(o.get());
    }
    FlushDestroys();
    // Renamed last, so OnDestroy handlers run by the flush still see the old scene's name.
    name_ = nextName;
}

// ---- SceneManager ----------------------------------------------------------------------------------------

namespace {
struct Manager {
    std::map<std::string, SceneManager::Builder> builders;
    // An unnamed empty scene exists from the start, so ActiveScene can be dereferenced before the
    // first load.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("");
    std::string pending;
    bool hasPending = false;
    Event<const std::string&> changed;
};
Manager& M() {
    static Manager m;
    return m;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { M().builders[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return M().builders.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("No scene named '" + name + "'");
        return;
    }
    // Only the last request before the load is applied counts; an earlier one is overwritten.
    M().pending = name;
    M().hasPending = true;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    LoadScene(name);
    ApplyPendingLoad();
}

const std::string& SceneManager::ActiveSceneName() { return M().scene->Name(); }
Scene& SceneManager::ActiveScene() { return *M().scene; }
bool SceneManager::LoadPending() { return M().hasPending; }
Event<const std::string&>& SceneManager::ActiveSceneChanged() { return M().changed; }

void SceneManager::ApplyPendingLoad() {
    auto& m = M();
    if (!m.hasPending) return;
    // Cleared before any handler or builder runs, so a LoadScene call made by one of them stays
    // pending for the next call. The name is copied because such a call overwrites m.pending.
    m.hasPending = false;
    const std::string name = m.pending;
    m.scene->Unload(name);
    try {
        // The same Scene object is refilled, which is how persistent objects carry over and why
        // references to the active scene outlast a load.
        m.builders[name](*m.scene);
    } catch (const std::exception& e) {
        Log::Error("Building scene '" + name + "' failed: " + e.what());
    }
    // Raised even after a builder failed with a std::exception, when the scene holds whatever was
    // built up to that point.
    m.changed.Invoke(name);
}

void SceneManager::Reset() {
    auto& m = M();
    // The old scene is destroyed in this assignment, and its OnDestroy handlers already see the
    // new empty scene as active. The pending load is cleared afterwards, which also drops requests
    // they made. Registered builders are kept.
    m.scene = std::make_unique<Scene>("");
    m.hasPending = false;
    m.pending.clear();
    m.changed.Clear();
}

}  // namespace quorvel::engine
