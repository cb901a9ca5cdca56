/*
 * Turns mouse and key input on the main game form into player orders, with one mouse handler and
 * one keyboard handler for each UI state. VHInstallMainGameModes puts the handlers into the form's
 * table by state number; a mouse handler then gets the pointer position and reads the buttons
 * itself. Orders leave as messages through VHSendLocalInput or through the form's build and
 * calamity actions, and a finished mode returns to state 0 through Leave. The rally modes can stay
 * on for several clicks while Shift is held, which they remember between calls in two flags shared
 * across this code. Build and calamity must also clear their ghost units on the way out.
 */
#include "VHUIFMainGameModes.h"

#include <cmath>

#include "GERectangle.h"
#include "TSCriticalSection.h"
#include "VHABuild.h"
#include "VHACalamity.h"
#include "VHALocalInput.h"
#include "VHAMouseClick.h"
#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHGhostUnit.h"
#include "VHMAirportOrders.h"
#include "ISEntity.h"
#include "UIEntity.h"
#include "VHMChatMessages.h"
#include "VHMGameControlMessages.h"
#include "VHUIEMainGameEvents.h"
#include "VHUserInterface.h"
#include "VHMEconomyOrders.h"
#include "VHMMovementOrders.h"
#include "VHMTransportOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHMapView.h"
#include "VHPPlayerEvent.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHTile.h"
#include "VHUICCommandUnits.h"
#include "VHUICSelectUnits.h"
#include "VHInterfaceHelpers.h"
#include "VHUIFMainGame.h"
#include "VHUUVisibility.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kShift = 1;
constexpr unsigned long kEscapeKey = 1;
constexpr unsigned long kF1Key = 59;
constexpr unsigned long kF3Key = 61;
constexpr unsigned long kF9Key = 67;
constexpr unsigned long kSelectControl = 28;
constexpr unsigned long kCommandControl = 29;
// The damage-table columns the airport modes test a target against.
constexpr long kFighterColumn = 12;
// Also the column for the atomic bomber modes, so both bomber kinds accept the same targets.
constexpr long kBomberColumn = 0;
// The alert kind of a refused target.
constexpr long kAlertKind = 2;

// Shift was held at the last click of an airport rally mode, and of the rally mode.
bool sAirportShift = false;
// Set by an accepted click and read on later calls, where a set flag with Shift now up means that
// the key was let go. The airport modes share the first flag.
bool sRallyShift = false;

bool ShiftHeld()
{
    // Tests the one bit, so other modifiers held at the same time do not matter.
    return (VHMapViewServices().GetModifiers() & kShift) != 0;
}

void SetKind(unsigned long kind)
{
    VHMapViewServices().SetPointerKind(kind);
}

// Back to normal play with the plain pointer, which the form chooses again itself.
void Leave(VHUIFMainGame& form)
{
    // Also right for modes that never held the pointer kind, such as build and unload: clearing a
    // hold that was not taken changes nothing for them.
    form.SetUIState(0);
    SetKind(kVHPointerNormal);
    form.SetCursorKindHeld(false);
}

bool Inside(const GERectangle& rectangle, const GE2DPoint& point)
{
    // Left and top belong to the rectangle, right and bottom do not: with edges 0 and 800, x = 799
    // is inside and x = 800 is outside.
    return point.x >= rectangle.left && point.x < rectangle.right && point.y >= rectangle.top &&
           point.y < rectangle.bottom;
}

bool InViewport(const GE2DPoint& point)
{
    return Inside(VHMapViewServices().GetViewRectangle(), point);
}

// The whole window: the target modes take their clicks anywhere on the screen.
bool InScreen(const GE2DPoint& point)
{
    const GE2DPoint size = VHMapViewServices().GetWindowSize();
    return Inside(GERectangle::FromEdges(0.0f, 0.0f, size.x, size.y), point);
}

unsigned long LocalNumber()
{
    VHPlayer* const local = VHLocalPlayer();
    // Falls back to 0 without a local player, so a marker can still be made.
    return local != nullptr ? static_cast<unsigned long>(local->mPlayerNumber) : 0;
}

// The order marker at the point: on the unit when there is one, else on the ground under it.
void OrderAtCursor(const GE2DPoint& point, VHUnit* unit)
{
    GE3DPoint ground;
    // Fills in the ground position, which the marker needs even when it is attached to a unit.
    VHMapViewServices().PointUnitOrTile(point, false, ground);
    VHMapViewServices().CreateClickMarker(unit != nullptr ? kVHMarkerOnTarget : kVHMarkerOnGround,
                                          ground, unit, LocalNumber());
}

void Alert(long x, long y, long text)
{
    if (VHPlayer* const local = VHLocalPlayer())
        local->mEvents.AddEvent(U2DPoint<long>(x, y), kAlertKind, local, text, false);
}

// The damage factor of a weapon column against the unit's family; 0 outside the loaded table.
float DamageFactor(const VHUnit* unit, long column)
{
    // The row is the unit's family, bounded by gU4E8714, and the column is the weapon, bounded by
    // gU4E8718. Both are checked before the table is read, and the 0 returned otherwise makes
    // IsAirTarget refuse the unit.
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    if (gU4E8708 == nullptr || unitClass == nullptr || column < 0 ||
        static_cast<unsigned long>(column) >= gU4E8718 || unitClass->mFamily < 0 ||
        static_cast<unsigned long>(unitClass->mFamily) >= gU4E8714)
        return 0.0f;
    return gU4E8708[unitClass->mFamily][column];
}

// The unit under the pointer is an airport rally's target: another, hostile player's unit that
// the local player sees and the column's weapons damage.
bool IsAirTarget(VHUnit* unit, long column)
{
    VHPlayer* const local = VHLocalPlayer();
    if (unit == nullptr || local == nullptr || unit->mPlayer == nullptr || unit->mPlayer == local)
        return false;
    // Relies on the null checks above. The damage factor must be above 0, so a living, visible
    // enemy that this column cannot hurt is no target, and the rally then goes to the ground point
    // alone.
    return local->IsEnemyOf(unit->mPlayer) && VHIsSeenBy(unit, local, true) &&
           unit->GetHitPoints() >= 1 && DamageFactor(unit, column) > 0.0f;
}

ESResult ClearGhostsAndLeave(VHUIFMainGame& form)
{
    // The mode ends even without a world; only the ghost clean-up is skipped. Leave by itself
    // would keep the ghosts on the map.
    if (gWorld != nullptr)
        gWorld->ClearGhostUnits();
    Leave(form);
    return keseOK;
}

// Every current ghost stands on a spot where it may be placed, and there is at least one.
bool GhostsPlaceable(GE2DPoint& first)
{
    if (gWorld == nullptr || gWorld->mGhostLock == nullptr)
        return false;
    // The lock covers the test and the reading of the front ghost, so the list cannot change
    // between them for code that takes the same lock. The position is copied out, and the caller
    // needs no ghost after the lock is gone.
    const TSCriticalSectionLock hold(*gWorld->mGhostLock);
    if (gWorld->mGhostUnits.empty())
        return false;
    for (const VHGhostUnit* const ghost : gWorld->mGhostUnits)
        if (ghost == nullptr || !ghost->mCanPlace)
            return false;
    // The front ghost exists and is not null here, as the checks above have shown. The output is
    // written only on success, so callers must not use it after false.
    const VHGhostUnit* const ghost = gWorld->mGhostUnits.front();
    first = GE2DPoint(static_cast<float>(ghost->mTileX), static_cast<float>(ghost->mTileY));
    return true;
}

} // namespace

void VHInstallMainGameModes(VHUIFMainGame& form)
{
    // The position in this array is the state number, so the order matters: VHModeBuild at index 1
    // serves state 1, and index 17 is the cinematic, which ignores the mouse. A new mode must go
    // in at the index of its state, or the handlers after it shift to the wrong states.
    const VHMouseMode mouse[kVHMainGameStateCount] = {
        &VHModeNormal,
        &VHModeBuild,
        &VHModeRally,
        &VHModeUnload,
        &VHModeCamera,
        &VHModeCalamity,
        &VHModeWall,
        &VHModeGarrison,
        &VHModeFighterRally,
        &VHModeBomberRally,
        &VHModeAtomicBomberRally,
        &VHModeGate,
        &VHModeTimedAtomicBomberRally,
        &VHModeTimedBomberRally,
        &VHModeTimedFighterRally,
        &VHModeTimedRally,
        &VHModeHeal,
        &VHModeMouseNone,
        &VHModeFlare,
        &VHModeAttackGround,
        &VHModeMouseNone,
        &VHModeMouseNone,
    };
    // State 17 alone gets a keyboard handler of its own, the one for cinematics.
    for (long state = 0; state < kVHMainGameStateCount; ++state)
        form.SetModeHandlers(state, mouse[state],
                             state == 17 ? &VHModeKeyboardCinematic : &VHModeKeyboardNone);
}

// A flag left set from an earlier rally would end a newly entered mode on its first call without
// Shift in the viewport, since that looks like letting go of the key.
void VHResetRallyShift()
{
    sAirportShift = false;
    sRallyShift = false;
}

ESResult VHModeNormal(const GE2DPoint& point, VHUIFMainGame& form)
{
    const bool inView = InViewport(point);
    const VHUIMouseButtons buttons = VHUIMouseButtons::FromManager();
    if (buttons.mLeftJustPressed) {
        // A left press outside the view, on the panel for instance, starts no selection, and the
        // right button is not looked at in that call.
        if (!inView)
            return keseOK;
        if (VHUIFMGUnitHack* const hack = form.GetUnitHack())
            hack->Fn157269(point);
        if (auto* const select = dynamic_cast<VHUICSelectUnits*>(form.GetControl(kSelectControl)))
            select->StartSelection(point);
        return keseOK;
    }
    // While the left button is down, or in the call that sees it come up, a right press is
    // ignored, so a command cannot start in the middle of a selection drag.
    if (buttons.mLeftHeld || buttons.mLeftJustReleased)
        return keseOK;
    if (buttons.mRightJustPressed && inView) {
        if (auto* const command =
                dynamic_cast<VHUICCommandUnits*>(form.GetControl(kCommandControl)))
            command->StartCommand(point);
    }
    return keseOK;
}

ESResult VHModeBuild(const GE2DPoint&, VHUIFMainGame& form)
{
    // Comes before the button test, because GhostsPlaceable below judges the ghosts this preview
    // has just updated. It uses the form's own mouse location, not the point passed in.
    VHPreviewPlacement(form.GetMouseLocation());
    SetKind(kVHPointerNormal);
    const VHUIMouseButtons buttons = VHUIMouseButtons::FromManager();
    if (buttons.LeftDown())
        return keseOK;
    // The building is placed on release, so the player can press, move the ghost to a better spot
    // and let go there.
    if (buttons.mLeftJustReleased) {
        GE2DPoint first;
        // On a bad spot the click is swallowed and the mode stays on with its ghosts, so the
        // player can try again.
        if (!GhostsPlaceable(first))
            return keseOK;
        const bool shift = ShiftHeld();
        VHABuild* const build = form.GetBuildAction();
        // Must be set before Build is called, and is written on every placement so that an earlier
        // Shift click does not carry over.
        build->mQueue = shift ? 1 : 0;
        build->Build(first);
        // With Shift the player goes on placing the same building.
        if (!shift)
            return ClearGhostsAndLeave(form);
        return keseOK;
    }
    if (buttons.mRightJustReleased)
        return ClearGhostsAndLeave(form);
    return keseOK;
}

// Shared body of the seven airport rally modes, which differ in the kind sent and the damage
// column tested. Each call sets the pointer afresh, looks for a target, then handles a click or
// the release of Shift.
ESResult VHModeAirport(const GE2DPoint& point, VHUIFMainGame& form, const long kind,
                       const long column)
{
    form.SetCursorKindHeld(true);
    // Nothing else happens outside the view, not even the Shift test: if Shift is let go there
    // after a Shift click, the mode ends when the pointer comes back.
    if (!InViewport(point)) {
        SetKind(kVHPointerNormal);
        return keseOK;
    }
    const bool shift = ShiftHeld();
    SetKind(kVHPointerRally);
    GE3DPoint ground;
    VHMapViewServices().PointUnitOrTile(point, false, ground);
    // -1 means no unit: the order then carries just the ground point. The timed global kind stays
    // at -1 whatever lies under the pointer.
    int32_t target = -1;
    if (kind != kVHRallyTimedGlobal) {
        const VHPickedUnit picked(point);
        if (IsAirTarget(picked.Get(), column)) {
            SetKind(kVHPointerAttack);
            target = picked.Id();
        }
    }
    const VHUIMouseButtons buttons = VHUIMouseButtons::FromManager();
    if (buttons.mLeftJustPressed || buttons.mRightJustReleased) {
        // With Shift the flag becomes true and the mode stays on for more clicks; the first later
        // call that finds Shift up then leaves without sending anything. A plain click sets the
        // flag to false and leaves at once.
        sAirportShift = shift;
        VHSendLocalInput(VHLocalInput(new VHMSetAirportCommand(
            ground.x, ground.y, static_cast<int32_t>(kind), target, shift ? 1 : 0)));
        if (!shift)
            Leave(form);
        return keseOK;
    }
    // Letting go of Shift after a Shift click ends the mode.
    if (!shift && sAirportShift) {
        sAirportShift = false;
        Leave(form);
    }
    return keseOK;
}

ESResult VHModeFighterRally(const GE2DPoint& point, VHUIFMainGame& form)
{
    return VHModeAirport(point, form, kVHRallyFighter, kFighterColumn);
}

ESResult VHModeBomberRally(const GE2DPoint& point, VHUIFMainGame& form)
{
    return VHModeAirport(point, form, kVHRallyBomber, kBomberColumn);
}

ESResult VHModeAtomicBomberRally(const GE2DPoint& point, VHUIFMainGame& form)
{
    return VHModeAirport(point, form, kVHRallyAtomicBomber, kBomberColumn);
}

ESResult VHModeTimedAtomicBomberRally(const GE2DPoint& point, VHUIFMainGame& form)
{
    return VHModeAirport(point, form, kVHRallyTimedAtomicBomber, kBomberColumn);
}

ESResult VHModeTimedBomberRally(const GE2DPoint& point, VHUIFMainGame& form)
{
    return VHModeAirport(point, form, kVHRallyTimedBomber, kBomberColumn);
}

ESResult VHModeTimedFighterRally(const GE2DPoint& point, VHUIFMainGame& form)
{
    return VHModeAirport(point, form, kVHRallyTimedFighter, kFighterColumn);
}

ESResult VHModeTimedRally(const GE2DPoint& point, VHUIFMainGame& form)
{
    // The column has no effect here, as this kind skips the target test.
    return VHModeAirport(point, form, kVHRallyTimedGlobal, kFighterColumn);
}

ESResult VHModeRally(const GE2DPoint& point, VHUIFMainGame& form)
{
    form.SetCursorKindHeld(true);
    if (!InViewport(point)) {
        SetKind(kVHPointerNormal);
        return keseOK;
    }
    const bool shift = ShiftHeld();
    SetKind(kVHPointerRally);
    const VHUIMouseButtons buttons = VHUIMouseButtons::FromManager();
    if (buttons.mLeftJustPressed || buttons.mRightJustReleased) {
        sRallyShift = shift;
        VHComplexUnit* const rallier = VHFirstSelectedUnit();
        const VHUnitClass* const rallierClass =
            rallier != nullptr ? rallier->GetUnitClass() : nullptr;
        // A selected unit that cannot set a rally point sends no order, but the click still counts
        // for the mode change below.
        if (rallierClass != nullptr && rallierClass->mCanSetRallyPoint) {
            GE3DPoint ground;
            VHMapViewServices().PointUnitOrTile(point, false, ground);
            const VHPickedUnit picked(point);
            VHSendLocalInput(VHLocalInput(
                new VHMSetRallyGoal(ground.x, ground.y, picked.Id(),
                                    static_cast<int32_t>(rallier->mUnitID), shift ? 1 : 0)));
        }
        // Shift keeps the mode on only while a unit is selected; with nothing selected there is
        // nothing to rally, so even a Shift click leaves.
        if (!(shift && rallier != nullptr))
            Leave(form);
        return keseOK;
    }
    if (!shift && sRallyShift) {
        sRallyShift = false;
        Leave(form);
    }
    return keseOK;
}

ESResult VHModeUnload(const GE2DPoint& point, VHUIFMainGame& form)
{
    const VHUIMouseButtons buttons = VHUIMouseButtons::FromManager();
    if (!(buttons.mLeftJustPressed || buttons.mRightJustPressed) || !InScreen(point))
        return keseOK;
    VHTile* tile = nullptr;
    long x = 0;
    long y = 0;
    VHPointUnitOrTileXY(point, tile, x, y, false);
    // A click that hits no tile is ignored and the mode stays on, unlike a click with no transport
    // selected, which raises an alert and ends it.
    if (tile == nullptr)
        return keseOK;
    if (VHComplexUnit* const transport = VHFirstSelectedUnit()) {
        VHSendLocalInput(
            VHLocalInput(new VHMUnloadTransport(static_cast<int32_t>(transport->mUnitID),
                                                static_cast<int32_t>(x), static_cast<int32_t>(y))));
        OrderAtCursor(point, nullptr);
    } else {
        Alert(x, y, kVHTextCannotUnloadHere);
    }
    Leave(form);
    return keseOK;
}

// The first click on the screen ends this mode whatever it hits: the passenger is sent in, or an
// alert tells why not, or nothing is said when there is neither unit nor tile.
ESResult VHModeGarrison(const GE2DPoint& point, VHUIFMainGame& form)
{
    const VHUIMouseButtons buttons = VHUIMouseButtons::FromManager();
    if (!(buttons.mLeftJustPressed || buttons.mRightJustPressed) || !InScreen(point))
        return keseOK;
    VHTile* tile = nullptr;
    long x = 0;
    long y = 0;
    VHPointUnitOrTileXY(point, tile, x, y, false);
    const VHPickedUnit picked(point);
    VHUnit* const target = picked.Get();
    if (target == nullptr) {
        if (tile != nullptr)
            Alert(x, y, kVHTextCannotGarrisonHere);
        Leave(form);
        return keseOK;
    }
    VHComplexUnit* const passenger = VHFirstSelectedUnit();
    VHComplexUnit* const building = target->GetComplexUnit();
    const VHUnitClass* const targetClass = target->GetUnitClass();
    // The count must be below the capacity: with room for 10, a building holding 9 takes one more
    // and one holding 10 refuses.
    const bool room = building != nullptr && targetClass != nullptr && targetClass->mCanGarrison &&
                      building->mGarrisonCount < targetClass->mGarrisonCapacity;
    if (passenger != nullptr && room && target->mPlayer == passenger->mPlayer) {
        VHSendLocalInput(VHLocalInput(new VHMLoadGarrison(
            static_cast<uint32_t>(target->mUnitID), static_cast<uint32_t>(passenger->mUnitID), 0)));
        OrderAtCursor(point, target);
    } else {
        const bool takesGarrisons = targetClass != nullptr && targetClass->mGarrisonCapacity > 0;
        // The text depends on whether a garrison is possible at all: a full building of the
        // player's own gives the "now" text, while a target with capacity 0, or no selected
        // passenger, gives the "here" text.
        Alert(static_cast<long>(target->mTileX), static_cast<long>(target->mTileY),
              passenger != nullptr && takesGarrisons ? kVHTextCannotGarrisonNow
                                                     : kVHTextCannotGarrisonHere);
    }
    Leave(form);
    return keseOK;
}

ESResult VHModeHeal(const GE2DPoint& point, VHUIFMainGame& form)
{
    form.SetCursorKindHeld(true);
    SetKind(kVHPointerHeal);
    if (!InScreen(point))
        return keseOK;
    VHComplexUnit* const healer = VHFirstSelectedUnit();
    if (healer == nullptr) {
        Leave(form);
        return keseOK;
    }
    const VHUIMouseButtons buttons = VHUIMouseButtons::FromManager();
    const VHPickedUnit picked(point);
    VHUnit* const target = picked.Get();
    if (target == nullptr || target->GetComplexUnit() == nullptr) {
        // Over empty ground or a unit that is not a complex unit, the right button cancels and the
        // left does nothing.
        if (buttons.mRightJustReleased)
            Leave(form);
        return keseOK;
    }
    const VHUnitClass* const targetClass = target->GetUnitClass();
    // The set of unit types the healer may treat comes from its player's class entry. 0 stands for
    // no set, so such a healer gets the invalid pointer over every unit.
    const int64_t healSet =
        healer->mPlayerUnitClass != nullptr ? healer->mPlayerUnitClass->mWonderUnitSet : 0;
    if (targetClass != nullptr && healSet != 0 &&
        VHUnitSetContains(static_cast<long>(healSet),
                          static_cast<unsigned long>(targetClass->mUnitType))) {
        if (buttons.mLeftJustReleased || buttons.mRightJustReleased) {
            // The message names just the target; the healer is not part of it.
            VHSendLocalInput(VHLocalInput(new VHMHealUnit(static_cast<uint32_t>(target->mUnitID))));
            Leave(form);
        }
        return keseOK;
    }
    // Reached for a unit the healer cannot treat. Clicks are ignored here, the right button
    // included, so the mode stays on.
    SetKind(kVHPointerInvalidHeal);
    return keseOK;
}

ESResult VHModeCalamity(const GE2DPoint& point, VHUIFMainGame& form)
{
    form.SetCursorKindHeld(true);
    VHPreviewPlacement(form.GetMouseLocation());
    if (!InScreen(point)) {
        SetKind(kVHPointerNormal);
        return keseOK;
    }
    VHACalamity* const calamity = form.GetCalamityAction();
    VHComplexUnit* const caster = VHFirstSelectedUnit();
    // The calamity action answers 1 where its casters may cast and 0 where they may not.
    if (calamity->Check(point) == 0) {
        // Without a caster the mode cannot go on. With one, a refused spot just changes the
        // pointer, and a click there does nothing.
        if (caster == nullptr)
            return ClearGhostsAndLeave(form);
        SetKind(caster->GetHitPoints() >= 1 ? kVHPointerInvalidCalamity : kVHPointerNormal);
        return keseOK;
    }
    // The selected unit must be alive and still be the caster the action holds, so selecting
    // another unit ends the mode instead of casting from the wrong one.
    if (caster == nullptr || caster->GetHitPoints() < 1 ||
        static_cast<int64_t>(caster->mUnitID) != calamity->mCasterID)
        return ClearGhostsAndLeave(form);
    SetKind(kVHPointerCalamity);
    const VHUIMouseButtons buttons = VHUIMouseButtons::FromManager();
    if (buttons.mLeftJustReleased || buttons.mRightJustReleased) {
        // Cast comes before the ghosts are cleared and the state goes back to 0.
        calamity->Cast(point);
        return ClearGhostsAndLeave(form);
    }
    return keseOK;
}

ESResult VHModeWall(const GE2DPoint& point, VHUIFMainGame& form)
{
    form.SetCursorKindHeld(true);
    SetKind(kVHPointerNormal);
    // The tool is updated on every call and reads the input itself; this handler never leaves the
    // mode. The gate mode works the same way.
    form.GetWallTool().Update(point);
    return keseOK;
}

ESResult VHModeGate(const GE2DPoint& point, VHUIFMainGame& form)
{
    form.SetCursorKindHeld(true);
    SetKind(kVHPointerNormal);
    form.GetGateTool().Update(point);
    return keseOK;
}

ESResult VHModeFlare(const GE2DPoint& point, VHUIFMainGame& form)
{
    form.SetCursorKindHeld(true);
    SetKind(kVHPointerFlare);
    const VHUIMouseButtons buttons = VHUIMouseButtons::FromManager();
    if (!(buttons.mLeftJustPressed || buttons.mRightJustPressed))
        return keseOK;
    VHTile* tile = nullptr;
    long x = 0;
    long y = 0;
    VHPointUnitOrTileXY(point, tile, x, y, false);
    // A click that misses the map sends no flare, but it still ends the mode.
    if (tile != nullptr) {
        OrderAtCursor(point, nullptr);
        VHSendLocalInput(
            VHLocalInput(new VHMSendFlare(static_cast<int32_t>(x), static_cast<int32_t>(y))));
    }
    Leave(form);
    return keseOK;
}

ESResult VHModeAttackGround(const GE2DPoint& point, VHUIFMainGame& form)
{
    VHTile* tile = nullptr;
    long x = 0;
    long y = 0;
    VHPointUnitOrTileXY(point, tile, x, y, false);
    GE3DPoint ground;
    VHMapViewServices().PointUnitOrTile(point, false, ground);
    VHPlayer* const local = VHLocalPlayer();
    const bool seen = tile != nullptr && local != nullptr && tile->IsSeenBy(local);
    VHComplexUnit* const attacker = VHFirstSelectedUnit();
    // Stays false without an attacker, which by itself rules out the order below.
    bool farEnough = false;
    if (attacker != nullptr) {
        GE3DPoint position;
        attacker->GetPosition(position);
        const float dx = position.x - ground.x;
        const float dy = position.y - ground.y;
        const VHUnitClass* const attackerClass = attacker->GetUnitClass();
        const float minimum = attackerClass != nullptr ? attackerClass->mMinRange : 0.0f;
        // Compares squares, which spares the root: with a minimum range of 5, a point 3 and 4 away
        // gives 25 against 25 and is just far enough. Without a class the minimum is 0 and any
        // distance passes.
        farEnough = dx * dx + dy * dy >= minimum * minimum;
    }
    const VHUIMouseButtons buttons = VHUIMouseButtons::FromManager();
    // Without a click the call only picks the pointer. Lack of sight comes first, then a missing
    // attacker, then the distance, so an unseen spot shows no sight even when it is also too
    // close.
    if (!(buttons.mLeftJustPressed || buttons.mRightJustPressed)) {
        if (!seen)
            SetKind(kVHPointerNoSight);
        else if (attacker == nullptr)
            SetKind(kVHPointerNormal);
        else
            SetKind(farEnough ? kVHPointerAttack : kVHPointerTooClose);
        return keseOK;
    }
    if (seen && attacker != nullptr && farEnough) {
        const VHPickedUnit picked(point);
        VHSendLocalInput(VHLocalInput(new VHMAttackGround(ground.x, ground.y)));
        VHMapViewServices().CreateClickMarker(picked.Get() != nullptr ? kVHMarkerOnTarget
                                                                      : kVHMarkerOnGround,
                                              ground, picked.Get(), LocalNumber());
    }
    // A refused click ends the mode too, with no order and no alert.
    Leave(form);
    return keseOK;
}

// Selection still works in this state, but the right button gives no commands and the handler
// never changes the state.
ESResult VHModeCamera(const GE2DPoint& point, VHUIFMainGame& form)
{
    const VHUIMouseButtons buttons = VHUIMouseButtons::FromManager();
    if (buttons.mLeftJustPressed && InViewport(point))
        if (auto* const select = dynamic_cast<VHUICSelectUnits*>(form.GetControl(kSelectControl)))
            select->StartSelection(point);
    return keseOK;
}

ESResult VHUIEndCinematicModeEvent::ProcessEvent(UIForm*, UIEntity*)
{
    // Carries the saved game speed, so play can go on at that pace after the cinematic; without a
    // world it is 1.
    VHSendLocalInput(
        VHLocalInput(new VHMEndCinematic(gWorld != nullptr ? gWorld->mSavedGameSpeed : 1.0f)));
    return keseOK;
}

bool VHModeKeyboardCinematic(VHUIFMainGame& form)
{
    const auto justPressed = [](unsigned long code) {
        ISEntity* const key = UIKeyboardEntity(code);
        return key != nullptr && key->JustPressed();
    };
    // Escape ends the cinematic; a keyboard without it uses F1.
    ISEntity* const end = UIKeyboardEntity(kEscapeKey) != nullptr ? UIKeyboardEntity(kEscapeKey)
                                                                  : UIKeyboardEntity(kF1Key);
    const bool paused = gCommunications != nullptr && gCommunications->mPaused != 0;
    // Gives back the caller's reference whether or not there was an interface to post to, so the
    // event must not be used after this returns.
    const auto post = [&form](UIEvent* event) {
        if (gUserInterface != nullptr)
            gUserInterface->PostEvent(event, &form);
        event->Dereference();
    };
    // At most one action runs per call, in this order. While the game is paused the end key does
    // nothing and the tests go on, so F3 and F9 still work.
    if (end != nullptr && end->JustPressed() && !paused)
        post(new VHUIEndCinematicModeEvent());
    else if (justPressed(kF3Key))
        post(VHCreateMainGameHotKeyEvent("VHUIEMGPauseGame", 0));
    else if (justPressed(kF9Key) && gUserInterface != nullptr)
        gUserInterface->PostScreenShot(-1, true, false);
    // A cinematic takes every key.
    return true;
}
