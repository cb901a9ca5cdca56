// The civilization builder's upgrade list on a form (control type 1011 of the interface tables):
// a text list of the toolkit that holds the builder's own list of lines (VHCBUIListBox) and shows
// it. The builder changes its lines through that list; every change is copied into the toolkit's
// lines, so that the pointer, the keys and the scroll bar work on what the builder holds, and a
// selection made on the control goes through the builder's rules (headings are passed over, a
// list that refuses selection keeps none). Each displayed line is drawn as the builder formats it:
// an upgrade's value and name on the left, its price on the right.
#pragma once

#include "GEText.h"
#include "UILBString.h"
#include "VHCBUIListBox.h"

class VHCBView;

class VHUICBListBox final : public UILBString
{
public:
    // The list of control `id`, whose lines report their changes to `view` (the builder's view
    // of the forms; may be null).
    VHUICBListBox(unsigned long id, GEFont* font, const GERectangle& rectangle, UIForm* form,
                  unsigned long formIndex, unsigned long borderThickness, VHCBView* view);
    ~VHUICBListBox() override;

    VHCBUIListBox& GetLines() { return mLines; }
    const VHCBUIListBox& GetLines() const { return mLines; }

    // The builder's lines and selection copied into the control's (after every change).
    void Refresh();

    // A selection of the pointer, the keys or a test: the builder's rules choose the line.
    void ChangeSelectionIndex(uint64_t index, bool fire, bool scrollIntoView) override;

    // The copy for drawing: the toolkit's, then the displayed part of the builder's lines.
    void CopyData() override;
    // The scroll bar's text, then each displayed line through the builder's formatting.
    ESResult DrawTextA() override;

    // Draws one text of a row of the list being drawn (the builder's view hands its drawing
    // here): false when no list of that id is drawing or the row is not displayed.
    static bool DrawRowText(long control, long row, const UWideString& text, bool rightJustified,
                            const float colour[3]);

private:
    // The builder's lines and selection into the control's; the selection's trigger when `fire`.
    void Mirror(bool fire, bool scrollIntoView);
    bool DrawRow(long row, const UWideString& text, bool rightJustified, const float colour[3]);

    VHCBUIListBox mLines;
    // The copy that drawing formats, taken by CopyData.
    VHCBUIListBox mDrawLines;
    GEText mRowText;
    bool mRefreshing = false;
};
