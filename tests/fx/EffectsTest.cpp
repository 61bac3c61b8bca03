// Effect rules: shapes start inside the box and bounce, the light's key colours, pulse folding, spinners,
// the pointer replacement's size, the safe-area fit, the random child and the time scale.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/Harness.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/UI.h"
#include "game/core/LevelData.h"
#include "game/fx/AmbientEffects.h"
#include "game/fx/BackgroundShapes.h"
#include "game/fx/CursorReplacer.h"
#include "game/fx/LerpLight.h"
#include "game/fx/ResizeToSafeArea.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/Settings.h"
#include "platform/crypto/NettleCipher.h"
#include "support/RunFixture.h"

namespace quorvel::test {
namespace {

using engine::GameObject;

class EffectsTest : public RunFixture {
protected:
    void SetUp() override {
        BeginRun(store, cipher);
        engine::Random::Seed(1234);
        engine::SceneManager::Register("Fx", [](engine::Scene&) {});
        h.LoadScene("Fx");
    }
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return engine::ActiveScene().CreateObject(name, parent);
    }
    BackgroundShapes* Shapes(int count) {
        GameObject* holder = Make("Shapes");
        auto* bg = holder->AddComponent<BackgroundShapes>();
        for (int i = 0; i < count; ++i) bg->shapes.push_back(Make("Shape", holder));
        return bg;
    }

    engine::MemoryKeyValueStore store;
    platform::NettleCipher cipher{"lanternfox", "marbleknot"};
    engine::Harness h{0.02f};  // one physics step per frame
};

TEST_F(EffectsTest, ShapesStartInsideTheShrunkBoxAtTheirSizes) {
    BackgroundShapes* bg = Shapes(40);
    bg->sizeScalar = 2.f;
    bg->velocityMultiplier = 0.f;  // hold them still, to see where they started
    h.Frame();
    ASSERT_EQ(bg->velocities.size(), 40u);
    ASSERT_EQ(bg->rotationalVelocities.size(), 40u);
    for (size_t i = 0; i < bg->shapes.size(); ++i) {
        const glm::vec3 p = bg->shapes[i]->GetTransform().Position();
        // The start box is 0.1 smaller on each side than the box of 3.5 the shapes bounce in, so
        // no shape begins on or beyond a wall.
        EXPECT_GE(p.x, -3.4f);
        EXPECT_LE(p.x, 3.4f);
        EXPECT_GE(p.y, -3.4f);
        EXPECT_LE(p.y, 3.4f);
        EXPECT_GE(p.z, -0.5f);
        EXPECT_LE(p.z, 0.5f);
        const glm::vec3 s = bg->shapes[i]->GetTransform().LocalScale;
        // One size is drawn for both x and y, so a shape keeps its proportions; with sizeScalar 2
        // it lies between 0.2 and 1.2.
        EXPECT_EQ(s.x, s.y);
        EXPECT_GE(s.x, 0.2f);
        EXPECT_LE(s.x, 1.2f);
        EXPECT_EQ(s.z, 1.f);
        EXPECT_LE(glm::length(bg->velocities[i]), 1.f);
        EXPECT_GE(bg->rotationalVelocities[i], -1.f);
        EXPECT_LE(bg->rotationalVelocities[i], 1.f);
    }
    EXPECT_TRUE(bg->GetGameObject()->ActiveSelf());
}

TEST_F(EffectsTest, ShapesBounceBackIntoTheBoxAndNeverWrap) {
    BackgroundShapes* bg = Shapes(1);
    h.Frame();  // first frame draws the random start (and runs one step)
    GameObject* shape = bg->shapes[0];
    struct Case {
        glm::vec3 at;
        glm::vec2 v;
        glm::vec3 expectAt;
        glm::vec2 expectV;
    };
    const Case cases[] = {
        {{3.6f, 0.f, 0.f}, {0.5f, 0.f}, {3.5f, 0.f, 0.f}, {-0.5f, 0.f}},
        {{-3.6f, 1.f, 0.f}, {-0.5f, 0.f}, {-3.5f, 1.f, 0.f}, {0.5f, 0.f}},
        {{0.f, 3.6f, 0.f}, {0.f, 0.5f}, {0.f, 3.5f, 0.f}, {0.f, -0.5f}},
        {{1.f, -3.6f, 0.f}, {0.f, -0.5f}, {1.f, -3.5f, 0.f}, {0.f, 0.5f}},
    };
    for (const Case& c : cases) {
        shape->GetTransform().SetPosition(c.at);
        bg->velocities[0] = c.v;
        bg->Step(0.02f);
        const glm::vec3 p = shape->GetTransform().Position();
        EXPECT_NEAR(p.x, c.expectAt.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expectAt.y, 1e-5f);
        EXPECT_EQ(bg->velocities[0], c.expectV);
    }
    // Moving on after the bounce: 0.5 units/s for one 0.02 s step.
    shape->GetTransform().SetPosition({3.6f, 0.f, 0.f});
    bg->velocities[0] = {0.5f, 0.f};
    bg->Step(0.02f);
    EXPECT_NEAR(shape->GetTransform().Position().x, 3.5f, 1e-5f);
    bg->Step(0.02f);
    EXPECT_NEAR(shape->GetTransform().Position().x, 3.49f, 1e-5f);
    // In play the shapes move at each ambient step by all the time since the last one: still for two frames
    // of 0.02 s, then the three frames' worth at once.
    shape->GetTransform().SetPosition({0.f, 0.f, 0.f});
    bg->velocities[0] = {0.5f, 0.f};
    h.Frames(2);
    EXPECT_EQ(shape->GetTransform().Position().x, 0.f);
    h.Frame();
    EXPECT_NEAR(shape->GetTransform().Position().x, 0.03f, 1e-5f);
}

TEST_F(EffectsTest, ShapesSettingHidesThemFromTheFirstFrameAndStopsTheMotion) {
    // Written before the first frame, since the shapes must already be hidden once that frame has
    // run.
    Settings::SetBackgroundShapesDisabled(true);
    BackgroundShapes* bg = Shapes(3);
    h.Frame();
    EXPECT_FALSE(bg->GetGameObject()->ActiveSelf());
    const glm::vec3 before = bg->shapes[0]->GetTransform().Position();
    h.Frames(10);
    // Exact equality is meant here: not one of the ten physics steps may touch the position.
    EXPECT_EQ(bg->shapes[0]->GetTransform().Position(), before);
}

TEST_F(EffectsTest, LightShowsTheKeyColoursAndRestartsAtTwentySeconds) {
    engine::Harness quarter(0.25f);  // exact in binary, so 20 frames are exactly 5 s
    engine::SceneManager::Register("Fx", [](engine::Scene&) {});
    quarter.LoadScene("Fx");
    GameObject* o = Make("Light");
    auto* light = o->AddComponent<engine::Light>();
    auto* lerp = o->AddComponent<LerpLight>();
    // LerpLight has found the Light on its own object by the time AddComponent returns, so the
    // Light has to be added first.
    ASSERT_EQ(lerp->lightRef, light);
    auto rgb = [](float r, float g, float b) { return glm::vec4(r / 255.f, g / 255.f, b / 255.f, 1.f); };
    // Five keys lie 5 s apart over the 20 s cycle. The last repeats the first, so the restart
    // shows no jump in colour.
    const glm::vec4 keys[] = {rgb(152, 99, 244), rgb(84, 244, 179), rgb(247, 85, 194), rgb(98, 154, 243),
                              rgb(152, 99, 244)};
    EXPECT_EQ(lerp->gradient.Evaluate(0.f), keys[0]);
    // Each round adds 20 x 0.25 = 5 s and lands exactly on key k. In the last round the timer
    // reads 20 and has not restarted yet, so the limit itself still belongs to the cycle.
    for (int k = 1; k <= 4; ++k) {
        quarter.Frames(20);
        EXPECT_FLOAT_EQ(lerp->timer, 5.f * float(k));
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(light->Color[c], keys[k][c], 1e-6f) << "at " << 5 * k << " s";
            EXPECT_NEAR(engine::RenderSettings::AmbientLight()[c], keys[k][c], 1e-6f);
        }
    }
    // Past 20 s the timer starts again at exactly 0, dropping what passed 20.
    quarter.Frame();
    EXPECT_EQ(lerp->timer, 0.f);
    EXPECT_EQ(light->Color, keys[0]);
    // Half-way between two keys the colours are blended.
    const glm::vec4 mid = lerp->gradient.Evaluate(0.125f);
    // 0.125 of the 20 s cycle is 2.5 s, midway between the first two keys, so green is the mean of
    // 99 and 244, which is 171.5.
    EXPECT_NEAR(mid.g, (99.f + 244.f) / 2.f / 255.f, 1e-6f);
}

TEST_F(EffectsTest, PulseFoldsTimeBetweenZeroAndSpeed) {
    struct Case {
        float time, speed, folded;
    };
    // The time climbs to the speed and then runs back down, so one full cycle lasts twice the
    // speed. With speed 2, 2.5 folds to 4 - 2.5 = 1.5, and 4.25 is 0.25 into the next cycle. A
    // speed of 0 gives 0 rather than a division by zero.
    const Case cases[] = {{0.f, 2.f, 0.f}, {0.5f, 2.f, 0.5f}, {1.5f, 2.f, 1.5f}, {2.f, 2.f, 2.f},
                          {2.5f, 2.f, 1.5f}, {3.5f, 2.f, 0.5f}, {4.25f, 2.f, 0.25f}, {7.f, 0.f, 0.f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ImageColorPulse::PingPong(c.time, c.speed), c.folded, 1e-5f) << c.time << " / " << c.speed;

    // With speed 2 the picture holds the full colour while the folded time lies between 1 and 2.
    GameObject* o = Make("Pulse");
    auto* image = o->AddComponent<engine::Image>();
    auto* pulse = o->AddComponent<ImageColorPulse>();
    pulse->color = {1.f, 0.f, 0.f, 1.f};
    pulse->speed = 2.f;
    // 1.2 s lies within the stretch from 1 to 2 where the colour is held. The further frame lets
    // the component draw with a time past the threshold.
    h.RunUntil([] { return engine::Time::GameTime() >= 1.2; });
    h.Frame();
    EXPECT_EQ(image->Color, pulse->color);
    // 3.4 s folds to 0.6, below 1, so the green part lies strictly between the 0 of the red and
    // the 1 of white.
    h.RunUntil([] { return engine::Time::GameTime() >= 3.4; });
    h.Frame();
    EXPECT_GT(image->Color.g, 0.f);  // falling back toward white
    EXPECT_LT(image->Color.g, 1.f);
}

TEST_F(EffectsTest, SpinnersTurnBackwardsAboutTheirOwnAxisBySpeedPerPhysicsStepOfTime) {
    GameObject* y = Make("SpinY");
    y->AddComponent<RotateY>()->speed = 3.f;
    GameObject* z = Make("SpinZ");
    z->AddComponent<RotateZ>()->speed = 2.f;
    // Frames of one physics step (0.02 s); the ambient steps at frames 1, 4 and 7 turn them by all seven.
    h.Frames(6);
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(y->GetTransform().LocalRotation)).y, -12.f, 1e-3f);
    h.Frame();
    const glm::vec3 ey = glm::degrees(glm::eulerAngles(y->GetTransform().LocalRotation));
    const glm::vec3 ez = glm::degrees(glm::eulerAngles(z->GetTransform().LocalRotation));
    EXPECT_NEAR(ey.y, -21.f, 1e-3f);
    EXPECT_NEAR(ez.z, -14.f, 1e-3f);
}

// The readout counts real frames over real time: a slowed game clock does not halve it, and it stays
// blank until there is half a second to average over.
TEST_F(EffectsTest, FrameRateReadoutCountsRealFrames) {
    GameObject* o = Make("FrameRate");
    auto* text = o->AddComponent<engine::Text>();
    o->AddComponent<FPSDisplay>();
    engine::Time::SetTimeScale(0.25f);
    h.Frames(20);  // 0.4 s of 0.02 s frames
    EXPECT_EQ(text->Value, "");
    // That makes 30 frames, or 0.6 s of real time, past the half second needed. At this time scale
    // only 0.15 s of game time has gone by, so a readout on the game clock would still be blank.
    // 50 fps is 1 / 0.02.
    h.Frames(10);
    EXPECT_EQ(text->Value, "50 fps");
}

TEST_F(EffectsTest, PointerReplacementIsOneCellTallAndFollowsThePointer) {
    GameObject* camObject = Make("Camera");
    camObject->Tag = "MainCamera";
    camObject->GetTransform().LocalPosition = {0.f, 0.f, -2.f};
    camObject->AddComponent<engine::Camera>();
    // One cell of a level 10 cells high is a tenth of the height, hence the scale of 0.1 checked
    // below.
    LevelData::Instance().LevelHeight = 10;
    bool systemPointerShown = true;
    CursorReplacer::SystemPointer() = [&](bool visible) { systemPointerShown = visible; };
    GameObject* cursor = Make("Cursor");
    cursor->AddComponent<CursorReplacer>();
    engine::Input::SetMousePosition({float(engine::Screen::Width()) / 2.f, float(engine::Screen::Height()) / 2.f});
    h.Frame();
    EXPECT_FALSE(systemPointerShown);
    EXPECT_NEAR(cursor->GetTransform().LocalScale.y, 0.1f, 1e-6f);
    // The screen's centre at the camera's distance is the world origin.
    EXPECT_NEAR(cursor->GetTransform().Position().x, 0.f, 1e-5f);
    EXPECT_NEAR(cursor->GetTransform().Position().z, 0.f, 1e-5f);
    // The hook is global and holds a reference to a local of this test, so it must not stay in
    // place after the test returns.
    CursorReplacer::SystemPointer() = nullptr;
}

TEST_F(EffectsTest, SafeAreaBecomesTheAnchorsOnce) {
    engine::Screen::Set(1080, 2340);
    engine::Screen::SetSafeArea({0.f, 90.f, 1080.f, 2160.f});
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* frame = Make("Frame", canvas);
    frame->AddComponent<engine::RectTransform>();
    auto* fit = frame->AddComponent<ResizeToSafeArea>();
    GameObject* inner = Make("Safe", frame);
    auto* safe = inner->AddComponent<engine::RectTransform>();
    fit->safeAreaTransform = safe;
    h.Frame();
    // The anchors are the safe area's edges as fractions of the screen: the lower edge is 90 /
    // 2340 and the upper (90 + 2160) / 2340.
    EXPECT_EQ(safe->AnchorMin, glm::vec2(0.f, 90.f / 2340.f));
    EXPECT_EQ(safe->AnchorMax, glm::vec2(1.f, 2250.f / 2340.f));
    // Later changes are not followed.
    engine::Screen::SetSafeArea({0.f, 0.f, 1080.f, 2340.f});
    h.Frame();
    EXPECT_EQ(safe->AnchorMin, glm::vec2(0.f, 90.f / 2340.f));
    // The screen is global and keeps what it is given, so it is left at a size whose whole area is
    // safe for the tests that follow.
    engine::Screen::Set(540, 1170);
    engine::Screen::SetSafeArea({0.f, 0.f, 540.f, 1170.f});
}

TEST_F(EffectsTest, SmallEffects) {
    // One child of several is shown, and only one.
    GameObject* parent = Make("Variants");
    // All five start hidden, so the one found active later can only have been switched on by the
    // component.
    for (int i = 0; i < 5; ++i) Make("Variant", parent)->SetActive(false);
    parent->AddComponent<EnableRandomChildOnStart>();
    // A parent without children has nothing to pick from, and the component has to get through its
    // start all the same.
    GameObject* empty = Make("NoVariants");
    empty->AddComponent<EnableRandomChildOnStart>();
    h.Frame();
    int shown = 0;
    for (GameObject* c : parent->Children()) shown += c->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);

    GameObject* line = Make("Line");
    auto* lr = line->AddComponent<engine::LineRenderer>();
    line->AddComponent<LinePulse>();
    GameObject* scaler = Make("Slow");
    scaler->AddComponent<TimeScale>()->timeScale = 0.5f;
    GameObject* splat = Make("Splat");
    auto* events = Make("Anim", splat)->AddComponent<SplatAnimEvents>();
    events->parent = splat;
    h.Frame();
    EXPECT_EQ(lr->StartColor, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(lr->EndColor, glm::vec4(1, 0, 0, 1));
    // The component writes the global time scale, which TearDown sets back to 1.
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    // The component sits on the child but switches off the object held in its parent field, which
    // has to be assigned by hand.
    events->DisableParent();
    EXPECT_FALSE(splat->ActiveSelf());
}

}  // namespace
}  // namespace quorvel::test
