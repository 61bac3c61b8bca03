// The frame order of the engine, proved with a probe component that records every callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Harness.h"

using namespace quorvel::engine;

namespace {

// Shared by the probe components and the tests that read it: each callback appends its id and
// name, as in a.Awake, so a single vector shows the order across several objects. It is global and
// outlives a test, so SetUp empties it. The tests clear it again just before the frame they
// examine, because they compare whole vectors and any entry left from earlier would fail them.
std::vector<std::string> journal;

// Overrides every callback the tests look for. That matters because a step a component does not
// override may be left out of the frame, as LateOnly further down shows.
class Probe : public Component {
public:
    std::string id;
    explicit Probe(std::string name) : id(std::move(name)) {}
    void Awake() override { journal.push_back(id + ".Awake"); }
    void OnEnable() override { journal.push_back(id + ".OnEnable"); }
    void Start() override { journal.push_back(id + ".Start"); }
    void FixedUpdate() override { journal.push_back(id + ".FixedUpdate"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The name has to be registered before LoadScene asks for it. The builder adds nothing, so
    // each test makes its own objects. The harness member already exists here, since gtest
    // constructs a new fixture object for each test before calling SetUp.
    void SetUp() override {
        journal.clear();
        SceneManager::Register("Empty", [](Scene&) {});
        harness.LoadScene("Empty");
    }
    Harness harness{0.02f};  // one fixed step per frame
};

// Reads the journal in three windows: creation, first frame, second frame. Start must show up in
// the first frame alone, ahead of FixedUpdate. Exact vectors are compared, so an extra callback
// fails as surely as a missing one. The single FixedUpdate per frame depends on the harness step
// chosen in the fixture.
TEST_F(LifecycleTest, FrameRunsStartFixedUpdateLateInOrder) {
    auto* o = ActiveScene().CreateObject("a");
    o->AddComponent<Probe>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"})) << "Awake runs at creation";
    journal.clear();
    harness.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    journal.clear();
    harness.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Only the parent is ever switched. The child's own flag stays true throughout, which is why
// ActiveSelf and ActiveInHierarchy differ at the end.
TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationAndDoNoWork) {
    auto* parent = ActiveScene().CreateObject("parent");
    auto* child = ActiveScene().CreateObject("child", parent);
    parent->SetActive(false);
    // Added under an inactive parent, so even Awake is held back, unlike in the test above, where
    // it runs inside AddComponent.
    child->AddComponent<Probe>("c");
    harness.Frames(2);
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    // Checked before any frame runs: SetActive itself must deliver Awake and OnEnable, while Start
    // is left to the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    journal.clear();
    harness.Frame();
    // Just the first entry is compared, because the same frame goes on to the update steps.
    EXPECT_EQ(journal.front(), "c.Start");
    journal.clear();
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
}

// The parent is destroyed but the probe sits on the child, so this also proves that destruction
// reaches down the tree. It has two stages: the child counts as inactive at once, while the
// objects themselves last until the next frame ends.
TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsExpire) {
    auto* o = ActiveScene().CreateObject("gone");
    auto* child = ActiveScene().CreateObject("gone-child", o);
    child->AddComponent<Probe>("k");
    // Turns false once its object is gone. The raw pointers o and child give no such sign, so the
    // test stops using them after the second frame.
    Ref<GameObject> ref(o);
    // Gets Start and one round of steps over with, so that the journal afterwards holds only what
    // Destroy brings about.
    harness.Frame();
    journal.clear();
    ActiveScene().Destroy(o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_FALSE(child->ActiveInHierarchy());
    harness.Frame();
    EXPECT_FALSE(ref);
    // The exact list also shows that no step ran between the call and the end of the frame: a
    // k.Update here would fail it.
    EXPECT_EQ(journal, (std::vector<std::string>{"k.OnDisable", "k.OnDestroy"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsObjectsMarkedToSurvive) {
    // The object is made inside the builder, so a fresh.Awake in the journal proves that the
    // builder ran during the frame and not when the load was requested.
    SceneManager::Register("Next", [](Scene& s) { s.CreateObject("fresh")->AddComponent<Probe>("fresh"); });
    auto* kept = ActiveScene().CreateObject("kept");
    kept->AddComponent<Probe>("kept");
    ActiveScene().DontDestroyOnLoad(kept);
    auto* dropped = ActiveScene().CreateObject("dropped");
    dropped->AddComponent<Probe>("dropped");
    std::string changedTo;
    SceneManager::ActiveSceneChanged().Subscribe([&](const std::string& n) { changedTo = n; });
    harness.Frame();
    journal.clear();
    SceneManager::LoadScene("Next");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Empty") << "a load waits for the end of the frame";
    harness.Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Next");
    EXPECT_EQ(changedTo, "Next");
    EXPECT_NE(ActiveScene().Find("kept"), nullptr);
    EXPECT_EQ(ActiveScene().Find("dropped"), nullptr);
    // Looks for single entries instead of comparing the whole journal, because the frame that
    // carries out the load also records its ordinary steps.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "dropped.OnDestroy"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "fresh.Awake"), journal.end());
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndIgnored) {
    // The log is shared between tests, so it is emptied first; otherwise an older entry could
    // satisfy the search below.
    Log::Clear();
    SceneManager::LoadScene("NoSuchScene");
    harness.Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Empty");
    EXPECT_TRUE(Log::Contains("NoSuchScene"));
}

class Thrower : public Component {
public:
    int updates = 0;
    void Update() override {
        // Counted before the throw, so updates gives the number of calls even though none of them
        // returns normally.
        ++updates;
        throw std::out_of_range("\nX: 9\nY: 0");
    }
};

// The thrower is created first, so in creation order its Update fails before the probe's turn
// comes. Two good.Update entries show that the rest of the frame still runs, and two counted
// updates show that the thrower is called again in the next frame. The text of the exception must
// reach the log.
TEST_F(LifecycleTest, AThrowingStepIsLoggedAndTheFrameCarriesOn) {
    Log::Clear();
    auto* bad = ActiveScene().CreateObject("bad")->AddComponent<Thrower>();
    ActiveScene().CreateObject("good")->AddComponent<Probe>("good");
    harness.Frames(2);
    EXPECT_EQ(bad->updates, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "good.Update"), 2);
    EXPECT_TRUE(Log::Contains("X: 9"));
}

TEST_F(LifecycleTest, ReversedUpdateOrderRunsNewestFirst) {
    ActiveScene().CreateObject("a")->AddComponent<Probe>("a");
    ActiveScene().CreateObject("b")->AddComponent<Probe>("b");
    // Runs in the default order and uses up both Starts before the order is switched.
    harness.Frame();
    journal.clear();
    ActiveScene().SetReverseUpdateOrder(true);
    harness.Frame();
    // The dot in the suffix matters: a.FixedUpdate and a.LateUpdate end in Update but not in
    // .Update, so the filter leaves them out.
    std::vector<std::string> updates;
    for (auto& j : journal)
        if (j.ends_with(".Update")) updates.push_back(j);
    EXPECT_EQ(updates, (std::vector<std::string>{"b.Update", "a.Update"}));
}

// Only a late step of its own: the frame leaves its empty Update and FixedUpdate out, never its LateUpdate.
class LateOnly : public Component {
public:
    std::string id;
    explicit LateOnly(std::string name) : id(std::move(name)) {}
    void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
};

TEST_F(LifecycleTest, StepsKeepCreationOrderWhileEmptyStepsAreLeftOut) {
    GameObject* a = ActiveScene().CreateObject("a");
    a->AddComponent<LateOnly>("a1");
    ActiveScene().CreateObject("b")->AddComponent<Probe>("b");
    a->AddComponent<Probe>("a2");  // added later, but to the older object: runs before b
    harness.Frame();
    journal.clear();
    for (int frame = 0; frame < 3; ++frame) harness.Frame();
    // Each step finishes for all objects before the next one begins. Within a step the older
    // object goes first, then its components in the order they were added. So a1 leads LateUpdate
    // and is absent from the two steps it does not override.
    const std::vector<std::string> frame = {"a2.FixedUpdate", "b.FixedUpdate", "a2.Update", "b.Update",
                                            "a1.LateUpdate", "a2.LateUpdate", "b.LateUpdate"};
    std::vector<std::string> three;
    // Comparing three frames in a row shows that the order holds from frame to frame and that
    // nothing extra slips in.
    for (int i = 0; i < 3; ++i) three.insert(three.end(), frame.begin(), frame.end());
    EXPECT_EQ(journal, three);

    // Newest object first, each object's components in their order; a disabled one waits, a destroyed one
    // goes, and one made in an Update starts in the next frame.
    ActiveScene().SetReverseUpdateOrder(true);
    // Reversal applies to objects and not to the components on one object: b comes before a, yet
    // a2 still comes before a3. The newest object, c, is missing because its probe is disabled.
    a->AddComponent<Probe>("a3");
    ActiveScene().CreateObject("c")->AddComponent<Probe>("c")->SetEnabled(false);
    harness.Frame();
    journal.clear();
    harness.Frame();
    std::vector<std::string> updates;
    for (auto& j : journal)
        if (j.ends_with(".Update")) updates.push_back(j);
    EXPECT_EQ(updates, (std::vector<std::string>{"b.Update", "a2.Update", "a3.Update"}));
    ActiveScene().SetReverseUpdateOrder(false);

    // Finds a2, the first Probe on the object, since a1 is a LateOnly and does not match. That is
    // why a3 remains in the last list.
    ActiveScene().Destroy(a->GetComponent<Probe>());
    ActiveScene().Find("c")->GetComponent<Probe>()->SetEnabled(true);
    // Lets the deferred destroy of a2 take effect before the journal is cleared for the frame that
    // counts.
    harness.Frame();
    journal.clear();
    harness.Frame();
    updates.clear();
    // A wider filter than before: a name such as c.LateUpdate also ends in Update and is kept, and
    // only FixedUpdate is dropped.
    for (auto& j : journal)
        if (j.ends_with("Update") && !j.ends_with("FixedUpdate")) updates.push_back(j);
    EXPECT_EQ(updates, (std::vector<std::string>{"a3.Update", "b.Update", "c.Update", "a1.LateUpdate", "a3.LateUpdate",
                                                 "b.LateUpdate", "c.LateUpdate"}));
}

// ---- routines --------------------------------------------------------------------------------------------

class Counter : public Component {
public:
    std::vector<double> stamps;
    // Stamps before each wait, so n passes give n stamps, and -1 follows once the last wait is
    // over. The size of stamps therefore tells how far the routine has come.
    Routine Ticks(int n, float wait) {
        for (int i = 0; i < n; ++i) {
            stamps.push_back(Time::GameTime());
            co_await WaitSeconds{wait};
        }
        stamps.push_back(-1);
    }
    Routine Frames() {
        stamps.push_back(static_cast<double>(Time::FrameCount()));
        co_await NextFrame{};
        stamps.push_back(static_cast<double>(Time::FrameCount()));
    }
};

TEST(RoutineTest, FirstStepRunsAtOnceAndShortWaitsResumeNextFrame) {
    Harness h(1.f / 60.f);
    SceneManager::Register("R", [](Scene&) {});
    h.LoadScene("R");
    auto* c = ActiveScene().CreateObject("c")->AddComponent<Counter>();
    // A 60 Hz frame is long enough for two waits of 1/144 s, yet only one step may run per frame.
    // The first stamp comes from StartRoutine, eight frames add eight more, and the ninth frame
    // ends the last wait and adds the -1.
    c->StartRoutine(c->Ticks(9, 1.f / 144.f));
    EXPECT_EQ(c->stamps.size(), 1u) << "runs to its first wait immediately";
    h.Frames(8);
    EXPECT_EQ(c->stamps.size(), 9u) << "one step per frame at 60 Hz";
    h.Frame();
    EXPECT_EQ(c->stamps.back(), -1);
}

TEST(RoutineTest, WaitsCountInScaledGameTime) {
    Harness h(0.1f);
    SceneManager::Register("R", [](Scene&) {});
    h.LoadScene("R");
    auto* c = ActiveScene().CreateObject("c")->AddComponent<Counter>();
    // Each 0.1 s frame now adds 0.05 s of game time. Five frames give 0.25 s, short of the 0.3 s
    // wait, and the sixth reaches it. The second stamp is the closing -1, since there is a single
    // pass.
    Time::SetTimeScale(0.5f);
    c->StartRoutine(c->Ticks(1, 0.3f));
    h.Frames(5);  // 0.25 s of game time
    EXPECT_EQ(c->stamps.size(), 1u);
    h.Frames(1);
    EXPECT_EQ(c->stamps.size(), 2u);
}

TEST(RoutineTest, StopDeactivationAndDestroyEndRoutines) {
    Harness h(1.f / 60.f);
    SceneManager::Register("R", [](Scene&) {});
    h.LoadScene("R");
    auto* o = ActiveScene().CreateObject("c");
    auto* c = o->AddComponent<Counter>();
    // A wait of zero still suspends, so a live routine would add a stamp in each frame. An
    // unchanged count over three frames therefore proves that it has ended.
    c->StartRoutine(c->Ticks(100, 0.f));
    c->StopAllRoutines();
    h.Frames(3);
    EXPECT_EQ(c->stamps.size(), 1u);

    c->StartRoutine(c->Ticks(100, 0.f));
    o->SetActive(false);
    h.Frames(3);
    // One stamp from the first routine and one from the immediate first step of the second.
    EXPECT_EQ(c->stamps.size(), 2u);
    o->SetActive(true);
    h.Frames(3);
    EXPECT_EQ(c->stamps.size(), 2u) << "reactivation does not revive a stopped routine";

    c->StartRoutine(c->Frames());
    // The count is asked of the scene, because c is gone once the frames have run.
    ActiveScene().Destroy(o);
    h.Frames(2);
    EXPECT_EQ(ActiveScene().RoutineCount(), 0u);
}

// ---- events, input, transforms ---------------------------------------------------------------------------

TEST(EventTest, HandlersMayUnsubscribeWhileRaised) {
    Event<> e;
    int a = 0, b = 0;
    // Declared ahead of both handlers because the first one captures it by reference; it receives
    // the real handle only after the second Subscribe. In the first Invoke, handler one removes
    // handler two before its turn, so b stays 0. The second Invoke removes the same handle again,
    // which must change nothing.
    Event<>::Handle hb = 0;
    e.Subscribe([&] {
        ++a;
        e.Unsubscribe(hb);
    });
    hb = e.Subscribe([&] { ++b; });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(e.HasSubscribers());
}

TEST(InputTest, EdgesLastOneFrame) {
    Input::Reset();
    Input::SetKey(Key::W, true);
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    // Called by hand, as no harness runs frames here. It ends the down and up edges but leaves a
    // held key held.
    Input::EndFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    Input::SetKey(Key::W, false);
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::W));
}

TEST(TransformTest, ChildOfABoardTurnedAboutXLiesInItsPlane) {
    Harness h;
    SceneManager::Register("T", [](Scene&) {});
    h.LoadScene("T");
    auto* board = ActiveScene().CreateObject("board");
    board->GetTransform().LocalRotation = glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0));
    auto* tile = ActiveScene().CreateObject("tile");
    tile->GetTransform().SetPosition({0.25f, 0.f, -0.4f});
    // Keeps the world place, so the local one must be worked out. A quarter turn about X takes
    // local y to world z, so world (0.25, 0, -0.4) becomes local (0.25, -0.4, 0).
    tile->SetParent(board, true);
    const glm::vec3 local = tile->GetTransform().LocalPosition;
    EXPECT_NEAR(local.x, 0.25f, 1e-6);
    EXPECT_NEAR(local.y, -0.4f, 1e-6);
    EXPECT_NEAR(local.z, 0.f, 1e-6);
    // The identity rotation, w first. With the board no longer turned, the tile's world place must
    // equal its local one, without the tile being touched.
    board->GetTransform().LocalRotation = glm::quat(1, 0, 0, 0);
    const glm::vec3 world = tile->GetTransform().Position();
    EXPECT_NEAR(world.y, -0.4f, 1e-6);
    EXPECT_NEAR(world.z, 0.f, 1e-6);
}

// ---- pointer ---------------------------------------------------------------------------------------------

class Clicks : public Component {
public:
    int down = 0, over = 0, click = 0, enter = 0, exit = 0;
    void OnPointerDown() override { ++down; }
    void OnPointerOver() override { ++over; }
    void OnPointerClick() override { ++click; }
    void OnPointerEnter() override { ++enter; }
    void OnPointerExit() override { ++exit; }
};

TEST(PointerTest, WorldAreasUnderThePointerGetEvents) {
    Harness h;
    SceneManager::Register("P", [](Scene&) {});
    h.LoadScene("P");
    Screen::Set(200, 200);
    auto* cam = ActiveScene().CreateObject("cam");
    cam->Tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->GetTransform().LocalPosition = {0, 0, -2};
    auto* target = ActiveScene().CreateObject("target");
    target->AddComponent<PointerArea>()->Size = {0.5f, 0.5f};
    auto* clicks = target->AddComponent<Clicks>();
    h.PointerMove({5, 5});  // far corner: misses
    h.Frame();
    EXPECT_EQ(clicks->enter, 0);
    // The middle of the 200 by 200 screen, where the target is hit. The over count is only bounded
    // from below, since it depends on how many frames one Click takes.
    h.Click({100, 100});
    EXPECT_EQ(clicks->enter, 1);
    EXPECT_EQ(clicks->down, 1);
    EXPECT_EQ(clicks->click, 1);
    EXPECT_GE(clicks->over, 2);
    h.PointerMove({5, 5});
    h.Frame();
    EXPECT_EQ(clicks->exit, 1);
}

TEST(PointerTest, UiButtonsSitAboveTheWorld) {
    Harness h;
    SceneManager::Register("P", [](Scene&) {});
    h.LoadScene("P");
    Screen::Set(200, 200);
    auto* canvas = ActiveScene().CreateObject("canvas");
    // Equal to the screen size, so the 40 by 40 button keeps its size in pixels: a click in the
    // middle hits it and one at (10, 10) misses.
    canvas->AddComponent<Canvas>()->ReferenceResolution = {200, 200};
    auto* button = ActiveScene().CreateObject("button", canvas);
    auto* rt = button->AddComponent<RectTransform>();
    rt->SizeDelta = {40, 40};
    button->AddComponent<Image>()->RaycastTarget = true;
    int clicked = 0;
    button->AddComponent<Button>()->OnClick.Subscribe([&] { ++clicked; });
    h.Click({100, 100});
    EXPECT_EQ(clicked, 1);
    h.Click({10, 10});
    EXPECT_EQ(clicked, 1);
}

}  // namespace
