// The out-of-sync checksum over the simulation's state and the dump that lists that state in a
// fixed form, so that the dumps of two machines compare line by line.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ESErrorLog.h"
#include "TMTime.h"
#include "VHAirTrafficControl.h"
#include "VHAIContinentManager.h"
#include "VHMap.h"
#include "VHModHost.h"
#include "VHPathManager.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHUnit.h"
#include "VHWorld.h"

// The mods' saved properties are part of the simulation's state: their checksum and dump lines.
bool VHPhysics::ModsCarryProperties()
{
    return VHMod().HasUnitProperties();
}

long VHPhysics::GetModPropertyChecksum()
{
    // Narrowing to 32 bits first gives the same number whether long has 32 or 64 bits: a low word
    // of 0xFFFFFFFF becomes -1 on both.
    return static_cast<long>(static_cast<int32_t>(VHMod().GetPropertyChecksum()));
}

void VHPhysics::DumpModProperties(std::FILE* const file)
{
    VHMod().DumpProperties(file);
}

namespace {

// How many numbered names a dump tries within one second before it gives up.
constexpr unsigned long kMaximumDumpsPerSecond = 100;

long ContinentManagerChecksum()
{
    // Without a continent manager the part counts as 0, so the checksum and the dump's trailer can
    // both ask for it unconditionally.
    return gContinentManager != nullptr ? static_cast<long>(gContinentManager->mChecksum) : 0;
}

RTSUnit* NextSorted(const RTSUnit* unit)
{
    // The units are chained through their sort links; a unit without a link ends the walk just as
    // the last one does. The unit itself must not be null.
    return unit->mSortLink != nullptr ? unit->mSortLink->next : nullptr;
}

void DumpUnitIds(std::FILE* file, const std::vector<long>& ids)
{
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The mask keeps the hexadecimal form at eight digits where long has 64 bits: an id of -1
        // prints as ffffffff, not as sixteen digits.
        std::fprintf(file, "OUT OF SYNCH DUMP: Unit #%ld has an id of %ld(%08lx)\n",
                     static_cast<long>(i), ids[i],
                     static_cast<unsigned long>(ids[i]) & 0xFFFFFFFFul);
    }
}

} // namespace

// Adds every part into one unsigned 32-bit sum, which wraps by definition (0xFFFFFFFF plus 2 gives
// 1) and does not depend on the order of the parts. The flags choose the optional parts and are
// also handed to each unit, so two results compare only when they were taken with the same flags.
// Each call also updates mLastChecksumUnits and gU531CF4, with or without a dump.
long VHPhysics::GetOutOfSynchChecksum(bool dump, unsigned long flags)
{
    uint32_t sum = 0;
    unsigned long units = 0;
    if (gWorld != nullptr) {
        for (RTSUnit* unit = gWorld->GetFirstSortedUnit(); unit != nullptr;
             unit = NextSorted(unit)) {
            sum += static_cast<uint32_t>(static_cast<VHUnit*>(unit)->GetChecksum(flags));
            ++units;
        }
        std::vector<long> ids;
        for (long slot = 0; slot < kRTSWorldPlayerSlots; ++slot) {
            VHPlayer* const player = gWorld->GetPlayer(slot);
            if (player == nullptr) {
                continue;
            }
            if ((flags & kVHChecksumSelections) != 0) {
                // The vector is shared by all slots to save allocations, so it is emptied before
                // each player fills it.
                ids.clear();
                if (GetSelectedGroup(player, ids)) {
                    for (const long id : ids) {
                        // Weighting by the player number ties a selection to its owner: unit 7
                        // adds 14 for player 2 but 21 for player 3. The order of the ids within
                        // the group does not matter.
                        sum += static_cast<uint32_t>(id) *
                               static_cast<uint32_t>(player->mPlayerNumber);
                    }
                }
            }
            if ((flags & kVHChecksumAirTraffic) != 0) {
                sum += static_cast<uint32_t>(GetAirTrafficChecksum(player));
            }
        }
    }
    // The tick total, the random seed and the input count go in whatever the flags, so machines
    // compared at different ticks can differ even when their units agree.
    sum += static_cast<uint32_t>(mPhysicsTickTotal);
    sum += GetSeed();
    sum += static_cast<uint32_t>(gU531CF0);
    if ((flags & kVHChecksumMap) != 0 && gWorld != nullptr && gWorld->GetMap() != nullptr) {
        sum += static_cast<uint32_t>(gWorld->GetMap()->ComputeChecksum());
    }
    if ((flags & kVHChecksumContinents) != 0) {
        sum += static_cast<uint32_t>(ContinentManagerChecksum());
    }
    if ((flags & kVHChecksumCalamities) != 0) {
        sum += static_cast<uint32_t>(GetCalamityChecksum());
    }
    // This part follows no flag; it depends only on whether the mods carry properties.
    if (ModsCarryProperties()) {
        sum += static_cast<uint32_t>(GetModPropertyChecksum());
    }
    const long checksum = static_cast<long>(static_cast<int32_t>(sum));
    mLastChecksumUnits = units;
    if (dump) {
        // The sum is taken once, so that the dump reports the checksum this call returns and the
        // map's block cursor moves once per call, dump or not.
        std::FILE* const file = OpenDumpFile();
        // A failed dump costs only the file: the checksum is still stored and returned below.
        if (file == nullptr) {
            ESDebugOut("!VHPhysics::GetOutOfSynchChecksum: the out-of-sync dump file could not be "
                       "created; no dump is written.\n");
        } else {
            WriteOutOfSynchDump(file, flags, checksum);
            CloseDumpFile(file);
        }
    }
    gU531CF4 = checksum;
    return checksum;
}

// Writes the sections in a fixed order: players, paths, map, calamities, units, mods, then the
// trailer. Here the flags gate only the map and calamity sections and are passed on to each unit;
// groups, air traffic and the path manager are listed regardless. The checksum is printed as given
// and not computed again.
void VHPhysics::WriteOutOfSynchDump(std::FILE* file, unsigned long flags, long checksum)
{
    if (gWorld != nullptr) {
        std::vector<long> ids;
        std::vector<std::vector<long>> groups;
        for (long slot = 0; slot < kRTSWorldPlayerSlots; ++slot) {
            VHPlayer* const player = gWorld->GetPlayer(slot);
            if (player == nullptr) {
                continue;
            }
            const long number = static_cast<long>(player->mPlayerNumber);
            std::fprintf(
                file, "\nOUT OF SYNCH DUMP:  **************  Player Number: %ld  *************\n",
                number);
            ids.clear();
            if (GetSelectedGroup(player, ids)) {
                std::fprintf(file,
                             "\nOUT OF SYNCH DUMP:  **************  Selected Group Count: %ld  "
                             "*************\n",
                             static_cast<long>(ids.size()));
                DumpUnitIds(file, ids);
            }
            groups.clear();
            GetActiveGroups(player, groups);
            std::fprintf(
                file,
                "\nOUT OF SYNCH DUMP:  **************  Active Group Count: %ld  *************\n",
                static_cast<long>(groups.size()));
            for (std::size_t g = 0; g < groups.size(); ++g) {
                std::fprintf(file,
                             "\nOUT OF SYNCH DUMP:  Active Group #%ld has a unit count of %ld\n",
                             static_cast<long>(g), static_cast<long>(groups[g].size()));
                DumpUnitIds(file, groups[g]);
            }
            DumpAirTraffic(player, file);
        }
    }
    // The path manager is listed for comparison although the checksum adds no part of its own for
    // it.
    if (gPathManager != nullptr) {
        gPathManager->DumpOutOfSynch(file);
    }
    if ((flags & kVHChecksumMap) != 0 && gWorld != nullptr && gWorld->GetMap() != nullptr) {
        gWorld->GetMap()->DumpOutOfSynch(file);
    }
    if ((flags & kVHChecksumCalamities) != 0) {
        DumpCalamities(file);
    }
    if (gWorld != nullptr) {
        for (RTSUnit* unit = gWorld->GetFirstSortedUnit(); unit != nullptr;
             unit = NextSorted(unit)) {
            static_cast<VHUnit*>(unit)->OutOfSynchDump(file, flags);
        }
    }
    if (ModsCarryProperties()) {
        DumpModProperties(file);
    }
    // The trailer prints two separate counters: mTicksExecuted on this line and mPhysicsTickTotal
    // on the next.
    std::fprintf(file, "OUT OF SYNCH DUMP: ******* Dumped on PT %ld *******\n",
                 static_cast<long>(mTicksExecuted));
    std::fprintf(file, "OUT OF SYNCH DUMP: ******* Current PT %ld *******\n",
                 static_cast<long>(mPhysicsTickTotal));
    std::fprintf(file, "OUT OF SYNCH DUMP: ******* Continent Manager Checksum: %ld *******\n",
                 ContinentManagerChecksum());
    // Printed as a signed 32-bit number, the same form in which the checksum is returned, so a sum
    // of 0xFFFFFFFF reads -1.
    std::fprintf(file, "OUT OF SYNCH DUMP: ******* Overall Checksum: %d *******\n",
                 static_cast<int>(checksum));
    std::fprintf(file,
                 "OUT OF SYNCH DUMP: ******* this->mRandomNumberGenerator.GetSeed(): %ld *******\n",
                 static_cast<long>(GetSeed()));
    std::fprintf(
        file, "OUT OF SYNCH DUMP: ******* Number of user-input messages processed: %ld *******\n",
        static_cast<long>(gU531CF0));
    std::fprintf(file,
                 "OUT OF SYNCH DUMP: ******* Number of Messages in Server Queue: %zu *******\n",
                 mServerMessageQueue.size());
    std::fprintf(file,
                 "OUT OF SYNCH DUMP: ******* Number of CT Physics Ticks To Process: %ld *******\n",
                 static_cast<long>(mTicksLeftInTurn));
}

std::string VHPhysics::GetDumpFileName(unsigned long year, unsigned long month, unsigned long day,
                                       unsigned long hour, unsigned long minute,
                                       unsigned long second, unsigned long counter)
{
    char name[128];
    // Two-digit padding keeps the names in time order when sorted as text. Hour 9, minute 5,
    // second 2 with counter 1 end the name in "09h.05m.02s (1).log"; counter 0 adds no
    // parentheses.
    const int length = std::snprintf(
        name, sizeof name, "OOS %4ld.%02ld.%02ld - %02ldh.%02ldm.%02lds", static_cast<long>(year),
        static_cast<long>(month), static_cast<long>(day), static_cast<long>(hour),
        static_cast<long>(minute), static_cast<long>(second));
    // snprintf reports failure with a negative length, which is turned into an empty name instead
    // of a huge size.
    std::string result(name, length > 0 ? static_cast<std::size_t>(length) : 0);
    if (counter != 0) {
        result += " (" + std::to_string(counter) + ")";
    }
    return result + ".log";
}

std::FILE* VHPhysics::OpenDumpFile()
{
    TMTime now{};
    TMGetTimeOfDay(now);
    // A dump never replaces an earlier one: within the same second the name takes a counter.
    for (unsigned long counter = 0; counter < kMaximumDumpsPerSecond; ++counter) {
        // The clock's month gets one added for the name, so a month value of 0 is written as 01.
        const std::string name = GetDumpFileName(now.mYear, now.mMonth + 1, now.mDay, now.mHour,
                                                 now.mMinute, now.mSecond, counter);
        // The x mode makes fopen fail if the file already exists, so testing for the name and
        // creating it are a single step and no other program can take the name in between.
        std::FILE* const file = std::fopen(name.c_str(), "wx");
        if (file != nullptr) {
            // The name is recorded only once the file is open, so after a failure GetLastDumpName
            // still gives the previous dump.
            mLastDumpName = name;
            return file;
        }
        // Only a name already taken is worth another counter; any other error ends the search at
        // once.
        if (errno != EEXIST) {
            return nullptr;
        }
    }
    // Reached when counters 0 to 99 are all taken within the same second.
    return nullptr;
}

void VHPhysics::CloseDumpFile(std::FILE* file)
{
    std::fclose(file);
    ESEndRecording();
}

long VHPhysics::GetAirTrafficChecksum(VHPlayer* player)
{
    uint32_t sum = 0;
    // Empty entries are skipped, and the sum wraps at 32 bits. The caller narrows the result to 32
    // bits again, so the width of long does not affect the overall checksum.
    for (const VHAirTrafficControl* const control : player->mAirTrafficControls) {
        if (control != nullptr)
            sum += static_cast<uint32_t>(control->GetChecksum());
    }
    return static_cast<long>(sum);
}

void VHPhysics::DumpAirTraffic(VHPlayer* player, std::FILE* file)
{
    // Walks the same list with the same test for empty entries as the checksum, so the controls
    // listed are the ones summed there.
    for (const VHAirTrafficControl* const control : player->mAirTrafficControls) {
        if (control != nullptr)
            control->Dump(file);
    }
}
