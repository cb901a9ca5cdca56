/*
 * Checks the header band of a list control: where its height comes from, where header and list
 * area are placed, and what a duplicate takes over. The skin given to the header control supplies
 * the button prototype, and setting a standard column on the list builds a heading from it and may
 * fix the band's height.
 */
#include "QORListCtrl.h"

#include "PaintRecorder.h"
#include "QORSkin.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// A skin whose header button prototype wants the given height (0: none).
SmartPtr<QORSkin> HeaderSkin(const int height)
{
    // With height 0 the button gets no image and no text padding, so it has no height to offer.
    SmartPtr<QORSkin> skin(new QORSkin());
    SmartPtr<QORHeaderButton> button(new QORHeaderButton());
    button->SetTextPadding(0, 0, 0, 0);
    // The images are measured, never drawn; they note into one recorder that outlives them.
    static const PaintRecorder g;
    if (height > 0) {
        button->SetScaleImage(false);
        button->SetButtonState(QORButton::kNormal, new NotedImage(1, height, g), -1, nullptr,
                               false);
    }
    skin->SetHeaderButton(button.get());
    return skin;
}

TEST(QORListCtrl, TheFirstStandardColumnSetsTheHeaderHeight)
{
    const struct
    {
        const char* name;
        int first;
        int second;
        int expected;
    } cases[] = {
        {"the button's height", 18, 25, 18},
        {"a button without height gives 15", 0, 25, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<QORSkin> first = HeaderSkin(c.first);
        const SmartPtr<QORSkin> second = HeaderSkin(c.second);
        const SmartPtr<QORListCtrl> list(new QORListCtrl());
        const SmartPtr<MultiListArea> area(new MultiListArea(2));
        list->SetScrollArea(area.get());
        const SmartPtr<QORHeaderControl> header(new QORHeaderControl(first.get(), area.get()));
        list->SetHeader(header.get());
        EXPECT_EQ(header->GetParent(), list.get());
        list->SetStandarColumnHeader(0, "Name", 80);
        EXPECT_EQ(list->GetHeaderHeight(), c.expected);
        EXPECT_EQ(area->GetColumnWidth(0), 80);
        // A second header with a 25-high button takes over after the height is fixed. Its column
        // must leave the height alone: 18 stays 18, and the fallback 15 stays 15.
        const SmartPtr<QORHeaderControl> taller(new QORHeaderControl(second.get(), area.get()));
        list->SetHeader(taller.get());
        list->SetStandarColumnHeader(1, "Ping", 40);
        EXPECT_EQ(list->GetHeaderHeight(), c.expected);
        // Only column 1 was set through this header, yet it holds two entries, so index 1 is valid
        // below.
        ASSERT_EQ(taller->mColumns.size(), 2u);
        EXPECT_EQ(static_cast<Button*>(taller->mColumns[1].mComponent)->GetText(),
                  GUIString("Ping"));
    }
}

TEST(QORListCtrl, TheHeaderSitsDirectlyAboveTheListInsideTheFrame)
{
    PaintRecorder g;
    const SmartPtr<QORListCtrl> list(new QORListCtrl());
    list->SetFrame(QORFrame(new NotedImage(0, 0, g), 3, 2, 3, 2));
    const SmartPtr<MultiListArea> area(new MultiListArea(1));
    list->SetScrollArea(area.get());
    const SmartPtr<QORHeaderControl> header(new QORHeaderControl(nullptr, area.get()));
    list->SetHeader(header.get());
    list->SetHeaderHeight(16);
    const SmartPtr<Scrollbar> vert(new QORScrollbar(true));
    vert->SetSize(15, 15);
    list->SetScrollbar(vert.get());
    list->SetSize(200, 100);
    // Inner width 200 - 3 - 3 - 15; the area starts below the 16-pixel band.
    EXPECT_EQ(Where(area.get()), "3,18 179x80");
    EXPECT_EQ(Where(header.get()), "3,2 179x16");

    const SmartPtr<QORListCtrl> copy(list->Duplicate());
    // Duplicate carries over the header height but neither frame nor header; the frame comes only
    // with the CopyAttributes call below.
    EXPECT_EQ(copy->GetHeaderHeight(), 16);
    EXPECT_EQ(copy->GetFrame().GetImage(), nullptr);
    EXPECT_EQ(copy->GetHeader(), nullptr);
    copy->CopyAttributes(list.get());
    EXPECT_NE(copy->GetFrame().GetImage(), nullptr);
}

} // namespace
} // namespace QORAPI
