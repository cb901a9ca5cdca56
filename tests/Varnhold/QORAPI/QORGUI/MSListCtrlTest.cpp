#include "MSListCtrl.h"

#include "MSButton.h"
#include "PaintRecorder.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

TEST(MSListCtrl, TheHeaderSitsInTheSpaceReservedAboveTheList)
{
    const struct
    {
        const char* name;
        bool horzShown;
        const char* area;
        const char* header;
    } cases[] = {
        {"no horizontal bar", false, "2,17 181x81", "2,2 181x15"},
        {"both bars", true, "2,17 181x66", "2,2 181x15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<MSListCtrl> list(new MSListCtrl());
        ASSERT_NE(list->GetListArea(), nullptr);
        EXPECT_EQ(list->GetListArea()->mHeader, list->GetHeader());
        EXPECT_EQ(list->GetHeaderHeight(), 15);
        list->mHorzScrollbar->SetVisible(c.horzShown);
        list->SetSize(200, 100);
        EXPECT_EQ(Where(list->GetListArea()), c.area);
        EXPECT_EQ(Where(list->GetHeader()), c.header);
    }
}

TEST(MSListCtrl, StandardColumnsArePlainHeaderButtonsAndAGivenListIsKept)
{
    const SmartPtr<MultiListArea> area(new MultiListArea(2));
    const SmartPtr<MSListCtrl> list(new MSListCtrl(area.get()));
    EXPECT_EQ(list->GetListArea(), area.get());
    list->GetHeader()->SetColumn(1, "Name");
    ASSERT_EQ(list->GetHeader()->mColumns.size(), 2u);
    auto* const button = dynamic_cast<MSHeaderButton*>(list->GetHeader()->mColumns[1].mComponent);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetText(), GUIString("Name"));
    EXPECT_EQ(button->GetControlId(), 1);
    EXPECT_EQ(list->GetHeader()->GetColumnIndex(button), 1);
}

} // namespace
} // namespace QORAPI
