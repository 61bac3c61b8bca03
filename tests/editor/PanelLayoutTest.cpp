// The editor's panel as an author sees it at common window shapes, measured with the real font: every
// palette caption fits its entry, the panel's parts keep apart and on screen, the board stands beside them,
// a long solution wraps inside its box, and no text is too small to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "EditorFixture.h"
#include "engine/UI.h"
#include "game/editor/EditorWidgets.h"
#include "platform/sdl/SdlText.h"
#include "support/TextFit.h"

namespace quorvel::test {
namespace {

TEST(PaletteCaption, ReadsTheCatalogueNameInWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"playerSpawn", "Player spawn"},  {"wall", "Wall"},
        {"keyDoor", "Key door"},          {"touchBlue", "Touch blue"},
        {"touchDouble", "Double touch"},  {"touchDoublePurple", "Double purple"},
        {"touchDoubleGreenPurple", "Double green/purple"},
        {"doNotDraw", "Do not draw"},     {"", ""}};
    for (auto [name, caption] : cases) EXPECT_EQ(PaletteCaption(name), caption) << name;
}

TEST(SolutionText, GroupsFiveMovesAndCutsAVeryLongRoute) {
    EXPECT_EQ(SolutionText("UURDLRR"), "Solution: UURDL RR");
    EXPECT_EQ(SolutionText("UURDL"), "Solution: UURDL");
    const std::string route(400, 'D');
    const std::string text = SolutionText(route);
    EXPECT_EQ(text.rfind("Solution: DDDDD ", 0), 0u);
    EXPECT_NE(text.find(" ... (400 moves)"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'D'), 150);
    EXPECT_EQ(SolutionText(std::string(150, 'L')).find("moves"), std::string::npos);
}

class EditorPanel : public EditorScene {
protected:
    void TearDown() override {
        EditorDebugReadouts() = false;
        EditorScene::TearDown();
    }
};

// By name, shown or not.
engine::GameObject* Named(const std::string& name) {
    for (engine::GameObject* o : engine::ActiveScene().Objects())
        if (o->Name == name) return o;
    return nullptr;
}

bool Apart(const glm::vec4& a, const glm::vec4& b) {
    return a.x + a.z <= b.x + 0.5f || b.x + b.z <= a.x + 0.5f || a.y + a.w <= b.y + 0.5f || b.y + b.w <= a.y + 0.5f;
}

// A phone's pixels per logical pixel: the 540-pixel-wide window counts one, twice as many pixels two.
float PhoneDensity(int w, int h) { return w < h ? float(w) / 540.f : 0.f; }

// Portrait phones, a 4:3 and two wide screens: the window keeps its size, every part of the panel is on screen,
// apart from the others and legible, the board stands whole in the room left for it, a long solution wraps in
// its box, and on a phone every control is a finger high. The save, load and leave panels too.
TEST_F(EditorPanel, FitsEveryWindowShapeWithoutChangingTheWindow) {
    platform::SdlText font;
    std::string error;
    if (!font.Open(&error)) GTEST_SKIP() << "no font: " << error;
    const std::pair<int, int> sizes[] = {{540, 1170}, {1080, 2340}, {1024, 768}, {1280, 800}, {1600, 900}, {1920, 1080}};
    for (bool debug : {false, true})
        for (auto [w, h] : sizes) {
            EditorDebugReadouts() = debug;
            engine::Screen::Set(w, h);
            harness.LoadScene(SceneNames::Editor);
            harness.Frames(3);
            EXPECT_EQ(engine::Screen::Width(), w);
            EXPECT_EQ(engine::Screen::Height(), h);
            const std::string at = " at " + std::to_string(w) + "x" + std::to_string(h) + (debug ? " (debug)" : "");
            const float density = PhoneDensity(w, h);
            std::vector<std::pair<std::string, glm::vec4>> rects;
            auto* palette = engine::ActiveScene().FindObjectOfType<AllTileDisplay>(true);
            ASSERT_NE(palette, nullptr);
            for (engine::GameObject* entry : palette->tileContainer->Children()) {
                auto* caption = entry->GetComponentInChildren<engine::Text>();
                const glm::vec4 plate = entry->GetComponent<engine::RectTransform>()->ScreenRect();
                if (caption && caption->GetGameObject()->ActiveInHierarchy()) {
                    ExpectFits(font, caption, caption->Value, entry->Name + at);
                    const glm::vec4 box = caption->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
                    EXPECT_LE(box.x + box.z, plate.x + plate.z + 0.5f) << entry->Name << at;
                }
                rects.emplace_back(entry->Name, plate);
            }
            std::vector<const char*> names = {"BackButton", "Title", "SelectedTile", "VerifyButton", "ShowSolutionButton",
                                              "PlayButton", "UndoButton", "RedoButton", "DeleteLinksButton", "WidthField",
                                              "HeightField", "ResizeButton", "SaveButton", "LoadButton", "Help",
                                              "SizeMessage", "VerifyResult"};
            // The debug readouts only with the switch.
            engine::GameObject* cell = Named("CellUnderPointer");
            engine::GameObject* world = Named("PointerWorld");
            ASSERT_TRUE(cell && world);
            EXPECT_EQ(cell->GetComponent<engine::Text>()->IsActiveAndEnabled(), debug) << at;
            EXPECT_EQ(world->ActiveInHierarchy(), debug) << at;
            if (debug) names.insert(names.end(), {"CellUnderPointer", "PointerWorld"});
            for (const char* name : names) {
                engine::GameObject* o = Named(name);
                ASSERT_NE(o, nullptr) << name;
                rects.emplace_back(name, o->GetComponent<engine::RectTransform>()->ScreenRect());
            }
            for (engine::GameObject* o : engine::ActiveScene().Objects()) {
                auto* text = o->GetComponent<engine::Text>();
                auto* rt = o->GetComponent<engine::RectTransform>();
                // Every word is legible: no text drawn smaller than 12 pixels (15 on a phone); the panels count
                // too, shown or not (a hidden caption does not).
                const bool panelPart = rt && rt->GetCanvas() && rt->GetCanvas() != engine::ActiveScene().Find("Canvas")->GetComponent<engine::Canvas>();
                if (text && rt && rt->GetCanvas() && (o->ActiveInHierarchy() || panelPart))
                    EXPECT_GE(text->FontSize * rt->GetCanvas()->ScaleFactor(), density > 0.f ? 15.f * density : 12.f)
                        << o->Name << at;
                // A finger's height for every control of the panel on a phone.
                if (density > 0.f && o->GetComponent<engine::Button>() && o->ActiveInHierarchy())
                    EXPECT_GE(rt->ScreenRect().w, 48.f * density) << o->Name << at;
            }
            auto* readout = Named("SelectedTile")->GetComponent<engine::Text>();
            ExpectFits(font, readout, "Selected Tile: \ntouchDoubleGreenPurple", "SelectedTile" + at);
            auto* help = Named("Help")->GetComponent<engine::Text>();
            ExpectFits(font, help, help->Value, "Help" + at);
            auto* verdict = Named("VerifyResult")->GetComponent<engine::Text>();
            std::string route;
            for (int i = 0; i < 200; ++i) route += "UDLR"[i % 4];
            ExpectFits(font, verdict, SolutionText(std::string(200, 'D')), "a long solution" + at);
            ExpectFits(font, verdict, SolutionText(route), "a long mixed solution" + at);
            ExpectFits(font, verdict, "No answer within the search's bounds; the level may still be solvable", "a verdict" + at);

            for (size_t i = 0; i < rects.size(); ++i) {
                const glm::vec4 a = rects[i].second;
                EXPECT_GE(a.x, -0.5f) << rects[i].first << at;
                EXPECT_GE(a.y, -0.5f) << rects[i].first << at;
                EXPECT_LE(a.x + a.z, float(w) + 0.5f) << rects[i].first << at;
                EXPECT_LE(a.y + a.w, float(h) + 0.5f) << rects[i].first << at;
                for (size_t j = i + 1; j < rects.size(); ++j)
                    EXPECT_TRUE(Apart(a, rects[j].second)) << rects[i].first << " overlaps " << rects[j].first << at;
            }
            // The board with its wall tops (about a tenth beyond its box) lies whole on screen, clear of the
            // panel, and takes a fair share of the screen.
            const auto& board = Named("Board")->GetTransform();
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (float x : {-0.56f, 0.56f})
                for (float y : {-0.56f, 0.56f}) {
                    const glm::vec2 p(engine::Camera::Main()->WorldToScreenPoint(board.TransformPoint({x, y, 0.f})));
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
            const glm::vec4 seen{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            EXPECT_GE(lo.x, 0.f) << at;
            EXPECT_GE(lo.y, 0.f) << at;
            EXPECT_LE(hi.x, float(w)) << at;
            EXPECT_LE(hi.y, float(h)) << at;
            EXPECT_GT(seen.w, float(h) * 0.25f) << "the board is a stamp" << at;
            for (const auto& [name, r] : rects) EXPECT_TRUE(Apart(seen, r)) << "the board lies under " << name << at;

            // The panels over the board: on screen, their words fit, their buttons a finger high on a phone.
            for (const char* panelName : {"SavePanel", "LoadPanel", "LeavePanel"}) {
                engine::GameObject* panel = Named(panelName);
                ASSERT_NE(panel, nullptr) << panelName;
                panel->SetActive(true);
                if (std::string(panelName) == "LoadPanel") {
                    for (int i = 0; i < 30; ++i) std::ofstream(levels + "/level" + std::to_string(i) + ".txt") << "x";
                    panel->GetComponent<DisplayFiles>()->LoadAndDisplayFiles();
                }
                harness.Frames(2);
                std::vector<std::pair<std::string, glm::vec4>> inside;
                std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
                    if (!o->ActiveInHierarchy() || o->IsDestroyPending()) return;
                    auto* rt = o->GetComponent<engine::RectTransform>();
                    const glm::vec4 r = rt ? rt->ScreenRect() : glm::vec4(0.f);
                    if (rt && o != panel && rt->AnchorMin == rt->AnchorMax) {
                        EXPECT_GE(r.x, -0.5f) << o->Name << " of " << panelName << at;
                        EXPECT_GE(r.y, -0.5f) << o->Name << " of " << panelName << at;
                        EXPECT_LE(r.x + r.z, float(w) + 0.5f) << o->Name << " of " << panelName << at;
                        EXPECT_LE(r.y + r.w, float(h) + 0.5f) << o->Name << " of " << panelName << at;
                    }
                    if (auto* t = o->GetComponent<engine::Text>(); t && !t->Value.empty() && o->Name != "Caret")
                        ExpectFits(font, t, t->Value, o->Name + " of " + panelName + at);
                    if (o->GetComponent<engine::Button>()) {
                        if (density > 0.f) EXPECT_GE(r.w, 48.f * density) << o->Name << " of " << panelName << at;
                        inside.emplace_back(o->Name, r);
                    }
                    for (engine::GameObject* child : o->Children()) walk(child);
                };
                walk(panel);
                EXPECT_GE(inside.size(), 3u) << panelName << at;
                for (size_t i = 0; i < inside.size(); ++i)
                    for (size_t j = i + 1; j < inside.size(); ++j)
                        EXPECT_TRUE(Apart(inside[i].second, inside[j].second))
                            << inside[i].first << " overlaps " << inside[j].first << " in " << panelName << at;
                panel->SetActive(false);
            }
        }
}

}  // namespace
}  // namespace quorvel::test
