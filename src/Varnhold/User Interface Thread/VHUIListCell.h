// One cell of a list box row drawn in columns: the text placed at the cell's top-left corner and
// clipped to the column and the row.
#pragma once

#include "GEText.h"
#include "UIForm.h"
#include "UWideString.h"

class UIControl;

inline void VHDrawListCell(UIForm* const form, UIControl* const control, GEText& text,
                           const UWideString& value, const float left, const float right,
                           const float top, const float bottom)
{
    if (form == nullptr || value.IsEmpty())
        return;
    text.mText = value;
    text.mLocation = GE2DPoint(left, top);
    form->DrawClippedText(GERectangle::FromEdges(left, top, right, bottom), &text, control);
}
