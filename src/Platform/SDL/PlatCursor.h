// Mouse cursors: the system shapes and colour cursors made from the game's images, scaled for
// dense screens. Cursor images are 32-bit ARGB words (alpha in bits 24-31, blue in bits 0-7),
// rows of width words with nothing between them.
#pragma once

#include <cstdint>

struct PlatCursor;

enum PlatCursorShape : int32_t
{
    kPlatCursorArrow = 0,
    kPlatCursorHand = 1,
    kPlatCursorText = 2,
    kPlatCursorResizeEastWest = 3,
    kPlatCursorResizeNorthSouth = 4,
    kPlatCursorMove = 5,
};

void PlatCursorShow(int show);
int PlatCursorIsShown();
PlatCursor* PlatCursorGetCurrent();
// Makes the cursor current; null selects the default cursor.
void PlatCursorSet(PlatCursor* cursor);
void PlatCursorDestroy(PlatCursor* cursor);
// Makes the system cursor of the shape current (any unknown shape is the arrow); 1 when set.
int PlatCursorSetSystem(int32_t shape);
// A colour cursor, or null with the window system's last error set.
PlatCursor* PlatCursorCreate(const uint32_t* pixels, int32_t width, int32_t height, int32_t hotX,
                             int32_t hotY);
// The size that PlatCursorScale makes: each side trunc(side x factor + 0.5), at least 1.
void PlatCursorScaledSize(int32_t width, int32_t height, int32_t* scaledWidth,
                          int32_t* scaledHeight, float factor);
// Premultiplied bilinear resampling into a destination of PlatCursorScaledSize.
void PlatCursorScale(const uint32_t* source, int32_t width, int32_t height, uint32_t* destination,
                     float factor);
PlatCursor* PlatCursorCreateScaled(const uint32_t* pixels, int32_t width, int32_t height,
                                   int32_t hotX, int32_t hotY, float factor);
