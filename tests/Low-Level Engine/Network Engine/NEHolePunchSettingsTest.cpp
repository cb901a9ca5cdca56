/*
 * Checks how hole-punch settings are read from configuration text, how their lines are stripped
 * from it, and how a user name is picked from a lobby file's bytes. The first three tests are
 * tables that feed text or bytes straight to the parsing functions. The last goes through
 * NEHolePunchReadSettings, which takes the text from the data root and lets an installed host
 * change it before it is parsed. That host is shared state, so a test that sets one must clear it
 * again.
 */
#include "NEHolePunchSettings.h"

#include <gtest/gtest.h>

#include <functional>

#include "NEHolePunch.h"
#include "NEHolePunchTestRoot.h"
#include "VHDbDataRoot.h"

namespace {

// mCheck holds a row's expectations, so a row looks only at the fields its text is about. mName is
// what a failure report shows.
struct SettingsCase
{
    const char* mName;
    std::string mText;
    std::function<void(const NEHolePunchSettings&)> mCheck;
};

TEST(NEHolePunchSettingsTest, ParsesTheHolePunchKeys)
{
    const SettingsCase cases[] = {
        {"empty text: the defaults, switched off", "",
         [](const NEHolePunchSettings& s) {
             // Hole punching is off by default, but the port check is on. Rows that test the port
             // check therefore have to turn it off to show anything.
             EXPECT_FALSE(s.mHolePunching);
             EXPECT_EQ(s.mServer, "");
             EXPECT_EQ(s.mPort, 10005);
             EXPECT_EQ(s.mCheckPort, 10002);
             EXPECT_EQ(s.mGamePort, 33334);
             EXPECT_EQ(s.mMemberPorts, 33340);
             EXPECT_EQ(s.mPortRange, 20);
             EXPECT_EQ(s.mTTL, 16);
             EXPECT_EQ(s.mCheckTimeout, 3);
             EXPECT_EQ(s.mConfirmationTimeout, 5);
             EXPECT_EQ(s.mDataTimeout, 7);
             EXPECT_TRUE(s.mPortCheck);
             EXPECT_FALSE(s.mLog);
         }},
        {"every key, any letter case, carriage returns and tabs trimmed",
         "holepunching: TRUE\r\nHOLEPUNCHSERVER:\trv.example \r\nHolePunchPort: 1\n"
         "HolePunchPortCheckPort: 2\nHolePunchGamePort: 3\nHolePunchMemberPorts: 4\n"
         "HolePunchPortRange: 5\nHolePunchTTL: 6\nHolePunchPortCheckTimeout: 7\n"
         "HolePunchConfirmationTimeout: 8\nHolePunchDataTimeout: 9\nHolePunchPortCheck: no\n"
         "HolePunchLog: Yes\n",
         [](const NEHolePunchSettings& s) {
             // The numbers run from 1 to 9 without repeats, so a value stored in the wrong field
             // shows up. Hole punching and its log can read as on here because the text also names
             // a server.
             EXPECT_TRUE(s.mHolePunching);
             EXPECT_EQ(s.mServer, "rv.example");
             EXPECT_EQ(s.mPort, 1);
             EXPECT_EQ(s.mCheckPort, 2);
             EXPECT_EQ(s.mGamePort, 3);
             EXPECT_EQ(s.mMemberPorts, 4);
             EXPECT_EQ(s.mPortRange, 5);
             EXPECT_EQ(s.mTTL, 6);
             EXPECT_EQ(s.mCheckTimeout, 7);
             EXPECT_EQ(s.mConfirmationTimeout, 8);
             EXPECT_EQ(s.mDataTimeout, 9);
             EXPECT_FALSE(s.mPortCheck);
             EXPECT_TRUE(s.mLog);
         }},
        {"a comment after the server's value is cut off",
         "HolePunching: 1\nHolePunchServer: rv.example // the test server\n",
         [](const NEHolePunchSettings& s) { EXPECT_EQ(s.mServer, "rv.example"); }},
        {"the value runs from the first colon", "HolePunching: yes\nHolePunchServer: a:b\n",
         [](const NEHolePunchSettings& s) { EXPECT_EQ(s.mServer, "a:b"); }},
        {"a port range of 0 reads as 1", "HolePunchPortRange: 0",
         [](const NEHolePunchSettings& s) { EXPECT_EQ(s.mPortRange, 1); }},
        {"a port range of 1000 reads as 256", "HolePunchPortRange: 1000",
         [](const NEHolePunchSettings& s) { EXPECT_EQ(s.mPortRange, 256); }},
        {"a port range that is no number reads as 0, so 1", "HolePunchPortRange: many",
         [](const NEHolePunchSettings& s) { EXPECT_EQ(s.mPortRange, 1); }},
        {"numbers end at their first other character; signs are taken",
         "HolePunchTTL: 12x\nHolePunchDataTimeout: -3\nHolePunchPortCheckTimeout: 99999999999",
         [](const NEHolePunchSettings& s) {
             // Reading stops at the x, so 12 remains. -3 is kept as it is, since timeouts have no
             // lower limit here, and 99999999999 stops at the largest 32-bit signed value.
             EXPECT_EQ(s.mTTL, 12);
             EXPECT_EQ(s.mDataTimeout, -3);
             EXPECT_EQ(s.mCheckTimeout, 2147483647);
         }},
        {"a port outside 0 to 65535 reads as 0", "HolePunchPort: 70000\nHolePunchGamePort: -1",
         [](const NEHolePunchSettings& s) {
             // A port out of range becomes 0; it does not fall back to the default 10005 or 33334.
             EXPECT_EQ(s.mPort, 0);
             EXPECT_EQ(s.mGamePort, 0);
         }},
        {"a later line overrides an earlier one",
         "HolePunchPort: 1\nHolePunchPort: 2\nHolePunching: yes\nHolePunchServer: a\n"
         "HolePunching: no",
         [](const NEHolePunchSettings& s) {
             // The server is given, so hole punching is off because of the later "no" and not for
             // want of a server.
             EXPECT_EQ(s.mPort, 2);
             EXPECT_FALSE(s.mHolePunching);
         }},
        {"yes/no words other than true, yes and 1 are no",
         "HolePunching: on\nHolePunchServer: a\nHolePunchPortCheck: 2",
         [](const NEHolePunchSettings& s) {
             EXPECT_FALSE(s.mHolePunching);
             // The default is true, so false proves that the line was read and its 2 taken as a
             // no.
             EXPECT_FALSE(s.mPortCheck);
         }},
        {"a key written apart, or holding braces, is no key",
         "Hole Punching: yes\nHolePunchServer: a\n{HolePunching}: yes\nHolePunchTTL\t: 3",
         [](const NEHolePunchSettings& s) {
             // Neither spelling of the key counts, although a server is present. Blanks around a
             // key are another matter: the tab before the colon is trimmed and the TTL reads 3.
             EXPECT_FALSE(s.mHolePunching);
             EXPECT_EQ(s.mTTL, 3);
         }},
        {"a line without a colon or behind a comment counts for nothing",
         "HolePunching yes\n// HolePunching: yes\nHolePunchServer: a",
         [](const NEHolePunchSettings& s) { EXPECT_FALSE(s.mHolePunching); }},
        {"the first directory server's host stands in for an empty server",
         "HolePunching: yes\nDirServer: dir1.example:10000,dir2.example:10000\n",
         [](const NEHolePunchSettings& s) {
             EXPECT_TRUE(s.mHolePunching);
             // Of the list, just the part before the first colon, comma or blank is used, so the
             // port 10000 is dropped and the second server ignored.
             EXPECT_EQ(s.mServer, "dir1.example");
         }},
        {"a directory server cut at a comma or a blank",
         "HolePunching: yes\nDirServer: dir1.example,dir2.example\n",
         [](const NEHolePunchSettings& s) { EXPECT_EQ(s.mServer, "dir1.example"); }},
        {"a directory server cut at a blank", "HolePunching: yes\nDirServer: dir3 dir4\n",
         [](const NEHolePunchSettings& s) { EXPECT_EQ(s.mServer, "dir3"); }},
        {"the hole-punch server goes before the directory server",
         "HolePunching: yes\nDirServer: dir1.example:1\nHolePunchServer: rv.example",
         [](const NEHolePunchSettings& s) { EXPECT_EQ(s.mServer, "rv.example"); }},
        {"no server: hole punching and its log are off",
         "HolePunching: yes\nHolePunchLog: yes\nDirServer: :10000",
         [](const NEHolePunchSettings& s) {
             // Nothing stands before the colon, so the directory server supplies no host either.
             // Without a server both switches are forced off, although the text says yes to both.
             EXPECT_FALSE(s.mHolePunching);
             EXPECT_FALSE(s.mLog);
         }},
        {"the log is written only while hole punching is on",
         "HolePunchLog: yes\nHolePunchServer: a\n",
         [](const NEHolePunchSettings& s) { EXPECT_FALSE(s.mLog); }},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.mName);
        // The parser gets the text alone, without file or host, so the rows do not depend on each
        // other.
        c.mCheck(NEHolePunchParseSettings(c.mText));
    }
}

// The function edits the string in place and returns whether it removed anything.
TEST(NEHolePunchSettingsTest, StripSettingsRemovesTheHolePunchLines)
{
    struct Case
    {
        std::string mText;
        bool mRemoved;
        std::string mLeft;
    };
    // A line goes together with its line ending, so the first row leaves no blank line behind.
    // Keys are matched by how they begin, in any letter case: HolePunchingSoon goes as well,
    // though it is no known setting. Lines the parser would not take for a setting stay: a key
    // written apart, a comment, a line without a colon.
    const Case cases[] = {
        {"DirServer: x\nHolePunching: yes\r\nName: y", true, "DirServer: x\nName: y"},
        {"DirServer: x\nName: y\n", false, "DirServer: x\nName: y\n"},
        {"Name: y\nholepunchLOG: 1", true, "Name: y\n"},
        {"  HolePunchServer : a // comment\nHolePunchingSoon: 2\n", true, ""},
        {"Hole Punch: 1\n// HolePunching: yes\nHolePunching yes\n", false,
         "Hole Punch: 1\n// HolePunching: yes\nHolePunching yes\n"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mText);
        // The row is const and the text is changed in place, so the call works on a copy.
        std::string text = c.mText;
        EXPECT_EQ(NEHolePunch::StripSettings(text), c.mRemoved);
        EXPECT_EQ(text, c.mLeft);
    }
}

TEST(NEHolePunchSettingsTest, LobbyNameIsTheNewestStampedUser)
{
    using VHDbDataRoot::LobbyPersistentFile;
    using VHDbDataRoot::LobbyUser;
    // Each user is a name, a stamp and a tail of extra bytes. The tails differ in length, so a
    // reader that skips them wrongly would lose its place before the next entry.
    const std::vector<LobbyUser> three = {{u"Ann", 5, "xyz"}, {u"Bob", 9, ""}, {u"Cy", 7, "t"}};
    const std::string whole = LobbyPersistentFile(three);
    struct Case
    {
        const char* mName;
        std::string mBytes;
        bool mRead;
        std::u16string mLobbyName;
    };
    // A user replaces the choice only with a greater stamp, and the search starts from 0; hence
    // the first of two equals wins and stamp 0 never does. 0x10000 beats 0xFFFF only if more than
    // 16 bits are read, since its low 16 bits are 0. A file with no eligible user still reads
    // successfully and gives an empty name, while one that ends too early is a failure.
    const Case cases[] = {
        {"the greatest stamp wins", whole, true, u"Bob"},
        {"stamp 0 is never chosen", LobbyPersistentFile({{u"Ann", 0, ""}}), true, u""},
        {"equal stamps: the first", LobbyPersistentFile({{u"Ann", 4, ""}, {u"Bob", 4, ""}}), true,
         u"Ann"},
        {"a stamp above 16 bits",
         LobbyPersistentFile({{u"Ann", 0x10000, ""}, {u"Bob", 0xFFFF, ""}}), true, u"Ann"},
        {"no entries", LobbyPersistentFile({}), true, u""},
        {"more entries counted than stored", LobbyPersistentFile(three, 4), false, u""},
        {"the last tail cut short", whole.substr(0, whole.size() - 1), false, u""},
        {"a name running past the end",
         LobbyPersistentFile({{u"Ann", 1, ""}}).substr(0, 12 + 2 + 4), false, u""},
        {"shorter than the head", whole.substr(0, 11), false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // Starting with a word no row expects shows that a successful read without a chosen user
        // really empties the name. After a failed read the name is not checked.
        std::u16string name = u"stale";
        EXPECT_EQ(NEHolePunchParseLobbyName(reinterpret_cast<const unsigned char*>(c.mBytes.data()),
                                            c.mBytes.size(), name),
                  c.mRead);
        if (c.mRead) {
            EXPECT_EQ(name, c.mLobbyName);
        }
    }
}

// A mod system's host that puts the server into the text.
class PatchingHost : public NEHolePunchHost
{
public:
    // Notes which file was offered and appends to its text. The leading line break keeps the new
    // key on a line of its own even when the text does not end with one.
    bool PatchConfigText(const char* inName, std::string& ioText) override
    {
        mName = inName;
        ioText += "\nHolePunchServer: patched.example\n";
        return true;
    }
    std::string mName;
};

TEST(NEHolePunchSettingsTest, TheFileOfTheDataRootIsPatchedByTheHost)
{
    NEHolePunchTestRoot root;
    // No settings have been written to the root yet, which must read as switched off.
    EXPECT_FALSE(NEHolePunchReadSettings().mHolePunching);
    root.WriteSettings("HolePunching: yes\nHolePunchPort: 77\n");
    EXPECT_FALSE(NEHolePunchReadSettings().mHolePunching) << "no server without the patch";
    PatchingHost host;
    // The host is registered by address and lives on this test's stack, so it is cleared straight
    // after the read; a later read would otherwise call a destroyed object.
    NEHolePunchSetHost(&host);
    const NEHolePunchSettings settings = NEHolePunchReadSettings();
    NEHolePunchSetHost(nullptr);
    EXPECT_EQ(host.mName, "QORLobby.cfg");
    EXPECT_TRUE(settings.mHolePunching);
    EXPECT_EQ(settings.mServer, "patched.example");
    // 77 comes from the file and the server from the host, so the patch added to the text and did
    // not replace it.
    EXPECT_EQ(settings.mPort, 77);
}

} // namespace
