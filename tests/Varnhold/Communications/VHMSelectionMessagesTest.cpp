/*
 * Tests the selection messages from their byte form up to their effect on a player's selection.
 * Unit ids are packed into a short byte list that holds at most 63 of them, and the rest travel in
 * continuation messages built one from the other. The execution tests then run messages against a
 * small world and watch two selections of the sender: mSelectedGroup, which changes when a message
 * is executed in the turn, and mSyncedSelection, which can show a sent selection earlier. Sequence
 * numbers on the messages decide whether an executed selection may still replace the shown one.
 */
#include "VHMSelectionMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VHMessageTestSupport.h"
#include "VHPlayerSelectionTestSupport.h"
#include "VHSessionServices.h"

using VHSelectionTest::SelectionWorld;

namespace {

// Builds an id of player 3: the player in the top byte, the page in the middle and the low byte
// last. Id(300, 7) is 0x03012C07, as 300 is 0x12C. The player must match the 3 handed to the
// packing calls below.
long Id(long page, long low)
{
    return (3L << 24) | (page << 8) | low;
}

std::vector<unsigned char> Compressed(const std::vector<long>& ids, std::vector<long>& overflow)
{
    // The returned length is a uint8_t, so at most 255 bytes are read back and 256 are enough.
    unsigned char out[256] = {};
    const uint8_t length = VHCompressUnits(ids, 3, out, overflow);
    return std::vector<unsigned char>(out, out + length);
}

TEST(VHCompressUnitsTest, IdsGoByPageWithTheirLowBytesAndAtMostSixtyThree)
{
    struct Case
    {
        const char* mName;
        std::vector<long> mIDs;
        std::vector<unsigned char> mHead; // the first bytes written
        size_t mLength;
        std::vector<long> mOverflow;
    };
    std::vector<long> page0;
    for (long i = 0; i < 64; ++i)
        page0.push_back(Id(0, i));
    std::vector<long> pages;
    for (long i = 0; i < 150; ++i)
        pages.push_back(Id(300 + i, 7));
    // After the player byte each page has a header: the top two bits give the number of page
    // bytes, the low six the number of ids. Page 300 with one id is 0x81, then 0x01 0x2C, then the
    // id's low byte. Page 0 needs no page bytes, so its header is the bare count. An empty
    // selection still writes a header, 0xFF, which decodes to no ids.
    const Case cases[] = {
        {"empty", {}, {3, 0xFF}, 2, {}},
        {"page 0", {Id(0, 9), Id(0, 4)}, {3, 0x02, 9, 4}, 4, {}},
        {"page 300 high byte first", {Id(300, 1)}, {3, 0x81, 0x01, 0x2C, 1}, 5, {}},
        {"pages sorted, order kept",
         {Id(5, 1), Id(2, 9), Id(5, 3)},
         {3, 0x41, 2, 9, 0x42, 5, 1, 3},
         8,
         {}},
        {"64 on page 0", page0, {3, 0x3F, 0, 1, 2}, 65, {Id(0, 63)}},
        {"150 pages",
         pages,
         {3, 0x81, 0x01, 0x2C, 7},
         253,
         std::vector<long>(pages.begin() + 63, pages.end())},
    };
    for (const Case& c : cases) {
        // The stale 99 must be gone afterwards, which shows that the call replaces the overflow
        // list instead of appending to it.
        std::vector<long> overflow = {99};
        const std::vector<unsigned char> bytes = Compressed(c.mIDs, overflow);
        // This has to stop the test on a mismatch: a shorter result would let the head comparison
        // below read past its end.
        ASSERT_EQ(bytes.size(), c.mLength) << c.mName;
        EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + c.mHead.size()),
                  c.mHead)
            << c.mName;
        EXPECT_EQ(overflow, c.mOverflow) << c.mName;
        std::vector<long> decoded;
        VHDecompressUnits(bytes.data(), bytes.size(), decoded);
        // Ids written and ids left over add up to the input, so none is lost at the limit: 63 + 1
        // for page 0, 63 + 87 for the 150 pages.
        EXPECT_EQ(decoded.size() + overflow.size(), c.mIDs.size()) << c.mName;
    }
}

TEST(VHCompressUnitsTest, DamagedListsDecodeOnlyWhatTheyHold)
{
    struct Case
    {
        const char* mName;
        std::vector<unsigned char> mBytes;
        std::vector<long> mIDs;
    };
    // Each list breaks the layout in one place, and decoding must go on behind a skippable header
    // but stop at the end of the bytes. In the third case the header promises five ids and two
    // follow, so two come out; in the fourth, 0x81 needs two page bytes and finds one, so that
    // page gives nothing.
    const Case cases[] = {
        {"count 0 skips its page bytes", {3, 0x80, 0, 5, 0x01, 7}, {Id(0, 7)}},
        {"headers from 0xC0 are one byte", {3, 0xC5, 0x01, 8}, {Id(0, 8)}},
        {"ids past the end", {3, 0x05, 1, 2}, {Id(0, 1), Id(0, 2)}},
        {"page bytes past the end", {3, 0x02, 1, 2, 0x81, 1}, {Id(0, 1), Id(0, 2)}},
        {"player byte only", {3}, {}},
    };
    for (const Case& c : cases) {
        // The 42 must not survive, even for a list without ids.
        std::vector<long> decoded = {42};
        VHDecompressUnits(c.mBytes.data(), c.mBytes.size(), decoded);
        EXPECT_EQ(decoded, c.mIDs) << c.mName;
    }
}

TEST(VHMSelectUnitsTest, ALargeSelectionTravelsAsContinuationsOfSixtyThree)
{
    // Every id has a page of its own above 255, the costliest case: four bytes per id, so 63 ids
    // and the player byte make 253. The message puts six more bytes in front.
    std::vector<long> ids;
    for (long i = 0; i < 150; ++i)
        ids.push_back(Id(300 + i, 1));
    for (const uint8_t type : {kVHMSelectUnits, kVHMAddAndRemoveUnitsFromSelectedGroup}) {
        std::unique_ptr<VHMSelectUnits> first(
            type == kVHMSelectUnits ? new VHMSelectUnits(type)
                                    : new VHMAddAndRemoveUnitsFromSelectedGroup(type));
        first->SetUnits(ids, 3);
        EXPECT_FALSE(first->GetContinuesPlayerInput());
        EXPECT_EQ(first->ExportSize(), 253u + 6u);
        std::vector<size_t> counts = {first->mUnits.size()};
        std::vector<uint8_t> types;
        VHMSelectUnits* next = first->CreateContinuation();
        while (next != nullptr) {
            EXPECT_TRUE(next->GetContinuesPlayerInput());
            counts.push_back(next->mUnits.size());
            types.push_back(next->mMessageType);
            // The following part is made from the current one, so it must be created before the
            // current one is released. The caller owns each continuation and gives it up with
            // Dereference.
            VHMSelectUnits* const after = next->CreateContinuation();
            next->Dereference();
            next = after;
        }
        EXPECT_EQ(counts, (std::vector<size_t>{63, 63, 24}));
        // The rest of a plain selection has to go out as additions, since a second select message
        // would replace the first 63 units. Toggles don't replace anything and keep their type.
        const uint8_t expected =
            type == kVHMSelectUnits ? static_cast<uint8_t>(kVHMAddUnitsToSelectedGroup) : type;
        EXPECT_EQ(types, (std::vector<uint8_t>{expected, expected}));
    }
}

TEST(VHMSelectUnitsTest, ReceivedListsLongerThanTheBoundAreDropped)
{
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    // The sixth byte is the length of the list that follows. 253 is the most that 63 ids can take,
    // so 254 is refused although all the bytes are there.
    std::vector<unsigned char> bytes = {0, kVHMSelectUnits, 7, 12, 0, 254};
    bytes.resize(6 + 254, 0);
    EXPECT_FALSE(NEMessageReference(VHConvertExactly(bytes, bytes.size())));
    bytes[5] = 253;
    bytes.resize(6 + 253);
    EXPECT_TRUE(NEMessageReference(VHConvertExactly(bytes, bytes.size())));
    // Lists round-trip, and every shorter block is dropped.
    VHMSelectUnits units;
    // The three pages need zero, one and two page bytes, so each header form makes the round trip.
    units.SetUnits({Id(0, 5), Id(1, 6), Id(300, 7)}, 3);
    const VHMSelectTheseUnits listed({Id(0, 5), Id(9, 1)});
    for (const NEMessage* message :
         {static_cast<const NEMessage*>(&units), static_cast<const NEMessage*>(&listed)}) {
        const std::vector<unsigned char> exported = VHExportBytes(*message);
        NEMessageReference built(VHConvertExactly(exported, exported.size()));
        ASSERT_TRUE(built);
        EXPECT_EQ(VHExportBytes(*built.Get()), exported);
        for (unsigned long count = 0; count < exported.size(); ++count)
            EXPECT_FALSE(NEMessageReference(VHConvertExactly(exported, count))) << count;
    }
    NEMessageReference again(VHConvertExactly(VHExportBytes(units), VHExportBytes(units).size()));
    // Equal bytes alone would not show that the received message has its ids unpacked into mUnits.
    EXPECT_EQ(static_cast<VHMSelectUnits*>(again.Get())->mUnits, units.mUnits);
    // A count of ids that the bytes cannot hold gives no message.
    const std::vector<unsigned char> these = {
        0, kVHMSelectTheseUnits, 7, 12, 0, 2, 0, 0, 0, 1, 0, 0, 1};
    EXPECT_FALSE(NEMessageReference(VHConvertExactly(these, these.size())));
}

// Runs messages as the turn would and reads back what player 1 has selected. Slot 10 is player 1's
// machine, so it is the default sender.
class VHMSelectionExecutionTest : public ::testing::Test
{
protected:
    template <class M>
    void Run(M message, uint8_t slot = 10)
    {
        message.mSenderSlot = slot;
        message.Execute();
    }
    std::vector<VHComplexUnit*> Selection() const
    {
        return SelectionWorld::Members(mWorld.Player(1)->mSelectedGroup);
    }

    SelectionWorld mWorld;
};

TEST_F(VHMSelectionExecutionTest, SelectTheseUnitsTakesOnlyTheSendersSelectableUnits)
{
    VHComplexUnit* const mine = mWorld.Unit(1, 1);
    VHComplexUnit* const theirs = mWorld.Unit(2, 4);
    VHComplexUnit* const marker = mWorld.Unit(1, 6, VHDbDataRoot::kFixturePathMarker);
    // The unit of player 2 and the path marker are filtered out without spoiling the rest of the
    // list: the one valid id between them is still selected.
    Run(VHMSelectTheseUnits(
        {SelectionWorld::Id(theirs), SelectionWorld::Id(mine), SelectionWorld::Id(marker)}));
    EXPECT_EQ(Selection(), std::vector<VHComplexUnit*>{mine});
    EXPECT_TRUE(SelectionWorld::Members(mWorld.Player(2)->mSelectedGroup).empty());
    // An empty list is a valid selection and clears the group.
    Run(VHMSelectTheseUnits(std::vector<long>{}));
    EXPECT_TRUE(Selection().empty());
    // A slot without a player changes nothing.
    Run(VHMSelectTheseUnits({SelectionWorld::Id(mine)}), 40);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(VHMSelectionExecutionTest, TogglesTakeEffectOnlyInTheTurn)
{
    VHComplexUnit* const a = mWorld.Unit(1, 1);
    const uint32_t id = static_cast<uint32_t>(SelectionWorld::Id(a));
    Run(VHMAddUnitToSelectedGroup(id));
    EXPECT_EQ(Selection(), std::vector<VHComplexUnit*>{a});
    // The plain add is a toggle, so a second one takes the unit out again, while the always-add
    // below can be repeated without effect.
    Run(VHMAddUnitToSelectedGroup(id));
    EXPECT_TRUE(Selection().empty());
    Run(VHMAlwaysAddUnitToSelectedGroup(id));
    Run(VHMAlwaysAddUnitToSelectedGroup(id));
    EXPECT_EQ(Selection(), std::vector<VHComplexUnit*>{a});
    Run(VHMRemoveUnitFromSelectedGroup(id));
    EXPECT_TRUE(Selection().empty());

    // The sender's own at-once run applies each toggle twice: nothing changes until the turn.
    VHFakeCommunications communications(false);
    communications.mSelection.mFastSelecting = true;
    VHMAddUnitToSelectedGroup toggle(id);
    mWorld.Player(1)->ExecuteSelectionMessage(&toggle);
    VHMAddAndRemoveUnitsFromSelectedGroup toggles;
    toggles.SetUnits({SelectionWorld::Id(a)}, 1);
    mWorld.Player(1)->ExecuteSelectionMessage(&toggles);
    EXPECT_TRUE(SelectionWorld::Members(mWorld.Player(1)->mSyncedSelection).empty());
    // With the flag down the same toggle counts once, and the unit, absent until now, ends up
    // selected.
    communications.mSelection.mFastSelecting = false;
    Run(toggles);
    EXPECT_EQ(Selection(), std::vector<VHComplexUnit*>{a});
}

TEST_F(VHMSelectionExecutionTest, ASentSelectionShowsAtOnceOnlyInTheSendersLocalSelection)
{
    VHComplexUnit* const a = mWorld.Unit(1, 1);
    VHComplexUnit* const b = mWorld.Unit(1, 2);
    struct Case
    {
        const char* mWhat;
        bool mMigrating;
        std::vector<VHComplexUnit*> mShown; // the local selection once the message is sent
    };
    const Case cases[] = {
        {"sent", false, {a, b}},
        {"sent during a host migration: passed on untouched", true, {}},
    };
    for (const Case& c : cases) {
        // The previous case ends with both units selected, which would make the checks for an
        // empty selection fail.
        mWorld.Player(1)->mSelectedGroup->Clear();
        mWorld.Player(1)->mSyncedSelection->Clear();
        VHFakeCommunications communications(false);
        VHMSelectUnits select;
        select.SetUnits({SelectionWorld::Id(a), SelectionWorld::Id(b)}, 1);
        select.mSenderSlot = 10;
        VHStampLocalInput(communications.mSelection, c.mMigrating, &select);
        // The first stamped input gets number 1; during a migration the number stays 0 and nothing
        // is shown early.
        EXPECT_EQ(select.mSelectionSequence, c.mMigrating ? 0 : 1) << c.mWhat;
        EXPECT_EQ(SelectionWorld::Members(mWorld.Player(1)->mSyncedSelection), c.mShown) << c.mWhat;
        // The simulated selection is every machine's: it changes in the turn alone.
        EXPECT_TRUE(Selection().empty()) << c.mWhat;
        EXPECT_FALSE(communications.mSelection.mFastSelecting) << c.mWhat;
        Run(select);
        EXPECT_EQ(Selection(), (std::vector<VHComplexUnit*>{a, b})) << c.mWhat;
    }
}

TEST_F(VHMSelectionExecutionTest, SelectUnitsReplacesAndAddUnitsAdds)
{
    VHComplexUnit* const a = mWorld.Unit(1, 1);
    VHComplexUnit* const b = mWorld.Unit(1, 2);
    VHMSelectUnits select;
    select.SetUnits({SelectionWorld::Id(b)}, 1);
    Run(select);
    VHMAddUnitsToSelectedGroup add;
    // b is selected already: adding must neither toggle it off nor list it twice, and a goes
    // behind it.
    add.SetUnits({SelectionWorld::Id(a), SelectionWorld::Id(b)}, 1);
    Run(add);
    EXPECT_EQ(Selection(), (std::vector<VHComplexUnit*>{b, a}));
    Run(VHMSelectUnit(static_cast<uint32_t>(SelectionWorld::Id(a))));
    EXPECT_EQ(Selection(), std::vector<VHComplexUnit*>{a});
    VHMSelectUnits none;
    none.SetUnits({}, 1);
    Run(none);
    EXPECT_TRUE(Selection().empty());
}

} // namespace

namespace {

TEST_F(VHMSelectionExecutionTest, TheTurnShowsTheSelectionUnlessANewerChangeIsOnItsWay)
{
    VHComplexUnit* const a = mWorld.Unit(1, 1);
    VHFakeCommunications communications(true);
    // Two local selection changes have been numbered so far. Executing number 1 updates the
    // simulated group but leaves the shown selection alone, as number 2 is still to come;
    // executing number 2 updates both.
    communications.mSelection.mLocalSelectionSequence = 2;
    VHMSelectUnit select(static_cast<uint32_t>(SelectionWorld::Id(a)));
    select.mSenderSlot = 10;
    select.mSelectionSequence = 1;
    select.ExecuteSelectionMessage();
    EXPECT_EQ(Selection(), std::vector<VHComplexUnit*>{a});
    EXPECT_TRUE(SelectionWorld::Members(mWorld.Player(1)->mSyncedSelection).empty());
    select.mSelectionSequence = 2;
    select.ExecuteSelectionMessage();
    EXPECT_EQ(SelectionWorld::Members(mWorld.Player(1)->mSyncedSelection),
              std::vector<VHComplexUnit*>{a});
    // An order behind a selection not yet executed empties both selections of its sender.
    VHMTestOrder order;
    order.mSenderSlot = 10;
    // Only selections up to 2 have been executed, so an order numbered 3 was given for units this
    // machine hasn't selected yet. It must not run on the old group.
    order.mSelectionSequence = 3;
    order.ExecuteMessage();
    EXPECT_EQ(order.mExecutions, 0);
    EXPECT_TRUE(Selection().empty());
    EXPECT_TRUE(SelectionWorld::Members(mWorld.Player(1)->mSyncedSelection).empty());
}

} // namespace
