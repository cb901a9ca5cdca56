// The combat manager's attack cycle: whom the computer player attacks when its attack is due,
// and the answer to an enemy's wonder. Every draw comes from the simulation's generator, in a
// fixed order: the choice between humans and computers (only when both are candidates), the
// choice of the target (whenever a normal target is chosen), then the next attack time.
#include "VHCPCombatManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "VHAIArea.h"
#include "VHCPAGTask.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPBuildManager.h"
#include "VHCPDebugLog.h"
#include "VHCPDefenseCommander.h"
#include "VHCPIntelligence.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHSimulationHost.h"
#include "VHTechTreeNode.h"
#include "VHWorld.h"

namespace {

constexpr long kWonderNodeKind = 4;
// The resource kinds a player gathers: food to iron.
constexpr long kFirstResourceKind = 2;
// Inclusive: FindResourceHolder indexes mGatheredResources with both bounds, so that array has to
// reach index 6.
constexpr long kLastResourceKind = 6;

// The rectangle that both cover; false when they do not overlap.
bool Overlap(const U2DRectangle<long>& a, const U2DRectangle<long>& b, U2DRectangle<long>& out)
{
    // Top is the larger y, so the overlap takes the lower of the two tops and the higher of the
    // two bottoms: tops 10 and 7 with bottoms 2 and 0 give 7 down to 2. The rectangle is written
    // even when the answer is false.
    out = U2DRectangle<long>(std::min(a.mTop, b.mTop), std::max(a.mLeft, b.mLeft),
                             std::min(a.mRight, b.mRight), std::max(a.mBottom, b.mBottom));
    // The edges belong to the box, so two boxes that share just an edge or a corner still overlap.
    return out.mLeft <= out.mRight && out.mBottom <= out.mTop;
}

int64_t AreaOf(const U2DRectangle<long>& r)
{
    // Each side is widened before the product, which could overflow a 32-bit long. A box one tile
    // wide has area 0, so the value ranks boxes and does not count tiles.
    return static_cast<int64_t>(r.mRight - r.mLeft) * static_cast<int64_t>(r.mTop - r.mBottom);
}

U2DPoint<long> CentreOf(const U2DRectangle<long>& r)
{
    // Half the extent is added to the lower edge: left 3 and right 8 give 3 + 5 / 2 = 5, so an odd
    // extent rounds towards the left and the bottom.
    return U2DPoint<long>(r.mLeft + (r.mRight - r.mLeft) / 2, r.mBottom + (r.mTop - r.mBottom) / 2);
}

// The army rectangle of a file. The intelligence keeps one box round all the player's units on
// the map (its mBounds), not one per army, so the cycle's army rectangle is that box.
const U2DRectangle<long>& ArmyRectangleOf(const VHCPIntelligencePlayerFile& file)
{
    return file.mBounds;
}

long PlayerIndexOf(const VHCPCycleFile* file)
{
    // In the log, -1 marks a candidate that was not found.
    return file != nullptr && file->mPlayer != nullptr
               ? static_cast<long>(file->mPlayer->mPlayerNumber)
               : -1;
}

// The log line of a group the cycle raised: its subgroups and the units it holds or asked for,
// by id, in the form of every attack group the combat manager raises.
void LogRaisedGroup(const VHCPAttackGroup* group, const VHCPAGTask& task)
{
    if (group == nullptr)
        return;
    std::string ids;
    const long sent = VHCPAttackGroupUnitIDs(*group, ids);
    // The place comes from the group's own task, not from the one passed in: AttackCycleTarget
    // names a player there and sets no point.
    VHCPDebugOut("VHCPCombatManager::Attack  group %ld of %zu subgroups with %ld units against "
                 "player %ld at (%ld, %ld):%s\n",
                 static_cast<long>(group->mID), group->mSubGroups.size(), sent, task.GetPlayerID(),
                 group->mTask.mLocation.mPoint.mX, group->mTask.mLocation.mPoint.mY, ids.c_str());
}

} // namespace

// The body behind the overridable Update, which Tick calls after the attack commander, the defence
// commander and the office have had their turn. The early returns leave both the next attack time
// and the wonder flag untouched.
void VHCPCombatManager::UpdateBase(unsigned long now)
{
    if (mPlayer == nullptr)
        return;
    const U2DPoint<long> base = mPlayer->GetHomeTile();
    if (base.mX == VHCPBuildManager::kNoHome || base.mY == VHCPBuildManager::kNoHome)
        return;
    // A pending wonder answer does not wait for the attack to fall due.
    if (!mPlayer->IsAttackDue(now) && !mWonderResponse)
        return;
    std::vector<VHPlayer*> enemies;
    ChooseCycleEnemies(enemies);
    // Each candidate's file, brought up to date; a player the intelligence keeps no file on is
    // left out.
    VHCPIntelligence& intelligence = mDefenseCommander->GetIntelligence();
    // The Find methods return pointers into this vector, so nothing may be added to it once the
    // choice has begun.
    std::vector<VHCPCycleFile> files;
    for (VHPlayer* const enemy : enemies) {
        const VHCPIntelligencePlayerFile* const file =
            intelligence.GetFile(static_cast<long>(enemy->mPlayerNumber));
        if (file != nullptr)
            files.push_back(VHCPCycleFile{enemy, file});
    }
    if (!files.empty()) {
        // A pending answer replaces the ordinary attack of this turn, even when it finds no wonder
        // to attack.
        if (mWonderResponse)
            AnswerWonder(files, base);
        else
            AttackCycleTarget(files);
    }
    // Reached without candidates and after a wonder answer as well, so neither case skips setting
    // the time.
    mPlayer->SetNextAttackTime(now);
}

// Yields humans or computers, never a mixture, and an empty list when there is no enemy left in
// the game.
void VHCPCombatManager::ChooseCycleEnemies(std::vector<VHPlayer*>& out) const
{
    out.clear();
    if (gWorld == nullptr || mPlayer == nullptr)
        return;
    std::vector<VHPlayer*> humans;
    std::vector<VHPlayer*> computers;
    // Slot 0 is passed over. The slot order carries through to the files, where it settles ties
    // between equal candidates.
    for (long slot = 1; slot < static_cast<long>(gWorld->mNumPlayers); ++slot) {
        VHPlayer* const other = gWorld->GetPlayer(slot);
        if (other == nullptr || other == mPlayer || !mPlayer->IsEnemyOf(other) || other->mOutOfGame)
            continue;
        (other->IsHuman() ? humans : computers).push_back(other);
    }
    // With one side empty the method returns before the draw. Drawing here too would shift the
    // later numbers of the simulation's generator.
    if (computers.empty()) {
        out.swap(humans);
        return;
    }
    if (humans.empty()) {
        out.swap(computers);
        return;
    }
    const double u = VHSimulation().GetRandom();
    // The tuning value is a percentage: 30 becomes 0.30, so a draw of 0.25 picks the computers and
    // one of 0.45 the humans.
    const double aggression = static_cast<double>(mPlayer->mTuning.mComputerAggression) * 0.01;
    out.swap(u < aggression ? computers : humans);
}

void VHCPCombatManager::AnswerWonder(const std::vector<VHCPCycleFile>& files,
                                     const U2DPoint<long>& base)
{
    // The own file is brought up to date with the others.
    mDefenseCommander->GetIntelligence().GetFile(static_cast<long>(mPlayer->mPlayerNumber));
    const VHCPCycleFile* racing = nullptr;
    for (const VHCPCycleFile& file : files) {
        // The largest countdown wins; on a tie the earlier file stays, as the comparison is
        // strict.
        if (racing == nullptr || file.mFile->mWonderCountdown > racing->mFile->mWonderCountdown)
            racing = &file;
    }
    if (racing != nullptr && racing->mFile->mWonderCountdown > 0) {
        // The search covers the whole team of the racing player, so the unit found may belong to
        // another member.
        VHComplexUnit* const wonder = FindTeamWonder(racing->mPlayer, base);
        if (wonder != nullptr) {
            VHCPAGTask task;
            task.mPlayer = racing->mPlayer;
            task.SetUnit(wonder);
            task.mLocation.SetUnit(wonder);
            task.mKind = kVHCPTaskAttackUnit;
            // A valid task of mode 3 whose unit is a wonder is what both subgroup filters test
            // for, so a subgroup carrying it is not taken away for a later attack.
            task.mMode = 3;
            task.mIsValid = true;
            VHCPDebugOut("VHCPCombatManager::Update  player %ld answers the wonder %llu of player "
                         "%ld at (%ld, %ld)\n",
                         static_cast<long>(mPlayer->mPlayerNumber),
                         static_cast<unsigned long long>(wonder->mUnitID),
                         static_cast<long>(racing->mPlayer->mPlayerNumber),
                         task.mLocation.mPoint.mX, task.mLocation.mPoint.mY);
            LogRaisedGroup(mAttackCommander->CreateGroup(task, 0), task);
        }
    }
    // Cleared whether or not a group was raised, so one request gets one attempt. The flag is part
    // of the saved block, and a pending answer outlives a save.
    mWonderResponse = false;
}

// Finds the team's wonder closest to the given base tile, or null when there is none.
VHComplexUnit* VHCPCombatManager::FindTeamWonder(const VHPlayer* member,
                                                 const U2DPoint<long>& base) const
{
    if (gWorld == nullptr || member == nullptr)
        return nullptr;
    const long team = member->GetTeamIndex();
    VHComplexUnit* nearest = nullptr;
    double best = 0.0;
    std::vector<VHComplexUnit*> units;
    for (long slot = 1; slot < static_cast<long>(gWorld->mNumPlayers); ++slot) {
        const VHPlayer* const player = gWorld->GetPlayer(slot);
        if (player == nullptr || player->mOutOfGame || player->GetTeamIndex() != team)
            continue;
        VHCPGetUnitsInIdOrder(player, units);
        for (VHComplexUnit* const unit : units) {
            // The class is looked up through this computer player, not through the unit's owner; a
            // class without a node is skipped.
            const VHTechTreeNode* const node = VHCPTechnologyOf(mPlayer, unit->mUnitClass);
            if (node == nullptr || node->GetKind() != kWonderNodeKind)
                continue;
            const double distance = unit->DistanceSquaredToTileXY(base.mX, base.mY);
            // Squared distances are enough for comparing. On a tie the first one found stays, and
            // walking slots and ids in a fixed order keeps that result repeatable.
            if (nearest == nullptr || distance < best) {
                nearest = unit;
                best = distance;
            }
        }
    }
    return nearest;
}

// Gathers three candidates (met, holding a needed resource, most damaging), lets one draw decide
// between them and raises a group against the winner.
void VHCPCombatManager::AttackCycleTarget(const std::vector<VHCPCycleFile>& files)
{
    VHCPIntelligencePlayerFile* const own =
        mDefenseCommander->GetIntelligence().GetFile(static_cast<long>(mPlayer->mPlayerNumber));
    // A player the intelligence keeps no file on (outside the table) reads as one without units.
    VHCPIntelligencePlayerFile none;
    const VHCPIntelligencePlayerFile& mine = own != nullptr ? *own : none;
    const VHCPCycleFile* const encountered = FindEncounteredEnemy(files, mine);
    const VHCPCycleFile* const holder = FindResourceHolder(files, mine);
    const VHCPCycleFile* const revenge = FindRevengeTarget(files);
    // Drawn before the candidates are weighed, so the generator advances by the same amount even
    // when just one of them exists.
    const double u = VHSimulation().GetRandom();
    const VHCPCycleFile* const chosen =
        ChooseCycleTarget(encountered, holder, revenge, mPlayer->mTuning.mAttackEnemyChance,
                          mPlayer->mTuning.mAttackToClaimResourceChance, u);
    VHCPAGTask task;
    // Only the player is filled in; kind, mode and place keep the task's defaults.
    task.mPlayer = chosen != nullptr ? chosen->mPlayer : nullptr;
    VHCPDebugOut("VHCPCombatManager::Update  player %ld attacks player %ld (met %ld, resource %ld, "
                 "revenge %ld, draw %.4f)\n",
                 static_cast<long>(mPlayer->mPlayerNumber), PlayerIndexOf(chosen),
                 PlayerIndexOf(encountered), PlayerIndexOf(holder), PlayerIndexOf(revenge), u);
    LogRaisedGroup(mAttackCommander->CreateGroup(task, 0), task);
}

// Returns null only for an empty list, because the fallback by distance accepts its first file
// unconditionally.
const VHCPCycleFile*
VHCPCombatManager::FindEncounteredEnemy(const std::vector<VHCPCycleFile>& files,
                                        const VHCPIntelligencePlayerFile& own) const
{
    const U2DRectangle<long>& ours = ArmyRectangleOf(own);
    const VHCPCycleFile* met = nullptr;
    int64_t largest = 0;
    std::vector<VHUnit*> units;
    for (const VHCPCycleFile& file : files) {
        const U2DRectangle<long>& theirs = ArmyRectangleOf(*file.mFile);
        U2DRectangle<long> overlap;
        if (!Overlap(theirs, ours, overlap))
            continue;
        // The units standing in the overlap, each once (a unit larger than a tile is listed in
        // every cell it covers), counted by owner.
        units.clear();
        VHGetUnitsInRectangle(
            overlap, units, [](VHUnit*) { return true; }, false);
        VHSortUnique(units);
        long ofTheirs = 0;
        long ofOurs = 0;
        for (const VHUnit* const unit : units) {
            if (unit->mPlayer == file.mPlayer)
                ++ofTheirs;
            else if (unit->mPlayer == mPlayer)
                ++ofOurs;
        }
        // A box spans all of a player's units, so two boxes can overlap over empty ground. It
        // counts as a meeting only when both sides have a unit there.
        if (ofTheirs == 0 || ofOurs == 0)
            continue;
        const int64_t area = AreaOf(theirs);
        // The null test lets a box of area 0 become the first choice. The area compared is the
        // enemy's whole box, not the overlap.
        if (met == nullptr || area > largest) {
            met = &file;
            largest = area;
        }
    }
    if (met != nullptr)
        return met;
    // No army met: the one standing nearest.
    const U2DPoint<long> centre = CentreOf(ours);
    int64_t nearest = 0;
    for (const VHCPCycleFile& file : files) {
        const int64_t distance = VHAIDistanceSquared(CentreOf(ArmyRectangleOf(*file.mFile)), centre);
        if (met == nullptr || distance < nearest) {
            met = &file;
            nearest = distance;
        }
    }
    return met;
}

// Looks for an enemy gathering something this player needs and does not gather itself.
const VHCPCycleFile*
VHCPCombatManager::FindResourceHolder(const std::vector<VHCPCycleFile>& files,
                                      const VHCPIntelligencePlayerFile& own) const
{
    const VHCPResourceManager* const resources = VHCPResourcesOf(mPlayer);
    if (resources == nullptr)
        return nullptr;
    // The files count, per kind, the resource units the player's citizens gather.
    const VHCPCycleFile* holder = nullptr;
    int64_t heldCount = 0;
    int64_t heldNeed = 0;
    for (long kind = kFirstResourceKind; kind <= kLastResourceKind; ++kind) {
        const int64_t need = resources->GetNeeded(kind);
        // A single own unit of the kind being gathered is enough to rule that kind out.
        if (need <= 0 || own.mGatheredResources[kind] != 0)
            continue;
        for (const VHCPCycleFile& file : files) {
            const int64_t count = file.mFile->mGatheredResources[kind];
            if (count <= 0)
                continue;
            // A later find must have both a lower count and a greater need. With count 5 and need
            // 100 held, count 3 at need 200 replaces it, but count 8 at need 200 or count 3 at
            // need 80 does not.
            if (holder == nullptr || (count < heldCount && need > heldNeed)) {
                holder = &file;
                heldCount = count;
                heldNeed = need;
            }
        }
    }
    return holder;
}

const VHCPCycleFile*
VHCPCombatManager::FindRevengeTarget(const std::vector<VHCPCycleFile>& files) const
{
    const VHCPCycleFile* revenge = nullptr;
    int64_t most = 0;
    for (const VHCPCycleFile& file : files) {
        const int64_t index = file.mPlayer->mPlayerNumber;
        // The number is checked before it indexes the damage table; one outside the table reads as
        // no damage.
        const int64_t damage =
            index >= 0 && index < kVHPlayerNumbers ? mPlayer->mDamageFrom[index] : 0;
        // Starting from 0, this leaves the result null when no candidate has done damage.
        if (damage > most) {
            revenge = &file;
            most = damage;
        }
    }
    return revenge;
}

// Works on its arguments alone, so the caller has to make the draw first. The result is null only
// when all three candidates are.
const VHCPCycleFile* VHCPCombatManager::ChooseCycleTarget(const VHCPCycleFile* encountered,
                                                          const VHCPCycleFile* holder,
                                                          const VHCPCycleFile* revenge, int64_t a,
                                                          int64_t b, double u)
{
    const double enemy = static_cast<double>(a);
    const double enemyOrResource = static_cast<double>(a + b);
    if (holder == nullptr)
        return encountered != nullptr && (u <= enemyOrResource || revenge == nullptr) ? encountered
                                                                                      : revenge;
    // Without an encounter the holder goes ahead of revenge, whatever the draw.
    if (encountered == nullptr)
        return holder;
    if (revenge == nullptr)
        return u <= enemy ? encountered : holder;
    if (u <= enemy)
        return encountered;
    return u <= enemyOrResource ? holder : revenge;
}
