// The online statistics list: a player's name and eight numbers per row, three of them also as
// whole percentages of the row's count and the total time as an average per count.
#pragma once

#include <cstdint>

#include "GEText.h"
#include "UIListBox.h"
#include "UWideString.h"

struct VHUICQNSBStat
{
    UWideString mName;
    int64_t mValue1 = 0;
    int64_t mValue2 = 0;
    int64_t mCount = 0;
    int64_t mShare1 = 0;
    int64_t mShare2 = 0;
    int64_t mShare3 = 0;
    int64_t mValue7 = 0;
    int64_t mTotalSeconds = 0;
};

class VHUICQorNetStatBox : public UIListBox<VHUICQNSBStat>
{
public:
    VHUICQorNetStatBox(unsigned long id, unsigned long lineHeight, const GE2DPoint& topLeft,
                       unsigned long width, unsigned long height, UIForm* form,
                       unsigned long formSlot, unsigned long border, GEFont* font = nullptr);

    // The copy step; a box that fits fewer than two rows draws no selected row.
    void CopyData() override;
    // The scroll bar's text, then each copied row: the name and eleven numbers in columns of 70
    // pixels, blue.
    ESResult DrawTextA() override;

    // As many copies of one sample row as rows fit.
    virtual void Refresh();
    // share / count x 100 as unsigned numbers, at most 100, cut to a whole number (0 / 0 is 0,
    // a positive share of no count 100).
    static long Percentage(int64_t share, int64_t count);
    // The average of the total seconds per count: "00h:%02ldm" under an hour, else
    // "%02ldh:%02ldm".
    static UWideString AverageDuration(int64_t totalSeconds, int64_t count);

    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}

private:
    GEText mLineText;
};
