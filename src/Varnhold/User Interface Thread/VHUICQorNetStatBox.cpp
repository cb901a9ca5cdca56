#include "VHUICQorNetStatBox.h"

#include "VHUIRhombusHelpers.h"

#include <algorithm>
#include <cstdio>

VHUICQorNetStatBox::VHUICQorNetStatBox(const unsigned long id, const unsigned long lineHeight,
                                       const GE2DPoint& topLeft, const unsigned long width,
                                       const unsigned long height, UIForm* form,
                                       const unsigned long formSlot, const unsigned long border)
    : UIListBox<VHUICQNSBStat>(id, {}, lineHeight, false, VHCornerRectangle(topLeft, width, height),
                               form, formSlot, border)
{}

void VHUICQorNetStatBox::Refresh()
{
    DeleteAllEntries();
    VHUICQNSBStat sample;
    sample.mName = UWideString("Sample Player");
    sample.mValue1 = 8888888;
    sample.mValue2 = 492;
    sample.mCount = 464;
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
    const double part = static_cast<double>(static_cast<uint64_t>(share));
    const double whole = static_cast<double>(static_cast<uint64_t>(count));
    if (whole == 0.0)
        return part == 0.0 ? 0 : 100;
    return static_cast<long>(std::min(part / whole * 100.0, 100.0));
}

UWideString VHUICQorNetStatBox::AverageDuration(const int64_t totalSeconds, const int64_t count)
{
    const uint64_t seconds =
        count != 0 ? static_cast<uint64_t>(totalSeconds) / static_cast<uint64_t>(count) : 0;
    char text[48];
    if (seconds < 3600) {
        std::snprintf(text, sizeof text, "00h:%02ldm", static_cast<long>(seconds / 60));
    } else {
        const uint64_t hours = seconds / 3600;
        std::snprintf(text, sizeof text, "%02ldh:%02ldm", static_cast<long>(hours),
                      static_cast<long>((seconds - hours * 3600) / 60));
    }
    return UWideString(text);
}
