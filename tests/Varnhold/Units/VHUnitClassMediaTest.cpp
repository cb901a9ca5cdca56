/*
 * Checks the use counts that a unit class adds to shared sounds and button art, and the companion
 * classes it loads for a player. The fixture puts six buttons in the global button table, and the
 * tests look them up there. Each test sets fields of a class, loads, compares the counts, unloads
 * and compares again. Uses taken by the test itself stand beside those of the class, so an unload
 * that gives back too much shows as well.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "VHButtonObject.h"
#include "VHDbMediaFakes.h"
#include "VHPlayerTestSupport.h"
#include "VHSoundObject.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHDbDataRoot;
using VHUnitTest::FakePlayer;
using VHUnitTest::FixtureClasses;

// The fixture's classes with a sound table, a button table whose entry 5 has no art, and
// textures made on first use.
class VHUnitClassMediaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mTextures.mMissing.insert("missing.tga");
        // Indexes 0 to 50 exist, so 49 and 50 can stand on either side of the upper limit; ids
        // without a button stay null.
        VHButtonObject::sTable.assign(51, nullptr);
        for (const long id : {1, 2, 5, 7, 49, 50}) {
            VHButtonObject* const button = new VHButtonObject();
            button->mID = id;
            button->mFileName = UString(id == 5 ? "missing.tga" : "sheet.tga");
            VHButtonObject::sTable[static_cast<size_t>(id)] = button;
        }
    }
    void TearDown() override
    {
        // The table holds plain pointers that the fixture owns. Null entries are harmless to
        // delete, and the clear leaves no dangling pointer for the next test.
        for (VHButtonObject* const button : VHButtonObject::sTable)
            delete button;
        VHButtonObject::sTable.clear();
    }
    static VHButtonObject* Button(long id)
    {
        return VHButtonObject::Get(static_cast<unsigned long>(id));
    }

    VHDbFake::Services mServices;
    VHDbFake::TextureManager mTextures;
    VHPlayerTest::RecordingSounds mSounds;
    VHPlayerTest::SoundTable mSoundTable;
    FixtureClasses mClasses;
};

TEST_F(VHUnitClassMediaTest, ClassMediaLoadAndUnloadLeaveEveryCountAsItWas)
{
    struct Case
    {
        long button;
        int64_t usesWhileLoaded;
    } cases[] = {{7, 2}, {5, 0}}; // 5: the art does not load, so no use is counted
    for (const Case& c : cases) {
        VHUnitClass* const unitClass = FixtureClasses::Get(kFixtureCitizen);
        // One sound in two fields counts twice: 2 uses while loaded, 0 after the unload.
        unitClass->mAcknowledgeSound1 = gSoundObjects[3];
        unitClass->mSelectionSound2 = gSoundObjects[3];
        unitClass->mDeathSound = gSoundObjects[4];
        unitClass->mButton = Button(c.button);
        Button(7)->Acquire(); // another user of button 7
        // The test's own use of sound 4 makes its count go 1, 2, 1.
        gSoundObjects[4]->LoadMedia();
        unitClass->LoadClassMedia();
        EXPECT_EQ(gSoundObjects[3]->GetUseCount(), 2);
        EXPECT_EQ(gSoundObjects[4]->GetUseCount(), 2);
        EXPECT_EQ(Button(c.button)->GetUseCount(), c.usesWhileLoaded) << c.button;
        unitClass->UnloadClassMedia();
        EXPECT_EQ(gSoundObjects[3]->GetUseCount(), 0);
        EXPECT_EQ(gSoundObjects[4]->GetUseCount(), 1);
        EXPECT_EQ(Button(7)->GetUseCount(), 1) << c.button; // the other user keeps its use
        gSoundObjects[4]->UnloadMedia();
        Button(7)->Release();
    }
}

TEST_F(VHUnitClassMediaTest, OnlyAHumanAcquiresTheCommandButtonsTwoToFortyNine)
{
    VHUnitClass* const unitClass = FixtureClasses::Get(kFixtureSwordsman);
    // 60 and -2 also lie outside the table's 51 entries, so they must not serve as plain indexes.
    const int64_t commands[kVHUnitClassCommands] = {0, 1, 2, 49, 50, 7, 60, -2, 2};
    for (unsigned long i = 0; i < kVHUnitClassCommands; ++i)
        unitClass->mCommand[i] = commands[i];
    unitClass->mAttributes = {123456}; // a node no tree knows: skipped
    FakePlayer computer(2);
    unitClass->LoadButtons(&computer);
    for (const long id : {1, 2, 5, 7, 49, 50})
        EXPECT_EQ(Button(id)->GetUseCount(), 0) << id;
    unitClass->UnloadButtons(&computer);

    FakePlayer human(1);
    human.mHuman = true;
    unitClass->LoadButtons(&human);
    // Button 2 is named twice and so used twice; 1 and 50 lie just outside the range, and 5 is
    // named by no command.
    const std::map<long, int64_t> expected = {{1, 0}, {2, 2}, {5, 0}, {7, 1}, {49, 1}, {50, 0}};
    for (const auto& [id, uses] : expected)
        EXPECT_EQ(Button(id)->GetUseCount(), uses) << id;
    unitClass->UnloadButtons(&human);
    for (const long id : {1, 2, 5, 7, 49, 50})
        EXPECT_EQ(Button(id)->GetUseCount(), 0) << id;
}

TEST_F(VHUnitClassMediaTest, APlayersCompanionsAreTheLinkedClassesAndTheAirportsRunway)
{
    struct Case
    {
        long type;
        std::map<long, long> loaded; // unit type -> loads for the player
    } cases[] = {
        {kFixtureCitizen, {{kFixtureSwordsman, 1}, {kFixtureTree, 2}}},
        {kFixtureAirport, {{240, 1}}},
        {kFixtureHouse, {}},
    };
    // The links are counted references.
    auto link = [](VHUnitClass*& field, long type) {
        field = FixtureClasses::Get(type);
        field->Reference();
    };
    VHUnitClass* const citizen = FixtureClasses::Get(kFixtureCitizen);
    link(citizen->mProjectileClass, kFixtureSwordsman);
    link(citizen->mDeathClass, kFixtureTree);
    // The tree is reached through two fields, so the player loads it twice.
    link(citizen->mDeathSpawnClass, kFixtureTree);
    for (const Case& c : cases) {
        FakePlayer player(1);
        VHUnitClass* const unitClass = FixtureClasses::Get(c.type);
        unitClass->LoadMedia(&player);
        // Zero counts are left out, since the player's map may keep a key whose count is zero.
        std::map<long, long> loaded;
        for (const auto& [type, count] : player.mMedia) {
            if (count != 0)
                loaded[type] = count;
        }
        EXPECT_EQ(loaded, c.loaded) << c.type;
        unitClass->UnloadMedia(&player);
        for (const auto& [type, count] : player.mMedia)
            EXPECT_EQ(count, 0) << c.type << " " << type;
    }
}

} // namespace
