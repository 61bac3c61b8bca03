// Draws the tile pictures: touch tiles in every colour and state, push arrows, keys, doors, drops and
// markers.
#include "art/ArtTiles.h"

#include <cairo.h>

#include <cmath>
#include <functional>

namespace quorvel::art {

namespace {

using Draw = std::function<void(cairo_t*)>;

// Token colour numbers, as the game stores them.
constexpr int kOff = 0, kBlue = 1, kPink = 2, kGreen = 3, kPurple = 4;

Image Paint(int px, const Draw& draw) {
    Canvas c(px, px);
    c.UnitSquare();
    draw(c.Cr());
    return c.Finish();
}

// The common face of a touch tile: a rounded plate, filled when lit, always ringed in the solution colour.
void TouchPlate(cairo_t* cr, double x, double y, double w, double h, const Rgba& ring, const Rgba* fill) {
    const double r = 0.16;
    RoundedRect(cr, x, y, w, h, r);
    if (fill) {
        FillVertical(cr, y, y + h, fill->Lighter(0.25f), *fill);
    } else {
        SetColor(cr, palette::unlit);
        cairo_fill(cr);
    }
    RoundedRect(cr, x + 0.035, y + 0.035, w - 0.07, h - 0.07, r - 0.03);
    SetColor(cr, fill ? ring.Lighter(0.35f) : ring.WithAlpha(0.9f));
    cairo_set_line_width(cr, 0.06);
    cairo_stroke(cr);
}

void Sparkle(cairo_t* cr, double cx, double cy, double size, float alpha) {
    Star(cr, cx, cy, size, size * 0.28, 4, 0);
    SetColor(cr, palette::white.WithAlpha(alpha));
    cairo_fill(cr);
}

// A colour's shape on a lit fill: dark inside a white rim, so it reads on light and dark colours alike.
void LitMark(cairo_t* cr, int colour, double cx, double cy, double r) {
    FillColorMark(cr, colour, cx, cy, r * 1.3, palette::white.WithAlpha(0.9f));
    FillColorMark(cr, colour, cx, cy, r, palette::ink.WithAlpha(0.85f));
}

// Single touch tile: solution colour s, lit by colour c (kOff = dark).
void DrawTouchSingle(cairo_t* cr, int s, int c) {
    const Rgba ring = ColorOf(s);
    if (c == kOff) {
        // Dark: the shape of the colour it wants, so the need reads without telling hues apart.
        TouchPlate(cr, 0.06, 0.06, 0.88, 0.88, ring, nullptr);
        FillColorMark(cr, s, 0.5, 0.5, 0.13, ring.WithAlpha(0.7f));
        return;
    }
    const Rgba fill = ColorOf(c);
    TouchPlate(cr, 0.06, 0.06, 0.88, 0.88, ring, &fill);
    // Lit: the lighting colour's shape in a corner, so a wrong colour shows by shape as well; dark in a white
    // rim and big enough to read on a phone's small cells, on any of the four fills.
    LitMark(cr, c, 0.25, 0.25, 0.1);
    if (c == s) {
        Sparkle(cr, 0.5, 0.5, 0.16, 0.9f);
    } else {
        // Lit in the wrong colour: a small cross says this tile is not right yet.
        cairo_set_line_width(cr, 0.05);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 0.42, 0.42);
        cairo_line_to(cr, 0.58, 0.58);
        cairo_move_to(cr, 0.58, 0.42);
        cairo_line_to(cr, 0.42, 0.58);
        SetColor(cr, palette::ink.WithAlpha(0.55f));
        cairo_stroke(cr);
    }
}

// Double touch tile: left half colour c0, right half c1, each half lit or dark.
void DrawTouchDouble(cairo_t* cr, int c0, int c1, bool leftLit, bool rightLit) {
    const Rgba l = ColorOf(c0), r = ColorOf(c1);
    TouchPlate(cr, 0.06, 0.06, 0.42, 0.88, l, leftLit ? &l : nullptr);
    TouchPlate(cr, 0.52, 0.06, 0.42, 0.88, r, rightLit ? &r : nullptr);
    // Each half carries its colour's shape: outlined in colour while dark, white once lit.
    if (c0 != kOff) {
        if (leftLit) LitMark(cr, c0, 0.27, 0.24, 0.1);
        else FillColorMark(cr, c0, 0.27, 0.24, 0.1, l.WithAlpha(0.75f));
    }
    if (c1 != kOff) {
        if (rightLit) LitMark(cr, c1, 0.73, 0.24, 0.1);
        else FillColorMark(cr, c1, 0.73, 0.24, 0.1, r.WithAlpha(0.75f));
    }
    if (leftLit && rightLit) Sparkle(cr, 0.5, 0.5, 0.14, 0.9f);
}

// The colourless double tile, the same picture in every state.
void DrawTouchDoubleBlank(cairo_t* cr) {
    DrawTouchDouble(cr, kOff, kOff, false, false);
    cairo_set_line_width(cr, 0.03);
    SetColor(cr, palette::neutral.WithAlpha(0.6f));
    cairo_arc(cr, 0.27, 0.5, 0.07, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, 0.73, 0.5, 0.07, 0, 2 * M_PI);
    cairo_stroke(cr);
}

// An arrow pointing up; the other directions are quarter turns of it.
void DrawArrowUp(cairo_t* cr, bool lit) {
    RoundedRect(cr, 0.06, 0.06, 0.88, 0.88, 0.16);
    if (lit) {
        FillRadial(cr, 0.5, 0.45, 0.62, palette::gold.Lighter(0.2f).WithAlpha(0.55f),
                   palette::gold.Darker(0.4f).WithAlpha(0.35f));
    } else {
        SetColor(cr, palette::unlit.WithAlpha(0.85f));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 0.5, 0.14);
    cairo_line_to(cr, 0.82, 0.46);
    cairo_line_to(cr, 0.62, 0.46);
    cairo_line_to(cr, 0.62, 0.84);
    cairo_line_to(cr, 0.38, 0.84);
    cairo_line_to(cr, 0.38, 0.46);
    cairo_line_to(cr, 0.18, 0.46);
    cairo_close_path(cr);
    if (lit) {
        FillVertical(cr, 0.14, 0.84, palette::white, palette::gold);
    } else {
        SetColor(cr, palette::neutral.WithAlpha(0.45f));
        cairo_fill(cr);
    }
}

Image Arrow(int px, int quarterTurns, bool lit) {
    return RotateClockwise(Paint(px, [lit](cairo_t* cr) { DrawArrowUp(cr, lit); }), quarterTurns);
}

void DrawFloor(cairo_t* cr) {
    RoundedRect(cr, 0.02, 0.02, 0.96, 0.96, 0.06);
    FillVertical(cr, 0.02, 0.98, palette::floor.Lighter(0.08f), palette::floor);
}

void DrawBlock(cairo_t* cr, const Rgba& face) {
    RoundedRect(cr, 0.02, 0.02, 0.96, 0.96, 0.08);
    FillVertical(cr, 0.02, 0.98, face.Lighter(0.15f), face.Darker(0.2f));
    RoundedRect(cr, 0.12, 0.12, 0.76, 0.76, 0.06);
    SetColor(cr, face.Lighter(0.08f));
    cairo_fill(cr);
}

void DrawWall(cairo_t* cr) {
    DrawBlock(cr, palette::wall);
}

void DrawKey(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_rotate(cr, -M_PI / 4);
    cairo_translate(cr, -0.5, -0.5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, 0.3, 0.5, 0.17, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.3, 0.5, 0.075, 0, 2 * M_PI);
    cairo_rectangle(cr, 0.44, 0.46, 0.42, 0.08);
    cairo_rectangle(cr, 0.70, 0.54, 0.07, 0.12);
    cairo_rectangle(cr, 0.80, 0.54, 0.06, 0.09);
    FillVertical(cr, 0.3, 0.7, palette::gold.Lighter(0.3f), palette::gold.Darker(0.25f));
    cairo_restore(cr);
}

void DrawKeyDoor(cairo_t* cr) {
    DrawBlock(cr, Rgba{0.55f, 0.38f, 0.22f});
    // Keyhole.
    cairo_arc(cr, 0.5, 0.42, 0.09, 0, 2 * M_PI);
    cairo_move_to(cr, 0.45, 0.46);
    cairo_line_to(cr, 0.41, 0.68);
    cairo_line_to(cr, 0.59, 0.68);
    cairo_line_to(cr, 0.55, 0.46);
    cairo_close_path(cr);
    SetColor(cr, palette::ink);
    cairo_fill(cr);
    RoundedRect(cr, 0.12, 0.12, 0.76, 0.76, 0.06);
    SetColor(cr, palette::gold.WithAlpha(0.8f));
    cairo_set_line_width(cr, 0.035);
    cairo_stroke(cr);
}

void DrawGoal(cairo_t* cr) {
    cairo_arc(cr, 0.5, 0.5, 0.42, 0, 2 * M_PI);
    FillRadial(cr, 0.5, 0.5, 0.42, palette::gold.WithAlpha(0.6f), palette::gold.WithAlpha(0.0f));
    cairo_set_line_width(cr, 0.05);
    for (double r : {0.34, 0.22}) {
        cairo_arc(cr, 0.5, 0.5, r, 0, 2 * M_PI);
        SetColor(cr, palette::gold.Lighter(0.2f));
        cairo_stroke(cr);
    }
    Star(cr, 0.5, 0.5, 0.14, 0.06, 5, 0);
    SetColor(cr, palette::white);
    cairo_fill(cr);
}

void DrawTeleporter(cairo_t* cr) {
    cairo_arc(cr, 0.5, 0.5, 0.42, 0, 2 * M_PI);
    FillRadial(cr, 0.5, 0.5, 0.42, palette::highlight.WithAlpha(0.9f), palette::purple.WithAlpha(0.2f));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 0.045);
    // A swirl of three arcs.
    for (int i = 0; i < 3; ++i) {
        const double a = i * 2 * M_PI / 3;
        cairo_arc(cr, 0.5, 0.5, 0.16 + 0.07 * i, a, a + 2.6);
        cairo_new_sub_path(cr);
    }
    SetColor(cr, palette::white.WithAlpha(0.9f));
    cairo_stroke(cr);
    cairo_arc(cr, 0.5, 0.5, 0.07, 0, 2 * M_PI);
    SetColor(cr, palette::white);
    cairo_fill(cr);
}

void DrawSpawn(cairo_t* cr) {
    const double dash[] = {0.07, 0.05};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 0.04);
    cairo_arc(cr, 0.5, 0.5, 0.34, 0, 2 * M_PI);
    SetColor(cr, palette::neutral.WithAlpha(0.55f));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_arc(cr, 0.5, 0.5, 0.1, 0, 2 * M_PI);
    SetColor(cr, palette::purple.WithAlpha(0.6f));
    cairo_fill(cr);
}

void DrawTouchReturn(cairo_t* cr) {
    cairo_set_line_width(cr, 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, 0.5, 0.52, 0.24, -M_PI * 0.1, M_PI * 1.4);
    SetColor(cr, palette::neutral.WithAlpha(0.7f));
    cairo_stroke(cr);
    // Arrow head at the arc's start.
    const double a = -M_PI * 0.1;
    const double hx = 0.5 + 0.24 * std::cos(a), hy = 0.52 + 0.24 * std::sin(a);
    cairo_move_to(cr, hx - 0.11, hy - 0.02);
    cairo_line_to(cr, hx + 0.03, hy - 0.13);
    cairo_line_to(cr, hx + 0.08, hy + 0.06);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void DrawTouchDoor(cairo_t* cr) {
    DrawBlock(cr, Rgba{0.30f, 0.30f, 0.42f});
    const int colours[] = {kBlue, kPink, kGreen, kPurple};
    for (int i = 0; i < 4; ++i) {
        const double cx = 0.36 + 0.28 * (i % 2), cy = 0.36 + 0.28 * (i / 2);
        cairo_arc(cr, cx, cy, 0.09, 0, 2 * M_PI);
        SetColor(cr, ColorOf(colours[i]));
        cairo_fill(cr);
    }
}

void DrawDrop(cairo_t* cr, int colour) {
    const Rgba c = ColorOf(colour);
    cairo_move_to(cr, 0.5, 0.12);
    cairo_curve_to(cr, 0.62, 0.32, 0.78, 0.44, 0.78, 0.6);
    cairo_arc(cr, 0.5, 0.6, 0.28, 0, M_PI);
    cairo_curve_to(cr, 0.22, 0.44, 0.38, 0.32, 0.5, 0.12);
    cairo_close_path(cr);
    FillVertical(cr, 0.12, 0.88, c.Lighter(0.35f), c.Darker(0.1f));
    FillColorMark(cr, colour, 0.5, 0.62, 0.1, palette::white.WithAlpha(0.75f));
}

void DrawDoNotDraw(cairo_t* cr) {
    RoundedRect(cr, 0.06, 0.06, 0.88, 0.88, 0.1);
    SetColor(cr, palette::neutral.WithAlpha(0.25f));
    cairo_fill_preserve(cr);
    SetColor(cr, palette::danger.WithAlpha(0.8f));
    cairo_set_line_width(cr, 0.04);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.25, 0.25);
    cairo_line_to(cr, 0.75, 0.75);
    cairo_move_to(cr, 0.75, 0.25);
    cairo_line_to(cr, 0.25, 0.75);
    cairo_stroke(cr);
}

struct DoubleKind {
    const char* name;
    int left;
    int right;
};

// The double touch kinds with their (left, right) solution colours.
constexpr DoubleKind kDoubles[] = {
    {"touchDoublePurple", kPurple, kPurple},     {"touchDoublePink", kPink, kPink},
    {"touchDoubleGreen", kGreen, kGreen},        {"touchDoubleBlue", kBlue, kBlue},
    {"touchDoubleBlueGreen", kBlue, kGreen},     {"touchDoubleBluePurple", kBlue, kPurple},
    {"touchDoubleGreenPurple", kGreen, kPurple}, {"touchDoublePinkGreen", kPink, kGreen},
    {"touchDoublePinkBlue", kPink, kBlue},       {"touchDoublePurplePink", kPurple, kPink},
};

constexpr int kSolutionColours[] = {kBlue, kPink, kGreen, kPurple};

struct Named {
    std::string name;
    Draw draw;
    int quarterTurns = -1;  // >= 0: an arrow turned this far, lit or dark
    bool lit = false;
};

std::vector<Named> TileAtlasEntries() {
    std::vector<Named> out;
    const char* launch[] = {"launchUpLit", "launchRightLit", "launchDownLit", "launchLeftLit"};
    for (int i = 0; i < 4; ++i) out.push_back({launch[i], nullptr, i, true});
    for (int s : kSolutionColours) {
        const std::string base = std::string("touch") + ColorTitle(s);
        for (int c : {kBlue, kPink, kGreen, kPurple}) {
            const std::string name = c == s ? base : base + ColorTitle(c);
            out.push_back({name, [s, c](cairo_t* cr) { DrawTouchSingle(cr, s, c); }});
        }
        out.push_back({base + "Unlit", [s](cairo_t* cr) { DrawTouchSingle(cr, s, kOff); }});
    }
    out.push_back({"touchDouble", DrawTouchDoubleBlank});
    for (const DoubleKind& k : kDoubles) {
        const int l = k.left, r = k.right;
        const std::string n = k.name;
        out.push_back({n + "Unlit", [l, r](cairo_t* cr) { DrawTouchDouble(cr, l, r, false, false); }});
        out.push_back({n + "Left", [l, r](cairo_t* cr) { DrawTouchDouble(cr, l, r, true, false); }});
        // A one-colour double always shows its left picture when half lit, so it has no right picture.
        if (l != r)
            out.push_back({n + "Right", [l, r](cairo_t* cr) { DrawTouchDouble(cr, l, r, false, true); }});
        out.push_back({n, [l, r](cairo_t* cr) { DrawTouchDouble(cr, l, r, true, true); }});
    }
    return out;
}

Image Render(const Named& e, int px) {
    if (e.quarterTurns >= 0) return Arrow(px, e.quarterTurns, e.lit);
    return Paint(px, e.draw);
}

}  // namespace

const std::vector<std::string>& TileKindNames() {
    static const std::vector<std::string> names = {"playerSpawn",
                                                   "normal",
                                                   "wall",
                                                   "key",
                                                   "keyDoor",
                                                   "goal",
                                                   "teleporter",
                                                   "pushDown",
                                                   "pushLeft",
                                                   "pushRight",
                                                   "pushUp",
                                                   "touch",
                                                   "touchDoor",
                                                   "touchBlue",
                                                   "touchGreen",
                                                   "touchPink",
                                                   "touchPurple",
                                                   "dropBlue",
                                                   "dropGreen",
                                                   "dropPink",
                                                   "dropPurple",
                                                   "touchReturn",
                                                   "touchDouble",
                                                   "touchDoublePurple",
                                                   "touchDoublePink",
                                                   "touchDoubleGreen",
                                                   "touchDoubleBlue",
                                                   "touchDoubleBlueGreen",
                                                   "touchDoubleBluePurple",
                                                   "touchDoubleGreenPurple",
                                                   "touchDoublePinkGreen",
                                                   "touchDoublePinkBlue",
                                                   "touchDoublePurplePink",
                                                   "doNotDraw"};
    return names;
}

std::vector<std::string> TileAtlasNames() {
    std::vector<std::string> names;
    for (const Named& e : TileAtlasEntries()) names.push_back(e.name);
    return names;
}

Atlas BuildTileAtlas(int cellPixels) {
    AtlasBuilder b("tiles");
    for (const Named& e : TileAtlasEntries()) b.Add(e.name, Render(e, cellPixels));
    return b.Build();
}

Atlas BuildTileTemplateAtlas(int cellPixels) {
    const int px = cellPixels;
    AtlasBuilder b("Prefabs/tiles");
    auto add = [&](const char* name, const Draw& d) { b.Add(name, Paint(px, d)); };
    add("playerSpawn", DrawSpawn);
    add("normal", DrawFloor);
    add("wall", DrawWall);
    add("key", DrawKey);
    add("keyDoor", DrawKeyDoor);
    add("goal", DrawGoal);
    add("teleporter", DrawTeleporter);
    // Push kinds show their dark arrow until the token arrives.
    b.Add("pushDown", Arrow(px, 2, false));
    b.Add("pushLeft", Arrow(px, 3, false));
    b.Add("pushRight", Arrow(px, 1, false));
    b.Add("pushUp", Arrow(px, 0, false));
    add("touch", [](cairo_t* cr) { DrawTouchSingle(cr, kOff, kOff); });
    add("touchDoor", DrawTouchDoor);
    // Touch kinds show their dark picture, in the kind-name order green before pink.
    add("touchBlue", [](cairo_t* cr) { DrawTouchSingle(cr, kBlue, kOff); });
    add("touchGreen", [](cairo_t* cr) { DrawTouchSingle(cr, kGreen, kOff); });
    add("touchPink", [](cairo_t* cr) { DrawTouchSingle(cr, kPink, kOff); });
    add("touchPurple", [](cairo_t* cr) { DrawTouchSingle(cr, kPurple, kOff); });
    add("dropBlue", [](cairo_t* cr) { DrawDrop(cr, kBlue); });
    add("dropGreen", [](cairo_t* cr) { DrawDrop(cr, kGreen); });
    add("dropPink", [](cairo_t* cr) { DrawDrop(cr, kPink); });
    add("dropPurple", [](cairo_t* cr) { DrawDrop(cr, kPurple); });
    add("touchReturn", DrawTouchReturn);
    add("touchDouble", DrawTouchDoubleBlank);
    for (const DoubleKind& k : kDoubles) {
        const int l = k.left, r = k.right;
        add(k.name, [l, r](cairo_t* cr) { DrawTouchDouble(cr, l, r, false, false); });
    }
    add("doNotDraw", DrawDoNotDraw);
    return b.Build();
}

}  // namespace quorvel::art
