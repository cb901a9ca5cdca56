// The game's form manager makes its own controls from controls-table rows of their types and
// leaves the types it does not make to others.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "UIControlsTable.h"
#include "UIDbRecords.h"
#include "VHALasso.h"
#include "VHAMouseClick.h"
#include "VHUIBSavedGroup.h"
#include "VHUICCommandUnits.h"
#include "VHUICChatLine.h"
#include "VHUICPing.h"
#include "VHUICPortrait.h"
#include "VHUICQorNetGamesBox.h"
#include "VHUICQorNetRoomsBox.h"
#include "VHUICQorNetStatBox.h"
#include "VHUICSelectUnits.h"
#include "VHUICUnitIconBar.h"
#include "VHUIFMGAttribute.h"
#include "VHUIFMGErrorLog.h"
#include "VHUIFMGStatusBar.h"
#include "VHUIFMGStatusButton.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUIMiniMap.h"

namespace {

TEST(VHUIManagerControlsTest, EachGameTypeMakesItsControl)
{
    VHUIManager manager(nullptr, 1, 0, UString("db\\"));
    UIForm form(11);
    // Gives the form enough control slots for index 215, which the rows below use.
    form.SetControlCount(230);
    const struct
    {
        uint64_t mType;
        // The class expected for the type, or null where the manager must return no control. The
        // type_info objects last for the whole program, so plain pointers to them are enough.
        const std::type_info* mClass;
    } rows[] = {
        {1003, &typeid(VHUIFMGErrorLog)},
        {1005, &typeid(VHUIFMGAttribute)},
        {1007, &typeid(VHUICSelectUnits)},
        {1008, &typeid(VHUICCommandUnits)},
        {1013, &typeid(VHUICQorNetStatBox)},
        {1014, &typeid(VHUICUnitIconBar)},
        {1015, &typeid(VHUIBSavedGroup)},
        {1017, &typeid(VHUICPing)},
        {1009, &typeid(VHUICPortrait)},
        {1010, &typeid(VHUICChatLine)},
        {1018, &typeid(VHUICQorNetRoomsBox)},
        {1019, &typeid(VHUICQorNetGamesBox)},
        {1000, &typeid(VHUIFMGStatusButton)},
        {1001, &typeid(VHUIMiniMap)},
        {1002, nullptr},
        {1999, nullptr},
    };
    for (const auto& row : rows) {
        // A fresh zeroed record and table on each pass, so nothing set for one type carries over
        // to the next.
        UIDbControl record{};
        UIControlsTable table(record);
        table.mControlType = row.mType;
        table.mID = 881;
        table.mFormIndex = 215;
        // The returned control belongs to the caller; it is destroyed at the end of the pass,
        // while the form and the manager still exist.
        const std::unique_ptr<UIControl> control(manager.CreateUserDefinedControl(table, &form));
        if (row.mClass == nullptr) {
            EXPECT_EQ(control, nullptr) << row.mType;
            continue;
        }
        ASSERT_NE(control, nullptr) << row.mType;
        // Applied to a reference to a polymorphic object, typeid gives the object's real class.
        // The match is exact, so a class derived from the expected one fails here, where a
        // dynamic_cast would accept it.
        const UIControl& made = *control;
        EXPECT_EQ(typeid(made), *row.mClass) << row.mType;
        EXPECT_EQ(control->GetID(), 881u) << row.mType;
        EXPECT_EQ(control->GetFormIndex(), 215u) << row.mType;
    }
}

// The bar control takes the row's form id as its id and acts as an improvement button.
TEST(VHUIManagerControlsTest, TheStatusBarIsNamedByItsFormAndClickable)
{
    VHUIManager manager(nullptr, 1, 0, UString("db\\"));
    UIForm form(11);
    form.SetControlCount(40);
    UIDbControl record{};
    UIControlsTable table(record);
    table.mControlType = 1006;
    // The row's id and form id are given different values, so the check on GetID shows which was
    // used: 11, not 881.
    table.mID = 881;
    table.mFormID = 11;
    table.mFormIndex = 30;
    const std::unique_ptr<UIControl> control(manager.CreateUserDefinedControl(table, &form));
    // Gives null both when no control was made and when it is of another class, so the one
    // assertion below covers both cases.
    auto* const bar = dynamic_cast<VHUIFMGStatusBar*>(control.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetID(), 11u);
    EXPECT_EQ(bar->GetFormIndex(), 30u);
    EXPECT_TRUE(bar->GetClickable());
    EXPECT_FALSE(bar->GetEditorMode());
}

// On the main game form the map view's two controls share the form's mouse-click and lasso
// actions, each holding its own reference until it goes.
TEST(VHUIManagerControlsTest, TheMapViewControlsHoldTheMainGameFormsActions)
{
    VHUIManager manager(nullptr, 1, 0, UString("db\\"));
    // A real main game form is needed here, since the two actions are obtained from it; the plain
    // UIForm of the other tests would not do.
    VHUIFMainGame form(11);
    // These pointers are only borrowed: the test adds no reference, so the counts below come from
    // the form and the controls alone.
    VHAMouseClick* const click = form.GetMouseClickAction();
    VHALasso* const lasso = form.GetLassoAction();
    ASSERT_NE(click, nullptr);
    ASSERT_NE(lasso, nullptr);
    // The starting count of 1 is the form's own reference, and the later counts are measured
    // against it.
    ASSERT_EQ(click->GetReferenceCount(), 1);
    ASSERT_EQ(lasso->GetReferenceCount(), 1);
    UIDbControl record{};
    UIControlsTable selectRow(record);
    selectRow.mControlType = 1007;
    selectRow.mID = 28;
    selectRow.mFormIndex = 28;
    UIControlsTable commandRow(record);
    commandRow.mControlType = 1008;
    commandRow.mID = 29;
    commandRow.mFormIndex = 29;
    {
        // Both controls live only inside this block, so their references are gone when the final
        // counts are read while the form still exists.
        const std::unique_ptr<UIControl> select(manager.CreateUserDefinedControl(selectRow, &form));
        const std::unique_ptr<UIControl> command(
            manager.CreateUserDefinedControl(commandRow, &form));
        ASSERT_NE(dynamic_cast<VHUICSelectUnits*>(select.get()), nullptr);
        ASSERT_NE(dynamic_cast<VHUICCommandUnits*>(command.get()), nullptr);
        // The form and both controls hold the mouse-click action, 1 + 1 + 1 = 3. The lasso is at
        // 2, so only one reference was added to the form's own.
        EXPECT_EQ(click->GetReferenceCount(), 3);
        EXPECT_EQ(lasso->GetReferenceCount(), 2);
        // Hidden until a press, whatever the row says.
        EXPECT_EQ(select->GetDisplayMode(), 0u);
        EXPECT_EQ(command->GetDisplayMode(), 0u);
    }
    // Back to the form's reference alone. A higher count would mean a control kept its reference,
    // a lower one that it released more than it took.
    EXPECT_EQ(click->GetReferenceCount(), 1);
    EXPECT_EQ(lasso->GetReferenceCount(), 1);
}

} // namespace
