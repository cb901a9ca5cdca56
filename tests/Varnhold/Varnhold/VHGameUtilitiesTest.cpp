/*
 * Checks free helper functions that play sounds, project points for the camera, report on a loaded
 * game and send computer players to attack or defend. Two recording classes put themselves in
 * place of the global sound manager and computer player host for as long as they live, and note
 * each call in order. A test fills in what the recorder should answer, calls the helper and
 * compares the notes with a table of cases. Helpers that need players or a checksum run on a small
 * GameWorld made in the test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ESChecksum.h"
#include "SESoundManager.h"
#include "VHComputerPlayerHost.h"
#include "VHGameUtilities.h"
#include "VHSoundObject.h"
#include "VHWorldTestSupport.h"

namespace {

// A sound manager that knows some file names and records what it is asked.
class RecordingSounds : public SESoundManager
{
public:
    // Installs itself, and the destructor leaves null rather than the previous manager, so two of
    // these must not overlap.
    RecordingSounds() { gSoundManager = this; }
    ~RecordingSounds() override { gSoundManager = nullptr; }
    long Load(const UString& name, unsigned long category, unsigned long) override
    {
        mLoads.push_back(name.GetText());
        mCategory = category;
        // The id is 40 plus the number of loads so far, so it tells which try succeeded: boom.mp3
        // found after a failed boom.wav gets 42. A file not in mFiles gives -1.
        return mFiles.count(name.GetText()) != 0 ? 40 + static_cast<long>(mLoads.size()) : -1;
    }
    ESResult Unload(unsigned long sampleId) override
    {
        mUnloads.push_back(static_cast<long>(sampleId));
        return keseOK;
    }
    long Play(unsigned long sampleId, float volume, float, float, bool, char*) override
    {
        mPlays.push_back(static_cast<long>(sampleId));
        mVolume = volume;
        // 7 is the fixed instance number the tests look for; -1 stands for a sound that did not
        // start.
        return mPlayFails ? -1 : 7;
    }
    void RegisterOneShotSound(unsigned long sampleId, unsigned long instance) override
    {
        mOneShots.push_back({static_cast<long>(sampleId), static_cast<long>(instance)});
    }

    // Names are matched exactly, letter case included.
    std::set<std::string> mFiles;
    bool mPlayFails = false;
    std::vector<std::string> mLoads;
    std::vector<long> mUnloads;
    std::vector<long> mPlays;
    std::vector<std::pair<long, long>> mOneShots;
    unsigned long mCategory = 0;
    float mVolume = 0.0f;
};

TEST(VHGameUtilitiesTest, LoadSoundTriesTheSoundEndingsInTurn)
{
    struct Case
    {
        const char* name;
        std::set<std::string> files;
        // The full list of tries in order, so a needless extra load fails the case as surely as a
        // missing one.
        std::vector<std::string> loads;
        bool plays;
    };
    // A name without an ending is tried with .wav and then .mp3, stopping at the first that loads.
    // A name that has one of these endings, in any letter case, gets a single try as it stands:
    // song.Mp3 fails without a second load.
    const Case cases[] = {
        {"boom", {"boom.wav", "boom.mp3"}, {"boom.wav"}, true},
        {"boom", {"boom.mp3"}, {"boom.wav", "boom.mp3"}, true},
        {"boom", {}, {"boom.wav", "boom.mp3"}, false},
        {"a.WAV", {"a.WAV"}, {"a.WAV"}, true},
        {"song.Mp3", {}, {"song.Mp3"}, false},
        // Four characters are not a name with an ending.
        {".mp3", {".mp3.mp3"}, {".mp3.wav", ".mp3.mp3"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSounds sounds;
        sounds.mFiles = c.files;
        // Starts at 0, which would pass as a valid id, so a failed load has to write -1 itself.
        long sample = 0;
        long instance = 0;
        VHLoadSound(c.name, 5, sample, instance, 0);
        EXPECT_EQ(sounds.mLoads, c.loads);
        EXPECT_EQ(sounds.mCategory, 5u);
        EXPECT_EQ(sample >= 0, c.plays);
        EXPECT_EQ(instance, c.plays ? 7 : -1);
        EXPECT_TRUE(sounds.mOneShots.empty());
    }
}

TEST(VHGameUtilitiesTest, ASoundThatCannotPlayIsGivenBackAndAOneShotIsRegistered)
{
    RecordingSounds sounds;
    sounds.mFiles = {"horn.wav"};
    sounds.mPlayFails = true;
    long sample = 0;
    long instance = 0;
    VHLoadSound("horn.wav", 1, sample, instance, 1);
    EXPECT_EQ(sample, -1);
    EXPECT_EQ(instance, -1);
    // The first load gave 41. Since it could not be played, the sample is unloaded again and both
    // results become -1.
    EXPECT_EQ(sounds.mUnloads, (std::vector<long>{41}));
    EXPECT_TRUE(sounds.mOneShots.empty());

    sounds.mPlayFails = false;
    VHLoadSound("horn.wav", 1, sample, instance, 1);
    // The second load on the same recorder, hence 40 + 2.
    EXPECT_EQ(sample, 42);
    EXPECT_FLOAT_EQ(sounds.mVolume, 1.0f);
    EXPECT_EQ(sounds.mOneShots, (std::vector<std::pair<long, long>>{{42, 7}}));

    // With no sound manager the call must still set both results; sample held 42 until now, so the
    // -1 is newly written.
    gSoundManager = nullptr;
    VHLoadSound("horn.wav", 1, sample, instance, 1);
    EXPECT_EQ(sample, -1);
    EXPECT_EQ(instance, -1);
    gSoundManager = &sounds;
}

TEST(VHGameUtilitiesTest, OnlyTheLocalPlayerHearsItsSounds)
{
    VHWorldTest::GameWorld world(2);
    world.mWorld.mLocalPlayer = 1;
    RecordingSounds sounds;
    VHSoundObject sound;
    sound.mSampleId = 12;
    sound.mVolume = 0.5f;
    EXPECT_EQ(VHPlayForLocalPlayer(world.Player(1), &sound), 7);
    EXPECT_FLOAT_EQ(sounds.mVolume, 0.5f);
    EXPECT_EQ(VHPlayForLocalPlayer(world.Player(2), &sound), -1);
    EXPECT_EQ(VHPlayForLocalPlayer(world.Player(1), nullptr), -1);
    // One entry shows that the calls for the other player and for the null sound never reached
    // Play.
    EXPECT_EQ(sounds.mPlays, (std::vector<long>{12}));
    // Sample 12 was never loaded, so the object is left without a sample before it is destroyed.
    sound.mSampleId = -1;
}

TEST(VHGameUtilitiesTest, CameraPointsDivideByTheDepthOnlyInThePerspectiveView)
{
    // Entries not set here keep their defaults, which supply the plain x, y and z terms in the
    // sums below.
    VHCameraProjection camera;
    camera.mRows[0][3] = 1.0f;  // screen x = x + 1
    camera.mRows[1][2] = 2.0f;  // depth = y + 2 z
    camera.mRows[2][0] = -1.0f; // screen y = z - x
    camera.mOrthographic[0] = 3.0f;
    camera.mOrthographic[1] = 0.5f;
    camera.mOrthographic[2] = 1.0f;
    camera.mPerspective[0] = 2.0f;
    camera.mPerspective[1] = 4.0f;
    camera.mPerspective[2] = -2.0f;
    struct Case
    {
        GE3DPoint point;
        bool orthographic;
        GE3DPoint expected;
        float depth;
    };
    // For the point (1, 2, 1) the rows give x 2, depth 4 and y 0. Perspective: x is 2 x 2 / 4 = 1
    // and z is (4 x 4 - 2) / 4 = 3.5. Orthographic: x is 2 x 3 = 6, z is 4 x 0.5 + 1 = 3, and the
    // depth reported is 1. In the third case the division uses 1 but the depth is still reported
    // as 0.
    const Case cases[] = {
        // depth 2 + 2 x 1 = 4: perspective divides by 4.
        {{1.0f, 2.0f, 1.0f}, false, {1.0f, 0.0f, 3.5f}, 4.0f},
        {{1.0f, 2.0f, 1.0f}, true, {6.0f, 0.0f, 3.0f}, 1.0f},
        // A raw depth of 0 divides by 1, not by 0.
        {{3.0f, 0.0f, 0.0f}, false, {8.0f, -6.0f, -2.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        GE3DPoint point;
        // No case expects -1, so a depth that was not written would show.
        float depth = -1.0f;
        VHGetCameraPoint(camera, c.orthographic, c.point, point, depth);
        EXPECT_FLOAT_EQ(point.x, c.expected.x) << c.orthographic;
        EXPECT_FLOAT_EQ(point.y, c.expected.y) << c.orthographic;
        EXPECT_FLOAT_EQ(point.z, c.expected.z) << c.orthographic;
        EXPECT_FLOAT_EQ(depth, c.depth) << c.orthographic;
    }
}

TEST(VHGameUtilitiesTest, ALoadReportComparesTheSavedChecksumWithTheWorlds)
{
    VHWorldTest::GameWorld world(2);
    // Without a checksum to compare, the message comes back unchanged.
    EXPECT_EQ(VHReportLoadFailure("Game loaded.", false, nullptr), "Game loaded.");
    for (const bool verbose : {true, false}) {
        SCOPED_TRACE(verbose);
        ESChecksum same(verbose);
        world.mWorld.GetChecksum(same);
        const std::string total = std::to_string(same.GetTotalChecksum());
        EXPECT_EQ(std::string(VHReportLoadFailure("Game loaded.", true, &same).GetText()),
                  "Game loaded. Game state checksum: " + total + "  (checksum OK)");
        ESChecksum other(verbose);
        world.mWorld.GetChecksum(other);
        // One extra entry makes this checksum differ from the world's.
        other.AddChecksum("extra", 5);
        const std::string ending =
            verbose ? " (wrong checksum, see error log)"
                    : " (wrong checksum, game saved in release so extended info not available)";
        // The total named is the world's own, taken from same, and not that of the differing
        // checksum. The ending brings a blank of its own, so two stand before the bracket.
        EXPECT_EQ(std::string(VHReportLoadFailure("Game loaded.", false, &other).GetText()),
                  "Game loaded. Game state checksum: " + total + " " + ending);
    }
}

// Computer players in chosen slots whose combat orders are recorded as "attack 3" / "defend 3".
class RecordingComputers : public VHComputerPlayerHost
{
public:
    RecordingComputers() { VHSetComputerPlayerHost(this); }
    ~RecordingComputers() override { VHSetComputerPlayerHost(nullptr); }
    bool HasComputerPlayer(VHPlayer* player) override
    {
        return mSlots.count(player->mPlayerNumber) != 0;
    }
    void AttackPlayer(VHPlayer* player, VHPlayer* target) override
    {
        // Both kinds of order go into one list, which keeps their order relative to each other.
        mOrders.push_back(std::to_string(player->mPlayerNumber) + " attacks " +
                          std::to_string(target->mPlayerNumber));
    }
    void DefendPlayer(VHPlayer* player, VHPlayer* target) override
    {
        mOrders.push_back(std::to_string(player->mPlayerNumber) + " defends " +
                          std::to_string(target->mPlayerNumber));
    }
    std::set<int64_t> mSlots;
    std::vector<std::string> mOrders;
};

TEST(VHGameUtilitiesTest, ComputerPlayersTurnAgainstThePlayerOrComeToItsDefence)
{
    // Players 2 to 6 are computer players; 6 is out of the game; 1 is allied with 3 and 5.
    VHWorldTest::GameWorld world(6);
    // Each player is allied with itself and holds stance 1 towards the others, until the two
    // alliances below are set.
    for (long a = 1; a <= 6; ++a)
        for (long b = 1; b <= 6; ++b)
            world.Player(a)->mDiplomaticStance[b] = a == b ? kVHStanceAllied : 1;
    world.SetMutualStance(1, 3, kVHStanceAllied);
    world.SetMutualStance(1, 5, kVHStanceAllied);
    world.Player(6)->mOutOfGame = true;
    struct Case
    {
        long target;
        bool defend;
        std::vector<std::string> orders;
    };
    // Orders run from the highest player number down, attackers before defenders. Player 6 has a
    // computer but is out of the game and gets none. Without defend, the allies 3 and 5 stay idle.
    // There is no player 9, so nothing is ordered.
    const Case cases[] = {
        {1, true, {"4 attacks 1", "2 attacks 1", "5 defends 1", "3 defends 1"}},
        {1, false, {"4 attacks 1", "2 attacks 1"}},
        // A computer target is among its own defenders.
        {2, true, {"5 attacks 2", "4 attacks 2", "3 attacks 2", "2 defends 2"}},
        {9, true, {}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the orders start empty and the host is taken out again at
        // the end of the round.
        RecordingComputers computers;
        computers.mSlots = {2, 3, 4, 5, 6};
        VHAttackPlayers(c.target, c.defend);
        EXPECT_EQ(computers.mOrders, c.orders) << c.target << " " << c.defend;
    }
}

} // namespace
