// The lobby's preference accessors: fallbacks, change marks, saving, defaults, LAN names, known
// users and their passwords, ignored names, filter values, and a restart.
#include "LobbyEvents.h"
#include "LobbyHarness.h"
#include "LobbyConfig.h"
#include "NEHolePunchSettings.h"
#include "QORLobby.h"
#include "UTF16.h"
#include "VHOnlinePassword.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QORAPI;
using LobbyTest::BroadcastRecorder;
using LobbyTest::LobbyHarness;

namespace {

// One row ties a getter and setter pair to the value a new user starts with, so the tests can run
// the same checks over every switch. mName serves only to name the row in a failure message.
struct BoolPref
{
    const char* mName;
    bool (*mGet)();
    void (*mSet)(bool);
    bool mDefault;
};

// AnonymousToFriends is the one switch that starts off. The loops set !p.mDefault rather than a
// fixed value, so a row works with either default; a new row needs the value LobbyRestoreDefaults
// gives back.
const BoolPref kBoolPrefs[] = {
    {"ChatSoundEffects", &LobbyGetChatSoundEffects, &LobbySetChatSoundEffects, true},
    {"CrossPromotion", &LobbyGetCrossPromotion, &LobbySetCrossPromotion, true},
    {"LobbyMusic", &LobbyGetLobbyMusic, &LobbySetLobbyMusic, true},
    {"LobbySoundEffects", &LobbyGetLobbySoundEffects, &LobbySetLobbySoundEffects, true},
    {"ShowConfirmations", &LobbyGetShowConfirmations, &LobbySetShowConfirmations, true},
    {"ShowGamesInProgress", &LobbyGetShowGamesInProgress, &LobbySetShowGamesInProgress, true},
    {"StagingSoundEffects", &LobbyGetStagingSoundEffects, &LobbySetStagingSoundEffects, true},
    {"AnonymousToFriends", &LobbyGetAnonymousToFriends, &LobbySetAnonymousToFriends, false},
    {"AutoPingGames", &LobbyGetAutoPingGames, &LobbySetAutoPingGames, true},
    {"DoAutoAFK", &LobbyGetDoAutoAFK, &LobbySetDoAutoAFK, true},
    {"FilterDirtyWords", &LobbyGetFilterDirtyWords, &LobbySetFilterDirtyWords, true},
};

// The tests delete this file and look for it again after a save, which shows whether the save
// wrote anything.
std::string UserFile(const LobbyHarness& lobby, const wchar_t* user)
{
    return lobby.mFolder.Native(LobbyUserPrefsFile(user));
}

// The harness is never opened here, so there is no preference data: setters must have no effect
// and getters must give fixed fallbacks. These are not a new user's defaults: the speed falls back
// to 50 but starts at 25 once opened, and the switches read false although nearly all start true.
TEST(LobbyPreferencesTest, FallbacksWithoutPreferenceData)
{
    LobbyHarness lobby;
    for (const BoolPref& p : kBoolPrefs) {
        // Setting true first makes the false read back prove that the value was dropped.
        p.mSet(true);
        EXPECT_FALSE(p.mGet()) << p.mName;
    }
    LobbySetConnectionSpeed(7);
    EXPECT_EQ(LobbyGetConnectionSpeed(), 50);
    EXPECT_EQ(LobbyGetLanBroadcastPort(), 8585);
    LobbySetTabSelect(GUIString("Chat"));
    EXPECT_TRUE(LobbyGetTabSelect().empty());
    EXPECT_EQ(LobbyGetNetworkAdapter(), 0u);
    EXPECT_TRUE(LobbyGetFriendMap().empty());
    EXPECT_TRUE(LobbyGetFilterValues(1).empty());
    EXPECT_EQ(LobbyGetNumPingsToDo(), 0);
    // With false as the last argument an opened lobby would add the name, so the empty list below
    // shows that the call did nothing.
    LobbyAddUser(GUIString("alice"), GUIString("pw"), false);
    EXPECT_TRUE(LobbyGetKnownUsers().empty());
    EXPECT_EQ(GetLobbyConfig(), nullptr);
}

TEST(LobbyPreferencesTest, DefaultsAndChangeMarksAndSavingOnlyOnChange)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    LobbySetCurrentUser(GUIString("alice"));
    for (const BoolPref& p : kBoolPrefs)
        EXPECT_EQ(p.mGet(), p.mDefault) << p.mName;
    EXPECT_EQ(LobbyGetConnectionSpeed(), 25);
    EXPECT_EQ(LobbyGetLanBroadcastPort(), 8585);
    // Nothing has been set yet, so this save writes only because a new user's data already counts
    // as changed.
    LobbySaveUserPrefs();
    const std::string file = UserFile(lobby, L"alice");
    ASSERT_TRUE(std::filesystem::exists(file)) << "a new user's defaults are saved";

    for (const BoolPref& p : kBoolPrefs) {
        // Removing the file first is what makes the next check meaningful; a file left by the
        // previous save would hide a save that was skipped.
        std::filesystem::remove(file);
        p.mSet(p.mDefault);
        LobbySaveUserPrefs();
        EXPECT_FALSE(std::filesystem::exists(file)) << p.mName << ": the same value marks nothing";
        // Each row leaves its switch off its default, so the LobbyRestoreDefaults check further
        // down has something to undo in every row.
        p.mSet(!p.mDefault);
        EXPECT_EQ(p.mGet(), !p.mDefault) << p.mName;
        LobbySaveUserPrefs();
        EXPECT_TRUE(std::filesystem::exists(file)) << p.mName << ": a change is saved";
    }
    std::filesystem::remove(file);
    // The speed is still 25 and no tab has been chosen, so both calls repeat the value in force
    // and must not cause a write.
    LobbySetConnectionSpeed(25);
    LobbySetTabSelect(GUIString());
    LobbySaveUserPrefs();
    EXPECT_FALSE(std::filesystem::exists(file));
    LobbySetConnectionSpeed(90);
    LobbySetTabSelect(GUIString("Games"));
    LobbySaveUserPrefs(true);
    EXPECT_TRUE(std::filesystem::exists(file));

    LobbyRestoreDefaults();
    for (const BoolPref& p : kBoolPrefs)
        EXPECT_EQ(p.mGet(), p.mDefault) << p.mName;
    EXPECT_EQ(LobbyGetConnectionSpeed(), 25);
}

// No explicit save is made before LobbyShutdown, so the shutdown itself has to write the pending
// changes. The second Open uses the same harness and so finds the same folder.
TEST(LobbyPreferencesTest, PreferencesSurviveARestart)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    LobbySetCurrentUser(GUIString("alice"));
    LobbySetLobbyMusic(false);
    LobbySetConnectionSpeed(300);
    // A letter outside ASCII shows that text comes back from the file unchanged.
    LobbySetTabSelect(GUIString(L"R\u00e4ume"));
    SmartPtr<LobbyFriend> pal(new LobbyFriend());
    pal->mUserId = 42;
    pal->mName = GUIString("pal");
    LobbyAddFriend(pal.get());
    LobbyAddUser(GUIString("alice"), GUIString("wonderland"), false);
    LobbyAddIgnoredName(GUIString("Troll"));
    LobbySetLanName(GUIString("Hall"));
    // Added as b, then a, so that a list sorted on saving or loading would fail the order check at
    // the end.
    LobbyAddFilterValue(2, GUIString("b"));
    LobbyAddFilterValue(2, GUIString("a"));
    LobbyShutdown();

    ASSERT_TRUE(lobby.Open());
    // The other spelling must lead to the same saved preferences, and must not add a second known
    // user or rename the first.
    LobbySetCurrentUser(GUIString("ALICE"));
    EXPECT_FALSE(LobbyGetLobbyMusic());
    EXPECT_EQ(LobbyGetConnectionSpeed(), 300);
    EXPECT_EQ(LobbyGetTabSelect().GetWString(), L"R\u00e4ume");
    ASSERT_EQ(LobbyGetFriendMap().count(42), 1u);
    EXPECT_EQ(LobbyGetFriendMap().at(42)->mName.GetWString(), L"pal");
    ASSERT_EQ(LobbyGetKnownUsers().size(), 1u);
    EXPECT_EQ(LobbyGetKnownUsers()[0].mName.GetWString(), L"alice");
    EXPECT_EQ(LobbyGetIgnoredNames().size(), 1u);
    EXPECT_EQ(LobbyGetLanName().GetWString(), L"Hall");
    const std::vector<GUIString> values = LobbyGetFilterValues(2);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].GetWString(), L"b");
    EXPECT_EQ(values[1].GetWString(), L"a");
}

// Scans every file of the folder for the password, as UTF-16 and as bytes.
bool FolderHolds(const LobbyHarness& lobby, const std::string& password)
{
    std::vector<uint8_t> wide;
    for (const uint16_t u : WStringToUTF16(std::wstring(password.begin(), password.end()))) {
        // Low byte first: 'b' (0x62) becomes 62 00, so an ASCII password is also found where a
        // file stores it as little-endian UTF-16.
        wide.push_back(static_cast<uint8_t>(u));
        wide.push_back(static_cast<uint8_t>(u >> 8));
    }
    for (const auto& entry : std::filesystem::directory_iterator(lobby.mFolder.Native(""))) {
        // A fresh buffer for each entry keeps the bytes of one file from being searched again
        // under the next. The password must not be empty, since std::search finds an empty needle
        // at the start of any file with content.
        std::vector<uint8_t> bytes;
        LobbyReadFile(entry.path().string(), bytes);
        for (const std::vector<uint8_t>& needle :
             {wide, std::vector<uint8_t>(password.begin(), password.end())}) {
            if (std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) !=
                bytes.end())
                return true;
        }
    }
    return false;
}

TEST(LobbyPreferencesTest, KnownUsersKeepPasswordsInMemoryOnly)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    EXPECT_FALSE(LobbyGetRememberPassword()) << "remember password starts unchecked";
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    LobbyHarness::sSeconds = 5000;
    LobbyAddUser(GUIString("Bob"), GUIString("builder77"), true);
    EXPECT_TRUE(LobbyGetKnownUsers().empty()) << "only known: a new name is not added";
    LobbyAddUser(GUIString("Bob"), GUIString("builder77"), false);
    LobbyAddUser(GUIString("alice"), GUIString("wonder99"), false);
    // Only known names are accepted here, and BOB matches Bob without regard to case: the password
    // is replaced, while the spelling first stored stays.
    LobbyAddUser(GUIString("BOB"), GUIString("builder78"), true);
    const std::vector<LobbyKnownUser> users = LobbyGetKnownUsers();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].mName.GetWString(), L"alice") << "ordered without regard to case";
    EXPECT_EQ(users[1].mName.GetWString(), L"Bob");
    // The test does not move the clock between the two logins, yet the later one must still get
    // the greater stamp.
    EXPECT_GT(users[1].mLastLogin, users[0].mLastLogin);
    EXPECT_EQ(users[1].mPassword.GetWString(), L"builder78");
    EXPECT_EQ(LobbyGetUserPassword(GUIString("bob")).GetWString(), L"builder78");
    EXPECT_TRUE(LobbyGetUserPassword(GUIString("nobody")).empty());
    // Four calls but three events: a call that adds nobody broadcasts nothing.
    EXPECT_EQ(recorder->mTypes.size(), 3u);
    EXPECT_EQ(recorder->mTypes[0], LobbyEvent_KnownUsersChanged);
    LobbySaveUserPrefs(true);
    // "builder7" is the common start of builder77 and builder78, so one scan covers the old and
    // the new password. The save just before makes sure the user data has been written when the
    // folder is searched.
    EXPECT_FALSE(FolderHolds(lobby, "builder7")) << "no password reaches a file";
    EXPECT_FALSE(FolderHolds(lobby, "wonder99"));

    // The newest user is the hole punching's lobby name.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(LobbyReadFile(lobby.mFolder.Native(kLobbyPersistentFile), bytes));
    std::u16string name;
    ASSERT_TRUE(NEHolePunchParseLobbyName(bytes.data(), bytes.size(), name));
    // Bob counts as newest because the BOB login came after alice's.
    EXPECT_EQ(name, u"Bob");

    // A public machine keeps none.
    GetLobbyConfig()->mPublic = true;
    // alice's password was still held in memory from before; adding her again on a public machine
    // must also clear that one.
    LobbyAddUser(GUIString("alice"), GUIString("wonder99"), true);
    EXPECT_TRUE(LobbyGetUserPassword(GUIString("alice")).empty());
}

TEST(LobbyPreferencesTest, LanNamesKeepTheFiftyMostRecent)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    // Names 0 to 54 are 55 in all, so the five oldest, name0 to name4, drop out; name4 and name5
    // lie on either side of the cut.
    for (int i = 0; i < 55; ++i)
        LobbySetLanName(GUIString("name" + std::to_string(i)));
    EXPECT_EQ(LobbyGetLanNames().size(), 50u);
    EXPECT_EQ(LobbyGetLanName().GetString(), "name54");
    bool oldestKept = false;
    bool fifthKept = false;
    for (const auto& [n, stamp] : LobbyGetLanNames()) {
        oldestKept = oldestKept || n.GetString() == "name4";
        fifthKept = fifthKept || n.GetString() == "name5";
    }
    EXPECT_FALSE(oldestKept);
    EXPECT_TRUE(fifthKept);
    // Using an old name again keeps it past the next drop.
    LobbySetLanName(GUIString("NAME5"));
    EXPECT_EQ(LobbyGetLanNames().size(), 50u) << "compared without regard to case";
    // This is the 51st name, so one must go. Without the reuse above it would be name5; now name6
    // is the oldest.
    LobbySetLanName(GUIString("fresh"));
    bool fifthStill = false;
    for (const auto& [n, stamp] : LobbyGetLanNames())
        fifthStill = fifthStill || n.GetWString() == L"NAME5" || n.GetWString() == L"name5";
    EXPECT_TRUE(fifthStill);
    // Removing the current name makes the most recent other one current.
    LobbyRemoveLanName();
    // With fresh removed, NAME5 is the latest used, in the spelling of its last use.
    EXPECT_EQ(LobbyGetLanName().GetWString(), L"NAME5");
    // An empty name and the current one change nothing.
    LobbyGetPersistentData()->mChanged = false;
    LobbySetLanName(GUIString());
    LobbySetLanName(GUIString("NAME5"));
    EXPECT_FALSE(LobbyGetPersistentData()->mChanged);
}

TEST(LobbyPreferencesTest, FilterValuesAndGameOptionDefaults)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    LobbyPersistentData& data = *LobbyGetPersistentData();
    data.mChanged = false;
    LobbyAddFilterValue(1, GUIString("zeta"));
    LobbyAddFilterValue(1, GUIString("alpha"));
    LobbyAddFilterValue(1, GUIString("zeta"));
    EXPECT_TRUE(data.mChanged);
    std::vector<GUIString> values = LobbyGetFilterValues(1);
    ASSERT_EQ(values.size(), 2u) << "no duplicates";
    EXPECT_EQ(values[0].GetString(), "zeta");
    EXPECT_EQ(values[1].GetString(), "alpha");
    data.mChanged = false;
    LobbyRemoveFilterValue(1, GUIString("missing"));
    // zeta exists under 1 but not under 9, so a removal must stay within the number it is given.
    LobbyRemoveFilterValue(9, GUIString("zeta"));
    EXPECT_FALSE(data.mChanged) << "nothing removed, nothing marked";
    LobbyRemoveFilterValue(1, GUIString("zeta"));
    EXPECT_TRUE(data.mChanged);

    struct Case
    {
        const char* mValues;
        bool mReplace;
        std::vector<std::string> mDefaults;
    };
    // The rows run in order and share their state. The first splits at commas and trims blanks;
    // the second does not replace, so the three defaults already there stand; the third replaces
    // them and drops the empty and the repeated entry, leaving Tiny.
    const Case cases[] = {
        {"Small, Large ,Huge", false, {"Small", "Large", "Huge"}},
        {"Tiny", false, {"Small", "Large", "Huge"}},
        {"Tiny,,Tiny", true, {"Tiny"}},
    };
    for (const Case& c : cases) {
        LobbyAddGameOption(5, GUIString(c.mValues), c.mReplace);
        LobbyResetFilters();
        std::vector<std::string> got;
        for (const GUIString& v : LobbyGetFilterValues(5))
            got.push_back(v.GetString());
        EXPECT_EQ(got, c.mDefaults) << c.mValues;
        // alpha was still saved under 1 before the first reset; no defaults were registered there,
        // so nothing takes its place.
        EXPECT_TRUE(LobbyGetFilterValues(1).empty()) << "a reset drops the saved values";
    }
}

TEST(LobbyPreferencesTest, ANewUserStartsWithTheGameDefaults)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open(
        [](ResourceConfigTable*) { LobbyAddGameOption(4, GUIString("Open,Novice"), false); }));
    // Added before newcomer becomes the current user, so it must not carry over: only Open and
    // Novice are expected below.
    LobbyAddFilterValue(4, GUIString("Expert"));
    LobbySetCurrentUser(GUIString("newcomer"));
    const std::vector<GUIString> values = LobbyGetFilterValues(4);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].GetString(), "Open");
    // A known user keeps the saved values.
    LobbyAddFilterValue(4, GUIString("Expert"));
    LobbySaveUserPrefs();
    LobbySetCurrentUser(GUIString("newcomer"));
    // Open, Novice and the saved Expert: selecting a user who already has preferences must not put
    // the defaults back in their place.
    EXPECT_EQ(LobbyGetFilterValues(4).size(), 3u);
}

TEST(LobbyPreferencesTest, IgnoredNamesWithoutRegardToCase)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    LobbyAddIgnoredName(GUIString("zed"));
    LobbyAddIgnoredName(GUIString("Amy"));
    // Matches Amy, so it adds nothing and the first spelling stays. Amy is also listed ahead of
    // zed, which was added earlier.
    LobbyAddIgnoredName(GUIString("AMY"));
    const std::vector<GUIString> names = LobbyGetIgnoredNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].GetString(), "Amy");
    LobbyRemoveIgnoredName(GUIString("ZED"));
    EXPECT_EQ(LobbyGetIgnoredNames().size(), 1u);
}

} // namespace
