// Text measured with the real font as the renderer lays it out: lines broken at '\n' and at spaces to the
// box's width, and whether they fit the box.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/UI.h"
#include "platform/sdl/SdlText.h"

namespace quorvel::test {

inline std::vector<std::string> Wrap(platform::SdlText& font, const std::string& text, float px, float width, bool bold = false) {
    std::vector<std::string> lines;
    std::stringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::stringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && font.Measure(longer, px, bold).x > width) {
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

// The text's glyphs fit its box: no line wider, and all lines together no taller (a tenth of slack).
inline void ExpectFits(platform::SdlText& font, const engine::Text* text, const std::string& value, const std::string& what) {
    const auto* rt = text->GetGameObject()->GetComponent<engine::RectTransform>();
    const glm::vec4 r = rt->ScreenRect();
    const float px = text->FontSize * rt->GetCanvas()->ScaleFactor();
    const auto lines = Wrap(font, value, px, r.z, text->Bold);
    float height = 0.f;
    for (const std::string& line : lines) {
        const glm::vec2 size = font.Measure(line, px, text->Bold);
        EXPECT_LE(size.x, r.z + 0.5f) << what << ": \"" << line << "\"";
        height += size.y;
    }
    EXPECT_LE(height, r.w * 1.1f) << what << " takes " << lines.size() << " lines";
}

}  // namespace quorvel::test
