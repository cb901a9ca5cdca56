/*
 * Checks the wire format and send rules of game messages through VHMTestOrder, a message of type
 * 200 with one field of each width and a text. Most tests export a filled order to bytes, then
 * compare those bytes, import them into a second order or feed them to the engine's receive path.
 * The last two leave the bytes aside and check when a message may be sent and which types count as
 * selections.
 */
#include "VHMessage.h"

#include <gtest/gtest.h>

#include "VHMessageTestSupport.h"
#include "VHWorld.h"

namespace {

// Returns a raw new object that the caller must own; the tests wrap it in an NEMessageReference at
// once. Each byte of mUnitID and mCount differs, so a swapped byte order shows up in the export.
VHMTestOrder* MakeOrder()
{
    VHMTestOrder* const order = new VHMTestOrder();
    order->mRouting = 254;
    order->mSenderSlot = 3;
    order->mSelectionSequence = 0xA5;
    order->mUnitID = 0x04030201;
    order->mCount = 0xBEEF;
    order->mFlag = 0x80;
    order->mText = "Hi";
    return order;
}

TEST(VHMessageTest, BodyStartsWithTheSelectionSequenceAndPacksFieldsLittleEndian)
{
    NEMessageReference order(MakeOrder());
    const std::vector<unsigned char> bytes = VHExportBytes(*order.Get());
    // The text's expected bytes come from UWideString's own export, so the test pins where the
    // text sits, not how it is encoded.
    UWideString text("Hi");
    std::vector<unsigned char> textBytes(text.GetExportSize());
    text.Export(textBytes.data());
    std::vector<unsigned char> expected = {0,    200,  254,  3,    0xA5, 0x01,
                                           0x02, 0x03, 0x04, 0xEF, 0xBE, 0x80};
    expected.insert(expected.end(), textBytes.begin(), textBytes.end());
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(order->ExportSize(), expected.size());
}

TEST(VHMessageTest, ImportGivesBackEveryFieldAndNeverTheSendingFlag)
{
    NEMessageReference order(MakeOrder());
    static_cast<VHMTestOrder*>(order.Get())->mAvailableWhileOut = true;
    const std::vector<unsigned char> bytes = VHExportBytes(*order.Get());

    VHMTestOrder copy;
    // Starts out true, so the false expected below can only come from the import clearing it.
    copy.mAvailableWhileOut = true;
    ASSERT_EQ(copy.ImportMessage(bytes.data(), static_cast<unsigned long>(bytes.size())), keseOK);
    EXPECT_EQ(copy.mRouting, 254);
    EXPECT_EQ(copy.mSenderSlot, 3);
    EXPECT_EQ(copy.mSelectionSequence, 0xA5);
    EXPECT_EQ(copy.mUnitID, 0x04030201u);
    EXPECT_EQ(copy.mCount, 0xBEEF);
    EXPECT_EQ(copy.mFlag, 0x80);
    EXPECT_TRUE(copy.mText == UWideString("Hi"));
    EXPECT_FALSE(copy.mAvailableWhileOut);
    EXPECT_EQ(VHExportBytes(copy), bytes);
}

TEST(VHMessageTest, ImportRefusesAnotherTypeAndTooFewBytes)
{
    NEMessageReference order(MakeOrder());
    std::vector<unsigned char> bytes = VHExportBytes(*order.Get());
    VHMTestOrder copy;
    // Three bytes end before the sender slot at index 3.
    EXPECT_EQ(copy.ImportMessage(bytes.data(), 3), keseBadData);
    bytes[1] = 201;
    EXPECT_EQ(copy.ImportMessage(bytes.data(), static_cast<unsigned long>(bytes.size())),
              keseBadData);
    EXPECT_EQ(copy.mMessageType, 200);
}

TEST(VHMessageTest, EveryTruncationIsDroppedAndTrailingBytesAreLeftAlone)
{
    // Declared first, so the tables are put back only after the message references below are gone.
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    gMessageClasses.Register(200, VHImportMessage<VHMTestOrder>);
    NEMessageReference order(MakeOrder());
    std::vector<unsigned char> bytes = VHExportBytes(*order.Get());
    const unsigned long size = static_cast<unsigned long>(bytes.size());
    // Cuts fall inside fields too: 7 bytes end halfway through mUnitID, which fills indices 5 to
    // 8.
    for (unsigned long count = 0; count < size; ++count) {
        NEMessageReference built(VHConvertExactly(bytes, count));
        EXPECT_FALSE(built) << count << " of " << size << " bytes";
    }
    // In a turn's batch the next message follows: a whole message is built from the front.
    bytes.push_back(0x41);
    NEMessageReference built(VHConvertExactly(bytes, size + 1));
    ASSERT_TRUE(built);
    EXPECT_EQ(built->ExportSize(), size);
}

TEST(VHMessageTest, AvailableToSendWhileInTheGameOrWhenMadeForLeavers)
{
    struct Case
    {
        bool mLocalPlayerOut;
        bool mAvailableWhileOut;
        bool mExpected;
    };
    const Case cases[] = {
        {false, false, true}, {false, true, true}, {true, false, false}, {true, true, true}};
    const bool saved = gLocalPlayerOut;
    for (const Case& c : cases) {
        gLocalPlayerOut = c.mLocalPlayerOut;
        VHMTestOrder order;
        order.mAvailableWhileOut = c.mAvailableWhileOut;
        EXPECT_EQ(order.GetIsAvailableToSend(), c.mExpected)
            << c.mLocalPlayerOut << " " << c.mAvailableWhileOut;
    }
    gLocalPlayerOut = saved;
}

TEST(VHMessageTest, TheElevenSelectionTypes)
{
    const std::vector<int> expected = {72, 73, 74, 75, 78, 79, 80, 118, 130, 132, 150};
    std::vector<int> found;
    // An int counter is needed: a uint8_t would wrap from 255 to 0 and never reach 256.
    for (int type = 0; type < 256; ++type) {
        if (VHMessage::IsSelectionType(static_cast<uint8_t>(type))) {
            found.push_back(type);
        }
    }
    EXPECT_EQ(found, expected);
}

} // namespace
