// A team: the slots of players allied with one another, in the order they joined, and the team's
// wonder victory condition (owned; a copy of a team gets a fresh condition of its own). The world
// keeps its list of teams (a player may stand in two teams after an alliance broke) and writes each
// team into saved games as its member count and its members' slots.
#pragma once

#include <cstdint>
#include <vector>

#include "FSRestorable.h"

// The highest player slot a team may hold.
constexpr uint64_t kVHTeamHighestSlot = 16;

class VHVCWonder;

class VHTeam : public FSRestorable
{
public:
    VHTeam();
    explicit VHTeam(const std::vector<unsigned long>& members);
    VHTeam(unsigned long a, unsigned long b);
    VHTeam(const VHTeam& other);
    VHTeam(VHTeam&& other) noexcept;
    VHTeam& operator=(const VHTeam& other);
    VHTeam& operator=(VHTeam&& other) noexcept;
    ~VHTeam() override;

    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;

    // Appends the slot unless it is a member already.
    void AddPlayer(unsigned long slot);
    // The member list without the first occurrence of the slot (the team itself is unchanged).
    void RemovePlayer(long slot, std::vector<unsigned long>& members) const;
    bool Contains(long a, long b) const;
    bool ContainsPlayer(unsigned long slot) const;
    // Appends the other team's members that are not yet members, in its order.
    void Merge(const VHTeam& other);
    // The state of the team's victory condition (non-zero: the team has won).
    long GetVictoryState() const;
    VHVCWonder* GetVictoryCondition() const { return mVictoryCondition; }

    std::vector<uint64_t> mPlayers;

private:
    VHVCWonder* mVictoryCondition;
};
