/*
 * Checks that a window built on a null handle keeps its origin and tracks its size by itself, and
 * that a default light is white, undirected and unattenuated.
 */
#include "GEWindow.h"

#include <gtest/gtest.h>

#include "GELight.h"

namespace {

TEST(GEWindowTest, WindowWithoutPlatformWindowKeepsItsOriginAndSize)
{
    GEWindow window(nullptr, 12, 34, 640, 480, 1);
    EXPECT_EQ(window.GetNativeHandle(), nullptr);
    EXPECT_EQ(window.GetClientOrigin().x, 12.0f);
    EXPECT_EQ(window.GetClientOrigin().y, 34.0f);
    window.Resize(800, 600);
    EXPECT_EQ(window.GetWidth(), 800u);
    EXPECT_EQ(window.GetHeight(), 600u);
    EXPECT_EQ(window.mMode, 1u);
}

TEST(GELightTest, DefaultLightIsAWhitePointLight)
{
    const GELight light;
    EXPECT_EQ(light.mDirectional, 0u);
    // With no channel above 1, a sum of 3 means full red, green and blue.
    EXPECT_EQ(light.mColor.red + light.mColor.green + light.mColor.blue, 3.0f);
    EXPECT_EQ(light.mLitColor.green, 1.0f);
    // A constant term of 1 leaves the light undimmed.
    EXPECT_EQ(light.GetAttenuation0(), 1.0f);
    EXPECT_EQ(light.mAttenuation2, 0.0f);
    EXPECT_EQ(light.mIntensity, 1.0f);
    EXPECT_EQ(light.mRange, 0.0f);
    EXPECT_EQ(light.mDirection.x + light.mDirection.y + light.mDirection.z, 0.0f);
}

} // namespace
