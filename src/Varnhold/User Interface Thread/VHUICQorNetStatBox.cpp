/*
 * Draws a table of player statistics, one copied line per row, with some columns worked out while
 * drawing. Stored values are shown as they are; Percentage and AverageDuration turn the shares and
 * the total time into figures relative to the row's count. Refresh replaces the whole list with
 * sample rows.
 */
#include "VHUICQorNetStatBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "VHUIListCell.h"
#include "VHUIRhombusHelpers.h"

namespace {

UWideString Number(const long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    return UWideString(text);
}

} // namespace

VHUICQorNetStatBox::VHUICQorNetStatBox(const unsigned long id, const unsigned long lineHeight,
                                       const GE2DPoint& topLeft, const unsigned long width,
                                       const unsigned long height, UIForm* form,
                                       const unsigned long formSlot, const unsigned long border,
                                       GEFont* const font)
    : UIListBox<VHUICQNSBStat>(id, {}, lineHeight, false, VHCornerRectangle(topLeft, width, height),
                               form, formSlot, border),
      mLineText(0, font)
{}

void VHUICQorNetStatBox::CopyData()
{
    UIListBox<VHUICQNSBStat>::CopyData();
    if (GetNumberLinesDisplayed() < 2)
        mDrawSelection = false;
}

ESResult VHUICQorNetStatBox::DrawTextA()
{
    DrawScrollBarText();
    UIControl::DrawTextA();
    const GERectangle& area = GetCopyTextRectangle();
    const float left = area.left;
    const float height = static_cast<float>(GetLineHeight());
    // No separate style object is kept here. Colours and alignment are set before the rows on
    // every draw and hold for all of them.
    mLineText.mColor = GEColor{0.0f, 0.0f, 1.0f};
    mLineText.mBackgroundColor = GEColor{0.0f, 0.0f, 0.0f};
    mLineText.mTransparentBackground = 1;
    mLineText.mAlignment = 0;
    for (uint64_t row = 0; row < GetDrawCount(); ++row) {
        const VHUICQNSBStat& line = GetCopyLineArray()[static_cast<size_t>(row)];
        const float top = area.top + static_cast<float>(row) * height;
        // The cells end one pixel above the next row.
        const float bottom = top + height - 1.0f;
        // The order here is the column order on screen. The array size and the loop bound below
        // must change together with the number of cells.
        const UWideString cells[11] = {
            Number(static_cast<long>(line.mValue1)),
            Number(static_cast<long>(line.mValue2)),
            Number(static_cast<long>(line.mCount)),
            Number(static_cast<long>(line.mShare1)),
            Number(static_cast<long>(line.mShare2)),
            Number(static_cast<long>(line.mShare3)),
            Number(Percentage(line.mShare1, line.mCount)),
            Number(Percentage(line.mShare2, line.mCount)),
            Number(Percentage(line.mShare3, line.mCount)),
            Number(static_cast<long>(line.mValue7)),
            AverageDuration(line.mTotalSeconds, line.mCount),
        };
        VHDrawListCell(mForm, this, mLineText, line.mName, std::trunc(left),
                       std::trunc(left + 150.0f), top, bottom);
        for (size_t column = 0; column < 11; ++column) {
            // The name ends at 150 and the first number starts one pixel later. The last column,
            // number 10, runs from 151 + 700 = 851 to 921. Cutting the sums to whole pixels gives
            // a column's right edge and the next one's left edge the same value.
            const float k = 151.0f + 70.0f * static_cast<float>(column);
            VHDrawListCell(mForm, this, mLineText, cells[column], std::trunc(left + k),
                           std::trunc(left + k + 70.0f), top, bottom);
        }
    }
    return keseOK;
}

void VHUICQorNetStatBox::Refresh()
{
    DeleteAllEntries();
    VHUICQNSBStat sample;
    sample.mName = UWideString("Sample Player");
    sample.mValue1 = 8888888;
    sample.mValue2 = 492;
    sample.mCount = 464;
    // The three shares add up to the count of 464. They show as 69, 27 and 2 percent, which makes
    // 98 because each is cut, not rounded. The time gives 2720000 / 464 = 5862 seconds, shown as
    // "01h:37m".
    sample.mShare1 = 324;
    sample.mShare2 = 128;
    sample.mShare3 = 12;
    sample.mValue7 = -6;
    sample.mTotalSeconds = 2720000;
    for (uint64_t i = 0; i < GetNumberLinesDisplayed(); ++i)
        AppendLine(sample);
}

long VHUICQorNetStatBox::Percentage(const int64_t share, const int64_t count)
{
    // Read as unsigned, a negative share becomes a huge number and ends at the cap of 100.
    const double part = static_cast<double>(static_cast<uint64_t>(share));
    const double whole = static_cast<double>(static_cast<uint64_t>(count));
    // Keeps the division below from having a zero divisor.
    if (whole == 0.0)
        return part == 0.0 ? 0 : 100;
    return static_cast<long>(std::min(part / whole * 100.0, 100.0));
}

UWideString VHUICQorNetStatBox::AverageDuration(const int64_t totalSeconds, const int64_t count)
{
    // A count of 0 gives 0 seconds and so "00h:00m" instead of a division by zero.
    const uint64_t seconds =
        count != 0 ? static_cast<uint64_t>(totalSeconds) / static_cast<uint64_t>(count) : 0;
    char text[48];
    if (seconds < 3600) {
        std::snprintf(text, sizeof text, "00h:%02ldm", static_cast<long>(seconds / 60));
    } else {
        // Left-over seconds are dropped: 3599 seconds give "00h:59m" and 3600 give "01h:00m". Two
        // digits are a minimum, so 100 hours print in full.
        const uint64_t hours = seconds / 3600;
        std::snprintf(text, sizeof text, "%02ldh:%02ldm", static_cast<long>(hours),
                      static_cast<long>((seconds - hours * 3600) / 60));
    }
    return UWideString(text);
}
