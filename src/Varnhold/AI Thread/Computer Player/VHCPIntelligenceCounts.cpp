// What a player file counts of the observed player's live units, and the targets it offers for
// attacks. Every list is walked in the player's unit order (by id) and sorted by a full key, so every
// machine of a game counts and ranks alike; the file is rebuilt from the world only, so a saved
// and loaded game reads what the game that saved it reads.
#include "VHCPIntelligence.h"

#include <algorithm>
#include <array>
#include <utility>

#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHInfluenceTable.h"
#include "VHPlayer.h"
#include "VHTown.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"

namespace {

constexpr int64_t kLandCitizenCategory = 6;
constexpr int64_t kSeaCitizenCategory = 22;
constexpr int64_t kTargetFirstCategory = 19;
constexpr int64_t kBuildingFamily = 3;
constexpr long kBuildingSetExcluded = 9;

// The families counted by unit type: not none, resources, buildings, animals, fish, mines,
// carrier fighters, ambient units or place holders, nor any above 59.
bool IsCountedFamily(int64_t family)
{
    switch (family) {
    case 0:
    case 1:
    case 3:
    case 17:
    case 18:
    case 22:
    case 24:
    case 35:
    case 51: return false;
    default: return family >= 0 && family <= 59;
    }
}

bool IsCitizen(const VHUnitClass* unitClass)
{
    return unitClass->mCategory == kLandCitizenCategory ||
           unitClass->mCategory == kSeaCitizenCategory;
}

bool IsCombatClass(const VHUnitClass* unitClass)
{
    return unitClass->mAttack > 0 || unitClass->mConversionRate != 0.0f;
}

void Widen(U2DRectangle<long>& box, long x, long y)
{
    box.mLeft = std::min(box.mLeft, x);
    box.mRight = std::max(box.mRight, x);
    box.mBottom = std::min(box.mBottom, y);
    box.mTop = std::max(box.mTop, y);
}

// Sorts the entries by the key that `keyOf` gives each, then by their place in the list: a full
// key, so that every machine orders alike.
template <class Entry, class KeyOf>
void SortByKey(std::vector<Entry>& entries, KeyOf keyOf)
{
    using Key = std::pair<std::array<int64_t, 2>, size_t>;
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (size_t k = 0; k < entries.size(); ++k)
        keys.emplace_back(keyOf(entries[k]), k);
    USort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a < b; });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const Key& key : keys)
        sorted.push_back(entries[key.second]);
    entries.swap(sorted);
}

} // namespace

void VHCPIntelligencePlayerFile::Count(const VHPlayer* player)
{
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(player, units);
    Count(player, units);
}

void VHCPIntelligencePlayerFile::Count(const VHPlayer* player,
                                       const std::vector<VHComplexUnit*>& units)
{
    mUnitTypeCounts.clear();
    mFamilyCounts.clear();
    for (int64_t& count : mCounts)
        count = 0;
    mBuildingCount = 0;
    mCitizenCount = 0;
    mTotalAttack = 0;
    mBounds = U2DRectangle<long>();
    if (player == nullptr)
        return;
    bool boxed = false;
    for (const VHComplexUnit* const unit : units) {
        const VHUnitClass* const unitClass = unit->mUnitClass;
        if (unitClass == nullptr || unit->mHitPoints < 1)
            continue;
        const VHUnitClassUpgrade* const upgrade =
            unit->mPlayer != nullptr
                ? unit->mPlayer->GetUnitClassUpgrade(static_cast<long>(unitClass->mUnitType))
                : nullptr;
        mTotalAttack += upgrade != nullptr ? static_cast<int64_t>(upgrade->mAttack)
                                           : static_cast<int64_t>(unitClass->mAttack);
        const auto family = std::find_if(mFamilyCounts.rbegin(), mFamilyCounts.rend(),
                                         [unitClass](const VHCPIFamilyCount& entry) {
                                             return entry.mAIKind == unitClass->mAIKind;
                                         });
        if (family != mFamilyCounts.rend())
            ++family->mCount;
        else
            mFamilyCounts.push_back(VHCPIFamilyCount{1, unitClass->mAIKind});
        const long x = static_cast<long>(unit->mTileX);
        const long y = static_cast<long>(unit->mTileY);
        if (x >= 0 && y >= 0) {
            if (!boxed)
                mBounds = U2DRectangle<long>(y, x, x, y);
            boxed = true;
            Widen(mBounds, x, y);
        }
        if (IsCitizen(unitClass)) {
            ++mCitizenCount;
            continue;
        }
        if (unitClass->mFamily == kBuildingFamily &&
            !VHUnitSetContains(kBuildingSetExcluded,
                               static_cast<unsigned long>(unitClass->mUnitType)))
            ++mBuildingCount;
        if (!IsCountedFamily(unitClass->mFamily))
            continue;
        const auto type = std::find_if(mUnitTypeCounts.rbegin(), mUnitTypeCounts.rend(),
                                       [unitClass](const VHCPIUnitTypeCount& entry) {
                                           return entry.mUnitType == unitClass->mUnitType;
                                       });
        if (type != mUnitTypeCounts.rend())
            ++type->mCount;
        else
            mUnitTypeCounts.push_back(
                VHCPIUnitTypeCount{1, unitClass->mUnitType, unitClass->mAIKind});
        if (IsCombatClass(unitClass))
            ++mCounts[DomainOf(unitClass)];
    }
    // Most numerous first; kinds of one count keep the order they were first met in.
    SortByKey(mFamilyCounts, [](const VHCPIFamilyCount& entry) {
        return std::array<int64_t, 2>{-entry.mCount, 0};
    });
    // The rank of an AI kind among the families, most numerous first.
    auto rank = [this](int64_t kind) {
        for (size_t k = 0; k < mFamilyCounts.size(); ++k) {
            if (mFamilyCounts[k].mAIKind == kind)
                return static_cast<int64_t>(k);
        }
        return static_cast<int64_t>(mFamilyCounts.size());
    };
    // The least numerous kind first, and within a kind the rarest type; types of one count keep
    // the order they were first met in.
    SortByKey(mUnitTypeCounts, [&rank](const VHCPIUnitTypeCount& entry) {
        return std::array<int64_t, 2>{-rank(entry.mAIKind), entry.mCount};
    });
}

int64_t VHCPIntelligencePlayerFile::GetFamilyCount(long aiKind) const
{
    for (const VHCPIFamilyCount& entry : mFamilyCounts) {
        if (entry.mAIKind == aiKind)
            return entry.mCount;
    }
    return 0;
}

float VHCPIntelligencePlayerFile::GetStrength(float militaryWeight, float citizenWeight) const
{
    const int64_t military = mCounts[0] + mCounts[1] + mCounts[2] + mCounts[3];
    return static_cast<float>(static_cast<double>(military) * static_cast<double>(militaryWeight) +
                              static_cast<double>(mCitizenCount) *
                                  static_cast<double>(citizenWeight));
}

int64_t VHCPIntelligencePlayerFile::GetInfluence(const VHPlayer* player, long x, long y,
                                                 long ring) const
{
    if (gInfluenceTable == nullptr || player == nullptr || ring < 0)
        return 0;
    const long size = std::max(gInfluenceTable->GetRegionSize(), 1L);
    const long i = x / size;
    const long j = y / size;
    const auto index = static_cast<uint64_t>(player->mPlayerNumber);
    auto square = [&](long r) {
        return gInfluenceTable->SumValue(index, U2DRectangle<long>(j + r, i - r, i + r, j - r));
    };
    if (ring == 0)
        return square(0);
    // The ring at exactly `ring` steps, and the centre.
    return square(ring) - square(ring - 1) + square(0);
}

void VHCPIntelligencePlayerFile::GetTargets(const VHPlayer* player, const VHPlayer* owner,
                                            std::vector<U2DPoint<long>>& targets) const
{
    if (player == nullptr)
        return;
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(player, units);
    struct Candidate
    {
        VHComplexUnit* mUnit;
        int64_t mScore;
    };
    std::vector<Candidate> candidates;
    for (VHComplexUnit* const unit : units) {
        if (unit->mUnitClass != nullptr && unit->mTileX >= 0 && unit->mUnitClass->IsLandBuilding())
            candidates.push_back(Candidate{unit, 0});
    }
    if (candidates.empty()) {
        for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
            if ((*unit)->mUnitClass != nullptr && (*unit)->mTileX >= 0)
                candidates.push_back(Candidate{*unit, 0});
        }
    }
    const long size =
        gInfluenceTable != nullptr ? std::max(gInfluenceTable->GetRegionSize(), 1L) : 1L;
    auto region = [size](const Candidate& c) {
        return U2DPoint<long>(static_cast<long>(c.mUnit->mTileX) / size,
                              static_cast<long>(c.mUnit->mTileY) / size);
    };
    // One candidate per region: region rows ascending, columns descending, the first of each.
    SortByKey(candidates, [&region](const Candidate& c) {
        const U2DPoint<long> r = region(c);
        return std::array<int64_t, 2>{r.mY, -static_cast<int64_t>(r.mX)};
    });
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [&region](const Candidate& a, const Candidate& b) {
                                     return region(a) == region(b);
                                 }),
                     candidates.end());
    const VHTown* const theirs = player->GetLargestTown(nullptr);
    const VHTown* const ours = owner != nullptr ? owner->GetLargestTown(nullptr) : nullptr;
    const bool bonus = theirs != nullptr && ours != nullptr &&
                       theirs->mContinentID != ours->mContinentID && gContinentManager != nullptr;
    for (Candidate& c : candidates) {
        c.mScore = GetInfluence(player, static_cast<long>(c.mUnit->mTileX),
                                static_cast<long>(c.mUnit->mTileY), 2);
        if (bonus && gContinentManager->GetContinentID(c.mUnit) == ours->mContinentID)
            c.mScore += theirs->mUnitCount;
    }
    SortByKey(candidates, [](const Candidate& c) {
        const bool first = c.mUnit->mUnitClass->mCategory == kTargetFirstCategory;
        return std::array<int64_t, 2>{first ? 0 : 1, -c.mScore};
    });
    for (const Candidate& c : candidates)
        targets.emplace_back(static_cast<long>(c.mUnit->mTileX),
                             static_cast<long>(c.mUnit->mTileY));
}
