// The mod events: the table of events, handlers in the load order of their mods, announcements
// and questions reaching script and native handlers with their arguments, answers passed from
// handler to handler, the events held back while a saved game loads, the world clears or the
// editor is open, and the count of the test hook's announcement.
#include "VHModEvents.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "VHGameLayerHost.h"
#include "VHModManager.h"
#include "VHModRunningMods.h"
#include "VHWorld.h"

// The mod record under a name of its own: the seam's installed-host function VHMod(), whose event
// numbers the table is checked against, hides the record's name.
using ModRecord = VHMod;

#include "VHModHost.h"

namespace {

// The game layer as the events read it: loading a saved game, and the editor open.
class EventGameLayer : public VHGameLayerHost
{
public:
    bool IsLoadingSavedGame() override { return mLoading; }
    bool IsEditorOpen() override { return mEditor; }

    // Both flags start false, so nothing is held back until a test raises one; a test lowers its
    // flag again before the next thing it checks.
    bool mLoading = false;
    bool mEditor = false;
};

// Runs each test against script mods with a game layer the test controls. The fixture lends its
// own mGameLayer to the global host pointer and takes it back in TearDown, so no pointer to a
// destroyed fixture stays behind.
class VHModEventsTest : public VHModRunningMods
{
protected:
    void SetUp() override
    {
        VHModRunningMods::SetUp();
        VHSetGameLayerHost(&mGameLayer);
    }
    void TearDown() override
    {
        VHSetGameLayerHost(nullptr);
        // This flag is a global that outlives the fixture; left raised, it would hold back
        // removals announced by the tests that follow.
        gWorldClearing = false;
        VHModRunningMods::TearDown();
    }

    const ModRecord& Mod(const std::string& folder, const std::string& script)
    {
        return AddMod(folder, script);
    }
    // Runs the mod's scripts, which is when their vh.on calls register handlers. Adding a mod and
    // starting it are separate steps so that a test can choose the order of registration. A failed
    // assertion here leaves only this helper, not the calling test.
    void Start(const ModRecord& mod)
    {
        std::string error;
        int64_t count = 0;
        ASSERT_TRUE(VHModRunScripts(mod, error, count)) << error;
    }

    EventGameLayer mGameLayer;
};

// A script that logs every event with its arguments (and answers nothing).
std::string RecordingScript()
{
    // The Lua function record returns a closure that keeps the event's name. select('#', ...)
    // counts nil arguments too, so a call with two null units logs "nil nil" rather than a
    // shortened line. Because the closure returns nothing, a question keeps the answer it was
    // asked with.
    std::string script = "local function record(name)\n"
                         "  return function(...)\n"
                         "    local t = {name}\n"
                         "    for i = 1, select('#', ...) do t[#t + 1] = tostring((select(i, ...)))"
                         " end\n"
                         "    vh.log(table.concat(t, ' '))\n"
                         "  end\n"
                         "end\n";
    // Registration follows the table itself, so a new row is recorded without a change here. The
    // row unit_placed gives vh.on('unit_placed', record('unit_placed')).
    for (long i = 0; i < kVHModEventTableSize; ++i)
        script += std::string("vh.on('") + kModEvents[i].mName + "', record('" +
                  kModEvents[i].mName + "'))\n";
    return script;
}

// One event together with the call that raises it and the single log line that must come of it.
struct EventCase
{
    long mEvent;
    const char* mName;
    // A plain function pointer, so the lambdas stored here can't capture; whatever they share must
    // be static or a constant.
    void (*mCall)();
    const char* mLine; // what the recording handler logs
};

TEST_F(VHModEventsTest, TheTableHasOneRowPerEventOfTheSeamInItsOrder)
{
    // The expected numbers and names are written out by hand rather than read from the table, so a
    // moved or renamed row shows up as a difference.
    const std::vector<std::pair<long, const char*>> rows = {
        {kVHModEventUnitPlaced, "unit_placed"},
        {kVHModEventUnitCompleted, "unit_completed"},
        {kVHModEventUnitRemoved, "unit_removed"},
        {kVHModEventUnitKilled, "unit_killed"},
        {kVHModEventUnitDamaged, "unit_damaged"},
        {kVHModEventUnitConverted, "unit_converted"},
        {kVHModEventUnitActionChanged, "unit_action_changed"},
        {kVHModEventResearchQueued, "research_queued"},
        {kVHModEventResearchCancelled, "research_cancelled"},
        {kVHModEventResearchCompleted, "research_completed"},
        {kVHModEventEpochAdvanced, "epoch_advanced"},
        {kVHModEventShotFired, "shot_fired"},
        {kVHModEventProjectileHit, "projectile_hit"},
        {kVHModEventCargoLoaded, "cargo_loaded"},
        {kVHModEventCargoUnloaded, "cargo_unloaded"},
        {kVHModEventPlayersCreated, "players_created"},
        {kVHModEventCivilizationApplied, "civilization_applied"},
        {kVHModEventPlayerTick, "player_tick"},
        {kVHModEventDamageDealt, "damage_dealt"},
        {kVHModEventConversionChance, "conversion_chance"},
        {kVHModEventTechCost, "tech_cost"},
        {kVHModEventPayment, "payment"},
        {kVHModEventUnitOpacity, "unit_opacity"},
        {kVHModEventCommandButtons, "command_buttons"},
        {kVHModEventCanAfford, "can_afford"},
        {kVHModEventCanConvert, "can_convert"},
        {kVHModEventUnitActionChanging, "unit_action_changing"},
        {kVHModEventEditorGamePageMade, "editor_game_page_made"},
        {kVHModEventEditorGamePageLoaded, "editor_game_page_loaded"},
        {kVHModEventEditorGamePageSaved, "editor_game_page_saved"},
        {kVHModEventEditorGamePageClosed, "editor_game_page_closed"},
        {kVHModEventTriggerFired, "trigger_fired"},
    };
    // The events that take an answer back. Their argument text must contain " -> ", and the text
    // of the other rows must not.
    const std::set<std::string> questions = {"damage_dealt", "conversion_chance", "tech_cost",
                                             "payment",      "unit_opacity",      "can_afford",
                                             "can_convert"};
    // The count is asserted before the loop: an event added to the seam without a row here stops
    // the test at once.
    ASSERT_EQ(static_cast<long>(rows.size()), kVHModEventCount);
    for (const auto& [number, name] : rows) {
        SCOPED_TRACE(name);
        // Indexing by the event's number proves the order: a row in the wrong place would show
        // another event's name. The next check goes the opposite way, from name to number.
        EXPECT_STREQ(kModEvents[number].mName, name);
        EXPECT_EQ(VHModEventNumber(name), number);
        EXPECT_NE(kModEvents[number].mDescription[0], '\0');
        const std::string arguments = kModEvents[number].mArguments;
        const bool question = questions.count(name) != 0;
        EXPECT_EQ(arguments.find(" -> ") != std::string::npos, question);
    }
    EXPECT_EQ(VHModFindEvent("Unit_Placed"), nullptr) << "names are compared exactly";
    // A null name finds no row, just like an unknown one.
    EXPECT_EQ(VHModFindEvent(nullptr), nullptr);
}

TEST_F(VHModEventsTest, EveryEventReachesAScriptHandlerWithItsArguments)
{
    Start(Mod("A", RecordingScript()));
    // Static so that the lambda for can_convert can name it without a capture. Its value is not
    // part of the logged line.
    static bool sFlag = false;
    const std::vector<EventCase> cases = {
        {kVHModEventUnitPlaced, "unit_placed", [] { VHModAnnounceUnitPlaced(nullptr); },
         "A: unit_placed nil"},
        {kVHModEventUnitCompleted, "unit_completed", [] { VHModAnnounceUnitCompleted(nullptr); },
         "A: unit_completed nil"},
        {kVHModEventUnitRemoved, "unit_removed", [] { VHModAnnounceUnitRemoved(nullptr); },
         "A: unit_removed nil"},
        {kVHModEventUnitKilled, "unit_killed", [] { VHModAnnounceUnitKilled(nullptr, nullptr); },
         "A: unit_killed nil nil"},
        {kVHModEventUnitDamaged, "unit_damaged",
         [] { VHModAnnounceUnitDamaged(nullptr, nullptr, 12); }, "A: unit_damaged nil nil 12"},
        {kVHModEventUnitConverted, "unit_converted",
         [] { VHModAnnounceUnitConverted(nullptr, nullptr); }, "A: unit_converted nil nil"},
        {kVHModEventUnitActionChanged, "unit_action_changed",
         [] { VHModAnnounceUnitActionChanged(nullptr, 7); }, "A: unit_action_changed nil 7"},
        {kVHModEventResearchQueued, "research_queued",
         [] { VHModAnnounceResearchQueued(nullptr, 301); }, "A: research_queued nil 301"},
        {kVHModEventResearchCancelled, "research_cancelled",
         [] { VHModAnnounceResearchCancelled(nullptr, 302); }, "A: research_cancelled nil 302"},
        {kVHModEventResearchCompleted, "research_completed",
         [] { VHModAnnounceResearchCompleted(nullptr, 303); }, "A: research_completed nil 303"},
        {kVHModEventEpochAdvanced, "epoch_advanced", [] { VHModAnnounceEpochAdvanced(nullptr, 4); },
         "A: epoch_advanced nil 4"},
        {kVHModEventShotFired, "shot_fired", [] { VHModAnnounceShotFired(nullptr, nullptr); },
         "A: shot_fired nil nil"},
        {kVHModEventProjectileHit, "projectile_hit", [] { VHModAnnounceProjectileHit(nullptr); },
         "A: projectile_hit nil"},
        {kVHModEventCargoLoaded, "cargo_loaded", [] { VHModAnnounceCargoLoaded(nullptr, nullptr); },
         "A: cargo_loaded nil nil"},
        {kVHModEventCargoUnloaded, "cargo_unloaded",
         [] { VHModAnnounceCargoUnloaded(nullptr, nullptr); }, "A: cargo_unloaded nil nil"},
        {kVHModEventPlayersCreated, "players_created", [] { VHModAnnouncePlayersCreated(); },
         "A: players_created"},
        {kVHModEventCivilizationApplied, "civilization_applied",
         [] { VHModAnnounceCivilizationApplied(nullptr); }, "A: civilization_applied nil"},
        {kVHModEventDamageDealt, "damage_dealt",
         [] { EXPECT_EQ(VHModAskDamageDealt(nullptr, nullptr, 40), 40); },
         "A: damage_dealt nil nil 40 40"},
        {kVHModEventConversionChance, "conversion_chance",
         [] { EXPECT_EQ(VHModAskConversionChance(nullptr, nullptr, 0.25), 0.25); },
         "A: conversion_chance nil nil 0.25 0.25"},
        {kVHModEventTechCost, "tech_cost",
         [] { EXPECT_EQ(VHModAskTechCost(nullptr, 2, 9, 150), 150); },
         "A: tech_cost nil 0 2 150 150"},
        {kVHModEventPayment, "payment",
         [] { EXPECT_TRUE(VHModAskPayment(nullptr, nullptr, 9, 0.5f)); },
         "A: payment nil 0 9 0.5 true true"},
        {kVHModEventUnitOpacity, "unit_opacity",
         [] { EXPECT_EQ(VHModAskUnitOpacity(nullptr, 0.75f), 0.75f); },
         "A: unit_opacity nil 0.75 0.75"},
        {kVHModEventCommandButtons, "command_buttons",
         [] { VHModAnnounceCommandButtons(nullptr, nullptr); }, "A: command_buttons nil"},
        {kVHModEventCanAfford, "can_afford",
         [] { EXPECT_FALSE(VHModAskCanAfford(nullptr, nullptr, 9, 1.0f, 3, true, false)); },
         "A: can_afford nil 0 9 1.0 3 true false"},
        {kVHModEventCanConvert, "can_convert",
         [] { EXPECT_TRUE(VHModAskCanConvert(nullptr, nullptr, sFlag, true)); },
         "A: can_convert nil nil true"},
        {kVHModEventUnitActionChanging, "unit_action_changing",
         [] { VHModAnnounceUnitActionChanging(nullptr, 0, 5); }, "A: unit_action_changing nil 0 5"},
        {kVHModEventEditorGamePageMade, "editor_game_page_made",
         [] {
             // The call needs a variable it can refer to. The script is told nothing of the page
             // or the counter, so only the event's name is logged.
             uint64_t counter = 3;
             VHModAnnounceEditorGamePageMade(nullptr, nullptr, counter, nullptr);
         },
         "A: editor_game_page_made"},
        {kVHModEventEditorGamePageLoaded, "editor_game_page_loaded",
         [] { VHModAnnounceEditorGamePageLoaded(nullptr); }, "A: editor_game_page_loaded"},
        {kVHModEventEditorGamePageSaved, "editor_game_page_saved",
         [] { VHModAnnounceEditorGamePageSaved(nullptr); }, "A: editor_game_page_saved"},
        {kVHModEventEditorGamePageClosed, "editor_game_page_closed",
         [] { VHModAnnounceEditorGamePageClosed(nullptr); }, "A: editor_game_page_closed"},
        {kVHModEventTriggerFired, "trigger_fired", [] { VHModAnnounceTriggerFired(1); },
         "A: trigger_fired 1"},
    };
    // player_tick goes to the players of the world, of which the test has none.
    std::set<long> covered{kVHModEventPlayerTick};
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.mName);
        // A set, so two cases for one event count once and can't hide an event without a case.
        covered.insert(c.mEvent);
        // Checked before the call, so that a missing registration is told apart from an
        // announcement that did not arrive.
        EXPECT_TRUE(VHModHasHandlers(c.mEvent));
        const size_t before = LogLines().size();
        c.mCall();
        // The whole list is compared, so an event that reaches the handler twice fails as well.
        // For a question the last word is the answer so far: damage_dealt asked with 40 logs the
        // damage 40 and then the answer 40.
        EXPECT_EQ(LinesFrom(before), std::vector<std::string>{c.mLine});
    }
    // The 31 cases and player_tick make 32 events; a row added to the table without a case here
    // breaks the equality.
    EXPECT_EQ(static_cast<long>(covered.size()), kVHModEventTableSize);
}

TEST_F(VHModEventsTest, HandlersRunInTheLoadOrderOfTheirModsAndOneModsInRegistrationOrder)
{
    // A has no script of its own and is added first only to take the first place in the load
    // order.
    const ModRecord& first = Mod("A", "");
    const ModRecord& second = Mod("B", "vh.on('unit_placed', function() vh.log('B one') end)\n"
                                       "vh.on('unit_placed', function() vh.log('B two') end)\n");
    Start(second);
    static std::vector<std::string> sNatives;
    // The static list outlives a run of the test, so it is emptied in case the tests are repeated
    // in one process.
    sNatives.clear();
    // The handler is passed on as a void pointer, so the compiler can't check its signature. It
    // has to match the arguments of the event it is registered for, here one unit.
    void (*const native)(VHUnit*) = [](VHUnit*) { sNatives.push_back("A native"); };
    // A's module registers after B's scripts ran, yet A stands first in the load order.
    ASSERT_TRUE(VHModAddHandler(first, "unit_placed", reinterpret_cast<void*>(native), nullptr, 0));
    // An unknown event is refused with false and adds nothing, which is why the count below is
    // three: one native handler and two script handlers.
    EXPECT_FALSE(
        VHModAddHandler(first, "no_such_event", reinterpret_cast<void*>(native), nullptr, 0));
    ASSERT_EQ(gModHandlers[kVHModEventUnitPlaced].size(), 3u);
    // Position 0 shows that the handler was inserted by load order, not appended after B's two.
    EXPECT_EQ(gModHandlers[kVHModEventUnitPlaced][0].mModID, "id.A");
    const size_t before = LogLines().size();
    VHModAnnounceUnitPlaced(nullptr);
    EXPECT_EQ(sNatives, std::vector<std::string>{"A native"});
    // Within one mod the order of the vh.on calls is kept.
    EXPECT_EQ(LinesFrom(before), (std::vector<std::string>{"B: B one", "B: B two"}));

    // Drops the handlers of one mod, native ones included, and leaves B's two in place.
    VHModDropHandlers("ID.a");
    EXPECT_EQ(gModHandlers[kVHModEventUnitPlaced].size(), 2u) << "Ids compare without case";
    // Registered again so that the next call has both kinds before it: it must remove B's two
    // script handlers and keep this native one.
    ASSERT_TRUE(VHModAddHandler(first, "unit_placed", reinterpret_cast<void*>(native), nullptr, 0));
    VHModDropScriptHandlers();
    ASSERT_EQ(gModHandlers[kVHModEventUnitPlaced].size(), 1u);
    EXPECT_NE(gModHandlers[kVHModEventUnitPlaced][0].mNative, nullptr);
}

// Each handler of a question gets the original arguments and the answer so far, and what it
// returns becomes the answer for the next. A return of the wrong type is logged and leaves the
// answer as it was.
TEST_F(VHModEventsTest, AQuestionsAnswerPassesFromHandlerToHandlerAndAWrongAnswerIsSkipped)
{
    const ModRecord& first = Mod("A", "");
    Mod("B", "vh.on('damage_dealt', function(u, t, d, so_far) return so_far + 1 end)\n"
             "vh.on('damage_dealt', function(u, t, d, so_far) return 'lots' end)\n"
             "vh.on('damage_dealt', function(u, t, d, so_far) vh.log(d, so_far) end)\n"
             "vh.on('can_afford', function(...) return true end)\n");
    // Mods are appended to the running list as they are added, so the last one is B.
    Start(gModManager.mRunning.back());
    int64_t (*const twice)(VHComplexUnit*, VHUnit*, int64_t) =
        [](VHComplexUnit*, VHUnit*, const int64_t damage) { return damage * 2; };
    bool (*const never)(VHPlayer*, VHTechTreeNode*, int64_t, float, int64_t, bool, bool) =
        [](VHPlayer*, VHTechTreeNode*, int64_t, float, int64_t, bool, bool) { return false; };
    // Registered after B's scripts, yet run before them because A loads first: 10 * 2 + 1 = 21.
    // Run in the order of registration, it would give (10 + 1) * 2 = 22.
    ASSERT_TRUE(VHModAddHandler(first, "damage_dealt", reinterpret_cast<void*>(twice), nullptr, 0));
    ASSERT_TRUE(VHModAddHandler(first, "can_afford", reinterpret_cast<void*>(never), nullptr, 0));

    const size_t before = LogLines().size();
    // The steps are 20 from the native handler, 21 from B's first, 'lots' skipped, and no answer
    // from B's third, so 21 stands.
    EXPECT_EQ(VHModAskDamageDealt(nullptr, nullptr, 10), 21);
    // The third handler logs 10 and 21: the damage argument stays the original, and only the
    // running answer changes. vh.log puts a tab between its arguments.
    EXPECT_EQ(LinesFrom(before),
              (std::vector<std::string>{"B: its handler of damage_dealt failed: it answered "
                                        "something that is not a whole number",
                                        "B: 10\t21"}));
    EXPECT_TRUE(VHModAskCanAfford(nullptr, nullptr, 0, 1.0f, 1, false, false))
        << "a later script's yes follows the native's no";
}

TEST_F(VHModEventsTest, AnnouncementsWaitWhileASavedGameLoadsTheWorldClearsOrTheEditorIsOpen)
{
    Start(Mod("A", RecordingScript()));
    size_t before = LogLines().size();
    // From here the two announcements leave no line, while the two questions and the page event
    // do.
    mGameLayer.mLoading = true;
    VHModAnnounceUnitPlaced(nullptr);
    VHModAnnouncePlayersCreated();
    // A question can't be put off, since its caller needs the answer at once; the recording
    // handler gives none, so 5 comes back.
    EXPECT_EQ(VHModAskDamageDealt(nullptr, nullptr, 5), 5);
    EXPECT_EQ(VHModAskTechCost(nullptr, 1, 0, 9), 9);
    VHModAnnounceEditorGamePageLoaded(nullptr);
    EXPECT_EQ(LinesFrom(before),
              (std::vector<std::string>{"A: damage_dealt nil nil 5 5", "A: tech_cost nil 0 1 9 9",
                                        "A: editor_game_page_loaded"}))
        << "questions and the editor's page events still reach the handlers";
    mGameLayer.mLoading = false;

    // A new starting point, so that the lines of the loading part are not counted again.
    before = LogLines().size();
    gWorldClearing = true;
    // While the world clears, the removal is held back but the placing still gets through. The
    // open editor then holds back civilization_applied.
    VHModAnnounceUnitRemoved(nullptr);
    VHModAnnounceUnitPlaced(nullptr);
    gWorldClearing = false;
    mGameLayer.mEditor = true;
    VHModAnnounceCivilizationApplied(nullptr);
    mGameLayer.mEditor = false;
    // Neither held event turns up after its flag is lowered: they are dropped, not queued for
    // later.
    EXPECT_EQ(LinesFrom(before), std::vector<std::string>{"A: unit_placed nil"});
}

// Firing by name has no arguments to hand over, so an event that takes some is turned down even
// though it has a handler.
TEST_F(VHModEventsTest, FiringByNameRunsOnlyEventsWithoutArguments)
{
    const ModRecord& mod = Mod("A", "vh.on('players_created', function() vh.log('one') end)\n"
                                    "vh.on('players_created', function() vh.log('two') end)\n"
                                    "vh.on('unit_placed', function() vh.log('placed') end)\n");
    Start(mod);
    static int sNativeRuns = 0;
    void (*const native)() = [] { ++sNativeRuns; };
    ASSERT_TRUE(
        VHModAddHandler(mod, "players_created", reinterpret_cast<void*>(native), nullptr, 0));
    const size_t before = LogLines().size();
    // An event with arguments and an unknown name both give 0, so the result does not tell them
    // apart.
    EXPECT_EQ(VHModFireEvent("unit_placed"), 0u);
    EXPECT_EQ(VHModFireEvent("no_event"), 0u);
    // The result counts the handlers run, two from the script and one native.
    EXPECT_EQ(VHModFireEvent("players_created"), 3u);
    EXPECT_EQ(sNativeRuns, 1);
    EXPECT_EQ(LinesFrom(before), (std::vector<std::string>{"A: one", "A: two"}));
}

// The mark for being outside the simulation is kept per thread and undone by the end of a scope,
// so a handler that raises an error must not leave it set.
TEST_F(VHModEventsTest, TheOutsideCountIsPerThreadAndRestoredWhenAHandlerFails)
{
    Start(Mod("A", "vh.on('tech_cost', function() error('broken') end)\n"
                   "vh.on('unit_opacity', function() error('broken') end)\n"));
    // Both handlers fail, so each question returns the value it was asked with.
    EXPECT_EQ(VHModAskTechCost(nullptr, 1, 0, 9), 9);
    EXPECT_EQ(VHModAskUnitOpacity(nullptr, 0.5f), 0.5f);
    // Had one of the failing handlers left the count raised, this would be true.
    EXPECT_FALSE(VHModIsOutsideSimulation());
    {
        const VHModOutsideSimulation outside;
        EXPECT_TRUE(VHModIsOutsideSimulation());
        // Starts as true, so the check below passes only if the thread really wrote false.
        bool other = true;
        // The join comes before the read of other, so the thread has finished writing to it, and
        // the captured local outlives the thread.
        std::thread([&] { other = VHModIsOutsideSimulation(); }).join();
        EXPECT_FALSE(other);
    }
    // The destructor at the end of the block has taken the mark back.
    EXPECT_FALSE(VHModIsOutsideSimulation());
    // Of these two questions, can_convert is also asked by the simulation, while unit_opacity is
    // not.
    EXPECT_TRUE(VHModIsAskedBySimulationToo("can_convert"));
    EXPECT_FALSE(VHModIsAskedBySimulationToo("unit_opacity"));
}

// A handler that keeps failing must not flood the log, and each question it fails still returns
// its own value.
TEST_F(VHModEventsTest, AFailingHandlerIsLoggedTenTimesThenCounted)
{
    // Level 0 makes Lua's error leave out the position in the script, so the logged message is
    // exactly "no".
    Start(Mod("A", "vh.on('damage_dealt', function() error('no', 0) end)\n"));
    const size_t before = LogLines().size();
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(VHModAskDamageDealt(nullptr, nullptr, 4), 4);
    // Of the 13 failures the first ten are logged in full, the eleventh logs the notice and the
    // last two log nothing, which makes 11 lines.
    std::vector<std::string> expected(10, "A: its handler of damage_dealt failed: no");
    expected.push_back("A: its handler of damage_dealt failed again; its further failures are "
                       "counted, not logged");
    EXPECT_EQ(LinesFrom(before), expected);
}

} // namespace
