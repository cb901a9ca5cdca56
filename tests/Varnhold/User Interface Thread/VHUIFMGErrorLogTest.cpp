// The in-game message log: see-through white lines, and a click on its lines never keeps the
// mouse from the map.
#include "VHUIFMGErrorLog.h"

#include <gtest/gtest.h>

#include "UIForm.h"

namespace {

TEST(VHUIFMGErrorLogTest, AClickOnTheLinesGivesTheMouseBack)
{
    UIForm form(11);
    form.SetControlCount(30);
    VHUIFMGErrorLog log(27, nullptr, GERectangle::FromEdges(0.0f, 0.0f, 300.0f, 100.0f), &form, 27,
                        0);
    form.SetControl(27, &log);
    EXPECT_EQ(log.GetLineCount(), 0u);
    log.AppendLine(UWideString("A message"));
    form.SetMouseLocation(GE2DPoint(20.0f, 5.0f));
    log.MouseLButtonDown();
    EXPECT_EQ(form.GetMouseCaptured(), nullptr);
    form.SetControl(27, nullptr);
}

} // namespace
