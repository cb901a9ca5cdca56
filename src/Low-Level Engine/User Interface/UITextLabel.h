// A text label. Here with the least of it: the text it shows, set by SetText (marking the label
// dirty); wrapping, scrolling and drawing come with the labels.
#pragma once

#include "GEColor.h"
#include "UIControl.h"
#include "UWideString.h"

class UITextLabel : public UIControl
{
public:
    UITextLabel(unsigned long id, const GERectangle& rectangle, UIForm* form,
                unsigned long formIndex, unsigned long borderThickness)
        : UIControl(kUIKindTextLabel, id, rectangle, form, formIndex, borderThickness)
    {}

    virtual void SetText(const UWideString& text, bool redraw)
    {
        mText = text;
        if (redraw)
            SetDirty(true);
    }
    const UWideString& GetText() const { return mText; }
    // The colour the text is drawn in (the help popup's shadow takes it too).
    const GEColor& GetTextColor() const { return mTextColor; }
    void SetTextColor(const GEColor& colour) { mTextColor = colour; }

    void MouseLButtonDown() override {}
    void MouseLButtonUp() override {}
    void MouseMove(const GE2DPoint& point) override { (void)point; }
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

private:
    UWideString mText;
    GEColor mTextColor;
};
