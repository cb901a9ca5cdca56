#include "MSInputBox.h"

#include "MSGraphicsUtil.h"
#include "PaintRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

TEST(MSInputBox, Wants100By22AndDrawsItsFieldFrameOverTheText)
{
    const SmartPtr<MSInputBox> box(new MSInputBox());
    int w = 0, h = 0;
    box->GetDesiredSize(w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 22);
    box->SetSize(80, 22);
    PaintRecorder framed;
    box->Paint(framed);
    PaintRecorder frameOnly;
    MSGraphicsUtil::DrawFrame3(frameOnly, 0, 0, 80, 22, false);
    ASSERT_GE(framed.mCalls.size(), frameOnly.mCalls.size());
    const std::vector<std::string> tail(framed.mCalls.end() - frameOnly.mCalls.size(),
                                        framed.mCalls.end());
    EXPECT_EQ(tail, frameOnly.mCalls);
}

} // namespace
} // namespace QORAPI
