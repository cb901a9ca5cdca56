// The checks of one row of an interface table before anything is sized or placed from it. A table
// from a mod or a downloaded map may hold any bytes; a row whose counts, offsets, borders, string
// ranges, colours, opacities or sizes lie outside what the interface can use is left out (it
// reads as an unused row, an empty slot at its index) and its reader reports it. The limits
// below are far beyond every designed screen and every table the game ships.
#pragma once

#include <cstdint>
#include <string>

#include "UIDbRecords.h"

// Control slots and entity groups of a form of the forms table.
constexpr uint32_t kUIMaxFormControls = 4096;
constexpr uint32_t kUIMaxFormGroups = 1024;
// Anchor offsets of forms and controls (pixels, or fractions of the screen), in either direction.
constexpr float kUIMaxRowOffset = 65536.0f;
// Designed screen sides of a form, in pixels.
constexpr uint32_t kUIMaxDesignedSide = 65536;
// Pixel coordinates of a control's source rectangles in its textures, in either direction.
constexpr int32_t kUIMaxSourceCoordinate = 65536;
// A control's border, in pixels.
constexpr int32_t kUIMaxBorder = 256;
// The longest text of an edit or combo box, in characters.
constexpr int32_t kUIMaxRowChars = 65536;
// Texts of one control's item list (string range end - begin + 1).
constexpr int64_t kUIMaxRowTexts = 4096;
// A colour component of a row.
constexpr uint32_t kUIMaxColorComponent = 255;
// A font's size at the design resolution, in pixels.
constexpr uint32_t kUIMaxFontSize = 512;

// Why a row cannot be used, or "" when it can. Rows that their reader skips anyway (a form id of
// 0 or less, a negative control id, a font without a name) are not looked at.
std::string UIRowFault(const UIDbDataForms& row);
std::string UIRowFault(const UIDbControl& row);
std::string UIRowFault(const UIDbDataFonts& row);
// Backgrounds are checked when each is made (UIBackgroundTable::CreateBackground); events and hot
// keys name rows, ids and keys that are looked up, never followed unchecked.
inline std::string UIRowFault(const UIDbDataBackgrounds&)
{
    return std::string();
}
inline std::string UIRowFault(const UIDbDataEvents&)
{
    return std::string();
}
inline std::string UIRowFault(const UIDbDataHotKeys&)
{
    return std::string();
}

// Makes a row read as one its reader skips.
void UIMarkRowUnused(UIDbDataForms& row);
void UIMarkRowUnused(UIDbControl& row);
void UIMarkRowUnused(UIDbDataFonts& row);
inline void UIMarkRowUnused(UIDbDataBackgrounds& row)
{
    row.mName[0] = 0;
}
inline void UIMarkRowUnused(UIDbDataEvents& row)
{
    row.mEventID = -1;
}
inline void UIMarkRowUnused(UIDbDataHotKeys& row)
{
    row.mID = -1;
}

// Whether a control type shows its string range's first id as a number (edit boxes of digits and
// numeric labels) instead of naming texts with the range.
bool UIRowShowsNumber(uint32_t controlType);
