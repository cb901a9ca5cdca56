// The attack group's transport for a land subgroup that must cross water: a sea transport
// subgroup asked for the ships that carry the land subgroup's transport needs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPASGLand.h"
#include "VHCPASGSeaTransport.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatStrategy.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHUnitClass.h"

namespace {

constexpr int64_t kTransportRole = 3;
constexpr int64_t kSeaTransportKindCode = 18;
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

} // namespace

VHCPASGTransport* VHCPAttackGroup::FindLandTransport(VHCPASGLand* land)
{
    if (land == nullptr || mCommander == nullptr || gContinentManager == nullptr)
        return nullptr;
    VHComputerPlayer* const player = mCommander->GetPlayer();
    VHCPCivilizationManager* const civilization =
        player != nullptr ? player->GetCivilizationManager() : nullptr;
    if (civilization == nullptr)
        return nullptr;
    const U2DPoint<long> request = land->mTransportRequestLocation.mPoint;
    const uint16_t continentID = gContinentManager->GetContinentID(request.mX, request.mY);
    const VHAIContinent* const continent = gContinentManager->GetContinentByID(continentID);
    int64_t landNeed = 0;
    int64_t seaNeed = 0;
    int64_t airNeed = 0;
    land->GetTransportNeeds(landNeed, seaNeed, airNeed);
    // Air transports come with their own subgroup kind; until then only ships are asked for.
    if (seaNeed < 1 || gContinentManager->mNumWaterTiles < 1 ||
        (continent != nullptr && continent->mContinentKind == kSpaceContinent))
        return nullptr;
    const long transportClass = civilization->GetTransportClass(true, false, false);
    const VHUnitClass* const shipClass = ClassOf(transportClass);
    if (shipClass == nullptr || shipClass->mTransportCapacity < 1)
        return nullptr;
    VHCPCombatStrategy strategy;
    strategy.Reset();
    const int64_t ships = static_cast<int64_t>(
        std::ceil(static_cast<float>(seaNeed) / static_cast<float>(shipClass->mTransportCapacity)));
    strategy.mGroupSize = ships;
    strategy.mRemaining = ships;
    strategy.mPurpose = 0;
    strategy.mFavoriteUnits = false;
    VHCPUnitRequirement requirement;
    requirement.mUnitKind = kSeaTransportKindCode;
    requirement.mRole = kTransportRole;
    strategy.mRequirements.push_back(requirement);
    VHCPUnitSelectionGroup selection;
    selection.mOwner = player;
    selection.mTarget = mTask.mPlayer;
    selection.mTask = mTask;
    selection.mStrategy = strategy.Clone();
    mCommander->Select(selection);
    // A selector that names no ship class (the least one names none) leaves the choice to the
    // player's transport class, once per ship the need asks for.
    if (selection.mClasses.empty())
        selection.mClasses.assign(static_cast<size_t>(ships), transportClass);
    auto* const transport = new VHCPASGSeaTransport(this, 3);
    int64_t capacity = 0;
    for (const int64_t classID : selection.mClasses) {
        if (const VHUnitClass* const chosen = ClassOf(static_cast<long>(classID)))
            capacity += chosen->mTransportCapacity;
    }
    std::vector<int64_t> classes = selection.mClasses;
    if (capacity >= 1 && capacity < seaNeed)
        classes.push_back(classes.front());
    std::vector<uint64_t> take;
    for (const uint64_t id : selection.mUnits) {
        const VHComplexUnit* const unit = VHCPComplexUnitByID(id);
        if (unit != nullptr && unit->mUnitClass != nullptr && unit->mUnitClass->IsTransport())
            take.push_back(id);
    }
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
    return transport;
}
