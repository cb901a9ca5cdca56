/*
 * Maps a class selector to a new calamity class object and hands that mapping to the class
 * registry. The switch is the single place where selectors meet concrete types; the registered
 * factories all lead back to it.
 */
#include "VHCalamityKinds.h"

#include "VHCalamityClass.h"
#include "VHCCAreaEffect.h"
#include "VHCCEarthquake.h"
#include "VHCCHurricane.h"
#include "VHCCMorale.h"
#include "VHCCTeleport.h"
#include "VHCCTimeWarp.h"
#include "VHCCVolcano.h"
#include "VHCalamityManager.h"
#include "VHCCFire.h"
#include "VHCCLeprosy.h"
#include "VHCCPlague.h"

namespace {

// The registry's factory type takes no arguments, so the selector is fixed at compile time: each
// kind gets its own instantiation, which passes its constant to the switch.
template <int64_t kKind>
VHCalamityClass* MakeKind()
{
    return VHCreateBuiltInCalamityClass(kKind);
}

} // namespace

VHCalamityClass* VHCreateBuiltInCalamityClass(int64_t classEnum)
{
    switch (classEnum) {
    case kVHCalamityEarthquake: return new VHCCEarthquake();
    case kVHCalamityHurricane: return new VHCCHurricane();
    case kVHCalamityVolcano: return new VHCCVolcano();
    case kVHCalamityMorale: return new VHCCMorale();
    case kVHCalamityTimeWarp: return new VHCCTimeWarp();
    case kVHCalamityTeleport: return new VHCCTeleport();
    case kVHCalamityAreaEffect: return new VHCCAreaEffect();
    case kVHCalamityExtraDamage: return new VHCCAEExtraDamage();
    case kVHCalamityPlague: return new VHCCPlague();
    case kVHCalamityLeprosy: return new VHCCLeprosy();
    case kVHCalamityFire: return new VHCCFire();
    default: return nullptr;
    }
}

void VHRegisterCalamityKinds()
{
    // This list and `kinds` below are parallel and must keep the same order and length. Entry 2,
    // for example, pairs the plague factory with selector 7; a new kind needs an entry in both and
    // a case in the switch.
    const VHCalamityClassFactory factories[] = {
        &MakeKind<kVHCalamityEarthquake>, &MakeKind<kVHCalamityHurricane>,
        &MakeKind<kVHCalamityPlague>,     &MakeKind<kVHCalamityLeprosy>,
        &MakeKind<kVHCalamityVolcano>,    &MakeKind<kVHCalamityFire>,
        &MakeKind<kVHCalamityMorale>,     &MakeKind<kVHCalamityTimeWarp>,
        &MakeKind<kVHCalamityTeleport>,   &MakeKind<kVHCalamityAreaEffect>,
        &MakeKind<kVHCalamityExtraDamage>};
    const int64_t kinds[] = {kVHCalamityEarthquake, kVHCalamityHurricane,  kVHCalamityPlague,
                             kVHCalamityLeprosy,    kVHCalamityVolcano,    kVHCalamityFire,
                             kVHCalamityMorale,     kVHCalamityTimeWarp,   kVHCalamityTeleport,
                             kVHCalamityAreaEffect, kVHCalamityExtraDamage};
    for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; ++i)
        gCalamityClasses.RegisterOwn(static_cast<unsigned long>(kinds[i]), factories[i]);
}
