// The render lists' parts that stand on their own: texture order that keeps the fill order, pools
// that double after a frame that used them up (records handed out stay where they are), the music
// intensity and how often it is decided, path marker colours, tree jitter and scale, and the
// opacity of a cloaked enemy.
#include <gtest/gtest.h>

#include "VHRenderLists.h"

namespace {

TEST(VHRenderListsTest, ListsSortByTextureOnFirstReadAndKeepTheFillOrderWithinOne)
{
    VHRenderList<VHRenderShadow> list;
    VHRenderShadow records[4];
    // Made-up addresses do as sort keys, since the test never reads through a texture pointer.
    GETexture* const low = reinterpret_cast<GETexture*>(0x1000);
    GETexture* const high = reinterpret_cast<GETexture*>(0x2000);
    EXPECT_TRUE(list.IsSorted());
    list.Add(high, &records[0]);
    list.Add(low, &records[1]);
    list.Add(high, &records[2]);
    list.Add(low, &records[3]);
    EXPECT_FALSE(list.IsSorted());
    const auto& entries = list.Get();
    ASSERT_EQ(entries.size(), 4u);
    // The low texture's records come first, 1 before 3, then the high one's, 0 before 2. A sort
    // that did not keep equal keys in their order could swap a pair.
    const VHRenderShadow* const order[] = {&records[1], &records[3], &records[0], &records[2]};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(entries[i].second, order[i]) << i;
    list.Clear();
    EXPECT_TRUE(list.IsSorted());
    EXPECT_EQ(list.Size(), 0u);
}

TEST(VHRenderListsTest, AUsedUpPoolDoublesForTheNextFrameAndKeepsItsRecordsInPlace)
{
    VHRenderLists lists;
    EXPECT_EQ(lists.UnitCapacity(), 512u);
    EXPECT_EQ(lists.ObjectCapacity(), 1536u);
    VHRenderUnit* first = nullptr;
    unsigned long handed = 0;
    // 600 requests exceed the 512 records by 88, and those 88 get null, which the loop passes
    // over.
    for (unsigned long i = 0; i < 600; ++i) {
        VHRenderUnit* const record = lists.NewUnit();
        if (record == nullptr)
            continue;
        if (first == nullptr)
            first = record;
        // Gives every record a health entry, so that the check after Recycle can tell whether it
        // was kept.
        record->mHealthFractions.push_back(0.5f);
        ++handed;
    }
    EXPECT_EQ(handed, 512u) << "a full pool skips the rest of the frame";
    lists.NewObject();
    lists.Recycle();
    EXPECT_EQ(lists.UnitCapacity(), 1024u);
    EXPECT_EQ(lists.ObjectCapacity(), 1536u) << "a pool that had room stays";
    EXPECT_EQ(lists.NewUnit(), first) << "records do not move";
    EXPECT_EQ(first->mHealthFractions.size(), 1u) << "one health entry is kept";
    // Starts at 1 because the check of the first record above already took one; the loop hands out
    // the other 1023.
    handed = 1;
    while (lists.NewUnit() != nullptr)
        ++handed;
    EXPECT_EQ(handed, 1024u);
}

TEST(VHRenderListsTest, MusicFollowsTheShareOfFightingUnitsAtMostEvery250Milliseconds)
{
    struct Case
    {
        float combat;
        unsigned long units;
        unsigned long current;
        unsigned long chosen;
    };
    // The current level counts as well as the share. From 1 a share of 0.5 goes to 3, while from 2
    // a share of 0.6 stays at 2 and 0.7 goes to 3. No units gives 1 even with a combat value of 1,
    // and a current level of 4 gives 1 even at a share of 0.9.
    const Case cases[] = {
        {0.0f, 10, 1, 1}, {1.0f, 10, 1, 2}, {5.0f, 10, 1, 3}, {0.0f, 0, 1, 1},
        {1.0f, 0, 2, 1},  {6.0f, 10, 2, 2}, {7.0f, 10, 2, 3}, {0.0f, 10, 2, 1},
        {1.0f, 10, 3, 3}, {0.0f, 10, 3, 1}, {9.0f, 10, 4, 1}, {1.0f, 10, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHChooseMusicIntensity(c.combat, c.units, c.current), c.chosen)
            << c.combat << " of " << c.units << " at " << c.current;
    // 1249 is 249 ms after the last decision and 1250 exactly 250, so the limit is inclusive. A
    // due answer also stores its time in last, which puts 1400 just 150 ms later.
    uint64_t last = 1000;
    EXPECT_FALSE(VHMusicDecisionDue(1249, last));
    EXPECT_TRUE(VHMusicDecisionDue(1250, last));
    EXPECT_EQ(last, 1250u);
    EXPECT_FALSE(VHMusicDecisionDue(1400, last));
}

TEST(VHRenderListsTest, PathMarkerColoursStayWithinZeroToOne)
{
    struct Case
    {
        uint32_t n;
        GEColor color;
    };
    const Case cases[] = {
        {0, {0.0f, 0.2f, 0.4f}}, {1, {0.4f, 0.2f, 0.6f}}, {2, {0.8f, 0.6f, 0.4f}},
        {4, {1.0f, 0.8f, 0.0f}}, {5, {0.2f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const GEColor color = VHPathMarkerColor(c.n);
        EXPECT_FLOAT_EQ(color.red, c.color.red) << c.n;
        EXPECT_FLOAT_EQ(color.green, c.color.green) << c.n;
        EXPECT_FLOAT_EQ(color.blue, c.color.blue) << c.n;
    }
    // The table fixes five exact colours; this sweep checks the range alone, for the first 100
    // markers.
    for (uint32_t n = 0; n < 100; ++n) {
        const GEColor color = VHPathMarkerColor(n);
        for (const float channel : {color.red, color.green, color.blue}) {
            EXPECT_GE(channel, 0.0f) << n;
            EXPECT_LE(channel, 1.0f) << n;
        }
    }
}

TEST(VHRenderListsTest, TreesAreJitteredAndScaledByTheirIdAndCloakedEnemiesFade)
{
    struct Case
    {
        uint64_t id;
        float x, y, scale;
    };
    // Offsets are from (4, 7), one unit past the corner (3, 6) on both axes: id 0 moves by -0.25,
    // id 4 by nothing, id 8 by +0.25. Id 11 shows that the axes vary apart: x moves as for id 8, y
    // and scale are as for id 0.
    const Case cases[] = {
        {0, 3.75f, 6.75f, 2.0f},
        {4, 4.0f, 7.0f, 2.2f},
        {8, 4.25f, 7.25f, 2.4f},
        {11, 4.25f, 6.75f, 2.0f},
    };
    for (const Case& c : cases) {
        float x = 0.0f;
        float y = 0.0f;
        VHTreePosition(3, 6, 2, c.id, x, y);
        EXPECT_FLOAT_EQ(x, c.x) << c.id;
        EXPECT_FLOAT_EQ(y, c.y) << c.id;
        EXPECT_FLOAT_EQ(VHTreeScale(2.0f, c.id), c.scale) << c.id;
    }
    EXPECT_FLOAT_EQ(VHCloakedOpacity(1.0f), 0.6f) << "cloak level 1 reaches the ceiling";
    EXPECT_FLOAT_EQ(VHCloakedOpacity(0.8f), 0.3f);
    EXPECT_FLOAT_EQ(VHCloakedOpacity(0.5f), 0.0f);
}

} // namespace
