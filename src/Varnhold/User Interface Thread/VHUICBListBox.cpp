#include "VHUICBListBox.h"

#include "UIForm.h"

namespace {

// The list whose rows are being drawn (drawing runs on one thread at a time).
VHUICBListBox* sDrawing = nullptr;

} // namespace

VHUICBListBox::VHUICBListBox(const unsigned long id, GEFont* const font,
                             const GERectangle& rectangle, UIForm* const form,
                             const unsigned long formIndex, const unsigned long borderThickness,
                             VHCBView* const view)
    : UILBString(id, {}, font, true, rectangle, form, formIndex, borderThickness),
      mLines(static_cast<long>(id), view), mDrawLines(static_cast<long>(id), nullptr),
      mRowText(0, font)
{
    mRowText.mTransparentBackground = 1;
    // The scroll bar's background is white at a fifth of full opacity.
    SetScrollBarBgColor(GEColor{1.0f, 1.0f, 1.0f});
    SetScrollBarBgOpacity(0.2f);
    Refresh();
}

VHUICBListBox::~VHUICBListBox()
{
    if (sDrawing == this)
        sDrawing = nullptr;
}

void VHUICBListBox::Refresh()
{
    if (!mRefreshing)
        Mirror(false, false);
}

void VHUICBListBox::ChangeSelectionIndex(const uint64_t index, const bool fire,
                                         const bool scrollIntoView)
{
    // The builder's lines report the change to the view, which would copy them back before the
    // selection is mirrored with its trigger: the copy waits for this call.
    mRefreshing = true;
    mLines.ChangeSelectionIndex(static_cast<long>(index), fire, scrollIntoView);
    mRefreshing = false;
    Mirror(fire, scrollIntoView);
}

void VHUICBListBox::Mirror(const bool fire, const bool scrollIntoView)
{
    mDataArray = mLines.GetLines();
    long selection = -1;
    // Line 0 of a filled list is a heading: a selection there counts as none.
    if (mLines.GetCurrentSelection(selection) == keseOK && mLines.IsUpgradeAt(selection))
        UILBString::ChangeSelectionIndex(static_cast<uint64_t>(selection), fire, scrollIntoView);
    else {
        mCurrentSelection = 0;
        ClearSelection();
    }
    CheckScrollBar();
    SetDirty(true);
}

void VHUICBListBox::CopyData()
{
    UILBString::CopyData();
    mDrawLines = mLines;
    mDrawLines.SetFirstDisplayedLine(static_cast<long>(GetDisplayLine()));
    mDrawLines.SetDisplayedLineCount(static_cast<long>(GetDrawCount()));
    mDrawLines.CopyData();
}

ESResult VHUICBListBox::DrawTextA()
{
    DrawScrollBarText();
    UIControl::DrawTextA();
    sDrawing = this;
    const ESResult result = mDrawLines.DrawTextA();

    sDrawing = nullptr;
    return result;
}

bool VHUICBListBox::DrawRowText(const long control, const long row, const UWideString& text,
                                const bool rightJustified, const float colour[3])
{
    return sDrawing != nullptr && static_cast<long>(sDrawing->GetID()) == control &&
           sDrawing->DrawRow(row, text, rightJustified, colour);
}

bool VHUICBListBox::DrawRow(const long row, const UWideString& text, const bool rightJustified,
                            const float colour[3])
{
    if (mForm == nullptr || row < 0 || static_cast<uint64_t>(row) >= GetDrawCount())
        return false;
    const GERectangle& area = GetCopyTextRectangle();
    const float height = static_cast<float>(GetLineHeight());
    const float top = area.top + static_cast<float>(row) * height;
    const GERectangle box = GERectangle::FromEdges(area.left, top, area.right + 1.0f, top + height);
    mRowText.mText = text;
    mRowText.mColor = GEColor{colour[0], colour[1], colour[2]};
    mRowText.mAlignment = rightJustified ? kGETextRight : kGETextLeft;
    mRowText.mLocation = GE2DPoint(rightJustified ? area.right : area.left, top);
    mRowText.ComputeTextExtent();
    mForm->DrawClippedText(box, &mRowText, this);
    return true;
}
