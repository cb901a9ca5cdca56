/*
 * Keeps a list of strings that can be searched, sorted and picked by typing, on top of the
 * list-box base. Edits go to mDataArray and mText; CopyData passes them on, and DrawTextA draws
 * the copied lines with mCopyText as a scratch object for row after row. Sort and InsertSorted
 * share the order of NoCaseLess, so a line inserted after a sort lands in its right place.
 */
#include "UILBString.h"

#include <cstring>
#include <string>

#include "GEFont.h"
#include "GEText.h"
#include "PlatText.h"
#include "USort.h"

namespace {

// The extra pixel separates rows: a font height of 15 gives 16. Without a font the result is 1, so
// that the row height is not zero.
unsigned long LineHeight(const GEFont* font)
{
    return font != nullptr ? static_cast<unsigned long>(font->mHeight + 1) : 1;
}

} // namespace

// The base is constructed before mText exists, so the row height is taken from the `font`
// argument. Both text objects are owned here; the font is not.
UILBString::UILBString(const unsigned long id, const std::vector<UWideString>& lines,
                       GEFont* const font, const bool autoSelect, const GERectangle& rectangle,
                       UIForm* const form, const unsigned long formIndex,
                       const unsigned long borderThickness)
    : UIListBox<UWideString>(id, lines, LineHeight(font), autoSelect, rectangle, form, formIndex,
                             borderThickness),
      mText(new GEText(0, font)), mCopyText(new GEText(0, font))
{
    mText->mColor = GEColor{1.0f, 1.0f, 1.0f};
}

UILBString::~UILBString()
{
    delete mText;
    delete mCopyText;
}

// A null text counts as empty. Lines that differ only in case are equal, so the result is false
// both ways, as the sort and the binary search require.
bool UILBString::NoCaseLess(const UWideString& a, const UWideString& b)
{
    return PlatMbsICmp(a.GetText() != nullptr ? a.GetText() : "",
                       b.GetText() != nullptr ? b.GetText() : "") < 0;
}

// `index` is written only when a line is found.
bool UILBString::FindString(const UWideString& text, uint64_t& index) const
{
    for (uint64_t line = 0; line < mDataArray.size(); ++line)
        if (mDataArray[static_cast<size_t>(line)] == text) {
            index = line;
            return true;
        }
    return false;
}

// The lines from `index` on must already be in NoCaseLess order, because the search is binary.
// With "Title", "apple", "Cherry" and index 1, "banana" goes to position 2. An index past the end
// appends.
void UILBString::InsertSorted(const UWideString& line, const uint64_t index)
{
    const auto first =
        mDataArray.begin() + static_cast<long>(std::min<uint64_t>(index, mDataArray.size()));
    const auto at = std::lower_bound(first, mDataArray.end(), line, &NoCaseLess);
    // Taken before the insertion, which may invalidate `at`.
    const uint64_t position = static_cast<uint64_t>(at - mDataArray.begin());
    mDataArray.insert(at, line);
    Inserted(position);
}

void UILBString::Sort()
{
    USort(mDataArray.begin(), mDataArray.end(), &NoCaseLess);
}

// The new colour reaches the drawing with the next CopyData.
void UILBString::SetTextColor(const GEColor& colour)
{
    mText->mColor = colour;
    SetDirty(true);
}

// A null font is ignored. SetLocation gets the corner the list already has, so the list does not
// move; the call follows the change of mLineHeight.
void UILBString::ChangeFont(GEFont* const font)
{
    if (font == nullptr)
        return;
    mText->SetFont(font);
    mCopyText->SetFont(font);
    mText->ComputeTextExtent();
    mCopyText->ComputeTextExtent();
    mLineHeight = LineHeight(font);
    SetLocation(GE2DPoint(mRectangle.left, mRectangle.top));
    SetDirty(true);
}

void UILBString::CopyData()
{
    *mCopyText = *mText;
    UIListBox<UWideString>::CopyData();
}

ESResult UILBString::DrawTextA()
{
    const ESResult result = UIListBox<UWideString>::DrawTextA();
    if (mForm == nullptr)
        return result;
    // Marked rows overwrite the colour of the shared text object, so the configured one is kept
    // for the other rows and put back after the loop.
    const GEColor configured = mCopyText->mColor;
    const GERectangle& area = mCopyTextRectangle;
    for (uint64_t row = 0; row < mRowCount; ++row) {
        const UWideString& line = mCopyLineArray[static_cast<size_t>(row)];
        // With an area top of 100 and rows of 16, row 3 covers 148 to 164.
        const float top = area.top + static_cast<float>(row * mLineHeight);
        const GERectangle box = GERectangle::FromEdges(area.left, top, area.right + 1.0f,
                                                       top + static_cast<float>(mLineHeight));
        mCopyText->mLocation = GE2DPoint(box.left, box.top);
        const char* const bytes = line.GetText() != nullptr ? line.GetText() : "";
        if (bytes[0] == kUIMarkedLine) {
            mCopyText->mText = UWideString(bytes + 1);
            mCopyText->mColor = GEColor{1.0f, 0.2f, 0.15f};
        } else {
            mCopyText->mText = line;
            mCopyText->mColor = configured;
        }
        mCopyText->ComputeTextExtent();
        mForm->DrawClippedText(box, mCopyText, this);
    }
    mCopyText->mColor = configured;
    return result;
}

// Compares only the first byte of the typed text, in lower and upper case. Without any text it
// returns kUINotHandled, which differs from the result for a search without a match.
ESResult UILBString::UpdateTranslatedKey(const char* const text, const short length)
{
    if (text == nullptr || length <= 0)
        return kUINotHandled;
    std::string lower(text, static_cast<size_t>(length));
    std::string upper = lower;
    PlatMbsLwr(lower.data());
    PlatMbsUpr(upper.data());
    const uint64_t count = mDataArray.size();
    // The search begins after the selection, so typing the same letter again steps through its
    // lines. With 5 lines and selection 3 the order is 4, 0, 1, 2, 3; the current line comes last.
    const uint64_t start = mCurrentSelection + 1 < count ? mCurrentSelection + 1 : 0;
    const auto matches = [&](const UWideString& line) {
        const char* bytes = line.GetText() != nullptr ? line.GetText() : "";
        // The marker is not part of the visible text, so matching starts behind it. Empty lines
        // match nothing.
        if (bytes[0] == kUIMarkedLine && line.GetLength() > 1)
            ++bytes;
        return bytes[0] != 0 && (bytes[0] == lower[0] || bytes[0] == upper[0]);
    };
    for (uint64_t walked = 0; walked < count; ++walked) {
        const uint64_t line = (start + walked) % count;
        if (!matches(mDataArray[static_cast<size_t>(line)]))
            continue;
        SetTopLine(line);
        ChangeSelectionIndex(line, true, true);
        SetDirty(true);
        return keseOK;
    }
    return static_cast<ESResult>(3);
}
