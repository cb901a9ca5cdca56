// The mod manager's records first: the seam's installed-host function VHMod() hides the record's
// name in the declarations that follow it.
#include "VHModManager.h"

#include "VHModEvents.h"

#include "PlatText.h"
#include "VHComplexUnit.h"
#include "VHGameLayerHost.h"
#include "VHModCivilizationTags.h"
#include "VHModCivilizations.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnit.h"
#include "VHWorld.h"

// A row's place is the event's number: the place of its handler list in gModHandlers, of its entry
// in sSoleNative and of its bit in the handled-events mask. Mods register by name through this
// table while the game announces by the kVHModEvent constants, so the rows must stand in the order
// of those constants. The assertion below compares the lengths alone, and two swapped rows would
// pass it and send each event to the other's handlers. The arguments text also steers code:
// VHModFireEvent accepts just the rows where it is empty.
const VHModEvent kModEvents[kVHModEventTableSize] = {
    {"unit_placed", "unit",
     "A unit was placed in a game that is under way, after its player counted it in its town, herd "
     "and walls."},
    {"unit_completed", "unit",
     "A unit is complete (a building finished, a unit made), after its player raised its "
     "population limit and counted its wonders and vital buildings, before its town and walls are "
     "told."},
    {"unit_removed", "unit",
     "A unit is leaving its player (it dies, is converted or taken off), before its player takes "
     "it out of its counts. Not while the world is cleared at a game's end."},
    {"unit_killed", "unit, killer",
     "A unit was killed (not removed), once for a unit of several parts, after the death "
     "statistics and before it lets go of its cargo, its goals and the unit that hit it last (the "
     "killer: nil when there is none)."},
    {"unit_damaged", "unit, attacker, damage",
     "A unit takes damage from a hit (the attacker: nil when nothing attacked), after area effects "
     "and morale changed it and before its hit points are lowered."},
    {"unit_converted", "unit, new_unit",
     "A unit went over to another player: the new unit of that player stands in its place and the "
     "old one is removed."},
    {"unit_action_changed", "unit, action",
     "A unit was given an action (the number of the action it now carries out)."},
    {"research_queued", "unit, technology",
     "A building put a technology or a unit in its queue and its player paid for it."},
    {"research_cancelled", "unit, technology",
     "A technology or a unit was taken out of a building's queue, its cost given back."},
    {"research_completed", "player, technology", "A player researched a technology or an epoch."},
    {"epoch_advanced", "player, epoch",
     "A player reached an epoch, after its technologies of earlier epochs became obsolete."},
    {"shot_fired", "unit, target",
     "A unit fired one shot (its hit given, or its projectile launched; a projectile landing fires "
     "its own), before its muzzle effects (the target: nil when it fired at the ground)."},
    {"projectile_hit", "projectile", "A projectile came down and gave its hit, before it is dead."},
    {"cargo_loaded", "container, cargo",
     "A unit was taken aboard a transport, a fortress, a carrier or an airport."},
    {"cargo_unloaded", "container, cargo", "A unit was let out of its container."},
    {"players_created", "",
     "The players of a new game were made, their units placed and their tech trees set up, before "
     "the game starts."},
    {"civilization_applied", "player",
     "A player's civilization (its name and the upgrades bought for it) was applied to the player: "
     "one the player chose, or the computer player's or the campaign's (not in the scenario "
     "editor)."},
    {"player_tick", "player",
     "Every tick of a game, for every player in turn (nature, player 0, first), before the units "
     "move."},
    {"damage_dealt", "unit, target, damage -> damage",
     "A question: the damage a unit's hit deals its target, as the game computed it (armour, "
     "height, friends) -> the damage to deal."},
    {"conversion_chance", "priest, target, chance -> chance",
     "A question: the chance, from 0 to 1, that a priest's try this second converts its target -> "
     "the chance to roll against."},
    {"tech_cost", "player, technology, resource, cost -> cost",
     "A question: what a technology or a unit costs a player in one resource (the resource's "
     "number) -> the cost. The interface asks it too, for the buttons' costs, on the watching "
     "player's machine alone, so its handlers are never the simulation's: they never write the "
     "saved property store (refused, also when the simulation asks), nor use what is this "
     "machine's alone (vh.store, vh.machine, vh.net)."},
    {"payment", "player, technology, unit_class, scale, paid -> paid",
     "A question: whether the game takes a technology's or a unit's cost (at the scale) from the "
     "player now (true) -> false when the handler dealt with the payment itself (a native module: "
     "from other resources, say, which its can_afford handler let pay), or makes it free. A false "
     "also skips the lowering of the technology's required statistic that the game's payment "
     "makes. Asked by the simulation alone (a payment takes the player's resources): its handlers "
     "are the simulation's and write the store."},
    {"unit_opacity", "unit, opacity -> opacity",
     "Presentation, a question: how opaque a unit is drawn this frame for the player watching, "
     "from 0 to 1 -> the opacity to draw it at (below 1 it is drawn see-through, when it is not "
     "the game's own answer). Nothing of the game's may change here."},
    {"command_buttons", "unit",
     "Presentation: the command and research buttons of the player's selected unit were laid out; "
     "a native module may show its own on the group (VHUIFMGMainGroup). Nothing of the game's may "
     "change here."},
    {"can_afford",
     "player, technology, unit_class, scale, count, one_resource, affordable -> affordable",
     "A question: whether a player has the resources for a technology or a unit (count of it, its "
     "costs at the scale) -> true or false. Asked twice for most purchases: for one resource alone "
     "paying it (one_resource true, the scale 1: a technology whose single resource may pay), and "
     "for every resource paying its own part (one_resource false); the payment follows the first "
     "answer. What it costs in each resource is tech_cost's; a handler that lets other resources "
     "pay answers payment too, where the game pays: a yes with no payment handler lets the game "
     "take costs the player has not (a resource then goes below zero; an improvement's payment "
     "takes nothing of a short resource but gold and iron). The interface asks it too, for the "
     "buttons, so its handlers are never the simulation's, as tech_cost's."},
    {"can_convert", "priest, target, convertible -> convertible",
     "A question: whether a priest may convert its target now (an enemy's unit, not disabled: "
     "resistance, faith, the priests' and the buildings' rules, a shield) -> true or false. The "
     "interface asks it too, for the pointer, so its handlers are never the simulation's, as "
     "tech_cost's."},
    {"unit_action_changing", "unit, action, new_action",
     "A unit is about to take another action (the number of the action it carries out now, 0 for "
     "none, and of the new one), before it takes it: unit_action_changed follows where the action "
     "is started by its number."},
    {"editor_game_page_made", "",
     "The scenario editor's game page (a scenario's options) was built; a native module may add a "
     "control of its own below the page's last check box."},
    {"editor_game_page_loaded", "",
     "The scenario editor's game page was set from the scenario; a native module sets its own "
     "control."},
    {"editor_game_page_saved", "",
     "The scenario editor's game page was written into the scenario; a native module writes its "
     "own control's option."},
    {"editor_game_page_closed", "",
     "The scenario editor's game page is going; a native module deletes the control it made."},
    {"trigger_fired", "trigger",
     "A scenario's trigger fired (its conditions held, its delay passed) and queued its effects: "
     "the trigger's number in the scenario's trigger list, 0 the first. Not while a saved game "
     "loads."},
};

// One list for each event, held in the mods' running order, with handlers of one mod in the order
// they were added. Run walks it from front to back, so a later mod sees and can overrule the
// answer of an earlier one. Code that changes a list must call VHModShowHandledEvents afterwards.
std::vector<VHModHandler> gModHandlers[kVHModEventTableSize];
static_assert(kVHModEventTableSize == kVHModEventCount, "one row per event of the mod seam");

namespace {

// The function of an event whose one handler is native, else null: the hot call sites reach it
// with one load and no walk over the handler list. Kept by VHModShowHandledEvents, which every
// change of the lists calls.
void* sSoleNative[kVHModEventTableSize] = {};

} // namespace

// Rebuilds both summaries of the handler lists from nothing, so it can be called after any change
// and as often as wanted. Without it a dropped native handler would still be called through
// sSoleNative, and a new one would not show in the mask.
void VHModShowHandledEvents()
{
    // One bit for each event number, so the table can grow to 64 rows before the mask is too
    // narrow. With handlers for events 0 and 3 alone the mask is 1 + 8 = 9.
    uint64_t events = 0;
    for (long i = 0; i < kVHModEventTableSize; ++i) {
        const std::vector<VHModHandler>& handlers = gModHandlers[i];
        // The one being shifted has to be 64 bits wide: trigger_fired is number 31, and a signed
        // 32-bit one shifted that far would turn negative and fill the upper half of the mask when
        // widened.
        if (!handlers.empty())
            events |= uint64_t{1} << i;
        // A single script handler has a null mNative, so the entry stays null for it just as for
        // an empty list or one of several handlers, and Run then takes the way over the list.
        sSoleNative[i] = handlers.size() == 1 ? handlers.front().mNative : nullptr;
    }
    VHSetModHandledEvents(events);
}

namespace {

// Counts the VHModOutsideSimulation scopes open on this thread. It is a count and not a flag
// because scopes can nest: if a tech_cost handler leads to a can_afford question, it goes 1, 2, 1,
// and the outer handler is still outside the simulation when the inner one ends.
thread_local int64_t tOutsideSimulation = 0;

// A mod's place in the running list (the list's length when it does not run).
size_t LoadPlace(const std::string& id)
{
    // Looked up anew at each call and not stored in the handler, so the place follows the running
    // list as it stands now.
    const auto& running = gModManager.mRunning;
    // The ids are compared as in VHModDropHandlers, so adding and dropping agree on which mod an
    // id names.
    for (size_t i = 0; i < running.size(); ++i)
        if (PlatStrICmp(running[i].mID.c_str(), id.c_str()) == 0)
            return i;
    // One past the last valid place, which sorts a mod that is not running behind all those that
    // are.
    return running.size();
}

// The script arguments of one call, filled once and handed to every script handler.
class Arguments
{
public:
    // The answer kind uses the numbers of the argument kinds below: 1 a whole number, 2 a number,
    // 3 a flag. 0 marks an announcement, which expects no answer.
    explicit Arguments(const int32_t answerKind = 0) { mCall.mAnswerKind = answerKind; }

    // All values travel as doubles, so a whole number is exact up to 2^53 in size; beyond that a
    // script may get a neighbouring value, while native handlers get the full 64 bits.
    Arguments& Whole(const int64_t value) { return Add(1, static_cast<double>(value), false); }
    Arguments& Number(const double value) { return Add(2, value, false); }
    Arguments& Flag(const bool value) { return Add(3, value ? 1.0 : 0.0, false); }
    Arguments& Unit(const RTSUnit* const unit)
    {
        // Scripts get the unit's id and not its address. A null unit is sent as 0 with the nil
        // mark, and the mark is what tells it from a unit whose id is 0.
        return Add(1, unit != nullptr ? static_cast<double>(unit->mUnitID) : 0.0, unit == nullptr);
    }
    Arguments& Player(const VHPlayer* const player)
    {
        // The nil mark matters here: player 0 is a real player (nature), so the number alone could
        // not say that there is no player.
        return Add(1, player != nullptr ? static_cast<double>(player->mPlayerNumber) : 0.0,
                   player == nullptr);
    }

    VHModScriptCall mCall;

private:
    // Returns the object itself so that calls can be chained; the order of the chain is the order
    // of the script's arguments and has to match the arguments text of the event's row in
    // kModEvents.
    Arguments& Add(const int32_t kind, const double value, const bool isNil)
    {
        // The record has room for six arguments and a seventh is dropped without a sign.
        // can_afford already fills all six, which is why its answer so far is not among them and
        // reaches the script host in mAnswer alone.
        if (mCall.mCount < 6) {
            mCall.mKinds[mCall.mCount] = kind;
            mCall.mValues[mCall.mCount] = value;
            mCall.mIsNil[mCall.mCount] = isNil;
            ++mCall.mCount;
        }
        return *this;
    }
};

// Calls the handlers of an event from the first script handler on, with the script arguments that
// `fill` puts in the record, made once; the script host replaces the answer when a handler answers
// acceptably. Kept out of line, so that events with native handlers alone never make the record.
template <typename Answer, typename Fill, typename Native>
[[gnu::noinline]] Answer RunFromScript(const long event, const size_t first,
                                       const int32_t answerKind, Answer answer, Fill& fill,
                                       Native& native)
{
    const std::vector<VHModHandler>& handlers = gModHandlers[event];
    // The arguments are filled once, before the first script, and stay the same for the rest of
    // the walk; what changes from handler to handler is mAnswer.
    Arguments arguments(answerKind);
    fill(arguments);
    // Starts at the first script handler, since Run has already called the native ones before it.
    // Native handlers further on are still called here, in their turn, so the load order holds
    // across both sorts.
    for (size_t i = first; i < handlers.size(); ++i) {
        const VHModHandler& handler = handlers[i];
        if (handler.mNative != nullptr) {
            answer = native(handler.mNative, answer);
            continue;
        }
        // Set again before each script, because a native handler may have changed the answer since
        // the last one. For a damage of 10 that a native handler raised to 12, the script call
        // starts from 12; if 15.7 comes back, the next handler starts from 15.
        arguments.mCall.mAnswer = static_cast<double>(answer);
        VHModCallScript(handler, kModEvents[event].mName, arguments.mCall);
        // A whole number comes back truncated toward zero.
        answer = static_cast<Answer>(arguments.mCall.mAnswer);
    }
    return answer;
}

// Calls every handler of an event in order and gives the last answer: a native one through
// `native` (which gets the function's address and the answer so far and gives the new answer), a
// script one with the arguments that `fill` gives.
template <typename Answer, typename Fill, typename Native>
Answer Run(const long event, const int32_t answerKind, Answer answer, Fill fill, Native native)
{
    // The shortcut for one native handler: no list is read and no script record is made. A null
    // entry does not mean that there are no handlers, just that the list must be looked at.
    if (void* const sole = sSoleNative[event])
        return native(sole, answer);
    // With an empty list the loop does nothing and the answer given comes back unchanged, so a
    // question without handlers keeps the game's own value.
    const std::vector<VHModHandler>& handlers = gModHandlers[event];
    for (size_t i = 0; i < handlers.size(); ++i) {
        // Hands over the whole rest of the list, this handler included, and returns its result;
        // going on with the loop afterwards would call the later handlers twice.
        if (handlers[i].mNative == nullptr)
            return RunFromScript(event, i, answerKind, answer, fill, native);
        answer = native(handlers[i].mNative, answer);
    }
    return answer;
}

// An announcement of the simulation: none while a saved game loads.
bool IsAnnounced(const long event)
{
    // The handler test comes first, so an event nobody listens to costs no call to the game layer.
    // The questions (VHModAsk...) do not go through here and test for handlers alone, so they are
    // still answered while a saved game loads.
    return VHModHasHandlers(event) && !VHGameLayer().IsLoadingSavedGame();
}

// A native handler is kept as a bare address, so nothing checks its signature. The type written at
// each call is the contract with the native modules: changing a parameter there without changing
// the modules makes the call undefined behaviour.
template <typename Function>
Function As(void* const address)
{
    return reinterpret_cast<Function>(address);
}

// An announcement with one unit.
template <typename Unit>
void AnnounceUnit(const long event, Unit* const unit)
{
    if (!IsAnnounced(event))
        return;
    // An announcement has no answer, but Run always carries one. The 0.0 is a filler that the
    // native call hands on untouched, and answer kind 0 tells the script side that none is wanted.
    Run(
        event, 0, 0.0, [&](Arguments& arguments) { arguments.Unit(unit); },
        [&](void* const native, const double answer) {
            // The native signature follows from the pointer type the caller passes: unit_placed
            // and unit_removed handlers take a VHUnit*, unit_completed and projectile_hit handlers
            // a VHComplexUnit*.
            As<void (*)(Unit*)>(native)(unit);
            return answer;
        });
}

// An announcement with two units.
template <typename First, typename Second>
void AnnounceUnits(const long event, First* const first, Second* const second)
{
    if (!IsAnnounced(event))
        return;
    // Either unit may be null (a killer or a target that does not exist): scripts then get nil and
    // native handlers a null pointer. The two types may differ, as for shot_fired, whose handlers
    // take a VHComplexUnit* and a VHUnit*.
    Run(
        event, 0, 0.0, [&](Arguments& arguments) { arguments.Unit(first).Unit(second); },
        [&](void* const native, const double answer) {
            As<void (*)(First*, Second*)>(native)(first, second);
            return answer;
        });
}

// An announcement with a unit and a number.
void AnnounceUnitNumber(const long event, VHComplexUnit* const unit, const int64_t number)
{
    if (!IsAnnounced(event))
        return;
    // What the number means depends on the event: an action for unit_action_changed, a technology
    // for research_queued and research_cancelled.
    Run(
        event, 0, 0.0, [&](Arguments& arguments) { arguments.Unit(unit).Whole(number); },
        [&](void* const native, const double answer) {
            As<void (*)(VHComplexUnit*, int64_t)>(native)(unit, number);
            return answer;
        });
}

// An announcement with a player and a number.
void AnnouncePlayerNumber(const long event, VHPlayer* const player, const int64_t number)
{
    if (!IsAnnounced(event))
        return;
    Run(
        event, 0, 0.0, [&](Arguments& arguments) { arguments.Player(player).Whole(number); },
        [&](void* const native, const double answer) {
            As<void (*)(VHPlayer*, int64_t)>(native)(player, number);
            return answer;
        });
}

// An announcement with one player.
void AnnouncePlayer(const long event, VHPlayer* const player)
{
    // Unlike its neighbours it makes no test of its own, so the caller must have made it.
    // VHModAnnouncePlayerTick tests once for all players, and VHModAnnounceCivilizationApplied has
    // its own conditions.
    Run(
        event, 0, 0.0, [&](Arguments& arguments) { arguments.Player(player); },
        [&](void* const native, const double answer) {
            As<void (*)(VHPlayer*)>(native)(player);
            return answer;
        });
}

// An editor page event: always announced, no script arguments.
void AnnouncePage(const long event, void* const page)
{
    // Tests for handlers alone and not for a loading saved game, since these events belong to the
    // editor's page and not to the simulation.
    if (!VHModHasHandlers(event))
        return;
    Run(
        event, 0, 0.0, [](Arguments&) {},
        [&](void* const native, const double answer) {
            // The page goes to native handlers alone; a script handler just learns that the event
            // happened.
            As<void (*)(void*)>(native)(page);
            return answer;
        });
}

} // namespace

// Gives a pointer into the constant table, valid for the whole run and not to be freed, or null
// for an unknown name.
const VHModEvent* VHModFindEvent(const char* const name)
{
    const long number = VHModEventNumber(name);
    return number < 0 ? nullptr : &kModEvents[number];
}

// The name must match exactly, case included. The result indexes kModEvents and gModHandlers, so
// callers have to check for -1 before using it.
long VHModEventNumber(const char* const name)
{
    // Comparing a std::string with a null pointer is undefined, so null is turned away before the
    // loop.
    if (name == nullptr)
        return -1;
    for (long i = 0; i < kVHModEventTableSize; ++i)
        if (std::string(kModEvents[i].mName) == name)
            return i;
    return -1;
}

// Gives the names in table order, as "unit_placed, unit_completed, ...", with no separator after
// the last.
std::string VHModEventNames()
{
    std::string names;
    for (long i = 0; i < kVHModEventTableSize; ++i) {
        if (i > 0)
            names += ", ";
        names += kModEvents[i].mName;
    }
    return names;
}

// Adds one handler in its load-order place and brings the summaries up to date. A non-null
// `native` makes it a native handler; otherwise `state` and `reference` name the script function.
// An unknown event name returns false and changes nothing. The same handler added twice is called
// twice. The parameter is written `struct VHMod` because the function VHMod() hides the record's
// plain name.
bool VHModAddHandler(const struct VHMod& mod, const char* const event, void* const native,
                     lua_State* const state, const int reference)
{
    const long number = VHModEventNumber(event);
    if (number < 0)
        return false;
    VHModHandler handler;
    handler.mModID = mod.mID;
    handler.mNative = native;
    handler.mState = state;
    // The reference has a meaning for script handlers alone. The rest of the code tells the two
    // sorts apart by mNative, not by this field.
    handler.mReference = native != nullptr ? 0 : reference;
    const size_t place = LoadPlace(mod.mID);
    std::vector<VHModHandler>& handlers = gModHandlers[number];
    // Finds the first handler of a later mod and inserts before it. With mods A and B running in
    // that order and a list of A, B, a second handler of A passes the first one (0 <= 0) and stops
    // at B (1 > 0), giving A, A, B. The `<=` keeps a mod's own handlers in the order they were
    // added.
    size_t at = 0;
    while (at < handlers.size() && LoadPlace(handlers[at].mModID) <= place)
        ++at;
    handlers.insert(handlers.begin() + static_cast<std::ptrdiff_t>(at), handler);
    VHModShowHandledEvents();
    return true;
}

// Takes a mod's handlers, native and script, out of all events. An id with no handlers leaves the
// lists as they were.
void VHModDropHandlers(const std::string& id)
{
    // Each list is walked from its end, so that an erase moves just the entries already looked at;
    // going forward, the one after an erased entry would be skipped. `i-- > 0` tests before it
    // counts down, which ends the loop properly for an unsigned index and for an empty list.
    for (std::vector<VHModHandler>& handlers : gModHandlers)
        for (size_t i = handlers.size(); i-- > 0;)
            if (PlatStrICmp(handlers[i].mModID.c_str(), id.c_str()) == 0)
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
    VHModShowHandledEvents();
}

// Removes the script handlers of all mods and keeps the native ones in their order. A script
// handler is a Lua state and a reference into it, so it means nothing once that state is closed
// and must not be left in a list then.
void VHModDropScriptHandlers()
{
    for (std::vector<VHModHandler>& handlers : gModHandlers)
        for (size_t i = handlers.size(); i-- > 0;)
            if (handlers[i].mNative == nullptr)
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
    VHModShowHandledEvents();
}

// Runs an event by its name and gives the number of handlers it had. 0 can mean an unknown name,
// an event that takes arguments, or an event without handlers. It does not ask whether a saved
// game is loading, as the announcements of the simulation do.
uint64_t VHModFireEvent(const char* const name)
{
    const long number = VHModEventNumber(name);
    if (number < 0 || kModEvents[number].mArguments[0] != '\0')
        return 0;
    // Counted before the handlers run, so the result is the length of the list at the moment of
    // firing.
    const uint64_t count = gModHandlers[number].size();
    Run(
        number, 0, 0.0, [](Arguments&) {},
        [](void* const native, const double answer) {
            As<void (*)()>(native)();
            return answer;
        });
    return count;
}

// The mark lasts as long as the object. The questions that the interface also asks, and the two
// presentation events, create one before Run, so that code called by a handler can learn through
// VHModIsOutsideSimulation where it stands.
VHModOutsideSimulation::VHModOutsideSimulation()
{
    ++tOutsideSimulation;
}

// Being a destructor, it also takes the mark back when the scope is left early or by an exception,
// so the count cannot stay raised.
VHModOutsideSimulation::~VHModOutsideSimulation()
{
    --tOutsideSimulation;
}

bool VHModIsOutsideSimulation()
{
    return tOutsideSimulation != 0;
}

// Names the questions that the simulation asks as well as the interface. All three open a
// VHModOutsideSimulation scope whoever asks. unit_opacity and command_buttons open one too but are
// not listed, being presentation alone. A new question of this sort needs both the scope and its
// name here.
bool VHModIsAskedBySimulationToo(const char* const event)
{
    if (event == nullptr)
        return false;
    // Copied into a string so that `==` compares the text; between two char pointers it would
    // compare addresses.
    const std::string name = event;
    return name == "tech_cost" || name == "can_afford" || name == "can_convert";
}

bool VHModIsInScenarioEditor()
{
    return VHGameLayer().IsEditorOpen();
}

// True without a single handler when civilization tags are in use, because
// VHModAnnounceCivilizationApplied then still has the traits to apply. A caller that asked for
// handlers alone would miss that work.
bool VHModHearsCivilizationApplied()
{
    return VHModHasHandlers(kVHModEventCivilizationApplied) || VHModUsesCivilizationTags();
}

void VHModAnnounceUnitPlaced(VHUnit* const unit)
{
    AnnounceUnit(kVHModEventUnitPlaced, unit);
}

void VHModAnnounceUnitCompleted(VHComplexUnit* const unit)
{
    AnnounceUnit(kVHModEventUnitCompleted, unit);
}

void VHModAnnounceUnitRemoved(VHUnit* const unit)
{
    // The flag is tested here and not in IsAnnounced because it concerns the removal alone:
    // clearing the world takes units away without any of them leaving its player in play.
    if (!gWorldClearing)
        AnnounceUnit(kVHModEventUnitRemoved, unit);
}

void VHModAnnounceUnitKilled(VHComplexUnit* const unit, VHComplexUnit* const killer)
{
    AnnounceUnits(kVHModEventUnitKilled, unit, killer);
}

void VHModAnnounceUnitDamaged(VHUnit* const unit, VHUnit* const attacker, const int64_t damage)
{
    // Three arguments fit none of the shared helpers, so the test and the Run call are written out
    // here. The handlers are told the damage and cannot change it; damage_dealt is the event that
    // asks for a new value.
    if (!IsAnnounced(kVHModEventUnitDamaged))
        return;
    Run(
        kVHModEventUnitDamaged, 0, 0.0,
        [&](Arguments& arguments) { arguments.Unit(unit).Unit(attacker).Whole(damage); },
        [&](void* const native, const double answer) {
            As<void (*)(VHUnit*, VHUnit*, int64_t)>(native)(unit, attacker, damage);
            return answer;
        });
}

void VHModAnnounceUnitConverted(VHComplexUnit* const unit, VHComplexUnit* const newUnit)
{
    AnnounceUnits(kVHModEventUnitConverted, unit, newUnit);
}

void VHModAnnounceUnitActionChanged(VHComplexUnit* const unit, const int64_t action)
{
    AnnounceUnitNumber(kVHModEventUnitActionChanged, unit, action);
}

void VHModAnnounceResearchQueued(VHComplexUnit* const unit, const int64_t technology)
{
    AnnounceUnitNumber(kVHModEventResearchQueued, unit, technology);
}

void VHModAnnounceResearchCancelled(VHComplexUnit* const unit, const int64_t technology)
{
    AnnounceUnitNumber(kVHModEventResearchCancelled, unit, technology);
}

void VHModAnnounceResearchCompleted(VHPlayer* const player, const int64_t technology)
{
    AnnouncePlayerNumber(kVHModEventResearchCompleted, player, technology);
}

void VHModAnnounceEpochAdvanced(VHPlayer* const player, const int64_t epoch)
{
    AnnouncePlayerNumber(kVHModEventEpochAdvanced, player, epoch);
}

void VHModAnnounceShotFired(VHComplexUnit* const unit, VHUnit* const target)
{
    AnnounceUnits(kVHModEventShotFired, unit, target);
}

void VHModAnnounceProjectileHit(VHComplexUnit* const projectile)
{
    AnnounceUnit(kVHModEventProjectileHit, projectile);
}

void VHModAnnounceCargoLoaded(VHComplexUnit* const container, VHComplexUnit* const cargo)
{
    AnnounceUnits(kVHModEventCargoLoaded, container, cargo);
}

void VHModAnnounceCargoUnloaded(VHComplexUnit* const container, VHComplexUnit* const cargo)
{
    AnnounceUnits(kVHModEventCargoUnloaded, container, cargo);
}

void VHModAnnouncePlayersCreated()
{
    if (!IsAnnounced(kVHModEventPlayersCreated))
        return;
    Run(
        kVHModEventPlayersCreated, 0, 0.0, [](Arguments&) {},
        [](void* const native, const double answer) {
            As<void (*)()>(native)();
            return answer;
        });
}

void VHModAnnounceCivilizationApplied(VHPlayer* const player)
{
    // These tests stand apart from the handler test, which IsAnnounced would join with the first,
    // because the tags' work below must be done even when no handler listens.
    if (VHGameLayer().IsLoadingSavedGame() || VHModIsInScenarioEditor())
        return;
    // The tags come before the announcement, so handlers find the player with its traits already
    // applied. A null player skips the tags but is still announced, as nil to scripts and null to
    // native handlers.
    if (player != nullptr && VHModUsesCivilizationTags()) {
        VHModNoteCivilizationApplied(static_cast<long>(player->mPlayerNumber));
        VHModApplyCivilizationTraits(player);
    }
    if (VHModHasHandlers(kVHModEventCivilizationApplied))
        AnnouncePlayer(kVHModEventCivilizationApplied, player);
}

void VHModAnnounceTriggerFired(const int64_t trigger)
{
    if (!IsAnnounced(kVHModEventTriggerFired))
        return;
    Run(
        kVHModEventTriggerFired, 0, 0.0, [&](Arguments& arguments) { arguments.Whole(trigger); },
        [&](void* const native, const double answer) {
            As<void (*)(int64_t)>(native)(trigger);
            return answer;
        });
}

void VHModAnnouncePlayerTick()
{
    // Tested once for the whole round and not for each player, so the usual tick without handlers
    // ends here.
    if (!IsAnnounced(kVHModEventPlayerTick) || gWorld == nullptr)
        return;
    const uint64_t slots = static_cast<uint64_t>(kRTSWorldPlayerSlots);
    // Never goes past the world's player slots, whatever mNumPlayers says. A count of 9, with at
    // least that many slots, visits slots 0 to 8.
    const uint64_t count = gWorld->mNumPlayers < slots ? gWorld->mNumPlayers : slots;
    // Slots without a player are passed over. All handlers run for one player before the next
    // player's turn.
    for (uint64_t slot = 0; slot < count; ++slot)
        if (VHPlayer* const player = gWorld->GetPlayer(static_cast<long>(slot)))
            AnnouncePlayer(kVHModEventPlayerTick, player);
}

namespace {

// The question with its whole handler list; kept out of line, so that the one-native-handler
// call of every hit makes no frame for the list's walk (nor, in a checked build, its guards).
[[gnu::noinline]] int64_t AskDamageDealtOfAll(VHComplexUnit* const unit, VHUnit* const target,
                                              const int64_t damage)
{
    // Reached when there is no sole native handler: with no handlers at all, with one script
    // handler, or with several of either sort.
    if (!VHModHasHandlers(kVHModEventDamageDealt))
        return damage;
    return Run(
        kVHModEventDamageDealt, 1, damage,
        [&](Arguments& arguments) { arguments.Unit(unit).Unit(target).Whole(damage); },
        [&](void* const native, const int64_t answer) {
            // Gets the answer so far and not the original damage, so handlers build on each other:
            // 10 doubled by one and lowered by 3 by the next gives 17.
            return As<int64_t (*)(VHComplexUnit*, VHUnit*, int64_t)>(native)(unit, target, answer);
        });
}

} // namespace

// Needs no test for handlers first: the entry is null when there are none, and the slower function
// then gives the damage back. The sole handler's result is returned as it is, with no limit put on
// it here.
int64_t VHModAskDamageDealt(VHComplexUnit* const unit, VHUnit* const target, const int64_t damage)
{
    if (void* const sole = sSoleNative[kVHModEventDamageDealt])
        return As<int64_t (*)(VHComplexUnit*, VHUnit*, int64_t)>(sole)(unit, target, damage);
    return AskDamageDealtOfAll(unit, target, damage);
}

double VHModAskConversionChance(VHComplexUnit* const priest, VHComplexUnit* const target,
                                const double chance)
{
    if (!VHModHasHandlers(kVHModEventConversionChance))
        return chance;
    // Answer kind 2, a number with its fraction. The result is handed back without being held to
    // the range from 0 to 1, so the caller gets whatever the last handler gave.
    const double asked = Run(
        kVHModEventConversionChance, 2, chance,
        [&](Arguments& arguments) { arguments.Unit(priest).Unit(target).Number(chance); },
        [&](void* const native, const double answer) {
            return As<double (*)(VHComplexUnit*, VHComplexUnit*, double)>(native)(priest, target,
                                                                                  answer);
        });
    return asked;
}

int64_t VHModAskTechCost(VHTechTreeNode* const node, const int64_t resource,
                         const int64_t unitClass, const int64_t cost)
{
    if (!VHModHasHandlers(kVHModEventTechCost))
        return cost;
    // Has to be alive while the handlers run, so it stands before Run; it ends when the function
    // returns.
    const VHModOutsideSimulation outside;
    return Run(
        kVHModEventTechCost, 1, cost,
        [&](Arguments& arguments) {
            // A node that is null or belongs to no tree gives a nil player, and a null node gives
            // technology 0. The unit class is left out for scripts and reaches native handlers
            // alone.
            arguments
                .Player(node != nullptr && node->mTree != nullptr ? node->mTree->GetPlayer()
                                                                  : nullptr)
                .Whole(node != nullptr ? node->GetID() : 0)
                .Whole(resource)
                .Whole(cost);
        },
        [&](void* const native, const int64_t answer) {
            return As<int64_t (*)(VHTechTreeNode*, int64_t, int64_t, int64_t)>(native)(
                node, resource, unitClass, answer);
        });
}

// Opens no VHModOutsideSimulation scope, unlike the other questions about costs, because its
// handlers act for the simulation. Without handlers the answer is true and the game takes the
// payment itself.
bool VHModAskPayment(VHPlayer* const player, VHTechTreeNode* const node, const int64_t unitClass,
                     const float scale)
{
    if (!VHModHasHandlers(kVHModEventPayment))
        return true;
    // Yes and no travel through Run as 1.0 and 0.0, starting from yes. The last handler decides:
    // if the first gives false, the second is handed false and may still turn it back to true.
    const double asked = Run(
        kVHModEventPayment, 3, 1.0,
        [&](Arguments& arguments) {
            arguments.Player(player)
                .Whole(node != nullptr ? node->GetID() : 0)
                .Whole(unitClass)
                .Number(static_cast<double>(scale))
                .Flag(true);
        },
        [&](void* const native, const double answer) {
            return As<bool (*)(VHPlayer*, VHTechTreeNode*, int64_t, float, bool)>(native)(
                       player, node, unitClass, scale, answer != 0.0)
                       ? 1.0
                       : 0.0;
        });
    return asked != 0.0;
}

float VHModAskUnitOpacity(const VHUnit* const unit, const float opacity)
{
    if (!VHModHasHandlers(kVHModEventUnitOpacity))
        return opacity;
    // Drawing is this machine's own affair, so the handlers run marked as outside the simulation.
    const VHModOutsideSimulation outside;
    // The opacity is widened to a double for Run and narrowed again for each native handler; a
    // float survives that trip unchanged, so with handlers that leave it alone the caller gets
    // exactly the value it passed.
    const double asked = Run(
        kVHModEventUnitOpacity, 2, static_cast<double>(opacity),
        [&](Arguments& arguments) { arguments.Unit(unit).Number(static_cast<double>(opacity)); },
        [&](void* const native, const double answer) {
            return static_cast<double>(
                As<float (*)(const VHUnit*, float)>(native)(unit, static_cast<float>(answer)));
        });
    return static_cast<float>(asked);
}

void VHModAnnounceCommandButtons(void* const mainGroup, const VHUnit* const unit)
{
    if (!VHModHasHandlers(kVHModEventCommandButtons))
        return;
    const VHModOutsideSimulation outside;
    Run(
        kVHModEventCommandButtons, 0, 0.0, [&](Arguments& arguments) { arguments.Unit(unit); },
        [&](void* const native, const double answer) {
            // The group is handed to native handlers alone, ahead of the unit; scripts get the
            // unit and nothing to place a button on.
            As<void (*)(void*, const VHUnit*)>(native)(mainGroup, unit);
            return answer;
        });
}

bool VHModAskCanAfford(VHPlayer* const player, VHTechTreeNode* const node, const int64_t unitClass,
                       const float scale, const int64_t count, const bool oneResource,
                       const bool affordable)
{
    if (!VHModHasHandlers(kVHModEventCanAfford))
        return affordable;
    const VHModOutsideSimulation outside;
    // Starts from the game's own verdict, which each handler may keep or overturn, with the last
    // one deciding. Native handlers get it as their final parameter, after the six values that
    // scripts get too.
    const double asked = Run(
        kVHModEventCanAfford, 3, affordable ? 1.0 : 0.0,
        [&](Arguments& arguments) {
            arguments.Player(player)
                .Whole(node != nullptr ? node->GetID() : 0)
                .Whole(unitClass)
                .Number(static_cast<double>(scale))
                .Whole(count)
                .Flag(oneResource);
        },
        [&](void* const native, const double answer) {
            return As<bool (*)(VHPlayer*, VHTechTreeNode*, int64_t, float, int64_t, bool, bool)>(
                       native)(player, node, unitClass, scale, count, oneResource, answer != 0.0)
                       ? 1.0
                       : 0.0;
        });
    return asked != 0.0;
}

bool VHModAskCanConvert(VHComplexUnit* const priest, VHComplexUnit* const target, bool& flag,
                        const bool convertible)
{
    if (!VHModHasHandlers(kVHModEventCanConvert))
        return convertible;
    const VHModOutsideSimulation outside;
    // Scripts are given the two units; the game's verdict goes with the call as the starting
    // answer, 1.0 or 0.0.
    const double asked = Run(
        kVHModEventCanConvert, 3, convertible ? 1.0 : 0.0,
        [&](Arguments& arguments) { arguments.Unit(priest).Unit(target); },
        [&](void* const native, const double answer) {
            // `flag` is passed by reference and to native handlers alone: what one writes there is
            // seen by the next native handler and by the caller, whatever the answer is.
            return As<bool (*)(VHComplexUnit*, VHComplexUnit*, bool&, bool)>(native)(
                       priest, target, flag, answer != 0.0)
                       ? 1.0
                       : 0.0;
        });
    return asked != 0.0;
}

void VHModAnnounceUnitActionChanging(VHComplexUnit* const unit, const int64_t action,
                                     const int64_t newAction)
{
    if (!IsAnnounced(kVHModEventUnitActionChanging))
        return;
    // Both action numbers go to the handlers as they are, and nothing is taken back from them: a
    // handler can watch the change here but not refuse it.
    Run(
        kVHModEventUnitActionChanging, 0, 0.0,
        [&](Arguments& arguments) { arguments.Unit(unit).Whole(action).Whole(newAction); },
        [&](void* const native, const double answer) {
            As<void (*)(VHComplexUnit*, int64_t, int64_t)>(native)(unit, action, newAction);
            return answer;
        });
}

void VHModAnnounceEditorGamePageMade(void* const page, void* const form, uint64_t& counter,
                                     void* const place)
{
    if (!VHModHasHandlers(kVHModEventEditorGamePageMade))
        return;
    Run(
        kVHModEventEditorGamePageMade, 0, 0.0, [](Arguments&) {},
        [&](void* const native, const double answer) {
            // `counter` is a reference, so a handler that raises it passes the new value on to the
            // next handler and back to the caller. All four values are for native handlers;
            // scripts get no arguments.
            As<void (*)(void*, void*, uint64_t&, void*)>(native)(page, form, counter, place);
            return answer;
        });
}

void VHModAnnounceEditorGamePageLoaded(void* const page)
{
    AnnouncePage(kVHModEventEditorGamePageLoaded, page);
}

void VHModAnnounceEditorGamePageSaved(void* const page)
{
    AnnouncePage(kVHModEventEditorGamePageSaved, page);
}

void VHModAnnounceEditorGamePageClosed(void* const page)
{
    AnnouncePage(kVHModEventEditorGamePageClosed, page);
}
