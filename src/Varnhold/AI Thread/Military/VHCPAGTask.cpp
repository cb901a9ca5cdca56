/*
 * Keeps a task's copies, saved form and counted unit in step. Copying, assigning and restoring set
 * the unit through SetUnit, and loading and destruction drop it through ReleaseUnit, so each task
 * holds one reference of its own. Loading takes two steps: Load leaves plain ids in mSavedUnit and
 * mSavedPlayer, and Restore later turns them into pointers, which needs the world and the units to
 * exist by then.
 */
#include "VHCPAGTask.h"

#include "FSFile.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHRecordStream.h"
#include "VHWorld.h"

VHCPAGTask::VHCPAGTask(const VHCPAGTask& other)
    : mLocation(other.mLocation), mPlayer(other.mPlayer), mAggression(other.mAggression),
      mKind(other.mKind), mMode(other.mMode), mIsValid(other.mIsValid), mFlag(other.mFlag),
      mSavedUnit(other.mSavedUnit), mSavedPlayer(other.mSavedPlayer)
{
    SetUnit(other.mUnit);
}

VHCPAGTask& VHCPAGTask::operator=(const VHCPAGTask& other)
{
    if (this == &other)
        return *this;
    mLocation = other.mLocation;
    SetUnit(other.mUnit);
    mPlayer = other.mPlayer;
    mAggression = other.mAggression;
    mKind = other.mKind;
    mMode = other.mMode;
    mIsValid = other.mIsValid;
    mFlag = other.mFlag;
    mSavedUnit = other.mSavedUnit;
    mSavedPlayer = other.mSavedPlayer;
    return *this;
}

VHCPAGTask::~VHCPAGTask()
{
    ReleaseUnit();
}

void VHCPAGTask::SetUnit(VHComplexUnit* unit)
{
    if (unit == mUnit)
        return;
    // Taken before the old unit is released, because that release could otherwise drop the last
    // reference to the new unit.
    if (unit != nullptr)
        unit->Reference();
    ReleaseUnit();
    mUnit = unit;
}

void VHCPAGTask::ReleaseUnit()
{
    if (mUnit != nullptr)
        mUnit->Release();
    mUnit = nullptr;
}

long VHCPAGTask::GetPlayerID() const
{
    return mPlayer != nullptr ? static_cast<long>(mPlayer->mPlayerNumber) : -1;
}

ESResult VHCPAGTask::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = mLocation.Load(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordReader in(file);
    const uint32_t unit = in.U32();
    const uint32_t player = in.U32();
    const float aggression = in.Float();
    const int32_t kind = in.I32();
    const int32_t mode = in.I32();
    const bool valid = in.Bool();
    const bool flag = in.Bool();
    // The values wait in locals until the whole record has been read, so a failed read leaves all
    // but mLocation unchanged.
    if (!in.Ok())
        return in.Result();
    ReleaseUnit();
    mPlayer = nullptr;
    mSavedUnit = unit;
    mSavedPlayer = player == 0 ? kNone : player;
    mAggression = aggression;
    mKind = kind;
    mMode = mode;
    mIsValid = valid;
    mFlag = flag;
    return keseOK;
}

ESResult VHCPAGTask::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    ESResult result = mLocation.Save(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordWriter out(file);
    out.U32(mUnit != nullptr ? static_cast<uint32_t>(mUnit->mUnitID) : kNone);
    out.U32(mPlayer != nullptr ? static_cast<uint32_t>(mPlayer->mPlayerNumber) : kNone);
    out.Float(mAggression);
    out.I32(mKind);
    out.I32(mMode);
    out.Bool(mIsValid);
    out.Bool(mFlag);
    return out.Result();
}

long VHCPAGTask::Restore(unsigned long major, unsigned long minor)
{
    // Only the location's result is returned; a missing world just leaves the task without a
    // player.
    const long result = mLocation.Restore(major, minor);
    mPlayer = mSavedPlayer != kNone && gWorld != nullptr
                  ? gWorld->GetPlayer(static_cast<long>(mSavedPlayer))
                  : nullptr;
    SetUnit(mSavedUnit != kNone ? VHCPComplexUnitByID(mSavedUnit) : nullptr);
    // The ids serve once: a second Restore without a new Load finds kNone and clears both
    // pointers.
    mSavedUnit = kNone;
    mSavedPlayer = kNone;
    return result;
}
