/*
 * Checks the framing and parsing helpers without any socket. Bodies go through Frame and come back
 * out of a FrameReader, which is fed in pieces and asked for a message with Next. Hand-written
 * byte strings and fault scripts cover what both parsers must refuse, and MessageType is read from
 * short bodies.
 */
#include "LobbyFrame.h"

#include <gtest/gtest.h>

#include "LobbyServer.h"

using namespace VHLobby;

TEST(LobbyFrameTest, FramesRoundTripForEachFieldSizeAndTheEscape)
{
    for (const int fieldSize : {1, 2, 4}) {
        for (const size_t length : {1u, 200u, 0xFFFCu, 0xFFFDu, 100000u}) {
            // The length counts its own field, so one byte carries a body of 254 at most (254 + 1
            // = 255).
            if ((fieldSize == 1 && length > 254) || length + 4 > kMaxFrameLength + 0u)
                continue;
            SCOPED_TRACE(std::to_string(fieldSize) + "/" + std::to_string(length));
            Bytes body(length, 7);
            // A last byte unlike the rest makes a lost or shifted tail show.
            body.back() = 9;
            const Bytes frame = Frame(body, fieldSize);
            FrameReader reader(fieldSize);
            Bytes out;
            // Byte by byte at the start, then the rest at once.
            reader.Append(frame.data(), 1);
            EXPECT_EQ(reader.Next(out), FrameResult::NeedMore);
            reader.Append(frame.data() + 1, frame.size() - 1);
            ASSERT_EQ(reader.Next(out), FrameResult::Message);
            EXPECT_EQ(out, body);
            EXPECT_EQ(reader.Next(out), FrameResult::NeedMore);
        }
    }
    EXPECT_EQ(Frame(Bytes(3), 2), (Bytes{5, 0, 0, 0, 0}));
    // 0xFFFD + 2 would be 0xFFFF, the escape itself, so FF FF and a four-byte length go in front:
    // 6 bytes. A body of 0xFFFC still fits the plain field.
    EXPECT_EQ(Frame(Bytes(0xFFFD), 2).size(), 0xFFFDu + 6);
}

TEST(LobbyFrameTest, LengthsOutOfBoundsAreInvalid)
{
    const std::vector<std::pair<int, Bytes>> cases = {
        {4, {0x00, 0xE8, 0x03, 0x00}}, // 256000
        {4, {0xF0, 0xFF, 0xFF, 0xFF}}, // negative
        {4, {4, 0, 0, 0}},             // empty body
        {1, {1}},
        {2, {0xFF, 0xFF, 0x00, 0xE8, 0x03, 0x00}},
        {3, {9, 0, 0}},
    };
    for (const auto& [fieldSize, bytes] : cases) {
        FrameReader reader(fieldSize);
        reader.Append(bytes.data(), bytes.size());
        Bytes out;
        EXPECT_EQ(reader.Next(out), FrameResult::Invalid);
    }
}

TEST(LobbyFrameTest, FaultScriptsReadTheirRulesAndRefuseBadLines)
{
    std::vector<FaultRule> rules;
    std::string error;
    ASSERT_TRUE(ParseFaultScript("# comment\n\ncommon 5 close-after 3\ncommon * stall\n"
                                 "common 0x07 answer 0a0B\ncommon 6 refuse # why\n",
                                 rules, error))
        << error;
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_EQ(rules[0].mKind, FaultKind::CloseAfter);
    EXPECT_EQ(rules[0].mBytes, 3u);
    // The * of a rule is kept as -1.
    EXPECT_EQ(rules[1].mMessage, -1);
    EXPECT_EQ(rules[2].mMessage, 7);
    EXPECT_EQ(rules[2].mAnswer, (Bytes{0x0A, 0x0B}));
    EXPECT_EQ(rules[3].mKind, FaultKind::Refuse);
    for (const char* bad : {"common 5", "nosuch 5 stall", "common 5 answer 0", "common x stall",
                            "common 5 stall extra", "common 5 close-after"}) {
        rules.clear();
        EXPECT_FALSE(ParseFaultScript(bad, rules, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos);
    }
}

TEST(LobbyFrameTest, MessageTypesOfBothHeaders)
{
    EXPECT_EQ(MessageType(Bytes{3, 1, 5}), 5);
    // The type is two bytes here, low byte first.
    EXPECT_EQ(MessageType(Bytes{5, 2, 0, 0x34, 0x12}), 0x1234);
    EXPECT_EQ(MessageType(Bytes{9, 9, 9}), -1);
    EXPECT_EQ(MessageType(Bytes{3, 1}), -1);
}
