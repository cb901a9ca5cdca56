// The keyboard's 121 keys in their fixed row order (rising code order): each with its code (the PC
// keyboard's set-1 scan code, plus 128 for keys with the extended prefix) and its word in the
// built-in text table, where row i is text firstKeyNameId + i.
#pragma once

struct ISKeyRow
{
    unsigned long mCode;
    const char* mText;
};

constexpr unsigned long kISKeyRowCount = 121;
extern const ISKeyRow kISKeyRows[kISKeyRowCount];

// The codes that stand for either Control, either Shift and either Alt key, and their two keys.
constexpr unsigned long kISEitherControl = 224;
constexpr unsigned long kISEitherShift = 225;
constexpr unsigned long kISEitherAlt = 226;
// The highest code that changes the modifier mask.
constexpr unsigned long kISLastModifyingCode = 220;

// Modifier mask bits.
constexpr unsigned long kISShift = 1;
constexpr unsigned long kISControl = 2;
constexpr unsigned long kISAlt = 4;
// The modifier class of a code: shift, control, alt or 0.
unsigned long ISModifierClass(unsigned long code);
