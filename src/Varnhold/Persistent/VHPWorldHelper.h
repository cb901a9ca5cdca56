// Chunk 7 of a saved game: the world's settings (teams, victory, time of day, speed, limits and
// the id counters), which the loader puts back into the game state and its options, the chat
// log's block (the presentation's lines, given back to it when the game is restored), followed by
// the order of the world's x-sorted unit list and the path service's state, which a loaded game
// needs to go on as the saved one.
#pragma once

#include <optional>

#include "VHWorldAreaEffects.h"
#include "VHWorldUnitLists.h"

#include <cstdint>
#include <deque>
#include <vector>

#include "FSPersistent.h"
#include "VHPChatLog.h"
#include "VHTeam.h"

class VHGameState;
class VHWorld;

constexpr std::int64_t kVHPWorldHelperTag = 7;

class VHPWorldHelper : public FSPersistent
{
public:
    // For loading: zero values; unit improvements, teams locked and cheat codes allowed.
    VHPWorldHelper();
    // For saving: a copy of the world's settings.
    explicit VHPWorldHelper(const VHWorld& world);

    // The teams stop at the first failing team; a team count the bytes left cannot hold (at least
    // 4 bytes each) is refused with keseBadData. The settings' own reads are not checked one by one:
    // the chunk's data ends where they end.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    FSPersistent* CreateDefault() const override { return new VHPWorldHelper(); }

    // The settings into the game state and its options, the chat log to the presentation.
    void Restore(VHGameState& state) const;

    std::vector<VHTeam> mTeams;
    std::uint32_t mNumberOfWondersToWin = 0;
    float mTimeOfDay = 0.0f;
    std::int8_t mWaterLevel = 0;
    float mZoom = 0.0f;
    std::uint32_t mPopulationLimit = 0;
    float mGameSpeed = 0.0f;
    bool mVictoryEnabled = false;
    bool mUnitImprovementsAllowed = true;
    bool mTeamsLocked = true;
    bool mCheatCodesAllowed = true;
    std::int32_t mTownIDCounter = 0;
    std::uint16_t mHerdIDCounter = 0;
    // After the settings: the ids of the world's x-sorted unit list in its order, and the path
    // service's state (its waiting tile searches, history and timers), then after a further mark
    // the forests' regrowth times (gVHAILoadedForestRegrowth on loading) and after another the
    // path sectors whose repair waits (gVHAILoadedPendingRepairs). A chunk that ends with the
    // settings (written before they were kept, or with mKeepsOrder cleared), with the path
    // service or with the regrowth times, loads without what it lacks.
    std::vector<std::uint64_t> mSortedUnitIDs;
    // Behind the waiting repairs, each behind its mark: the tiles whose blocking units the map
    // analysis has not taken in (gVHAILoadedUnseenBlockers), the path sub-sectors' numbering and
    // links (gVHAILoadedSubSectorLayout), the placed units' contact lists and the world's active
    // lists (gVHLoadedContactLists and gVHLoadedActiveLists on restoring).
    std::optional<std::vector<VHWorldContactList>> mContactLists;
    std::optional<VHWorldActiveLists> mActiveLists;
    // Behind the active lists and their own mark: the pushes units take in their next move.
    std::vector<VHWorldPush> mPushes;
    // Behind the pushes and their own mark: the targets units ignore for a while
    // (gVHLoadedIgnoredTargets on restoring).
    std::vector<VHWorldIgnoredTarget> mIgnoredTargets;
    // Behind the ignored targets and their own mark: the area effects as the last recomputation
    // left them (gVHLoadedAreaEffects on restoring); none from a chunk that ends before, and then
    // none is written.
    std::optional<VHWorldAreaEffects> mAreaEffects;
    bool mKeepsOrder = true;
    // The chat log's lines, written behind their mark right after the settings in a chunk that
    // keeps the order (a chunk written before the log was kept goes on with the order's mark
    // there). A bad block fails the chunk with its code.
    std::deque<VHChatLogEntry> mChatLog;
    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    ESResult LoadBase(unsigned long major, unsigned long minor, FSFile& file);
    ESResult SaveBase(unsigned long major, unsigned long minor, FSFile& file);
};
