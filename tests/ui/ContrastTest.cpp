// Every text of every screen reads against what lies behind it: at least 4.5:1 (the WCAG ratio for body
// text), measured from the colours the scenes give, over the faces, panels and cards under the text (and
// the screen's background where they are translucent), at rest and with the pointer over a button.
#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/Platform.h"
#include "engine/Render.h"
#include "game/flow/GameManager.h"
#include "ui/MenuFixture.h"

namespace quorvel::test {
namespace {

float Channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(glm::vec3 c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }
float Ratio(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
glm::vec3 Over(glm::vec3 below, glm::vec4 top) { return below * (1.f - top.a) + glm::vec3(top) * top.a; }

// The plain faces under the text, nearest first: pictures (icons) are not backgrounds and are passed over.
// hovered: the one button whose face shows its hover colour.
glm::vec3 Behind(engine::GameObject* o, glm::vec3 screen, const engine::Button* hovered) {
    std::vector<glm::vec4> layers;
    for (; o; o = o->Parent()) {
        auto* image = o->GetComponent<engine::Image>();
        if (!image || image->SpriteImage || image->Color.a <= 0.f) continue;
        glm::vec4 c = image->Color;
        if (hovered && o->GetComponent<engine::Button>() == hovered) c = engine::Button::HoverColor(c, hovered->HoverTint);
        layers.push_back(c);
        if (c.a >= 0.999f) break;
    }
    glm::vec3 c = screen;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) c = Over(c, *it);
    return c;
}

std::string PathOf(engine::GameObject* o) {
    std::string path;
    for (; o; o = o->Parent()) path = "/" + o->Name + path;
    return path;
}

class Contrast : public MenuScene {
protected:
    // Every text in the scene, shown or hidden (panels, notices and cards count before they open).
    std::vector<std::string> Faults(const std::string& screen, int& measured) {
        std::vector<std::string> faults;
        measured = 0;
        glm::vec3 background{0.106f, 0.133f, 0.220f};
        if (auto* camera = engine::ActiveScene().FindObjectOfType<engine::Camera>(true)) background = camera->BackgroundColor;
        std::vector<const engine::Button*> buttons{nullptr};
        for (auto* b : engine::ActiveScene().FindObjectsOfType<engine::Button>(true)) buttons.push_back(b);
        for (auto* text : engine::ActiveScene().FindObjectsOfType<engine::Text>(true)) {
            if (text->Color.a <= 0.f) continue;  // a label that is not drawn
            engine::GameObject* o = text->GetGameObject();
            for (const engine::Button* hovered : buttons) {
                // Only the button the text lies on changes what is behind it.
                if (hovered) {
                    bool on = false;
                    for (engine::GameObject* a = o; a && !on; a = a->Parent()) on = a == hovered->GetGameObject();
                    if (!on) continue;
                }
                const glm::vec3 back = Behind(o, background, hovered);
                const glm::vec3 ink = Over(back, text->Color);
                const float ratio = Ratio(ink, back);
                ++measured;
                if (ratio < 4.5f) {
                    std::ostringstream line;
                    line << screen << PathOf(o) << " \"" << text->Value << "\"" << (hovered ? " (hovered)" : "")
                         << ": " << ratio << ":1";
                    faults.push_back(line.str());
                }
            }
        }
        return faults;
    }
};

TEST_F(Contrast, EveryTextOnEveryScreenReadsAtFourAndAHalfToOne) {
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    auto play = [this] {
        StartLevel(0);
        harness.Frames(2);
    };
    const Screen screens[] = {
        {SceneNames::MainMenu, [this] { Open(SceneNames::MainMenu); }},
        // A phone's menu has panels of its own (the question before the back button leaves the game).
        {"MainMenu on a phone", [this] {
             engine::Platform::SetMobile(true);
             Open(SceneNames::MainMenu);
             engine::Platform::SetMobile(false);
         }},
        {SceneNames::MobilePackSelect, [this] { Open(SceneNames::MobilePackSelect); }},
        {"Easy level choice", [this] { OpenLevelChoice(LevelPack::Easy); }},
        {"Bonus level choice", [this] { OpenLevelChoice(LevelPack::Bonus); }},
        {SceneNames::Settings, [this] { Open(SceneNames::Settings); }},
        {SceneNames::Faces, [this] { Open(SceneNames::Faces); }},
        {SceneNames::Achievements, [this] { Open(SceneNames::Achievements); }},
        {SceneNames::Leaderboards, [this] { Open(SceneNames::Leaderboards); }},
        {SceneNames::GameMobile, play},
        {SceneNames::Editor, [this] { Open(SceneNames::Editor); }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        s.open();
        int measured = 0;
        for (const std::string& fault : Faults(s.name, measured)) ADD_FAILURE() << fault;
        EXPECT_GT(measured, 5);  // the screen was there, with its labels
    }
}

// The measure itself: white on the old mint Continue fails, on its dark green it passes.
TEST(ContrastMeasure, KnownPairs) {
    EXPECT_NEAR(Ratio({1, 1, 1}, {0, 0, 0}), 21.f, 0.01f);
    EXPECT_NEAR(Ratio({1, 1, 1}, {1, 1, 1}), 1.f, 0.01f);
    EXPECT_LT(Ratio({1, 1, 1}, {0.33f, 0.93f, 0.69f}), 2.f);
}

}  // namespace
}  // namespace quorvel::test
