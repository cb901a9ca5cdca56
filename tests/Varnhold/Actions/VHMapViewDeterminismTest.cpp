// A scripted game of clicks played twice in fresh worlds: the same selection, commands on trees,
// enemies, own buildings and ground, with and without Shift and a facing drag. Both runs hand over
// byte-identical message streams, and the worlds that execute them, as the turn would, end in the
// same state and the same count of random draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHAMouseClick.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"

namespace {

using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSoldier;
using VHDbDataRoot::kFixtureTree;

struct Outcome
{
    std::vector<std::string> mStream;
    std::vector<uint64_t> mState;
};

Outcome Play()
{
    VHOrderTest::OrderWorld world(32);
    world.mWorld.mPlayers[1]->mEnemies.insert(0);
    world.mWorld.mPlayers[1]->mWorldVisible = true;
    VHMapViewTest::FakeMapView view;
    VHMapViewTest::RecordingCommunications comms;
    std::vector<VHComplexUnit*> soldiers;
    std::vector<VHComplexUnit*> citizens;
    for (long i = 0; i < 4; ++i) {
        soldiers.push_back(world.Unit(kFixtureSoldier, 1, i, 0));
        citizens.push_back(world.Unit(kFixtureCitizen, 1, i, 2));
    }
    VHComplexUnit* const enemy = world.Unit(kFixtureSoldier, 2, 12, 12);
    VHComplexUnit* const house = world.Unit(kFixtureHouse, 1, 6, 6);
    house->mHitPoints = house->GetMaxHitPoints() / 3;
    VHUnit* const tree = world.Simple(kFixtureTree, 0, 9, 3);

    VHAMouseClick* const click = new VHAMouseClick();
    const auto select = [&](const std::vector<VHComplexUnit*>& units) {
        VHSelectedGroup* const shown = world.Player(1)->mSyncedSelection;
        shown->Clear();
        for (VHComplexUnit* const unit : units)
            shown->AddUnit(unit, false);
        world.Select(1, units);
    };
    const auto command = [&](VHUnit* target, float x, float y, unsigned long modifiers,
                             bool dragged) {
        view.mPicked = target;
        view.mGround = GE3DPoint(VHOrderTest::OrderWorld::At(x), VHOrderTest::OrderWorld::At(y), 0);
        click->Execute(view.mGround.x, view.mGround.y, true, modifiers, true, 0.5f, dragged);
        click->Virtual4();
    };
    select(soldiers);
    command(nullptr, 5.5f, 9.5f, 0, false);
    command(enemy, 12.5f, 12.5f, 0, false);
    command(nullptr, 3.25f, 8.75f, 1, true);
    select(citizens);
    command(tree, 9.5f, 3.5f, 0, false);
    command(house, 6.5f, 6.5f, 1, false);
    command(nullptr, 1.5f, 1.5f, 2, false);
    click->Dereference();

    Outcome outcome;
    outcome.mStream = comms.mInputs;
    for (NEMessage* const message : comms.mMessages)
        world.Run(*static_cast<VHMessage*>(message));
    world.mWorld.EndTick();
    outcome.mState = VHOrderTest::State(world);
    world.Player(1)->mSyncedSelection->Clear();
    comms.Clear();
    return outcome;
}

TEST(VHMapViewDeterminismTest, AScriptedClickGameSendsAndRunsTheSameTwice)
{
    const Outcome first = Play();
    const Outcome second = Play();
    EXPECT_EQ(first.mStream.size(), 6u);
    EXPECT_EQ(first.mStream, second.mStream);
    EXPECT_EQ(first.mState, second.mState);
}

} // namespace
