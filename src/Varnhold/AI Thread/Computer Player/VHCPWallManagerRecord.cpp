// The wall manager's record in the computer player's saved block: the queued plans and the
// foundations by unit id, the tiles of the wall under way, the wait before the next queue step and
// the planner's attempt with the runs it kept. Ids and the wait become units and a game time
// again in Restore, once every unit is loaded.
#include "VHCPWallManager.h"

#include <algorithm>
#include <cstring>

#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHSimulationHost.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

// More entries than this in one list means a damaged record.
constexpr uint32_t kMostEntries = 1u << 20;
// These sizes must agree with the offsets in SaveAt and ReadAt and with the skips in Check; a new
// field has to be entered in all of them.
constexpr size_t kPlanBytes = 2 * sizeof(uint32_t);
constexpr size_t kRunBytes = 4 * sizeof(int32_t);
// The tiles, the kept values, the building flag, the wait and the attempt.
constexpr size_t kFixedBytes = 6 * 4 + 4 + 4 + 4 + 1 + 4 + 4;
// A saved wait above this was written by a layout that let a past wait wrap: it is due now.
constexpr uint32_t kLatestWait = 0x80000000u;

int64_t GameTime()
{
    return static_cast<int64_t>(VHSimulation().GetGameTime());
}

unsigned char* PutPoint(unsigned char* at, const U2DPoint<long>& point)
{
    // Each coordinate takes four bytes whatever the size of long, so the layout is the same on
    // every platform.
    VHCPPutU32At(at, point.mX);
    VHCPPutU32At(at + 4, point.mY);
    return at + 8;
}

const unsigned char* TakePoint(const unsigned char* at, U2DPoint<long>& point)
{
    point = U2DPoint<long>(VHCPS32At(at), VHCPS32At(at + 4));
    return at + 8;
}

VHComplexUnit* LoadedUnit(uint32_t id)
{
    // Null also covers an id whose object is not a unit. No reference is taken here; a caller that
    // keeps the unit must count it itself.
    if (id == VHCPBlockWriter::kNoUnit || gWorld == nullptr)
        return nullptr;
    VHUnit* const unit = dynamic_cast<VHUnit*>(gWorld->GetUnit(id));
    return unit != nullptr ? unit->GetComplexUnit() : nullptr;
}

} // namespace

ESResult VHCPWallManager::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return VHCPSaveBlock(*this, major, minor, file);
}

ESResult VHCPWallManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHCPLoadBlock(*this, major, minor, file);
}

void VHCPWallManager::SettleForSave()
{
    // Outside a route search there is nothing to put back, and the queue is left as it is.
    if (!mPlanning)
        return;
    VHComplexUnit* const town = mTownUnit;
    if (town != nullptr) {
        // The extra reference keeps the town alive while the request, which holds its own counted
        // reference, is cleared. The town is queued again through AddWalls, which makes plans for
        // each enemy with a centre, not just the one being planned.
        town->Reference();
        AddWalls(town);
    }
    ClearRequest();
    if (town != nullptr)
        town->Release();
}

size_t VHCPWallManager::SavedBytes(unsigned long major, unsigned long minor) const
{
    if (!HasRecord(major, minor))
        return kLeastBytes;
    const size_t foundations = mLoaded ? mSavedFoundations.size() : mFoundations.size();
    // The sum must equal what SaveAt writes, byte for byte. Two plans, three foundations and one
    // run give 8 + 16 + 4 + 12 + 45 + 4 + 16 = 105 bytes.
    return 4 + 4 + mWalls.size() * kPlanBytes + 4 + foundations * sizeof(uint32_t) + kFixedBytes +
           4 + mRunsNearGates.size() * kRunBytes;
}

unsigned char* VHCPWallManager::SaveAt(unsigned long major, unsigned long minor, unsigned char* at,
                                       int64_t now) const
{
    if (!HasRecord(major, minor))
        return PutPoint(at, mGateTile);
    VHCPPutU32At(at, kRecordMark);
    VHCPPutU32At(at + 4, static_cast<int64_t>(mWalls.size()));
    at += 8;
    for (const VHCPWMWall& plan : mWalls) {
        // A plan that has not been through Restore has no town pointer, so the id it was read with
        // is written again. A record saved before Restore therefore keeps its plans.
        VHCPPutU32At(at, plan.mTown != nullptr ? static_cast<int64_t>(plan.mTown->mUnitID)
                                               : static_cast<int64_t>(plan.mSavedTown));
        VHCPPutU32At(at + 4, plan.mEnemy != nullptr ? plan.mEnemy->mPlayerNumber
                                                    : static_cast<int64_t>(plan.mSavedEnemy));
        at += kPlanBytes;
    }
    // Between ReadAt and Restore the foundations exist only as ids; mFoundations would be the
    // wrong list to write then.
    if (mLoaded) {
        VHCPPutU32At(at, static_cast<int64_t>(mSavedFoundations.size()));
        at += 4;
        for (const uint32_t id : mSavedFoundations) {
            VHCPPutU32At(at, static_cast<int64_t>(id));
            at += 4;
        }
    } else {
        VHCPPutU32At(at, static_cast<int64_t>(mFoundations.size()));
        at += 4;
        for (const VHComplexUnit* const unit : mFoundations) {
            VHCPPutU32At(at, static_cast<int64_t>(unit->mUnitID));
            at += 4;
        }
    }
    at = PutPoint(at, mGateTile);
    at = PutPoint(at, mRunStart);
    at = PutPoint(at, mRunEnd);
    std::memcpy(at, &mSavedFloatA, 4);
    std::memcpy(at + 4, &mSavedFloatB, 4);
    VHCPPutU32At(at + 8, static_cast<int64_t>(mSavedValue));
    VHCPPutFlagAt(at + 12, mBuildingWall);
    // The wait left, never below 0: a step already due is due at once after loading.
    const int64_t wait = mLoaded ? mNextTime : std::max<int64_t>(mNextTime - now, 0);
    // With mNextTime 5000 and a game time of 4200 the record holds 800; at 6000 it holds 0. The
    // cap stays one below kLatestWait, because ReadAt takes values from there on as due now.
    VHCPPutU32At(at + 13, std::min<int64_t>(wait, kLatestWait - 1));
    VHCPPutU32At(at + 17, mAttempt);
    VHCPPutU32At(at + 21, static_cast<int64_t>(mRunsNearGates.size()));
    // The 25 bytes are two floats, the kept value, the one-byte flag, the wait, the attempt and
    // the count of runs.
    at += 25;
    for (const RTSMapTileRun& run : mRunsNearGates) {
        at = PutPoint(at, run.mFrom);
        at = PutPoint(at, run.mTo);
    }
    return at;
}

void VHCPWallManager::Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const
{
    // Settling changes the queue although Save is const. It has to come before SavedBytes, since
    // plans put back into the queue enlarge the record.
    const_cast<VHCPWallManager*>(this)->SettleForSave();
    SaveAt(major, minor, out.Room(SavedBytes(major, minor)), GameTime());
}

void VHCPWallManager::Check(VHCPBlockReader& in)
{
    const unsigned char* const mark = in.Bytes(4);
    if (mark == nullptr)
        return;
    // The older record has no mark: the four bytes just read were the gate tile's x, so only its y
    // remains to be passed over.
    if (VHCPU32At(mark) != kRecordMark) {
        in.Skip(kLeastBytes - 4);
        return;
    }
    // ReadAt follows these counts without any bounds test of its own, so this pass must go through
    // the fields in exactly the same order.
    const uint32_t plans = in.Count(kMostEntries, kPlanBytes);
    in.Skip(static_cast<uint64_t>(plans) * kPlanBytes);
    const uint32_t foundations = in.Count(kMostEntries, sizeof(uint32_t));
    in.Skip(static_cast<uint64_t>(foundations) * sizeof(uint32_t));
    const uint32_t runs = in.CountAfter(kFixedBytes, kMostEntries, kRunBytes);
    in.Skip(static_cast<uint64_t>(runs) * kRunBytes);
}

void VHCPWallManager::Read(unsigned long, unsigned long, VHCPBlockReader& in, bool apply)
{
    VHCPReadChecked(*this, in, apply);
}

const unsigned char* VHCPWallManager::ReadAt(const unsigned char* at)
{
    // Everything the record may lack is reset before its form is known, so an older record, which
    // returns early with just the gate tile, leaves an empty queue and no wall under way.
    Clear();
    mSavedFoundations.clear();
    mRunsNearGates.clear();
    mRunStart = U2DPoint<long>(0, 0);
    mRunEnd = U2DPoint<long>(0, 0);
    mBuildingWall = false;
    mAttempt = 0;
    mNextTime = 0;
    mLoaded = true;
    if (VHCPU32At(at) != kRecordMark)
        return TakePoint(at, mGateTile);
    const uint32_t plans = VHCPU32At(at + 4);
    at += 8;
    // The plans hold bare ids and no references until Restore has looked the units up.
    for (uint32_t k = 0; k < plans; ++k, at += kPlanBytes) {
        VHCPWMWall plan;
        plan.mSavedTown = VHCPU32At(at);
        plan.mSavedEnemy = VHCPU32At(at + 4);
        mWalls.push_back(plan);
    }
    const uint32_t foundations = VHCPU32At(at);
    at += 4;
    for (uint32_t k = 0; k < foundations; ++k, at += 4)
        mSavedFoundations.push_back(VHCPU32At(at));
    at = TakePoint(at, mGateTile);
    at = TakePoint(at, mRunStart);
    at = TakePoint(at, mRunEnd);
    std::memcpy(&mSavedFloatA, at, 4);
    std::memcpy(&mSavedFloatB, at + 4, 4);
    mSavedValue = VHCPU32At(at + 8);
    mBuildingWall = VHCPFlagAt(at + 12);
    const uint32_t wait = VHCPU32At(at + 13);
    mNextTime = wait >= kLatestWait ? 0 : static_cast<int64_t>(wait);
    // The attempt is used as an index into mSizes, so a stored value outside 0 to 8 is forced into
    // that range.
    mAttempt = std::clamp(static_cast<long>(VHCPU32At(at + 17)), 0L, kAttempts - 1);
    const uint32_t runs = VHCPU32At(at + 21);
    at += 25;
    for (uint32_t k = 0; k < runs; ++k) {
        RTSMapTileRun run;
        at = TakePoint(at, run.mFrom);
        at = TakePoint(at, run.mTo);
        mRunsNearGates.push_back(run);
    }
    return at;
}

long VHCPWallManager::Restore(unsigned long, unsigned long)
{
    // A second call does nothing; it would otherwise add the game time to mNextTime again.
    if (!mLoaded)
        return 0;
    mLoaded = false;
    std::vector<VHCPWMWall> plans;
    // The queue is moved out and rebuilt in the same order. A plan whose town or enemy can no
    // longer be found is dropped, and only the plans that stay take a reference on their town.
    plans.swap(mWalls);
    for (const VHCPWMWall& plan : plans) {
        VHComplexUnit* const town = LoadedUnit(plan.mSavedTown);
        VHPlayer* const enemy = gWorld != nullptr && plan.mSavedEnemy < gWorld->mNumPlayers
                                    ? gWorld->GetPlayer(static_cast<long>(plan.mSavedEnemy))
                                    : nullptr;
        if (town == nullptr || enemy == nullptr)
            continue;
        town->Reference();
        mWalls.push_back(VHCPWMWall{town, enemy});
    }
    for (const uint32_t id : mSavedFoundations) {
        VHComplexUnit* const unit = LoadedUnit(id);
        if (unit == nullptr)
            continue;
        unit->Reference();
        mFoundations.push_back(unit);
    }
    mSavedFoundations.clear();
    // The stored wait is relative, so the game time must already be the loaded one: a wait of 800
    // at time 4200 makes the next step due at 5000.
    mNextTime += GameTime();
    return 0;
}
