// The victory conditions of the teams. Every team owns one wonder condition: the team wins once its
// members together have held the number of wonders the game asks for (the option "Wonders For
// Victory", 0: never) for the wonder delay of the world constants (entry 34, in seconds), counted
// from the time stamp of the n-th oldest of their wonders. The condition keeps no state of its own.
#pragma once

#include <cstdint>

#include "ESResult.h"

class FSFile;
class VHPlayer;
class VHTeam;

// The world constant that holds the wonder delay in seconds.
constexpr unsigned long kVHWonderDelayEntry = 34;
// Saved games of major 0 up to this minor carry an old wonder list after each team's members.
constexpr unsigned long kVHLastMinorWithWonderList = 224;

// One wonder of a team's member: the member's slot and the wonder's time stamp (game time, ms).
struct VHVCWonderEntry
{
    int64_t mSlot = 0;
    int64_t mTime = 0;
};

class VHVictoryCondition
{
public:
    explicit VHVictoryCondition(const VHTeam* team) : mTeam(team) {}
    virtual ~VHVictoryCondition() = default;
    VHVictoryCondition(const VHVictoryCondition&) = delete;
    VHVictoryCondition& operator=(const VHVictoryCondition&) = delete;

    // 0 while the condition is unmet, non-zero once it is met.
    virtual long GetVictoryState() const = 0;

    // The team's members together own at least the wonders the game asks for (and it asks for any).
    bool HasEnoughWonders() const;
    // The player whose wonder runs the countdown, with the seconds left; null and 0 when the
    // wonder rule does not apply to the team.
    VHPlayer* GetWonderCountdown(unsigned long& seconds) const;

    // The team this condition belongs to (not owned).
    const VHTeam* mTeam;

private:
    unsigned long CountTeamWonders() const;
};

class VHVCWonder : public VHVictoryCondition
{
public:
    explicit VHVCWonder(const VHTeam* team) : VHVictoryCondition(team) {}

    // 1 once the countdown reached 0 for some player of the team, never while a cinematic plays.
    long GetVictoryState() const override;
    // Old saved games carry a list (a count and that many 32-bit values) that is read and dropped;
    // a count the bytes left cannot hold is refused as damage. Later saves hold nothing here.
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
};
