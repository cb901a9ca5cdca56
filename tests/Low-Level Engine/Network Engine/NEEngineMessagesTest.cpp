/*
 * Checks the byte layout of the engine's network messages and how the factory treats sound,
 * damaged and oversized blocks. Golden() pairs a maker for each message with the bytes it must
 * produce; Export() turns a message into bytes and Decode() turns bytes back into a message.
 * Several tests walk that table, so a row added there is also exported, decoded, truncated and
 * checked for its throttle flag. Messages are reference counted: a new or decoded one starts with
 * one reference, which NEMessageReference takes over, while tests holding a raw pointer release it
 * by hand.
 */
#include "NEEngineMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NETestGameMessage.h"
#include "URandom.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// ExportMessage allocates the array and leaves it to the caller, so the bytes are copied into a
// vector and the array is freed with delete[] here.
Bytes Export(const NEMessage& message)
{
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    message.ExportMessage(&bytes, size);
    Bytes out(bytes, bytes + size);
    delete[] bytes;
    return out;
}

// The factory, given a block of exactly the bytes it may read.
NEMessage* Decode(const Bytes& bytes, unsigned long length)
{
    // The block is on the heap and no longer than length, so that a memory checker can notice a
    // read of even one byte too many. A length of 0 still gets one byte, which keeps the pointer
    // valid. The caller must pass a length no greater than bytes.size().
    std::unique_ptr<unsigned char[]> block(new unsigned char[length > 0 ? length : 1]);
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(length), block.get());
    // The block is freed on return, so a decoded message must hold copies of what it read. The
    // caller owns the one reference of the result, or gets null for a refused block.
    return NEMessage::ConvertMemoryToMessage(block.get(), length);
}

// One row of the table: the label the message must report, a maker that returns a fresh message
// with one reference owned by the caller, and the complete block including the four header bytes.
struct GoldenCase
{
    const char* label;
    std::function<NEMessage*()> make;
    Bytes bytes;
};

Bytes Xfer()
{
    // Four header bytes, the step, a four-byte count of 3 and the data. The data area travels at
    // its full 1024 bytes however few are used, so the block is 4 + 1 + 4 + 1024 = 1033 bytes long
    // with zeros behind the 'c'.
    Bytes bytes = {0, 59, 255, 255, 1, 3, 0, 0, 0, 'a', 'b', 'c'};
    bytes.resize(1033, 0);
    return bytes;
}

template <class T>
std::function<NEMessage*()> With(std::function<void(T&)> fill)
{
    // The fill function is captured by value because the maker outlives this call. A new message
    // is built on each run, so tests can change or release theirs without touching another's.
    return [fill] {
        T* const message = new T();
        fill(*message);
        return message;
    };
}

// Every engine message, with its bytes written by hand from the layouts.
std::vector<GoldenCase> Golden()
{
    // The header is a reserved byte, the type, the routing and the sender slot; some types start
    // with slot 254 instead of 255. Numbers follow with their low byte first. A text is a
    // four-byte count, its characters and two zero bytes, with the zeros counted: "1.0" has count
    // 5 and an empty text has count 2. Both connection messages end with a two-byte count of
    // appended game bytes, 0 here. Types run from 32 to 60 without 44, which makes 28 rows.
    return {
        {"Add Player",
         With<NEMAddPlayer>([](NEMAddPlayer& m) {
             // The value takes one byte, and "Ab" has count 4: two characters and two zeros.
             m.mValue = 7;
             m.mText = "Ab";
         }),
         {0, 32, 255, 255, 7, 4, 0, 0, 0, 'A', 'b', 0, 0}},
        {"Add Player Response",
         With<NEMAddPlayerResponse>([](NEMAddPlayerResponse&) {}),
         {0, 33, 255, 255}},
        {"Client Connection Request",
         [] { return new NEMClientConnectionRequest("", "1.0", 0x11223344u, true); },
         {0, 34, 255, 255, 1, 5, 0, 0,    0,    '1',  '.',  '0', 0,
          0, 2,  0,   0,   0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0,   0}},
        {"Client Connection Request Response",
         With<NEMClientConnectionRequestResponse>([](NEMClientConnectionRequestResponse& m) {
             // The result takes four bytes, the player number and the slot one each, and the tick
             // four. "v" follows with count 3, and the last two zeros are the empty appendix's
             // count.
             m.mConnectionResult = 1;
             m.mPlayerNumber = 2;
             m.mConnectionSlot = 3;
             m.mCommunicationsTick = 0x01020304u;
             m.mGameVersion = "v";
         }),
         {0, 35, 255, 255, 1, 0, 0, 0, 2, 3, 4, 3, 2, 1, 3, 0, 0, 0, 'v', 0, 0, 0, 0}},
        {"Client Disconnection Notification",
         With<NEMClientDisconnectionNotification>(
             [](NEMClientDisconnectionNotification& m) { m.mInGame = 1; }),
         {0, 36, 255, 255, 1}},
        {"Client Disconnection Notification Response",
         With<NEMClientDisconnectionNotificationResponse>(
             [](NEMClientDisconnectionNotificationResponse& m) { m.mValue = 0xAABBCCDDu; }),
         {0, 37, 255, 255, 0xDD, 0xCC, 0xBB, 0xAA}},
        {"Communications Tick",
         With<NEMCommunicationsTick>([](NEMCommunicationsTick& m) {
             // The sender slot lands in the header's fourth byte, and 300 becomes 0x2C, 1, 0, 0.
             // Four single-byte fields follow, then a one-byte input count at index 12, then each
             // input as a complete message with its own header.
             m.mSenderSlot = 254;
             m.mCommunicationsTick = 300;
             m.mSimulationTicks = 4;
             m.mTickRate = 20;
             m.mChecksumRequest = 1;
             m.mOutOfSynch = 0;
             // The list takes over the reference of an input it accepts, so neither input is
             // released here.
             m.AddPlayerInput(new NEMClientRequestPause());
             NETestGameMessage* const input = new NETestGameMessage();
             // Routing and sender slot belong to the input's own header, so they show up as 1, 2
             // right after its type 65. They are independent of the 254 in the header of the turn
             // around it.
             input->mRouting = 1;
             input->mSenderSlot = 2;
             input->mValue = 0xEFBE;
             m.AddPlayerInput(input);
         }),
         {0, 38, 255, 254, 0x2C, 1, 0,  0, 4, 20,   1,   0,
          2, 0,  57,  255, 255,  0, 65, 1, 2, 0xBE, 0xEF}},
        {"Communications Tick Response",
         With<NEMCommunicationsTickResponse>([](NEMCommunicationsTickResponse& m) {
             m.mReachedTick = 5;
             m.mAnsweredTick = 6;
             // The load takes two bytes, 2 then 1. The zero behind it belongs to a field this row
             // leaves at its default.
             m.mCpuLoad = 0x0102;
         }),
         {0, 39, 255, 255, 5, 0, 0, 0, 6, 0, 0, 0, 2, 1, 0}},
        {"Physics Tick",
         With<NEMPhysicsTick>([](NEMPhysicsTick& m) {
             m.mInputCount = 3;
             m.mSimulationTicks = 2;
             // The tick rate does not travel: 30 appears nowhere in the expected bytes, where the
             // checksum request directly follows the two simulation ticks. A decoded message
             // therefore cannot know the sender's rate.
             m.mTickRate = 30;
             m.mChecksumRequest = 1;
         }),
         {0, 40, 255, 255, 3, 0, 0, 0, 2, 1, 0}},
        {"Player Connection Check",
         With<NEMPlayerConnectionCheck>([](NEMPlayerConnectionCheck& m) { m.mValue = 1000; }),
         {0, 41, 255, 255, 0xE8, 3, 0, 0}},
        {"Player Connection Check Response",
         With<NEMPlayerConnectionCheckResponse>(
             [](NEMPlayerConnectionCheckResponse& m) { m.mValue = 7; }),
         {0, 42, 255, 255, 7, 0, 0, 0}},
        {"Remove Player",
         With<NEMRemovePlayer>([](NEMRemovePlayer& m) {
             m.mPlayer = 254;
             m.mOutOfSynch = 1;
             m.mCancel = 1;
             m.mConnectionDropped = 1;
         }),
         {0, 43, 255, 255, 254, 1, 1, 1}},
        {"Start Game",
         With<NEMStartGame>([](NEMStartGame& m) { m.mValue = 0x10; }),
         {0, 45, 255, 255, 0x10, 0, 0, 0}},
        {"Start Game Response",
         With<NEMStartGameResponse>([](NEMStartGameResponse& m) { m.mValue = 2; }),
         {0, 46, 255, 255, 2, 0, 0, 0}},
        {"Stop Game", With<NEMStopGame>([](NEMStopGame&) {}), {0, 47, 255, 254}},
        {"Stop Game Response",
         With<NEMStopGameResponse>([](NEMStopGameResponse&) {}),
         {0, 48, 255, 255}},
        {"World Database Checksum",
         With<NEMWorldDatabaseChecksum>([](NEMWorldDatabaseChecksum& m) {
             m.mValue = 9;
             m.mFlag = 1;
         }),
         {0, 49, 255, 255, 9, 0, 0, 0, 1}},
        {"World Database Checksum Response",
         With<NEMWorldDatabaseChecksumResponse>([](NEMWorldDatabaseChecksumResponse& m) {
             m.mCommunicationsTick = 7;
             m.mChecksum = 0xDEADBEEFu;
         }),
         {0, 50, 255, 255, 7, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE}},
        {"Pause Game",
         With<NEMPauseGame>([](NEMPauseGame& m) {
             m.mPauseId = 120;
             // The wait id is set through the general setter here and fills the second four bytes,
             // behind the pause id. The two ids differ so that swapped fields would show.
             m.SetSendToAllAndWaitMessageID(125);
         }),
         {0, 51, 255, 254, 120, 0, 0, 0, 125, 0, 0, 0}},
        {"Pause Game Response",
         With<NEMPauseGameResponse>([](NEMPauseGameResponse& m) { m.mValue = 120; }),
         {0, 52, 255, 255, 120, 0, 0, 0}},
        {"Un-Pause Game",
         With<NEMUnPauseGame>([](NEMUnPauseGame& m) {
             m.mPauseId = 0x0201;
             m.mWaitId = 3;
         }),
         {0, 53, 255, 254, 1, 2, 0, 0, 3, 0, 0, 0}},
        {"Un-Pause Game Response",
         With<NEMUnPauseGameResponse>([](NEMUnPauseGameResponse& m) { m.mValue = 0x0201; }),
         {0, 54, 255, 255, 1, 2, 0, 0}},
        {"Client Reconnection Request",
         With<NEMClientReconnectionRequest>([](NEMClientReconnectionRequest& m) {
             m.mLastTick = 9;
             m.mLocalPlayer = 2;
         }),
         {0, 55, 255, 255, 9, 0, 0, 0, 2, 0, 0, 0}},
        {"Client Reconnection Request Response",
         With<NEMClientReconnectionRequestResponse>([](NEMClientReconnectionRequestResponse& m) {
             // The four zeros ahead of the slot are a field left at its default.
             m.mConnectionSlot = 3;
             m.mCommunicationsTick = 10;
         }),
         {0, 56, 255, 255, 0, 0, 0, 0, 3, 10, 0, 0, 0}},
        {"Client Request Pause",
         With<NEMClientRequestPause>([](NEMClientRequestPause&) {}),
         {0, 57, 255, 255}},
        {"Server Is Alive", With<NEMServerIsAlive>([](NEMServerIsAlive&) {}), {0, 58, 255, 254}},
        {"Xfer Message", With<NEMXferMessage>([](NEMXferMessage& m) {
             m.mStep = 1;
             m.mUsed = 3;
             m.mData[0] = 'a';
             m.mData[1] = 'b';
             m.mData[2] = 'c';
         }),
         Xfer()},
        {"Xfer Status",
         With<NEMXferStatus>([](NEMXferStatus& m) {
             m.mPlayer = 2;
             m.mPercent = 50;
             m.mXferId = 0x0102;
             m.mStatus = 1;
         }),
         {0, 60, 255, 255, 2, 50, 2, 1, 0, 0, 1}},
    };
}

// Registers the game's message type before each test. Without it the factory could not build type
// 65, and the turn in the table would come back without its second input.
class NEEngineMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override { NETestGameMessage::RegisterAll(); }
};

} // namespace

TEST_F(NEEngineMessagesTest, EveryMessageExportsItsGoldenBytesAndDecodesBackToThem)
{
    const std::vector<GoldenCase> cases = Golden();
    // Catches a row that was lost or added by accident; the number has to change along with the
    // table.
    EXPECT_EQ(cases.size(), 28u);
    for (const GoldenCase& c : cases) {
        NEMessageReference made(c.make());
        EXPECT_STREQ(made->GetMessageLabel(), c.label);
        // ExportSize is checked apart from the export because it is a separate promise about the
        // length.
        EXPECT_EQ(made->ExportSize(), c.bytes.size()) << c.label;
        EXPECT_EQ(Export(*made.Get()), c.bytes) << c.label;

        NEMessageReference decoded(Decode(c.bytes, static_cast<unsigned long>(c.bytes.size())));
        ASSERT_TRUE(decoded) << c.label;
        EXPECT_STREQ(decoded->GetMessageLabel(), c.label);
        // A count of 1 shows that neither the factory nor NEMessageReference added a reference of
        // its own.
        EXPECT_EQ(decoded->GetReferenceCount(), 1);
        // Comparing exported bytes covers the travelling fields of every type without a comparison
        // written for each class.
        EXPECT_EQ(Export(*decoded.Get()), c.bytes) << c.label;
    }
}

TEST_F(NEEngineMessagesTest, ANonZeroReservedByteSurvivesImportAndExport)
{
    // Golden() returns by value and the loop keeps that temporary alive, so the first byte is
    // changed in this test's own copy.
    for (GoldenCase& c : Golden()) {
        c.bytes[0] = 0x5A;
        NEMessageReference decoded(Decode(c.bytes, static_cast<unsigned long>(c.bytes.size())));
        ASSERT_TRUE(decoded) << c.label;
        EXPECT_EQ(decoded->mReserved, 0x5A);
        EXPECT_EQ(Export(*decoded.Get()), c.bytes) << c.label;
    }
}

TEST_F(NEEngineMessagesTest, EveryTruncationOfEveryMessageIsDropped)
{
    for (const GoldenCase& c : Golden()) {
        // Each length from 0 to one byte short must be refused, so no field may be treated as
        // optional. That includes the zero padding of a file step and the empty appendix count. A
        // turn whose last input is cut short is dropped as a whole, unlike one holding an unknown
        // input type.
        for (unsigned long length = 0; length < c.bytes.size(); ++length) {
            NEMessage* const decoded = Decode(c.bytes, length);
            EXPECT_EQ(decoded, nullptr) << c.label << " cut to " << length;
            if (decoded != nullptr) {
                decoded->Dereference();
            }
        }
    }
}

TEST_F(NEEngineMessagesTest, RandomBlocksNeverReadPastTheirEnd)
{
    // The generator is a local copy with a fixed seed, so each run sees the same 20000 blocks and
    // a failure can be repeated.
    URandom random = kURandomStandard;
    random.mState = 12345;
    for (int round = 0; round < 20000; ++round) {
        // Lengths run from 0 to 79, so blocks too short even for a header come up too.
        const unsigned long length = random.NextInSeries() % 80;
        Bytes block(length);
        for (unsigned char& byte : block) {
            byte = static_cast<unsigned char>(random.NextInSeries() >> 16);
        }
        // Mostly engine types and the game type, with small counts, so that texts and lists are
        // reached often.
        if (length > 1) {
            // Gives types 30 to 66: the engine's range, the registered game type 65 and a few that
            // nobody builds.
            block[1] = static_cast<unsigned char>(30 + random.NextInSeries() % 37);
        }
        // Bytes 5 to 8 hold the text count of a message with one byte between header and text,
        // such as type 32. Random bytes would nearly always make a huge count that is refused at
        // once; 0 to 11 often fits the block and gets the reader further.
        if (length > 8 && random.NextInSeries() % 2 == 0) {
            block[5] = static_cast<unsigned char>(random.NextInSeries() % 12);
            block[6] = block[7] = block[8] = 0;
        }
        NEMessageReference decoded(Decode(block, length));
        if (decoded) {
            // An overrun itself only shows under a memory checker. What can be asserted here is
            // that a message never holds more than the block supplied: one that exports longer
            // must have made something up.
            EXPECT_LE(decoded->ExportSize(), length);
        }
    }
}

TEST_F(NEEngineMessagesTest, TypesWithoutAClassYieldNothing)
{
    // 31 and 61 border the engine's range, 44 is the gap inside it, and 64 and 66 enclose the
    // registered game type 65.
    for (const unsigned char type : {0, 31, 44, 61, 64, 66, 254, 255}) {
        const Bytes block = {0, type, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // The cast makes a failure print the type as a number instead of a character.
        EXPECT_EQ(Decode(block, static_cast<unsigned long>(block.size())), nullptr) << int(type);
    }
}

TEST_F(NEEngineMessagesTest, TextsAreCheckedOnArrivalAndCutWhenMade)
{
    // Each block breaks one rule of the text layout. In the third, the count and the closing zeros
    // are right, yet the text would end before the 'b', so its length would contradict the count.
    struct Case
    {
        const char* what;
        Bytes bytes;
    } const refused[] = {
        {"count below 2", {0, 32, 255, 255, 7, 1, 0, 0, 0, 'A', 0, 0}},
        {"count past the end", {0, 32, 255, 255, 7, 9, 0, 0, 0, 'A', 0, 0}},
        {"a zero inside the text", {0, 32, 255, 255, 7, 4, 0, 0, 0, 0, 'b', 0, 0}},
        {"no terminating zeros", {0, 32, 255, 255, 7, 4, 0, 0, 0, 'A', 'b', 'c', 'd'}},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(Decode(c.bytes, static_cast<unsigned long>(c.bytes.size())), nullptr) << c.what;
    }

    // A sender cuts a text of 400 characters to the cap when writing it, while a receiver refuses
    // one that is over the cap. The expected size is the header and value (5), the count (4), the
    // capped text and two zeros.
    NEMAddPlayer* const long_ = new NEMAddPlayer();
    long_->mText = std::string(400, 'x').c_str();
    const Bytes bytes = Export(*long_);
    // The bytes are a copy, so the message can go before they are decoded.
    long_->Dereference();
    EXPECT_EQ(bytes.size(), 5u + 4u + kNEMessageTextCap + 2u);
    NEMessageReference decoded(Decode(bytes, static_cast<unsigned long>(bytes.size())));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(static_cast<NEMAddPlayer*>(decoded.Get())->mText.GetByteLength(),
              static_cast<long>(kNEMessageTextCap));

    Bytes over = {0, 32, 255, 255, 7};
    // One character over the cap, plus the two zeros that the count includes. The rest of the
    // block is well formed, so the length alone must get it refused.
    const unsigned int count = kNEMessageTextCap + 3;
    // The second count byte is a fixed 1, so it matches count only while that lies between 256 and
    // 511. A cap that moves it out of this range needs this line changed too.
    over.insert(over.end(), {static_cast<unsigned char>(count), 1, 0, 0});
    over.insert(over.end(), count - 2, 'y');
    over.insert(over.end(), {0, 0});
    EXPECT_EQ(Decode(over, static_cast<unsigned long>(over.size())), nullptr);
}

TEST_F(NEEngineMessagesTest, AnInputOfAnUnbuiltTypeEndsTheListAndKeepsTheInputsBefore)
{
    // Two inputs announced: a pause request, then a type (70) that nobody builds.
    const Bytes bytes = {0, 38, 255, 254, 1,   0,   0, 0,  1,   20, 0,
                         0, 2,  0,   57,  255, 255, 0, 70, 255, 255};
    NEMessageReference decoded(Decode(bytes, static_cast<unsigned long>(bytes.size())));
    ASSERT_TRUE(decoded);
    const NEMCommunicationsTick* const tick = static_cast<NEMCommunicationsTick*>(decoded.Get());
    // An unknown type gives no hint of its length, so nothing behind it can be located and reading
    // stops there. The count falls from the announced 2 to 1, and a new export is 13 bytes plus
    // the one 4-byte input.
    EXPECT_EQ(tick->GetPlayerInputCount(), 1u);
    EXPECT_EQ(tick->ExportSize(), 17u);
}

TEST_F(NEEngineMessagesTest, ATurnHoldsAtMost255Inputs)
{
    // The input count travels in one byte, so 255 is the most it can express; one more would wrap
    // to 0 when written.
    NEMessageReference tick(new NEMCommunicationsTick());
    NEMPlayerInput* const list = static_cast<NEMPlayerInput*>(tick.Get());
    for (int i = 0; i < 255; ++i) {
        ASSERT_EQ(list->AddPlayerInput(new NEMClientRequestPause()), keseOK);
    }
    NEMessage* const extra = new NEMClientRequestPause();
    // A refused input stays with the caller, its count still 1, so the test releases it itself.
    EXPECT_EQ(list->AddPlayerInput(extra), 14u);
    EXPECT_EQ(extra->GetReferenceCount(), 1);
    extra->Dereference();
    // 13 bytes up to and including the count, then 255 pause requests of 4 bytes each: 1033 in
    // all.
    EXPECT_EQ(tick->ExportSize(), 13u + 255u * 4u);
    const Bytes bytes = Export(*tick.Get());
    EXPECT_EQ(bytes[12], 255);
    NEMessage* input = nullptr;
    EXPECT_EQ(list->GetPlayerInput(254, input), keseOK);
    EXPECT_EQ(input->mMessageType, 57);
    EXPECT_EQ(list->GetPlayerInput(255, input), keseOutOfRange);
}

TEST_F(NEEngineMessagesTest, AnswersAreMatchedByTheirIds)
{
    NEMessageReference pause(new NEMPauseGame());
    // The pause id and the wait id are deliberately different numbers. An answer matches when it
    // repeats the pause id 120; repeating the wait id 125 does not count.
    static_cast<NEMPauseGame*>(pause.Get())->mPauseId = 120;
    pause->SetSendToAllAndWaitMessageID(125);
    unsigned long waitId = 0;
    EXPECT_TRUE(pause->GetSendToAllAndWaitMessageID(waitId));
    EXPECT_EQ(waitId, 125u);
    NEMessageReference answer(new NEMPauseGameResponse());
    static_cast<NEMPauseGameResponse*>(answer.Get())->mValue = 120;
    EXPECT_TRUE(pause->IsResponse(answer.Get()));
    static_cast<NEMPauseGameResponse*>(answer.Get())->mValue = 125;
    EXPECT_FALSE(pause->IsResponse(answer.Get()));
    NEMessageReference unpauseAnswer(new NEMUnPauseGameResponse());
    // The right number in the wrong type of answer must not match either, so the type is compared
    // as well as the id.
    static_cast<NEMUnPauseGameResponse*>(unpauseAnswer.Get())->mValue = 120;
    EXPECT_FALSE(pause->IsResponse(unpauseAnswer.Get()));

    NEMessageReference tick(new NEMCommunicationsTick());
    static_cast<NEMCommunicationsTick*>(tick.Get())->mCommunicationsTick = 9;
    NEMessageReference tickAnswer(new NEMCommunicationsTickResponse());
    // A turn is matched by the tick that is answered, which is a different field from the tick
    // reached.
    static_cast<NEMCommunicationsTickResponse*>(tickAnswer.Get())->mAnsweredTick = 9;
    EXPECT_TRUE(tick->IsResponse(tickAnswer.Get()));
    static_cast<NEMCommunicationsTickResponse*>(tickAnswer.Get())->mAnsweredTick = 8;
    EXPECT_FALSE(tick->IsResponse(tickAnswer.Get()));
}

TEST_F(NEEngineMessagesTest, OnlyPlayerCommandsCountTowardsTheInputThrottle)
{
    // A new message type is expected not to count unless its label is added here. The labels are
    // compared as text, so one that is changed in the table must be changed here too.
    const std::vector<std::string> counted = {"Add Player",
                                              "Client Connection Request",
                                              "Client Disconnection Notification",
                                              "Client Request Pause",
                                              "Pause Game",
                                              "Un-Pause Game",
                                              "Stop Game",
                                              "World Database Checksum Response"};
    for (const GoldenCase& c : Golden()) {
        NEMessageReference made(c.make());
        const bool expected =
            std::find(counted.begin(), counted.end(), std::string(c.label)) != counted.end();
        EXPECT_EQ(made->GetCountsTowardsPlayerInputThrottle(), expected) << c.label;
        // Remove Player is the one message in the table that may go out during a pause.
        EXPECT_EQ(made->GetCanSendWhilePaused(), std::string(c.label) == "Remove Player");
        EXPECT_TRUE(made->GetIsAvailableToSend());
    }
}

TEST_F(NEEngineMessagesTest, ReferencesTakenOnManyThreadsAtOnceAreCounted)
{
    // This thread keeps its own reference throughout, so the count cannot properly reach 0 while
    // the others work. If updates were lost, the message could be deleted early or end with a
    // count other than 1.
    NEMessage* const message = new NEMServerIsAlive();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([message] {
            for (int i = 0; i < 100000; ++i) {
                message->Reference();
                message->Dereference();
            }
        });
    }
    for (std::thread& thread : threads) {
        // The count is settled only after all threads have ended, and the last release must not
        // run beside them.
        thread.join();
    }
    EXPECT_EQ(message->GetReferenceCount(), 1);
    message->Dereference();
}

TEST_F(NEEngineMessagesTest, AFileStepClaimingMoreThanItsDataIsDropped)
{
    Bytes bytes = Xfer();
    // Bytes 5 to 8 hold the used count, low byte first, so 0x01, 0x04 reads as 0x0401 = 1025, one
    // more than the data area. Clearing the low byte below gives 0x0400 = 1024, the largest count
    // allowed.
    bytes[5] = 0x01; // 1025 bytes used
    bytes[6] = 0x04;
    EXPECT_EQ(Decode(bytes, static_cast<unsigned long>(bytes.size())), nullptr);
    bytes[5] = 0x00; // exactly 1024
    NEMessageReference whole(Decode(bytes, static_cast<unsigned long>(bytes.size())));
    ASSERT_TRUE(whole);
    EXPECT_EQ(static_cast<NEMXferMessage*>(whole.Get())->mUsed, 1024u);
    EXPECT_EQ(NEMXferMessage::StaticExportSize(), 1033u);
}

namespace {

// A game's bytes behind a connection request's fields (or its answer's) travel with their
// count: they round-trip byte for byte, and a count past the cap makes the message bad.
TEST_F(NEEngineMessagesTest, AGamesBytesBehindAConnectionRequestsFieldsTravelWithTheirCount)
{
    NEMessageReference request(new NEMClientConnectionRequest("", "1.0", 0x11223344u, true));
    const Bytes plain = Export(*request.Get());
    static_cast<NEMClientConnectionRequest*>(request.Get())->mAppendix = {'K', 'R', 'N', 'Q', 9};
    Bytes bytes = Export(*request.Get());
    // The two count bytes are already in the plain export, so five game bytes add exactly five.
    ASSERT_EQ(bytes.size(), plain.size() + 5);
    // The appendix comes last, so the final seven bytes are its two-byte count, low byte first,
    // and its content.
    EXPECT_EQ(Bytes(bytes.end() - 7, bytes.end()), (Bytes{5, 0, 'K', 'R', 'N', 'Q', 9}));
    NEMessageReference decoded(Decode(bytes, static_cast<unsigned long>(bytes.size())));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(static_cast<NEMClientConnectionRequest*>(decoded.Get())->mAppendix,
              (std::vector<uint8_t>{'K', 'R', 'N', 'Q', 9}));
    EXPECT_EQ(Export(*decoded.Get()), bytes);

    NEMClientConnectionRequestResponse* const answer = new NEMClientConnectionRequestResponse();
    // The reference owns the answer from here on; the raw pointer is kept just to reach the fields
    // and must not be released.
    NEMessageReference answerReference(answer);
    answer->mAppendix.assign(kNEMessageAppendixMost, 7);
    bytes = Export(*answer);
    NEMessageReference answerDecoded(Decode(bytes, static_cast<unsigned long>(bytes.size())));
    ASSERT_TRUE(answerDecoded);
    EXPECT_EQ(static_cast<NEMClientConnectionRequestResponse*>(answerDecoded.Get())->mAppendix,
              answer->mAppendix);
    // One byte past the cap is written cut to it; a count past the cap is refused when read.
    answer->mAppendix.push_back(7);
    EXPECT_EQ(Export(*answer), bytes);
    // With the appendix at the end, its count starts two bytes before the content. This relies on
    // bytes holding exactly the cap's worth of content.
    const size_t at = bytes.size() - kNEMessageAppendixMost - 2;
    bytes[at] = static_cast<unsigned char>((kNEMessageAppendixMost + 1) & 0xFF);
    bytes[at + 1] = static_cast<unsigned char>((kNEMessageAppendixMost + 1) >> 8);
    // The block grows by the byte the new count announces. Otherwise it would be refused as cut
    // short, and the cap would go untested.
    bytes.push_back(7);
    NEMessage* const tooLong = Decode(bytes, static_cast<unsigned long>(bytes.size()));
    EXPECT_EQ(tooLong, nullptr);
    if (tooLong != nullptr)
        tooLong->Dereference();
}

} // namespace
