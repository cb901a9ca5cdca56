// The mod events: the table of the 32 events by which the game tells the mods what happens
// (announcements) and asks them for decisions (questions), the handlers the mods register for
// them, and the functions the game's call sites use. Handlers of one event run in the load order
// of their mods, one mod's in the order they were added; a question's answer passes from handler
// to handler. Native handlers get the game's objects, script handlers plain numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VHModScript.h"

class VHPlayer;
class VHTechTreeNode;
class VHUnit;
class VHComplexUnit;

// The number of events; the game's call sites name them by the seam's kVHModEvent* numbers, which
// are the rows of this table.
constexpr long kVHModEventTableSize = 32;

// One row of the event table: the name, the script arguments ("" for none; a question's ends with
// " -> " and the answer's name) and what the event means.
struct VHModEvent
{
    const char* mName;
    const char* mArguments;
    const char* mDescription;
};

extern const VHModEvent kModEvents[kVHModEventTableSize];
// The handlers of each event, in the table's order; changed only while the mods start.
extern std::vector<VHModHandler> gModHandlers[kVHModEventTableSize];

// Whether an event has any handler: the call sites' one test before they compute arguments.
inline bool VHModHasHandlers(const long event)
{
    return event >= 0 && event < kVHModEventTableSize && !gModHandlers[event].empty();
}

// The row of an event name (exact, case matters), or null; and its number, or -1.
const VHModEvent* VHModFindEvent(const char* name);
long VHModEventNumber(const char* name);
// Every event name in table order, separated by ", ".
std::string VHModEventNames();

// Adds a handler (a native function, or a Lua state and the registry reference of a function)
// behind the handlers of the mods before it in the load order; false for an unknown event.
bool VHModAddHandler(const struct VHMod& mod, const char* event, void* native, lua_State* state,
                     int reference);
// Removes every handler of a mod (Id without regard to case), or every script handler.
void VHModDropHandlers(const std::string& id);
void VHModDropScriptHandlers();
// Runs every handler of an event without script arguments and answers how many ran; 0 for an
// event with arguments or a name that is no event.
uint64_t VHModFireEvent(const char* name);

// Tells the mod seam which events have handlers now, so that the call sites of the others cost one
// read; done at every change of the handlers and when the mod system's host is installed.
void VHModShowHandledEvents();

// Whether the calling thread is inside handlers of a question asked outside the simulation.
bool VHModIsOutsideSimulation();
// The questions the simulation asks as well as the interface: tech_cost, can_afford, can_convert.
bool VHModIsAskedBySimulationToo(const char* event);
bool VHModIsInScenarioEditor();
// Whether the mods listen for civilization_applied.
bool VHModHearsCivilizationApplied();

// Raises the calling thread's outside-the-simulation count for its lifetime, however it is left.
class VHModOutsideSimulation
{
public:
    VHModOutsideSimulation();
    ~VHModOutsideSimulation();
    VHModOutsideSimulation(const VHModOutsideSimulation&) = delete;
    VHModOutsideSimulation& operator=(const VHModOutsideSimulation&) = delete;
};

// The announcements and questions, one per event.
void VHModAnnounceUnitPlaced(VHUnit* unit);
void VHModAnnounceUnitCompleted(VHComplexUnit* unit);
void VHModAnnounceUnitRemoved(VHUnit* unit);
void VHModAnnounceUnitKilled(VHComplexUnit* unit, VHComplexUnit* killer);
void VHModAnnounceUnitDamaged(VHUnit* unit, VHUnit* attacker, int64_t damage);
void VHModAnnounceUnitConverted(VHComplexUnit* unit, VHComplexUnit* newUnit);
void VHModAnnounceUnitActionChanged(VHComplexUnit* unit, int64_t action);
void VHModAnnounceResearchQueued(VHComplexUnit* unit, int64_t technology);
void VHModAnnounceResearchCancelled(VHComplexUnit* unit, int64_t technology);
void VHModAnnounceResearchCompleted(VHPlayer* player, int64_t technology);
void VHModAnnounceEpochAdvanced(VHPlayer* player, int64_t epoch);
void VHModAnnounceShotFired(VHComplexUnit* unit, VHUnit* target);
void VHModAnnounceProjectileHit(VHComplexUnit* projectile);
void VHModAnnounceCargoLoaded(VHComplexUnit* container, VHComplexUnit* cargo);
void VHModAnnounceCargoUnloaded(VHComplexUnit* container, VHComplexUnit* cargo);
void VHModAnnouncePlayersCreated();
void VHModAnnounceCivilizationApplied(VHPlayer* player);
// A scenario trigger fired: its number in the scenario's trigger list (0 the first).
void VHModAnnounceTriggerFired(int64_t trigger);
void VHModAnnouncePlayerTick();
int64_t VHModAskDamageDealt(VHComplexUnit* unit, VHUnit* target, int64_t damage);
double VHModAskConversionChance(VHComplexUnit* priest, VHComplexUnit* target, double chance);
int64_t VHModAskTechCost(VHTechTreeNode* node, int64_t resource, int64_t unitClass, int64_t cost);
bool VHModAskPayment(VHPlayer* player, VHTechTreeNode* node, int64_t unitClass, float scale);
float VHModAskUnitOpacity(const VHUnit* unit, float opacity);
void VHModAnnounceCommandButtons(void* mainGroup, const VHUnit* unit);
bool VHModAskCanAfford(VHPlayer* player, VHTechTreeNode* node, int64_t unitClass, float scale,
                       int64_t count, bool oneResource, bool affordable);
bool VHModAskCanConvert(VHComplexUnit* priest, VHComplexUnit* target, bool& flag, bool convertible);
void VHModAnnounceUnitActionChanging(VHComplexUnit* unit, int64_t action, int64_t newAction);
void VHModAnnounceEditorGamePageMade(void* page, void* form, uint64_t& counter, void* place);
void VHModAnnounceEditorGamePageLoaded(void* page);
void VHModAnnounceEditorGamePageSaved(void* page);
void VHModAnnounceEditorGamePageClosed(void* page);
