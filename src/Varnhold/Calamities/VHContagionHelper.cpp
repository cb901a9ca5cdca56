/*
 * Holds the units one calamity currently afflicts and runs the calamity's rule object over them. A
 * held unit has a reference taken and, if it is a complex unit, the calamity's flag set;
 * RemoveUnitAt undoes both. Update spreads the contagion when its time has come, lets the rule
 * count its intervals, then applies the rule to living units and drops dead ones. A saved helper
 * stores unit ids, so Load must be followed by RestorePointers before the list is filled again.
 */
#include "VHContagionHelper.h"

#include <cinttypes>

#include "FSFile.h"
#include "VHCalamity.h"
#include "VHCalamityClass.h"
#include "VHComplexUnit.h"
#include "VHContagionFunctor.h"
#include "VHDbTableFile.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHUUUnitSearch.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitHelpers.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

namespace {

// The stance of a unit's owner toward another player is 0 (allied).
bool OwnerAlliedTo(const VHUnit* unit, const VHPlayer* other)
{
    const VHPlayer* const owner = unit->mPlayer;
    // The answer is the stance of the unit's owner toward the other player; the other player's own
    // stance is not asked.
    if (owner == nullptr || other == nullptr || other->mPlayerNumber < 0 ||
        other->mPlayerNumber >= kVHPlayerNumbers)
        return false;
    return owner->mDiplomaticStance[other->mPlayerNumber] == kVHStanceAllied;
}

double DistanceSquared(const VHUnit* from, const VHUnit* to)
{
    // The first unit must have a complex unit, which Spread makes sure of by skipping those
    // without. The second may lack one and is then measured by its position.
    const GETransformation& origin = from->mComplexUnit->mPhysicalModel.mTransformation;
    if (to->mComplexUnit != nullptr)
        return origin.DistanceSquaredTo(to->mComplexUnit->mPhysicalModel.mTransformation);
    GE3DPoint position;
    to->GetPosition(position);
    return origin.DistanceSquaredTo(position);
}

} // namespace

VHContagionHelper::VHContagionHelper(VHContagionFunctor* functor, VHCalamity* calamity)
    : mFunctor(functor), mCalamity(calamity)
{}

VHContagionHelper::~VHContagionHelper()
{
    // Each removal cures its unit, and both the flag and the cure need the calamity, so it must
    // outlive this loop and its pointer is cleared afterwards.
    while (!mUnits.empty())
        RemoveUnitAt(0, true);
    mCalamity = nullptr;
}

uint64_t VHContagionHelper::GetCalamityFlag() const
{
    // A flag of 0 leaves a unit's flags unchanged both when it is set and when it is cleared.
    if (mCalamity == nullptr || mCalamity->GetClass() == nullptr)
        return 0;
    return mCalamity->GetClass()->mCalamityFlag;
}

bool VHContagionHelper::Contains(const VHUnit* unit) const
{
    for (const VHUnit* const held : mUnits) {
        if (held == unit)
            return true;
    }
    return false;
}

bool VHContagionHelper::Join(VHUnit* unit)
{
    // Refusing a unit already held keeps one reference and one entry per unit, and stops AddUnit
    // from infecting it twice. Units without hit points are refused too.
    if (unit == nullptr || Contains(unit) || unit->mHitPoints <= 0)
        return false;
    unit->Reference();
    if (unit->mComplexUnit != nullptr)
        unit->mComplexUnit->mCalamityFlags |= GetCalamityFlag();
    mUnits.push_back(unit);
    return true;
}

bool VHContagionHelper::AddUnit(VHUnit* unit, bool infect)
{
    if (!Join(unit))
        return false;
    // Infect runs after the unit is in the list, and only for a real newcomer.
    if (infect && mFunctor != nullptr)
        mFunctor->Infect(unit, mCalamity);
    return true;
}

bool VHContagionHelper::RemoveUnit(VHUnit* unit, bool cure)
{
    for (std::size_t i = 0; i < mUnits.size(); ++i) {
        if (mUnits[i] == unit) {
            RemoveUnitAt(i, cure);
            return true;
        }
    }
    return false;
}

void VHContagionHelper::RemoveUnitAt(std::size_t index, bool cure)
{
    // The pointer is copied because the list entry goes before the reference does. Release comes
    // last, since it may end the unit's life and the flag and the cure still need it.
    VHUnit* const unit = mUnits[index];
    if (unit->mComplexUnit != nullptr)
        unit->mComplexUnit->mCalamityFlags &= ~GetCalamityFlag();
    if (cure && mFunctor != nullptr)
        mFunctor->Cure(unit, mCalamity);
    mUnits.erase(mUnits.begin() + static_cast<std::ptrdiff_t>(index));
    unit->Release();
}

void VHContagionHelper::SwapUnit(VHUnit* oldUnit, VHUnit* replacement)
{
    // The old unit leaves without a cure and the replacement joins without Infect, so the swap
    // neither ends nor restarts the affliction. If the replacement is null, dead or already held,
    // the old unit is still gone from the list.
    if (oldUnit == nullptr || !RemoveUnit(oldUnit, false))
        return;
    Join(replacement);
}

void VHContagionHelper::Update(float elapsedMs)
{
    if (mFunctor == nullptr)
        return;
    const uint64_t spread = mFunctor->GetSpreadTime();
    mTimeSinceLastSpread += elapsedMs;
    // With a spread time of 1000 and ticks of 400, the first two ticks bring the accumulated time
    // to 800. The third reaches 1200, so 200 is carried over and Spread receives 800. A spread
    // time of 0 takes the other branch on each tick.
    if (spread != 0 && mTimeSinceLastSpread <= static_cast<float>(spread)) {
        mTimeAccumulated += elapsedMs;
    } else {
        mTimeSinceLastSpread -= static_cast<float>(spread);
        if (mFunctor->SkipsSpread())
            mFunctor->UpdateUnits(&mUnits);
        else
            Spread(mTimeAccumulated);
        mTimeAccumulated = 0.0f;
    }
    // The rule's count must be fresh before Apply reads it. Units that Spread has just added are
    // in the list by now and are part of the same walk.
    mFunctor->Update(elapsedMs, mCalamity);
    std::size_t i = 0;
    // The index advances only past a unit that stays. Removing the dead unit at 0 moves the next
    // one into 0, and advancing would skip it. A unit killed by Apply is picked up by a later
    // walk, which cures it.
    while (i < mUnits.size()) {
        VHUnit* const unit = mUnits[i];
        if (unit->mHitPoints >= 1) {
            mFunctor->Apply(unit, elapsedMs, mCalamity);
            ++i;
        } else {
            RemoveUnitAt(i, true);
        }
    }
}

void VHContagionHelper::Spread(float accumulatedMs)
{
    if (mFunctor == nullptr)
        return;
    const float chance = mFunctor->GetChance();
    const float radius = mFunctor->GetRadius();
    // The chance counts per second of accumulated time: 800 ms at a chance of 0.25 gives a
    // threshold of 0.2, and a higher draw misses.
    const float threshold =
        static_cast<float>(static_cast<double>(accumulatedMs) * static_cast<double>(0.001f) *
                           static_cast<double>(chance));
    const float radiusSquared = radius * radius;
    const bool alliesOnly = mFunctor->InfectsAlliesOnly();
    VHSimulationHost& simulation = VHSimulation();

    // Candidates are gathered first and added after the walk. Adding them at once would lengthen
    // the list being walked and let new units infect others in the same spread.
    mCandidates.clear();
    for (std::size_t i = 0; i < mUnits.size(); ++i) {
        VHUnit* const unit = mUnits[i];
        VHComplexUnit* const complex = unit->mComplexUnit;
        if (complex == nullptr)
            continue;
        // Clearing comes before the carrier test, so a carried unit finds an empty list and not
        // the neighbours of the unit before it.
        mNeighbours.clear();
        // Cargo inside a carrier passes nothing on.
        if (complex->mTransport == nullptr) {
            GE3DPoint position;
            unit->GetPosition(position);
            // The square of tiles is only a first selection, and the distance test below trims it
            // to a circle. At x 10.5 and y 20.2 with radius 2 it covers x 8 to 12 and y 18 to 22.
            const U2DRectangle<long> area(
                VHFloorToTile(position.y + radius), VHFloorToTile(position.x - radius),
                VHFloorToTile(position.x + radius), VHFloorToTile(position.y - radius));
            VHGetUnitsInRectangle(area, mNeighbours, VHAnyUnit(), true);
        }
        for (VHUnit* const candidate : mNeighbours) {
            if (candidate == nullptr || candidate->mUnitClass == nullptr)
                continue;
            if (!mFunctor->CanInfectType(candidate->mUnitClass->mCategory,
                                         candidate->mUnitClass->mUnitType))
                continue;
            // Units of the same player pass without a stance test. Otherwise the candidate's owner
            // must be allied toward the sick unit's owner.
            if (alliesOnly && candidate->mPlayer != unit->mPlayer &&
                !OwnerAlliedTo(candidate, unit->mPlayer))
                continue;
            // Every candidate draws before its distance is tested, so the number of draws does
            // not depend on where the units stand.
            const double draw = simulation.GetRandom();
            // Units that are already sick draw as well, because Contains is asked only in the
            // later loop. Moving that test up here would change how many random numbers the
            // simulation uses.
            if (draw > static_cast<double>(threshold))
                continue;
            // Both sides are squared, which saves a square root; a unit exactly at the radius is
            // still in reach.
            if (DistanceSquared(unit, candidate) > static_cast<double>(radiusSquared))
                continue;
            // A unit close to two sick ones can be listed twice. Once the first entry is added,
            // Contains rejects the second.
            mCandidates.push_back(candidate);
        }
    }

    const bool blockedByImmunity = mCalamity != nullptr && mCalamity->GetClass() != nullptr &&
                                   mCalamity->GetClass()->mIsBlockedByImmunity != 0;
    for (VHUnit* const candidate : mCandidates) {
        VHComplexUnit* const complex = candidate->mComplexUnit;
        if (complex == nullptr || Contains(candidate))
            continue;
        VHGraphicEffect* effect = nullptr;
        // Immunity is looked up only for classes it can block. The immune unit shows its immunity
        // effect, if there is one, and stays out of the list.
        if (blockedByImmunity && complex->GetEffect(kVHCalamityImmunityEffect, effect)) {
            if (effect != nullptr)
                VHPresentation().CreateUnitEffect(candidate, effect);
            continue;
        }
        AddUnit(candidate, true);
    }
    mCandidates.clear();
    mNeighbours.clear();
}

ESResult VHContagionHelper::Save(unsigned long, unsigned long, FSFile& file)
{
    // Load reads in this same order: unit count, unit ids, helper id, time since the last spread,
    // accumulated time. After the first failed write nothing more is written, and that result is
    // returned.
    ESResult result = file.Write(static_cast<unsigned int>(mUnits.size()));
    for (std::size_t i = 0; result == keseOK && i < mUnits.size(); ++i)
        result = file.Write(static_cast<unsigned int>(mUnits[i]->mUnitID));
    if (result == keseOK)
        result = file.Write(static_cast<int>(mHelperID));
    if (result == keseOK)
        result = file.Write(mTimeSinceLastSpread);
    if (result == keseOK)
        result = file.Write(mTimeAccumulated);
    return result;
}

ESResult VHContagionHelper::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    // Ids left from an earlier load must not mix with the new ones. They wait here as numbers
    // until RestorePointers looks them up in the world.
    mPendingUnitIDs.clear();
    unsigned int count = 0;
    ESResult result = VHDbReadItemCount(file, 4, count);
    for (unsigned int i = 0; result == keseOK && i < count; ++i) {
        unsigned int id = 0;
        result = file.Read(id);
        if (result == keseOK)
            mPendingUnitIDs.push_back(id);
    }
    int helperID = 0;
    if (result == keseOK)
        result = file.Read(helperID);
    if (result == keseOK) {
        mHelperID = helperID;
        result = file.Read(mTimeSinceLastSpread);
    }
    // Saved games up to minor 230 of major 0 kept no accumulated time.
    if (result == keseOK && (major != 0 || minor > 230))
        result = file.Read(mTimeAccumulated);
    return result;
}

void VHContagionHelper::RestorePointers()
{
    for (const uint64_t id : mPendingUnitIDs) {
        VHUnit* const unit =
            gWorld != nullptr
                ? static_cast<VHUnit*>(gWorld->GetUnit(static_cast<unsigned long>(id)))
                : nullptr;
        // An id the world does not know is dropped without an error.
        if (unit == nullptr || Contains(unit))
            continue;
        // This repeats the bookkeeping of Join but not its hit point test, and Infect is not run,
        // so loading does not repeat the effects of an infection. A dead unit restored here is
        // cured and removed by the next Update.
        unit->Reference();
        if (unit->mComplexUnit != nullptr)
            unit->mComplexUnit->mCalamityFlags |= GetCalamityFlag();
        mUnits.push_back(unit);
    }
    mPendingUnitIDs.clear();
}

void VHContagionHelper::DumpOutOfSynch(std::FILE* file) const
{
    std::fprintf(file, "\nOUT OF SYNCH DUMP:  Contangion Helper id is %ld\n",
                 static_cast<long>(mHelperID));
    std::fprintf(file, "OUT OF SYNCH DUMP:  Contangion Helper time since last spread: %6.6f\n",
                 static_cast<double>(mTimeSinceLastSpread));
    std::fprintf(file, "OUT OF SYNCH DUMP:  Contangion Helper unit list size is %zu\n",
                 mUnits.size());
    for (std::size_t i = 0; i < mUnits.size(); ++i)
        std::fprintf(file,
                     "OUT OF SYNCH DUMP:  Contangion Helper Unit ID for index %ld is #%08lx\n",
                     static_cast<long>(i), static_cast<unsigned long>(mUnits[i]->mUnitID));
    if (mCalamity != nullptr)
        mCalamity->DumpOutOfSynch(file);
}

int64_t VHContagionHelper::GetOutOfSynchChecksum() const
{
    int64_t sum = 0;
    // Adding the ids makes the sum independent of the order of the list, so two lists with the
    // same units in another order give the same sum.
    for (const VHUnit* const unit : mUnits)
        sum += static_cast<int64_t>(unit->mUnitID);
    if (mCalamity != nullptr)
        sum += mCalamity->GetOutOfSynchChecksum();
    // The time goes in through VHFloatBits and not as a rounded number, so differences smaller
    // than a millisecond can still show.
    sum += VHFloatBits(mTimeSinceLastSpread);
    sum += mHelperID;
    return sum;
}
