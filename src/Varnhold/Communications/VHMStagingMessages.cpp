#include "VHMStagingMessages.h"

#include <cstring>

#include "VHGameOptions.h"
#include "VHLockHolds.h"
#include "VHPresentationHost.h"

namespace {

void CodeFloat(NEWireCoder& coder, float& value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    coder.U32(bits);
    if (coder.IsReading()) {
        std::memcpy(&value, &bits, sizeof bits);
    }
}

} // namespace

void VHMPlayerInformation::CodeFields(NEWireCoder& coder)
{
    coder.U32(mValue);
    coder.U32(mField);
    CodeFloat(coder, mFloatValue);
    coder.U32(mLobbySlot);
}

void VHMPlayerInformation::Execute()
{
    // The slot comes from the wire: one outside the 16 entries changes nothing.
    if (mLobbySlot >= kVHGameOptionsPlayers || gGameOptions == nullptr) {
        return;
    }
    {
        const VHWriteHold hold(gGameOptions->mLock);
        VHGameOptionsPlayer entry = gGameOptions->mPlayers[mLobbySlot];
        switch (mField) {
        case 0:
            // A kind beyond the known ones is not taken.
            if (mValue <= kVHSlotNotPlaying) {
                entry.mType = mValue;
            }
            break;
        case 1: entry.mPing = mFloatValue; break;
        case 2: entry.mColor = mValue; break;
        case 3: entry.mTeam = mValue; break;
        case 4: entry.mCitizenBonus = mValue; break;
        case 5: entry.mIsReady = mValue != 0; break;
        default: break;
        }
        gGameOptions->mPlayers[mLobbySlot] = entry;
    }
    VHPresentation().PostLobbyUpdatePlayer(mLobbySlot, mField);
}

VHMFullPlayerInformation::VHMFullPlayerInformation(const VHGameOptionsPlayer& inEntry)
    : VHMessage(kVHMFullPlayerInformation), mSlot(static_cast<uint32_t>(inEntry.mSlot)),
      mType(static_cast<uint32_t>(inEntry.mType)),
      mOriginalType(static_cast<uint32_t>(inEntry.mOriginalType)), mName(inEntry.mName),
      mPing(inEntry.mPing), mColor(static_cast<uint32_t>(inEntry.mColor)),
      mTeam(static_cast<uint32_t>(inEntry.mTeam)),
      mCitizenBonus(static_cast<uint32_t>(inEntry.mCitizenBonus)),
      mIsReady(inEntry.mIsReady ? 1 : 0), mIsLocal(inEntry.mIsLocal ? 1 : 0),
      mComputerOnly(inEntry.mComputerOnly ? 1 : 0)
{}

void VHMFullPlayerInformation::CodeFields(NEWireCoder& coder)
{
    coder.U32(mSlot);
    coder.U32(mType);
    coder.U32(mOriginalType);
    coder.Text(mName);
    CodeFloat(coder, mPing);
    coder.U32(mColor);
    coder.U32(mTeam);
    coder.U32(mCitizenBonus);
    coder.U8(mIsReady);
    coder.U8(mIsLocal);
    coder.U8(mComputerOnly);
}

void VHMFullPlayerInformation::FillEntry(VHGameOptionsPlayer& outEntry) const
{
    // A kind beyond the known ones becomes an empty slot.
    outEntry.mType = mType <= kVHSlotNotPlaying ? mType : kVHSlotEmpty;
    outEntry.mOriginalType = mOriginalType <= kVHSlotNotPlaying ? mOriginalType : kVHSlotEmpty;
    outEntry.mName = mName;
    outEntry.mPing = mPing;
    outEntry.mSlot = mSlot;
    outEntry.mColor = mColor;
    outEntry.mTeam = mTeam;
    outEntry.mCitizenBonus = mCitizenBonus;
    outEntry.mIsReady = mIsReady != 0;
    outEntry.mComputerOnly = mComputerOnly != 0;
}

void VHMUpdatePingStat::CodeFields(NEWireCoder& coder)
{
    coder.U8(mLobbySlot);
    CodeFloat(coder, mQuality);
}

void VHMUpdatePingStat::Execute()
{
    // The slot comes from the wire: one outside the 16 entries changes nothing.
    if (mLobbySlot >= kVHGameOptionsPlayers || gGameOptions == nullptr) {
        return;
    }
    {
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->mPlayers[mLobbySlot].mPing = mQuality;
    }
    VHPresentation().PostLobbyUpdatePlayer(mLobbySlot, 1);
}
