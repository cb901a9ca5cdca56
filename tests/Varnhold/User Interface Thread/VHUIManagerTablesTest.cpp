// The game's form manager gives the toolkit the database's table lookup while it lives, so that
// the interface tables' text forms (and a mod's copies) are read; without it the toolkit reads
// binary files only.
#include "VHUIManager.h"

#include <memory>

#include <gtest/gtest.h>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEMemoryRasterizer.h"
#include "GETextureManager.h"
#include "UIHotKey.h"
#include "UIDbRecords.h"
#include "UIDbTables.h"
#include "VHDbDataRoot.h"
#include "VHInterfaceRoot.h"
#include "VHSideScreenForms.h"
#include "VHUIEChatEntry.h"
#include "VHUIECivilizationChoice.h"
#include "VHUIEChatLog.h"
#include "VHUIEDiplomacy.h"
#include "VHUIEGameSettings.h"
#include "VHUIEPostGameSummary.h"
#include "VHUIESaveLoad.h"
#include "VHUIFMainGame.h"

namespace {

TEST(VHUIManagerTablesTest, TheFormManagerReadsTheTextForms)
{
    VHDbDataRoot::DataRoot root;
    VHInterfaceRoot::WriteInterfaceTables(root);
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(root.DataFolder()), false);
    UIDbTables before;
    EXPECT_EQ(before.Load(path), keseNotFound);
    {
        const VHUIManager manager(nullptr, 1, 0, UString("db\\"));
        UIDbTables tables;
        ASSERT_EQ(tables.Load(path), keseOK);
        EXPECT_EQ(tables.mControls.GetRowCount(), VHInterfaceRoot::kControlRows);
        ASSERT_NE(tables.mForms.GetRow(0), nullptr);
        EXPECT_EQ(tables.mForms.GetRow(0)->mFormID, VHInterfaceRoot::kMenuForm);
    }
    UIDbTables after;
    EXPECT_EQ(after.Load(path), keseNotFound);
    path->Dereference();
}

// The forms table's row of the main game form makes the game's main game form (its interaction
// states, hot keys and panel groups over the row's controls and artwork); other rows make
// toolkit forms.
TEST(VHUIManagerTablesTest, TheMainGameFormsRowMakesTheMainGameForm)
{
    VHUIManager manager(nullptr, 1, 0, UString("db\\"));
    for (const int32_t id : {static_cast<int32_t>(kVHMainGameFormID), VHInterfaceRoot::kMenuForm,
                             VHInterfaceRoot::kTestGameForm}) {
        UIDbDataForms row{};
        row.mFormID = id;
        const std::unique_ptr<UIForm> form(manager.CreateForm(row));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GetID(), id);
        EXPECT_EQ(dynamic_cast<VHUIFMainGame*>(form.get()) != nullptr,
                  id == static_cast<int32_t>(kVHMainGameFormID))
            << "form " << id;
    }
}

// The data root's side screens put a control of the kind each screen reads into the slots the
// screens name.
TEST(VHUIManagerTablesTest, TheDataRootsSideScreensHaveTheScreensControlsInTheirSlots)
{
    namespace S = VHSettingsControl;
    // The edit boxes are single-line boxes of any text (type 5 takes digits only).
    constexpr unsigned long kButton = 1, kCheckBox = 2, kEditBox = 8, kList = 9, kRadio = 11,
                            kLabel = 15, kSlider = 17, kFileList = 22, kPicture = 0,
                            kStatusBar = 13, kLineGraph = 1016;
    // The post-game summary.
    constexpr long kSummaryForm = 25;
    const unsigned long row = VHDiplomacyRowBase(1);
    const struct
    {
        long mForm;
        unsigned long mSlot;
        unsigned long mType;
    } cases[] = {
        {kVHSaveForm, kVHFileListBox, kFileList},
        {kVHSaveForm, kVHSaveNameBox, kEditBox},
        {kVHLoadForm, kVHFileListBox, kFileList},
        {kVHSinglePlayerLoadForm, kVHFileListBox, kFileList},
        {kVHScenarioListForm, kVHScenarioListBox, kFileList},
        {kVHChatEntryForm, kVHChatEditBox, kEditBox},
        {kVHChatEntryForm, kVHChatRadios[0], kRadio},
        {kVHChatEntryForm, kVHChatRadios[3], kRadio},
        {kVHChatLogForm, kVHChatLogLabel, kLabel},
        {kVHGameSettingsForm, S::kMusicVolume, kSlider},
        {kVHGameSettingsForm, S::kAutoSaveCount, kSlider},
        {kVHGameSettingsForm, S::kShowBlood, kCheckBox},
        {kVHGameSettingsForm, S::kMusicOff, kCheckBox},
        {kVHGameSettingsForm, S::kReverbOn, kRadio},
        {kVHGameSettingsForm, S::kModes, kList},
        {kVHGameSettingsForm, S::kOK, kButton},
        {kVHDiplomacyForm, kVHDiplomacyStockLabel, kLabel},
        {kVHDiplomacyForm, row + kVHRowName, kLabel},
        {kVHDiplomacyForm, row + kVHRowCustomChat, kCheckBox},
        {kVHDiplomacyForm, row + kVHRowAllied, kCheckBox},
        {kVHDiplomacyForm, row + kVHRowFirstTribute + 4, kButton},
        {kVHDiplomacyForm, kVHDiplomacyCancel, kButton},
        {kVHCivilizationChoiceForm, kVHCivChoiceOk, kButton},
        {kVHCivilizationChoiceForm, kVHCivChoiceList, kList},
        {kVHCivilizationChoiceForm, kVHCivChoiceUpgrades, kList},
        {kVHCivilizationChoiceForm, kVHCivChoiceStatus, kLabel},
        // The summary's line graph, its Summary page's first bar and that bar's gold star, and
        // the Misc page's last bar.
        {kSummaryForm, kVHPGSLineGraphControl, kLineGraph},
        {kSummaryForm, 440, kStatusBar},
        {kSummaryForm, 440 + 490 - 49, kPicture},
        {kSummaryForm, 371 + 16 * 3 + 1, kStatusBar},
    };
    const std::vector<VHSideScreenForms::Control> controls = VHSideScreenForms::Controls();
    for (const auto& expected : cases) {
        unsigned long found = 0;
        for (const VHSideScreenForms::Control& control : controls)
            if (control.mForm == expected.mForm && control.mSlot == expected.mSlot)
                found = control.mType;
        EXPECT_EQ(found, expected.mType) << expected.mForm << " slot " << expected.mSlot;
    }
}

// Every game form the game's code names, from 3 to 38, is built by the form manager from the
// generated root's tables (the civilization builder's dialogs, 15 to 17, are not part of the root
// yet); the online login's rows give its controls the kinds its screen reads.
TEST(VHUIManagerTablesTest, TheFormManagerBuildsEveryGameFormOfTheDataRoot)
{
    VHDbDataRoot::DataRoot root;
    VHInterfaceRoot::WriteInterfaceTables(root);
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(root.DataFolder()), false);
    GEMemoryScreen screen;
    GETextureManager textures(path);
    textures.SetScreen(&screen);
    {
        VHUIManager manager(nullptr, 1, 0, UString("db\\"));
        manager.SetTextureManager(&textures);
        manager.LoadDatabase(path, UString(""));
        for (long id = 3; id <= 38; ++id) {
            const UIForm* const form = manager.GetFormByID(id);
            ASSERT_NE(form, nullptr) << "form " << id;
            EXPECT_EQ(form->GetID(), id);
        }
        // The online login's rows: the password box, the remember box, the message of the day.
        UIDbTables tables;
        ASSERT_EQ(tables.Load(path), keseOK);
        const struct
        {
            int32_t mID;
            uint32_t mType;
        } login[] = {{22, 8}, {28, 2}, {29, 15}};
        for (const auto& expected : login) {
            uint32_t found = 0;
            for (unsigned long r = 0; r < tables.mControls.GetRowCount(); ++r) {
                const UIDbControl* const row = tables.mControls.GetRow(r);
                if (row != nullptr && row->mFormID == 30 && row->mID == expected.mID)
                    found = row->mControlType;
            }
            EXPECT_EQ(found, expected.mType) << "control " << expected.mID;
        }
        manager.RemoveDatabase();
        UIHotKey::DeleteHotKeys();
    }
    path->Dereference();
}

} // namespace
