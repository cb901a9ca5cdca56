#include "VHMGameControlMessages.h"

#include "VHPlayer.h"

void VHMExitShiftMode::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender != nullptr) {
        sender->mShiftMode = false;
    }
}

void VHMReportStatistics::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender != nullptr) {
        sender->mStatistics.Set(20, mFirst);
        sender->mStatistics.Set(21, mSecond);
    }
}

void VHMReportStatistics::CodeFields(NEWireCoder& coder)
{
    uint32_t first = static_cast<uint32_t>(mFirst);
    uint32_t second = static_cast<uint32_t>(mSecond);
    coder.U32(first);
    coder.U32(second);
    mFirst = static_cast<int32_t>(first);
    mSecond = static_cast<int32_t>(second);
}
