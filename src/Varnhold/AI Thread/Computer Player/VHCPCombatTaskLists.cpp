// The combat manager's task lists, which scenarios fill: tasks on a unit or an area to attack or
// defend, dropped again by area or unit, the tests of a task's target, and the draw of a defend
// task on a continent.
#include "VHCPCombatManager.h"

#include <vector>

#include "VHAIArea.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPAGTask.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatStrategy.h"
#include "VHCPPersonnel.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHSimulationHost.h"
#include "VHTown.h"

namespace {

// A unit id whose low 32 bits are all set names no unit.
bool NamesNoUnit(uint64_t unitID)
{
    // Zero is tested on the whole id, the set bits on the low half alone: 0x5FFFFFFFF names no
    // unit, 0x500000000 passes as one.
    return unitID == 0 || (unitID & 0xFFFFFFFFu) == 0xFFFFFFFFu;
}

VHAIArea* AreaOf(uint64_t areaID)
{
    // Area id 0, a missing continent manager and an unknown id all come back as null, so callers
    // need a single test.
    return areaID != 0 && gContinentManager != nullptr
               ? gContinentManager->GetArea(static_cast<unsigned long>(areaID))
               : nullptr;
}

} // namespace

// The result says whether the caller should append the task, not whether a target was found.
bool VHCPCombatManager::MakeListTask(uint64_t unitID, uint64_t areaID, bool defend,
                                     VHCPAGTask& task) const
{
    task.mMode = 2;
    if (NamesNoUnit(unitID)) {
        if (areaID == 0)
            return false;
        // This uses up a draw of the simulation's generator, and the player stays null when no
        // hostile player is left; the task is added all the same.
        task.mPlayer = GetRandomEnemy();
        task.mKind = kVHCPTaskGoTo;
        task.mLocation.mAreaID = areaID;
        const VHAIArea* const area = AreaOf(areaID);
        // An id that finds no area is still stored, with area kind 0. In the defend list such a
        // task lasts until DropLostTasks runs.
        task.mLocation.mKind = area != nullptr ? area->mAreaKind : 0;
        return true;
    }
    VHComplexUnit* const unit = VHCPComplexUnitByID(unitID);
    // Once a unit id is given, areaID is not consulted. A defend call thus appends a task that has
    // just its mode set, while an attack call appends nothing.
    if (unit == nullptr)
        return defend;
    task.mPlayer = unit->mPlayer;
    task.SetUnit(unit);
    task.mLocation.SetUnit(unit);
    // The kind matters later: IsValidTask takes go-to as a friendly target and every other kind as
    // a hostile one.
    task.mKind = unit->mPlayer == mPlayer ? kVHCPTaskGoTo : kVHCPTaskAttackUnit;
    return true;
}

void VHCPCombatManager::AddAttackTask(uint64_t unitID, uint64_t areaID)
{
    VHCPAGTask task;
    if (MakeListTask(unitID, areaID, false, task))
        mAttackTasks.push_back(task);
}

void VHCPCombatManager::AddDefendTask(uint64_t unitID, uint64_t areaID)
{
    VHCPAGTask task;
    if (MakeListTask(unitID, areaID, true, task))
        mDefendTasks.push_back(task);
}

bool VHCPCombatManager::DropLastDefendTask(const std::function<bool(const VHCPAGTask&)>& matches)
{
    // The index is tested before it is decremented, so an empty list runs no step and three tasks
    // are visited as 2, 1, 0. New tasks are appended, so the newest match goes.
    for (size_t k = mDefendTasks.size(); k-- > 0;) {
        if (matches(mDefendTasks[k])) {
            mDefendTasks.erase(mDefendTasks.begin() + static_cast<long>(k));
            return true;
        }
    }
    return false;
}

bool VHCPCombatManager::DropAreaTask(uint64_t areaID, bool forget)
{
    if (areaID == 0 || !DropLastDefendTask([areaID](const VHCPAGTask& task) {
            return task.mLocation.mAreaID == areaID;
        }))
        return false;
    // Subgroups are told only after a listed task was dropped; without a match their tasks stay as
    // they are.
    if (forget)
        ForgetTarget(areaID);
    return true;
}

bool VHCPCombatManager::DropUnitTask(uint64_t unitID, bool forget)
{
    if (NamesNoUnit(unitID) || !DropLastDefendTask([unitID](const VHCPAGTask& task) {
            return task.mUnit != nullptr && task.mUnit->mUnitID == unitID;
        }))
        return false;
    if (forget)
        ForgetTargetUnit(unitID);
    return true;
}

void VHCPCombatManager::DropLostTasks()
{
    // Walking backwards keeps the erase harmless to the loop: only entries already visited move
    // down. The reference to the task must not be used after the erase.
    for (size_t k = mDefendTasks.size(); k-- > 0;) {
        const VHCPAGTask& task = mDefendTasks[k];
        const bool area = AreaOf(task.mLocation.mAreaID) != nullptr;
        const bool unit = task.mUnit != nullptr && task.mUnit->mHitPoints > 0;
        if (!area && !unit)
            mDefendTasks.erase(mDefendTasks.begin() + static_cast<long>(k));
    }
}

bool VHCPCombatManager::IsValidTarget(uint64_t areaID, uint64_t unitID, bool hostile) const
{
    if (mPlayer == nullptr)
        return false;
    const VHAIArea* const area = AreaOf(areaID);
    // An area that exists decides alone, and the unit id is then ignored.
    if (area == nullptr) {
        const VHComplexUnit* const unit =
            (unitID & 0xFFFFFFFFu) == 0xFFFFFFFFu ? nullptr : VHCPComplexUnitByID(unitID);
        if (unit == nullptr || unit->mPlayer == nullptr)
            return false;
        const VHPlayer* const owner = unit->mPlayer;
        if (hostile)
            return owner != mPlayer && mPlayer->IsEnemyOf(owner);
        return owner == mPlayer || !mPlayer->IsEnemyOf(owner) || owner->mPlayerNumber == 0;
    }
    const VHTown* const town = dynamic_cast<const VHTown*>(area);
    // An area that is no town has no side, so it passes both as a hostile and as a friendly
    // target.
    if (town == nullptr)
        return true;
    const VHPlayer* const owner = town->mPlayer;
    // A town without an owner is never hostile; the friendly test below accepts it.
    if (hostile)
        return owner != mPlayer && owner != nullptr && mPlayer->IsEnemyOf(owner);
    return owner == mPlayer || owner == nullptr || !mPlayer->IsEnemyOf(owner);
}

bool VHCPCombatManager::IsValidTask(const VHCPAGTask& task, const VHCPCombatStrategy& strategy,
                                    const std::vector<uint64_t>& ids) const
{
    if (strategy.mRequirements.empty() && ids.empty())
        return false;
    const uint64_t unitID = task.mUnit != nullptr ? task.mUnit->mUnitID : 0xFFFFFFFFu;
    return IsValidTarget(task.mLocation.mAreaID, unitID, task.mKind != kVHCPTaskGoTo);
}

void VHCPCombatManager::ForgetTarget(uint64_t areaID)
{
    if (areaID == 0)
        return;
    ForEachSubGroupTask([areaID](VHCPAGTask& task) {
        if (task.mLocation.mAreaID == areaID)
            task.mIsValid = false;
    });
}

void VHCPCombatManager::ForgetTargetUnit(uint64_t unitID)
{
    if (NamesNoUnit(unitID))
        return;
    ForEachSubGroupTask([unitID](VHCPAGTask& task) {
        if (task.mUnit != nullptr && task.mUnit->mUnitID == unitID)
            task.mIsValid = false;
    });
}

void VHCPCombatManager::ForEachSubGroupTask(const std::function<void(VHCPAGTask&)>& visit)
{
    // The commander must exist, and the visitor must not add or remove groups or subgroups while
    // these iterators are live.
    auto& groups = mAttackCommander->mGroups;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        auto& subGroups = (*group)->mSubGroups;
        for (auto subGroup = subGroups.rbegin(); subGroup != subGroups.rend(); ++subGroup)
            visit((*subGroup)->mTask);
    }
}

void VHCPCombatManager::CollectTaskChoices(bool land, bool water, bool space, uint16_t continentID,
                                           std::vector<size_t>& out) const
{
    out.clear();
    VHAIContinentManager* const continents = gContinentManager;
    if (continentID == 0 || continents == nullptr)
        return;
    for (size_t k = mDefendTasks.size(); k-- > 0;) {
        const VHCPAGTask& task = mDefendTasks[k];
        // A live unit settles the task: it counts once on its own continent and not at all
        // elsewhere, even if the task's area would fit.
        if (task.mUnit != nullptr && task.mUnit->GetHitPoints() > 0) {
            const VHAIContinent* const continent = continents->GetContinentAt(task.mUnit);
            if (continent != nullptr && continent->mContinentID == continentID)
                out.push_back(k);
            continue;
        }
        const auto* const area =
            dynamic_cast<const VHAIRectangleArea*>(AreaOf(task.mLocation.mAreaID));
        if (area == nullptr)
            continue;
        // Each wanted kind of tile the area holds: once when the area lies on the continent,
        // else once for every tile of its rectangle on the continent.
        const bool kinds[] = {land && area->mLandTileCount > 0, water && area->mWaterTileCount > 0,
                              space && area->mSpaceTileCount > 0};
        // With land and water both wanted and held, an area on the continent enters twice. One
        // assigned to another continent, whose rectangle has 4 of its 6 tiles on this one, enters
        // 8 times.
        for (const bool wanted : kinds) {
            if (!wanted)
                continue;
            if (area->mContinentID == continentID) {
                out.push_back(k);
                continue;
            }
            const U2DRectangle<long>& r = area->mRectangle;
            // Both edges are inclusive: 0 to 2 by 0 to 1 covers six tiles.
            for (long x = r.mLeft; x <= r.mRight; ++x)
                for (long y = r.mBottom; y <= r.mTop; ++y)
                    if (continents->GetContinentID(x, y) == continentID)
                        out.push_back(k);
        }
    }
}

bool VHCPCombatManager::ChooseTask(VHCPAGTask& out, bool land, bool water, bool space,
                                   uint16_t continentID)
{
    // Lost tasks go first because the choices are indices into mDefendTasks, which a later erase
    // would shift.
    DropLostTasks();
    std::vector<size_t> choices;
    CollectTaskChoices(land, water, space, continentID, choices);
    if (choices.empty())
        return false;
    // The list is not empty here, so the upper bound is at least 0; a failed search returns
    // earlier without using a draw.
    const long drawn = VHSimulation().GetRandom(0L, static_cast<long>(choices.size()) - 1);
    // The task is copied and stays in the list, so it can be drawn again. It is written before the
    // last checks, so callers may use it only on true.
    out = mDefendTasks[choices[static_cast<size_t>(drawn)]];
    // The unit may have moved since the task was added, so the copy takes its location afresh.
    if (out.mUnit != nullptr)
        out.mLocation.SetUnit(out.mUnit);
    else if (!out.mLocation.IsValid())
        return false;
    const U2DPoint<long>& tile = out.mLocation.mPoint;
    // The manager cannot be null here, since CollectTaskChoices finds no choices without one.
    return gContinentManager->GetContinentByID(
               gContinentManager->GetContinentID(tile.mX, tile.mY)) != nullptr;
}
