// The click on the map as a table over the fixture world: each row a selection, what lies under
// the pointer, the modifiers and the one message the click sends (or none), with the marker it
// shows; then the left click, the transports and the send-once rule.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "VHAMouseClick.h"
#include "VHDoppelganger.h"
#include "VHMAirportOrders.h"
#include "VHMEconomyOrders.h"
#include "VHMMovementOrders.h"
#include "VHMSelectionMessages.h"
#include "VHMTransportOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHTile.h"
#include "VHUnitSetManager.h"

namespace {

using VHDbDataRoot::kFixtureAirplane;
using VHDbDataRoot::kFixtureAirport;
using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureFarmDropSite;
using VHDbDataRoot::kFixtureGoldMine;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureLandTransport;
using VHDbDataRoot::kFixturePriest;
using VHDbDataRoot::kFixtureSoldier;
using VHDbDataRoot::kFixtureTownCentre;
using VHDbDataRoot::kFixtureTree;

// The world of the clicks: the order world with transports and aircraft, a map view and a
// recording communications object; every unit gets a name for the descriptions.
class ClickScene
{
public:
    // The local player sees the whole map and, as in a game, is at war with nature.
    ClickScene() : mWorld(32, true, true)
    {
        // Player 0 owns the trees and mines of the rows. Being at war with it means that a click
        // on a mine must be told apart from a click on an enemy to attack.
        mWorld.mWorld.mPlayers[1]->mEnemies.insert(0);
        // Nothing is fogged until a row calls Fog, which switches this off again.
        mWorld.mWorld.mPlayers[1]->mWorldVisible = true;
    }
    ~ClickScene()
    {
        for (VHDoppelganger* const memory : mMemories) {
            // Each memory leaves its tile before it is deleted, otherwise the tile would keep a
            // pointer to freed storage. The tile is read from the memory before Clear.
            static_cast<VHTile*>(memory->mTile)->RemoveDoppelganger(memory);
            memory->Clear();
            delete memory;
        }
        mComms.Clear();
        // The selection lets go of its units before the world that holds them is destroyed.
        mWorld.Player(1)->mSyncedSelection->Clear();
        // The set manager is global; without this the sets made by MakeHealer would still be there
        // for the next scene.
        gUnitSetManager.Clear();
    }

    VHComplexUnit* Unit(const char* name, long type, long player, long x, long y)
    {
        VHComplexUnit* const unit = mWorld.Unit(type, player, x, y);
        // Messages carry ids, so the name is filed under the id in the 32-bit form that Name looks
        // up.
        mNames[static_cast<uint32_t>(unit->mUnitID)] = name;
        return unit;
    }
    VHUnit* Simple(const char* name, long type, long player, long x, long y)
    {
        VHUnit* const unit = mWorld.Simple(type, player, x, y);
        mNames[static_cast<uint32_t>(unit->mUnitID)] = name;
        return unit;
    }
    // The local player keeps its memories: the tile of a test coordinate is explored, not seen.
    void Fog(long x, long y)
    {
        VHPlayer* const local = mWorld.Player(1);
        // Sight counts for single tiles matter only once the whole map is no longer visible to the
        // player.
        local->mWorldVisible = false;
        local->mSaveVisMap = true;
        VHTile* const tile = mWorld.mWorld.mWorld.GetMap()->GetTileAtLocation(
            VHOrderTest::OrderWorld::Tile(x), VHOrderTest::OrderWorld::Tile(y));
        tile->SetSightCount(1, kRTSSightExplored);
        // Remember places its memories on this tile, so a row must call Fog first.
        mFogged = tile;
    }
    // A memory of a unit that the local player keeps on the fogged tile.
    void Remember(VHUnit* unit)
    {
        VHDoppelganger* const memory = new VHDoppelganger();
        // The memory goes to the fogged tile wherever the unit really stands. A unit at (9, 9) can
        // therefore be remembered at (5, 5).
        memory->Initialize(unit, mWorld.Player(1), mFogged);
        mFogged->AddDoppelganger(memory);
        mMemories.push_back(memory);
    }
    void Select(const std::vector<VHComplexUnit*>& units)
    {
        VHSelectedGroup* const selection = mWorld.Player(1)->mSyncedSelection;
        // Each call replaces the selection, and the units keep the order of the list; the first is
        // the one a rally message names as its rallier.
        selection->Clear();
        for (VHComplexUnit* const unit : units)
            selection->AddUnit(unit, false);
    }
    // The pointer over a unit (null: over the ground) at a test tile.
    void PointAt(VHUnit* unit, float x, float y)
    {
        // The picked unit and the ground point are set independently. A row can point away from
        // the unit's position to show which of the two an order uses.
        mView.mPicked = unit;
        mView.mGround =
            GE3DPoint(VHOrderTest::OrderWorld::At(x), VHOrderTest::OrderWorld::At(y), 0.0f);
    }
    // The right-button release at the pointer, then the action pass.
    void Click(unsigned long modifiers = 0, bool valid = true, bool dragged = false)
    {
        // The one dragged argument sets both flags of Execute, so a row describes either a plain
        // click or a complete facing drag.
        mClick->Execute(mView.mGround.x, mView.mGround.y, valid, modifiers, dragged, 0.25f,
                        dragged);
        mClick->Virtual4();
    }

    std::string Name(uint32_t id) const
    {
        // The id -1, meaning no unit, has this value once it is cast to 32 bits.
        if (id == 0xFFFFFFFFu)
            return "-1";
        const auto found = mNames.find(id);
        // An id without a name gives "?", so an order for an unexpected unit fails the comparison
        // instead of passing unnoticed.
        return found != mNames.end() ? found->second : "?";
    }
    std::string Point(float x, float y) const
    {
        // Takes off the test world's shift of 20 and keeps one decimal as a whole number: 24.5
        // becomes 45, and 20.25 becomes 2 because 2.5 is cut off.
        return "(" + std::to_string(static_cast<int>((x - 20.0f) * 10.0f)) + "," +
               std::to_string(static_cast<int>((y - 20.0f) * 10.0f)) + ")";
    }
    // The messages sent, each as its label and the fields that the rules decide.
    std::string Sent() const
    {
        std::string text;
        for (NEMessage* const input : mComms.mMessages) {
            // Several messages are joined into one text, so a second message breaks the comparison
            // with a row that expects one, and no message gives the empty text.
            if (!text.empty())
                text += "; ";
            text += Describe(input);
        }
        return text;
    }
    std::string Describe(NEMessage* input) const
    {
        VHMessage* const message = VHMessage::FromInput(input);
        std::string text = message->GetMessageLabel();
        // The first cast that fits returns, so a class has to be tried before any base class of it
        // further down.
        if (auto* m = dynamic_cast<VHMPathTo*>(message))
            return text + " " + Point(m->mX, m->mY) + " forced" + std::to_string(m->mForcedMove) +
                   " face" + std::to_string(m->mShouldFace) + " q" + std::to_string(m->mQueue) +
                   " group" + std::to_string(m->mUseGroupMovement);
        if (auto* m = dynamic_cast<VHMAttackUnit*>(message))
            return text + " " + Name(m->mTargetID) + " q" + std::to_string(m->mQueue);
        if (auto* m = dynamic_cast<VHMTargetOrder*>(message))
            return text + " " + Name(m->mTargetID) + " q" + std::to_string(m->mQueue);
        if (auto* m = dynamic_cast<VHMSetRallyGoal*>(message))
            return text + " " + Point(m->mX, m->mY) + " " +
                   Name(static_cast<uint32_t>(m->mTargetID)) + " " +
                   Name(static_cast<uint32_t>(m->mRallierID)) + " q" + std::to_string(m->mAppend);
        // The target is the transport and the passenger a single unit, or -1 when the whole
        // selection boards.
        if (auto* m = dynamic_cast<VHMLoadTransport*>(message))
            return text + " " + Name(m->mTargetID) + " " + Name(m->mPassengerID);
        if (auto* m = dynamic_cast<VHMReturnToBase*>(message))
            return text + " " + Name(m->mTargetID);
        if (auto* m = dynamic_cast<VHMUnitSelectionMessage*>(message))
            return text + " " + Name(m->mUnitID);
        // A message of another class is described by its label alone, as with "Unselect All
        // Units".
        return text;
    }

    VHOrderTest::OrderWorld mWorld;
    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mComms;
    VHAMouseClick* mClick = new VHAMouseClick();
    std::map<uint32_t, std::string> mNames;
    VHTile* mFogged = nullptr;
    std::vector<VHDoppelganger*> mMemories;

    // Declared last and therefore destroyed first: the action is released while the communications
    // object, the view and the world are still there.
    struct Release
    {
        VHAMouseClick*& mClick;
        ~Release() { mClick->Dereference(); }
    } mRelease{mClick};
};

struct ClickRow
{
    // Also becomes the name of the test, so two rows must still differ once their blanks and signs
    // are replaced.
    const char* mRule;
    // Runs at the start of the test on a fresh scene, not when the table is built, when no world
    // exists yet.
    std::function<void(ClickScene&)> mSetUp;
    unsigned long mModifiers;
    bool mValid;
    bool mDragged;
    const char* mSent;
    long mMarker; // 0: none
};

// The priest heals soldiers: unit set 129 holds the priest, and its wonder set the soldiers.
void MakeHealer(VHComplexUnit* priest, VHComplexUnit* patient)
{
    // Index 129 must exist before it is filled; the sets in between stay null.
    gUnitSetManager.mSets.resize(130, nullptr);
    VHUnitSet* const healers = new VHUnitSet();
    healers->Init();
    healers->AddUnitType(static_cast<unsigned long>(kFixturePriest));
    gUnitSetManager.mSets[129] = healers;
    VHUnitSet* const healed = new VHUnitSet();
    healed->Init();
    healed->AddUnitType(static_cast<unsigned long>(kFixtureSoldier));
    gUnitSetManager.mSets[1] = healed;
    // The priest's class points at set 1, which lists the types it can heal. Set 129 makes the
    // priest a healer; both links are needed for a heal order.
    priest->mPlayerUnitClass->mWonderUnitSet = 1;
    // Half the maximum makes the patient hurt.
    patient->mHitPoints = patient->GetMaxHitPoints() / 2;
}

const std::vector<ClickRow>& Rows()
{
    // Built on the first call. The test registration asks for the size and the names before main
    // runs, when a plain global in another place might not be ready.
    static const std::vector<ClickRow> rows = {
        {"citizens on a tree gather it",
         [](ClickScene& s) {
             s.Select({s.Unit("citizen", kFixtureCitizen, 1, 0, 0),
                       s.Unit("citizen2", kFixtureCitizen, 1, 1, 0)});
             // The picked tree belongs to nature and is a resource, which for citizens means
             // gathering.
             s.PointAt(s.Simple("tree", kFixtureTree, 0, 4, 4), 4.5f, 4.5f);
         },
         0, true, false, "Gather Resource tree q0", kVHMarkerOnTarget},
        {"Shift queues the gathering",
         [](ClickScene& s) {
             // Differs from the first rule only by modifier 1, which changes q0 to q1.
             s.Select({s.Unit("citizen", kFixtureCitizen, 1, 0, 0)});
             s.PointAt(s.Simple("tree", kFixtureTree, 0, 4, 4), 4.5f, 4.5f);
         },
         1, true, false, "Gather Resource tree q1", kVHMarkerOnTarget},
        {"citizens over a forest tile with no unit picked gather its tree",
         [](ClickScene& s) {
             s.Select({s.Unit("citizen", kFixtureCitizen, 1, 0, 0)});
             s.Simple("tree", kFixtureTree, 0, 4, 4);
             // No unit is picked, so the tree has to be found through the tile under the ground
             // point.
             s.PointAt(nullptr, 4.5f, 4.5f);
         },
         0, true, false, "Gather Resource tree q0", kVHMarkerOnTarget},
        {"soldiers over a forest tile move there",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             s.Simple("tree", kFixtureTree, 0, 4, 4);
             // The same forest tile means nothing to soldiers: they get a move to the point, and
             // the marker goes to the ground.
             s.PointAt(nullptr, 4.5f, 4.5f);
         },
         0, true, false, "Path To (45,45) forced1 face0 q0 group0", kVHMarkerOnGround},
        {"soldiers on an enemy at war attack it",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             s.PointAt(s.Unit("enemy", kFixtureSoldier, 2, 5, 5), 5.5f, 5.5f);
         },
         0, true, false, "Attack Unit enemy q0", kVHMarkerOnTarget},
        {"an enemy without hit points is walked to",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             VHComplexUnit* const enemy = s.Unit("enemy", kFixtureSoldier, 2, 5, 5);
             // Without hit points the enemy is no target. The move goes to the exact pointer
             // position, (5.25, 5.75) shown as (52,57), not to the enemy's tile centre, which
             // would read (55,55).
             enemy->mHitPoints = 0;
             s.PointAt(enemy, 5.25f, 5.75f);
         },
         0, true, false, "Path To (52,57) forced1 face0 q0 group0", kVHMarkerOnGround},
        {"empty ground is a move, Ctrl makes it unforced",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             // Modifier 2 clears the forced flag and leaves the queue flag at 0.
             s.PointAt(nullptr, 7.5f, 3.5f);
         },
         2, true, false, "Path To (75,35) forced0 face0 q0 group0", kVHMarkerOnGround},
        {"off the map nothing is ordered",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             // The ground point is as usual; only the valid flag is false. That suppresses the
             // order but not the marker.
             s.PointAt(nullptr, 7.5f, 3.5f);
         },
         0, false, false, "", kVHMarkerOnGround},
        {"soldiers on a resource of nature walk to the point",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             // The mine is neither attacked nor gathered. The order is a plain move to the ground
             // point, yet the marker still counts the mine as the thing clicked.
             s.PointAt(s.Simple("mine", kFixtureGoldMine, 0, 6, 6), 6.25f, 6.25f);
         },
         0, true, false, "Path To (62,62) forced1 face0 q0 group0", kVHMarkerOnTarget},
        {"an air base on a resource of nature rallies its aircraft there",
         [](ClickScene& s) {
             s.Select({s.Unit("airport", kFixtureAirport, 1, 0, 0)});
             // The rally message carries both the ground point and the mine as its target, with
             // the airport as rallier.
             s.PointAt(s.Simple("mine", kFixtureGoldMine, 0, 6, 6), 6.25f, 6.25f);
         },
         1, true, false, "Set Rally Goal (62,62) mine airport q1", kVHMarkerOnTarget},
        {"a fogged enemy that the player remembers there is attacked",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             VHComplexUnit* const enemy = s.Unit("enemy", kFixtureSoldier, 2, 5, 5);
             s.Fog(5, 5);
             // The memory on the tile is of the picked enemy itself, so the attack goes to the
             // same id as it would without fog.
             s.Remember(enemy);
             s.PointAt(enemy, 5.5f, 5.5f);
         },
         0, true, false, "Attack Unit enemy q0", kVHMarkerOnTarget},
        {"a fogged unit gives way to the last unit remembered on its tile",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             VHComplexUnit* const enemy = s.Unit("enemy", kFixtureSoldier, 2, 5, 5);
             s.Fog(5, 5);
             s.Remember(s.Unit("old", kFixtureSoldier, 2, 9, 9));
             // Added last, so it wins over both "old" and the enemy that was really picked. The
             // place where the two units stand now plays no part.
             s.Remember(s.Unit("older", kFixtureSoldier, 2, 8, 9));
             s.PointAt(enemy, 5.5f, 5.5f);
         },
         0, true, false, "Attack Unit older q0", kVHMarkerOnTarget},
        {"a fogged unit without a memory is no target",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             VHComplexUnit* const enemy = s.Unit("enemy", kFixtureSoldier, 2, 5, 5);
             s.Fog(5, 5);
             // The enemy is picked, but the player does not know of it. Order and marker both go
             // to the ground, so the click does not give the hidden unit away.
             s.PointAt(enemy, 5.5f, 5.5f);
         },
         0, true, false, "Path To (55,55) forced1 face0 q0 group0", kVHMarkerOnGround},
        {"a disabled target counts as none",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             VHComplexUnit* const enemy = s.Unit("enemy", kFixtureSoldier, 2, 5, 5);
             // The order ignores the unit and becomes a move, while the marker still shows on the
             // target; in the fogged case above it goes to the ground.
             enemy->mDisabled = true;
             s.PointAt(enemy, 5.5f, 5.5f);
         },
         0, true, false, "Path To (55,55) forced1 face0 q0 group0", kVHMarkerOnTarget},
        {"citizens repair an own damaged building",
         [](ClickScene& s) {
             s.Select({s.Unit("citizen", kFixtureCitizen, 1, 0, 0)});
             VHComplexUnit* const house = s.Unit("house", kFixtureHouse, 1, 6, 6);
             // The damage is what makes this a repair; the house is complete and belongs to the
             // player.
             house->mHitPoints = house->GetMaxHitPoints() / 2;
             s.PointAt(house, 6.5f, 6.5f);
         },
         0, true, false, "Repair Unit house q0", kVHMarkerOnTarget},
        {"citizens drop off at an own town centre",
         [](ClickScene& s) {
             s.Select({s.Unit("citizen", kFixtureCitizen, 1, 0, 0)});
             // The town centre is not damaged, so there is nothing to repair and the citizens
             // bring their load instead.
             s.PointAt(s.Unit("centre", kFixtureTownCentre, 1, 8, 8), 8.5f, 8.5f);
         },
         0, true, false, "Dropoff Resource centre q0", kVHMarkerOnTarget},
        {"citizens at an own food drop site go farming",
         [](ClickScene& s) {
             s.Select({s.Unit("citizen", kFixtureCitizen, 1, 0, 0)});
             // The food drop site has an order of its own, and Shift queues it like the others.
             s.PointAt(s.Unit("mill", kFixtureFarmDropSite, 1, 8, 8), 8.5f, 8.5f);
         },
         1, true, false, "Smart Farmers mill q1", kVHMarkerOnTarget},
        {"a priest heals an own hurt soldier",
         [](ClickScene& s) {
             VHComplexUnit* const priest = s.Unit("priest", kFixturePriest, 1, 0, 0);
             VHComplexUnit* const patient = s.Unit("patient", kFixtureSoldier, 1, 2, 2);
             // The unit sets must be in place before the click, which looks up whether the priest
             // can heal the patient.
             MakeHealer(priest, patient);
             s.Select({priest});
             s.PointAt(patient, 2.5f, 2.5f);
         },
         0, true, false, "Heal Unit patient q0", kVHMarkerOnTarget},
        {"an own unselected unit is walked to at its position",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             // The ground point is kept far from the unit on purpose: (35,45) is the centre of the
             // unit's tile (3, 4), while (95,95) would show that the pointer was used.
             s.PointAt(s.Unit("other", kFixtureSoldier, 1, 3, 4), 9.5f, 9.5f);
         },
         0, true, false, "Path To (35,45) forced1 face0 q0 group0", kVHMarkerOnTarget},
        {"a selected unit sends the group to the ground point",
         [](ClickScene& s) {
             VHComplexUnit* const soldier = s.Unit("soldier", kFixtureSoldier, 1, 0, 0);
             s.Select({soldier, s.Unit("soldier2", kFixtureSoldier, 1, 1, 0)});
             // The clicked unit is part of the group, so its own position, (5,5) in this notation,
             // is not the goal. The pointer's (0.25, 0.75) is, shown as (2,7).
             s.PointAt(soldier, 0.25f, 0.75f);
         },
         0, true, false, "Path To (2,7) forced1 face0 q0 group0", kVHMarkerOnTarget},
        {"soldiers board an own complete transport",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             // The transport is not selected, so it takes the whole selection and no single
             // passenger is named.
             s.PointAt(s.Unit("transport", kFixtureLandTransport, 1, 4, 4), 4.5f, 4.5f);
         },
         0, true, false, "Load Unit(s) Into Transport transport -1", kVHMarkerOnTarget},
        {"a selected transport loads the clicked unit",
         [](ClickScene& s) {
             s.Select({s.Unit("transport", kFixtureLandTransport, 1, 4, 4)});
             // The roles are reversed: the selected transport is the target of the message and the
             // clicked soldier its passenger.
             s.PointAt(s.Unit("soldier", kFixtureSoldier, 1, 0, 0), 0.5f, 0.5f);
         },
         0, true, false, "Load Unit(s) Into Transport transport soldier", kVHMarkerOnTarget},
        {"aircraft on an own air base return to it",
         [](ClickScene& s) {
             s.Select({s.Unit("plane", kFixtureAirplane, 1, 0, 0)});
             // For aircraft the clicked air base becomes the base to return to, not a point to
             // move to.
             s.PointAt(s.Unit("airport", kFixtureAirport, 1, 10, 10), 10.5f, 10.5f);
         },
         0, true, false, "Return To Base airport", kVHMarkerOnTarget},
        {"buildings set their rally point even on an enemy",
         [](ClickScene& s) {
             s.Select({s.Unit("barracks", kFixtureBarracks, 1, 0, 0)});
             // The rally rule comes before the attack rule; the enemy appears only as the target
             // of the rally point.
             s.PointAt(s.Unit("enemy", kFixtureSoldier, 2, 5, 5), 5.5f, 5.5f);
         },
         1, true, false, "Set Rally Goal (55,55) enemy barracks q1", kVHMarkerOnTarget},
        {"a facing drag moves the group there even over an enemy",
         [](ClickScene& s) {
             s.Select({s.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
             // The drag outranks the enemy under the pointer: the result is a move with facing and
             // group movement, and the marker lies on the ground.
             s.PointAt(s.Unit("enemy", kFixtureSoldier, 2, 5, 5), 5.5f, 5.5f);
         },
         0, true, true, "Path To (55,55) forced1 face1 q0 group1", kVHMarkerOnGround},
        {"with nothing selected a click does nothing",
         [](ClickScene& s) { s.PointAt(s.Unit("enemy", kFixtureSoldier, 2, 5, 5), 5.5f, 5.5f); }, 0,
         true, false, "", 0},
    };
    return rows;
}

class VHAMouseClickRuleTest : public testing::TestWithParam<size_t>
{};

TEST_P(VHAMouseClickRuleTest, SendsTheOneOrderOfItsRule)
{
    const ClickRow& row = Rows()[GetParam()];
    SCOPED_TRACE(row.mRule);
    ClickScene scene;
    // The barracks row depends on this flag; a building without it sends no rally message.
    gUnitClassTable[kFixtureBarracks]->mCanSetRallyPoint = true;
    row.mSetUp(scene);
    scene.Click(row.mModifiers, row.mValid, row.mDragged);
    // The whole text is compared, so a wrong flag, a wrong unit or an extra message fails the row.
    EXPECT_EQ(scene.Sent(), row.mSent);
    for (const uint8_t routing : scene.mComms.mRoutings)
        EXPECT_EQ(routing, 255);
    // Zero means that no marker may be shown at all; the return keeps the checks below from
    // reading an empty list.
    if (row.mMarker == 0) {
        EXPECT_TRUE(scene.mView.mMarkers.empty());
        return;
    }
    ASSERT_EQ(scene.mView.mMarkers.size(), 1u);
    EXPECT_EQ(scene.mView.mMarkers[0].mEffect, row.mMarker);
    // Only the local player's machine shows it.
    EXPECT_EQ(scene.mView.mMarkers[0].mOwner, 1u);
    // The marker is drawn at the pointer even when the order goes elsewhere, as with the own
    // unselected unit.
    EXPECT_FLOAT_EQ(scene.mView.mMarkers[0].mPoint.x, scene.mView.mGround.x);
}

INSTANTIATE_TEST_SUITE_P(Rules, VHAMouseClickRuleTest, testing::Range<size_t>(0, Rows().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name = Rows()[info.param].mRule;
                             for (char& c : name) {
                                 // Test names may hold only letters, digits and underscores. The
                                 // cast is needed because isalnum is undefined for negative
                                 // character values.
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

TEST(VHAMouseClickTest, AMessageIsSentOncePerClick)
{
    ClickScene scene;
    scene.Select({scene.Unit("soldier", kFixtureSoldier, 1, 0, 0)});
    scene.PointAt(nullptr, 3.5f, 3.5f);
    scene.Click();
    // Click has already run the action once, so this second run stands for the next pass with no
    // new click.
    scene.mClick->Virtual4();
    EXPECT_EQ(scene.mComms.mMessages.size(), 1u);
    EXPECT_EQ(scene.mClick->GetMessage(), nullptr);
}

TEST(VHAMouseClickTest, TheRallyPointGoesOutAtOnceWithoutAPendingMessage)
{
    ClickScene scene;
    gUnitClassTable[kFixtureBarracks]->mCanSetRallyPoint = true;
    scene.Select({scene.Unit("barracks", kFixtureBarracks, 1, 0, 0)});
    scene.PointAt(nullptr, 3.5f, 3.5f);
    // Execute is called directly, without the Virtual4 that Click adds, to show that the rally
    // message has already gone out by the time it returns.
    scene.mClick->Execute(scene.mView.mGround.x, scene.mView.mGround.y, true, 0, false, 0.0f,
                          false);
    EXPECT_EQ(scene.Sent(), "Set Rally Goal (35,35) -1 barracks q0");
    // With nothing left pending, a later Virtual4 cannot send the rally point a second time.
    EXPECT_EQ(scene.mClick->GetMessage(), nullptr);
    // A building that takes no rally point sends nothing.
    gUnitClassTable[kFixtureBarracks]->mCanSetRallyPoint = false;
    // The first rally message is removed, so the empty text below speaks for the second click
    // alone.
    scene.mComms.Clear();
    scene.mClick->Execute(scene.mView.mGround.x, scene.mView.mGround.y, true, 0, false, 0.0f,
                          false);
    EXPECT_EQ(scene.Sent(), "");
}

struct SelectRow
{
    bool mOverUnit;
    unsigned long mModifiers;
    const char* mSent;
};

TEST(VHAMouseClickTest, TheLeftClickSelectsAddsTogglesOrClears)
{
    // With both bits set (3), bit 1 wins and the unit is added. Over empty ground a modifier keeps
    // the selection, and only a plain click clears it.
    const SelectRow rows[] = {
        {true, 0, "Select Unit soldier"},
        {true, 1, "Always Add Units To Selected Group soldier"},
        {true, 2, "Add Unit To Selected Group soldier"},
        {true, 3, "Always Add Units To Selected Group soldier"},
        {false, 0, "Unselect All Units"},
        {false, 1, ""},
        {false, 2, ""},
    };
    for (const SelectRow& row : rows) {
        SCOPED_TRACE(row.mModifiers);
        // A new scene for each row, so neither a selection nor a message is carried over.
        ClickScene scene;
        VHComplexUnit* const soldier = scene.Unit("soldier", kFixtureSoldier, 1, 0, 0);
        scene.PointAt(row.mOverUnit ? soldier : nullptr, 0.5f, 0.5f);
        scene.mClick->SelectAtMouse(row.mModifiers);
        scene.mClick->Virtual4();
        EXPECT_EQ(scene.Sent(), row.mSent);
        // The rows that send nothing have no message to look at.
        if (!scene.mComms.mMessages.empty()) {
            EXPECT_TRUE(VHMessage::IsSelectionType(scene.mComms.mMessages[0]->mMessageType));
        }
    }
}

TEST(VHAMouseClickTest, TheTransportRulesLoadIntoTheRightUnit)
{
    ClickScene scene;
    VHComplexUnit* const transport = scene.Unit("transport", kFixtureLandTransport, 1, 4, 4);
    VHComplexUnit* const second = scene.Unit("second", kFixtureLandTransport, 1, 6, 6);
    VHComplexUnit* const soldier = scene.Unit("soldier", kFixtureSoldier, 1, 0, 0);
    // Select clears and refills this same group, so the pointer taken here follows every later
    // selection.
    VHGroup* const group = scene.mWorld.Player(1)->mSyncedSelection;
    const auto load = [&](VHUnit* clicked) {
        // Calls the rule directly, without a click or a pass, so what is returned is the message
        // itself or null.
        VHMessage* const message =
            VHAMouseClick::CreateLoadTransportMessage(group, kVHCommandLandTransport, clicked);
        // The text is made before the message is released; null becomes the empty text, which no
        // real message gives because it has a label.
        const std::string text = message != nullptr ? scene.Describe(message) : "";
        if (message != nullptr)
            message->Dereference();
        return text;
    };
    scene.Select({transport});
    // Alone, a transport clicked on itself loads nothing; a unit clicked goes in.
    EXPECT_EQ(load(transport), "");
    // Only a transport is selected, so the clicked soldier is named as the single passenger.
    EXPECT_EQ(load(soldier), "Load Unit(s) Into Transport transport soldier");
    scene.Select({transport, soldier});
    // The same click on the transport now has a meaning, because the soldier beside it in the
    // group can board; -1 stands for the selection.
    EXPECT_EQ(load(transport), "Load Unit(s) Into Transport transport -1");
    // Another transport of the same class takes the selection.
    EXPECT_EQ(load(second), "Load Unit(s) Into Transport second -1");
    // An unfinished transport takes nobody.
    transport->mIsComplete = false;
    // The same selection and the same soldier worked above, so the completeness flag alone makes
    // the difference.
    scene.Select({transport});
    EXPECT_EQ(load(soldier), "");
    EXPECT_EQ(VHAMouseClick::CreateLoadTransportMessage(nullptr, kVHCommandLandTransport, soldier),
              nullptr);
    // A flag without a transport of its category in the group gives nothing.
    EXPECT_EQ(load(nullptr), "");
    scene.Select({soldier});
    // The clicked unit is a transport, but the group has none of the category asked for, so the
    // rule gives no message.
    EXPECT_EQ(load(second), "");
}

} // namespace
