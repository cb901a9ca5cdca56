// The threat to a town from what the owner's intelligence knows of every player's armies: enemy
// armies inside the town count twice, those outside within the range of concern count more the
// farther they stand (they are not yet held at the walls), the town owner's own armies near it
// count against; the threat points spread the same strengths over the outline's vertices.
#include "VHCPDefenseCommander.h"

#include <cmath>
#include <vector>

#include "USort.h"
#include "VHCPMilitaryAidPackage.h"
#include "VHComputerPlayer.h"
#include "VHPlayer.h"
#include "VHTown.h"
#include "VHWorld.h"

namespace {

// The squared distances of the range of concern by difficulty: human towns, computer towns.
constexpr int64_t kWideRange = 3025;
// Squares of 30 and 15, as kWideRange is the square of 55. They are compared with squared
// distances, so no root is taken.
constexpr int64_t kMediumRange = 900;
constexpr int64_t kEasyComputerRange = 225;
// Own armies within 15 tiles of a town defend it.
constexpr int64_t kDefenseRange = 225;
// One divided by 225. It turns a squared distance inside kDefenseRange into a share from 0 to 1,
// so the two must change together.
constexpr float kDefenseFactor = 0.0044444445f;

// Finds or creates the entry for a vertex, so several armies nearest to the same vertex add up in
// one place. The owner is written only on creation.
VHCPDCTownThreat& PointOf(VHCPDCThreatPoints& points, const U2DPoint<long>& vertex, int64_t owner)
{
    auto found = points.find(vertex);
    if (found == points.end()) {
        VHCPDCTownThreat threat;
        threat.mPoint = vertex;
        threat.mOwner = owner;
        found = points.emplace(vertex, threat).first;
    }
    return found->second;
}

double SquaredDistance(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    // Converted to double before squaring, so the products cannot overflow a long.
    const double dx = static_cast<double>(a.mX - b.mX);
    const double dy = static_cast<double>(a.mY - b.mY);
    return dx * dx + dy * dy;
}

} // namespace

// Puts the town with the most influence first. Both pointers must be valid.
bool VHCPDCTownValueGreater::operator()(const VHTown* a, const VHTown* b) const
{
    return a->mTownInfluence > b->mTownInfluence;
}

// The result is a squared distance. Only the easiest level looks at who owns the town; a missing
// player is treated as difficulty 2 and gets the wide range.
int64_t VHCPDefenseCommander::GetRangeOfConcern(const VHPlayer* townOwner) const
{
    const int64_t difficulty = mPlayer != nullptr ? mPlayer->mDifficulty : 2;
    const bool human = townOwner != nullptr && townOwner->IsHuman();
    if (difficulty == 0)
        return human ? kWideRange : kEasyComputerRange;
    if (difficulty == 1)
        return kMediumRange;
    return kWideRange;
}

// An outline without vertices yields (0, 0), which callers cannot tell from a real vertex there.
U2DPoint<long> VHCPDefenseCommander::NearestVertex(VHTown* town, const U2DPoint<long>& p)
{
    const std::vector<U2DPoint<long>>& vertices = town->mHull.mPoints;
    if (vertices.empty())
        return U2DPoint<long>(0, 0);
    size_t best = vertices.size() - 1;
    double bestDistance = SquaredDistance(vertices[best], p);
    // Here k takes its start from best once, so later changes to best do not disturb the loop. The
    // strict comparison lets the higher index win a tie.
    for (size_t k = best; k-- > 0;) {
        const double distance = SquaredDistance(vertices[k], p);
        if (distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return vertices[best];
}

bool VHCPDefenseCommander::IsInside(VHTown* town, const U2DPoint<long>& p)
{
    return town->mHull.mBounds.Contains(p) && town->mHull.Contains(p);
}

// Returns a share from 0 to 1 and reports through enemy the player number at the front of the
// sorted enemies. That number is set even when the threat comes out as 0, and stays 0 if the owner
// has no enemies.
float VHCPDefenseCommander::ComputeTownThreat(VHTown* town, int64_t& enemy,
                                              VHCPDCThreatPoints* points, bool buildPoints)
{
    enemy = 0;
    if (town == nullptr || town->mPlayer == nullptr || gWorld == nullptr)
        return 0.0f;
    const bool build = buildPoints && points != nullptr;
    VHPlayer* const owner = town->mPlayer;
    const int64_t ownerIndex = static_cast<int64_t>(owner->mPlayerNumber);
    const int64_t range = GetRangeOfConcern(owner);
    const double rangeSquared = static_cast<double>(range);
    int64_t sum = 0;
    std::vector<VHCPDCEnemy> enemies;
    // Starts at 1, so player 0 is never counted as an enemy.
    for (long index = 1; index < static_cast<long>(gWorld->mNumPlayers); ++index) {
        VHPlayer* const other = gWorld->GetPlayer(index);
        if (other == nullptr || other == owner || !owner->IsEnemyOf(other))
            continue;
        // Added before the file is looked up, so an enemy nothing is known about still takes part
        // in the sort with strength 0.
        enemies.emplace_back(other, 0);
        const VHCPIntelligencePlayerFile* const file = mIntelligence.GetFile(index);
        if (file == nullptr)
            continue;
        for (const VHCPIArmy& army : file->mArmies) {
            // The total covers every known army wherever it stands; the distance tests below
            // affect only the threat sum.
            enemies.back().second += army.mStrength;
            if (army.mStrength == 0)
                continue;
            const double strength = static_cast<double>(army.mStrength);
            if (IsInside(town, army.mCenter)) {
                // An army of 100 inside adds 200 to the sum but 150 to the nearest vertex.
                sum += static_cast<int64_t>(2.0 * strength);
                if (build) {
                    const U2DPoint<long> closest = town->mHull.GetClosestOutlinePoint(army.mCenter);
                    PointOf(*points, NearestVertex(town, closest), ownerIndex).mThreat +=
                        static_cast<int64_t>(1.5 * strength);
                }
                continue;
            }
            const U2DPoint<long> closest = town->mHull.GetClosestOutlinePoint(army.mCenter);
            const double distance = SquaredDistance(closest, army.mCenter);
            if (!(distance < rangeSquared))
                continue;
            // With a range of 900, an army of 100 standing 15 tiles out has a squared distance of
            // 225, a quarter of the range. That makes 25 more: the sum grows by 125, the vertex by
            // only 25.
            const int64_t more = static_cast<int64_t>(distance / rangeSquared * strength);
            sum += static_cast<int64_t>(army.mStrength) + more;
            if (build)
                PointOf(*points, NearestVertex(town, closest), ownerIndex).mThreat += more;
        }
    }
    const VHCPIntelligencePlayerFile* const own =
        mIntelligence.GetFile(static_cast<long>(ownerIndex));
    if (own != nullptr) {
        for (const VHCPIArmy& army : own->mArmies) {
            if (army.mStrength == 0)
                continue;
            const int64_t strength = static_cast<int64_t>(army.mStrength);
            // Inside the town an own army counts in full against the sum but is not credited to a
            // vertex.
            if (IsInside(town, army.mCenter)) {
                sum -= strength;
                continue;
            }
            const U2DPoint<long> closest = town->mHull.GetClosestOutlinePoint(army.mCenter);
            const double distance = SquaredDistance(closest, army.mCenter);
            if (!(distance < static_cast<double>(kDefenseRange)))
                continue;
            // An own army of 100 standing 10 tiles outside gives 100 / 225 of its strength, cut to
            // 44. One right at the outline gives almost nothing.
            const int64_t defense = static_cast<int64_t>(
                distance * static_cast<double>(kDefenseFactor) * static_cast<double>(strength));
            sum -= defense;
            if (build)
                PointOf(*points, NearestVertex(town, closest), ownerIndex).mDefense += defense;
        }
    }
    if (!enemies.empty()) {
        USort(enemies.begin(), enemies.end(), VHCPDCEnemyGreater());
        enemy = static_cast<int64_t>(enemies.front().first->mPlayerNumber);
        // Every point gets the same enemy, whichever army added to it.
        if (build)
            for (auto& entry : *points)
                entry.second.mEnemy = enemy;
    }
    // Defenders can push the sum to zero or below, which means no threat rather than a negative
    // share.
    if (sum < 1)
        return 0.0f;
    if (own == nullptr)
        return 0.0f;
    const uint64_t total = own->GetTotalInfluence();
    // Avoids dividing by zero: an owner with no known influence facing a positive sum is fully
    // threatened.
    if (total == 0)
        return 1.0f;
    // A sum of 150 against an influence of 600 gives 0.25; larger sums are capped at 1.
    const float share = static_cast<float>(static_cast<double>(static_cast<float>(sum)) /
                                           static_cast<double>(total));
    return share > 1.0f ? 1.0f : share;
}

// Nothing is added to the points, since building is switched off; only the share and the enemy
// come back.
float VHCPDefenseCommander::GetTownThreat(VHTown* town, int64_t& enemy)
{
    VHCPDCThreatPoints points;
    return ComputeTownThreat(town, enemy, &points, false);
}

// The caller also gets the full set of points. Entries already in worst are not cleared and
// compete with the new ones for the three places.
void VHCPDefenseCommander::GetWorstThreats(VHPlayer* player, int64_t townID,
                                           VHCPDCThreatPoints& points,
                                           std::vector<VHCPDCTownThreat>& worst)
{
    VHTown* const town =
        player != nullptr ? player->GetTownByID(static_cast<long>(townID)) : nullptr;
    if (town == nullptr)
        return;
    int64_t enemy = 0;
    ComputeTownThreat(town, enemy, &points, true);
    if (points.empty())
        return;
    for (const auto& entry : points)
        worst.push_back(entry.second);
    USort(worst.begin(), worst.end(), VHCPDCThreatGreater());
    if (worst.size() > 3)
        worst.resize(3);
    // The first order decides which three survive and this one only how they are arranged, so a
    // point that would lead here may already have been cut.
    USort(worst.begin(), worst.end(), VHCPDCThreatNetGreater());
}

int64_t VHCPDefenseCommander::FindThreatenedTown(VHPlayer* player, VHCPMilitaryAidPackage* package,
                                                 uint16_t continent)
{
    package->mThreat = 0.0f;
    package->mTownID = 0;
    package->mLocation = U2DPoint<long>(0, 0);
    if (player == nullptr)
        return 0;
    int64_t enemy = 0;
    std::vector<VHTown*> towns;
    // Continent 0 stands for all of them, which is how a roaming subgroup searches.
    for (VHTown* const town : player->mTowns)
        if (town != nullptr && (continent == 0 || town->mContinentID == continent))
            towns.push_back(town);
    USort(towns.begin(), towns.end(), VHCPDCTownValueGreater());
    // True for another player that is not an enemy, or whenever this commander has no player of
    // its own to compare with.
    const bool ally = player != mPlayer && (mPlayer == nullptr || !mPlayer->IsEnemyOf(player));
    std::vector<VHTown*> allyTowns;
    VHTown* best = nullptr;
    float bestThreat = 0.0f;
    // Walks from the least influential town up. As only a strictly greater threat replaces the
    // best, a tie goes to the town with less influence.
    for (size_t k = towns.size(); k-- > 0;) {
        VHTown* const town = towns[k];
        float threat = 0.0f;
        // A town that already has a package keeps the threat stored there instead of having it
        // worked out again, and it is left out of the fallback list for allies.
        if (const VHCPMilitaryAidPackage* const known = GetPackage(town->mTownNumber)) {
            threat = known->mThreat;
        } else {
            threat = GetTownThreat(town, enemy);
            if (ally)
                allyTowns.push_back(town);
        }
        if (threat > bestThreat) {
            best = town;
            bestThreat = threat;
        }
    }
    // An unthreatened town is chosen only for an ally: the first one visited that has no package.
    // For the commander's own player the result is then 0.
    VHTown* const chosen =
        best != nullptr ? best : (allyTowns.empty() ? nullptr : allyTowns.front());
    if (chosen == nullptr)
        return 0;
    package->mThreat = best != nullptr ? bestThreat : 0.0f;
    package->mTownID = chosen->mTownNumber;
    package->mLocation = chosen->mHull.mCenter;
    package->mEnemy = enemy;
    return chosen->mTownNumber;
}
