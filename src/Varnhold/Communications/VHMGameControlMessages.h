// Game control messages that the simulation sends for the local player: the end of shift mode
// and the statistics report.
#pragma once

#include "VHMessage.h"

// The sender leaves shift mode; the body's game time is carried, not used.
class VHMExitShiftMode : public VHMessage
{
public:
    explicit VHMExitShiftMode(uint32_t inGameTime = 0)
        : VHMessage(kVHMExitShiftMode), mGameTime(inGameTime)
    {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Exit Shift Mode"; }

    uint32_t mGameTime;

protected:
    void CodeFields(NEWireCoder& coder) override { coder.U32(mGameTime); }
};

// The sender's statistics 20 and 21 take the two values.
class VHMReportStatistics : public VHMessage
{
public:
    VHMReportStatistics(int32_t inFirst = 0, int32_t inSecond = 0)
        : VHMessage(kVHMReportStatistics), mFirst(inFirst), mSecond(inSecond)
    {}

    void Execute() override;
    const char* GetMessageLabel() const override { return "Report Statistics"; }

    int32_t mFirst;
    int32_t mSecond;

protected:
    void CodeFields(NEWireCoder& coder) override;
};
