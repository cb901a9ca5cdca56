/*
 * Checks that an input box paints its frame last, over its full width, and that a duplicate gets a
 * frame image of its own.
 */
#include "QORInputBox.h"

#include "PaintRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

TEST(QORInputBox, PaintsItsFrameOverTheBoxAndCopiesOnlyTheFrame)
{
    PaintRecorder g;
    const SmartPtr<NotedImage> image(new NotedImage(0, 0, g));
    const SmartPtr<QORInputBox> box(new QORInputBox());
    box->SetFrame(QORFrame(image.get(), 2));
    box->SetMaxChars(5);
    box->SetSize(80, 22);
    box->Paint(g);
    auto* const own = static_cast<NotedImage*>(box->GetFrame().GetImage());
    // The box may draw other things first, so only the last draw of the frame image is compared;
    // the assertion keeps back() from reading an empty list.
    ASSERT_FALSE(own->mDraws.empty());
    EXPECT_EQ(own->mDraws.back(), "0,0");
    EXPECT_EQ(own->GetWidth(), 80);

    const SmartPtr<QORInputBox> copy(box->Duplicate());
    ASSERT_NE(copy->GetFrame().GetImage(), nullptr);
    // The copy's frame image is its own: painting it larger leaves the source's.
    EXPECT_NE(copy->GetFrame().GetImage(), own);
    copy->SetSize(120, 30);
    PaintRecorder other;
    copy->Paint(other);
    EXPECT_EQ(own->GetWidth(), 80);
    EXPECT_EQ(copy->GetFrame().GetImage()->GetWidth(), 120);
    EXPECT_EQ(copy->GetFrame().mLeft, 2);
}

} // namespace
} // namespace QORAPI
