// The texts that the player reads on the generated screens' controls, by the built-in text ids,
// and the places of those controls, wide enough for their texts at 640 x 480 and at 1280 x 1024.
#pragma once

#include <cstdint>
#include <vector>

#include "VHInterfaceRoot.h"

namespace VHControlTexts {

// A control of a form (by its form and slot) with its text (-1: the row's own, which the screen
// replaces) and, when mLeft is not below 0, its edges in fractions of its form.
struct ControlText
{
    long mForm;
    uint32_t mSlot;
    long mText;
    double mLeft;
    double mTop;
    double mRight;
    double mBottom;
};

std::vector<ControlText> ControlTexts();

// The row of the controls table gets its text and its place when ControlTexts names its form and
// slot; other rows stay as they are.
void Apply(VHInterfaceRoot::Row& row);

} // namespace VHControlTexts
