// The portrait's cancel clicks: which of the production and the improvement a click in either
// half cancels, on buildings and other units, and the help text that says so; on the recording
// rasterizer, the improvement count in the top right corner; a unit of a cleared world let go.
#include "VHUICPortrait.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UResourceFile.h"
#include "VHMainGameTestSupport.h"
#include "VHSmallTables.h"
#include "VHUnitClassUpgrade.h"
#include "VHMResearchOrders.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHUIFMainGame.h"
#include "VHWorld.h"

namespace {

using VHDbDataRoot::kFixtureSoldier;
using VHDbDataRoot::kFixtureTower;

class VHUICPortraitTest : public testing::Test
{
protected:
    VHUICPortraitTest()
    {
        mForm = std::make_unique<VHUIFMainGame>(11);
        mPortrait = std::make_unique<VHUICPortrait>(
            42, GERectangle::FromEdges(0.0f, 100.0f, 40.0f, 140.0f), mForm.get(), 42);
        mSaved = gCommunications;
        gCommunications = &mCommunications;
        mSavedTexts = gResource;
        gResource = &mTexts;
    }
    ~VHUICPortraitTest() override
    {
        mPortrait.reset();
        gCommunications = mSaved;
        gResource = mSavedTexts;
        mWorld.Player(1)->mQueuedImprovements.clear();
    }
    // The unit producing (kVHNoProductionItem: not) with its type improving (16: not).
    VHComplexUnit* Unit(long type, int64_t production, long improvement)
    {
        VHComplexUnit* const unit = mWorld.Unit(type, 1, mNext, 0);
        mNext += 4;
        unit->mProductionItem = production;
        unit->mTimeLeft = production != kVHNoProductionItem ? 500 : 0;
        mWorld.Player(1)->mQueuedImprovements.clear();
        if (improvement != 16)
            mWorld.Player(1)
                ->mQueuedImprovements[static_cast<long>(unit->mUnitClass->mUnitType)]
                .mImprovements.push_back(static_cast<unsigned long>(improvement));
        mPortrait->SetUnit(unit);
        return unit;
    }
    void ClickAt(float y)
    {
        mForm->SetMouseLocation(GE2DPoint(20.0f, y));
        mPortrait->MouseLButtonDown();
    }

    VHOrderTest::OrderWorld mWorld{32};
    VHMapViewTest::RecordingCommunications mCommunications;
    NESynchronousCommunications* mSaved = nullptr;
    UResourceFile mTexts{nullptr};
    UResourceFile* mSavedTexts = nullptr;
    std::unique_ptr<VHUIFMainGame> mForm;
    std::unique_ptr<VHUICPortrait> mPortrait;
    long mNext = 0;
};

TEST_F(VHUICPortraitTest, AClickCancelsTheProductionOrTheImprovementUnderThePointer)
{
    const struct
    {
        const char* mName;
        long mType;
        int64_t mProduction;
        long mImprovement;
        float mY;
        const char* mSent; // "" for nothing
    } rows[] = {
        {"both, upper half", kFixtureTower, 1001, 3, 105.0f, "technology"},
        {"both, lower half", kFixtureTower, 1001, 3, 135.0f, "improvement"},
        {"production alone", kFixtureTower, 1001, 16, 135.0f, "technology"},
        {"improvement alone", kFixtureTower, kVHNoProductionItem, 3, 105.0f, "improvement"},
        {"a unit's production is not a building's", kFixtureSoldier, 1001, 16, 105.0f, ""},
        {"neither", kFixtureTower, kVHNoProductionItem, 16, 105.0f, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        mCommunications.Clear();
        VHComplexUnit* const unit = Unit(row.mType, row.mProduction, row.mImprovement);
        ClickAt(row.mY);
        const std::string sent = row.mSent;
        if (sent.empty()) {
            EXPECT_TRUE(mCommunications.mMessages.empty());
        } else if (sent == "technology") {
            VHMRemoveTechnology* const message = mCommunications.Only<VHMRemoveTechnology>();
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->mTargetID, unit->mUnitID);
            EXPECT_EQ(message->mTechnology, 1001);
        } else {
            VHMRemoveImprovement* const message = mCommunications.Only<VHMRemoveImprovement>();
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->mTechnology, 3);
        }
    }
}

TEST_F(VHUICPortraitTest, ACancelSoundsTheDownSoundAndAClickThatCancelsNothingIsSilent)
{
    VHMainGameTest::PlacementSounds sounds;
    Unit(kFixtureTower, 1001, 16);
    ClickAt(105.0f);
    ASSERT_NE(mCommunications.Only<VHMRemoveTechnology>(), nullptr);
    mCommunications.Clear();
    Unit(kFixtureTower, kVHNoProductionItem, 16);
    ClickAt(105.0f);
    EXPECT_TRUE(mCommunications.mMessages.empty());
    EXPECT_EQ(sounds.Played(), std::vector<std::string>{"sound519"});
}

TEST_F(VHUICPortraitTest, BothBarsSplitTheControlAndTheHelpTextNamesTheHalf)
{
    Unit(kFixtureTower, 1001, 3);
    EXPECT_TRUE(mPortrait->IsProducing());
    EXPECT_TRUE(mPortrait->IsImproving());
    EXPECT_EQ(mPortrait->GetProductionBar().bottom, 121.0f);
    EXPECT_EQ(mPortrait->GetImprovementBar().top, 120.0f);
    UWideString text;
    mForm->SetMouseLocation(GE2DPoint(20.0f, 105.0f));
    ASSERT_TRUE(mPortrait->GetHelpString(text));
    EXPECT_NE(std::string(text.GetText()).find("research"), std::string::npos);
    mForm->SetMouseLocation(GE2DPoint(20.0f, 135.0f));
    ASSERT_TRUE(mPortrait->GetHelpString(text));
    EXPECT_NE(std::string(text.GetText()).find("improvement"), std::string::npos);
}

// The count of the improvement points of the unit's class version, at most world-table row
// 47's value, drawn right aligned at the control's top right corner, clipped to the control;
// nothing is drawn for 0.
TEST_F(VHUICPortraitTest, TheImprovementCountIsDrawnInTheTopRightCornerUpToTheLimit)
{
    VHMainGameTest::DrawnWithTextures drawn(*mForm);
    const std::vector<VHDTRecords::VHWorldTableEntry> savedTable = gWorldTable.mEntries;
    gWorldTable.mEntries.assign(58, VHDTRecords::VHWorldTableEntry{});
    gWorldTable.mEntries[47].mLongValue = 20;
    VHComplexUnit* const unit = Unit(kFixtureSoldier, kVHNoProductionItem, 16);
    VHUnitClassUpgrade* const version = unit->mPlayerUnitClass;
    ASSERT_NE(version, nullptr);
    const struct
    {
        const char* mName;
        int64_t mPoints; // two per attack level
        uint64_t mLevel;
        const char* mDrawn; // nullptr: nothing drawn
    } rows[] = {
        {"none bought", 0, 0, nullptr},
        {"six attack levels", 12, 12, "12"},
        {"above the limit", 30, 20, "20"},
        {"at the limit", 20, 20, "20"},
        {"taken back", 0, 0, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        const int64_t now = version->mImprovement.GetTotalPoints();
        version->ChangeLevel(kVHImproveAttack, static_cast<long>((row.mPoints - now) / 2));
        ASSERT_EQ(version->mImprovement.GetTotalPoints(), row.mPoints);
        mPortrait->Update();
        EXPECT_EQ(mPortrait->GetLevel(), row.mLevel);
        mPortrait->CopyData();
        drawn.mRasterizer.ClearCalls();
        mPortrait->DrawTextA();
        const std::vector<const GERecordedCall*> texts =
            drawn.mRasterizer.Calls("Draw(GEText, clip)");
        if (row.mDrawn == nullptr) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        VHMainGameTest::ExpectClippedText(*texts[0], row.mDrawn, GE2DPoint(40.0f, 100.0f),
                                          GERectangle::FromEdges(0.0f, 100.0f, 40.0f, 140.0f));
        EXPECT_EQ(texts[0]->mAlignment, kGETextRight);
        EXPECT_EQ(texts[0]->mTransparentBackground, 1u);
        EXPECT_EQ(texts[0]->mColor.red, 1.0f);
        EXPECT_EQ(texts[0]->mColor.green, 1.0f);
        EXPECT_EQ(texts[0]->mColor.blue, 1.0f);
    }
    // The count follows the shown unit: none without one.
    version->ChangeLevel(kVHImproveAttack, 3);
    mPortrait->Update();
    EXPECT_EQ(mPortrait->GetLevel(), 6u);
    mPortrait->SetUnit(nullptr);
    EXPECT_EQ(mPortrait->GetLevel(), 0u);
    version->ChangeLevel(kVHImproveAttack, -3);
    gWorldTable.mEntries = savedTable;
}

// A load in the running game clears the world and frees the players the shown unit points into:
// the portrait shows no unit from then on, gives its reference back at its next update and asks
// nothing of the unit on a click or for its help text.
TEST_F(VHUICPortraitTest, AUnitOfAClearedWorldIsLetGoAndNeverRead)
{
    VHComplexUnit* const unit = Unit(kFixtureTower, 1001, 16);
    const int64_t references = unit->GetReferenceCount();
    ASSERT_EQ(mPortrait->GetUnit(), unit);
    ++gWorldClearCount;
    EXPECT_EQ(mPortrait->GetUnit(), nullptr);
    UWideString help;
    EXPECT_FALSE(mPortrait->GetHelpString(help));
    ClickAt(105.0f);
    EXPECT_TRUE(mCommunications.mMessages.empty());
    mPortrait->Update();
    EXPECT_EQ(unit->GetReferenceCount(), references - 1);
    EXPECT_EQ(mPortrait->GetButton(), nullptr);
    // A unit shown after the clear is shown as usual.
    VHComplexUnit* const next = Unit(kFixtureTower, kVHNoProductionItem, 16);
    EXPECT_EQ(mPortrait->GetUnit(), next);
}

} // namespace
