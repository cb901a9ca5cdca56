// The unit labels that the units layer draws over the finished scene on the graphics thread: a
// text object made for each label (the labels change every frame) and drawn by the form that owns
// the game view, so that the form's clipping keeps it off what lies above it.
#include "GEText.h"
#include "VHUIManager.h"

namespace {

GEText LabelText(const UWideString& text, GEFont* const font)
{
    GEText label(static_cast<unsigned long>(text.GetByteLength()) + 1, font);
    label.mText = text;
    label.mAlignment = kGETextCentred;
    label.mTransparentBackground = 1;
    label.ComputeTextExtent();
    return label;
}

} // namespace

void VHUIManager::DrawUnitLabel(const UWideString& text, GEFont* const font, const GEColor& color,
                                const GE2DPoint& at, const GERectangle& clip, const bool editor)
{
    UIForm* const form = editor ? mScenarioEditor : mMainGameForm;
    if (form == nullptr || font == nullptr)
        return;
    GEText label = LabelText(text, font);
    label.mColor = color;
    label.mLocation = at;
    form->DrawClippedText(clip, &label, nullptr);
}

float VHUIManager::UnitLabelHeight(const UWideString& text, GEFont* const font)
{
    if (font == nullptr)
        return 0.0f;
    const GEText label = LabelText(text, font);
    return label.mExtent.bottom - label.mExtent.top;
}
