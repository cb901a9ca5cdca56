/*
 * Moves staging messages to and from the wire and applies them to the shared gGameOptions. Each
 * CodeFields serves both directions, so its order of calls is the wire layout. The Execute methods
 * here give up when there are no game options, change them under their write lock, and post a
 * lobby update once the lock is released. Whole player entries are the exception: FillEntry only
 * fills an entry that the caller supplies.
 */
#include "VHMStagingMessages.h"

#include <cstring>

#include "VHGameOptions.h"
#include "VHLockHolds.h"
#include "VHPresentationHost.h"

namespace {

// Sends a float as its 32 raw bits, so it arrives exactly as it was: 1.0 travels as 0x3F800000.
// Copying with memcpy avoids reading the float through a pointer of another type, which the
// language does not allow.
void CodeFloat(NEWireCoder& coder, float& value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    coder.U32(bits);
    // When writing, the value is left untouched; only a read replaces it.
    if (coder.IsReading()) {
        std::memcpy(&value, &bits, sizeof bits);
    }
}

} // namespace

void VHMPlayerInformation::CodeFields(NEWireCoder& coder)
{
    // All four fields travel whichever one is being set. A ping change uses only the float and the
    // slot, and the integer is then ignored.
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
        // The entry is copied, changed and stored back under one hold, so a change made by another
        // holder of the lock cannot fall in between and be lost.
        VHGameOptionsPlayer entry = gGameOptions->mPlayers[mLobbySlot];
        switch (mField) {
        case 0:
            // A kind beyond the known ones is not taken.
            if (mValue <= kVHSlotNotPlaying) {
                entry.mType = mValue;
            }
            break;
        // The only case that takes the float. Field 3 with value 2, by contrast, sets team 2 from
        // the integer.
        case 1: entry.mPing = mFloatValue; break;
        case 2: entry.mColor = mValue; break;
        case 3: entry.mTeam = mValue; break;
        case 4: entry.mCitizenBonus = mValue; break;
        case 5: entry.mIsReady = mValue != 0; break;
        // An unknown field stores the entry back unchanged.
        default: break;
        }
        gGameOptions->mPlayers[mLobbySlot] = entry;
    }
    // Posted outside the block above, so the options' lock is no longer held during the call. It
    // is posted even if the field or kind was not taken.
    VHPresentation().PostLobbyUpdatePlayer(mLobbySlot, mField);
}

// Narrows the entry's numbers to the 32 bits that travel and its flags to 0 or 1. It takes no lock
// itself, so an entry of the shared options must be kept stable by the caller.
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
    // The flags are single bytes between machines and the numbers take 32 bits, so changing a
    // width or the order here shifts everything that follows it for a peer that does not change
    // too.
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
    // Bounded separately, because either kind can be out of range while the other is fine.
    outEntry.mOriginalType = mOriginalType <= kVHSlotNotPlaying ? mOriginalType : kVHSlotEmpty;
    outEntry.mName = mName;
    outEntry.mPing = mPing;
    outEntry.mSlot = mSlot;
    outEntry.mColor = mColor;
    outEntry.mTeam = mTeam;
    outEntry.mCitizenBonus = mCitizenBonus;
    outEntry.mIsReady = mIsReady != 0;
    // The mIsLocal byte was read from the wire but is not copied, so the entry keeps its own mark.
    outEntry.mComputerOnly = mComputerOnly != 0;
}

void VHMUpdatePingStat::CodeFields(NEWireCoder& coder)
{
    // The slot is one byte here, while VHMPlayerInformation sends it as 32 bits.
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
    // The 1 is the ping's field number in VHMPlayerInformation, so the lobby gets the same kind of
    // update from both messages.
    VHPresentation().PostLobbyUpdatePlayer(mLobbySlot, 1);
}

void VHMGameOptions::CodeFields(NEWireCoder& coder)
{
    coder.U32(mOptionId);
    coder.U32(mValue);
    coder.Text(mText);
}

void VHMGameOptions::Apply(VHGameOptions& options) const
{
    // The same 32 bits are read in three ways, and the option id decides which one counts. As an
    // epoch, 0xFFFFFFFF is -1; as a plain number it is 4294967295; as a flag it is true.
    const uint64_t value = mValue;
    const int64_t epoch = static_cast<int32_t>(mValue);
    const bool flag = mValue != 0;
    switch (mOptionId) {
    case 0: options.mGameType = value; break;
    case 1: options.mMapSize = value; break;
    // The one option taken from the text; its integer is ignored.
    case 2: options.mMapType = mText; break;
    case 3: options.mStartingResources = value; break;
    case 4: options.mStartingEpoch = epoch; break;
    case 5: options.mEndingEpoch = epoch; break;
    case 6: options.mUnitLimit = value; break;
    case 7: options.mWondersForVictory = value; break;
    case 8: options.mGameVariant = value; break;
    case 9: options.mDifficultyLevel = value; break;
    case 10: options.mGameSpeed = value; break;
    case 11: options.mRecordGame = flag; break;
    case 12: options.mAllowCustomCivs = flag; break;
    case 13: options.mRevealMap = flag; break;
    case 14: options.mLockTeams = flag; break;
    case 15: options.mLockSpeed = flag; break;
    case 16: options.mCheatCodes = flag; break;
    case 17: options.mVictoryAllowed = flag; break;
    default: break;
    }
}

void VHMGameOptions::Execute()
{
    if (gGameOptions == nullptr) {
        return;
    }
    {
        const VHWriteHold hold(gGameOptions->mLock);
        Apply(*gGameOptions);
    }
    // Posted after the lock is released, and also for an unknown id that changed nothing.
    VHPresentation().PostLobbyUpdateGameOptions();
}

// Takes a snapshot of the options in their wire widths. An epoch of -1 becomes 0xFFFFFFFF here,
// and Apply turns it back into -1. The options are read without locking them, so the caller has to
// keep them from changing meanwhile.
VHMFullGameOptions::VHMFullGameOptions(const VHGameOptions& inOptions)
    : VHMessage(kVHMFullGameOptions), mAllowCustomCivs(inOptions.mAllowCustomCivs ? 1 : 0),
      mConstantFlag(inOptions.mStagingFlag ? 1 : 0), mCheatCodes(inOptions.mCheatCodes ? 1 : 0),
      mDifficultyLevel(static_cast<uint32_t>(inOptions.mDifficultyLevel)),
      mEndingEpoch(static_cast<uint32_t>(inOptions.mEndingEpoch)),
      mGameSpeed(static_cast<uint32_t>(inOptions.mGameSpeed)),
      mGameType(static_cast<uint32_t>(inOptions.mGameType)),
      mGameVariant(static_cast<uint32_t>(inOptions.mGameVariant)),
      mLockSpeed(inOptions.mLockSpeed ? 1 : 0), mLockTeams(inOptions.mLockTeams ? 1 : 0),
      mMapSize(static_cast<uint32_t>(inOptions.mMapSize)),
      mRecordGame(inOptions.mRecordGame ? 1 : 0),
      mStartingResources(static_cast<uint32_t>(inOptions.mStartingResources)),
      mRevealMap(inOptions.mRevealMap ? 1 : 0),
      mStartingEpoch(static_cast<uint32_t>(inOptions.mStartingEpoch)),
      mUnitLimit(static_cast<uint32_t>(inOptions.mUnitLimit)),
      mVictoryAllowed(inOptions.mVictoryAllowed ? 1 : 0),
      mWondersForVictory(static_cast<uint32_t>(inOptions.mWondersForVictory)),
      mMapType(inOptions.mMapType)
{}

void VHMFullGameOptions::CodeFields(NEWireCoder& coder)
{
    // Bytes and 32-bit numbers are mixed in this order, so a new option has to be added at the
    // same place on every machine, and in the constructor and Apply as well.
    coder.U8(mAllowCustomCivs);
    coder.U8(mConstantFlag);
    coder.U8(mCheatCodes);
    coder.U32(mDifficultyLevel);
    coder.U32(mEndingEpoch);
    coder.U32(mGameSpeed);
    coder.U32(mGameType);
    coder.U32(mGameVariant);
    coder.U8(mLockSpeed);
    coder.U8(mLockTeams);
    coder.U32(mMapSize);
    coder.U8(mRecordGame);
    coder.U32(mStartingResources);
    coder.U8(mRevealMap);
    coder.U32(mStartingEpoch);
    coder.U32(mUnitLimit);
    coder.U8(mVictoryAllowed);
    coder.U32(mWondersForVictory);
    coder.Text(mMapType);
}

void VHMFullGameOptions::Apply(VHGameOptions& options) const
{
    options.mAllowCustomCivs = mAllowCustomCivs != 0;
    options.mCheatCodes = mCheatCodes != 0;
    options.mDifficultyLevel = mDifficultyLevel;
    // The signed cast comes before the widening, so a negative epoch stays negative in the wider
    // field.
    options.mEndingEpoch = static_cast<int32_t>(mEndingEpoch);
    options.mGameSpeed = mGameSpeed;
    options.mGameType = mGameType;
    options.mGameVariant = mGameVariant;
    options.mLockSpeed = mLockSpeed != 0;
    options.mLockTeams = mLockTeams != 0;
    options.mMapSize = mMapSize;
    options.mRecordGame = mRecordGame != 0;
    options.mStartingResources = mStartingResources;
    options.mRevealMap = mRevealMap != 0;
    options.mStartingEpoch = static_cast<int32_t>(mStartingEpoch);
    options.mUnitLimit = mUnitLimit;
    options.mVictoryAllowed = mVictoryAllowed != 0;
    options.mWondersForVictory = mWondersForVictory;
    options.mMapType = mMapType;
}

void VHMFullGameOptions::Execute()
{
    if (gGameOptions == nullptr) {
        return;
    }
    {
        // One hold covers all the options, so whoever reads them under the lock sees either the
        // old set or the new one, never a mixture.
        const VHWriteHold hold(gGameOptions->mLock);
        Apply(*gGameOptions);
    }
    VHPresentation().PostLobbyUpdateGameOptions();
}
