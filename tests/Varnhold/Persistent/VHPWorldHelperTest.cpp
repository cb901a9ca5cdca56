// The world chunk carries the x-sorted unit list's order and the path service's state after the
// settings; a chunk that ends with the settings (an older program's) still loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "VHGameState.h"
#include "VHPWorldHelper.h"
#include "VHPathManager.h"
#include "VHPresentationHost.h"
#include "VHPersistentTestSupport.h"

namespace {

using VHPersistentTest::Bytes;
using VHPersistentTest::MemoryOf;

Bytes Saved(VHPWorldHelper& helper)
{
    FSMemoryFile file(4096, true, 1);
    EXPECT_EQ(helper.Save(0, VHPersistentTest::kCurrentMinor, file), keseOK);
    return VHPersistentTest::FileBytes(file);
}

// A path service installed while the object lives.
class InstalledPaths : public VHPathManager
{
public:
    InstalledPaths() { gPathManager = this; }
    ~InstalledPaths() override { gPathManager = nullptr; }
};

} // namespace

TEST(VHPWorldHelperTest, TheSortedOrderAndThePathServiceFollowTheSettings)
{
    InstalledPaths paths;
    paths.mNextRequestID = 12;
    paths.mHistory.push_front({U2DPoint<long>(3, 4), 0x02000001, 900});
    VHPWorldHelper helper;
    helper.mTownIDCounter = 5;
    helper.mHerdIDCounter = 6;
    helper.mSortedUnitIDs = {0x01000002, 0x02000001, 0x01000000};

    helper.mKeepsOrder = false;
    const Bytes old = Saved(helper);
    helper.mKeepsOrder = true;
    const Bytes current = Saved(helper);
    // The older chunk is the new one's beginning: the settings end with the herd id counter.
    ASSERT_GT(current.size(), old.size());
    EXPECT_EQ(Bytes(current.begin(), current.begin() + static_cast<long>(old.size())), old);

    // A chunk of the settings alone loads them and leaves the path service as it was.
    paths.mNextRequestID = 0;
    paths.mHistory.clear();
    VHPWorldHelper fromOld;
    ASSERT_EQ(fromOld.Load(0, VHPersistentTest::kCurrentMinor, *MemoryOf(old)), keseOK);
    EXPECT_EQ(fromOld.mHerdIDCounter, 6);
    EXPECT_TRUE(fromOld.mSortedUnitIDs.empty());
    EXPECT_EQ(paths.mSavedState, nullptr);

    // The whole chunk gives the order to the game state and its path state to the path service.
    VHPWorldHelper fromCurrent;
    ASSERT_EQ(fromCurrent.Load(0, VHPersistentTest::kCurrentMinor, *MemoryOf(current)), keseOK);
    EXPECT_EQ(fromCurrent.mSortedUnitIDs, helper.mSortedUnitIDs);
    VHGameState state;
    fromCurrent.Restore(state);
    EXPECT_EQ(state.mSortedUnitIDs, helper.mSortedUnitIDs);
    ASSERT_NE(paths.mSavedState, nullptr);
    EXPECT_EQ(paths.mSavedState->mNextRequestID, 12);
    ASSERT_EQ(paths.mSavedState->mHistory.size(), 1u);
    EXPECT_EQ(paths.mSavedState->mHistory[0].mUnitID, 0x02000001);
    EXPECT_EQ(paths.mSavedState->mHistory[0].mTime, 900u);

    // Bytes after the settings that do not begin with the part's mark are passed over.
    Bytes other = old;
    for (const unsigned char byte : {1, 2, 3, 4, 5, 6})
        other.push_back(byte);
    VHPWorldHelper fromOther;
    ASSERT_EQ(fromOther.Load(0, VHPersistentTest::kCurrentMinor, *MemoryOf(other)), keseOK);
    EXPECT_TRUE(fromOther.mSortedUnitIDs.empty());

    // Every cut within the new part after its mark is refused, but for a chunk that ends where
    // a program that kept less ended it: with the path service, the regrowth times, the waiting
    // repairs, the unseen blockers, the sub-sector layout, the contact lists, the active lists or
    // the pushes. From the end, each empty block is its mark and its counts: the ignored targets
    // and the pushes 8 bytes each, the active lists 16, the contact lists 8, the sub-sector layout 14 (its last id is 2 bytes),
    // the unseen blockers, the waiting repairs and the regrowth times 8 each.
    std::vector<size_t> ends;
    size_t end = current.size();
    for (const size_t block : {8, 8, 16, 8, 14, 8, 8, 8}) {
        end -= block;
        ends.push_back(end);
    }
    for (size_t length = old.size() + 4; length < current.size(); ++length) {
        VHPWorldHelper cut;
        const ESResult result = cut.Load(
            0, VHPersistentTest::kCurrentMinor,
            *MemoryOf(Bytes(current.begin(), current.begin() + static_cast<long>(length))));
        const bool loads = std::any_of(ends.begin(), ends.end(), [length](size_t at) {
            return length >= at && length < at + 4;
        });
        if (loads)
            EXPECT_EQ(result, keseOK) << length;
        else
            EXPECT_NE(result, keseOK) << length;
    }
}

namespace {

// A presentation whose chat log the world chunk reads when it is made and gets back on restore.
class ChatLogPresentation : public VHPresentationHost
{
public:
    ChatLogPresentation() { VHSetPresentationHost(this); }
    ~ChatLogPresentation() override { VHSetPresentationHost(nullptr); }
    void GetChatLog(std::deque<VHChatLogEntry>& log) override { log = mLog; }
    void SetChatLog(const std::deque<VHChatLogEntry>& log) override
    {
        mLog = log;
        ++mRestores;
    }
    std::deque<VHChatLogEntry> mLog;
    int mRestores = 0;
};

} // namespace

TEST(VHPWorldHelperTest, TheChatLogTravelsAfterTheSettingsAndABadBlockFailsTheChunk)
{
    ChatLogPresentation presentation;
    VHChatLogEntry line;
    line.mSender = UWideString("Ann");
    line.mText = UWideString("(All) hello");
    line.mDisplayValue = 4000;
    presentation.mLog = {line};
    VHPWorldHelper helper;
    presentation.GetChatLog(helper.mChatLog);
    helper.mHerdIDCounter = 3;
    const Bytes current = Saved(helper);
    helper.mKeepsOrder = false;
    const Bytes old = Saved(helper);
    // "CHAT" right after the settings.
    ASSERT_GT(current.size(), old.size() + 4);
    EXPECT_EQ(Bytes(current.begin() + static_cast<long>(old.size()),
                    current.begin() + static_cast<long>(old.size()) + 4),
              (Bytes{'C', 'H', 'A', 'T'}));

    presentation.mLog.clear();
    VHPWorldHelper loaded;
    ASSERT_EQ(loaded.Load(0, VHPersistentTest::kCurrentMinor, *MemoryOf(current)), keseOK);
    VHGameState state;
    loaded.Restore(state);
    EXPECT_EQ(presentation.mRestores, 1);
    ASSERT_EQ(presentation.mLog.size(), 1u);
    EXPECT_STREQ(presentation.mLog[0].mText.GetText(), "(All) hello");
    EXPECT_EQ(presentation.mLog[0].mDisplayValue, 4000u);
    EXPECT_EQ(Saved(loaded), current);

    // A line count that the bytes left cannot hold fails the chunk.
    Bytes bad = current;
    bad[old.size() + 4 + 3] = 0x40;
    VHPWorldHelper refused;
    EXPECT_EQ(refused.Load(0, VHPersistentTest::kCurrentMinor, *MemoryOf(bad)), keseBadData);
}

TEST(VHPWorldHelperTest, TheIgnoredTargetsTravelBehindThePushesInTheirOrder)
{
    VHPWorldHelper helper;
    helper.mPushes = {{0x02000003, 0.25f, -0.5f}};
    // Two entries of one unit (the newer first) and one of another; an expiry past 32 bits and
    // a tile off the map keep their values.
    helper.mIgnoredTargets = {{0x02000003, 10, 11, 14, 15, 0x01000007, 64000},
                              {0x02000003, 10, 11, 20, 21, 0x01000002, 40000},
                              {0x02000004, -10000, 3, 4, 5, 0x01000009, (int64_t{5} << 32) + 9}};
    const Bytes bytes = Saved(helper);
    VHPWorldHelper loaded;
    ASSERT_EQ(loaded.Load(0, VHPersistentTest::kCurrentMinor, *MemoryOf(bytes)), keseOK);
    EXPECT_EQ(loaded.mPushes, helper.mPushes);
    EXPECT_EQ(loaded.mIgnoredTargets, helper.mIgnoredTargets);
    EXPECT_EQ(Saved(loaded), bytes);
    VHGameState state;
    loaded.Restore(state);
    EXPECT_EQ(gVHLoadedIgnoredTargets, helper.mIgnoredTargets);
    gVHLoadedIgnoredTargets.clear();
    gVHLoadedPushes.clear();
    gVHLoadedContactLists.reset();
    gVHLoadedActiveLists.reset();

    // A chunk that ends with the pushes (an older program's) loads without ignored targets; a
    // count the bytes left cannot hold fails the chunk.
    const Bytes withoutIgnored(bytes.begin(), bytes.end() - 8 - 3 * 32);
    VHPWorldHelper older;
    ASSERT_EQ(older.Load(0, VHPersistentTest::kCurrentMinor, *MemoryOf(withoutIgnored)), keseOK);
    EXPECT_EQ(older.mPushes, helper.mPushes);
    EXPECT_TRUE(older.mIgnoredTargets.empty());
    const Bytes shortened(bytes.begin(), bytes.end() - 32);
    VHPWorldHelper cut;
    EXPECT_NE(cut.Load(0, VHPersistentTest::kCurrentMinor, *MemoryOf(shortened)), keseOK);
    EXPECT_TRUE(cut.mIgnoredTargets.empty());
}

TEST(VHPWorldHelperTest, TheAreaEffectsTravelBehindTheIgnoredTargets)
{
    VHPWorldHelper helper;
    helper.mIgnoredTargets = {{0x02000003, 10, 11, 14, 15, 0x01000007, 64000}};
    VHWorldAreaEffects effects;
    effects.mGenerated = {{0x02000003, 0, 10.5f, -2.25f, 0, false},
                          {0x02000003, 1, 10.5f, -2.25f, 4, true},
                          {0x02000009, 0, 30.75f, 31.0f, 0, false}};
    effects.mRegion = {{0x02000009, 0}, {0x02000003, 1}};
    effects.mCovered = {{0x02000004, {{0x02000003, 1}, {0x02000009, 0}}},
                        {0x02000003, {{0x02000009, 0}}}};
    helper.mAreaEffects = effects;
    const Bytes bytes = Saved(helper);
    VHPWorldHelper loaded;
    ASSERT_EQ(loaded.Load(0, VHPersistentTest::kCurrentMinor, *MemoryOf(bytes)), keseOK);
    ASSERT_TRUE(loaded.mAreaEffects.has_value());
    EXPECT_EQ(*loaded.mAreaEffects, effects);
    EXPECT_EQ(loaded.mIgnoredTargets, helper.mIgnoredTargets);
    EXPECT_EQ(Saved(loaded), bytes);
    VHGameState state;
    loaded.Restore(state);
    ASSERT_TRUE(gVHLoadedAreaEffects.has_value());
    EXPECT_EQ(*gVHLoadedAreaEffects, effects);
    gVHLoadedAreaEffects.reset();
    gVHLoadedIgnoredTargets.clear();
    gVHLoadedPushes.clear();
    gVHLoadedContactLists.reset();
    gVHLoadedActiveLists.reset();

    // The block: mark, three generated effects of 21 bytes, two references, two covered units
    // with three references. A chunk that ends before it loads none and saves the same bytes; a
    // block cut short fails the chunk and keeps none.
    const size_t block = 4 + 4 + 3 * 21 + 4 + 2 * 8 + 4 + (8 + 2 * 8) + (8 + 8);
    const Bytes without(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(block));
    VHPWorldHelper older;
    ASSERT_EQ(older.Load(0, VHPersistentTest::kCurrentMinor, *MemoryOf(without)), keseOK);
    EXPECT_FALSE(older.mAreaEffects.has_value());
    EXPECT_EQ(older.mIgnoredTargets, helper.mIgnoredTargets);
    EXPECT_EQ(Saved(older), without);
    for (const size_t cut : {size_t{4}, size_t{8}, block - 20}) {
        const Bytes shortened(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(cut));
        VHPWorldHelper refused;
        EXPECT_NE(refused.Load(0, VHPersistentTest::kCurrentMinor, *MemoryOf(shortened)), keseOK)
            << cut;
        EXPECT_FALSE(refused.mAreaEffects.has_value()) << cut;
    }
}
