/*
 * Sorts unit classes into small kind numbers and turns those numbers into attack subgroups and
 * their members. Start-up registration fills the two global registries and has to run before the
 * create functions look a number up. A class passes through an ordered chain of tests in which the
 * first match wins, and the number it gets selects the factory. A subgroup kind without a factory
 * ends in null, while a member kind without one still gives a plain member.
 */
#include "VHCPASGFactories.h"

#include "VHCPASGDomain.h"
#include "VHCPASGKinds.h"
#include "VHCPASGProphet.h"
#include "VHCPASGUnitKinds.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHComplexUnit.h"
#include "VHUnitClass.h"

VHClassRegistry<VHCPAttackSubGroupFactory> gAttackSubGroupClasses;
VHClassRegistry<VHCPAttackSubGroupUnitFactory> gAttackSubGroupUnitClasses;

namespace {

constexpr int64_t kHeroAIKind = 27;

// Each instantiation is an ordinary function whose address fits the registry. The kind is passed
// on because one class may serve two numbers, as VHCPASGSea does for 1 and 7.
template <class Kind>
VHCPAttackSubGroup* MakeSubGroup(VHCPAttackGroup* group, int64_t kind)
{
    return new Kind(group, kind);
}

VHCPAttackSubGroupUnit* MakeMember(VHComplexUnit* unit, VHCPAttackSubGroup* subGroup)
{
    return unit != nullptr ? new VHCPAttackSubGroupUnit(unit, subGroup)
                           : new VHCPAttackSubGroupUnit(subGroup);
}

} // namespace

void VHRegisterAttackSubGroupClasses()
{
    gAttackSubGroupClasses.RegisterOwn(0, &MakeSubGroup<VHCPASGLand>);
    gAttackSubGroupClasses.RegisterOwn(1, &MakeSubGroup<VHCPASGSea>);
    gAttackSubGroupClasses.RegisterOwn(2, &MakeSubGroup<VHCPASGAir>);
    gAttackSubGroupClasses.RegisterOwn(3, &MakeSubGroup<VHCPASGSeaTransport>);
    gAttackSubGroupClasses.RegisterOwn(4, &MakeSubGroup<VHCPASGAirTransport>);
    gAttackSubGroupClasses.RegisterOwn(5, &MakeSubGroup<VHCPASGHelicopter>);
    gAttackSubGroupClasses.RegisterOwn(6, &MakeSubGroup<VHCPASGSubmarine>);
    gAttackSubGroupClasses.RegisterOwn(7, &MakeSubGroup<VHCPASGSea>);
    gAttackSubGroupClasses.RegisterOwn(8, &MakeSubGroup<VHCPASGHelicopter>);
    // Only member kind 0 is registered here; the two calls below add to it.
    gAttackSubGroupUnitClasses.RegisterOwn(0, &MakeMember);
    // The kinds with behaviour of their own take their numbers over.
    VHRegisterSubGroupUnitKinds();
    // The prophet, the hero and the mechanical prophet have their own classes.
    VHRegisterProphetClasses();
}

int64_t VHCPAttackGroup::GetSubGroupKind(const VHUnitClass* unitClass)
{
    if (unitClass == nullptr)
        return kVHCPASGNoKind;
    // The AI kind test comes before sea and air, so a hero class of any domain joins the land
    // subgroup.
    if (VHCPASGIsLand(unitClass) || unitClass->mAIKind == kHeroAIKind)
        return 0;
    if (VHCPASGIsSea(unitClass)) {
        // Tested ahead of IsTransport, so type 182 gets kind 7 even if it also carries units.
        if (unitClass->mUnitType == 182)
            return 7;
        if (unitClass->IsTransport())
            return 3;
        return unitClass->mCategory == 10 ? 6 : 1;
    }
    if (VHCPASGIsAir(unitClass)) {
        if (unitClass->mUnitType == 660)
            return 8;
        if (unitClass->IsTransport())
            return 4;
        return const_cast<VHUnitClass*>(unitClass)->FliesOver() ? 5 : 2;
    }
    return kVHCPASGNoKind;
}

VHCPAttackSubGroup* VHCPCreateSubGroup(VHCPAttackGroup* group, int64_t kind)
{
    // Must precede the cast: -1 would turn into a huge unsigned key.
    if (kind < 0)
        return nullptr;
    const VHCPAttackSubGroupFactory factory =
        gAttackSubGroupClasses.Find(static_cast<unsigned long>(kind));
    return factory != nullptr ? factory(group, kind) : nullptr;
}

int64_t VHCPSubGroupUnitKind(const VHComplexUnit* unit, bool plain)
{
    if (unit == nullptr || plain)
        return 0;
    return VHCPSubGroupUnitKindOfClass(unit->mUnitClass);
}

// The order of the tests decides. A transport is 4 whatever else it is, and a land caster in set
// 56 that is not a hero gets 10 before the priest step could give it 7.
int64_t VHCPSubGroupUnitKindOfClass(const VHUnitClass* constClass)
{
    if (constClass == nullptr)
        return 0;
    // FliesOver is a virtual query that changes nothing.
    VHUnitClass* const unitClass = const_cast<VHUnitClass*>(constClass);
    const bool caster = unitClass->mHasCalamityCommand;
    const bool set56 = unitClass->mInSet56;
    if (unitClass->IsTransport())
        return 4;
    if (VHCPASGIsSea(unitClass))
        return unitClass->mAIKind == 15 ? 2 : 5;
    if (VHCPASGIsAir(unitClass)) {
        if (caster && set56)
            return 10;
        if (unitClass->FliesOver())
            return 11;
        return unitClass->mAIKind == 14 ? 1 : 3;
    }
    if (caster && unitClass->mAIKind != kHeroAIKind) {
        if (unitClass->mUnitType == 216)
            return 8;
        if (set56)
            return 10;
    }
    int64_t kind = 0;
    if (unitClass->IsPriest())
        kind = unitClass->mFamily == 6 ? 6 : (set56 ? 7 : 0);
    // Fills in only where the priest step left 0: a hero priest of family 6 stays 6, one outside
    // family 6 and set 56 becomes 9.
    if (kind == 0 && unitClass->mAIKind == kHeroAIKind)
        kind = 9;
    return kind;
}

VHCPAttackSubGroupUnit* VHCPCreateSubGroupUnit(VHComplexUnit* unit, VHCPAttackSubGroup* subGroup,
                                               bool plain)
{
    return VHCPCreateSubGroupUnitOfKind(unit, subGroup, VHCPSubGroupUnitKind(unit, plain));
}

VHCPAttackSubGroupUnit* VHCPCreateSubGroupUnitOfKind(VHComplexUnit* unit,
                                                     VHCPAttackSubGroup* subGroup, int64_t kind)
{
    const VHCPAttackSubGroupUnitFactory factory =
        kind >= 0 ? gAttackSubGroupUnitClasses.Find(static_cast<unsigned long>(kind)) : nullptr;
    return factory != nullptr ? factory(unit, subGroup) : MakeMember(unit, subGroup);
}
