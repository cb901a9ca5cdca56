/*
 * Checks what a host and a joining player exchange about their mods: setting values cut into
 * messages, the marker and checksum in a join request, the host's mod list in a refusal, and the
 * versions and checksums presented when joining. Host and joiner live in one process and share
 * gModManager, so a test makes the host's messages first, then changes the option values to stand
 * for the joiner, and only then receives. Messages pass through their exported bytes on the way,
 * which lets a test damage them. Host values stay in force until VHModEndHostSettings puts the
 * joiner's own back.
 */
#include "VHModManager.h"

#include "VHModJoin.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "VHJoinIdentity.h"
#include "VHModRunningMods.h"
#include "VHModsHost.h"

namespace {

// The mods of the exchange: a simulation mod with settings of the given values (choices, which
// keep any text a choice names).
class VHModJoinTest : public VHModRunningMods
{
protected:
    void SetUp() override
    {
        VHModRunningMods::SetUp();
        // The log goes to the Mods folder, which the mods of these tests need no file in.
        Write("Mods/mods.log", "");
    }
    void TearDown() override
    {
        // Ends the host's settings while the running mods still exist, so that no test starts with
        // values taken over in another.
        VHModEndHostSettings();
        VHModRunningMods::TearDown();
    }

    // Adds a mod with the options key0, key1 and so on, one for each value. The second choice,
    // "other", gives tests a value to set as the joiner's own. The word struct is needed where a
    // function named VHMod hides the type.
    struct VHMod& AddSettingsMod(const std::string& folder, const std::vector<std::string>& values)
    {
        struct VHMod& mod = AddMod(folder, "");
        for (size_t i = 0; i < values.size(); ++i) {
            VHModOption option;
            option.mKey = "key" + std::to_string(i);
            option.mType = kVHModOptionChoice;
            option.mChoices = {values[i], "other"};
            option.mValue = values[i];
            mod.mOptions.push_back(option);
        }
        return mod;
    }

    // The messages the host would send, as the bytes a joiner receives from the host's slot.
    static std::vector<std::vector<unsigned char>> Wire(const std::vector<VHMModSettings*>& made,
                                                        const uint8_t sender = 254)
    {
        // Uses up the messages: each is dereferenced after its export, so the caller must not
        // touch them afterwards. Slot 254 counts as the host's; another sender makes a message
        // that is to be refused.
        std::vector<std::vector<unsigned char>> wire;
        for (VHMModSettings* const message : made) {
            message->mSenderSlot = sender;
            std::vector<unsigned char> bytes(message->ExportSize());
            // The size announced and the bytes written must agree, since the buffer is allocated
            // from the first.
            EXPECT_EQ(message->ExportInto(bytes.data()), bytes.size());
            EXPECT_LE(bytes.size(), VHMModSettings::kMostBytes);
            wire.push_back(bytes);
            message->Dereference();
        }
        return wire;
    }

    // The caller owns the reference it gets and has to call Dereference on it.
    static VHMModSettings* Build(const std::vector<unsigned char>& bytes)
    {
        return static_cast<VHMModSettings*>(VHImportMessage<VHMModSettings>(
            bytes.data(), static_cast<unsigned long>(bytes.size())));
    }

    // Runs the messages as a client's staging does.
    void Receive(const std::vector<std::vector<unsigned char>>& wire)
    {
        for (const std::vector<unsigned char>& bytes : wire) {
            VHMModSettings* const message = Build(bytes);
            ASSERT_NE(message, nullptr);
            // Take either applies the pieces or drops the message with a line in the log; it is
            // told whether the game has loaded, because settings come too late then.
            message->Take(mGameLoaded);
            message->Dereference();
        }
    }

    bool mGameLoaded = false;
};

TEST_F(VHModJoinTest, ValuesAreCutIntoPiecesThatFillAMessageAndNeverSplitACharacter)
{
    // An empty message of one piece of mod "id.m" and key "key0" has 512 - 9 - 27 bytes of room.
    const size_t room = 512 - 9 - VHMModSettings::GetPieceSize("id.m", "key0", 0);
    // Three bytes in UTF-8, so a cut by bytes alone could fall inside it.
    const std::string euro = "\xE2\x82\xAC";
    struct Case
    {
        const char* mWhat;
        std::string mValue;
        std::vector<size_t> mPieceBytes;
    };
    const Case cases[] = {
        {"an empty value is one empty piece", "", {0}},
        {"exactly the room is one piece", std::string(room, 'a'), {room}},
        {"one byte more is two", std::string(room + 1, 'a'), {room, 1}},
        // The room ends one byte into a three-byte character: it goes whole into the next piece.
        {"a character at the border moves on", std::string(room - 2, 'a') + euro, {room - 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        // AddSettingsMod appends, so without this the messages would also carry the mods of the
        // earlier cases.
        gModManager.mRunning.clear();
        AddSettingsMod("m", {c.mValue});
        std::vector<size_t> pieces;
        std::string joined;
        for (const std::vector<unsigned char>& bytes : Wire(VHModMakeHostSettingsMessages())) {
            VHMModSettings* const message = Build(bytes);
            ASSERT_NE(message, nullptr);
            EXPECT_TRUE(message->mWhole);
            for (const VHModSettingPiece& piece : message->mPieces) {
                pieces.push_back(piece.mValue.size());
                joined += piece.mValue;
                // A piece is marked as continuing while bytes of its value are still to come. For
                // 477 bytes the first piece ends at 476 and is marked, and the second reaches 477
                // and is not. An empty value has one unmarked piece.
                EXPECT_EQ(piece.mContinues, joined.size() < c.mValue.size());
            }
            message->Dereference();
        }
        EXPECT_EQ(pieces, c.mPieceBytes);
        EXPECT_EQ(joined, c.mValue);
    }
}

TEST_F(VHModJoinTest, AJoinerTakesTheHostsSettingsAcrossMessagesAndDropsThemWhenTheGameEnds)
{
    const std::string longValue(1500, 'x');
    AddSettingsMod("m", {"short", longValue, ""});
    const std::vector<std::vector<unsigned char>> wire = Wire(VHModMakeHostSettingsMessages());
    // Each message has 503 bytes for pieces, and a piece costs 27 besides its text. "short" takes
    // 32, which leaves 444 for the long value; two full messages carry 476 each, and the fourth
    // takes the last 104 and the empty value.
    EXPECT_EQ(wire.size(), 4u);
    // The joiner has its own values of the same mod.
    for (VHModOption& option : gModManager.mRunning[0].mOptions)
        option.mValue = "other";
    Receive(wire);
    const struct VHMod& mod = gModManager.mRunning[0];
    EXPECT_EQ(mod.mOptions[0].mValue, "short");
    EXPECT_EQ(mod.mOptions[1].mValue, longValue);
    EXPECT_EQ(mod.mOptions[2].mValue, "");
    // The joiner's own values were kept when the host's replaced them, and come back here.
    VHModEndHostSettings();
    for (const VHModOption& option : mod.mOptions)
        EXPECT_EQ(option.mValue, "other");
}

TEST_F(VHModJoinTest, DamagedOrForeignSettingsMessagesAreDroppedWithTheirReason)
{
    AddSettingsMod("m", {"host"});
    gModManager.mRunning[0].mOptions[0].mValue = "host";
    const std::vector<unsigned char> good = Wire(VHModMakeHostSettingsMessages()).at(0);
    // The message holds "host" while the option now holds "other", so a message wrongly accepted
    // would show in the value.
    gModManager.mRunning[0].mOptions[0].mValue = "other";

    std::vector<unsigned char> tooMany = good;
    // Byte 5 holds the number of pieces.
    tooMany[5] = 27;
    std::vector<unsigned char> badCount = good;
    badCount[9] = 1; // a mod id's count below 2
    std::vector<unsigned char> fromSlot3 = good;
    // Byte 3 holds the sender's slot, which has to be 254 for settings to be taken.
    fromSlot3[3] = 3;
    struct Case
    {
        const char* mWhat;
        std::vector<unsigned char> mBytes;
        const char* mLine;
    };
    const Case cases[] = {
        {"27 pieces", tooMany, "a settings message from slot 254 dropped: not whole"},
        {"a text count of 1", badCount, "a settings message from slot 254 dropped: not whole"},
        {"a client's", fromSlot3, "a settings message from slot 3 dropped: not the host's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        const size_t before = LogLines().size();
        Receive({c.mBytes});
        const std::vector<std::string> lines = LinesFrom(before);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.mLine);
        // A dropped message must leave the option untouched, besides logging its one line.
        EXPECT_EQ(gModManager.mRunning[0].mOptions[0].mValue, "other");
    }
    mGameLoaded = true;
    const size_t before = LogLines().size();
    // The same undamaged bytes are refused once the game has loaded.
    Receive({good});
    EXPECT_EQ(
        LinesFrom(before),
        std::vector<std::string>{"a settings message from slot 254 dropped: the game has loaded"});
    // Bytes shorter than their counts build a message that is not whole.
    const std::vector<unsigned char> cut(good.begin(), good.end() - 3);
    // Bytes that end too early still give a message, not null; mWhole tells that it can't be used.
    VHMModSettings* const cutMessage = Build(cut);
    ASSERT_NE(cutMessage, nullptr);
    EXPECT_FALSE(cutMessage->mWhole);
    cutMessage->Dereference();
}

TEST_F(VHModJoinTest, PiecesOfTwoSettingsInterleavedLeaveTheFirstOut)
{
    AddSettingsMod("m", {"a", "b"});
    VHMModSettings* const message = new VHMModSettings();
    // The first piece of key0 promises more, but the next piece belongs to key1. The half value
    // "first" is therefore thrown away and key0 keeps "a".
    message->mPieces = {{"id.m", "key0", "first", true}, {"id.m", "key1", "b2", false}};
    Receive(Wire({message}));
    EXPECT_EQ(LinesWith("the host's key0 of id.m ended before its last piece: left out").size(),
              1u);
    EXPECT_EQ(gModManager.mRunning[0].mOptions[0].mValue, "a");
}

TEST_F(VHModJoinTest, TheJoinMarkerCarriesTheModsChecksumAndARefusalTheHostsMods)
{
    struct VHMod& mod = AddMod("m", "");
    mod.mVersion = "1.2";
    // Two bytes stand before the marker, to show that it is appended and read from a given
    // position. With 4 bytes of marker and 4 of checksum the request is 10 long.
    std::vector<uint8_t> request{'v', '1'};
    VHModWriteJoinRequest(request);
    ASSERT_EQ(request.size(), 10u);
    EXPECT_EQ(std::string(request.begin() + 2, request.begin() + 6), "KRNQ");
    size_t at = 2;
    // Reading moves the position past the marker, from 2 to 10, and notes the player as one of
    // ours.
    EXPECT_EQ(VHModReadJoinRequest(request, at, "ann"), 0);
    EXPECT_EQ(at, 10u);
    EXPECT_TRUE(VHModIsOurPlayer("ann"));
    // Another checksum is refused; a request without the marker is accepted and not ours.
    request[9] ^= 1;
    at = 2;
    EXPECT_EQ(VHModReadJoinRequest(request, at, "ann"), kVHModRefusedChecksum);
    std::vector<uint8_t> plain{'v', '1'};
    at = 2;
    EXPECT_EQ(VHModReadJoinRequest(plain, at, "ann"), 0);
    // The latest request decides: ann was ours before, and is now read but no longer ours.
    EXPECT_FALSE(VHModIsOurPlayer("ann"));
    EXPECT_TRUE(VHModIsReadPlayer("ann"));

    std::vector<uint8_t> refusal;
    // A refusal for a reason outside the mods adds no bytes.
    VHModWriteJoinRefusal(refusal, 10008);
    EXPECT_TRUE(refusal.empty());
    VHModWriteJoinRefusal(refusal, kVHModRefusedVersion);
    const std::string list = "The m 1.2";
    // Two bytes of length, the list, and four bytes of checksum: 2 + 9 + 4 = 15.
    ASSERT_EQ(refusal.size(), 2 + list.size() + 4);
    EXPECT_EQ(std::string(refusal.begin() + 2, refusal.begin() + 2 + 9), list);
    VHModReadJoinRefusal(refusal, 0);
    EXPECT_FALSE(VHModJoinRefusedByRetailHost());
    // Same mods, same checksum: the text names them.
    EXPECT_EQ(VHModJoinRefusalText(), "\n\nYou and the host run the same mods: The m 1.2.");
    // A refusal without any bytes is taken as coming from a retail host.
    VHModReadJoinRefusal(std::vector<uint8_t>(), 0);
    EXPECT_TRUE(VHModJoinRefusedByRetailHost());
}

TEST_F(VHModJoinTest, TheRefusalTextSaysHowTheModsDiffer)
{
    struct VHMod& mod = AddMod("m", "");
    mod.mVersion = "2";
    // Builds a refusal by hand, with the length and the checksum both low byte first; a list of
    // 1500 bytes starts with DC 05.
    const auto refusalOf = [](const std::string& hostMods, const uint32_t sum) {
        std::vector<uint8_t> bytes{static_cast<uint8_t>(hostMods.size()),
                                   static_cast<uint8_t>(hostMods.size() >> 8)};
        bytes.insert(bytes.end(), hostMods.begin(), hostMods.end());
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(sum >> shift));
        return bytes;
    };
    // One more than our own checksum, so it is sure to differ.
    const uint32_t other = static_cast<uint32_t>(gModManager.GetModsChecksum()) + 1;
    VHModReadJoinRefusal(refusalOf("The m 1", other), 0);
    EXPECT_EQ(VHModJoinRefusalText(), "\n\nThe host runs the mods: The m 1.\nYou run the mods: The "
                                      "m 2.\nTo join, turn on the host's mods, in the same "
                                      "versions, and no others.");
    VHModReadJoinRefusal(refusalOf("The m 2", other), 0);
    EXPECT_NE(VHModJoinRefusalText().find("the same names and versions but differ"),
              std::string::npos);
    VHModReadJoinRefusal(refusalOf("", other), 0);
    // Searching backwards from position 0 can match only at the start, so this checks how the text
    // begins.
    EXPECT_EQ(VHModJoinRefusalText().rfind("\n\nThe host runs no mods.\n", 0), 0u);
    // A host list of 1500 bytes keeps its first 1003.
    VHModReadJoinRefusal(refusalOf(std::string(1500, 'h'), other), 0);
    EXPECT_NE(VHModJoinRefusalText().find(std::string(1003, 'h') + "."), std::string::npos);
    EXPECT_EQ(VHModJoinRefusalText().find(std::string(1004, 'h')), std::string::npos);
    // Cut short: the list stops the reading and no checksum is taken.
    std::vector<uint8_t> shortList = refusalOf("The m 1", other);
    // Keeps the two length bytes and three of the seven list bytes. Such a refusal still does not
    // pass for a retail host's, which would be empty.
    shortList.resize(5);
    VHModReadJoinRefusal(shortList, 0);
    EXPECT_FALSE(VHModJoinRefusedByRetailHost());

    EXPECT_EQ(VHModFilledText("a %s b", "x"), "a x b");
    EXPECT_EQ(VHModFilledText("no mark %", "x"), "no mark %");
}

TEST_F(VHModJoinTest, JoinIdentitiesComeFromTheModsChecksumsOrTheGamesOwn)
{
    struct VHMod& mod = AddMod("m", "");
    // The blanks around a checksum are dropped, and each number is padded to four digits in its
    // version: 123 becomes v2.00.0123.
    mod.mJoinChecksums = " 123 ,456";
    VHInstallMods();
    VHJoinIdentityStart();
    EXPECT_EQ(VHJoinIdentityVersions(), "v2.00.0123, v2.00.0456");
    EXPECT_EQ(std::string(gGameVersion), "v2.00.0123");
    // 0 means that version and checksum belong together, 2 that the version is known but the
    // checksum is not its own, and 1 that the version is not among ours.
    EXPECT_EQ(VHJoinIdentityMatch("v2.00.0456", 456), 0);
    EXPECT_EQ(VHJoinIdentityMatch("v2.00.0456", 457), 2);
    EXPECT_EQ(VHJoinIdentityMatch("v2.00.0457", 456), 1);
    // Moves on to the second identity, 456. The next call finds no further one and returns false,
    // and PresentFirst goes back to 123.
    EXPECT_TRUE(VHJoinIdentityPresentNext());
    EXPECT_EQ(gJoinChecksum, 456u);
    EXPECT_FALSE(VHJoinIdentityPresentNext());
    VHJoinIdentityPresentFirst();
    EXPECT_EQ(gJoinChecksum, 123u);

    // One bad entry discards the whole list, the good 123 included, and the game's own identities
    // are used. Two commas below mean three of them.
    gModManager.mRunning[0].mJoinChecksums = "123, 12x";
    VHJoinIdentityStart();
    EXPECT_EQ(LinesWith("JoinChecksums = 123, 12x: \"12x\" is not a checksum").size(), 1u);
    EXPECT_EQ(VHJoinIdentityMatch(gGameVersion, gJoinChecksum), 0);
    const std::string versions = VHJoinIdentityVersions();
    EXPECT_EQ(std::count(versions.begin(), versions.end(), ','), 2);
    VHRemoveMods();
}

} // namespace
