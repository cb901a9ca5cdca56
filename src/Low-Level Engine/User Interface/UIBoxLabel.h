// The text beside a check box's, three-state box's or radio button's box: a single-line label made
// with the first text and kept, while the text is empty, until the box goes. The copy on the
// graphics thread only reads it, so it is never deleted while the interface thread may be setting
// its text.
#pragma once

#include "ESResult.h"
#include "GERectangle.h"
#include "UWideString.h"

class GEFont;
class UIForm;
class UITextLabel;

class UIBoxLabel
{
public:
    UIBoxLabel() = default;
    ~UIBoxLabel();
    UIBoxLabel(const UIBoxLabel&) = delete;
    UIBoxLabel& operator=(const UIBoxLabel&) = delete;

    // An empty text hides the label; otherwise the label takes the text, made first (single line,
    // no border, on `rectangle`) when there is none.
    void SetText(const UWideString& text, GEFont* font, unsigned long id,
                 const GERectangle& rectangle, UIForm* form, unsigned long formIndex);
    // The label's right edge at its left + width.
    void ChangeWidth(float width);
    // A new rectangle and, when given, a new font.
    void ChangeFont(const GERectangle& rectangle, GEFont* font);
    void SetLocation(float left, float top);
    // The graphics thread's copy and drawing of the label in use.
    void CopyData();
    void DrawPolygons();
    ESResult DrawTextA();

    UITextLabel* GetLabel() const { return mLabel; }

private:
    UITextLabel* mLabel = nullptr;
    bool mHasText = false;
    // The copy's: the label is drawn.
    bool mDrawLabel = false;
};
