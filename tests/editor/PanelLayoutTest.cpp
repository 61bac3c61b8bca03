// The editor's panel as an author sees it at common window shapes, measured with the real font: every
// palette caption fits its entry, the panel's parts keep apart and on screen, the board stands beside them,
// a long solution wraps inside its box, and no text is too small to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "EditorFixture.h"
#include "engine/UI.h"
#include "game/editor/EditorWidgets.h"
#include "platform/sdl/SdlText.h"

namespace quorvel::test {
namespace {

// Lines as the renderer breaks them: at '\n', and at spaces to the box's width.
std::vector<std::string> Wrap(platform::SdlText& font, const std::string& text, float px, float width) {
    std::vector<std::string> lines;
    std::stringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::stringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && font.Measure(longer, px, false).x > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// The text's glyphs fit its box: no line wider, and all lines together no taller.
void ExpectFits(platform::SdlText& font, const engine::Text* text, const std::string& value, const std::string& what) {
    const auto* rt = text->GetGameObject()->GetComponent<engine::RectTransform>();
    const glm::vec4 r = rt->ScreenRect();
    const float px = text->FontSize * rt->GetCanvas()->ScaleFactor();
    const auto lines = Wrap(font, value, px, r.z);
    float height = 0.f;
    for (const std::string& line : lines) {
        const glm::vec2 size = font.Measure(line, px, false);
        EXPECT_LE(size.x, r.z + 0.5f) << what << ": \"" << line << "\"";
        height += size.y;
    }
    EXPECT_LE(height, r.w * 1.1f) << what << " takes " << lines.size() << " lines";
}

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

class EditorPanel : public EditorScene {};

TEST_F(EditorPanel, FitsAndKeepsApartBesideTheBoardAtCommonWindowShapes) {
    platform::SdlText font;
    std::string error;
    if (!font.Open(&error)) GTEST_SKIP() << "no font: " << error;
    const std::pair<int, int> sizes[] = {{1280, 800}, {1600, 900}, {1920, 1080}, {1024, 768}};
    for (auto [w, h] : sizes) {
        engine::Screen::Set(w, h);
        harness.LoadScene(SceneNames::Editor);
        harness.Frames(3);
        const std::string at = " at " + std::to_string(w) + "x" + std::to_string(h);
        std::vector<std::pair<std::string, glm::vec4>> rects;
        auto* palette = engine::ActiveScene().FindObjectOfType<AllTileDisplay>(true);
        ASSERT_NE(palette, nullptr);
        for (engine::GameObject* entry : palette->tileContainer->Children()) {
            auto* caption = entry->GetComponentInChildren<engine::Text>();
            ASSERT_NE(caption, nullptr);
            ExpectFits(font, caption, caption->Value, entry->Name + at);
            // The caption ends inside its plate.
            const glm::vec4 plate = entry->GetComponent<engine::RectTransform>()->ScreenRect();
            const glm::vec4 box = caption->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_LE(box.x + box.z, plate.x + plate.z + 0.5f) << entry->Name << at;
            rects.emplace_back(entry->Name, plate);
        }
        for (const char* name : {"Title", "SelectedTile", "CellUnderPointer", "PointerWorld", "VerifyButton",
                                 "ShowSolutionButton", "PlayButton", "UndoButton", "RedoButton", "DeleteLinksButton",
                                 "WidthField", "HeightField", "ResizeButton", "SaveButton", "LoadButton", "Help",
                                 "SizeMessage", "VerifyResult"}) {
            engine::GameObject* o = engine::ActiveScene().Find(name);
            ASSERT_NE(o, nullptr) << name;
            rects.emplace_back(name, o->GetComponent<engine::RectTransform>()->ScreenRect());
        }
        // Every word of the panel is legible: no text drawn smaller than 12 pixels, on a 4:3 screen too.
        // The save and load panels count too, shown or not.
        for (engine::GameObject* o : engine::ActiveScene().Objects()) {
            auto* text = o->GetComponent<engine::Text>();
            auto* rt = o->GetComponent<engine::RectTransform>();
            if (text && rt && rt->GetCanvas()) EXPECT_GE(text->FontSize * rt->GetCanvas()->ScaleFactor(), 12.f) << o->Name << at;
        }
        auto* readout = engine::ActiveScene().Find("SelectedTile")->GetComponent<engine::Text>();
        ExpectFits(font, readout, "Selected Tile: \ntouchDoubleGreenPurple", "SelectedTile" + at);
        auto* help = engine::ActiveScene().Find("Help")->GetComponent<engine::Text>();
        ExpectFits(font, help, help->Value, "Help" + at);
        // The longest solution shown, in the widest letters a route has.
        auto* verdict = engine::ActiveScene().Find("VerifyResult")->GetComponent<engine::Text>();
        std::string route;
        for (int i = 0; i < 200; ++i) route += "UDLR"[i % 4];
        ExpectFits(font, verdict, SolutionText(std::string(200, 'D')), "a long solution" + at);
        ExpectFits(font, verdict, SolutionText(route), "a long mixed solution" + at);

        float panelRight = 0.f;
        for (size_t i = 0; i < rects.size(); ++i) {
            const glm::vec4 a = rects[i].second;
            EXPECT_GE(a.x, 0.f) << rects[i].first << at;
            EXPECT_GE(a.y, 0.f) << rects[i].first << at;
            EXPECT_LE(a.y + a.w, float(h) + 0.5f) << rects[i].first << at;
            panelRight = std::max(panelRight, a.x + a.z);
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const glm::vec4 b = rects[j].second;
                const bool apart = a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
                EXPECT_TRUE(apart) << rects[i].first << " overlaps " << rects[j].first << at;
            }
        }
        // The board with its wall tops (about a tenth beyond its box) lies whole on screen, right of the panel.
        const auto& board = engine::ActiveScene().Find("Board")->GetTransform();
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (float x : {-0.56f, 0.56f})
            for (float y : {-0.56f, 0.56f}) {
                const glm::vec2 p(engine::Camera::Main()->WorldToScreenPoint(board.TransformPoint({x, y, 0.f})));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        EXPECT_GT(lo.x, panelRight) << "the board starts right of the panel" << at;
        EXPECT_GE(lo.y, 0.f) << at;
        EXPECT_LE(hi.x, float(w)) << at;
        EXPECT_LE(hi.y, float(h)) << at;
    }
}

}  // namespace
}  // namespace quorvel::test
