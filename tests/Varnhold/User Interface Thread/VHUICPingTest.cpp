// The ping indicator: its level from the set-up screen's value, when it redraws, and where its
// bars sit.
#include "VHUICPing.h"

#include <gtest/gtest.h>

namespace {

TEST(VHUICPingTest, TheValueLightsOneToFiveBars)
{
    VHUICPing ping(7, GE2DPoint(100.0f, 50.0f), nullptr, 3);
    const struct
    {
        float mValue;
        uint64_t mLevel;
    } rows[] = {{0.0f, 0}, {0.2f, 1}, {0.79f, 3}, {0.8f, 4}, {1.0f, 5}, {3.0f, 15}, {-1.0f, 0}};
    for (const auto& row : rows) {
        ping.SetPing(row.mValue);
        EXPECT_EQ(ping.GetPingLevel(), row.mLevel) << row.mValue;
    }
    // The same level again leaves the control clean.
    ping.SetPing(0.5f);
    ping.SetDirty(false);
    ping.SetPing(0.55f);
    EXPECT_FALSE(ping.GetDirty());
    ping.SetPing(0.6f);
    EXPECT_TRUE(ping.GetDirty());
    EXPECT_FALSE(ping.GetTabable());
}

TEST(VHUICPingTest, TheBarsFollowTheControlsCorner)
{
    VHUICPing ping(7, GE2DPoint(100.0f, 50.0f), nullptr, 3);
    EXPECT_EQ(ping.GetRectangle().right, 159.0f);
    EXPECT_EQ(ping.GetBar(4).mBounds.left, 148.0f);
    EXPECT_EQ(ping.GetBar(4).mBounds.right, 158.0f);
    ping.SetRectangle(GERectangle::FromEdges(10.0f, 20.0f, 500.0f, 500.0f));
    EXPECT_EQ(ping.GetRectangle().left, 10.0f);
    EXPECT_EQ(ping.GetBar(0).mBounds.top, 20.0f);
    EXPECT_EQ(ping.GetBar(0).mBounds.bottom, 30.0f);
    EXPECT_EQ(ping.GetBar(2).mBounds.left, 34.0f);
}

} // namespace
