// The plain look's painters: bevels, field frames, arrows, check and radio marks, tab outlines and
// the close cross, each an exact sequence of lines, pixels, fills and arcs in colour-scheme
// colours over the drawing front end. Functions that take x and y translate the graphics there
// for the call, so their coordinates are relative to (x, y).
#pragma once

#include <cstdint>
#include <string>

#include "Direction.h"

namespace QORAPI {

class Graphics;

// Two-pixel bevel, raised or sunken.
void LobbyDraw3DFrame(Graphics& g, int x, int y, int w, int h, bool sunken);
// Thin bevel (outer top and left edges left undrawn), or a flat shadow outline.
void LobbyDrawFrame(Graphics& g, int x, int y, int w, int h, bool flat);

class MSGraphicsUtil
{
public:
    // Sunken field frame; the flag has no effect.
    static void DrawFrame3(Graphics& g, int x, int y, int w, int h, bool flag);
    // Arrow glyph centred on (w/2, h/2) of the current origin; x and y have no effect.
    static void DrawArrow(Graphics& g, Direction d, int x, int y, int w, int h, bool disabled);
    static void DrawCheck(Graphics& g, int x, int y, int w, int h, bool pressed, bool checked);
    static void DrawRadio(Graphics& g, int x, int y, int w, int h, bool pressed, bool checked);
    // Right and bottom are exclusive edges; the bottom stays open to join the page below.
    static void DrawTab(Graphics& g, int left, int top, int right, int bottom);
    static void DrawCloseX(Graphics& g, int x, int y, int w, int h);
};

} // namespace QORAPI
