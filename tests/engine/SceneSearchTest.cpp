// Searches by type read lists the scene keeps up to date: checked against a walk over every object after
// each change a game makes (adding components to old and new objects, deactivating, destroying, loading).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Harness.h"

using namespace quorvel::engine;

namespace {

// Round and Square derive from Shape and Other does not, so a search for Shape must merge both
// derived kinds into one ordered result, while a search for Round must leave Square out. The
// classes do nothing themselves; the random test adds and destroys them and compares the scene's
// answers with Walk.
class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};
class Other : public Component {};

// What a search must give: every object in creation order, each one's components in theirs.
template <class T>
std::vector<T*> Walk(const Scene& scene, bool includeInactive) {
    std::vector<T*> found;
    for (GameObject* o : scene.Objects()) {
        // Asks about the whole chain of parents, so an active object under an inactive parent is
        // left out too.
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        for (T* t : o->GetComponents<T>()) found.push_back(t);
    }
    return found;
}

// Checks the three ways of searching against one walk. Vectors are compared element by element, so
// the right components in the wrong order also fail. The single search must give the first of the
// walk, or null when there is none. The static search on Component takes no scene, so the scene
// passed in has to be the active one.
template <class T>
void ExpectSameAsWalk(const Scene& scene, const std::string& after) {
    for (bool inactive : {false, true}) {
        EXPECT_EQ(scene.FindObjectsOfType<T>(inactive), Walk<T>(scene, inactive)) << after << ", inactive " << inactive;
        const auto all = Walk<T>(scene, inactive);
        EXPECT_EQ(scene.FindObjectOfType<T>(inactive), all.empty() ? nullptr : all.front()) << after;
        EXPECT_EQ(Component::FindObjectsOfType<T>(inactive), all) << after;
    }
}

TEST(SceneSearch, ListsAgreeWithAWalkOverTheSceneThroughEveryKindOfChange) {
    Harness h;
    SceneManager::Register("A", [](Scene& s) { s.CreateObject("a")->AddComponent<Round>(); });
    SceneManager::Register("B", [](Scene& s) { s.CreateObject("b")->AddComponent<Square>(); });
    h.LoadScene("A");
    // Held across the scene loads below, so the test relies on a load refilling this same Scene
    // object.
    Scene& scene = ActiveScene();
    // Searched once before the changes, so the lists exist and must follow them.
    ExpectSameAsWalk<Shape>(scene, "start");
    ExpectSameAsWalk<Round>(scene, "start");

    // The fixed seed gives the same sequence in each run, so a failure reported at some step can
    // be reproduced.
    std::mt19937 random(7);
    std::vector<GameObject*> objects;
    for (int step = 0; step < 400; ++step) {
        // Reads the object list anew each time, because frames and loads destroy objects and a
        // remembered pointer could be stale. Returns null for an empty scene, which the callers
        // check.
        auto pick = [&]() -> GameObject* {
            std::vector<GameObject*> live = scene.Objects();
            return live.empty() ? nullptr : live[random() % live.size()];
        };
        std::string what;
        switch (random() % 8) {
            case 0:
            case 1: {  // a new object, sometimes a child of an old one
                GameObject* parent = random() % 2 ? pick() : nullptr;
                GameObject* o = scene.CreateObject("o" + std::to_string(step), parent);
                if (random() % 2) o->AddComponent<Round>();
                if (random() % 2) o->AddComponent<Other>();
                what = "new object";
                break;
            }
            case 2:  // a component added to an object made long ago: it sorts among that object's
                // The casts to void give both branches one type; a Square pointer and a Round
                // pointer have no common type for the conditional operator.
                if (GameObject* o = pick()) random() % 2 ? (void)o->AddComponent<Square>() : (void)o->AddComponent<Round>();
                what = "component on an old object";
                break;
            case 3:
                // Flips only this object's own flag, but its descendants may enter or leave the
                // active results as well.
                if (GameObject* o = pick()) o->SetActive(!o->ActiveSelf());
                what = "activation";
                break;
            case 4:
                if (GameObject* o = pick(); o && !o->Components().empty())
                    scene.Destroy(o->Components()[random() % o->Components().size()].get());
                what = "component destroyed";
                break;
            case 5:
                // The checks follow at once, before any frame, so the lists must also agree with
                // the walk while an object is still waiting to be destroyed.
                if (GameObject* o = pick()) scene.Destroy(o);
                what = "object destroyed";
                break;
            case 6:
                h.Frame();  // destroys take effect
                what = "frame";
                break;
            case 7:
                // Loads are kept rare: one step in eighty on average, about five in the whole run.
                // When the draw fails, nothing changes and the checks simply run again.
                if (random() % 10 == 0) {
                    if (GameObject* o = pick()) scene.DontDestroyOnLoad(o);
                    // Loads at once instead of at the end of the frame, so the checks of this same
                    // step see the new scene, with any survivor beside the builder's object.
                    SceneManager::LoadSceneNow(random() % 2 ? "A" : "B");
                    what = "scene load";
                }
                break;
        }
        ExpectSameAsWalk<Shape>(scene, what + " at step " + std::to_string(step));
        ExpectSameAsWalk<Round>(scene, what + " at step " + std::to_string(step));
        ExpectSameAsWalk<Other>(scene, what + " at step " + std::to_string(step));
        // Stops at the first bad step, since later ones would mostly repeat the same mismatch.
        if (testing::Test::HasFailure()) break;
    }
}

// The world matrix worked out from scratch every time, to hold the cached one against.
glm::mat4 Uncached(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), t.LocalPosition) * glm::mat4_cast(t.LocalRotation);
    // glm::scale multiplies on the right, so a point is scaled first, then rotated, then moved.
    // The parent's matrix goes on the left for the same reason.
    m = glm::scale(m, t.LocalScale);
    return t.Parent() ? Uncached(*t.Parent()) * m : m;
}

TEST(TransformCache, WorldMatricesFollowEveryChangeOfTheirOwnOrAnAncestorsFields) {
    Harness h;
    SceneManager::Register("T", [](Scene&) {});
    h.LoadScene("T");
    Scene& scene = ActiveScene();
    GameObject* root = scene.CreateObject("root");
    GameObject* mid = scene.CreateObject("mid", root);
    GameObject* leaf = scene.CreateObject("leaf", mid);
    GameObject* other = scene.CreateObject("other");
    std::vector<GameObject*> all{root, mid, leaf, other};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> u(-2.f, 2.f);
    for (int step = 0; step < 300; ++step) {
        GameObject* o = all[random() % all.size()];
        Transform& t = o->GetTransform();
        switch (random() % 5) {
            // Written straight to the field with no setter involved, so the cached matrix has to
            // notice the change by itself.
            case 0: t.LocalPosition = {u(random), u(random), u(random)}; break;
            case 1: t.LocalRotation = glm::normalize(glm::quat(u(random), u(random), u(random), u(random))); break;
            // With u between -2 and 2, x and z stay between 0.6 and 1.4. The scale never reaches
            // zero, so the inverse checked below exists.
            case 2: t.LocalScale = {1.f + u(random) * 0.2f, 1.f, 1.f - u(random) * 0.2f}; break;
            case 3: t.RotateLocal({0, 0, 1}, 15.f); break;
            case 4:  // re-parenting, keeping or not keeping the world place
                if (o == leaf) leaf->SetParent(random() % 2 ? other : mid, random() % 2);
                break;
        }
        // All four are checked after each step and not just the changed one, because a change to
        // root must also show in mid and leaf.
        for (GameObject* each : all) {
            const glm::mat4 expected = Uncached(each->GetTransform());
            const glm::mat4 cached = each->GetTransform().LocalToWorld();
            const glm::mat4 inverse = each->GetTransform().WorldToLocal();
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) {
                    ASSERT_NEAR(cached[c][r], expected[c][r], 1e-4f) << each->Name << " at step " << step;
                    // The inverse times the matrix must give the identity: 1 where column equals
                    // row, 0 elsewhere. The tolerance is wider because the product gathers
                    // rounding from both matrices.
                    ASSERT_NEAR((inverse * expected)[c][r], c == r ? 1.f : 0.f, 1e-3f) << each->Name << " at step " << step;
                }
        }
    }
}

}  // namespace

namespace {
// A rectangle's place worked out from scratch, searching the tree each time, to hold the kept links against.
const Canvas* UncachedCanvas(const GameObject* o) {
    // Starts at the object itself, so its own canvas wins over one further up.
    for (; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}
// Gives x, y, width and height, with x and y at the lower left. Only the direct parent supplies
// the frame: its rectangle if it has one, else its canvas, else the whole screen, even when a
// canvas sits higher up. The scale still comes from the nearest canvas.
glm::vec4 UncachedRect(const RectTransform& rt) {
    glm::vec4 parent{0.f, 0.f, float(Screen::Width()), float(Screen::Height())};
    const Canvas* canvas = UncachedCanvas(rt.GetGameObject());
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    if (GameObject* p = rt.GetGameObject()->Parent()) {
        if (auto* prt = p->GetComponent<RectTransform>())
            parent = UncachedRect(*prt);
        else if (auto* c = p->GetComponent<Canvas>())
            parent = c->ScreenRect();
    }
    // Example with scale 1 and a parent of (0, 0, 800, 1200): anchors (0.25, 0) and (0.5, 0.5)
    // give aMin (200, 0) and aMax (400, 600). A SizeDelta of (100, 40) makes the size (300, 640).
    // With a centred pivot and no offset, the lower left is (150, -20).
    const glm::vec2 aMin = glm::vec2(parent) + glm::vec2(parent.z, parent.w) * rt.AnchorMin;
    const glm::vec2 aMax = glm::vec2(parent) + glm::vec2(parent.z, parent.w) * rt.AnchorMax;
    const glm::vec2 size = (aMax - aMin) + rt.SizeDelta * scale;
    const glm::vec2 lowerLeft = aMin + (aMax - aMin) * rt.Pivot + rt.AnchoredPosition * scale - size * rt.Pivot;
    return {lowerLeft.x, lowerLeft.y, size.x, size.y};
}
}  // namespace

TEST(UILinks, RectanglesFollowEveryChangeOfTheTreeAboveThem) {
    Harness harness;
    // The screen size is shared by all tests, so it is remembered here and put back at the end.
    const int width = Screen::Width(), height = Screen::Height();
    SceneManager::Register("UILinks", [](Scene&) {});
    harness.LoadScene("UILinks");
    Screen::Set(800, 1200);
    Scene& scene = ActiveScene();
    auto rect = [&](GameObject* parent, const char* name, glm::vec2 size, glm::vec2 at) {
        GameObject* o = scene.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SizeDelta = size;
        rt->AnchoredPosition = at;
        // Ties the left edge anchor to a quarter of the parent's width, so a change in the
        // parent's size also moves its children.
        rt->AnchorMin = {0.25f, 0.f};
        return o;
    };
    GameObject* root = scene.CreateObject("root");
    Canvas* canvas = root->AddComponent<Canvas>();
    GameObject* panel = rect(root, "panel", {500, 400}, {10, 20});
    GameObject* other = rect(root, "other", {300, 200}, {-50, 90});
    GameObject* label = rect(panel, "label", {100, 40}, {5, -7});
    auto* text = label->AddComponent<Text>();
    GameObject* loose = scene.CreateObject("loose");

    // The changes build on one another, so their order counts: each starts from the tree the
    // previous ones left. The first does nothing, so its checks make the rectangles ask for their
    // links before anything changes.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"as made", [] {}},
        {"panel moved", [&] { panel->GetComponent<RectTransform>()->AnchoredPosition.x += 33; }},
        {"screen turned", [&] { Screen::Set(1200, 800); }},
        {"canvas follows the width", [&] { canvas->MatchWidthOrHeight = 0.f; }},
        {"canvas fits whole", [&] { canvas->FitWhole = true; }},
        {"label to another panel", [&] { label->SetParent(other); }},
        {"label out of every canvas", [&] { label->SetParent(loose); }},
        {"loose object gets a canvas", [&] {
             // The label already hangs below this object and has been found to have no canvas;
             // that answer must now be dropped.
             auto* c = loose->AddComponent<Canvas>();
             c->ReferenceResolution = {400, 400};
         }},
        {"label back", [&] { label->SetParent(panel); }},
        {"panel loses its rectangle", [&] {
             scene.Destroy(panel->GetComponent<RectTransform>());
             // Destroy is deferred, so a frame has to pass before the rectangle is really gone.
             harness.Frame();
         }},
        {"panel gets a canvas of its own", [&] { panel->AddComponent<Canvas>()->ReferenceResolution = {2000, 500}; }},
        {"a rectangle on the label's object goes", [&] {
             scene.Destroy(label->GetComponent<RectTransform>());
             // Added while the old rectangle still awaits destruction. After the frame the text
             // must point to this new one.
             label->AddComponent<RectTransform>()->SizeDelta = {60, 60};
             harness.Frame();
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        for (GameObject* o : {panel, other, label}) {
            const auto* rt = o->GetComponent<RectTransform>();
            if (!rt) continue;
            EXPECT_EQ(rt->GetCanvas(), UncachedCanvas(o)) << what << ": " << o->Name;
            // Compares floats exactly, so reordering the arithmetic in either calculation can fail
            // this even when the result is equally good.
            EXPECT_EQ(rt->ScreenRect(), UncachedRect(*rt)) << what << ": " << o->Name;
        }
        EXPECT_EQ(text->Rect(), label->GetComponent<RectTransform>()) << what;
    }
    Screen::Set(width, height);
}
