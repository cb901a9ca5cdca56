// The world's teams, reshaped from the players' stances, and the population share bonus of wonder
// power 4.
#include "VHPlayer.h"
#include "VHSmallTables.h"
#include "VHWorld.h"

namespace {

constexpr int64_t kShareBonusPower = 4;
constexpr unsigned long kShareBonusEntry = 36;

// A player's stance toward a slot; hostile (1) for a slot outside the stance array.
int64_t StanceOf(const VHPlayer* player, uint64_t slot)
{
    // A negative number cast to unsigned becomes huge, so it too ends here as hostile, as does a
    // null player.
    if (player == nullptr || slot >= static_cast<uint64_t>(kVHPlayerNumbers))
        return 1;
    return player->mDiplomaticStance[slot];
}

bool HoldsSharePower(const VHPlayer* player)
{
    for (const int64_t power : player->mWonderPowers) {
        if (power == kShareBonusPower)
            return true;
    }
    return false;
}

// Walks the list of teams from the front: every team that joins is merged into `team` and leaves
// the list (the walk goes on with the team that took its place); then `team` is appended.
template <class Joins>
void MergeJoiningTeams(std::vector<VHTeam>& teams, VHTeam& team, Joins joins)
{
    for (size_t e = 0; e < teams.size();) {
        // After an erase the index stays put, since the next team has moved into place e. The test
        // runs against `team` as merged so far, if the predicate looks at it.
        if (joins(teams[e])) {
            team.Merge(teams[e]);
            teams.erase(teams.begin() + static_cast<long>(e));
        } else {
            ++e;
        }
    }
    teams.push_back(team);
}

} // namespace

// Both directions must be 0; a one-sided friendly stance is no alliance.
bool VHWorld::AreAllied(long a, long b) const
{
    return StanceOf(GetPlayer(a), static_cast<uint64_t>(b)) == 0 &&
           StanceOf(GetPlayer(b), static_cast<uint64_t>(a)) == 0;
}

// A team joins when its members and those of the growing `team` all hold stance 0 toward each
// other, so players merged earlier in the walk are tested too. For {1, 2} to take in {3}, the
// stances 1 to 3, 2 to 3, 3 to 1 and 3 to 2 must be 0. An empty `members` passes the test against
// the first team it meets.
void VHWorld::AddTeam(const std::vector<unsigned long>& members)
{
    VHTeam team(members);
    MergeJoiningTeams(mTeams, team, [this, &team](const VHTeam& existing) {
        for (const uint64_t m : existing.mPlayers) {
            const VHPlayer* const pm = GetPlayer(static_cast<long>(m));
            for (const uint64_t x : team.mPlayers) {
                const VHPlayer* const px = GetPlayer(static_cast<long>(x));
                if ((px != nullptr && StanceOf(px, m) != 0) || StanceOf(pm, x) != 0)
                    return false;
            }
        }
        return true;
    });
}

// Here a and b alone are tested against each existing team, not the players merged on the way.
// Whether a and b are allied with each other is left to the caller.
void VHWorld::AddAlliance(long a, long b)
{
    VHTeam team(static_cast<unsigned long>(a), static_cast<unsigned long>(b));
    MergeJoiningTeams(mTeams, team, [this, a, b](const VHTeam& existing) {
        for (const uint64_t m : existing.mPlayers) {
            if (!AreAllied(a, static_cast<long>(m)) || !AreAllied(b, static_cast<long>(m)))
                return false;
        }
        return true;
    });
}

// The stances must be changed before this call, because AddTeam reads them when it puts the lists
// back.
void VHWorld::BreakAlliance(long a, long b)
{
    std::vector<std::vector<unsigned long>> lists;
    for (size_t e = 0; e < mTeams.size();) {
        if (mTeams[e].Contains(a, b)) {
            std::vector<unsigned long> withoutA;
            std::vector<unsigned long> withoutB;
            mTeams[e].RemovePlayer(a, withoutA);
            mTeams[e].RemovePlayer(b, withoutB);
            lists.push_back(withoutA);
            lists.push_back(withoutB);
            mTeams.erase(mTeams.begin() + static_cast<long>(e));
        } else {
            ++e;
        }
    }
    // Added only after the walk: AddTeam erases from and appends to mTeams, which would upset the
    // index above.
    for (const std::vector<unsigned long>& list : lists)
        AddTeam(list);
}

void VHWorld::RemovePlayerFromTeams(unsigned long slot)
{
    std::vector<std::vector<unsigned long>> lists;
    for (size_t e = 0; e < mTeams.size();) {
        if (mTeams[e].ContainsPlayer(slot)) {
            lists.emplace_back();
            mTeams[e].RemovePlayer(static_cast<long>(slot), lists.back());
            mTeams.erase(mTeams.begin() + static_cast<long>(e));
        } else {
            ++e;
        }
    }
    for (const std::vector<unsigned long>& list : lists)
        AddTeam(list);
}

// Every player still in the game starts as a team of one, then allied pairs merge these. Slot 0 is
// kept out of the teams.
void VHWorld::RebuildTeams()
{
    mTeams.clear();
    const unsigned long slots = SlotsInPlay();
    std::vector<unsigned long> playing;
    for (unsigned long i = 1; i < slots; ++i) {
        if (mPlayers[i] != nullptr && !mPlayers[i]->mOutOfGame) {
            playing.push_back(i);
            mTeams.push_back(VHTeam(std::vector<unsigned long>{i}));
        }
    }
    for (size_t j = 0; j < playing.size(); ++j) {
        for (size_t k = j + 1; k < playing.size(); ++k) {
            const VHPlayer* const pj = mPlayers[playing[j]];
            const VHPlayer* const pk = mPlayers[playing[k]];
            // Reads the lower slot's stance toward the higher one; AddAlliance then checks both
            // directions against the existing teams.
            if (pj == pk || StanceOf(pj, playing[k]) == 0)
                AddAlliance(static_cast<long>(playing[j]), static_cast<long>(playing[k]));
        }
    }
    VHPlayer* const world = mPlayers[0];
    if (world == nullptr)
        return;
    for (unsigned long i = 1; i < slots; ++i) {
        // Calls the player's own method, not the world's SetDiplomaticStance, so the teams just
        // built are left alone.
        if (mPlayers[i] != nullptr)
            world->SetDiplomaticStance(mPlayers[i], 1, mMap);
    }
    for (unsigned long i = 1; i < slots; ++i) {
        if (mPlayers[i] != nullptr)
            mPlayers[i]->SetDiplomaticStance(world, 1, mMap);
    }
}

void VHWorld::SetDiplomaticStance(unsigned long a, long b, long stance)
{
    VHPlayer* const pa = GetPlayer(static_cast<long>(a));
    VHPlayer* const pb = GetPlayer(b);
    if (pa == nullptr || pb == nullptr)
        return;
    // Read before the change overwrites it. Teams change only when a mutual alliance begins or
    // ends: if 1 turns friendly to 2 while 2 is hostile, nothing happens until 2 turns friendly as
    // well.
    const int64_t old = StanceOf(pa, static_cast<uint64_t>(b));
    pa->SetDiplomaticStance(pb, stance, mMap);
    const bool theirs = StanceOf(pb, a) == 0;
    if (stance != 0 && old == 0 && theirs)
        BreakAlliance(static_cast<long>(a), b);
    else if (stance == 0 && old != 0 && theirs)
        AddAlliance(static_cast<long>(a), b);
}

// The amounts are worked out from the present powers, stances and population limit, and not
// remembered. Taking the bonus off therefore has to happen before any of these change, and adding
// it again afterwards, or the two would not cancel.
void VHWorld::ChangeShareBonus(long sign)
{
    const unsigned long slots = SlotsInPlay();
    if (slots < 2)
        return;
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(kShareBonusEntry);
    if (entry == nullptr)
        return;
    // The product is cut, not rounded: a factor of 0.25 with a limit of 250 gives 62.
    const int64_t bonus = static_cast<int64_t>(static_cast<double>(entry->mFloatValue) *
                                               static_cast<double>(mPlayerPopulationLimit));
    const int64_t penalty = static_cast<int64_t>(static_cast<double>(entry->mFloatValue2) *
                                                 static_cast<double>(mPlayerPopulationLimit));
    for (unsigned long p = 1; p < slots; ++p) {
        VHPlayer* const player = mPlayers[p];
        if (player == nullptr)
            continue;
        int64_t change = 0;
        if (HoldsSharePower(player)) {
            bool rivalHolds = false;
            for (unsigned long q = 1; q < slots; ++q) {
                const VHPlayer* const other = mPlayers[q];
                // What counts is this player's stance toward the other holder, and only the value
                // 1; other nonzero stances do not cancel the bonus.
                if (q != p && other != nullptr && StanceOf(player, q) == 1 &&
                    HoldsSharePower(other))
                    rivalHolds = true;
            }
            change = rivalHolds ? 0 : bonus;
        } else {
            bool allied = false;
            bool hostile = false;
            for (unsigned long q = 1; q < slots; ++q) {
                const VHPlayer* const other = mPlayers[q];
                if (q == p || other == nullptr || !HoldsSharePower(other))
                    continue;
                allied = allied || StanceOf(player, q) == 0;
                hostile = hostile || StanceOf(player, q) == 1;
            }
            // Allied and hostile holders together cancel out, and with neither there is no change.
            // With a limit of 200 and factors 0.25 and 0.125, allied holders alone give +50 and
            // hostile ones alone -25.
            if (allied && !hostile)
                change = bonus;
            else if (hostile && !allied)
                change = -penalty;
        }
        player->mPopulationLimitBonus += sign * change;
    }
}

void VHWorld::ApplyShareBonus()
{
    ChangeShareBonus(1);
}

void VHWorld::RemoveShareBonus()
{
    ChangeShareBonus(-1);
}
