/*
 * Draws the frames, arrows, check and radio marks, tabs and close cross of the plain look from
 * single lines, rectangles and arcs in colour-scheme entries. Most routines move the graphics to
 * the given position through a scoped helper and then work in local coordinates; the arrow and the
 * tab do not. Edges are built by overdrawing, so changing the order of the calls changes the
 * corners. Each routine leaves the current colour changed.
 */
#include "MSGraphicsUtil.h"

#include "Graphics.h"

#include <cctype>

namespace QORAPI {

namespace {

// Translates the graphics to (x, y) for the lifetime of the object.
class Origin
{
public:
    // Holds only a reference to the graphics, so it must not outlive them. The destructor undoes
    // the shift on every way out, including the early returns below.
    Origin(Graphics& g, const int x, const int y) : mG(g), mX(x), mY(y) { mG.Translate(x, y); }
    ~Origin() { mG.Translate(-mX, -mY); }
    Origin(const Origin&) = delete;
    Origin& operator=(const Origin&) = delete;

private:
    Graphics& mG;
    int mX;
    int mY;
};

// A single pixel in scheme entry index (the current colour is left as it is).
void Pixel(Graphics& g, const int x, const int y, const int index)
{
    g.SetPixel(x, y, g.GetStandardColor(index));
}

} // namespace

void LobbyDraw3DFrame(Graphics& g, const int x, const int y, const int w, const int h,
                      const bool sunken)
{
    Origin origin(g, x, y);
    g.SetSysColor(kColor3DHilight);
    // The highlight goes round the whole outline first; the dark lines then replace two of its
    // sides, top and left when sunken, right and bottom when raised. The inner ring follows one
    // pixel in.
    g.DrawRect(0, 0, w, h);
    g.SetSysColor(kColor3DDarkShadow);
    if (sunken) {
        g.DrawLine(0, 0, w - 1, 0);
        g.DrawLine(0, 0, 0, h - 1);
        g.SetSysColor(kColor3DFace);
        g.DrawLine(w - 2, 1, w - 2, h - 2);
        g.DrawLine(w - 2, h - 2, 2, h - 2);
        g.SetSysColor(kColor3DShadow);
        g.DrawLine(1, 1, w - 2, 1);
        g.DrawLine(1, 1, 1, h - 2);
    } else {
        g.DrawLine(w - 1, 0, w - 1, h - 1);
        g.DrawLine(0, h - 1, w - 1, h - 1);
        g.SetSysColor(kColor3DShadow);
        g.DrawLine(1, h - 2, w - 2, h - 2);
        g.DrawLine(w - 2, h - 2, w - 2, 1);
    }
}

void LobbyDrawFrame(Graphics& g, const int x, const int y, const int w, const int h,
                    const bool flat)
{
    Origin origin(g, x, y);
    if (flat) {
        g.SetSysColor(kColor3DShadow);
        g.DrawRect(0, 0, w, h);
        return;
    }
    // Unlike the flat outline, the raised form leaves most of the outermost top and left edges
    // unpainted, so the background set by the caller shows there.
    g.SetSysColor(kColor3DDarkShadow);
    g.DrawLine(w - 1, 0, w - 1, h - 1);
    g.DrawLine(0, h - 1, w - 1, h - 1);
    g.SetSysColor(kColor3DHilight);
    g.DrawLine(1, 1, 1, h - 2);
    g.DrawLine(1, 1, w - 2, 1);
    g.SetSysColor(kColor3DShadow);
    g.DrawLine(1, h - 2, w - 2, h - 2);
    g.DrawLine(w - 2, h - 2, w - 2, 1);
}

// The last argument is unnamed and has no effect: the frame comes out sunken whatever is passed.
void MSGraphicsUtil::DrawFrame3(Graphics& g, const int x, const int y, const int w, const int h,
                                bool)
{
    Origin origin(g, x, y);
    g.SetSysColor(kColor3DDarkShadow);
    g.DrawRect(0, 0, w, h);
    // The highlight overwrites the right and bottom sides of the dark outline, corners included,
    // so it has to come second.
    g.SetSysColor(kColor3DHilight);
    g.DrawLine(w - 1, 0, w - 1, h - 1);
    g.DrawLine(0, h - 1, w - 1, h - 1);
    g.SetSysColor(kColor3DShadow);
    g.DrawLine(1, 1, w - 2, 1);
    g.DrawLine(1, 1, 1, h - 2);
    g.SetSysColor(kColor3DFace);
    g.DrawLine(w - 2, 1, w - 2, h - 2);
    g.DrawLine(1, h - 2, w - 2, h - 2);
}

void MSGraphicsUtil::DrawArrow(Graphics& g, const Direction d, int, int, const int w, const int h,
                               const bool disabled)
{
    // The position arguments are not used, so the caller must already have translated the graphics
    // to the arrow's area. In an area of 16 x 18 the centre is (8, 9) whatever position is passed.
    const int cx = w / 2;
    const int cy = h / 2;
    const int glyph = disabled ? kColorGrayText : kColorButtonText;
    g.SetSysColor(glyph);
    switch (d) {
    case kDirectionLeft:
        // Four columns of 1, 3, 5 and 7 pixels form the arrow, its tip at the left. When disabled,
        // the highlight is the tallest column shifted by one pixel right and down.
        g.DrawLine(cx - 2, cy, cx - 2, cy);
        g.DrawLine(cx - 1, cy - 1, cx - 1, cy + 1);
        g.DrawLine(cx, cy - 2, cx, cy + 2);
        g.DrawLine(cx + 1, cy - 3, cx + 1, cy + 3);
        if (disabled) {
            g.SetSysColor(kColor3DHilight);
            g.DrawLine(cx + 2, cy - 2, cx + 2, cy + 4);
        }
        break;
    case kDirectionRight:
        // Runs from the tip leftwards: with the centre at (8, 9) the first column is x = 9 and one
        // pixel tall, the last is x = 6 and covers rows 6 to 12.
        for (int i = 0; i < 4; ++i) {
            const int col = cx + 1 - i;
            g.DrawLine(col, cy - i, col, cy + i);
            // The engraved highlight runs down below the first three columns.
            if (disabled && i < 3) {
                g.SetSysColor(kColor3DHilight);
                g.DrawLine(col, cy + i + 1, col, cy + i + 2);
                // The next pass draws its column in the glyph colour, so that colour has to be put
                // back.
                g.SetSysColor(glyph);
            }
        }
        if (disabled) {
            // This is the tip's pixel shifted by one right and down, which the loop does not draw.
            Pixel(g, cx + 2, cy + 1, kColor3DHilight);
        }
        break;
    case kDirectionUp:
        g.DrawLine(cx, cy - 2, cx, cy - 2);
        g.DrawLine(cx - 1, cy - 1, cx + 1, cy - 1);
        g.DrawLine(cx - 2, cy, cx + 2, cy);
        g.DrawLine(cx - 3, cy + 1, cx + 3, cy + 1);
        if (disabled) {
            g.SetSysColor(kColor3DHilight);
            g.DrawLine(cx - 2, cy + 2, cx + 4, cy + 2);
        }
        break;
    case kDirectionDown:
        // The rows shrink from 7 pixels to 1: with the centre at (8, 9) the first covers x = 5 to
        // 11 in row 7, the last only x = 8 in row 10.
        for (int i = 0; i < 4; ++i) {
            const int row = cy - 2 + i;
            const int end = cx + 3 - i;
            g.DrawLine(cx - 3 + i, row, end, row);
            // Rows two to four get the highlight just past their right end.
            if (disabled && i >= 1) {
                g.SetSysColor(kColor3DHilight);
                g.DrawLine(end + 1, row, end + 2, row);
                g.SetSysColor(glyph);
            }
        }
        if (disabled) {
            Pixel(g, cx + 1, cy + 2, kColor3DHilight);
        }
        break;
    default: break;
    }
}

// A pressed box is filled with the face colour instead of the field colour. The two edge rings are
// drawn over the fill, and the tick comes last.
void MSGraphicsUtil::DrawCheck(Graphics& g, const int x, const int y, const int w, const int h,
                               const bool pressed, const bool checked)
{
    Origin origin(g, x, y);
    g.SetSysColor(pressed ? kColor3DFace : kColorBack);
    g.FillRect(0, 0, w, h);
    g.SetSysColor(kColor3DShadow);
    g.DrawLine(0, 0, w - 1, 0);
    g.DrawLine(0, 0, 0, h - 1);
    g.SetSysColor(kColor3DHilight);
    g.DrawLine(w - 1, 0, w - 1, h - 1);
    g.DrawLine(0, h - 1, w - 1, h - 1);
    g.SetSysColor(kColor3DDarkShadow);
    g.DrawLine(1, 1, w - 2, 1);
    g.DrawLine(1, 1, 1, h - 2);
    g.SetSysColor(kColor3DFace);
    g.DrawLine(w - 2, 1, w - 2, h - 2);
    g.DrawLine(1, h - 2, w - 2, h - 2);
    if (!checked)
        return;
    g.SetSysColor(kColorText);
    // The tick is seven columns of three pixels each, from x = 3 to 9. For a height of 13, m is 6
    // and the columns start at rows 5, 6, 7, 6, 5, 4 and 3. Only its vertical position follows the
    // size; its shape and x positions are fixed.
    const int m = h / 2;
    static const int kStarts[7] = {-1, 0, 1, 0, -1, -2, -3};
    for (int i = 0; i < 7; ++i) {
        const int sx = 3 + i;
        const int sy = m + kStarts[i];
        g.DrawLine(sx, sy, sx, sy + 2);
    }
}

void MSGraphicsUtil::DrawRadio(Graphics& g, const int x, const int y, const int w, const int h,
                               const bool pressed, const bool checked)
{
    Origin origin(g, x, y);
    g.SetSysColor(pressed ? kColor3DFace : kColorBack);
    g.FillEllipse(0, 0, w, h);
    g.SetSysColor(kColor3DShadow);
    // Each ring is two arcs, a dark and a light one; the second ring is inset by one pixel, so its
    // width and height are 2 smaller.
    g.DrawArc(0, 0, w, h, 45, 180);
    g.SetSysColor(kColor3DDarkShadow);
    g.DrawArc(1, 1, w - 2, h - 2, 45, 180);
    g.SetSysColor(kColor3DHilight);
    g.DrawArc(0, 0, w, h, 235, 180);
    g.SetSysColor(kColor3DFace);
    g.DrawArc(1, 1, w - 2, h - 2, 235, 180);
    if (checked) {
        g.SetSysColor(kColorText);
        // The dot stays 4 x 4 at any size: a mark of 12 x 12 puts it at (4, 4).
        g.FillEllipse(w / 2 - 2, h / 2 - 2, 4, 4);
    }
}

// Takes edges rather than a size, with right and bottom just past the last pixel. For 0, 0, 60, 20
// the highlight runs down x = 0, the shadow down x = 58 and the dark line down x = 59. No line
// closes the bottom, so the tab runs on into whatever is below it.
void MSGraphicsUtil::DrawTab(Graphics& g, const int left, const int top, const int right,
                             const int bottom)
{
    g.SetSysColor(kColor3DFace);
    g.FillRect(left, top + 2, right - left, bottom - top - 2);
    g.DrawLine(left + 2, top + 1, right - 1, top + 1);
    g.DrawLine(left + 1, top + 2, right - 1, top + 2);
    g.SetSysColor(kColor3DHilight);
    g.DrawLine(left, top + 2, left, bottom - 1);
    // Single pixels at the two upper corners join the top line to the sides, which start two rows
    // lower, and so give the corners their cut look.
    Pixel(g, left + 1, top + 1, kColor3DHilight);
    g.DrawLine(left + 2, top, right - 2, top);
    g.SetSysColor(kColor3DShadow);
    g.DrawLine(right - 2, top + 2, right - 2, bottom - 1);
    g.SetSysColor(kColor3DDarkShadow);
    Pixel(g, right - 2, top + 1, kColor3DDarkShadow);
    g.DrawLine(right - 1, top + 2, right - 1, bottom - 1);
}

void MSGraphicsUtil::DrawCloseX(Graphics& g, const int x, const int y, const int w, const int h)
{
    Origin origin(g, x, y);
    g.SetSysColor(kColorButtonText);
    const int cx = w / 2;
    const int cy = h / 2;
    // Each pass draws two-pixel strokes in one upper and one lower row, moving in towards the
    // middle. For 16 x 16 the first pass uses rows 4 and 11 at x = 4 to 5 and 10 to 11; in the
    // last, rows 7 and 8, both strokes fall on x = 7 to 8.
    for (int k = 0; k < 4; ++k) {
        for (const int row : {cy - 4 + k, cy + 3 - k}) {
            g.DrawLine(cx - 4 + k, row, cx - 3 + k, row);
            g.DrawLine(cx + 2 - k, row, cx + 3 - k, row);
        }
    }
}

} // namespace QORAPI
