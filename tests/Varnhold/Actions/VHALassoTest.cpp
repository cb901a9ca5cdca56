// The rubber band's selection messages: the kind by the modifiers, the unit-type filter, the
// patrol group, the continuations of a long pick and the hand-over that drops them on failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHALasso.h"
#include "VHMGroupMessages.h"
#include "VHMSelectionMessages.h"
#include "VHMapViewTestSupport.h"
#include "VHPresentationHost.h"
#include "VHUnitClassTable.h"

namespace {

// Picks the listed ids in any rectangle, and records the pick modes asked for.
class PickingPresentation : public VHPresentationHost
{
public:
    // The object registers itself as the program's presentation and withdraws in its destructor,
    // so the band's pick reaches it only while the fixture lives.
    PickingPresentation() { VHSetPresentationHost(this); }
    ~PickingPresentation() override { VHSetPresentationHost(nullptr); }
    void PickUnits(const GERectangle& rectangle, int64_t mode, std::vector<uint32_t>& ids) override
    {
        mRectangles.push_back(rectangle);
        mModes.push_back(mode);
        // The list is replaced, not extended, and the rectangle has no influence on it; tests
        // check the rectangle through the record instead.
        ids = mIDs;
    }
    std::vector<uint32_t> mIDs;
    std::vector<int64_t> mModes;
    std::vector<GERectangle> mRectangles;
};

class VHALassoTest : public testing::Test
{
protected:
    VHALassoTest()
    {
        // With 300 rows in the table the last type is 299, which the selection reads as "every
        // type". The size is global, so the old one is kept for the destructor.
        mOldSize = gUnitClassTableSize;
        gUnitClassTableSize = 300;
        for (uint32_t i = 0; i < 3; ++i)
            mPresentation.mIDs.push_back(i + 5);
    }
    ~VHALassoTest() override
    {
        gUnitClassTableSize = mOldSize;
        mLasso->Dereference();
    }
    void Select(unsigned long modifiers, uint64_t type = 299, int64_t unitID = 0)
    {
        // SelectUnits picks the units and builds the messages; Virtual4 hands them over.
        mLasso->SelectUnits(kBox, modifiers, type, unitID);
        mLasso->Virtual4();
    }
    std::vector<uint8_t> Types() const
    {
        std::vector<uint8_t> types;
        for (NEMessage* const message : mComms.mMessages)
            types.push_back(message->mMessageType);
        return types;
    }

    static constexpr GERectangle kBox = GERectangle::FromEdges(10.0f, 20.0f, 110.0f, 90.0f);
    unsigned long mOldSize = 0;
    PickingPresentation mPresentation;
    VHMapViewTest::RecordingCommunications mComms;
    VHALasso* mLasso = new VHALasso();
};

TEST_F(VHALassoTest, TheModifiersChooseTheKindOfSelection)
{
    // Bit 1 adds and bit 2 adds or removes. With both set (3) bit 2 wins, and 4 has no influence.
    const struct
    {
        unsigned long mModifiers;
        uint8_t mType;
    } rows[] = {
        {0, kVHMSelectUnits},
        {1, kVHMAddUnitsToSelectedGroup},
        {2, kVHMAddAndRemoveUnitsFromSelectedGroup},
        {3, kVHMAddAndRemoveUnitsFromSelectedGroup},
        {4, kVHMSelectUnits},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mModifiers);
        mComms.Clear();
        Select(row.mModifiers);
        EXPECT_EQ(Types(), std::vector<uint8_t>{row.mType});
        // The three kinds share one message class, so the ids can be read the same way whichever
        // type was sent.
        VHMSelectUnits* const sent = mComms.Only<VHMSelectUnits>();
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->mUnits, (std::vector<long>{5, 6, 7}));
    }
    // Every type: no filter; a type below the table's last row filters.
    EXPECT_EQ(mPresentation.mModes.back(), 0);
    // 140 lies below the last type, 299, so it goes to the pick as its mode.
    Select(0, 140);
    EXPECT_EQ(mPresentation.mModes.back(), 140);
    EXPECT_EQ(mPresentation.mRectangles.back(), kBox);
}

TEST_F(VHALassoTest, APatrolMarkerSelectsItsPatrolGroup)
{
    // The marker's packed id must arrive whole, and the modifier 1 must not turn the message into
    // an addition. No pick is made, since the group comes from the id alone.
    Select(1, kVHPatrolGroupType, (1 << 24) | 9);
    VHMSelectPatrolGroup* const sent = mComms.Only<VHMSelectPatrolGroup>();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->mUnitID, (1u << 24) | 9);
    EXPECT_TRUE(mPresentation.mModes.empty());
    // As "every type" the same number is no patrol marker.
    gUnitClassTableSize = kVHPatrolGroupType + 1;
    mComms.Clear();
    // With the table one row longer than this type, it is the last row and so means "every type".
    // That test outranks the patrol marker, and the ordinary pick runs.
    Select(0, kVHPatrolGroupType);
    EXPECT_EQ(Types(), std::vector<uint8_t>{kVHMSelectUnits});
}

TEST_F(VHALassoTest, ALongPickTravelsAsAMessageAndItsContinuationsInOrder)
{
    mPresentation.mIDs.clear();
    for (uint32_t i = 0; i < 140; ++i)
        mPresentation.mIDs.push_back(i + 1);
    mLasso->SelectUnits(kBox, 1, 299, 0);
    // 140 ids fill one message and two continuations, all built before anything is sent.
    EXPECT_EQ(mLasso->GetContinuationCount(), 2u);
    mLasso->Virtual4();
    ASSERT_EQ(mComms.mMessages.size(), 3u);
    std::vector<long> ids;
    for (NEMessage* const message : mComms.mMessages) {
        // The continuations carry the same type as the first message, so the later parts are added
        // in the same way as the first.
        EXPECT_EQ(message->mMessageType, kVHMAddUnitsToSelectedGroup);
        const std::vector<long>& part = static_cast<VHMSelectUnits*>(message)->mUnits;
        ids.insert(ids.end(), part.begin(), part.end());
    }
    EXPECT_FALSE(static_cast<VHMSelectUnits*>(mComms.mMessages[0])->mIsContinuation);
    EXPECT_TRUE(static_cast<VHMSelectUnits*>(mComms.mMessages[2])->mIsContinuation);
    ASSERT_EQ(ids.size(), 140u);
    // The ids 1 to 140 must come back in order when the parts are joined, with none lost or
    // doubled at a seam.
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], static_cast<long>(i + 1));
    // Sent once: a second run has nothing left.
    mLasso->Virtual4();
    EXPECT_EQ(mComms.mMessages.size(), 3u);
}

TEST_F(VHALassoTest, ARefusedHandOverDropsTheContinuations)
{
    // 100 ids are too many for one message, so at least one continuation is waiting when the first
    // is refused.
    mPresentation.mIDs.clear();
    for (uint32_t i = 0; i < 100; ++i)
        mPresentation.mIDs.push_back(i + 1);
    mComms.mResult = keseNoMore;
    Select(0);
    // The one recorded message is the refused attempt. The rest must not follow it, because a
    // continuation without its first part would be an incomplete selection.
    EXPECT_EQ(mComms.mMessages.size(), 1u);
    EXPECT_EQ(mLasso->GetContinuationCount(), 0u);
}

} // namespace
