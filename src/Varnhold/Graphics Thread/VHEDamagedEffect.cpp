/*
 * Turns the health a unit has lost into a number of attached child effects and moves the held
 * children towards that number on each step. The public Step, Load and Save only pass their
 * arguments to functions looked up in overridable slots, which start out with the static bodies
 * defined here. StepBody asks WantedChildren for the target, then adds or removes handles at the
 * back of the two lists. SaveBody and LoadBody keep those lists in one fixed field order behind
 * the base record, so a change to either needs the same change in the other.
 */
#include "VHEDamagedEffect.h"

#include <cmath>

#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHModOverridables.h"
#include "VHRecordStream.h"
#include "VHTagPoint.h"
#include "VHUnit.h"

namespace {

// The slots are read back through these types, so they must match the static bodies registered
// below; a new parameter in a body has to appear here too.
typedef ESResult (*StepFunction)(VHEDamagedEffect*);
typedef ESResult (*LoadFunction)(VHEDamagedEffect*, unsigned long, unsigned long, FSFile&);
typedef ESResult (*SaveFunction)(VHEDamagedEffect*, unsigned long, unsigned long, FSFile&);

VHModOverridable* const sStepSlot = gVHModOverridables.Add(
    "VHEDamagedEffect::Step", kVHOverridableSimulation, &VHEDamagedEffect::StepBody);
VHModOverridable* const sLoadSlot = gVHModOverridables.Add(
    "VHEDamagedEffect::Load", kVHOverridableSimulation, &VHEDamagedEffect::LoadBody);
VHModOverridable* const sSaveSlot = gVHModOverridables.Add(
    "VHEDamagedEffect::Save", kVHOverridableSimulation, &VHEDamagedEffect::SaveBody);

VHEffect* MakeDamagedEffect(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long&)
{
    return new VHEDamagedEffect(unit, effect);
}

VHEffect* MakeSavedDamagedEffect()
{
    return new VHEDamagedEffect();
}

// The unit whose health and tag points count: a carried unit's outermost carrier.
const VHUnit* OutermostCarrier(const VHUnit* unit)
{
    const VHComplexUnit* complex = unit->GetComplexUnit();
    if (complex == nullptr)
        return unit;
    // The climb ends at a carrier without a transport or with itself as transport, which would
    // otherwise loop for ever. A soldier in a truck in a ship gives the ship.
    while (complex->mTransport != nullptr && complex->mTransport != complex)
        complex = complex->mTransport;
    return complex;
}

// The tag points of a kind on the unit's model: 1 when its graphic object has no list of the kind.
unsigned long TagPointCount(const VHUnit& unit, const long kind)
{
    const VHComplexUnit* const complex = unit.GetComplexUnit();
    const VHGraphicObject* const object =
        complex != nullptr ? complex->GetGraphicObject() : nullptr;
    if (object == nullptr)
        return 1;
    // An animation number outside the table falls back to slot 0, so the slot passed on is always
    // below kVHGraphicSlotCount.
    const unsigned long slot =
        complex->mAnimation > 0 && complex->mAnimation < static_cast<int64_t>(kVHGraphicSlotCount)
            ? static_cast<unsigned long>(complex->mAnimation)
            : 0;
    const VHTagPointList* const tags = object->GetTagPoints(slot, kind);
    // A list that exists but is empty counts as 0, and then no children are wanted at any health.
    return tags != nullptr ? tags->GetCount() : 1;
}

// The handle leaves the list even without a manager to destroy the effect, so a list that is not
// empty gets shorter by exactly one.
void GiveUpLast(VHEffectManager* manager, std::vector<VHEffectID>& children)
{
    if (children.empty())
        return;
    if (manager != nullptr)
        manager->DestroyEffect(children.back());
    children.pop_back();
}

} // namespace

void VHRegisterDamagedEffectClasses()
{
    gUnitEffectClasses.RegisterOwn(VHEDamagedEffect::kEffectType, &MakeDamagedEffect);
    gSavedEffectClasses.RegisterOwn(VHEDamagedEffect::kEffectType, &MakeSavedDamagedEffect);
}

VHEDamagedEffect::VHEDamagedEffect(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHEffect2D(unit, graphicEffect, kEffectType, false, nullptr)
{}

VHEDamagedEffect::VHEDamagedEffect() : VHEffect2D(kEffectType, nullptr) {}

VHGraphicEffect* VHEDamagedEffect::FirstLink() const
{
    return mGraphicEffect != nullptr ? mGraphicEffect->mLinkedEffects[0] : nullptr;
}

VHGraphicEffect* VHEDamagedEffect::SecondLink() const
{
    return mGraphicEffect != nullptr ? mGraphicEffect->mLinkedEffects[1] : nullptr;
}

ESResult VHEDamagedEffect::Step()
{
    return sStepSlot->Get<StepFunction>()(this);
}

ESResult VHEDamagedEffect::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return sLoadSlot->Get<LoadFunction>()(this, major, minor, file);
}

ESResult VHEDamagedEffect::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return sSaveSlot->Get<SaveFunction>()(this, major, minor, file);
}

unsigned long VHEDamagedEffect::WantedChildren() const
{
    if (mUnit == nullptr || mGraphicEffect == nullptr)
        return 0;
    const VHUnit& unit = *OutermostCarrier(mUnit);
    const VHGraphicEffect* const first = FirstLink();
    const unsigned long tags =
        TagPointCount(unit, first != nullptr ? static_cast<long>(first->mTagPointKind) : 0);
    const int64_t hitPoints = unit.GetHitPoints();
    const int64_t maximum = unit.GetMaxHitPoints();
    // A unit without a maximum would divide by zero: it counts as unhurt.
    if (hitPoints < 1 || maximum <= 0)
        return 0;
    const float r = static_cast<float>(hitPoints) / static_cast<float>(maximum);
    const float t = mGraphicEffect->mParams[1];
    // Past this test the threshold t is at least r, and r is above 0, so the division below never
    // meets a zero. A NaN threshold fails the test too and gives 0.
    if (!(t >= r))
        return 0;
    // With 5 tag points, a threshold of 0.5 and 200 of 800 hit points, r is 0.25 and 5 * (1 - 0.5)
    // = 2.5 rounds up to 3. Health exactly at the threshold gives 0, and the result never exceeds
    // the tag count.
    return static_cast<unsigned long>(std::ceil(static_cast<float>(tags) * (1.0f - r / t)));
}

ESResult VHEDamagedEffect::StepBody(VHEDamagedEffect* const effect)
{
    if (effect->mUnit == nullptr)
        return keseOK;
    const unsigned long wanted = effect->WantedChildren();
    // Taken before any change, so only one of the two loops below can run: holding 1 and wanting 3
    // makes two, holding 3 and wanting 1 gives up two.
    const unsigned long held = static_cast<unsigned long>(effect->mLinkedEffects1.size());
    VHEffectManager* const manager = VHGetEffectManager();
    VHGraphicEffect* const first = effect->FirstLink();
    VHGraphicEffect* const second = effect->SecondLink();
    for (unsigned long i = held; i < wanted && manager != nullptr; ++i) {
        VHEffectID child = 0;
        manager->CreateUnitEffect(effect->mUnit, first, &child, false,
                                  static_cast<long>(effect->mLinkedEffects1.size()), 0);
        // The handle is stored even when it stayed 0. The list then has the wanted length, and a
        // child that could not be made is not tried again on every step.
        effect->mLinkedEffects1.push_back(child);
        if (second != nullptr) {
            VHEffectID paired = 0;
            manager->CreateUnitEffect(effect->mUnit, second, &paired, false,
                                      static_cast<long>(effect->mLinkedEffects2.size()), 0);
            effect->mLinkedEffects2.push_back(paired);
        }
    }
    for (unsigned long i = wanted; i < held; ++i) {
        GiveUpLast(manager, effect->mLinkedEffects1);
        if (second != nullptr)
            GiveUpLast(manager, effect->mLinkedEffects2);
    }
    return keseOK;
}

ESResult VHEDamagedEffect::SaveBody(VHEDamagedEffect* const effect, const unsigned long major,
                                    const unsigned long minor, FSFile& file)
{
    const ESResult base = effect->VHEffect2D::Save(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    // The flag tells the reader the size of an entry: two handles for each child when there is a
    // second linked effect, otherwise one.
    const bool paired = effect->SecondLink() != nullptr;
    out.Bool(paired);
    out.U32(static_cast<uint32_t>(effect->mLinkedEffects1.size()));
    for (size_t i = 0; i < effect->mLinkedEffects1.size(); ++i) {
        out.U32(static_cast<uint32_t>(effect->mLinkedEffects1[i]));
        // A second list shorter than the first is filled up with 0, so that every entry keeps the
        // size the flag promises.
        if (paired)
            out.U32(i < effect->mLinkedEffects2.size()
                        ? static_cast<uint32_t>(effect->mLinkedEffects2[i])
                        : 0u);
    }
    return out.Result();
}

ESResult VHEDamagedEffect::LoadBody(VHEDamagedEffect* const effect, const unsigned long major,
                                    const unsigned long minor, FSFile& file)
{
    const ESResult base = effect->VHEffect2D::Load(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordReader in(file);
    const bool paired = in.Bool();
    // A count larger than the rest of the record can hold is damaged data.
    const uint32_t count = in.Count(paired ? 8u : 4u);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        effect->mLinkedEffects1.push_back(in.U32());
        if (paired)
            effect->mLinkedEffects2.push_back(in.U32());
    }
    return in.Result();
}
