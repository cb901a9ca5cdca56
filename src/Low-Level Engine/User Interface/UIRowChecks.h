// The checks of one row of an interface table before anything is sized or placed from it. A table
// from a mod or a downloaded map may hold any bytes; a row whose counts, offsets, borders, string
// ranges, colours, opacities or sizes lie outside what the interface can use is left out (it
// reads as an unused row, an empty slot at its index) and its reader reports it. The limits
// below are far beyond every designed screen and every table the game ships.
#pragma once

#include <cstdint>
#include <string>

#include "UIDbRecords.h"

// The limits a row's values are checked against.
struct UIRowLimits
{
    static constexpr uint32_t kFormControls = 4096;     // control slots of a form
    static constexpr uint32_t kFormGroups = 1024;       // entity groups of a form
    static constexpr float kOffset = 65536.0f;          // anchor offsets, either way
    static constexpr uint32_t kDesignedSide = 65536;    // a form's designed sides, pixels
    static constexpr int32_t kSourceCoordinate = 65536; // source rectangle edges, either way
    static constexpr int32_t kBorder = 256;             // a control's border, pixels
    static constexpr int32_t kChars = 65536;            // the longest text of an edit or combo box
    static constexpr int64_t kTexts = 4096;             // texts of one item list (end - begin + 1)
    static constexpr uint32_t kColorComponent = 255;    // a colour component
    static constexpr uint32_t kFontSize = 512;          // a font's size, design pixels
};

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
