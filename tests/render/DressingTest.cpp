// The play screen as a player meets it, without a window: the buttons answer mouse clicks and finger taps,
// the labels keep clear of each other in portrait and landscape, and the dressing is in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "art/ArtCanvas.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "game/board/CameraResize.h"
#include "game/fx/BackgroundShapes.h"
#include "game/fx/LerpLight.h"
#include "game/player/Player.h"
#include "game/save/DisplayCoins.h"
#include "game/save/SaveManager.h"
#include "platform/sdl/SdlText.h"
#include "render/RenderFixture.h"

namespace quorvel::test {

std::string MakeLevel(int width, int height, int objects) {
    std::vector<int> cells(size_t(width * height), 1);
    for (int x = 0; x < width; ++x) cells[size_t(x)] = cells[size_t(x + (height - 1) * width)] = 2;
    for (int y = 0; y < height; ++y) cells[size_t(y * width)] = cells[size_t(width - 1 + y * width)] = 2;
    cells[size_t(1 + 1 * width)] = 0;
    const int kinds[] = {3, 13, 14, 15, 16, 17, 18};  // key, single touch tiles, drops
    int placed = 0;
    for (int y = 2; y < height - 1 && placed < objects; y += 1)
        for (int x = 2; x < width - 1 && placed < objects; x += 2) cells[size_t(x + y * width)] = kinds[placed++ % 7];
    nlohmann::json doc = {{"levelDataBuffer", cells}, {"teleporterConnections", nlohmann::json::array()},
                          {"name", "Generated"}, {"levelWidth", width}, {"levelHeight", height}};
    return doc.dump();
}

namespace {

using engine::GameObject;

GameObject* Named(const std::string& name) {
    for (GameObject* o : engine::ActiveScene().Objects())
        if (o->Name == name) return o;
    return nullptr;
}

glm::vec2 Centre(GameObject* o) {
    const glm::vec4 r = o->GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.x + r.z / 2, r.y + r.w / 2};
}

class DressingTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        engine::Screen::Set(540, 1170);
        engine::Screen::SetSafeInsets(0, 0, 0, 0);  // the whole screen, whatever size a case sets
    }
    Player* Token() { return engine::ActiveScene().FindObjectOfType<Player>(true); }
    void Press(glm::vec2 at, bool finger) {
        // A finger arrives as mouse button 0 at its position, as the desktop platform delivers it.
        if (finger) engine::Input::SetTouches({{1, at, engine::TouchPhase::Began}});
        harness->Click(at);
    }
};

TEST_F(DressingTest, UndoAndResetAnswerMouseAndFinger) {
    ASSERT_TRUE(OpenShipped("Introduction"));
    Player* token = Token();
    ASSERT_NE(token, nullptr);
    const int startX = token->x;
    for (bool finger : {false, true}) {
        harness->TapKey(engine::Key::D);
        harness->Frames(3);
        ASSERT_EQ(token->x, startX + 1);
        Press(Centre(Named("UndoButton")), finger);
        harness->Frames(3);
        EXPECT_EQ(token->x, startX) << (finger ? "finger" : "mouse") << " undo";

        harness->TapKey(engine::Key::D);
        harness->Frames(3);
        ASSERT_GT(LevelData::Instance().PlayerMoves, 0);
        Press(Centre(Named("ResetButton")), finger);
        harness->Frames(3);
        EXPECT_EQ(LevelData::Instance().PlayerMoves, 0) << (finger ? "finger" : "mouse") << " reset";
        EXPECT_EQ(token->x, startX);
    }
}

TEST_F(DressingTest, PauseButtonPausesAndShowsWhy) {
    ASSERT_TRUE(OpenShipped("Introduction"));
    harness->Click(Centre(Named("PauseButton")));
    GameObject* panel = Named("PausePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(Named("PausedText")->GetComponent<engine::Text>()->Value, "Paused");
    // The shade lies over every other label and button of the play screen but the pause button, which is
    // the way back (the canvas draws its children in order).
    const auto& shown = panel->Parent()->Children();
    const auto at = [&](GameObject* o) { return std::find(shown.begin(), shown.end(), o) - shown.begin(); };
    EXPECT_EQ(at(panel), std::ptrdiff_t(shown.size()) - 2);
    EXPECT_EQ(at(Named("PauseButton")), std::ptrdiff_t(shown.size()) - 1);
    harness->Click(Centre(Named("PauseButton")));
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST(GlyphPage, HoldsTheRowsInUseAndNamesWhatChanged) {
    platform::SdlText font;
    std::string error;
    if (!font.Open(&error)) GTEST_SKIP() << "no font: " << error;
    const auto& page = font.Atlas();
    ASSERT_TRUE(page->AlphaOnly);
    const size_t width = size_t(platform::SdlText::kAtlasSize);
    EXPECT_EQ(page->Width, platform::SdlText::kAtlasSize);
    EXPECT_TRUE(page->Pixels.empty()) << "an empty page holds no rows";
    EXPECT_EQ(page->Height, platform::SdlText::kFirstAtlasRows) << "an empty page starts short";
    std::vector<platform::GlyphQuad> quads;
    font.Layout("Moves 0123", 40.f, false, engine::TextAlign::UpperLeft, {0, 0, 1000, 100}, quads);
    ASSERT_FALSE(quads.empty());
    const size_t rows = page->Pixels.size() / width;
    EXPECT_EQ(page->Pixels.size() % width, 0u);
    EXPECT_GT(rows, 0u);
    EXPECT_LT(rows, 256u) << "a line of glyphs takes a band of the page, not all of it";
    // Every glyph, and the row under it, lies in the rows held; its coverage is there.
    int covered = 0;
    for (const auto& q : quads) {
        EXPECT_LT(q.uv.w + 1.f, float(rows) + 0.5f);
        EXPECT_LE(q.uv.w, float(page->Height));
        covered += q.rect.z > 0 ? 1 : 0;
    }
    EXPECT_GT(covered, 5);
    EXPECT_GT(std::count_if(page->Pixels.begin(), page->Pixels.end(), [](unsigned char c) { return c > 128; }), 100);
    // The changed range covers the new rows (nothing has taken it yet).
    EXPECT_EQ(page->DirtyFrom, 0);
    EXPECT_GE(size_t(page->DirtyTo), rows);
    page->DirtyFrom = page->DirtyTo = 0;  // as a renderer does
    const int version = page->Version;
    font.Layout("Moves 0123", 40.f, false, engine::TextAlign::UpperLeft, {0, 0, 1000, 100}, quads);
    EXPECT_EQ(page->Version, version) << "known glyphs change nothing";
    font.Layout("Q", 90.f, true, engine::TextAlign::UpperLeft, {0, 0, 1000, 100}, quads);
    EXPECT_GT(page->Version, version);
    EXPECT_GT(page->DirtyTo, page->DirtyFrom);
    EXPECT_LE(size_t(page->DirtyTo), page->Pixels.size() / width);
    // Many large glyphs: the page doubles in height to hold their rows, up to its full size.
    int height = page->Height;
    for (int size = 60; size <= 200; size += 20) {
        font.Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ", float(size), true, engine::TextAlign::UpperLeft, {0, 0, 5000, 300}, quads);
        EXPECT_GE(size_t(page->Height) * width, page->Pixels.size());
        EXPECT_TRUE(page->Height == height || page->Height == std::min(2 * height, platform::SdlText::kAtlasSize) ||
                    page->Height > 2 * height) << page->Height;
        EXPECT_EQ(page->Height & (page->Height - 1), 0) << "doublings of the first height";
        for (const auto& q : quads) EXPECT_LE(q.uv.w, float(page->Height));
        height = page->Height;
    }
    EXPECT_GT(height, 256);
}

// Sizes and styles share open fonts: text asked for in any order measures and lays out as it does alone.
TEST(GlyphPage, SizesAndStylesAskedInTurnMatchEachAlone) {
    struct Ask {
        const char* text;
        float size;
        bool bold;
    };
    const Ask asks[] = {{"Moves 12", 22.f, false}, {"Daily present", 45.f, true}, {"Moves 12", 60.f, false},
                        {"Wg", 22.f, true},        {"Moves 12", 22.f, false},    {"Wg", 45.f, true}};
    platform::SdlText shared;
    std::string error;
    if (!shared.Open(&error)) GTEST_SKIP() << "no font: " << error;
    for (const Ask& a : asks) {
        platform::SdlText alone;
        ASSERT_TRUE(alone.Open(&error)) << error;
        SCOPED_TRACE(std::string(a.text) + " at " + std::to_string(a.size) + (a.bold ? " bold" : ""));
        EXPECT_EQ(shared.Measure(a.text, a.size, a.bold), alone.Measure(a.text, a.size, a.bold));
        std::vector<platform::GlyphQuad> mine, theirs;
        shared.Layout(a.text, a.size, a.bold, engine::TextAlign::UpperLeft, {0, 0, 2000, 200}, mine);
        alone.Layout(a.text, a.size, a.bold, engine::TextAlign::UpperLeft, {0, 0, 2000, 200}, theirs);
        ASSERT_EQ(mine.size(), theirs.size());
        for (size_t i = 0; i < mine.size(); ++i) EXPECT_EQ(mine[i].rect, theirs[i].rect) << "glyph " << i;
    }
}

TEST_F(DressingTest, LabelsStayOnScreenAndApartInPortraitAndLandscape) {
    platform::SdlText font;
    std::string error;
    if (!font.Open(&error)) GTEST_SKIP() << "no font: " << error;
    struct Screen {
        int w, h;
    };
    for (Screen s : {Screen{540, 1170}, Screen{1080, 2340}, Screen{1024, 768}, Screen{1280, 800}, Screen{1920, 1080}}) {
        engine::Screen::Set(s.w, s.h);
        harness = std::make_unique<engine::Harness>();
        ASSERT_TRUE(OpenShipped("kitsune"));  // a touch level: every label is shown
        harness->Frame();
        std::vector<std::pair<std::string, glm::vec4>> rects;
        for (const char* name : {"MovesCaption", "MoveCounter", "TimeCaption", "Timer", "TouchCaption",
                                 "TouchCounter", "PauseButton", "UndoButton", "ResetButton", "LevelTitle"}) {
            GameObject* o = Named(name);
            ASSERT_NE(o, nullptr) << name;
            ASSERT_TRUE(o->ActiveInHierarchy()) << name;
            glm::vec4 r = o->GetComponent<engine::RectTransform>()->ScreenRect();
            // Text takes the room of its glyphs, not of its box: measure the longest value it will show with
            // the real font, and place that in the box as its alignment does.
            if (auto* text = o->GetComponent<engine::Text>()) {
                const std::map<std::string, std::string> longest = {
                    {"MoveCounter", "9999"}, {"Timer", "59:59.99"}, {"TouchCounter", "99/99"},
                    {"LevelTitle", "Polyominoes 1 - 12"}};
                const std::string value = longest.count(name) ? longest.at(name) : text->Value;
                const float scale = o->GetComponent<engine::RectTransform>()->GetCanvas()->ScaleFactor();
                const glm::vec2 size = font.Measure(value, text->FontSize * scale, text->Bold);
                const int column = int(text->Alignment) % 3;
                const float x = column == 0 ? r.x : column == 1 ? r.x + (r.z - size.x) / 2 : r.x + r.z - size.x;
                r = {x, r.y + (r.w - size.y) / 2, size.x, size.y};
            }
            EXPECT_GE(r.x, 0.f) << name << " at " << s.w << "x" << s.h;
            EXPECT_GE(r.y, 0.f) << name;
            EXPECT_LE(r.x + r.z, float(s.w) + 0.5f) << name;
            EXPECT_LE(r.y + r.w, float(s.h) + 0.5f) << name;
            rects.emplace_back(name, r);
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const glm::vec4 a = rects[i].second, b = rects[j].second;
                const bool apart = a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
                EXPECT_TRUE(apart) << rects[i].first << " overlaps " << rects[j].first << " at " << s.w << "x" << s.h;
            }
        NextCase();
    }
}

// The board's rectangle on screen: the mesh's corners through the play camera.
glm::vec4 BoardOnScreen() {
    auto* fit = engine::ActiveScene().FindObjectOfType<CameraResize>();
    const auto& bounds = fit->meshHolder->GetComponent<engine::MeshFilter>()->MeshData->LocalBounds;
    const auto& holder = fit->meshHolder->GetTransform();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{corner & 1 ? bounds.Max().x : bounds.Min().x, corner & 2 ? bounds.Max().y : bounds.Min().y,
                              corner & 4 ? bounds.Max().z : bounds.Min().z};
        const glm::vec2 p(engine::Camera::Main()->WorldToScreenPoint(holder.TransformPoint(local)));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Every window shape from a small square to an ultra-wide one, on a square, a tall and a wide board with keys
// and touch tiles: the board stays on screen, clear of every HUD element shown, and does not shrink to a stamp.
TEST_F(DressingTest, BoardKeepsClearOfTheHudAtEveryWindowShape) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{400, 400},   {540, 1170}, {800, 600},  {1024, 768},  {1280, 800}, {1280, 1024},
                          {1600, 1400}, {1920, 1080}, {2560, 1080}, {1080, 2340}, {600, 400},  {400, 900}};
    for (const char* level : {"Beams", "tall", "Duality"})
        for (Size s : sizes) {
            engine::Screen::Set(s.w, s.h);
            engine::Screen::SetSafeArea({0, 0, float(s.w), float(s.h)});
            harness = std::make_unique<engine::Harness>();
            ASSERT_TRUE(OpenShipped(level));
            Token()->AddKey();  // the key count is shown too
            harness->Frames(2);
            const std::string at = std::string(level) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
            const glm::vec4 board = BoardOnScreen();
            EXPECT_GE(board.x, 0.f) << at;
            EXPECT_GE(board.y, 0.f) << at;
            EXPECT_LE(board.x + board.z, float(s.w)) << at;
            EXPECT_LE(board.y + board.w, float(s.h)) << at;
            EXPECT_GT(std::max(board.z / float(s.w), board.w / float(s.h)), 0.4f) << at << ": the board is tiny";
            const auto hud = engine::ActiveScene().FindObjectOfType<CameraResize>()->HudRects();
            EXPECT_GE(hud.size(), 10u) << at;
            for (const glm::vec4& r : hud) {
                const bool apart = r.x + r.z <= board.x || board.x + board.z <= r.x || r.y + r.w <= board.y ||
                                   board.y + board.w <= r.y;
                EXPECT_TRUE(apart) << at << ": a HUD element at " << r.x << "," << r.y << " " << r.z << "x" << r.w
                                   << " lies on the board";
            }
            NextCase();
        }
}

// A phone's notch and rounded corners: the board keeps inside the safe area with a margin.
TEST_F(DressingTest, BoardKeepsInsideTheSafeArea) {
    engine::Screen::Set(1080, 2340);
    engine::Screen::SetSafeArea({0, 60, 1080, 2200});
    ASSERT_TRUE(OpenShipped("Beams"));
    harness->Frames(2);
    const glm::vec4 board = BoardOnScreen();
    EXPECT_GE(board.x, 20.f) << "cells reach the rounded edge";
    EXPECT_LE(board.x + board.z, 1060.f);
    EXPECT_GE(board.y, 60.f);
    EXPECT_LE(board.y + board.w, 2260.f);
}

// Boxed in after two moves right: the way back is a lit purple touch tile.
constexpr const char* kDeadEnd =
    R"({"levelDataBuffer":[2,2,2,2,2,2, 2,0,16,1,2,2, 2,1,2,2,2,2, 2,1,1,1,5,2, 2,2,2,2,2,2],)"
    R"("teleporterConnections":[],"name":"Dead End","levelWidth":6,"levelHeight":5})";

// The stuck notice says in words that no move is left, the undo and reset buttons glow, and a click on the
// notice or Space undoes (with the coin it costs, shown under the button beforehand).
TEST_F(DressingTest, StuckNoticeExplainsItselfAndUndoesOnAClickOrAKey) {
    SaveManager::Instance().CoinTransact(5);
    ASSERT_TRUE(Open("deadend", kDeadEnd));
    Player* token = Token();
    const int coins = SaveManager::Instance().Coins();
    EXPECT_EQ(Named("CoinsValue")->GetComponent<engine::Text>()->Value, DisplayCoins::CoinText(coins));
    EXPECT_EQ(Named("UndoCaption")->GetComponent<engine::Text>()->Value, "UNDO -1 COIN");
    for (int way = 0; way < 2; ++way) {
        harness->TapKey(engine::Key::D);
        harness->TapKey(engine::Key::D);
        GameObject* notice = token->cantMove1;
        ASSERT_TRUE(harness->RunUntil([&] { return notice->ActiveSelf(); }, 120)) << "stuck at x=" << token->x;
        harness->Frame();  // the glows follow the notice
        EXPECT_EQ(Named("CantMoveText")->GetComponent<engine::Text>()->Value, "No move possible");
        EXPECT_TRUE(Named("UndoGlow")->ActiveSelf());
        EXPECT_TRUE(Named("ResetGlow")->ActiveSelf());
        if (way == 0) {
            harness->Click(Centre(notice));
        } else {
            harness->TapKey(engine::Key::Space);
        }
        harness->Frames(2);
        EXPECT_EQ(token->x, 2) << (way ? "Space" : "a click") << " on the notice undoes one move";
        EXPECT_EQ(SaveManager::Instance().Coins(), coins - 1 - way);
        EXPECT_EQ(Named("CoinsValue")->GetComponent<engine::Text>()->Value, DisplayCoins::CoinText(coins - 1 - way));
        harness->TapKey(engine::Key::R);
        ASSERT_TRUE(harness->RunUntil([&] { return !notice->ActiveSelf(); }, 120));
        harness->Frame();
        EXPECT_FALSE(Named("UndoGlow")->ActiveSelf());
    }
    // With no coin left the undo is free, and says so.
    SaveManager::Instance().CoinTransact(-SaveManager::Instance().Coins());
    harness->TapKey(engine::Key::D);
    harness->TapKey(engine::Key::E);
    EXPECT_EQ(Named("UndoCaption")->GetComponent<engine::Text>()->Value, "UNDO (FREE)");
}

// A button lightens under the pointer, darkens while held, and looks as before once the pointer leaves.
TEST_F(DressingTest, ButtonsAnswerThePointerBeforeThePress) {
    ASSERT_TRUE(OpenShipped("Introduction"));
    auto* image = Named("ResetButton")->GetComponent<engine::Image>();
    const glm::vec4 idle = image->Color;
    engine::Input::SetMousePosition(Centre(Named("ResetButton")));
    harness->Frame();
    const glm::vec4 hover = image->Color;
    EXPECT_NE(hover, idle);
    engine::Input::SetMouseButton(0, true);
    harness->Frame();
    EXPECT_LT(image->Color.r + image->Color.g + image->Color.b, hover.r + hover.g + hover.b);
    engine::Input::SetMouseButton(0, false);
    engine::Input::SetMousePosition({1.f, 600.f});
    harness->Frames(2);
    EXPECT_EQ(image->Color, idle);
}

// CIE L*a*b* of an sRGB colour, for the colour difference dE76.
glm::vec3 Lab(glm::vec3 c) {
    auto lin = [](float u) { return u <= 0.04045f ? u / 12.92f : std::pow((u + 0.055f) / 1.055f, 2.4f); };
    const glm::vec3 l(lin(c.r), lin(c.g), lin(c.b));
    const float x = (0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b) / 0.95047f;
    const float y = 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b;
    const float z = (0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
    return {116.f * f(y) - 16.f, 500.f * (f(x) - f(y)), 200.f * (f(y) - f(z))};
}

// The floor under the cycling light, over the whole cycle and every angle the light can strike it at, stays
// clearly apart from each touch colour (dE76 at least 35, where the full-colour light came down to 26: purple
// tiles on a purple floor).
TEST_F(DressingTest, FloorDriftKeepsClearOfEveryTileColour) {
    ASSERT_TRUE(OpenShipped("Introduction"));
    auto* drift = engine::ActiveScene().FindObjectOfType<LerpLight>();
    ASSERT_NE(drift, nullptr);
    const auto material = engine::Resources::LoadMaterial("sprites/Materials/wall");
    ASSERT_NE(material, nullptr);
    const glm::vec3 floor(material->Color);
    const float intensity = drift->lightRef ? drift->lightRef->Intensity : 1.f;
    float worst = 1e9f;
    std::string where;
    for (int step = 0; step <= 200; ++step) {
        const glm::vec3 light(drift->ColorAt(float(step) / 200.f));
        for (float diffuse : {0.f, 0.5f, 1.f}) {
            // As the board's shader lights it: the ambient colour plus the light's, by the angle.
            const glm::vec3 lit = glm::min(floor * (light + light * intensity * diffuse), glm::vec3(1.f));
            for (int colour = 1; colour <= 4; ++colour) {
                const art::Rgba t = art::ColorOf(colour);
                const float dE = glm::length(Lab(lit) - Lab({t.r, t.g, t.b}));
                if (dE < worst) {
                    worst = dE;
                    where = "colour " + std::to_string(colour) + " at " + std::to_string(step / 2) + "% of the cycle";
                }
            }
        }
    }
    EXPECT_GE(worst, 35.f) << where;
}

// A colour drop that gives the token a new colour sends a ring of that colour out from it, which hides
// itself again in under a second; an undo that takes the colour back sends none.
TEST_F(DressingTest, ANewColourFromADropSplashesOnce) {
    std::vector<int> cells(15, int(TileID::wall));
    cells[6] = int(TileID::playerSpawn);
    cells[7] = int(TileID::dropGreen);
    cells[8] = int(TileID::normal);
    const nlohmann::json doc = {{"levelDataBuffer", cells}, {"teleporterConnections", nlohmann::json::array()},
                                {"name", "Splash"}, {"levelWidth", 5}, {"levelHeight", 3}};
    ASSERT_TRUE(Open("Splash", doc.dump()));
    GameObject* holder = Named("ColorSplash");
    ASSERT_NE(holder, nullptr);
    harness->Frames(30);
    EXPECT_FALSE(holder->ActiveSelf()) << "the token's own first colour is no splash";
    harness->TapKey(engine::Key::Right);
    ASSERT_TRUE(harness->RunUntil([&] { return holder->ActiveSelf(); }, 60));
    EXPECT_EQ(Token()->color, TouchColor::green);
    const art::Rgba green = art::ColorOf(int(TouchColor::green));
    EXPECT_EQ(glm::vec3(holder->GetComponentInChildren<engine::SpriteRenderer>()->Color), glm::vec3(green.r, green.g, green.b));
    EXPECT_TRUE(harness->RunUntil([&] { return !holder->ActiveSelf(); }, 60));
    harness->TapKey(engine::Key::E);
    EXPECT_FALSE(harness->RunUntil([&] { return holder->ActiveSelf(); }, 60));
    EXPECT_EQ(Token()->color, TouchColor::purple);
}

TEST_F(DressingTest, SceneGetsShapesLightAndTrail) {
    Settings::SetBackgroundShapesDisabled(false);
    ASSERT_TRUE(OpenShipped("Introduction"));
    auto* shapes = engine::ActiveScene().FindObjectOfType<BackgroundShapes>();
    ASSERT_NE(shapes, nullptr);
    EXPECT_GE(shapes->shapes.size(), 8u);
    for (GameObject* s : shapes->shapes) EXPECT_EQ(s->Parent(), shapes->GetGameObject());
    auto* light = engine::ActiveScene().FindObjectOfType<LerpLight>();
    ASSERT_NE(light, nullptr);
    EXPECT_NE(light->lightRef, nullptr);
    auto* trail = Token()->GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->Emitting);
    EXPECT_NEAR(trail->StartWidth, 0.32f / 9.f, 1e-6f);
}

}  // namespace
}  // namespace quorvel::test
