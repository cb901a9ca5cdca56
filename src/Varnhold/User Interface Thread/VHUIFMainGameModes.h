// The pointer modes of the main game form: one mouse handler per interaction state (select and
// command, place a building, set a rally point, pick a target for unloading, garrisoning, healing,
// a calamity, a flare or an attack on the ground) and the cinematic's keyboard handler. Every
// target chosen leaves the machine as a game message through the communications object; a mode
// that finishes or is cancelled returns the form to state 0.
#pragma once

#include "ESResult.h"
#include "GEGeometry.h"
#include "VHUIEventFactories.h"

class VHUIFMainGame;

// The pointer kinds the modes show (the pictures of the game's mouse).
constexpr unsigned long kVHPointerNormal = 0;
constexpr unsigned long kVHPointerAttack = 1;
constexpr unsigned long kVHPointerTooClose = 3;
constexpr unsigned long kVHPointerNoSight = 7;
constexpr unsigned long kVHPointerLeaveTransport = 12;
constexpr unsigned long kVHPointerCalamity = 13;
constexpr unsigned long kVHPointerInvalidCalamity = 14;
constexpr unsigned long kVHPointerRally = 15;
constexpr unsigned long kVHPointerProtectedCalamity = 17;
constexpr unsigned long kVHPointerHeal = 18;
constexpr unsigned long kVHPointerInvalidHeal = 19;
constexpr unsigned long kVHPointerGarrison = 21;
constexpr unsigned long kVHPointerFlare = 22;
constexpr unsigned long kVHPointerAttackGround = 23;

// The alerts the target modes post at the clicked tile.
constexpr long kVHTextCannotUnloadHere = 31803;
constexpr long kVHTextCannotGarrisonNow = 31802;
constexpr long kVHTextCannotGarrisonHere = 31809;

// The rally kinds of the airport rally modes, as the airport order names them.
constexpr long kVHRallyFighter = 8;
constexpr long kVHRallyBomber = 9;
constexpr long kVHRallyAtomicBomber = 10;
constexpr long kVHRallyTimedAtomicBomber = 12;
constexpr long kVHRallyTimedBomber = 13;
constexpr long kVHRallyTimedFighter = 14;
constexpr long kVHRallyTimedGlobal = 15;

// Installs the handlers of every state into the form's tables.
void VHInstallMainGameModes(VHUIFMainGame& form);

ESResult VHModeNormal(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeBuild(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeRally(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeUnload(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeCamera(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeCalamity(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeWall(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeGarrison(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeFighterRally(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeBomberRally(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeAtomicBomberRally(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeGate(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeTimedAtomicBomberRally(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeTimedBomberRally(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeTimedFighterRally(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeTimedRally(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeHeal(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeFlare(const GE2DPoint& point, VHUIFMainGame& form);
ESResult VHModeAttackGround(const GE2DPoint& point, VHUIFMainGame& form);
// The shared body of the airport rally modes: the rally kind and the damage-table column that
// decides whether the unit under the pointer is a target.
ESResult VHModeAirport(const GE2DPoint& point, VHUIFMainGame& form, long kind, long column);

// Ends the cinematic as a game message, at the game speed saved when it began.
class VHUIEndCinematicModeEvent : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEndCinematicModeEvent"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The cinematic's keyboard: Escape (or F1 without one) ends the cinematic, F3 pauses, F9 takes
// a screenshot; it always consumes the keyboard.
bool VHModeKeyboardCinematic(VHUIFMainGame& form);

// Forgets the Shift clicks of the rally modes (a new game starts without them).
void VHResetRallyShift();
