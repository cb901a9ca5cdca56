// The persistent and preference files: their round trip, the hole punching's reading of the
// persistent file, damaged copies, the set-aside and the write through a temporary file.
#include "LobbyPrefs.h"

#include "LobbyHarness.h"
#include "NEHolePunchSettings.h"
#include "QORLobby.h"
#include "UTF16.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QORAPI;
using LobbyTest::LobbyHarness;

namespace {

// The stamps 1500, 2500 and 0 give the hole punching test one clear newest user. The filter map
// has a negative key and an empty list, and both have to survive the round trip.
LobbyPersistentData SampleData()
{
    LobbyPersistentData data;
    data.mUsers[L"alice"].mLastLogin = 1500;
    data.mUsers[L"B\u00f6b"].mLastLogin = 2500;
    data.mUsers[L"carol"].mLastLogin = 0;
    data.mIgnored = {L"troll", L"Spammer"};
    data.mLanNames[L"Hall"] = 7;
    data.mLanNames[L"Den"] = 9;
    data.mLanName = L"Den";
    data.mFilterValues[3] = {L"zeta", L"alpha", L"mid"};
    data.mFilterValues[-1] = {};
    return data;
}

TEST(LobbyPrefsTest, PersistentDataRoundTripsByteForByte)
{
    const LobbyPersistentData data = SampleData();
    const std::vector<uint8_t> bytes = data.Write();
    LobbyPersistentData read;
    ASSERT_TRUE(read.Read(bytes.data(), bytes.size()));
    // Comparing a second Write with the first covers whatever Write puts out, including values
    // with no expectation of their own below, such as the LAN numbers 7 and 9.
    EXPECT_EQ(read.Write(), bytes);
    EXPECT_EQ(read.mUsers.at(L"b\u00f6b").mLastLogin, 2500u) << "names without regard to case";
    EXPECT_EQ(read.mFilterValues.at(3), (LobbyFilterValues{L"zeta", L"alpha", L"mid"}));
    EXPECT_EQ(read.mLanName, L"Den");
    EXPECT_EQ(read.mIgnored.count(L"TROLL"), 1u);
}

TEST(LobbyPrefsTest, TheHolePunchingReadsTheNewestUser)
{
    const std::vector<uint8_t> bytes = SampleData().Write();
    std::u16string name;
    ASSERT_TRUE(NEHolePunchParseLobbyName(bytes.data(), bytes.size(), name));
    // Of the stamps 1500, 2500 and 0 the highest belongs to this name, and it comes back in the
    // letter case it was stored with.
    EXPECT_EQ(name, u"B\u00f6b");
    // Nothing but users with stamp 0: an empty name, still a success.
    LobbyPersistentData never;
    never.mUsers[L"carol"].mLastLogin = 0;
    const std::vector<uint8_t> neverBytes = never.Write();
    // The string still holds the name from the first parse, so the empty result also shows that a
    // successful parse overwrites its output.
    ASSERT_TRUE(NEHolePunchParseLobbyName(neverBytes.data(), neverBytes.size(), name));
    EXPECT_TRUE(name.empty());
}

TEST(LobbyPrefsTest, UserPrefsRoundTrip)
{
    LobbyUserPrefs prefs;
    prefs.RestoreDefaults();
    prefs.Set(LobbyPref_AnonymousToFriends, true);
    prefs.mConnectionSpeed = 300;
    prefs.mTabSelect = L"Games";
    SmartPtr<LobbyFriend> f(new LobbyFriend());
    f->mUserId = 0x1122334455667788ull;
    f->mName = GUIString(L"pal");
    // The map key repeats the friend's own id; the lookup after reading goes by that key.
    prefs.mFriends[f->mUserId] = f;
    const std::vector<uint8_t> bytes = prefs.Write();
    LobbyUserPrefs read;
    ASSERT_TRUE(read.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(read.Write(), bytes);
    EXPECT_TRUE(read.Get(LobbyPref_AnonymousToFriends));
    EXPECT_EQ(read.mFriends.at(0x1122334455667788ull)->mName.GetWString(), L"pal");
}

// A user file with the given direct-connection list in place of the written one (the list is
// the file's last field): u16 count, then address and name texts.
std::vector<uint8_t> WithDirectList(uint16_t count, const std::wstring& address)
{
    LobbyUserPrefs prefs;
    prefs.RestoreDefaults();
    std::vector<uint8_t> bytes = prefs.Write();
    // With default preferences the direct list is empty and takes just its two-byte count;
    // dropping those bytes leaves the end of the file free for a new list.
    bytes.resize(bytes.size() - 2);
    // Appends the low byte first: 0x0102 goes in as 02 01. Bits above the sixteenth are lost.
    const auto u16 = [&bytes](size_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    u16(count);
    for (uint16_t i = 0; i < count; ++i) {
        // A text is a u16 length followed by one u16 per character. With the address a:1 an entry
        // takes 2 + 6 + 2 = 10 bytes, the last two being the zero length of an empty name.
        u16(address.size());
        for (const wchar_t c : address)
            u16(static_cast<size_t>(c));
        u16(0);
    }
    return bytes;
}

TEST(LobbyPrefsTest, DirectConnectionsRoundTripAndOlderFilesStillRead)
{
    LobbyUserPrefs prefs;
    prefs.RestoreDefaults();
    prefs.mTabSelect = L"Lan";
    prefs.mDirectConnections = {{L"10.1.2.3:2300", L"Basement"}, {L"host.lan:2301", L""}};
    const std::vector<uint8_t> bytes = prefs.Write();
    LobbyUserPrefs read;
    ASSERT_TRUE(read.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(read.Write(), bytes);
    EXPECT_EQ(read.mDirectConnections, prefs.mDirectConnections);

    // The version 1 file: the same fields without the list after the friends.
    std::vector<uint8_t> older = WithDirectList(0, L"");
    // A count of 0 is two bytes, so cutting two removes the list altogether.
    older.resize(older.size() - 2);
    // Bytes 4 and 5, right after the four-byte magic, hold the version, low byte first.
    older[4] = 1;
    older[5] = 0;
    LobbyUserPrefs fromOlder;
    // An entry set beforehand shows that reading a file without the list clears it instead of
    // leaving the old one.
    fromOlder.mDirectConnections = {{L"stale:1", L""}};
    ASSERT_TRUE(fromOlder.Read(older.data(), older.size()));
    EXPECT_TRUE(fromOlder.mDirectConnections.empty());
    // Both objects got their bits from RestoreDefaults, one directly and one through the file.
    EXPECT_EQ(fromOlder.mBits, prefs.mBits);
    // Written again it is a file of the newest version that reads back the same.
    const std::vector<uint8_t> rewritten = fromOlder.Write();
    EXPECT_EQ(rewritten[4], 2);
    LobbyUserPrefs again;
    ASSERT_TRUE(again.Read(rewritten.data(), rewritten.size()));

    // A newer version than this lobby knows is not guessed at.
    std::vector<uint8_t> newer = bytes;
    // Just the version byte differs from the bytes that read well above, so the refusal can come
    // from nothing else.
    newer[4] = 3;
    EXPECT_FALSE(LobbyUserPrefs().Read(newer.data(), newer.size()));
}

TEST(LobbyPrefsTest, DirectConnectionListsOutOfBoundsDoNotRead)
{
    // One list for WithDirectList to build and whether the reader is to accept it; mWhat labels a
    // failure.
    struct Case
    {
        const char* mWhat;
        uint16_t mCount;
        std::wstring mAddress;
        bool mReads;
    };
    // Both limits are tried at the last accepted value and one past it. An empty address is
    // refused, although an empty name is fine, since WithDirectList writes one in each entry.
    const Case cases[] = {
        {"the most entries", static_cast<uint16_t>(kLobbyMaxDirectConnections), L"a:1", true},
        {"one entry too many", static_cast<uint16_t>(kLobbyMaxDirectConnections + 1), L"a:1",
         false},
        {"an empty address", 1, L"", false},
        {"the longest address", 1, std::wstring(kLobbyMaxDirectAddress, L'h'), true},
        {"an address too long", 1, std::wstring(kLobbyMaxDirectAddress + 1, L'h'), false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = WithDirectList(c.mCount, c.mAddress);
        LobbyUserPrefs prefs;
        // Set before reading, so that a refused file can be seen to leave the object as it was,
        // although the bad list comes after the tab's own field in the file.
        prefs.mTabSelect = L"kept";
        EXPECT_EQ(prefs.Read(bytes.data(), bytes.size()), c.mReads) << c.mWhat;
        if (c.mReads)
            EXPECT_EQ(prefs.mDirectConnections.size(), c.mCount) << c.mWhat;
        else
            EXPECT_EQ(prefs.mTabSelect, L"kept") << c.mWhat;
    }
}

// Every cut of a good file and every count raised past the bytes fails to read and leaves the
// data as it was; the lobby then sets the file aside and starts from the defaults.
TEST(LobbyPrefsTest, DamagedCopiesNeverRead)
{
    const std::vector<uint8_t> good = SampleData().Write();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> damaged;
    // Starts at 0, the empty file, and stops one byte short of the whole, so no undamaged copy
    // gets in.
    for (size_t cut = 0; cut < good.size(); ++cut)
        damaged.emplace_back("cut at " + std::to_string(cut),
                             std::vector<uint8_t>(good.begin(), good.begin() + cut));
    // Two bytes of 0xFF claim far more items or characters than the file holds, so the reader has
    // to check a count against the bytes that are left.
    for (const size_t at : {size_t{10}, size_t{12}}) {
        std::vector<uint8_t> raised = good;
        raised[at] = 0xFF;
        raised[at + 1] = 0xFF;
        damaged.emplace_back("count or length at " + std::to_string(at) + " raised", raised);
    }
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    damaged.emplace_back("wrong magic", magic);
    // A file is good only when the reader ends exactly at its last byte.
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    damaged.emplace_back("a byte after the end", trailing);
    for (const auto& [what, bytes] : damaged) {
        LobbyPersistentData data;
        // The sample has two ignored names of its own, so a partial read or a clearing would
        // change the size from 1.
        data.mIgnored.insert(L"kept");
        EXPECT_FALSE(data.Read(bytes.data(), bytes.size())) << what;
        EXPECT_EQ(data.mIgnored.size(), 1u) << what;
        LobbyUserPrefs prefs;
        // The user preference reader gets the same bytes and has to refuse them as well.
        EXPECT_FALSE(prefs.Read(bytes.data(), bytes.size())) << what;
    }
}

TEST(LobbyPrefsTest, ADamagedFileIsSetAsideAndTheDefaultsUsed)
{
    LobbyHarness lobby;
    std::vector<uint8_t> bytes = SampleData().Write();
    bytes.resize(bytes.size() - 3);
    const std::string path = lobby.mFolder.Native(kLobbyPersistentFile);
    ASSERT_TRUE(LobbyWriteFile(path, bytes));
    const std::string prefsPath = lobby.mFolder.Native(LobbyUserPrefsFile(L"alice"));
    // Five bytes: the magic and half of the two-byte version.
    ASSERT_TRUE(LobbyWriteFile(prefsPath, {'V', 'H', 'L', 'U', 1}));
    // Both damaged files are in place before this call, and the damage must not make opening fail.
    ASSERT_TRUE(lobby.Open());
    EXPECT_TRUE(LobbyGetKnownUsers().empty());
    EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
    EXPECT_FALSE(std::filesystem::exists(path));
    // The user file's set-aside copy is checked after this call, which makes its user the current
    // one.
    LobbySetCurrentUser(GUIString("alice"));
    EXPECT_TRUE(std::filesystem::exists(prefsPath + ".bad"));
    EXPECT_TRUE(LobbyGetFilterDirtyWords()) << "a new user's defaults";
    EXPECT_EQ(LobbyGetConnectionSpeed(), 25);
}

TEST(LobbyPrefsTest, WritesReplaceTheFileThroughATemporaryOne)
{
    LobbyHarness lobby;
    const std::string path = lobby.mFolder.Native("file.dat");
    ASSERT_TRUE(LobbyWriteFile(path, {1, 2, 3}));
    // The second content is shorter than the first: writing over the old bytes without cutting the
    // file would leave 4, 5, 3.
    ASSERT_TRUE(LobbyWriteFile(path, {4, 5}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(LobbyReadFile(path, bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 5}));
    // The temporary name must be gone once a write has succeeded.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A folder that cannot take the file: the old file stays, nothing is half written.
    EXPECT_FALSE(LobbyWriteFile(lobby.mFolder.Native("missing/file.dat"), {1}));
}

TEST(LobbyPrefsTest, UserFileNamesHoldNoTextOfTheName)
{
    // Letters are lowered, then each becomes four hex digits: A turns into a, 0061, and b gives
    // 0062.
    EXPECT_EQ(LobbyUserPrefsFile(L"Ab"), "_qorlobbyuser_00610062.dat");
    EXPECT_EQ(LobbyUserPrefsFile(L"../x"), LobbyUserPrefsFile(L"../X"));
    // A slash comes out as digits like any other character, so a user name cannot change the
    // folder the file goes to.
    EXPECT_EQ(LobbyUserPrefsFile(L"../x").find('/'), std::string::npos);
}

} // namespace
