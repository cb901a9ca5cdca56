/*
 * Decides for each area calamity whether it suits the subgroup's targets, which unit it aims at
 * and how much the cast is worth. The applicability tests mostly read the subgroup's target
 * counts. Each evaluation then draws a random base score, adjusts it by penalties and bonuses, and
 * asks the kind's own pick for a target; without one the score is 0. The result is kept in mScore
 * as well as returned. Inferno, nano virus and anti-matter storm also pass it through a minimum
 * threshold.
 */
#include "VHCPCalamityAnalyserKinds.h"

#include <algorithm>

#include "U2DPoint.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPASGProphet.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackSubGroup.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTown.h"

namespace {

using Screen = VHCPASGUPCTargetIsUnitSetScreenBase;

const VHCPASGUnitCounts* CountsOf(const VHCPASGUProphetCalamityAnalyzerBase& analyser)
{
    const VHCPAttackSubGroup* const subGroup = analyser.SubGroup();
    return subGroup != nullptr ? &subGroup->mTargetCounts : nullptr;
}

// The pointer to member selects which count to read, so one helper serves all kinds. Without a
// subgroup each count reads as 0, which makes tests of the form "> 0" fail.
int64_t Count(const VHCPASGUProphetCalamityAnalyzerBase& analyser,
              int64_t VHCPASGUnitCounts::*field)
{
    const VHCPASGUnitCounts* const counts = CountsOf(analyser);
    return counts != nullptr ? counts->*field : 0;
}

size_t Targets(const VHCPASGUProphetCalamityAnalyzerBase& analyser)
{
    const VHCPAttackSubGroup* const subGroup = analyser.SubGroup();
    return subGroup != nullptr ? subGroup->mTargets.size() : 0;
}

// The plague, famine and inferno: the draw, the own-town penalty, the citizen bonus, the pick
// and the splash bonus.
float LivingScore(VHCPASGUProphetCalamityAnalyzerBase& analyser, float r, float town, float citizen,
                  float splash)
{
    // The four weights are all that sets the callers apart here. The splash bonus is applied only
    // once a pick has succeeded, and a failed pick discards whatever the earlier steps gave.
    float score = analyser.TownPenalty(r, town);
    score = analyser.CitizenBonus(score, citizen);
    if (analyser.PickTarget() == nullptr)
        return 0.0f;
    return analyser.SplashBonus(score, splash);
}

} // namespace

float VHCPDrawScore(float low, float high)
{
    // Each call takes a number from the simulation's shared generator, so adding, dropping or
    // reordering calls changes the draws that follow.
    return VHSimulation().GetRandom(low, high);
}

// ---- Earthquake (3): buildings, wonders first.

bool VHCPASGUProphetCalamityAnalyzerEarthquake::IsApplicable()
{
    return PassesFewTargetsGate() && Count(*this, &VHCPASGUnitCounts::mBuildings) > 0;
}

VHComplexUnit* VHCPASGUProphetCalamityAnalyzerEarthquake::PickTarget()
{
    // The count alone does not guarantee a pick: the screen may leave no wonder, and then the
    // choice falls through to the buildings.
    if (Count(*this, &VHCPASGUnitCounts::mWonders) >= 1) {
        VHComplexUnit* const wonder =
            FarthestWonderPick(VHCPASGUPCTargetIsUnitSetScreenOnlyWonders(this, true));
        if (wonder != nullptr)
            return wonder;
    }
    return CentrePick(VHCPASGUPCTargetIsUnitSetScreenOnlyBuildings(this, true));
}

float VHCPASGUProphetCalamityAnalyzerEarthquake::Evaluate()
{
    float score = TownPenalty(VHCPDrawScore(0.35f, 0.7f), 0.05f);
    // The largest town of the owner of the last building target counts more.
    std::vector<VHCPASTargetUnit*> buildings;
    Gather(buildings, VHCPASGUPCTargetIsUnitSetScreenOnlyBuildings(this, true));
    if (!buildings.empty()) {
        VHComplexUnit* const building = buildings.front()->mUnit;
        VHPlayer* const owner = building->mPlayer;
        const VHTown* const town = owner != nullptr ? owner->GetTownOf(building) : nullptr;
        // Assumed true when there is a town, then disproved by a town with strictly more
        // influence, so a tie for first place still counts as largest.
        bool largest = town != nullptr;
        // Without a town the loop runs over an empty vector, so a null owner is never
        // dereferenced. Since the other branch is a temporary, the owner's list is copied for the
        // loop.
        for (const VHTown* const other : largest ? owner->mTowns : std::vector<VHTown*>()) {
            if (other != town && other->mTownInfluence > town->mTownInfluence)
                largest = false;
        }
        if (largest)
            score *= 1.35f;
    }
    // The wonder factor goes by the count, not by the unit picked. Both factors can apply: a score
    // of 0.6 becomes 0.81 for the largest town and then 1.1745 with a wonder, so results above 1
    // are possible.
    if (PickTarget() == nullptr)
        score = 0.0f;
    else if (Count(*this, &VHCPASGUnitCounts::mWonders) > 0)
        score *= 1.45f;
    return mScore = score;
}

// ---- Fire (10): buildings in clusters.

bool VHCPASGUProphetCalamityAnalyzerFire::IsApplicable()
{
    return PassesFewTargetsGate() && Count(*this, &VHCPASGUnitCounts::mBuildings) > 0;
}

VHComplexUnit* VHCPASGUProphetCalamityAnalyzerFire::PickTarget()
{
    // Two screens are passed, splash units first and the plain unit set second. Plague and famine
    // narrow the second to ranged units.
    return PriorityPick(VHCPASGUPCTargetIsUnitSetScreenOnlySplashUnits(this, true),
                        Screen(this, true));
}

float VHCPASGUProphetCalamityAnalyzerFire::Evaluate()
{
    // The draw is high and narrow, so the fire's score depends less on chance than that of the
    // other kinds here.
    const float score = TownPenalty(VHCPDrawScore(0.75f, 0.95f), 0.05f);
    return mScore = PickTarget() == nullptr ? 0.0f : SplashBonus(score, 0.75f);
}

// ---- Plague (7) and famine (8): living targets.

bool VHCPASGUProphetCalamityAnalyzerPlague::IsApplicable()
{
    return PassesFewTargetsGate() && Count(*this, &VHCPASGUnitCounts::mCitizens) > 0;
}

VHComplexUnit* VHCPASGUProphetCalamityAnalyzerPlague::PickTarget()
{
    return PriorityPick(VHCPASGUPCTargetIsUnitSetScreenOnlySplashUnits(this, true),
                        VHCPASGUPCTargetIsUnitSetScreenRangedUnits(this, true));
}

float VHCPASGUProphetCalamityAnalyzerPlague::Evaluate()
{
    // Famine uses the same draw range and the same screens; only the town, citizen and splash
    // weights differ.
    return mScore = LivingScore(*this, VHCPDrawScore(0.45f, 0.9f), 0.02f, 0.055f, 0.15f);
}

bool VHCPASGUProphetCalamityAnalyzerFamine::IsApplicable()
{
    return PassesFewTargetsGate() && Count(*this, &VHCPASGUnitCounts::mCitizens) > 0;
}

VHComplexUnit* VHCPASGUProphetCalamityAnalyzerFamine::PickTarget()
{
    return PriorityPick(VHCPASGUPCTargetIsUnitSetScreenOnlySplashUnits(this, true),
                        VHCPASGUPCTargetIsUnitSetScreenRangedUnits(this, true));
}

float VHCPASGUProphetCalamityAnalyzerFamine::Evaluate()
{
    return mScore = LivingScore(*this, VHCPDrawScore(0.45f, 0.9f), 0.05f, 0.035f, 0.25f);
}

// ---- Hurricane (4): ships.

bool VHCPASGUProphetCalamityAnalyzerHurricane::IsApplicable()
{
    return PassesFewTargetsGate() && Count(*this, &VHCPASGUnitCounts::mSeaUnits) > 0;
}

VHComplexUnit* VHCPASGUProphetCalamityAnalyzerHurricane::PickTarget()
{
    // The plain unit-set screen is enough, with no narrower one for ships.
    return CentrePick(Screen(this, true));
}

float VHCPASGUProphetCalamityAnalyzerHurricane::Evaluate()
{
    float score = VHCPDrawScore(0.6f, 1.0f);
    const int64_t ships = Count(*this, &VHCPASGUnitCounts::mSeaUnits);
    // The draw is scaled by the number of ships: 0.8 with one ship gives 0.224, with three 0.672.
    // It takes four ships (factor 1.12) to exceed the plain draw.
    if (ships > 0 && Targets(*this) > 0)
        score = score * 0.28f * static_cast<float>(ships);
    if (ships > 0)
        score += TargetVeterancy();
    return mScore = PickTarget() == nullptr ? 0.0f : score;
}

// ---- Volcano (9): buildings, towns and choke points.

bool VHCPASGUProphetCalamityAnalyzerVolcano::IsApplicable()
{
    if (!PassesFewTargetsGate())
        return false;
    const VHCPAttackSubGroup* const subGroup = SubGroup();
    // Any one of the following is enough: more than eight targets, a building among them, the
    // caster at a choke point, or the last target belonging to a town.
    if (subGroup->mTargets.size() > 8 || Count(*this, &VHCPASGUnitCounts::mBuildings) >= 1)
        return true;
    if (gContinentManager != nullptr && Caster() != nullptr &&
        gContinentManager->GetChokePointAt(Caster()) != nullptr)
        return true;
    // Only the last target is examined for a town, and an empty list yields null, which the return
    // below turns into false.
    const VHCPASTargetUnit* const last =
        subGroup->mTargets.empty() ? nullptr : subGroup->mTargets.back();
    return last != nullptr && last->mUnit != nullptr && last->mUnit->mPlayer != nullptr &&
           last->mUnit->mPlayer->GetTownOf(last->mUnit) != nullptr;
}

VHComplexUnit* VHCPASGUProphetCalamityAnalyzerVolcano::PickTarget()
{
    return RandomPick(VHCPASGUPCTargetIsUnitSetScreenOnlyBuildings(this, true));
}

float VHCPASGUProphetCalamityAnalyzerVolcano::Evaluate()
{
    // A personality value of 0.35 leaves the draw unchanged; lower values reduce it and higher
    // ones raise it.
    float score = VHCPDrawScore(0.45f, 0.95f) * (mProphet->mPersonality[1] + 0.65f);
    score = TownPenalty(score, 0.25f);
    VHAIChokePoint* const choke = gContinentManager != nullptr && Caster() != nullptr
                                      ? gContinentManager->GetChokePointAt(Caster())
                                      : nullptr;
    const VHCPAttackSubGroup* const subGroup = SubGroup();
    // The targets must not be empty, as their number is the divisor of the mean below.
    if (choke != nullptr && !subGroup->mTargets.empty()) {
        score *= 1.75f;
        // The mean tile of the targets, in the choke point's area.
        const float n = static_cast<float>(subGroup->mTargets.size());
        float x = 0.0f;
        float y = 0.0f;
        for (const VHCPASTargetUnit* const target : subGroup->mTargets) {
            // Dividing each term by n makes x and y the mean directly, with no division after the
            // loop.
            x += static_cast<float>(target->mUnit->mTileX) / n;
            y += static_cast<float>(target->mUnit->mTileY) / n;
        }
        // The casts drop the fraction, so a mean of 12.7 becomes tile 12.
        U2DPoint<long> point(static_cast<long>(x), static_cast<long>(y));
        // The mean may lie outside the choke point, for instance when the targets stand on both
        // sides of it; the nearest hull point then replaces it.
        if (!choke->Contains(point))
            point = choke->GetClosestHullPoint(point);
        // One random point is the last resort. It is tested again below, and if it is not castable
        // either, the volcano is given up with a score of 0.
        if (!IsCastable(point.mX, point.mY, nullptr))
            point = choke->GetRandomPoint();
        if (!IsCastable(point.mX, point.mY, nullptr)) {
            score = 0.0f;
        } else {
            mTargetX = point.mX;
            mTargetY = point.mY;
        }
    }
    // A building must be found even when a choke point supplied the tile; a score already at 0
    // skips the pick.
    if (score != 0.0f && PickTarget() == nullptr)
        score = 0.0f;
    return mScore = score;
}

// ---- Inferno (17), nano virus (19), anti-matter storm (18): the mechanical prophet's.

bool VHCPASGUProphetCalamityAnalyzerInferno::IsApplicable()
{
    // Unlike the plague, this does not ask for the few-targets gate, and neither do the two kinds
    // below.
    return Count(*this, &VHCPASGUnitCounts::mCitizens) > 0;
}

VHComplexUnit* VHCPASGUProphetCalamityAnalyzerInferno::PickTarget()
{
    return PriorityPick(VHCPASGUPCTargetIsUnitSetScreenOnlySplashUnits(this, true),
                        VHCPASGUPCTargetIsUnitSetScreenRangedOrSpecialUnits(this, true));
}

float VHCPASGUProphetCalamityAnalyzerInferno::Evaluate()
{
    // Cleared first so that the flag from an earlier evaluation does not carry over.
    mLowScore = false;
    // Scaled, the draw lies between 0.1225 and 0.315, below the threshold of 0.45, so the bonuses
    // must add at least 0.135 for the inferno to be cast.
    const float r = VHCPDrawScore(0.35f, 0.9f) * 0.35f;
    return mScore = Threshold(LivingScore(*this, r, 0.05f, 0.025f, 0.15f), 0.45f);
}

bool VHCPASGUProphetCalamityAnalyzerNanoVirus::IsApplicable()
{
    return Count(*this, &VHCPASGUnitCounts::mSet56Units) > 0;
}

VHComplexUnit* VHCPASGUProphetCalamityAnalyzerNanoVirus::PickTarget()
{
    return PriorityPick(VHCPASGUPCTargetIsUnitSetScreenOnlySplashUnits(this, true),
                        VHCPASGUPCTargetIsUnitSetScreenRangedOrSpecialUnits(this, true));
}

float VHCPASGUProphetCalamityAnalyzerNanoVirus::Evaluate()
{
    mLowScore = false;
    // The scaled draw reaches 0.35, the threshold itself, only at its very top, so in practice the
    // splash bonus decides. There is no citizen bonus, hence no use of LivingScore.
    const float score = TownPenalty(VHCPDrawScore(0.35f, 1.0f) * 0.35f, 0.05f);
    // A missing target becomes 0 before the threshold is applied, so it is handled like any other
    // low score.
    const float picked = PickTarget() == nullptr ? 0.0f : SplashBonus(score, 0.15f);
    return mScore = Threshold(picked, 0.35f);
}

bool VHCPASGUProphetCalamityAnalyzerAntiMatterStorm::IsApplicable()
{
    return Count(*this, &VHCPASGUnitCounts::mAirUnits) > 0;
}

VHComplexUnit* VHCPASGUProphetCalamityAnalyzerAntiMatterStorm::PickTarget()
{
    return CentrePick(Screen(this, true));
}

float VHCPASGUProphetCalamityAnalyzerAntiMatterStorm::Evaluate()
{
    mLowScore = false;
    float score = VHCPDrawScore(0.25f, 0.7f) * 0.35f;
    const int64_t aircraft = Count(*this, &VHCPASGUnitCounts::mAirUnits);
    if (aircraft > 0) {
        // The three counts add up rather than exclude each other: three aircraft, with two in the
        // second count and one in the third, give 0.15 + 0.2 + 0.3 = 0.65.
        score += 0.05f * static_cast<float>(aircraft);
        const int64_t fighters = Count(*this, &VHCPASGUnitCounts::mAirKind14Or33);
        if (fighters > 0)
            score += 0.1f * static_cast<float>(fighters);
        const int64_t kind33 = Count(*this, &VHCPASGUnitCounts::mAirKind33);
        if (kind33 > 0)
            score += 0.3f * static_cast<float>(kind33);
        score += TargetVeterancy();
    }
    if (PickTarget() == nullptr)
        score = 0.0f;
    // The scaled draw is at most 0.245, so at least 0.255 must come from the aircraft terms and
    // veterancy.
    return mScore = Threshold(score, 0.5f);
}
