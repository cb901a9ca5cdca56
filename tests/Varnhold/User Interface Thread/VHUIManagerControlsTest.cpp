// The game's form manager makes its own controls from controls-table rows of their types and
// leaves the types it does not make to others.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "UIControlsTable.h"
#include "UIDbRecords.h"
#include "VHUIBSavedGroup.h"
#include "VHUICChatLine.h"
#include "VHUICPing.h"
#include "VHUICPortrait.h"
#include "VHUICQorNetGamesBox.h"
#include "VHUICQorNetRoomsBox.h"
#include "VHUICQorNetStatBox.h"
#include "VHUICUnitIconBar.h"
#include "VHUIFMGAttribute.h"
#include "VHUIFMGErrorLog.h"
#include "VHUIFMGStatusButton.h"
#include "VHUIManager.h"
#include "VHUIMiniMap.h"

namespace {

TEST(VHUIManagerControlsTest, EachGameTypeMakesItsControl)
{
    VHUIManager manager(nullptr, 1, 0, UString("db\\"));
    UIForm form(11);
    form.SetControlCount(230);
    const struct
    {
        uint64_t mType;
        const std::type_info* mClass;
    } rows[] = {
        {1003, &typeid(VHUIFMGErrorLog)},
        {1005, &typeid(VHUIFMGAttribute)},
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
        UIDbControl record{};
        UIControlsTable table(record);
        table.mControlType = row.mType;
        table.mID = 881;
        table.mFormIndex = 215;
        const std::unique_ptr<UIControl> control(manager.CreateUserDefinedControl(table, &form));
        if (row.mClass == nullptr) {
            EXPECT_EQ(control, nullptr) << row.mType;
            continue;
        }
        ASSERT_NE(control, nullptr) << row.mType;
        const UIControl& made = *control;
        EXPECT_EQ(typeid(made), *row.mClass) << row.mType;
        EXPECT_EQ(control->GetID(), 881u) << row.mType;
        EXPECT_EQ(control->GetFormIndex(), 215u) << row.mType;
    }
}

} // namespace
