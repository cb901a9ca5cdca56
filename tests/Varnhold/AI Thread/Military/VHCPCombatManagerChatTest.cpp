#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Computer Player/VHCPChatTestSupport.h"
#include "UResourceFile.h"
#include "VHCPComputerPlayerHost.h"
#include "VHCPDefenseCommander.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHCPPlayerInteractionManager.h"
#include "VHCPSelectorTestSupport.h"

using namespace VHCPMilitaryTest;

namespace {

class CombatChat : public Battlefield
{
protected:
    CombatChat()
    {
        UResourceFile::sStringOverride = &VHCPChatTest::Wordings;
        // The fixture's group is not this test's.
        mCommander->mGroups.clear();
        delete mGroup;
        mGroup = nullptr;
        mCommander->mRaisesGroups = false;
    }
    ~CombatChat() override
    {
        mCommander->DeleteGroups();
        UResourceFile::sStringOverride = nullptr;
    }
    // The family of each line of the log (the wording's text id, rounded down to its ten).
    std::vector<long> Families() const
    {
        std::vector<long> families;
        for (const std::string& line : mLog.mLines) {
            const size_t at = line.rfind(": w");
            families.push_back(at == std::string::npos ? -1
                                                       : std::stol(line.substr(at + 3)) / 10 * 10);
        }
        return families;
    }
    VHCPChatTest::ChatLog mLog;
};

// An attack asked for by a player (an ally's flare) tells that player whether the army comes: the
// army-sent line when a group goes out, the nothing-to-send line when none can; each family then
// stays silent for 5000 ms, and a line meant for another machine's player is not shown here. The
// player's own attack, which nobody asked for, says nothing.
TEST_F(CombatChat, TheAttackTellsThePlayerWhoAskedWhetherTheArmyComes)
{
    VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    const VHCPSelectorTest::Armed armed(mPlayer, {kMelee}, 1.0f);
    VHComplexUnit* const target = Enemy(kMelee, 30, 30);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(Own(kMelee, 2, 2), nullptr);
    const VHPlayer* const asking = target->mPlayer;
    mWorld.mWorld.mLocalPlayer = static_cast<uint64_t>(asking->mPlayerNumber);

    EXPECT_EQ(combat->Attack(target, asking), 1);
    EXPECT_EQ(Families(), (std::vector<long>{kVHChatArmySent}));
    EXPECT_EQ(mLog.mTimes, (std::vector<unsigned long>{kVHChatDisplayTime}));
    // Every unit went with the first group, and with no favourite class there is none to
    // raise: nothing to send, said once.
    mPlayer->mFavoriteLandType = -1;
    EXPECT_EQ(combat->Attack(target, asking), 0);
    EXPECT_EQ(combat->Attack(target, asking), 0);
    EXPECT_EQ(Families(), (std::vector<long>{kVHChatArmySent, kVHChatNothingToSend}));

    // After the silence, an attack nobody asked for says nothing, and on the machine of another
    // player the asking player's line is not shown.
    Advance(kVHChatSilence + 1);
    EXPECT_EQ(combat->Attack(target), 0);
    mWorld.mWorld.mLocalPlayer = 0;
    EXPECT_EQ(combat->Attack(target, asking), 0);
    EXPECT_EQ(mLog.mLines.size(), 2u);
}

// A challenge (the attack-players message, through the computer players' host) is taken up by
// an enemy and answered to the challenger on its machine, with the answer's wording by game time
// and chat seed; the family then stays silent. On another machine nothing shows, the silence and
// wording memory move alike. A challenge from the computer player itself is not taken up.
TEST_F(CombatChat, AChallengeIsAnsweredToTheChallengerOnItsMachine)
{
    VHCPComputerPlayerHost host;
    VHCPDefenseCommander* const defence = mPlayer->GetCombatManager()->GetDefenseCommander();
    VHPlayer* const challenger = mWorld.mWorld.GetPlayer(1);
    ASSERT_NE(Enemy(kMelee, 30, 30), nullptr);
    ASSERT_NE(Own(kMelee, 2, 2), nullptr);
    ASSERT_TRUE(mPlayer->IsEnemyOf(challenger));
    mWorld.mWorld.mLocalPlayer = static_cast<uint64_t>(challenger->mPlayerNumber);
    mPlayer->GetPlayerInteractionManager()->mChatSeed = 3;
    mWorld.mSimulation.mTime = 25000;
    defence->mNextAidTime = 64000;

    host.AttackPlayer(mPlayer, challenger);
    const std::string name = mPlayer->GetName().GetText();
    EXPECT_EQ(mLog.mLines, (std::vector<std::string>{name + ": w12503"}));
    EXPECT_EQ(mLog.mTimes, (std::vector<unsigned long>{kVHChatDisplayTime}));
    EXPECT_EQ(defence->mNextAidTime, 32000u);
    // Silent for 5000 ms; the war is hurried again all the same.
    Advance(kVHChatSilence);
    host.AttackPlayer(mPlayer, challenger);
    EXPECT_EQ(mLog.mLines.size(), 1u);
    EXPECT_EQ(defence->mNextAidTime, 16000u);

    // Later, on the machine of another player: nothing shows, but the wording memory moved, so
    // the next answer here does not repeat the hidden one.
    mWorld.mSimulation.mTime = 40000;
    mWorld.mWorld.mLocalPlayer = 0;
    host.AttackPlayer(mPlayer, challenger);
    EXPECT_EQ(mLog.mLines.size(), 1u);
    mWorld.mSimulation.mTime = 50001;
    mWorld.mWorld.mLocalPlayer = static_cast<uint64_t>(challenger->mPlayerNumber);
    host.AttackPlayer(mPlayer, challenger);
    EXPECT_EQ(mLog.mLines, (std::vector<std::string>{name + ": w12503", name + ": w12505"}));

    // The computer player does not take up a challenge of its own.
    mWorld.mSimulation.mTime = 80000;
    defence->mNextAidTime = 64000;
    host.AttackPlayer(mPlayer, mPlayer);
    EXPECT_EQ(defence->mNextAidTime, 64000u);
    EXPECT_EQ(mLog.mLines.size(), 2u);
    // A player no computer player plays answers nothing.
    host.AttackPlayer(challenger, mPlayer);
    EXPECT_EQ(mLog.mLines.size(), 2u);
}

// An attack on a wonder (a class with no technology of its owner's) threatens the owner before
// the race's first attack, shown on the owner's machine and not on an enemy's; a defence of a
// wonder promises help, shown to its owner alone. Every machine speaks the lines, so the silence
// holds on a machine that did not show them. A special game and a race already under way say
// nothing.
TEST_F(CombatChat, AWondersAttackerThreatensAndItsDefenderPromisesHelpToItsOwner)
{
    VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    VHComplexUnit* const wonder = Enemy(kMelee, 30, 30);
    ASSERT_NE(wonder, nullptr);
    const VHPlayer* const owner = wonder->mPlayer;
    mWorld.mWorld.mLocalPlayer = static_cast<uint64_t>(owner->mPlayerNumber);
    mWorld.mSimulation.mTime = 10000;
    // No team is short of victory: the race is on.
    mWorld.mWorld.mGameOptions.mWondersForVictory = 0;

    combat->AttackUnit(wonder);
    EXPECT_TRUE(combat->mWonderRace);
    EXPECT_EQ(Families(), (std::vector<long>{kVHChatWonderThreat}));
    EXPECT_EQ(mLog.mTimes, (std::vector<unsigned long>{kVHChatDisplayTime}));
    combat->DefendUnit(wonder);
    EXPECT_EQ(Families(), (std::vector<long>{kVHChatWonderThreat, kVHChatDefendWonder}));

    // On the computer player's own machine (an enemy of the owner) neither line shows, and the
    // families fall silent all the same.
    Advance(kVHChatSilence + 1);
    mWorld.mWorld.mLocalPlayer = static_cast<uint64_t>(mPlayer->mPlayerNumber);
    combat->AttackUnit(wonder);
    combat->DefendUnit(wonder);
    EXPECT_EQ(mLog.mLines.size(), 2u);
    mWorld.mWorld.mLocalPlayer = static_cast<uint64_t>(owner->mPlayerNumber);
    combat->AttackUnit(wonder);
    combat->DefendUnit(wonder);
    EXPECT_EQ(mLog.mLines.size(), 2u);

    // A special game, and a race whose attacks are already timed, say nothing.
    Advance(kVHChatSilence + 1);
    mWorld.mWorld.mGameOptions.mScenarioGame = true;
    combat->AttackUnit(wonder);
    combat->DefendUnit(wonder);
    EXPECT_EQ(mLog.mLines.size(), 2u);
    mWorld.mWorld.mGameOptions.mScenarioGame = false;
    combat->mWonderAttackTimes.push_back(mWorld.mSimulation.mTime + 150000);
    combat->AttackUnit(wonder);
    EXPECT_EQ(mLog.mLines.size(), 2u);
    combat->DefendUnit(wonder);
    EXPECT_EQ(Families(),
              (std::vector<long>{kVHChatWonderThreat, kVHChatDefendWonder, kVHChatDefendWonder}));
}

} // namespace
