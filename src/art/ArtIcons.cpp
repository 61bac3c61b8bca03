// Draws the menu pictures: button glyphs, economy icons, panels and the drifting background shapes.
#include "art/ArtIcons.h"

#include <cairo.h>

#include <cmath>

namespace quorvel::art {

namespace {

const Rgba kWhite = palette::white;

void Stroke(cairo_t* cr, double width, const Rgba& c = palette::white) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, c);
    cairo_stroke(cr);
}

void Fill(cairo_t* cr, const Rgba& c = palette::white) {
    SetColor(cr, c);
    cairo_fill(cr);
}

void DrawCoin(cairo_t* cr) {
    cairo_arc(cr, 0.5, 0.5, 0.42, 0, 2 * M_PI);
    FillRadial(cr, 0.4, 0.35, 0.6, palette::gold.Lighter(0.45f), palette::gold.Darker(0.2f));
    cairo_arc(cr, 0.5, 0.5, 0.32, 0, 2 * M_PI);
    Stroke(cr, 0.04, palette::gold.Darker(0.35f));
    Star(cr, 0.5, 0.5, 0.17, 0.075, 5, 0);
    Fill(cr, palette::gold.Lighter(0.5f));
}

void DrawPresent(cairo_t* cr) {
    RoundedRect(cr, 0.14, 0.42, 0.72, 0.48, 0.04);
    FillVertical(cr, 0.42, 0.9, palette::pink.Lighter(0.1f), palette::pink.Darker(0.2f));
    RoundedRect(cr, 0.1, 0.3, 0.8, 0.16, 0.04);
    Fill(cr, palette::pink.Lighter(0.2f));
    cairo_rectangle(cr, 0.44, 0.3, 0.12, 0.6);
    Fill(cr, palette::gold);
    // Bow.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 0.5, 0.3);
        cairo_curve_to(cr, 0.5 + side * 0.1, 0.08, 0.5 + side * 0.3, 0.14, 0.5 + side * 0.06, 0.3);
        cairo_close_path(cr);
        Fill(cr, palette::gold.Lighter(0.2f));
    }
}

void DrawLock(cairo_t* cr) {
    cairo_arc(cr, 0.5, 0.42, 0.18, M_PI, 2 * M_PI);
    Stroke(cr, 0.08, palette::neutral);
    RoundedRect(cr, 0.22, 0.42, 0.56, 0.44, 0.08);
    FillVertical(cr, 0.42, 0.86, palette::gold.Lighter(0.2f), palette::gold.Darker(0.3f));
    cairo_arc(cr, 0.5, 0.6, 0.06, 0, 2 * M_PI);
    Fill(cr, palette::ink);
    cairo_rectangle(cr, 0.475, 0.62, 0.05, 0.12);
    Fill(cr, palette::ink);
}

void DrawNewIcon(cairo_t* cr) {
    Star(cr, 0.5, 0.5, 0.44, 0.3, 10, 0);
    Fill(cr, palette::danger);
    Star(cr, 0.5, 0.5, 0.16, 0.07, 5, 0);
    Fill(cr);
}

void DrawBuyMark(cairo_t* cr) {
    DrawCoin(cr);
    cairo_arc(cr, 0.76, 0.76, 0.2, 0, 2 * M_PI);
    Fill(cr, palette::green.Darker(0.2f));
    cairo_move_to(cr, 0.66, 0.76);
    cairo_line_to(cr, 0.86, 0.76);
    cairo_move_to(cr, 0.76, 0.66);
    cairo_line_to(cr, 0.76, 0.86);
    Stroke(cr, 0.05);
}

void DrawCross(cairo_t* cr) {
    cairo_move_to(cr, 0.22, 0.22);
    cairo_line_to(cr, 0.78, 0.78);
    cairo_move_to(cr, 0.78, 0.22);
    cairo_line_to(cr, 0.22, 0.78);
    Stroke(cr, 0.13);
}

void DrawCheck(cairo_t* cr) {
    cairo_move_to(cr, 0.2, 0.52);
    cairo_line_to(cr, 0.42, 0.74);
    cairo_line_to(cr, 0.82, 0.28);
    Stroke(cr, 0.12);
}

void DrawPlay(cairo_t* cr) {
    cairo_move_to(cr, 0.3, 0.18);
    cairo_line_to(cr, 0.82, 0.5);
    cairo_line_to(cr, 0.3, 0.82);
    cairo_close_path(cr);
    Fill(cr);
}

void DrawPause(cairo_t* cr) {
    RoundedRect(cr, 0.24, 0.18, 0.17, 0.64, 0.04);
    RoundedRect(cr, 0.59, 0.18, 0.17, 0.64, 0.04);
    Fill(cr);
}

// A circular arrow, clockwise: reset (mirrored, it turns the other way).
void DrawCircleArrow(cairo_t* cr, bool mirrored) {
    cairo_save(cr);
    if (mirrored) {
        cairo_translate(cr, 1, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_arc(cr, 0.5, 0.52, 0.28, -M_PI * 0.35, M_PI * 1.25);
    Stroke(cr, 0.1);
    const double a = -M_PI * 0.35;
    const double hx = 0.5 + 0.28 * std::cos(a), hy = 0.52 + 0.28 * std::sin(a);
    cairo_move_to(cr, hx - 0.16, hy - 0.06);
    cairo_line_to(cr, hx + 0.08, hy - 0.18);
    cairo_line_to(cr, hx + 0.1, hy + 0.12);
    cairo_close_path(cr);
    Fill(cr);
    cairo_restore(cr);
}

// Undo: a hooked arrow turning back to the left, unlike reset's closed circle.
void DrawUndoArrow(cairo_t* cr) {
    cairo_move_to(cr, 0.36, 0.36);
    cairo_line_to(cr, 0.58, 0.36);
    cairo_arc(cr, 0.58, 0.56, 0.2, -M_PI * 0.5, M_PI * 0.5);
    cairo_line_to(cr, 0.3, 0.76);
    Stroke(cr, 0.1);
    cairo_move_to(cr, 0.14, 0.36);
    cairo_line_to(cr, 0.38, 0.16);
    cairo_line_to(cr, 0.38, 0.56);
    cairo_close_path(cr);
    Fill(cr);
}

void DrawArrow(cairo_t* cr, bool left) {
    cairo_save(cr);
    if (left) {
        cairo_translate(cr, 1, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, 0.36, 0.18);
    cairo_line_to(cr, 0.68, 0.5);
    cairo_line_to(cr, 0.36, 0.82);
    Stroke(cr, 0.13);
    cairo_restore(cr);
}

void DrawHome(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.14);
    cairo_line_to(cr, 0.88, 0.5);
    cairo_line_to(cr, 0.78, 0.5);
    cairo_line_to(cr, 0.78, 0.86);
    cairo_line_to(cr, 0.58, 0.86);
    cairo_line_to(cr, 0.58, 0.64);
    cairo_line_to(cr, 0.42, 0.64);
    cairo_line_to(cr, 0.42, 0.86);
    cairo_line_to(cr, 0.22, 0.86);
    cairo_line_to(cr, 0.22, 0.5);
    cairo_line_to(cr, 0.12, 0.5);
    cairo_close_path(cr);
    Fill(cr);
}

void DrawSettings(cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    const int teeth = 8;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        const double t = 2 * M_PI * i / (teeth * 4);
        const double r = (i % 4 < 2) ? 0.42 : 0.32;
        cairo_line_to(cr, 0.5 + r * std::sin(t), 0.5 - r * std::cos(t));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.5, 0.5, 0.13, 0, 2 * M_PI);
    Fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void DrawSpeaker(cairo_t* cr) {
    cairo_move_to(cr, 0.14, 0.38);
    cairo_line_to(cr, 0.3, 0.38);
    cairo_line_to(cr, 0.5, 0.2);
    cairo_line_to(cr, 0.5, 0.8);
    cairo_line_to(cr, 0.3, 0.62);
    cairo_line_to(cr, 0.14, 0.62);
    cairo_close_path(cr);
    Fill(cr);
    for (double r : {0.14, 0.26}) {
        cairo_arc(cr, 0.52, 0.5, r, -M_PI / 4, M_PI / 4);
        Stroke(cr, 0.06);
    }
}

void DrawMusic(cairo_t* cr) {
    cairo_move_to(cr, 0.36, 0.72);
    cairo_line_to(cr, 0.36, 0.22);
    cairo_line_to(cr, 0.78, 0.14);
    cairo_line_to(cr, 0.78, 0.64);
    Stroke(cr, 0.07);
    cairo_arc(cr, 0.27, 0.72, 0.11, 0, 2 * M_PI);
    Fill(cr);
    cairo_arc(cr, 0.69, 0.64, 0.11, 0, 2 * M_PI);
    Fill(cr);
}

void DrawTrophy(cairo_t* cr) {
    cairo_move_to(cr, 0.26, 0.16);
    cairo_line_to(cr, 0.74, 0.16);
    cairo_curve_to(cr, 0.74, 0.5, 0.62, 0.58, 0.5, 0.6);
    cairo_curve_to(cr, 0.38, 0.58, 0.26, 0.5, 0.26, 0.16);
    cairo_close_path(cr);
    Fill(cr);
    for (int side : {-1, 1}) {
        cairo_arc(cr, 0.5 + side * 0.26, 0.3, 0.1, 0, 2 * M_PI);
        Stroke(cr, 0.05);
    }
    cairo_rectangle(cr, 0.45, 0.58, 0.1, 0.16);
    cairo_rectangle(cr, 0.3, 0.74, 0.4, 0.1);
    Fill(cr);
}

void DrawLeaderboard(cairo_t* cr) {
    cairo_rectangle(cr, 0.14, 0.5, 0.22, 0.36);
    cairo_rectangle(cr, 0.39, 0.26, 0.22, 0.6);
    cairo_rectangle(cr, 0.64, 0.4, 0.22, 0.46);
    Fill(cr);
}

void DrawStar(cairo_t* cr) {
    Star(cr, 0.5, 0.53, 0.42, 0.18, 5, 0);
    Fill(cr);
}

void DrawChat(cairo_t* cr) {
    RoundedRect(cr, 0.12, 0.16, 0.76, 0.52, 0.14);
    cairo_move_to(cr, 0.3, 0.6);
    cairo_line_to(cr, 0.26, 0.86);
    cairo_line_to(cr, 0.5, 0.64);
    Fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 0.32 + i * 0.18, 0.42, 0.05, 0, 2 * M_PI);
        Fill(cr, palette::ink);
    }
}

void DrawEditor(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_rotate(cr, M_PI / 4);
    RoundedRect(cr, -0.09, -0.42, 0.18, 0.62, 0.03);
    Fill(cr);
    cairo_move_to(cr, -0.09, 0.26);
    cairo_line_to(cr, 0.09, 0.26);
    cairo_line_to(cr, 0, 0.42);
    cairo_close_path(cr);
    Fill(cr);
    cairo_restore(cr);
}

void DrawSave(cairo_t* cr) {
    RoundedRect(cr, 0.16, 0.16, 0.68, 0.68, 0.06);
    Fill(cr);
    cairo_rectangle(cr, 0.3, 0.16, 0.36, 0.2);
    Fill(cr, palette::ink);
    cairo_rectangle(cr, 0.28, 0.54, 0.44, 0.24);
    Fill(cr, palette::ink);
}

void DrawLoad(cairo_t* cr) {
    cairo_move_to(cr, 0.12, 0.3);
    cairo_line_to(cr, 0.4, 0.3);
    cairo_line_to(cr, 0.48, 0.38);
    cairo_line_to(cr, 0.88, 0.38);
    cairo_line_to(cr, 0.88, 0.82);
    cairo_line_to(cr, 0.12, 0.82);
    cairo_close_path(cr);
    Fill(cr);
}

void DrawPanel(cairo_t* cr) {
    RoundedRect(cr, 0.02, 0.02, 0.96, 0.96, 0.18);
    Fill(cr);
}

void DrawButton(cairo_t* cr) {
    RoundedRect(cr, 0.02, 0.02, 0.96, 0.96, 0.3);
    FillVertical(cr, 0.02, 0.98, palette::white, Rgba{0.86f, 0.87f, 0.92f});
}

void DrawCursor(cairo_t* cr) {
    // Tip at the centre, so that placing the picture on the pointer's world point is exact.
    cairo_move_to(cr, 0.5, 0.5);
    cairo_line_to(cr, 0.5, 0.92);
    cairo_line_to(cr, 0.6, 0.8);
    cairo_line_to(cr, 0.7, 0.98);
    cairo_line_to(cr, 0.76, 0.95);
    cairo_line_to(cr, 0.67, 0.78);
    cairo_line_to(cr, 0.82, 0.78);
    cairo_close_path(cr);
    SetColor(cr, kWhite);
    cairo_fill_preserve(cr);
    Stroke(cr, 0.025, palette::ink);
}

void DrawShape(cairo_t* cr, int which) {
    switch (which) {
        case 0:
            cairo_arc(cr, 0.5, 0.5, 0.44, 0, 2 * M_PI);
            break;
        case 1:
            RegularPolygon(cr, 0.5, 0.56, 0.46, 3, 0);
            break;
        case 2:
            RoundedRect(cr, 0.1, 0.1, 0.8, 0.8, 0.06);
            break;
        case 3:
            RegularPolygon(cr, 0.5, 0.5, 0.44, 6, 0);
            break;
        case 4:
            cairo_arc(cr, 0.5, 0.5, 0.38, 0, 2 * M_PI);
            Stroke(cr, 0.1);
            return;
        case 5:
            RegularPolygon(cr, 0.5, 0.5, 0.44, 4, 0);
            break;
        default:
            Star(cr, 0.5, 0.52, 0.44, 0.2, 5, 0);
            break;
    }
    Fill(cr);
}

struct Entry {
    const char* name;
    void (*draw)(cairo_t*);
};

const Entry kIcons[] = {
    {"coin", DrawCoin},
    {"present", DrawPresent},
    {"lock", DrawLock},
    {"newIcon", DrawNewIcon},
    {"buyMark", DrawBuyMark},
    {"cross", DrawCross},
    {"check", DrawCheck},
    {"play", DrawPlay},
    {"pause", DrawPause},
    {"reset", [](cairo_t* cr) { DrawCircleArrow(cr, false); }},
    {"undo", DrawUndoArrow},
    {"arrowLeft", [](cairo_t* cr) { DrawArrow(cr, true); }},
    {"arrowRight", [](cairo_t* cr) { DrawArrow(cr, false); }},
    {"home", DrawHome},
    {"settings", DrawSettings},
    {"sound", DrawSpeaker},
    {"music", DrawMusic},
    {"trophy", DrawTrophy},
    {"leaderboard", DrawLeaderboard},
    {"star", DrawStar},
    {"chat", DrawChat},
    {"editor", DrawEditor},
    {"save", DrawSave},
    {"load", DrawLoad},
    {"panel", DrawPanel},
    {"button", DrawButton},
    {"shapeCircle", [](cairo_t* cr) { DrawShape(cr, 0); }},
    {"shapeTriangle", [](cairo_t* cr) { DrawShape(cr, 1); }},
    {"shapeSquare", [](cairo_t* cr) { DrawShape(cr, 2); }},
    {"shapeHexagon", [](cairo_t* cr) { DrawShape(cr, 3); }},
    {"shapeRing", [](cairo_t* cr) { DrawShape(cr, 4); }},
    {"shapeDiamond", [](cairo_t* cr) { DrawShape(cr, 5); }},
    {"shapeStar", [](cairo_t* cr) { DrawShape(cr, 6); }},
    {"cursor", DrawCursor},
    // The colours' own shapes in white, to be tinted: the menus mark each pack with one.
    {"markBlue", [](cairo_t* cr) { FillColorMark(cr, 1, 0.5, 0.5, 0.36, kWhite); }},
    {"markPink", [](cairo_t* cr) { FillColorMark(cr, 2, 0.5, 0.5, 0.36, kWhite); }},
    {"markGreen", [](cairo_t* cr) { FillColorMark(cr, 3, 0.5, 0.5, 0.36, kWhite); }},
    {"markPurple", [](cairo_t* cr) { FillColorMark(cr, 4, 0.5, 0.5, 0.36, kWhite); }},
};

}  // namespace

const std::vector<std::string>& IconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Entry& e : kIcons) n.emplace_back(e.name);
        return n;
    }();
    return names;
}

Atlas BuildIconAtlas(int pixels) {
    AtlasBuilder b("ui");
    for (const Entry& e : kIcons) {
        Canvas c(pixels, pixels);
        c.UnitSquare();
        e.draw(c.Cr());
        b.Add(e.name, c.Finish());
    }
    return b.Build();
}

}  // namespace quorvel::art
