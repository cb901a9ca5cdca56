/*
 * Keeps the subgroups sent to a threatened town in step with the threat there. Update first drops
 * the ids whose subgroups are gone, then finds the town and runs the handler for mState; each
 * handler measures the threat and ends in Gather or in a recall. Gather asks the defence commander
 * for the worst points, may ask it for more subgroups, and passes the points to Deploy, which
 * writes the tasks. Subgroups are held by id and looked up through the attack commander at each
 * use. Loading takes two steps: Read fills the fields, and Restore then needs the world's players,
 * towns and subgroups.
 */
#include "VHCPMilitaryAidPackage.h"

#include "FSFile.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPBlockIO.h"
#include "VHCPCombatManager.h"
#include "VHCPDebugLog.h"
#include "VHCPDefenseCommander.h"
#include "VHComputerPlayer.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTown.h"
#include "VHWorld.h"

namespace {

// The intervals are milliseconds of game time. This one also serves a package that has just let
// its subgroups go, has no subgroups or has lost its town.
constexpr uint64_t kRecalledInterval = 35000;
constexpr uint64_t kGatheringInterval = 20000;
constexpr uint64_t kState2Interval = 25000;
constexpr uint64_t kState3Interval = 30000;
// A subgroup within this squared distance of the town's outline (or inside it) is deployed.
constexpr long kDeployRange = 1201;
// A subgroup this near a worst point stands at it; one farther gets a new destination.
constexpr long kAtPoint = 144;
constexpr int64_t kAidValue = 3;

// The subgroup states in which a subgroup takes a new task location but keeps its destination.
bool KeepsDestination(int64_t state)
{
    switch (state) {
    case 1000:
    case 2002:
    case 2005:
    case 2006:
    case 2007:
    case 3000:
    case 3003:
    case 8000:
    case 8001: return true;
    default: return false;
    }
}

// A missing player and a missing combat manager both come out as null, so callers test one
// pointer.
VHCPDefenseCommander* DefenseOf(const VHComputerPlayer* player)
{
    VHCPCombatManager* const combat = player != nullptr ? player->GetCombatManager() : nullptr;
    return combat != nullptr ? combat->GetDefenseCommander() : nullptr;
}

// The player must not be null. Difficulties 0 and 1 have their own values and every other
// difficulty takes the hard one.
uint64_t TownGuardUpdate(const VHComputerPlayer* player)
{
    const VHCPSavedTuning& t = player->mTuning;
    const bool dm = player->IsDeathmatch();
    switch (player->mDifficulty) {
    case 0: return static_cast<uint64_t>(dm ? t.mTownGuardUpdateDMEasy : t.mTownGuardUpdateEasy);
    case 1:
        return static_cast<uint64_t>(dm ? t.mTownGuardUpdateDMMedium : t.mTownGuardUpdateMedium);
    default: return static_cast<uint64_t>(dm ? t.mTownGuardUpdateDMHard : t.mTownGuardUpdateHard);
    }
}

uint64_t TroopsToAssistAllies(const VHComputerPlayer* player)
{
    const VHCPSavedTuning& t = player->mTuning;
    switch (player->mDifficulty) {
    case 0: return static_cast<uint64_t>(t.mTroopsToAssistAlliesEasy);
    case 1: return static_cast<uint64_t>(t.mTroopsToAssistAlliesMedium);
    default: return static_cast<uint64_t>(t.mTroopsToAssistAlliesHard);
    }
}

// A human player is one without a computer player of its own.
bool IsHumanPlayer(const VHPlayer* player)
{
    // Null is not human, and neither is the package's own player, so Gather waits the town guard
    // update for those.
    return player != nullptr && dynamic_cast<const VHComputerPlayer*>(player) == nullptr;
}

} // namespace

VHCPMilitaryAidPackage::VHCPMilitaryAidPackage(VHComputerPlayer* player) : mPlayer(player)
{
    // Without a player or a world the reassign time stays 0, which counts as already due when
    // Gather compares it with the game time.
    if (player != nullptr && gWorld != nullptr)
        mReassignTime = VHSimulation().GetGameTime() + TownGuardUpdate(player);
}

VHCPMilitaryAidPackage::~VHCPMilitaryAidPackage()
{
    // The lookup goes through mPlayer and its combat manager, so a player that is not null must
    // still be alive here.
    ReleaseSubGroups();
}

VHCPMilitaryAidPackage& VHCPMilitaryAidPackage::operator=(const VHCPMilitaryAidPackage& other)
{
    if (this == &other)
        return *this;
    // mSavedAidedPlayer stays behind with the location: Restore is its only reader, and
    // GetLocation works the location out anew at each call.
    mPlayer = other.mPlayer;
    mThreat = other.mThreat;
    mSubGroups = other.mSubGroups;
    mAidedPlayer = other.mAidedPlayer;
    mTownID = other.mTownID;
    mNextUpdateTime = other.mNextUpdateTime;
    mEnemy = other.mEnemy;
    mState = other.mState;
    mReassignTime = other.mReassignTime;
    return *this;
}

// The lookup is repeated at each use instead of keeping pointers, because a subgroup can disappear
// between two updates; null then means that it is gone.
VHCPAttackSubGroup* VHCPMilitaryAidPackage::GetSubGroup(uint64_t id) const
{
    VHCPCombatManager* const combat = mPlayer != nullptr ? mPlayer->GetCombatManager() : nullptr;
    return combat != nullptr ? combat->GetAttackCommander()->GetSubGroup(id) : nullptr;
}

VHTown* VHCPMilitaryAidPackage::GetTown() const
{
    // The number is looked up among the aided player's own towns, so null tells Update that this
    // package has nothing left to defend.
    return mAidedPlayer != nullptr ? mAidedPlayer->GetTownByID(static_cast<long>(mTownID))
                                   : nullptr;
}

// Ends the package's hold for good: the tasks become invalid and the ids are forgotten, whereas
// Recall keeps the ids for a later Gather.
void VHCPMilitaryAidPackage::ReleaseSubGroups()
{
    for (size_t k = mSubGroups.size(); k-- > 0;) {
        if (VHCPAttackSubGroup* const subGroup = GetSubGroup(mSubGroups[k])) {
            subGroup->mTask.mMode = 0;
            subGroup->mTask.mIsValid = false;
        }
    }
    mSubGroups.clear();
}

void VHCPMilitaryAidPackage::Recall()
{
    for (size_t k = mSubGroups.size(); k-- > 0;) {
        VHCPAttackSubGroup* const subGroup = GetSubGroup(mSubGroups[k]);
        if (subGroup == nullptr || subGroup->mUnits.empty())
            continue;
        // A subgroup whose own mode is 3 keeps a valid task and only has the task's mode set to 2;
        // for the others the task is made invalid, so Deploy no longer takes its location as a
        // place to hold.
        if (subGroup->mMode == kAidValue)
            subGroup->mTask.mMode = 2;
        else
            subGroup->mTask.mIsValid = false;
    }
}

// The handlers call this once the measured threat is no longer above the threshold, so IsFinished
// already answers true although the ids are kept.
void VHCPMilitaryAidPackage::LetGo()
{
    VHCPDebugOut("VHCPMilitaryAidPackage::LetGo  town %lld lets %zu subgroups go at time %lu\n",
                 static_cast<long long>(mTownID), mSubGroups.size(), VHSimulation().GetGameTime());
    mState = 0;
    Recall();
}

void VHCPMilitaryAidPackage::DropDeadSubGroups()
{
    // The order of the remaining ids is kept, since Deploy deals out the points by it. A subgroup
    // that exists but has no units stays in the list and still counts in Gather.
    std::vector<uint64_t> kept;
    for (const uint64_t id : mSubGroups)
        if (GetSubGroup(id) != nullptr)
            kept.push_back(id);
    mSubGroups.swap(kept);
}

bool VHCPMilitaryAidPackage::IsFinished() const
{
    // Equality counts as finished, matching the handlers, which gather only strictly above the
    // threshold: a threat of 2.0 against a value of 2.0 ends the aid.
    if (mPlayer != nullptr && mPlayer->mTuning.mMilitaryAidValue >= mThreat)
        return true;
    return mSubGroups.empty();
}

uint64_t VHCPMilitaryAidPackage::Update(unsigned long now)
{
    // Comes first because the emptiness test below, and the count of subgroups in Gather, must see
    // only subgroups that still exist.
    DropDeadSubGroups();
    uint64_t interval = kRecalledInterval;
    if (!mSubGroups.empty()) {
        VHTown* const town = GetTown();
        if (town == nullptr) {
            // With the ids gone IsFinished answers true, whatever the threshold. The zero reassign
            // time lets a later Gather ask for subgroups at once.
            ReleaseSubGroups();
            mReassignTime = 0;
            mThreat = 0.0f;
        } else {
            switch (mState) {
            case 0: interval = UpdateRecalled(town); break;
            case 1: interval = UpdateGathering(town); break;
            case 2: interval = Fn859D7(town); break;
            case 3: interval = Fn85922(town); break;
            default: break;
            }
        }
    }
    // The due time is set on every path, including an empty package: at 100000, a state 1 update
    // that gathers returns 20000 and is due again at 120000.
    mNextUpdateTime = now + static_cast<unsigned long>(interval);
    return interval;
}

float VHCPMilitaryAidPackage::MeasureThreat(VHTown* town)
{
    VHCPDefenseCommander* const defense = DefenseOf(mPlayer);
    // Only fills the parameter of GetTownThreat; mEnemy is left as it was. Without a defence
    // commander the threat is taken as 0.
    int64_t enemy = 0;
    mThreat = defense != nullptr ? defense->GetTownThreat(town, enemy) : 0.0f;
    VHCPDebugOut(
        "VHCPMilitaryAidPackage::MeasureThreat  town %lld in state %lld: threat %.3f "
        "against %.3f at time %lu\n",
        static_cast<long long>(mTownID), static_cast<long long>(mState),
        static_cast<double>(mThreat),
        static_cast<double>(mPlayer != nullptr ? mPlayer->mTuning.mMilitaryAidValue : 0.0f),
        VHSimulation().GetGameTime());
    return mThreat;
}

uint64_t VHCPMilitaryAidPackage::UpdateRecalled(VHTown* town)
{
    // mPlayer is used untested by the handlers: without a player no id can be resolved, so
    // DropDeadSubGroups empties the list and Update does not get this far.
    if (MeasureThreat(town) > mPlayer->mTuning.mMilitaryAidValue) {
        mState = 1;
        Gather();
        return kGatheringInterval;
    }
    return kRecalledInterval;
}

// The state stays 1 as long as the threat is above the threshold, so each update gathers again and
// follows the worst points as they move.
uint64_t VHCPMilitaryAidPackage::UpdateGathering(VHTown* town)
{
    if (MeasureThreat(town) > mPlayer->mTuning.mMilitaryAidValue) {
        Gather();
        return kGatheringInterval;
    }
    LetGo();
    return kRecalledInterval;
}

// Serves state 2, which differs from gathering only in its interval; it leaves the state as it is
// until LetGo sets it to 0.
uint64_t VHCPMilitaryAidPackage::Fn859D7(VHTown* town)
{
    if (MeasureThreat(town) > mPlayer->mTuning.mMilitaryAidValue) {
        Gather();
        return kState2Interval;
    }
    LetGo();
    return kRecalledInterval;
}

// Serves state 3 in the same way, with the longest of the three gathering intervals.
uint64_t VHCPMilitaryAidPackage::Fn85922(VHTown* town)
{
    if (MeasureThreat(town) > mPlayer->mTuning.mMilitaryAidValue) {
        Gather();
        return kState3Interval;
    }
    LetGo();
    return kRecalledInterval;
}

// Acts at once for states 0 and 1; any other state is only stored and takes effect at the next
// Update. The due time is not moved.
void VHCPMilitaryAidPackage::SetState(int64_t state)
{
    mState = state;
    if (state == 0)
        Recall();
    else if (state == 1)
        Gather();
}

void VHCPMilitaryAidPackage::Gather()
{
    VHCPDefenseCommander* const defense = DefenseOf(mPlayer);
    if (defense == nullptr)
        return;
    VHCPDCThreatPoints points;
    std::vector<VHCPDCTownThreat> worst;
    defense->GetWorstThreats(mAidedPlayer, mTownID, points, worst);
    VHCPDebugOut("VHCPMilitaryAidPackage::Gather  town %lld: %zu subgroups, %zu worst points at "
                 "time %lu\n",
                 static_cast<long long>(mTownID), mSubGroups.size(), worst.size(),
                 VHSimulation().GetGameTime());
    // Without a worst point there is nowhere to send anyone, so the subgroups keep their tasks and
    // the reassign time is not used up.
    if (worst.empty())
        return;
    const unsigned long now = VHSimulation().GetGameTime();
    const size_t n = worst.size();
    const size_t m = mSubGroups.size();
    bool reinforced = false;
    // With 3 worst points, 0 to 2 subgroups ask for more as soon as the reassign time has come; 3
    // to 5 ask only for the player's own town and with threat left over; 6 or more do not ask.
    if (m < n) {
        if (mReassignTime <= now) {
            defense->AssignSubGroups(this, false);
            reinforced = true;
        }
    } else if (m < 2 * n && mAidedPlayer == mPlayer && !points.empty()) {
        // Sums threat less defence over all points, not just the worst: threats 5 and 2 against
        // defences 4 and 3 give 0 and no request, while one more threat gives 1 and a request.
        int64_t net = 0;
        for (const auto& entry : points)
            net += entry.second.mThreat - entry.second.mDefense;
        if (net >= 1 && mReassignTime <= now) {
            defense->AssignSubGroups(this, false);
            reinforced = true;
        }
    }
    // Runs after the request for more, so that subgroups added by it are sent out in the same
    // pass.
    Deploy(worst);
    // The wait starts anew after a request whether or not it brought any subgroups: at 100000 with
    // an update of 30000, the next request can come at 130000.
    if (reinforced)
        mReassignTime = now + static_cast<unsigned long>(IsHumanPlayer(mAidedPlayer)
                                                             ? TroopsToAssistAllies(mPlayer)
                                                             : TownGuardUpdate(mPlayer));
}

void VHCPMilitaryAidPackage::Deploy(const std::vector<VHCPDCTownThreat>& worst)
{
    VHTown* const town = GetTown();
    if (town == nullptr || worst.empty())
        return;
    const size_t n = worst.size();
    // Counts only the subgroups actually sent, so skipped ones use up no point: with 3 points,
    // five sent subgroups get points 0, 1, 2, 0, 1.
    size_t placed = 0;
    auto isWorstPoint = [&worst](const U2DPoint<long>& p) {
        for (const VHCPDCTownThreat& threat : worst)
            if (threat.mPoint == p)
                return true;
        return false;
    };
    for (size_t k = mSubGroups.size(); k-- > 0;) {
        VHCPAttackSubGroup* const subGroup = GetSubGroup(mSubGroups[k]);
        // A subgroup that still has a path is left to finish it and is looked at again at the next
        // Gather.
        if (subGroup == nullptr || subGroup->mUnits.empty() || !subGroup->mPath.empty())
            continue;
        U2DPoint<long> p;
        subGroup->FindPosition(p, true, false);
        const U2DPoint<long> vertex = VHCPDefenseCommander::NearestVertex(town, p);
        const long distance = VHAIDistanceSquared(vertex, p);
        // The distances are squared: 34 away gives 1156 and passes, 35 gives 1225 and passes only
        // inside the outline.
        if (!(distance < kDeployRange || VHCPDefenseCommander::IsInside(town, p)))
            continue;
        // A subgroup standing at a worst point, or already sent to one, keeps its place.
        const bool atPoint = distance <= kAtPoint && isWorstPoint(vertex);
        if (atPoint ||
            (subGroup->mTask.mIsValid && isWorstPoint(subGroup->mTask.mLocation.mPoint))) {
            const U2DPoint<long>& held = atPoint ? vertex : subGroup->mTask.mLocation.mPoint;
            VHCPDebugOut("VHCPMilitaryAidPackage::Deploy  subgroup %llu of town %lld holds (%ld, "
                         "%ld) at time %lu\n",
                         static_cast<unsigned long long>(subGroup->mID),
                         static_cast<long long>(mTownID), held.mX, held.mY,
                         VHSimulation().GetGameTime());
            continue;
        }
        const VHCPDCTownThreat& target = worst[placed % n];
        VHCPILocation location = subGroup->mTask.mLocation;
        location.Clear();
        location.mPoint = target.mPoint;
        location.mPlayerIndex = mAidedPlayer != nullptr ? mAidedPlayer->mPlayerNumber : 0;
        subGroup->mTask.mMode = 2;
        subGroup->mTask.mLocation = location;
        // The task has its new location by now either way. The destination follows only from a
        // squared distance of 145 on, so a subgroup 12 away (144) counts as there and is not set
        // moving.
        if (!KeepsDestination(subGroup->mState) &&
            VHAIDistanceSquared(target.mPoint, p) >= kAtPoint + 1)
            subGroup->SetDestination(location);
        VHCPDebugOut("VHCPMilitaryAidPackage::Deploy  subgroup %llu of town %lld to (%ld, %ld) "
                     "at time %lu\n",
                     static_cast<unsigned long long>(subGroup->mID),
                     static_cast<long long>(mTownID), target.mPoint.mX, target.mPoint.mY,
                     VHSimulation().GetGameTime());
        ++placed;
    }
}

// Overwrites mLocation at each call. Between Read and Restore the aided player is null, so a call
// then would set (0, 0) and Restore would find no town.
U2DPoint<long> VHCPMilitaryAidPackage::GetLocation()
{
    VHTown* const town = GetTown();
    mLocation = U2DPoint<long>(0, 0);
    if (town != nullptr) {
        std::vector<U2DPoint<long>> tiles;
        town->mTiles.BuildPointList(tiles, 1);
        if (!tiles.empty())
            mLocation = tiles.front();
    }
    return mLocation;
}

void VHCPMilitaryAidPackage::Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out)
{
    // Read takes the fields in exactly this order and width. At minor 212, two ids and ten fixed
    // words make 48 bytes; at minor 211 of major 0 the reassign time is left out, which makes 44.
    out.Put(static_cast<uint32_t>(mSubGroups.size()));
    for (const uint64_t id : mSubGroups)
        out.Put(static_cast<uint32_t>(id));
    const U2DPoint<long> location = GetLocation();
    out.Put(static_cast<int32_t>(location.mX));
    out.Put(static_cast<int32_t>(location.mY));
    out.Put(static_cast<uint32_t>(mAidedPlayer != nullptr ? mAidedPlayer->mPlayerNumber : 0));
    out.Put(mThreat);
    out.Put(static_cast<int32_t>(mTownID));
    out.Put(static_cast<int32_t>(mState));
    out.Put(static_cast<uint32_t>(mNextUpdateTime));
    out.Put(static_cast<uint32_t>(mEnemy));
    if (major != 0 || minor >= kFirstMinorWithReassignTime)
        out.Put(static_cast<uint32_t>(mReassignTime));
}

void VHCPMilitaryAidPackage::Read(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                                  bool apply)
{
    const uint32_t count = in.Count(kMostSubGroups, sizeof(uint32_t));
    std::vector<uint64_t> ids;
    for (uint32_t k = 0; k < count && in.mResult == keseOK; ++k)
        ids.push_back(in.U32());
    const long x = static_cast<long>(in.Take<int32_t>());
    const long y = static_cast<long>(in.Take<int32_t>());
    const uint32_t aided = in.U32();
    const float threat = in.Take<float>();
    const int64_t town = in.Take<int32_t>();
    const int64_t state = in.Take<int32_t>();
    const uint32_t next = in.U32();
    const uint32_t enemy = in.U32();
    const bool reassign = major != 0 || minor >= kFirstMinorWithReassignTime;
    const uint32_t reassignTime = reassign ? in.U32() : 0;
    // All fields are read into locals first, so a check pass or a failed read moves the reader on
    // but leaves the package untouched.
    if (!apply || in.mResult != keseOK)
        return;
    mSubGroups.swap(ids);
    mLocation = U2DPoint<long>(x, y);
    // A pointer cannot be saved, so the index waits in mSavedAidedPlayer until Restore can look
    // the player up.
    mAidedPlayer = nullptr;
    mSavedAidedPlayer = aided;
    mThreat = threat;
    mTownID = town;
    mState = state;
    mNextUpdateTime = next;
    mEnemy = enemy;
    // For a save without this field the reassign time set before the read stays in force.
    if (reassign)
        mReassignTime = reassignTime;
}

ESResult VHCPMilitaryAidPackage::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    VHCPBlockWriter out(file);
    Save(major, minor, out);
    return out.Finish();
}

ESResult VHCPMilitaryAidPackage::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    VHCPBlockReader in(file);
    // Applies in a single pass; on an error the package keeps its former fields and the result
    // tells the caller.
    Read(major, minor, in, true);
    return in.mResult;
}

ESResult VHCPMilitaryAidPackage::Restore()
{
    mAidedPlayer = nullptr;
    if (gWorld == nullptr || mSavedAidedPlayer >= gWorld->mNumPlayers)
        return keseBadData;
    mAidedPlayer = gWorld->GetPlayer(static_cast<long>(mSavedAidedPlayer));
    // The saved number is dropped because the town is found again by its tile; 0 remains when none
    // is found.
    mTownID = 0;
    // A package whose town was gone when the game was saved keeps (0, 0), a corner of the grid
    // that holds the map's diamond and so no town's tile: it stays without a town, as the saving
    // game's package was, rather than taking whichever town lies nearest that corner.
    if (mAidedPlayer != nullptr && mLocation != U2DPoint<long>(0, 0)) {
        U2DPoint<long> closest;
        if (VHTown* const town = mAidedPlayer->GetNearestTown(mLocation, closest))
            mTownID = town->mTownNumber;
    }
    // The attack commander must have its subgroups back before this, or every id would be dropped
    // as dead.
    DropDeadSubGroups();
    return keseOK;
}
