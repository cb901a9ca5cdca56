/*
 * Saves and restores build places by walking the player's units, their goal queues and the goals
 * in each. Both directions share one walk, so a goal is named by the same queue and position on
 * each side. Loading only looks up goals that exist, so units and their queues must be loaded
 * before it is called.
 */
#include "VHPlayerBuildTargets.h"

#include "FSFile.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHRecordStream.h"
#include "VHUGBuildRepair.h"

namespace {

// One entry: the unit's id, the queue, the position and the place's two coordinates.
constexpr unsigned long kEntryBytes = 20;

template <class Visit>
void ForEachBuildGoal(const VHPlayer& player, Visit visit)
{
    for (VHComplexUnit* unit = player.GetNextComplexUnit(nullptr); unit != nullptr;
         unit = player.GetNextComplexUnit(unit)) {
        for (unsigned long q = 0; q < unit->GetNumGoalQueues(); ++q) {
            const VHGoalSequence& goals = unit->GetQueueGoals(q);
            for (size_t i = 0; i < goals.size(); ++i) {
                // Empty slots and other kinds are skipped but still counted in the position; the
                // kind test is what makes the cast valid.
                if (goals[i] != nullptr && goals[i]->mKind == kVHGoalBuildRepair)
                    visit(*unit, q, i, static_cast<VHUGBuildRepair&>(*goals[i]));
            }
        }
    }
}

} // namespace

ESResult VHSavePlayerBuildTargets(const VHPlayer& player, FSFile& file)
{
    uint64_t count = 0;
    // The count stands before the entries, so a first walk finds it; nothing may change the goals
    // between the two walks.
    ForEachBuildGoal(
        player, [&count](VHComplexUnit&, unsigned long, size_t, VHUGBuildRepair&) { ++count; });
    VHRecordWriter out(file);
    out.U32(count);
    ForEachBuildGoal(player,
                     [&out](VHComplexUnit& unit, unsigned long q, size_t i, VHUGBuildRepair& goal) {
                         out.U32(unit.mUnitID);
                         out.U32(q);
                         out.U32(i);
                         out.Float(goal.mTargetLocation.x);
                         out.Float(goal.mTargetLocation.y);
                     });
    return out.Result();
}

ESResult VHLoadPlayerBuildTargets(VHPlayer& player, FSFile& file)
{
    VHRecordReader in(file);
    const uint32_t count = in.Count(kEntryBytes);
    for (uint32_t k = 0; k < count && in.Ok(); ++k) {
        const uint32_t id = in.U32();
        const uint32_t q = in.U32();
        const uint32_t i = in.U32();
        const float x = in.Float();
        const float y = in.Float();
        // A cut entry stops here, before its incomplete values can reach a goal.
        if (!in.Ok())
            break;
        // Walks all goals again for each entry, and an entry without a match changes nothing.
        ForEachBuildGoal(player, [&](VHComplexUnit& unit, unsigned long queue, size_t index,
                                     VHUGBuildRepair& goal) {
            if (unit.mUnitID == id && queue == q && index == i)
                goal.KeepLoadedTargetLocation(x, y);
        });
    }
    return in.Result();
}
