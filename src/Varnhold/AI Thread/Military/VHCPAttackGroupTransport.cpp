// The attack group's transport for a land subgroup that must cross water: an air transport
// subgroup (from the epoch of stable number 11, for a player with an airport) or a sea transport
// subgroup, asked for the aircraft or ships that carry the land subgroup's transport needs.
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPASGLand.h"
#include "VHCPASGAirTransport.h"
#include "VHCPASGSeaTransport.h"
#include "VHCPUnitManager.h"
#include "VHEpochNumber.h"
#include "VHTechTree.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatStrategy.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHCPDebugLog.h"
#include "VHModOverridables.h"
#include "VHUnitClass.h"

namespace {

// Overridable (computer player): the member forwards through its slot to its own body.
VHModOverridable* const sFindLandTransportSlot =
    VHModMemberSlot<&VHCPAttackGroup::FindLandTransportBase>::Add(
        "VHCPAttackGroup::FindLandTransport", kVHOverridableComputerPlayer);

constexpr int64_t kTransportRole = 3;
constexpr int64_t kSeaTransportKindCode = 18;
constexpr int64_t kAirTransportKindCode = 17;
// Airports.
constexpr long kAirportType = 66;
constexpr uint8_t kSpaceContinent = 3;

const VHUnitClass* ClassOf(long classID)
{
    return classID > 0 && static_cast<unsigned long>(classID) < gUnitClassTableSize
               ? gUnitClassTable[classID]
               : nullptr;
}

bool IsNoPoint(const U2DPoint<long>& point)
{
    return point.mX == 0 && point.mY == 0;
}

// Passes the two continents, and the oceans (kind 2, or 4 for space) adjacent to both.
class VHAIFOContinentScreenContinentsShareAdjacentOceanContinentID
    : public VHAIFOContinentScreenContinentsShareAdjacentID
{
public:
    VHAIFOContinentScreenContinentsShareAdjacentOceanContinentID(uint16_t a, uint16_t b, bool space)
        : mA(a), mB(b), mSpace(space)
    {}
    bool Test(unsigned short id) override
    {
        if (id == mA || id == mB)
            return true;
        const VHAIContinent* const continent = gContinentManager->GetContinentByID(id);
        if (continent == nullptr || continent->mContinentKind != (mSpace ? 4 : 2))
            return false;
        std::vector<uint16_t> adjacent;
        gContinentManager->GetAdjacentIDs(adjacent, id);
        return std::find(adjacent.begin(), adjacent.end(), mA) != adjacent.end() &&
               std::find(adjacent.begin(), adjacent.end(), mB) != adjacent.end();
    }

    uint16_t mA;
    uint16_t mB;
    bool mSpace;
};

// The transport classes the selector chooses for a need aboard transports of the class (kind
// code 17 for aircraft, 18 for ships): one per ceil(need / capacity) when the selector names none
// (the least one names none), topped up by the first when their capacity falls short; the
// selected transports that exist go to `take`. False when the class carries nothing.
bool ChooseTransports(VHCPAttackCommander& commander, VHPlayer* player, const VHCPAGTask& groupTask,
                      long transportClass, int64_t need, int64_t kindCode,
                      std::vector<int64_t>& classes, std::vector<uint64_t>& take)
{
    const VHUnitClass* const shipClass = ClassOf(transportClass);
    if (shipClass == nullptr || shipClass->mTransportCapacity < 1)
        return false;
    VHCPCombatStrategy strategy;
    strategy.Reset();
    const int64_t count = static_cast<int64_t>(
        std::ceil(static_cast<float>(need) / static_cast<float>(shipClass->mTransportCapacity)));
    strategy.mGroupSize = count;
    strategy.mRemaining = count;
    strategy.mPurpose = 0;
    strategy.mFavoriteUnits = false;
    VHCPUnitRequirement requirement;
    requirement.mUnitKind = kindCode;
    requirement.mRole = kTransportRole;
    strategy.mRequirements.push_back(requirement);
    VHCPUnitSelectionGroup selection;
    selection.mOwner = player;
    selection.mTarget = groupTask.mPlayer;
    selection.mTask = groupTask;
    selection.mStrategy = strategy.Clone();
    commander.Select(selection);
    if (selection.mClasses.empty())
        selection.mClasses.assign(static_cast<size_t>(count), transportClass);
    int64_t capacity = 0;
    for (const int64_t classID : selection.mClasses) {
        if (const VHUnitClass* const chosen = ClassOf(static_cast<long>(classID)))
            capacity += chosen->mTransportCapacity;
    }
    classes = selection.mClasses;
    if (capacity >= 1 && capacity < need)
        classes.push_back(classes.front());
    take.clear();
    for (const uint64_t id : selection.mUnits) {
        const VHComplexUnit* const unit = VHCPComplexUnitByID(id);
        if (unit != nullptr && unit->mUnitClass != nullptr && unit->mUnitClass->IsTransport())
            take.push_back(id);
    }
    return true;
}

} // namespace

VHCPASGTransport* VHCPAttackGroup::FindLandTransport(VHCPASGLand* land)
{
    return VHModMemberSlot<&VHCPAttackGroup::FindLandTransportBase>::Call(sFindLandTransportSlot,
                                                                          this, land);
}

VHCPASGTransport* VHCPAttackGroup::FindLandTransportBase(VHCPASGLand* land)
{
    if (land == nullptr || mCommander == nullptr)
        return nullptr;
    VHComputerPlayer* const player = mCommander->GetPlayer();
    VHCPCivilizationManager* const civilization =
        player != nullptr ? player->GetCivilizationManager() : nullptr;
    if (civilization == nullptr)
        return nullptr;
    const U2DPoint<long> request = land->mTransportRequestLocation.mPoint;
    const VHAIContinent* const continent =
        gContinentManager != nullptr
            ? gContinentManager->GetContinentByID(
                  gContinentManager->GetContinentID(request.mX, request.mY))
            : nullptr;
    int64_t landNeed = 0;
    int64_t seaNeed = 0;
    int64_t airNeed = 0;
    land->GetTransportNeeds(landNeed, seaNeed, airNeed);
    std::vector<int64_t> classes;
    std::vector<uint64_t> take;
    // Aircraft from the epoch of stable number 11 on, for a player with an airport or whose
    // preferred transport flies.
    const VHTechTree* const tree = player->GetTechTree();
    if (airNeed >= 1 && tree != nullptr && tree->GetCurrentEpoch() >= VHEpochFrom(11)) {
        const VHCPUnitManager* const units = civilization->GetUnitManager();
        const std::deque<VHComplexUnit*>* const airports =
            units != nullptr ? units->GetUnits(kAirportType) : nullptr;
        const VHUnitClass* const preferred = ClassOf(civilization->ChooseTransportClass());
        const bool airborne = (airports != nullptr && !airports->empty()) ||
                              (preferred != nullptr && (preferred->mPathFlags & kVHPathAir) != 0);
        const long aircraft = airborne ? civilization->GetTransportClass(false, true, false) : 0;
        if (airborne && ChooseTransports(*mCommander, player, mTask, aircraft, airNeed,
                                         kAirTransportKindCode, classes, take)) {
            auto* const transport = new VHCPASGAirTransport(this, 4);
            transport->RequestUnits(classes, take, 0, 0);
            transport->SetLand(land);
            AddSubGroup(transport);
            VHCPDebugOut("VHCPAttackGroup::FindLandTransport  subgroup %llu needs %lld places: "
                         "air transport %llu asks %zu aircraft of class %lld\n",
                         static_cast<unsigned long long>(land->mID),
                         static_cast<long long>(airNeed),
                         static_cast<unsigned long long>(transport->mID), classes.size(),
                         static_cast<long long>(classes.front()));
            return transport;
        }
        if (airborne && aircraft != 0)
            land->mAirTransportRefused = true;
    }
    if (seaNeed < 1 || gContinentManager == nullptr || gContinentManager->mNumWaterTiles < 1 ||
        (continent != nullptr && continent->mContinentKind == kSpaceContinent))
        return nullptr;
    if (!ChooseTransports(*mCommander, player, mTask,
                          civilization->GetTransportClass(true, false, false), seaNeed,
                          kSeaTransportKindCode, classes, take))
        return nullptr;
    auto* const transport = new VHCPASGSeaTransport(this, 3);
    // The landing continent: the first that shares an ocean with both ends of the crossing.
    uint16_t landing = 0;
    if (!IsNoPoint(land->mCrossingStart) && !IsNoPoint(land->mCrossingEnd)) {
        const uint16_t c1 =
            gContinentManager->GetContinentID(land->mCrossingStart.mX, land->mCrossingStart.mY);
        const uint16_t c2 =
            gContinentManager->GetContinentID(land->mCrossingEnd.mX, land->mCrossingEnd.mY);
        VHAIFOContinentScreenContinentsShareAdjacentOceanContinentID screen(c1, c2, false);
        std::vector<uint16_t> adjacent;
        gContinentManager->GetAdjacentContinents(c1, c2, adjacent, &screen);
        if (!adjacent.empty())
            landing = adjacent.front();
    }
    transport->RequestUnits(classes, take, landing, 0);
    transport->SetLand(land);
    // The ships make for the start of the crossing.
    VHCPAGTask task;
    task.mPlayer = mTask.mPlayer;
    task.mKind = kVHCPTaskGoTo;
    task.mLocation.mPoint = IsNoPoint(land->mCrossingStart) ? request : land->mCrossingStart;
    task.mIsValid = true;
    transport->SetTask(task);
    AddSubGroup(transport);
    VHCPDebugOut("VHCPAttackGroup::FindLandTransport  subgroup %llu needs %lld places: sea "
                 "transport %llu asks %zu ships of class %lld, landing continent %u\n",
                 static_cast<unsigned long long>(land->mID), static_cast<long long>(seaNeed),
                 static_cast<unsigned long long>(transport->mID), classes.size(),
                 static_cast<long long>(classes.front()), static_cast<unsigned>(landing));
    return transport;
}
