// The saved-group buttons: which group a form slot serves (none outside 0 to 9), the messages
// their clicks send, and the refresh from the local player's groups.
#include "VHUIBSavedGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VHMGroupMessages.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHSavedGroup.h"
#include "VHUIFMainGame.h"

namespace {

using VHDbDataRoot::kFixtureSoldier;

class VHUIBSavedGroupTest : public testing::Test
{
protected:
    VHUIBSavedGroupTest()
    {
        mForm = std::make_unique<VHUIFMainGame>(11);
        mForm->SetControlCount(230);
        mSaved = gCommunications;
        gCommunications = &mCommunications;
    }
    ~VHUIBSavedGroupTest() override
    {
        gCommunications = mSaved;
        mWorld.Player(1)->mSyncedSelection->Clear();
        for (NEMessage* const message : mKept)
            message->Dereference();
    }
    std::unique_ptr<VHUIBSavedGroup> Button(unsigned long slot)
    {
        auto button = std::make_unique<VHUIBSavedGroup>(
            881, nullptr, nullptr, GERectangle::FromEdges(0.0f, 0.0f, 20.0f, 20.0f), mForm.get(),
            slot);
        if (slot < mForm->GetControlCount())
            mForm->SetControl(slot, button.get());
        return button;
    }
    template <class M>
    M* Sent()
    {
        // Kept for the test's checks past the recorder's clearing.
        M* const message = mCommunications.Only<M>();
        if (message != nullptr) {
            message->Reference();
            mKept.push_back(message);
        }
        mCommunications.Clear();
        return message;
    }

    VHOrderTest::OrderWorld mWorld;
    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mCommunications;
    NESynchronousCommunications* mSaved = nullptr;
    std::unique_ptr<VHUIFMainGame> mForm;
    std::vector<NEMessage*> mKept;
};

TEST_F(VHUIBSavedGroupTest, OnlySlotsOfGroupsZeroToNineServeAGroup)
{
    const struct
    {
        unsigned long mSlot;
        long mGroup;
    } rows[] = {{212, 0}, {221, 9}, {211, -1}, {222, -1}, {0, -1}, {468, 0}};
    for (const auto& row : rows) {
        const std::unique_ptr<VHUIBSavedGroup> button = Button(row.mSlot);
        EXPECT_EQ(button->GetGroup(), row.mGroup) << row.mSlot;
    }
    // A button that names no group sends nothing.
    const std::unique_ptr<VHUIBSavedGroup> outside = Button(222);
    outside->MouseLButtonUp();
    outside->MouseLButtonDoublePressed();
    EXPECT_TRUE(mCommunications.mMessages.empty());
}

TEST_F(VHUIBSavedGroupTest, ClicksCreateSelectCentreAddToAndClearTheGroup)
{
    VHComplexUnit* const unit = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    mWorld.Player(1)->mSyncedSelection->AddUnit(unit, false);
    const std::unique_ptr<VHUIBSavedGroup> button = Button(215);

    button->MouseLButtonUp();
    VHMSavedGroupCreate* const created = Sent<VHMSavedGroupCreate>();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->mIndex, 3);
    EXPECT_TRUE(button->HasGroup());

    button->MouseLButtonUp();
    VHMSavedGroupSelect* const selected = Sent<VHMSavedGroupSelect>();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->mCentre, 0);
    button->MouseLButtonDoublePressed();
    VHMSavedGroupSelect* const centred = Sent<VHMSavedGroupSelect>();
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->mCentre, 1);

    button->MouseRButtonUp();
    ASSERT_NE(Sent<VHMSavedGroupClear>(), nullptr);
    EXPECT_FALSE(button->HasGroup());

    // Shift on an empty button adds the selection and shows it at once.
    mView.mModifiers = 1;
    button->MouseLButtonUp();
    ASSERT_NE(Sent<VHMSavedGroupAddSelection>(), nullptr);
    EXPECT_TRUE(button->HasGroup());
}

TEST_F(VHUIBSavedGroupTest, TheFormsRefreshShowsThePlayersGroups)
{
    VHComplexUnit* const unit = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    const std::unique_ptr<VHUIBSavedGroup> filled = Button(213);
    const std::unique_ptr<VHUIBSavedGroup> empty = Button(214);
    mWorld.Player(1)->GetSavedGroup(1)->Add(unit);
    empty->SetUnit(unit);
    mForm->RefreshSavedGroupButtons();
    EXPECT_TRUE(filled->HasGroup());
    EXPECT_FALSE(empty->HasGroup());
}

} // namespace
