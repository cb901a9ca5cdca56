// The LAN datagrams and staging frames as outside input: what is written reads back, and every
// malformed form is refused with a reason.
#include "LobbyWire.h"

#include <gtest/gtest.h>

using namespace QORAPI;

namespace {

// A valid datagram with each field set, which the tests below change in one place at a time. The
// name holds a two-byte UTF-8 letter, so it is 13 bytes long for 12 characters.
LanDatagram Announce()
{
    LanDatagram d;
    d.mType = LanDatagram_Announce;
    // Four different bytes, so a swapped or lost byte changes the value.
    d.mSequence = 0x01020304;
    d.mLobbyPort = 9090;
    d.mFlags = LanGame_Password;
    d.mSkill = 3;
    d.mPlayers = 2;
    d.mMaxPlayers = 8;
    d.mName = "K\xC3\xB6nig's hall";
    d.mHookBytes = {1, 2, 3};
    return d;
}

TEST(LobbyWireTest, DatagramsRoundTrip)
{
    for (const LanDatagramType type :
         {LanDatagram_Discover, LanDatagram_Announce, LanDatagram_DetailsQuery, LanDatagram_Details,
          LanDatagram_Ping, LanDatagram_Pong}) {
        LanDatagram d = Announce();
        d.mType = type;
        const std::vector<uint8_t> bytes = LanWriteDatagram(d);
        ASSERT_FALSE(bytes.empty());
        LanDatagram back;
        std::string error;
        ASSERT_TRUE(LanReadDatagram(bytes.data(), bytes.size(), back, error)) << error;
        EXPECT_EQ(back.mType, type);
        EXPECT_EQ(back.mSequence, d.mSequence);
        // For a type without a body, the type and the sequence are all that is compared, although
        // the other fields were filled in before writing.
        if (d.HasBody()) {
            EXPECT_EQ(back.mName, d.mName);
            EXPECT_EQ(back.mLobbyPort, 9090);
            EXPECT_EQ(back.mSkill, 3);
            EXPECT_EQ(back.mHookBytes, d.mHookBytes);
        }
    }
}

TEST(LobbyWireTest, MalformedDatagramsAreRefused)
{
    // The name's 13 bytes take offsets 17 to 29, then come two bytes of hook length and the three
    // hook bytes, 35 in all. So size minus 5 is offset 30, the first byte of the hook length.
    const std::vector<uint8_t> good = LanWriteDatagram(Announce());
    // Offsets: 0 magic, 4 version, 5 type, 6 sequence, 10 port, 12 flags, 13 skill, 14 players,
    // 15 maximum, 16 name length, 17 name.
    const struct
    {
        const char* mName;
        // Changes one thing in a copy of the good bytes, so the refusal can be traced to it. The
        // player count of 9, for instance, is wrong just because the maximum is 8.
        std::function<void(std::vector<uint8_t>&)> mDamage;
    } cases[] = {
        {"short", [](auto& b) { b.resize(9); }},
        {"magic", [](auto& b) { b[0] = 'X'; }},
        {"version", [](auto& b) { b[4] = 2; }},
        {"type", [](auto& b) { b[5] = 7; }},
        {"port 0", [](auto& b) { b[10] = b[11] = 0; }},
        {"players above maximum", [](auto& b) { b[14] = 9; }},
        {"empty name", [](auto& b) { b[16] = 0; }},
        {"name past the end", [](auto& b) { b[16] = 200; }},
        {"control character", [](auto& b) { b[17] = '\n'; }},
        {"not UTF-8",
         [](auto& b) {
             // 0xC3 opens a two-byte UTF-8 character and 'x' cannot continue it.
             b[17] = 0xC3;
             b[18] = 'x';
         }},
        {"hook length past the end", [](auto& b) { b[b.size() - 5] = 0x40; }},
        {"trailing byte", [](auto& b) { b.push_back(0); }},
        {"too long", [](auto& b) { b.resize(kLanMaxDatagram + 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        std::vector<uint8_t> bytes = good;
        c.mDamage(bytes);
        LanDatagram out;
        // A value that differs from the datagram's own sequence, so a reader that filled the
        // output before finding the error would be noticed.
        out.mSequence = 77;
        std::string error;
        EXPECT_FALSE(LanReadDatagram(bytes.data(), bytes.size(), out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out.mSequence, 77u) << "a refused datagram leaves the output alone";
    }
}

TEST(LobbyWireTest, SkillOfFiveOrMoreReadsOpen)
{
    // 4 is the last skill kept and 5 the first one read as 0; 255 is the largest a byte can hold.
    for (const uint8_t skill : {0, 4, 5, 255}) {
        LanDatagram d = Announce();
        std::vector<uint8_t> bytes = LanWriteDatagram(d);
        // Offset 13 is the skill. It is set in the written bytes, so the reader meets the value
        // whatever the writer does with it.
        bytes[13] = skill;
        LanDatagram back;
        std::string error;
        ASSERT_TRUE(LanReadDatagram(bytes.data(), bytes.size(), back, error));
        EXPECT_EQ(back.mSkill, skill < 5 ? skill : 0);
    }
}

TEST(LobbyWireTest, NamesAreCleanedAndBounded)
{
    // The tab and the delete character go. The literal is in two parts because c is a hex digit
    // and would otherwise belong to the escape.
    EXPECT_EQ(LanCleanName(GUIString(L"a\tb\x7F"
                                     L"c")),
              "abc");
    // 100 letters of two bytes each come to 200 bytes; the cut falls between letters, so the
    // shortened name is still valid.
    const std::string longName = LanCleanName(GUIString(std::wstring(100, L'\u00e9')));
    EXPECT_EQ(longName.size(), kLanMaxName);
    EXPECT_TRUE(LanIsValidName(longName));
    EXPECT_FALSE(LanIsValidName(""));
    EXPECT_FALSE(LanIsValidName(std::string(kLanMaxName + 1, 'a')));
    // A datagram with a bad name is not written.
    LanDatagram d = Announce();
    // The writer reports the refusal by returning no bytes.
    d.mName = "bad\x01";
    EXPECT_TRUE(LanWriteDatagram(d).empty());
}

TEST(LobbyWireTest, FramesSplitAcrossReadsAndBadHeadersStick)
{
    std::vector<uint8_t> stream;
    for (uint8_t i = 1; i <= 3; ++i) {
        StagingFrame f;
        f.mRoute = StagingRoute_Client;
        f.mTarget = i;
        f.mSender = static_cast<uint16_t>(i * 10);
        // Bodies of 100, 200 and 300 bytes; the last needs both bytes of the length field.
        f.mBody.assign(i * 100u, i);
        const std::vector<uint8_t> bytes = StagingWriteFrame(f);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    StagingFrameReader reader;
    std::vector<StagingFrame> got;
    for (const uint8_t byte : stream) {
        // One byte at a time, so each header and body is split at every possible place and the
        // reader must keep the unfinished part between calls.
        reader.Feed(&byte, 1);
        StagingFrame f;
        std::string error;
        while (reader.Next(f, error) == StagingFrameReader::Got)
            got.push_back(f);
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].mTarget, 3);
    EXPECT_EQ(got[2].mSender, 30);
    EXPECT_EQ(got[2].mBody, std::vector<uint8_t>(300, 3));

    StagingFrameReader bad;
    // The last two bytes are the body length, low byte first: 0x7FFF, or 32767, which is over the
    // limit. The header alone is enough for the refusal, with no wait for the body.
    const uint8_t header[] = {0, 0, 0, 0, 0, 0xFF, 0x7F};
    bad.Feed(header, sizeof header);
    StagingFrame f;
    std::string error;
    EXPECT_EQ(bad.Next(f, error), StagingFrameReader::Bad);
    EXPECT_FALSE(error.empty());
    const std::vector<uint8_t> fine = StagingWriteFrame({StagingRoute_Game, 0, 0, {100}});
    bad.Feed(fine.data(), fine.size());
    // A sound frame does not bring the reader back: after a bad header it cannot know where the
    // next frame begins.
    EXPECT_EQ(bad.Next(f, error), StagingFrameReader::Bad);

    // The writer keeps the same bounds, refusing a body of no bytes and one a single byte over the
    // limit.
    EXPECT_TRUE(StagingWriteFrame({StagingRoute_Game, 0, 0, {}}).empty());
    EXPECT_TRUE(
        StagingWriteFrame({StagingRoute_Game, 0, 0, std::vector<uint8_t>(kStagingMaxBody + 1)})
            .empty());
}

} // namespace
