// The personnel office's upkeep: room at the population limit, obsolete units retired where no
// human player sees them, loaded transports sent to unload.
#include <algorithm>
#include <vector>

#include "URandom.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHAIFOUnitScreeners.h"
#include "VHAIFOUnitsToKillScoring.h"
#include "VHCPCivilizationManager.h"
#include "VHCPDebugLog.h"
#include "VHCPPersonnel.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUGUnloadTransport.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

using KillFunction = void (*)(VHCPPersonnel*);
// The body is registered as a plain function taking the office, so its signature has to match
// KillFunction, the type through which the slot is called.
VHModOverridable* const sKillSlot =
    gVHModOverridables.Add("VHCPPersonnel::KillUnitsForMilitary", kVHOverridableComputerPlayer,
                           &VHCPPersonnel::KillUnitsForMilitaryBody);

// At most this many transports owned, the office still makes room for ordered ones.
constexpr long kFewTransports = 5;
// With at least this many citizens the extra room is taken from them, with fewer from the other
// units.
constexpr long kEnoughCitizens = 7;
// Added on top of what is needed, so that a few places are free afterwards and not just one.
constexpr long kExtraRoom = 5;
// The classes whose obsolete units are retired.
constexpr int64_t kRetiredClasses[] = {11,  14,  16,  17,  25,  54,  64,  96, 105,
                                       107, 139, 142, 144, 309, 311, 312, 368};
// The stable number of the epoch from which obsolete units are retired.
constexpr long kRetirementEpoch = 9;
constexpr long kUnloadTries = 21;
constexpr long kOffMap = -10000;
constexpr uint8_t kLandContinent = 1;
// The path-flag bits of a class's domains: air, water and space.
constexpr uint8_t kAirDomain = 1;
constexpr uint8_t kWaterDomain = 4;
constexpr uint8_t kSpaceDomain = 8;

// 0 or 1: the next draw of the simulation's generator, rounded.
long ShuffleSeed()
{
    // Each call takes one draw, so adding or removing a call shifts every later draw of the
    // simulation. A draw of exactly 0.5 gives 1.
    return VHSimulation().GetGenerator().Generate() >= 0.5 ? 1 : 0;
}

bool IsRetiredClass(int64_t classID)
{
    return std::find(std::begin(kRetiredClasses), std::end(kRetiredClasses), classID) !=
           std::end(kRetiredClasses);
}

// The first of up to kUnloadTries destinations at which the transport may unload.
template <class NextDestination>
bool TryDestinations(VHUGUnloadTransport& goal, NextDestination next)
{
    for (long tries = 0; tries < kUnloadTries; ++tries) {
        U2DPoint<long> destination;
        // A source that has run out ends the search early: four shore points allow four tries, not
        // 21.
        if (!next(destination))
            return false;
        // The destination has to be in the goal before its unload tiles are looked for. On success
        // the goal keeps it, so the caller has nothing more to set.
        goal.mTransportDestination = destination;
        goal.FindUnloadTiles();
        if (goal.CanUnloadAtDestination())
            return true;
    }
    return false;
}

} // namespace

void VHCPPersonnel::KillUnitsForMilitary()
{
    sKillSlot->Get<KillFunction>()(this);
}

// Works out how many citizens and other units may go and lets the player choose them. With
// population and limit both 100, two transports owned, three on order and a surplus of 1, twenty
// citizens give an allowance of 6 citizens, while five citizens give 1 citizen and 5 others.
void VHCPPersonnel::KillUnitsForMilitaryBody(VHCPPersonnel* personnel)
{
    VHComputerPlayer* const player = personnel != nullptr ? personnel->mPlayer : nullptr;
    if (player == nullptr)
        return;
    VHAIFOUnitsToKillForMilitary scoring(player, 0, 0, 0);
    float fraction = 0.0f;
    long citizens = 0;
    long citizensToKill =
        VHAIFOUnitsToKillScoringBase::GetCitizenSurplus(player, fraction, citizens);
    long othersToKill = 0;
    const long population = player->GetTotalPopulation(false, false);
    const long limit = player->GetPopulationLimit(0);
    VHCPCivilizationManager* const civilization = player->GetCivilizationManager();
    if (population >= limit && civilization != nullptr &&
        civilization->GetUnitManager() != nullptr) {
        VHCPUGatherTransportUnitsCount transports(player, true, true);
        civilization->GetUnitManager()->GatherUnits(transports);
        // Room is made only while transports are wanted: more on order than the citizens the
        // surplus already frees (a negative surplus frees none, so at least one is ordered).
        if (transports.mExisting <= kFewTransports &&
            transports.mRequested > std::max(citizensToKill, 0L)) {
            if (citizens >= kEnoughCitizens)
                citizensToKill = std::max(citizensToKill, 0L) + kExtraRoom;
            else
                othersToKill += population - limit + kExtraRoom;
        }
    }
    // A negative surplus counts as 0 here too, or it would eat into the room the other units are
    // to make.
    scoring.mCitizenAllowance = std::max(citizensToKill, 0L);
    scoring.mOtherAllowance = othersToKill;
    scoring.mPopulationToFree = std::max(citizensToKill, 0L) + othersToKill;
    if (scoring.mPopulationToFree >= 1)
        player->ChooseUnitsToKill(scoring, false);
}

// Picks the units in one walk over the player's units and kills them in a second step. Nothing
// happens without a human player or before the retirement epoch.
void VHCPPersonnel::RetireObsoleteUnits()
{
    if (mPlayer == nullptr || gWorld == nullptr || mPlayer->GetTechTree() == nullptr)
        return;
    const long epoch = mPlayer->GetTechTree()->GetCurrentEpoch();
    std::vector<VHPlayer*> humans;
    // The walk ends at slot 1, so slot 0 is never looked at.
    for (long slot = static_cast<long>(gWorld->mNumPlayers) - 1; slot >= 1; --slot) {
        VHPlayer* const other = gWorld->GetPlayer(slot);
        if (other != nullptr && other->IsHuman())
            humans.push_back(other);
    }
    if (humans.empty() || epoch < VHEpochFrom(kRetirementEpoch)) {
        VHCPDebugOut("VHCPPersonnel::RetireObsoleteUnits  epoch %ld, %ld human players: none "
                     "retired\n",
                     epoch, static_cast<long>(humans.size()));
        return;
    }
    long obsolete = 0;
    std::vector<VHComplexUnit*> chosen;
    for (VHComplexUnit* unit = mPlayer->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = mPlayer->GetNextComplexUnit(unit)) {
        // The class's node in the player's own tree, whose epoch makes it obsolete.
        const VHTechTreeNode* const node = VHCPTechnologyOf(mPlayer, unit->mUnitClass);
        // Units without hit points are passed over, so one that is already dead is not killed
        // again.
        if (node == nullptr || !node->GetIsObsolete() || !IsRetiredClass(VHCPClassIDOf(unit)) ||
            unit->mHitPoints < 1)
            continue;
        ++obsolete;
        bool unseen = false;
        for (size_t k = humans.size(); k-- > 0 && !unseen;)
            unseen = !VHIsSeenBy(unit, humans[k], true);
        if (unseen)
            chosen.push_back(unit);
    }
    VHCPDebugOut("VHCPPersonnel::RetireObsoleteUnits  epoch %ld: %ld obsolete units of the list, "
                 "%ld of them unseen and retired\n",
                 epoch, obsolete, static_cast<long>(chosen.size()));
    // The kills wait until the walk is over, because GetNextComplexUnit steps on from a unit that
    // must still be in the list.
    for (size_t k = chosen.size(); k-- > 0;)
        chosen[k]->Kill(true, false, false);
}

// Returns true only when the transport was given an unload goal. A loaded transport on the map
// qualifies if it has no goal or one of kind 1; any other goal is left to run.
bool VHCPPersonnel::UnloadTransport(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mHitPoints < 1 || unit->mDisabled || unit->mTileX == kOffMap ||
        unit->mUnitClass == nullptr || !unit->mUnitClass->IsTransport() || unit->mCargo.empty() ||
        (unit->mCurrentGoal != nullptr && unit->mCurrentGoal->GetKind() != 1) ||
        gContinentManager == nullptr)
        return false;
    VHAIContinent* const under = gContinentManager->GetContinentAt(unit);
    if (under == nullptr)
        return false;
    // The goal starts with the transport's own tile as its destination and belongs to this method
    // until SetGoal, so a failed search has to delete it.
    auto* const goal = new VHUGUnloadTransport(unit, static_cast<long>(unit->mTileX),
                                               static_cast<long>(unit->mTileY), true);
    const uint8_t domains = unit->mUnitClass->mPathFlags;
    bool found = false;
    // Air is tested first, so a class with both air and water bits is sent to a random point on
    // land and not to a shore.
    if ((domains & kAirDomain) != 0) {
        VHAIContinent* const land =
            gContinentManager->GetRandomContinent(kLandContinent, VHSimulation().GetGenerator());
        if (land != nullptr)
            found = TryDestinations(*goal, [land](U2DPoint<long>& destination) {
                // Each try draws a new point of the same continent, so the number of draws depends
                // on how soon one fits.
                destination = land->GetRandomPoint();
                return true;
            });
    } else if ((domains & (kWaterDomain | kSpaceDomain)) != 0) {
        // Over land the continent below is the target itself. Otherwise it is the first land
        // neighbour met in shuffled order, and without one the continent below remains the target.
        VHAIContinent* target = under;
        if (under->mContinentKind != kLandContinent) {
            std::vector<uint16_t> adjacent;
            gContinentManager->GetAdjacentIDs(adjacent, under->mContinentID);
            PermuteValues(adjacent, ShuffleSeed());
            for (size_t k = adjacent.size(); k-- > 0;) {
                VHAIContinent* const candidate = gContinentManager->GetContinentByID(adjacent[k]);
                if (candidate != nullptr && candidate->mContinentKind == kLandContinent) {
                    target = candidate;
                    break;
                }
            }
        }
        // Water wins over space: path flags of 12 give kind 1, flags of 8 give kind 3.
        const long kind = (domains & kWaterDomain) != 0 ? 1 : 3;
        // The shore is asked for by the region the transport itself is in, using the same kind for
        // both calls.
        const uint16_t region = gContinentManager->GetContinent(unit, kind);
        std::vector<U2DPoint<long>> shore;
        target->GetShoreInRegion(region, shore, kind);
        if (!shore.empty()) {
            PermuteValues(shore, ShuffleSeed());
            // Points are taken off the end, so none is tried twice. The list is captured by
            // reference and must outlive the search.
            found = TryDestinations(*goal, [&shore](U2DPoint<long>& destination) {
                if (shore.empty())
                    return false;
                destination = shore.back();
                shore.pop_back();
                return true;
            });
        }
    }
    if (!found) {
        delete goal;
        return false;
    }
    // From here on the goal is the unit's and must not be deleted here.
    unit->SetGoal(goal, false, 0);
    unit->StartAction(8000);
    unit->mUnitClass->ActionChanged(unit);
    // The goal is looked at again because the calls above may already have ended it; the unit is
    // detached only while it has one.
    if (unit->mCurrentGoal != nullptr)
        unit->mAIDetached = true;
    return true;
}
