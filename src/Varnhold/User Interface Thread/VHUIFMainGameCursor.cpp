// The main game form's cursor kind: the picture of the pointer over the game view says what a
// right click on the unit under it would order. The command itself is chosen again, independently,
// when the player clicks.
#include "VHAMouseClick.h"
#include "VHALocalInput.h"
#include "VHComplexUnit.h"
#include "VHMapView.h"
#include "VHModOverridables.h"
#include "VHPathLength.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHUCBasicPriest.h"
#include "VHInterfaceHelpers.h"
#include "VHUIFMainGame.h"
#include "VHUUTargetSearch.h"
#include "VHUUVisibility.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"

namespace {

// Overridable (presentation): the members forward through their slots to their own bodies.
VHModOverridable* const sGetCommandOnUnitSlot =
    VHModMemberSlot<&VHUIFMainGame::GetCommandOnUnitBase>::Add("VHUIFMainGame::GetCommandOnUnit",
                                                               kVHOverridablePresentation);
VHModOverridable* const sGetTransportCommandSlot =
    VHModMemberSlot<&VHUIFMainGame::GetTransportCommandBase>::Add(
        "VHUIFMainGame::GetTransportCommand", kVHOverridablePresentation);

// The selection's command flags.
constexpr uint64_t kLandCitizen = 0x1;
// The selection flags are separate bits, so a mixed selection carries several at once: land
// citizens with soldiers give 0x1 | 0x2 = 0x3, and ComputeCursorKind runs a rule for each bit it
// finds.
constexpr uint64_t kMilitary = 0x2;
constexpr uint64_t kPriest = 0x4;
constexpr uint64_t kUnarmedBuilding = 0x10;
constexpr uint64_t kNavalCitizen = 0x40;
// Starts no rule by itself; it only turns MilitaryCommand's kAttack on an unseen target into
// kAttackUnseen.
constexpr uint64_t kUnseenAttacker = 0x8000;
// The target's command flags.
constexpr uint64_t kResource = 0x8;
// MilitaryCommand compares this with the target's whole flag word, not as a bit: 0x20 matches,
// 0x22 does not.
constexpr uint64_t kAmbient = 0x20;
// The unit set of the classes that heal.
constexpr long kHealerUnitSet = 129;
// The command control over the map.
constexpr unsigned long kCommandControl = 29;

// Cursor kinds.
constexpr unsigned long kPlain = 0;
constexpr unsigned long kAttack = 1;
constexpr unsigned long kCannotOrder = 2;
constexpr unsigned long kInRange = 3;
constexpr unsigned long kGather = 4;
constexpr unsigned long kRepair = 5;
constexpr unsigned long kAttackUnseen = 7;
constexpr unsigned long kConvert = 10;
constexpr unsigned long kEnter = 11;
constexpr unsigned long kConvertRefused = 16;
constexpr unsigned long kHeal = 18;
constexpr unsigned long kAmbientKind = 20;

// What one rule needs for its decision. ComputeCursorKind and LocalRule each build one, and only
// after finding a local player, a target and a selection with at least one unit, so the rules use
// the three pointers without null checks. It owns none of them.
struct Context
{
    VHPlayer* mLocal;
    VHSelectedGroup* mSelection;
    VHUnit* mTarget;
    uint64_t mTargetFlags;
    uint64_t mSelectionFlags;
    // Lets an unseen target skip the hit-point tests in AttackRangeKind and in the repair case of
    // CitizenCommand.
    bool mNotSeen;
};

// A null unit or one without a class yields 0, which matches no flag test and makes
// ComputeCursorKind stop with the plain pointer.
uint64_t FlagsOf(const VHUnit* unit)
{
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    return unitClass != nullptr ? unitClass->mGroupFlags : 0;
}

bool Targetable(const Context& c)
{
    return VHUUGetIsUnitClassTargetable(c.mTarget->GetUnitClass());
}

// False for the local player's own units and for units without an owner, so a negated AtWar covers
// own, ownerless and non-enemy targets alike.
bool AtWar(const Context& c)
{
    VHPlayer* const owner = c.mTarget->mPlayer;
    return owner != nullptr && owner != c.mLocal && c.mLocal->IsEnemyOf(owner);
}

bool Own(const Context& c)
{
    return c.mTarget->mPlayer == c.mLocal;
}

// A unit that is no complex unit counts as not complete.
bool CompleteActing(const VHUnit* unit)
{
    const VHComplexUnit* const acting = unit->GetComplexUnit();
    return acting != nullptr && acting->mIsComplete;
}

// Ownership is not tested here; each caller checks Own first. The flags decide whether this
// selection fits this target, then an unfinished target is turned down.
bool MayEnter(const Context& c)
{
    return VHCanEnterUnit(static_cast<unsigned long>(c.mSelectionFlags),
                          static_cast<unsigned long>(c.mTargetFlags)) &&
           CompleteActing(c.mTarget);
}

// Searches in selection order and returns null when no unit has the flag. The unit found answers
// for all others of its kind, so the order of the selection can change the pointer.
VHComplexUnit* FirstWithFlag(VHSelectedGroup* group, uint64_t flag)
{
    for (long i = 0; i < group->GetNumUnits(); ++i)
        if ((FlagsOf(group->GetUnit(i)) & flag) != 0)
            return group->GetUnit(i);
    return nullptr;
}

// Accepts the null that FirstWithFlag may return, so callers can chain the two without a test
// between them.
bool CanGatherFrom(VHComplexUnit* gatherer, VHUnit* target)
{
    return gatherer != nullptr &&
           gatherer->CanGather(target, static_cast<long>(target->mTileX),
                               static_cast<long>(target->mTileY), false, false);
}

// Whether an attacker stands at its class's range from the aim point or farther.
bool OutOfRange(VHComplexUnit* unit, const VHUnitClass& unitClass, const GE3DPoint& aim)
{
    GE3DPoint position;
    unit->GetPosition(position);
    const float dx = position.x - aim.x;
    const float dy = position.y - aim.y;
    // Compares squares, which spares the square root; height is ignored. With range 5 and offsets
    // 3 and 4, 9 + 16 >= 25 holds, so the unit is out of range.
    return dx * dx + dy * dy >= unitClass.mRange * unitClass.mRange;
}

// 0: no selected unit can attack the target; 1: some attacker is out of its range; 3: every
// attacker tested is within range. A unit exactly at its range counts as out of it. A selected
// unit that carries units is no attacker itself; an air base's aircraft are, each from where
// it is with its own range.
unsigned long AttackRangeKind(const Context& c)
{
    // A target whose only flag is the resource one is not attackable. The hit-point test applies
    // to seen targets only, so the pointer does not give away that an unseen one has already been
    // destroyed.
    if (c.mTargetFlags == kResource || (!c.mNotSeen && c.mTarget->GetHitPoints() < 1))
        return kPlain;
    GE3DPoint aim;
    if (c.mTarget->GetComplexUnit() != nullptr) {
        c.mTarget->GetPosition(aim);
    } else {
        // A target that is no complex unit is aimed at in the middle of its tile: tile (12, 7)
        // gives (12.5, 7.5).
        aim = GE3DPoint(static_cast<float>(c.mTarget->mTileX) + 0.5f,
                        static_cast<float>(c.mTarget->mTileY) + 0.5f, 0.0f);
    }
    VHUnitClass* const targetClass = c.mTarget->GetUnitClass();
    bool attacker = false;
    for (long i = 0; i < c.mSelection->GetNumUnits(); ++i) {
        VHComplexUnit* const unit = c.mSelection->GetUnit(i);
        VHUnitClass* const unitClass = unit->GetUnitClass();
        if (unitClass == nullptr)
            continue;
        // An empty hold makes the unit itself the attacker, which includes an air base without
        // aircraft. A loaded unit that is no air base matches neither branch and adds nothing.
        if (unit->mCargo.empty()) {
            if (!unit->CanAttackClass(targetClass))
                continue;
            attacker = true;
            // One attacker out of range settles the answer, so the rest are not tested; reaching
            // the end of the loop therefore means that all attackers found are within range.
            if (OutOfRange(unit, *unitClass, aim))
                return kAttack;
        } else if (unitClass->IsAirBase()) {
            for (VHComplexUnit* const aircraft : unit->mCargo) {
                const VHUnitClass* const aircraftClass = aircraft->GetUnitClass();
                if (aircraftClass == nullptr || !aircraft->CanAttackClass(targetClass))
                    continue;
                attacker = true;
                if (OutOfRange(aircraft, *aircraftClass, aim))
                    return kAttack;
            }
        }
    }
    return attacker ? kInRange : kPlain;
}

// Buildings without an attack of their own.
unsigned long AttackStance(const Context& c)
{
    bool any = false;
    bool complete = false;
    for (long i = 0; i < c.mSelection->GetNumUnits(); ++i) {
        VHComplexUnit* const unit = c.mSelection->GetUnit(i);
        const VHUnitClass* const unitClass = unit->GetUnitClass();
        // Only flagged buildings whose class has a positive range count; other selected units are
        // passed over.
        if ((FlagsOf(unit) & kUnarmedBuilding) == 0 || unitClass == nullptr ||
            unitClass->mRange <= 0.0f)
            continue;
        any = true;
        complete = complete || unit->mIsComplete;
    }
    // Masking out the resource bit leaves nothing of a target with flags 0x8, which gets the plain
    // pointer; 0x9 leaves 0x1 and goes on.
    if (!any || !AtWar(c) || (c.mTargetFlags & ~kResource) == 0)
        return kPlain;
    const VHUnitClass* const targetClass = c.mTarget->GetUnitClass();
    const bool armed = targetClass != nullptr && targetClass->mRange > 0.0f;
    // One finished building is enough for the attack pointer. When all are unfinished, a target
    // that has a range shows the refusal and one without shows the plain pointer.
    return complete ? kAttack : (armed ? kCannotOrder : kPlain);
}

// Priests and healers.
unsigned long PriestCommand(const Context& c)
{
    if (!Targetable(c))
        return kPlain;
    // Targets that are not enemies can only be healed or entered; conversion and attack are left
    // to the code below.
    if (Own(c) || !AtWar(c)) {
        VHComplexUnit* const first = c.mSelection->GetUnit(0);
        VHComplexUnit* const acting = c.mTarget->GetComplexUnit();
        // Only the first selected unit is asked whether it can heal, even when others in the
        // selection could.
        const unsigned long heal = acting != nullptr && VHCanHeal(first, acting) ? kHeal : kPlain;
        if (!Own(c))
            return heal;
        // On an own target entering goes before healing, so a wounded unit that can be entered
        // shows kEnter.
        return MayEnter(c) ? kEnter : heal;
    }
    VHComplexUnit* const acting = c.mTarget->GetComplexUnit();
    if (acting == nullptr)
        return kPlain;
    bool blocked = false;
    for (long i = 0; i < c.mSelection->GetNumUnits(); ++i) {
        VHComplexUnit* const unit = c.mSelection->GetUnit(i);
        auto* const priest = dynamic_cast<VHUCBasicPriest*>(unit->GetUnitClass());
        // Healers and other units whose class is no priest class cannot convert and are skipped;
        // they still count in the AttackRangeKind call at the end.
        if (priest == nullptr)
            continue;
        if (priest->CanConvert(unit, acting, &blocked))
            return kConvert;
        // The first priest with a definite answer decides: if it is blocked, later priests are not
        // asked. Returning at once also means a true `blocked` is not carried over to the next
        // unit.
        if (blocked)
            return kConvertRefused;
    }
    return AttackRangeKind(c);
}

// Naval citizens.
unsigned long NavalCommand(const Context& c)
{
    if (!Targetable(c))
        return kPlain;
    // Neither ownership nor war is tested here; CanGather alone decides for the first naval
    // citizen.
    return CanGatherFrom(FirstWithFlag(c.mSelection, kNavalCitizen), c.mTarget) ? kGather : kPlain;
}

// Land citizens.
unsigned long CitizenCommand(const Context& c)
{
    if (!Targetable(c))
        return kPlain;
    // Gathering is tested before ownership, so an own target that can be gathered from shows
    // kGather and not repair or enter.
    if (CanGatherFrom(FirstWithFlag(c.mSelection, kLandCitizen), c.mTarget))
        return kGather;
    if (Own(c)) {
        const VHUnitClass* const targetClass = c.mTarget->GetUnitClass();
        const int64_t hitPoints = c.mTarget->GetHitPoints();
        // With a maximum of 500, a seen building is repairable from 1 to 499 hit points; at 0 or
        // 500 the code goes on to the enter test. An unseen own building counts as repairable
        // whatever its hit points.
        if (targetClass != nullptr && const_cast<VHUnitClass*>(targetClass)->IsLandBuilding() &&
            (c.mNotSeen || (hitPoints >= 1 && hitPoints < c.mTarget->GetMaxHitPoints())))
            return kRepair;
        return MayEnter(c) ? kEnter : kPlain;
    }
    if (!AtWar(c) || c.mTarget->GetHitPoints() < 1)
        return kPlain;
    VHComplexUnit* const citizen = FirstWithFlag(c.mSelection, kLandCitizen);
    // The range is not looked at, so citizens show kAttack at any distance and not kInRange.
    return citizen != nullptr && citizen->CanAttackClass(c.mTarget->GetUnitClass()) ? kAttack
                                                                                    : kPlain;
}

// Military units.
unsigned long MilitaryCommand(const Context& c)
{
    if (!Targetable(c))
        return kPlain;
    if (Own(c)) {
        if (MayEnter(c))
            return kEnter;
        return c.mTargetFlags == kAmbient ? kAmbientKind : kPlain;
    }
    if (!AtWar(c))
        return kPlain;
    const unsigned long range = AttackRangeKind(c);
    // Only an attack from out of range changes for an unseen target; kInRange and kPlain pass
    // through as they are.
    if (range == kAttack && c.mNotSeen)
        return (c.mSelectionFlags & kUnseenAttacker) != 0 ? kAttackUnseen : kAttack;
    return range;
}

// A rule's kind for the local player's selection on the target: the plain pointer without a
// selection or a target.
int64_t LocalRule(unsigned long (*rule)(const Context&), VHUnit* target, unsigned long targetFlags,
                  unsigned long selectionFlags, bool notSeen)
{
    // The player and selection are looked up again because the overridable members pass only the
    // target, the flags and the visibility. The guards also serve callers that come with a null
    // target or without a selection.
    VHPlayer* const local = VHLocalPlayer();
    VHSelectedGroup* const selection = local != nullptr ? local->mSyncedSelection : nullptr;
    if (target == nullptr || selection == nullptr || selection->GetNumUnits() == 0)
        return static_cast<int64_t>(kPlain);
    return static_cast<int64_t>(
        rule(Context{local, selection, target, targetFlags, selectionFlags, notSeen}));
}

} // namespace

// Callers use this member and not the Base one, since a direct call to the body would bypass the
// slot.
int64_t VHUIFMainGame::GetCommandOnUnit(VHUnit* target, unsigned long targetFlags,
                                        unsigned long selectionFlags, bool notSeen)
{
    return VHModMemberSlot<&VHUIFMainGame::GetCommandOnUnitBase>::Call(
        sGetCommandOnUnitSlot, this, target, targetFlags, selectionFlags, notSeen);
}

int64_t VHUIFMainGame::GetCommandOnUnitBase(VHUnit* target, unsigned long targetFlags,
                                            unsigned long selectionFlags, bool notSeen)
{
    return LocalRule(&CitizenCommand, target, targetFlags, selectionFlags, notSeen);
}

int64_t VHUIFMainGame::GetTransportCommand(VHUnit* target, unsigned long targetFlags,
                                           unsigned long selectionFlags, bool notSeen)
{
    return VHModMemberSlot<&VHUIFMainGame::GetTransportCommandBase>::Call(
        sGetTransportCommandSlot, this, target, targetFlags, selectionFlags, notSeen);
}

// Runs the priests' and healers' rule, PriestCommand.
int64_t VHUIFMainGame::GetTransportCommandBase(VHUnit* target, unsigned long targetFlags,
                                               unsigned long selectionFlags, bool notSeen)
{
    return LocalRule(&PriestCommand, target, targetFlags, selectionFlags, notSeen);
}

// Works in two stages: a chain of early exits that give one fixed kind, then the rules picked by
// the selection's flags. It stores nothing, so it can be called for any pointer position.
unsigned long VHUIFMainGame::ComputeCursorKind(const GE2DPoint& pointer)
{
    // Another control under the pointer hides the map, so units behind it are ignored. No control
    // at all, or the command control, lets the search go on.
    const UIControl* const over = GetMouseOverControl();
    if (over != nullptr && over != GetControl(kCommandControl))
        return kPlain;
    VHPlayer* const local = VHLocalPlayer();
    VHSelectedGroup* const selection = local != nullptr ? local->mSyncedSelection : nullptr;
    if (selection == nullptr || selection->GetNumUnits() == 0)
        return kPlain;
    VHComplexUnit* const first = selection->GetUnit(0);
    const uint64_t selectionFlags = selection->mKindFlags;
    // The first unit stands for the selection here: if it has no hit points left, the pointer is
    // plain even when others are alive.
    if (first->GetHitPoints() < 1 || selectionFlags == 0)
        return kPlain;
    const GE2DPoint window = VHMapViewServices().GetWindowSize();
    // The right and bottom edges are exclusive: in a window 1920 wide, x = 1919 passes and x =
    // 1920 does not.
    if (pointer.x < 0.0f || pointer.y < 0.0f || pointer.x >= window.x || pointer.y >= window.y)
        return kPlain;
    const VHPickedUnit picked(pointer, (selectionFlags & kLandCitizen) != 0);
    VHUnit* const target = picked.Get();
    if (target == nullptr)
        return kPlain;
    const VHComplexUnit* const acting = target->GetComplexUnit();
    // This comes before the rules, so a disabled, unprotected target shows the refusal whatever is
    // selected and whoever owns it.
    if (acting != nullptr && acting->mDisabled && !acting->IsProtected())
        return kCannotOrder;
    const Context c{local,           selection,      target,
                    FlagsOf(target), selectionFlags, !VHIsSeenBy(target, local, true)};
    if (c.mTargetFlags == 0)
        return kPlain;
    // The rules run in order and the last that yields a kind wins.
    unsigned long kind = kPlain;
    // A plain result does not erase an earlier kind: after kConvert (10), a plain military result
    // leaves 10, while kAttack (1) replaces it. The size of the number plays no part.
    const auto apply = [&kind](unsigned long result) {
        if (result != kPlain)
            kind = result;
    };
    const VHUnitClass* const firstClass = first->GetUnitClass();
    if ((selectionFlags & kUnarmedBuilding) != 0)
        apply(AttackStance(c));
    // The healer set is checked for the first unit's class only; a healer further back starts this
    // rule only if the selection has the priest flag.
    if ((selectionFlags & kPriest) != 0 ||
        (firstClass != nullptr &&
         VHUnitSetContains(kHealerUnitSet, static_cast<unsigned long>(firstClass->mUnitType))))
        apply(static_cast<unsigned long>(
            GetTransportCommand(target, c.mTargetFlags, c.mSelectionFlags, c.mNotSeen)));
    if ((selectionFlags & kNavalCitizen) != 0)
        apply(NavalCommand(c));
    if ((selectionFlags & kLandCitizen) != 0)
        apply(static_cast<unsigned long>(
            GetCommandOnUnit(target, c.mTargetFlags, c.mSelectionFlags, c.mNotSeen)));
    // Being last, this rule has the final say. For citizens and soldiers on an own damaged
    // building, the citizens' kRepair stands unless the soldiers may enter, which gives kEnter.
    if ((selectionFlags & kMilitary) != 0)
        apply(MilitaryCommand(c));
    return kind;
}

// Does not look at mCursorKindHeld: a caller that must respect a held cursor kind has to test it
// before calling, or the held picture is overwritten.
void VHUIFMainGame::UpdateCursorKind()
{
    VHMapView& view = VHMapViewServices();
    view.SetPointerKind(ComputeCursorKind(view.GetPointer()));
}
