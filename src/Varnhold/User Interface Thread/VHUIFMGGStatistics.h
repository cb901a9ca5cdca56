// The statistics panel group: three lines of the game's wonder rules and the local player's
// conversions, in fixed-width columns.
#pragma once

#include "UWideString.h"
#include "VHUIFMGGroup.h"

class VHUIFMGGStatistics : public VHUIFMGGroup
{
public:
    static constexpr unsigned long kConversionsControl = 95;
    static constexpr unsigned long kWondersToWinControl = 96;
    static constexpr unsigned long kWondersEpochControl = 97;

    using VHUIFMGGroup::VHUIFMGGroup;

    // The wonders to win and the epoch that makes wonders available, then Refresh.
    void Select() override;
    // The conversions line; the label changes only when its text did.
    void Refresh() override;
    void Virtual08() override {}
};

// `text` cut or padded with blanks to `width` characters (multibyte characters count once); a
// text longer than `width` keeps its first `width` characters. Left aligned.
UWideString VHFitColumn(const UWideString& text, unsigned long width);
