// The debug sound panel on the order tests' world: each of the ten adjust events sets its own
// sound of the selected unit's class (or of the class's graphic) to the slider's volume and shows
// the value in its label on form 22; without a selection, a slider or the sound nothing changes
// and the event answers 3; the hide event closes the panel.
#include "VHDSUIDebugSound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIForm.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHGraphicObject.h"
#include "VHOrderTestSupport.h"
#include "VHSoundObject.h"
#include "VHUIManager.h"
#include "VHUnitClass.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

using VHDbDataRoot::kFixtureSoldier;

// The fixture puts the panel over a plain form 11 and lends the soldier's unit class ten sounds of
// its own, one for each adjust event, so that event `number` acts on mSounds[number - 1] and its
// label is mLabels[number - 1]. A test calls Select to make the soldier the selection, Adjust to
// send an event, and Label to read what the panel shows. The unit class and its graphic exist
// outside the fixture, so SetUp saves the pointers it replaces and TearDown puts them back.
class VHDSUIDebugSoundTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        // Form 11 lies under the panel, so closing the panel leaves a form on top whose id can be
        // checked.
        mManager->AddForm(new UIForm(11));
        mManager->AddForm(mPanel = new UIForm(kVHDebugSoundForm));
        // The labels' ids serve as their slot numbers too, so the slots are made before any label
        // is placed.
        mPanel->SetControlCount(610);
        for (long number = 1; number <= kVHDebugSoundAdjustments; ++number) {
            // The table is read from index 1, matching the event numbers; mLabels counts from 0,
            // so event 1 has label mLabels[0].
            const unsigned long id = kDSUIValueLabels[number];
            mLabels.push_back(std::make_unique<UITextLabel>(id, Box(), mPanel, id, 0));
            mPanel->SetControl(id, mLabels.back().get());
        }
        mManager->Push(mManager->GetFormByID(11));
        mManager->Push(mPanel);
        mSoldier = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
        VHUnitClass& unitClass = *mSoldier->mUnitClass;
        // TearDown reads this list by position, so both places must keep the same order of the six
        // sounds.
        mSavedClass = {unitClass.mAcknowledgeSound1, unitClass.mAcknowledgeSound2,
                       unitClass.mCreationSound,     unitClass.mDeathSound,
                       unitClass.mSelectionSound1,   unitClass.mSelectionSound2};
        mSavedGraphic = unitClass.mGraphic;
        for (auto& sound : mSounds)
            sound = std::make_unique<VHSoundObject>();
        // The sounds go in by event number: event 4 sets the death sound, which is mSounds[3]. The
        // first six belong to the class itself.
        unitClass.mAcknowledgeSound1 = mSounds[0].get();
        unitClass.mAcknowledgeSound2 = mSounds[1].get();
        unitClass.mCreationSound = mSounds[2].get();
        unitClass.mDeathSound = mSounds[3].get();
        unitClass.mSelectionSound1 = mSounds[4].get();
        unitClass.mSelectionSound2 = mSounds[5].get();
        unitClass.mGraphic = &mGraphic;
        // Events 7 to 10 reach their sounds through the graphic, two for attacking and then two
        // for walking, so a class without a graphic has none of them.
        mGraphic.mSound1[kVHDebugAttackSoundSlot] = mSounds[6].get();
        mGraphic.mSound2[kVHDebugAttackSoundSlot] = mSounds[7].get();
        mGraphic.mSound1[kVHDebugWalkSoundSlot] = mSounds[8].get();
        mGraphic.mSound2[kVHDebugWalkSoundSlot] = mSounds[9].get();
        // None of the slider positions tried below gives 0.5, so a sound still at 0.5 has not been
        // touched.
        for (auto& sound : mSounds)
            sound->SetVolume(0.5f);
    }
    void TearDown() override
    {
        // The class is reached through the soldier, so this comes before the base fixture is torn
        // down. It also undoes the null pointers that a test put into the class.
        VHUnitClass& unitClass = *mSoldier->mUnitClass;
        unitClass.mAcknowledgeSound1 = mSavedClass[0];
        unitClass.mAcknowledgeSound2 = mSavedClass[1];
        unitClass.mCreationSound = mSavedClass[2];
        unitClass.mDeathSound = mSavedClass[3];
        unitClass.mSelectionSound1 = mSavedClass[4];
        unitClass.mSelectionSound2 = mSavedClass[5];
        unitClass.mGraphic = mSavedGraphic;
        // The sounds belong to mSounds, which is declared after mGraphic and so destroyed before
        // it; emptying the slots keeps the graphic from holding pointers to destroyed sounds.
        for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
            mGraphic.mSound1[slot] = nullptr;
            mGraphic.mSound2[slot] = nullptr;
        }
        // The labels belong to mLabels, so the panel lets go of them before the manager is
        // deleted.
        for (unsigned long slot = 0; slot < mPanel->GetControlCount(); ++slot)
            mPanel->SetControl(slot, nullptr);
        gUIManager = nullptr;
        delete mManager;
        VHUserInterfaceTest::TearDown();
    }
    static GERectangle Box() { return GERectangle::FromEdges(0.0f, 0.0f, 10.0f, 100.0f); }
    void Select()
    {
        // Clearing first leaves the soldier as the one selected unit, whatever was selected
        // before.
        VHSelectedGroup* const selection = mWorld.Player(1)->mSyncedSelection;
        selection->Clear();
        selection->AddUnit(mSoldier, false);
    }
    // Sends adjust event `number`, counted from 1, as if `entity` had fired it: number 4 becomes
    // the first debug sound event's id plus 3.
    ESResult Adjust(long number, UIEntity* entity)
    {
        UIEvent* const event = VHCreateDebugSoundEvent(
            mPanel, kVHFirstDebugSoundEvent + static_cast<unsigned long>(number - 1));
        // The result is kept before the reference is dropped, because the event may not outlive
        // Dereference.
        const ESResult result = event->ProcessEvent(mPanel, entity);
        event->Dereference();
        return result;
    }
    // The label must still be in its slot: the cast gives null for an empty slot and is
    // dereferenced at once.
    std::string Label(long number) const
    {
        return dynamic_cast<UITextLabel*>(mPanel->GetControl(kDSUIValueLabels[number]))
            ->GetText()
            .GetText();
    }

    VHOrderTest::OrderWorld mWorld;
    VHUIManager* mManager = nullptr;
    UIForm* mPanel = nullptr;
    std::vector<std::unique_ptr<UITextLabel>> mLabels;
    VHComplexUnit* mSoldier = nullptr;
    std::vector<VHSoundObject*> mSavedClass;
    VHGraphicObject* mSavedGraphic = nullptr;
    VHGraphicObject mGraphic;
    std::unique_ptr<VHSoundObject> mSounds[kVHDebugSoundAdjustments];
    UISlider mSlider{1, Box(), 1, nullptr, 1, 0};
};

TEST_F(VHDSUIDebugSoundTest, EachSliderSetsItsOwnSoundAndShowsTheValue)
{
    Select();
    // Volume falls as the slider rises: at 25 of 100 the volume is 1 - 0.25 = 0.75, and the label
    // shows 75.
    mSlider.SetRange(0, 100);
    const struct
    {
        // This mSlider is the position to try; outside the struct, the same name is the fixture's
        // slider control.
        uint64_t mSlider;
        float mVolume;
        const char* mShown;
    } kPositions[] = {{0, 1.0f, "100"}, {100, 0.0f, "0"}, {25, 0.75f, "75"}};
    // Going upwards, the sounds above `number` have not had their turn and must still be at 0.5,
    // while those below were left at 0.75 by the last position.
    for (long number = 1; number <= kVHDebugSoundAdjustments; ++number) {
        for (const auto& position : kPositions) {
            mSlider.mCurrentValue = position.mSlider;
            EXPECT_EQ(Adjust(number, &mSlider), keseOK) << number;
            EXPECT_FLOAT_EQ(mSounds[number - 1]->mVolume, position.mVolume) << number;
            EXPECT_EQ(Label(number), position.mShown) << number;
        }
        // The others keep their volume.
        for (long other = number + 1; other <= kVHDebugSoundAdjustments; ++other)
            EXPECT_FLOAT_EQ(mSounds[other - 1]->mVolume, 0.5f) << number << " " << other;
    }
}

TEST_F(VHDSUIDebugSoundTest, WithoutASelectionASliderOrTheSoundNothingChanges)
{
    // Position 0 stands for full volume, so an event that wrongly went through would move a sound
    // from 0.5 to 1.
    mSlider.mCurrentValue = 0;
    // This has to run before Select, while nothing is selected.
    EXPECT_EQ(Adjust(1, &mSlider), 3);
    Select();
    // A text label is an entity too, but not a slider, so there is no value to take from it.
    EXPECT_EQ(Adjust(1, mLabels[0].get()), 3);
    mSoldier->mUnitClass->mDeathSound = nullptr;
    mSoldier->mUnitClass->mGraphic = nullptr;
    // Event 4 lacks its sound in the class, while 7 and 10, the first and last of the graphic's
    // four, lack the graphic itself.
    for (const long number : {4L, 7L, 10L})
        EXPECT_EQ(Adjust(number, &mSlider), 3) << number;
    for (const auto& sound : mSounds)
        EXPECT_FLOAT_EQ(sound->mVolume, 0.5f);
    // A refused event does not write its label either, so the text is still the empty one it was
    // made with.
    EXPECT_EQ(Label(4), "");
    // A panel without the value label still takes the volume.
    mPanel->SetControl(kDSUIValueLabels[1], nullptr);
    // The label is optional where the slider and the sound are not: the volume goes from 0.5 to 1
    // and the event still answers keseOK.
    EXPECT_EQ(Adjust(1, &mSlider), keseOK);
    EXPECT_FLOAT_EQ(mSounds[0]->mVolume, 1.0f);
}

TEST_F(VHDSUIDebugSoundTest, TheLastEventClosesThePanel)
{
    UIEvent* const hide = VHCreateDebugSoundEvent(mPanel, kVHHideDebugSoundEvent);
    ASSERT_NE(dynamic_cast<VHDSUIHideDebugSoundPanel*>(hide), nullptr);
    // No entity is passed, since hiding the panel does not depend on which control asked for it.
    hide->ProcessEvent(mPanel, nullptr);
    hide->Dereference();
    EXPECT_EQ(mManager->GetTopForm()->GetID(), 11);
}

} // namespace
