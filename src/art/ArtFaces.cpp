// Draws the token's faces and bodies; every face is a few strokes so that it stays legible at small sizes.
#include "art/ArtFaces.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace quorvel::art {

namespace {

const Rgba kInk = palette::ink;

void Dot(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColor(cr, c);
    cairo_fill(cr);
}

void Eye(cairo_t* cr, double x, double y) {
    Dot(cr, x, y, 0.075, kInk);
    Dot(cr, x + 0.025, y - 0.025, 0.025, palette::white);
}

void Stroke(cairo_t* cr, double width, const Rgba& c = kInk) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, c);
    cairo_stroke(cr);
}

void Smile(cairo_t* cr, double width = 0.22, double depth = 0.1) {
    cairo_move_to(cr, 0.5 - width / 2, 0.62);
    cairo_curve_to(cr, 0.5 - width / 4, 0.62 + depth, 0.5 + width / 4, 0.62 + depth, 0.5 + width / 2, 0.62);
    Stroke(cr, 0.045);
}

void ClosedEye(cairo_t* cr, double x, double y, bool happy) {
    if (happy) {
        cairo_arc_negative(cr, x, y + 0.03, 0.06, 0, M_PI);
    } else {
        cairo_arc(cr, x, y - 0.03, 0.06, 0.2, M_PI - 0.2);
    }
    Stroke(cr, 0.04);
}

void Heart(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x, y + s * 0.9);
    cairo_curve_to(cr, x - s * 1.6, y - s * 0.2, x - s * 0.6, y - s * 1.2, x, y - s * 0.35);
    cairo_curve_to(cr, x + s * 0.6, y - s * 1.2, x + s * 1.6, y - s * 0.2, x, y + s * 0.9);
    cairo_close_path(cr);
    SetColor(cr, palette::danger);
    cairo_fill(cr);
}

void Cheeks(cairo_t* cr) {
    Dot(cr, 0.27, 0.58, 0.05, palette::pink.WithAlpha(0.45f));
    Dot(cr, 0.73, 0.58, 0.05, palette::pink.WithAlpha(0.45f));
}

void DrawFace(cairo_t* cr, int face) {
    const double lx = 0.36, rx = 0.64, ey = 0.42;
    switch (face) {
        case 0:  // content
            Eye(cr, lx, ey);
            Eye(cr, rx, ey);
            Smile(cr);
            break;
        case 1:  // wink
            Eye(cr, lx, ey);
            ClosedEye(cr, rx, ey, true);
            Smile(cr, 0.26, 0.12);
            break;
        case 2:  // surprised
            Eye(cr, lx, ey - 0.02);
            Eye(cr, rx, ey - 0.02);
            cairo_arc(cr, 0.5, 0.66, 0.065, 0, 2 * M_PI);
            Stroke(cr, 0.04);
            break;
        case 3:  // shades
            RoundedRect(cr, 0.24, 0.36, 0.22, 0.13, 0.05);
            RoundedRect(cr, 0.54, 0.36, 0.22, 0.13, 0.05);
            SetColor(cr, kInk);
            cairo_fill(cr);
            cairo_move_to(cr, 0.46, 0.40);
            cairo_line_to(cr, 0.54, 0.40);
            Stroke(cr, 0.03);
            cairo_move_to(cr, 0.42, 0.66);
            cairo_curve_to(cr, 0.5, 0.70, 0.56, 0.68, 0.62, 0.62);
            Stroke(cr, 0.04);
            break;
        case 4:  // in love
            Heart(cr, lx, ey, 0.075);
            Heart(cr, rx, ey, 0.075);
            Smile(cr, 0.28, 0.14);
            break;
        case 5:  // sleepy
            ClosedEye(cr, lx, ey, false);
            ClosedEye(cr, rx, ey, false);
            cairo_arc(cr, 0.5, 0.66, 0.035, 0, 2 * M_PI);
            Stroke(cr, 0.03);
            cairo_move_to(cr, 0.70, 0.18);
            cairo_line_to(cr, 0.80, 0.18);
            cairo_line_to(cr, 0.70, 0.28);
            cairo_line_to(cr, 0.80, 0.28);
            Stroke(cr, 0.03);
            break;
        case 6:  // grin
            Eye(cr, lx, ey);
            Eye(cr, rx, ey);
            cairo_move_to(cr, 0.34, 0.58);
            cairo_curve_to(cr, 0.38, 0.80, 0.62, 0.80, 0.66, 0.58);
            cairo_close_path(cr);
            SetColor(cr, kInk);
            cairo_fill_preserve(cr);
            Stroke(cr, 0.03);
            cairo_rectangle(cr, 0.38, 0.59, 0.24, 0.05);
            SetColor(cr, palette::white);
            cairo_fill(cr);
            break;
        case 7:  // tongue out
            Eye(cr, lx, ey);
            ClosedEye(cr, rx, ey, true);
            Smile(cr, 0.26, 0.08);
            cairo_arc(cr, 0.54, 0.69, 0.055, 0, M_PI);
            cairo_close_path(cr);
            SetColor(cr, palette::danger.Lighter(0.25f));
            cairo_fill(cr);
            break;
        case 8:  // cross
            Eye(cr, lx, ey + 0.02);
            Eye(cr, rx, ey + 0.02);
            cairo_move_to(cr, 0.26, 0.28);
            cairo_line_to(cr, 0.44, 0.34);
            cairo_move_to(cr, 0.74, 0.28);
            cairo_line_to(cr, 0.56, 0.34);
            Stroke(cr, 0.04);
            cairo_move_to(cr, 0.40, 0.68);
            cairo_curve_to(cr, 0.45, 0.63, 0.55, 0.63, 0.60, 0.68);
            Stroke(cr, 0.04);
            break;
        case 9:  // cat
            Dot(cr, lx, ey, 0.05, kInk);
            Dot(cr, rx, ey, 0.05, kInk);
            cairo_move_to(cr, 0.40, 0.60);
            cairo_curve_to(cr, 0.42, 0.66, 0.48, 0.66, 0.5, 0.60);
            cairo_curve_to(cr, 0.52, 0.66, 0.58, 0.66, 0.60, 0.60);
            Stroke(cr, 0.035);
            for (int side : {-1, 1}) {
                cairo_move_to(cr, 0.5 + side * 0.14, 0.56);
                cairo_line_to(cr, 0.5 + side * 0.30, 0.52);
                cairo_move_to(cr, 0.5 + side * 0.14, 0.60);
                cairo_line_to(cr, 0.5 + side * 0.30, 0.62);
            }
            Stroke(cr, 0.02);
            break;
        case 10:  // starry-eyed
            Star(cr, lx, ey, 0.09, 0.04, 5, 0);
            Star(cr, rx, ey, 0.09, 0.04, 5, 0);
            SetColor(cr, palette::gold.Darker(0.1f));
            cairo_fill_preserve(cr);
            Stroke(cr, 0.015);
            Smile(cr, 0.24, 0.12);
            Cheeks(cr);
            break;
        default:  // robot
            cairo_rectangle(cr, 0.28, 0.35, 0.14, 0.12);
            cairo_rectangle(cr, 0.58, 0.35, 0.14, 0.12);
            SetColor(cr, kInk);
            cairo_fill(cr);
            cairo_move_to(cr, 0.36, 0.64);
            for (int i = 1; i <= 6; ++i) cairo_line_to(cr, 0.36 + i * 0.047, (i % 2) ? 0.60 : 0.68);
            Stroke(cr, 0.03);
            cairo_move_to(cr, 0.5, 0.20);
            cairo_line_to(cr, 0.5, 0.10);
            Stroke(cr, 0.03);
            Dot(cr, 0.5, 0.09, 0.03, palette::danger);
            break;
    }
}

Image Paint(int w, int h, void (*draw)(cairo_t*, int), int arg) {
    Canvas c(w, h);
    cairo_scale(c.Cr(), w, h);
    draw(c.Cr(), arg);
    return c.Finish();
}

void DrawBody(cairo_t* cr, int colour) {
    const Rgba c = ColorOf(colour);
    // A round body on a clear background: the token is drawn as a flat picture over the board.
    cairo_arc(cr, 0.5, 0.5, 0.49, 0, 2 * M_PI);
    FillRadial(cr, 0.38, 0.34, 0.7, c.Lighter(0.45f), c.Darker(0.25f));
    cairo_arc(cr, 0.5, 0.5, 0.47, 0, 2 * M_PI);
    SetColor(cr, palette::white.WithAlpha(0.25f));
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
    // The colour's shape under the face, so the token's colour reads without telling hues apart.
    // Dark in a white rim, large enough to read on a phone.
    FillColorMark(cr, colour, 0.5, 0.83, 0.11, palette::white.WithAlpha(0.9f));
    FillColorMark(cr, colour, 0.5, 0.83, 0.085, palette::ink.WithAlpha(0.85f));
}

void DrawIndicator(cairo_t* cr, int) {
    cairo_arc(cr, 0.5, 0.5, 0.3, 0, 2 * M_PI);
    FillRadial(cr, 0.5, 0.5, 0.3, palette::white.WithAlpha(0.35f), palette::white.WithAlpha(0.05f));
    cairo_arc(cr, 0.5, 0.5, 0.3, 0, 2 * M_PI);
    SetColor(cr, palette::white.WithAlpha(0.8f));
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
}

// The stuck notice: a badge with a no-entry sign, for when no move is left (undo or reset helps).
void DrawStuck(cairo_t* cr, int) {
    cairo_scale(cr, 1, 2);  // drawn on a 2:1 canvas in units of its height
    cairo_scale(cr, 0.5, 0.5);
    RoundedRect(cr, 0.04, 0.08, 1.92, 0.84, 0.3);
    SetColor(cr, palette::danger);
    cairo_fill_preserve(cr);
    SetColor(cr, palette::white.WithAlpha(0.9f));
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    cairo_arc(cr, 0.5, 0.5, 0.26, 0, 2 * M_PI);
    SetColor(cr, palette::white);
    cairo_fill(cr);
    cairo_rectangle(cr, 0.34, 0.45, 0.32, 0.1);
    SetColor(cr, palette::danger);
    cairo_fill(cr);
    // Three dots: "nowhere to go".
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 1.05 + i * 0.28, 0.5, 0.08, 0, 2 * M_PI);
        SetColor(cr, palette::white);
        cairo_fill(cr);
    }
}

void DrawTrail(cairo_t* cr, int) {
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

Atlas BuildFaceAtlas(int pixels) {
    AtlasBuilder b("faces");
    for (int i = 0; i < FaceCount; ++i) b.Add("face" + std::to_string(i), Paint(pixels, pixels, DrawFace, i));
    return b.Build();
}

Atlas BuildPlayerAtlas(int pixels) {
    AtlasBuilder b("player");
    b.Add("playerPurple", Paint(pixels, pixels, DrawBody, 4));
    b.Add("playerGreen", Paint(pixels, pixels, DrawBody, 3));
    b.Add("playerBlue", Paint(pixels, pixels, DrawBody, 1));
    b.Add("playerPink", Paint(pixels, pixels, DrawBody, 2));
    b.Add("optionIndicator", Paint(pixels, pixels, DrawIndicator, 0));
    b.Add("cantMove1", Paint(pixels * 2, pixels, DrawStuck, 0));
    b.Add("trail", Paint(pixels, std::max(4, pixels / 8), DrawTrail, 0));
    return b.Build();
}

}  // namespace quorvel::art
