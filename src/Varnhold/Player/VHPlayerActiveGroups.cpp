/*
 * Writes the groups as one table followed by three lists of table positions, and reads them back
 * the same way. Loading builds everything in local containers first and touches the player only
 * once the whole block has been read. Groups are counted by reference, one per list entry, which
 * loading takes and releasing gives back. Pointer repair is a separate later call.
 */
#include "VHPlayerActiveGroups.h"

#include <algorithm>
#include <array>
#include <vector>

#include "FSFile.h"
#include "VHActiveGroup.h"
#include "VHPlayer.h"
#include "VHRecordStream.h"

namespace {

// The smallest saved group: its formation type and member count.
constexpr unsigned long kGroupBytes = 8;

using GroupList = std::vector<VHActiveGroup*>;

std::array<const GroupList*, 3> Lists(const VHPlayer& player)
{
    // The saved block has no list names, so this order is part of its format and must match the
    // overload below.
    return {&player.mActiveGroups, &player.mPendingActiveGroups, &player.mFinishedGroups};
}

std::array<GroupList*, 3> Lists(VHPlayer& player)
{
    return {&player.mActiveGroups, &player.mPendingActiveGroups, &player.mFinishedGroups};
}

} // namespace

ESResult VHSavePlayerActiveGroups(const VHPlayer& player, unsigned long major, unsigned long minor,
                                  FSFile& file)
{
    // Each group once, in the order the lists first name it.
    GroupList table;
    // With active {A, B}, pending {B} and finished {C}, the table is A, B, C and the lists are
    // written as 0 1, then 1, then 2.
    for (const GroupList* const list : Lists(player)) {
        for (VHActiveGroup* const group : *list) {
            if (std::find(table.begin(), table.end(), group) == table.end())
                table.push_back(group);
        }
    }
    VHRecordWriter out(file);
    out.U32(table.size());
    for (const VHActiveGroup* const group : table) {
        if (out.Ok())
            out.Take(group->Save(major, minor, file));
    }
    for (const GroupList* const list : Lists(player)) {
        out.U32(list->size());
        for (VHActiveGroup* const group : *list)
            out.U32(
                static_cast<size_t>(std::find(table.begin(), table.end(), group) - table.begin()));
    }
    return out.Result();
}

ESResult VHLoadPlayerActiveGroups(VHPlayer& player, unsigned long major, unsigned long minor,
                                  FSFile& file)
{
    VHRecordReader in(file);
    // The table holds one reference on each group read until the lists take theirs.
    GroupList table;
    const uint32_t count = in.Count(kGroupBytes);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        VHActiveGroup* const group = new VHActiveGroup(&player);
        // Listed before its data is read, so that the loop at the end also drops a group whose
        // load failed.
        table.push_back(group);
        in.Take(group->Load(major, minor, file));
    }
    std::array<GroupList, 3> lists;
    for (GroupList& list : lists) {
        const uint32_t entries = in.Count(4);
        for (uint32_t i = 0; i < entries && in.Ok(); ++i) {
            const uint32_t index = in.U32();
            // Positions run from 0 to the table size less one: with three groups, 3 is already
            // refused.
            if (in.Ok() && index >= table.size())
                in.Fail();
            else if (in.Ok())
                list.push_back(table[index]);
        }
    }
    if (in.Ok()) {
        VHReleasePlayerActiveGroups(player);
        const std::array<GroupList*, 3> targets = Lists(player);
        for (size_t i = 0; i < lists.size(); ++i) {
            for (VHActiveGroup* const group : lists[i]) {
                // One reference per entry, so a group in two lists gets two.
                group->Reference();
                targets[i]->push_back(group);
            }
        }
    }
    // Runs after a failed read too; a group that no list named loses its only reference from here.
    for (VHActiveGroup* const group : table)
        group->Dereference();
    return in.Result();
}

void VHReleasePlayerActiveGroups(VHPlayer& player)
{
    for (GroupList* const list : Lists(player)) {
        GroupList groups;
        // The player's list is empty before the first Clear, so a change made to it meanwhile
        // cannot upset this loop.
        groups.swap(*list);
        for (VHActiveGroup* const group : groups) {
            group->Clear();
            group->Dereference();
        }
    }
}

void VHRepairPlayerActiveGroups(VHPlayer& player, unsigned long major, unsigned long minor)
{
    for (GroupList* const list : Lists(player)) {
        for (VHActiveGroup* const group : *list)
            group->RepairPointers(major, minor);
    }
}
