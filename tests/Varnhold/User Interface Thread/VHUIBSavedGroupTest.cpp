// The saved-group buttons: which group a form slot serves (none outside 0 to 9), the messages
// their clicks send, the refresh from the local player's groups, and on the recording rasterizer
// the group's picture under the face.
#include "VHUIBSavedGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GEBitmap.h"
#include "GETexture.h"
#include "VHButtonObject.h"
#include "VHMGroupMessages.h"
#include "VHMainGameTestSupport.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHSavedGroup.h"
#include "VHUIFMainGame.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"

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

TEST_F(VHUIBSavedGroupTest, ClicksSoundTheDownSoundAndARightClickTheUpSound)
{
    VHMainGameTest::PlacementSounds sounds;
    VHComplexUnit* const unit = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    mWorld.Player(1)->mSyncedSelection->AddUnit(unit, false);
    const std::unique_ptr<VHUIBSavedGroup> button = Button(212);
    button->MouseLButtonUp();            // creates
    button->MouseLButtonUp();            // selects
    button->MouseLButtonDoublePressed(); // centres
    button->MouseRButtonUp();            // clears
    mCommunications.Clear();
    // Without a group a double click sends nothing but still sounds.
    button->MouseLButtonDoublePressed();
    EXPECT_TRUE(mCommunications.mMessages.empty());
    EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"sound519", "sound519", "sound519",
                                                         "sound520", "sound519"}));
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

// The picture of a unit's class version: its record's texture fitted into the button's
// rectangle at the face's place, drawn before the face; a button without a group draws the face
// alone, and the record and its texture are given back when the group goes.
TEST_F(VHUIBSavedGroupTest, AButtonWithAGroupDrawsItsFirstUnitsPictureUnderItsFace)
{
    VHMainGameTest::DrawnWithTextures drawn(*mForm);
    VHComplexUnit* const unit = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    VHButtonObject*& picture = unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mButton
                                                                 : unit->mUnitClass->mButton;
    VHButtonObject* const savedPicture = picture;
    VHButtonObject record;
    record.mFileName = UString("textures\\button_up");
    picture = &record;
    // The test's own use loads the texture; what the button takes it gives back.
    ASSERT_EQ(record.Acquire(), 0);
    GETexture* const shown = record.GetTexture();
    ASSERT_NE(shown, nullptr);
    const int64_t untaken = shown->GetReferenceCount();
    {
        GEBitmap* const face = new GEBitmap();
        VHUIBSavedGroup button(881, face, face, GERectangle::FromEdges(100.0f, 50.0f, 139.0f, 69.0f),
                               mForm.get(), 212);
        face->Dereference();
        // The textures each drawn bitmap has, in order (null for the untextured face).
        const auto drawnTextures = [&]() {
            button.CopyData();
            drawn.mRasterizer.ClearCalls();
            button.DrawPolygons();
            std::vector<const GETexture*> textures;
            for (const GERecordedCall* const call : drawn.mRasterizer.Calls("Draw(GEBitmap)"))
                textures.push_back(call->mTextures.at(0));
            return textures;
        };
        EXPECT_EQ(drawnTextures(), std::vector<const GETexture*>{nullptr});

        button.SetUnit(unit);
        EXPECT_EQ(button.GetUnitTexture(), shown);
        EXPECT_EQ(button.GetShownUnitID(), unit->mUnitID);
        EXPECT_GT(record.GetUseCount(), 1) << "the button holds the record while it shows it";
        EXPECT_EQ(drawnTextures(), (std::vector<const GETexture*>{shown, nullptr}));
        const GERecordedCall* const unitPicture = drawn.mRasterizer.Calls("Draw(GEBitmap)").at(0);
        ASSERT_EQ(unitPicture->mVertices.size(), 4u);
        EXPECT_FLOAT_EQ(unitPicture->mVertices[0].mPoint.x, 99.5f);
        EXPECT_FLOAT_EQ(unitPicture->mVertices[0].mPoint.y, 49.5f);
        EXPECT_FLOAT_EQ(unitPicture->mVertices[3].mPoint.x, 139.5f);
        EXPECT_FLOAT_EQ(unitPicture->mVertices[3].mPoint.y, 69.5f);
        // The record's cell, read one texel in.
        const float texel = 1.0f / static_cast<float>(shown->GetWidth());
        EXPECT_FLOAT_EQ(unitPicture->mVertices[0].mTextureCoordinate.u, record.mUOffset + texel);
        EXPECT_FLOAT_EQ(unitPicture->mVertices[0].mTextureCoordinate.v, record.mVOffset + texel);

        // The same picture again takes no further reference.
        const int64_t references = shown->GetReferenceCount();
        button.SetUnit(unit);
        drawnTextures();
        EXPECT_EQ(shown->GetReferenceCount(), references);

        button.MouseRButtonUp();
        EXPECT_FALSE(button.HasGroup());
        EXPECT_EQ(button.GetUnitTexture(), nullptr);
        EXPECT_EQ(button.GetShownUnitID(), -1);
        EXPECT_EQ(drawnTextures(), std::vector<const GETexture*>{nullptr});
    }
    EXPECT_EQ(record.GetUseCount(), 1) << "the button gives its record back";
    EXPECT_EQ(shown->GetReferenceCount(), untaken) << "and the texture references it held";
    record.Release();
    picture = savedPicture;
    mCommunications.Clear();
}

} // namespace
