// The decoder tests' table form: a fixture of the data root's generator, the pixels (0xAARRGGBB,
// top row first) or null it must decode to, and the transparency flag, checked against a raw or
// native result.
#pragma once

#include "Image.h"
#include "PlatNativeImage.h"
#include "VHGUIFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace QORAPI {

struct DecoderCase
{
    const char* mFixture;
    // Empty: the decode gives null.
    std::vector<uint32_t> mPixels;
    int mWidth = 0;
    // -1: the flag is not checked.
    int mTransparent = -1;
};

inline std::ostream& operator<<(std::ostream& out, const DecoderCase& c)
{
    return out << c.mFixture;
}

inline const std::vector<uint8_t>& FixtureOf(const DecoderCase& c)
{
    const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes(c.mFixture);
    EXPECT_FALSE(bytes.empty()) << c.mFixture << " is not generated";
    return bytes;
}

// The pixel words of a raw picture: 32-bit words as they are, 8-bit indexes through the palette.
inline std::vector<uint32_t> WordsOf(const RawImage& raw)
{
    std::vector<uint32_t> words;
    for (int y = 0; y < raw.GetHeight(); ++y) {
        for (int x = 0; x < raw.GetWidth(); ++x) {
            if (const auto* const r32 = dynamic_cast<const RawImage32*>(&raw))
                words.push_back(r32->GetPixel(x, y));
            else if (const auto* const r8 = dynamic_cast<const RawImage8*>(&raw))
                words.push_back(r8->ColorOf(r8->GetPixel(x, y)));
        }
    }
    return words;
}

// The colour words of a native picture's surface (the alpha byte left out).
inline std::vector<uint32_t> WordsOf(const NativeImage& native)
{
    const auto& image = dynamic_cast<const PlatNativeImage&>(native);
    std::vector<uint32_t> words;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            words.push_back(image.GetSurface()->GetPixel(x, y) & 0x00FFFFFFu);
    return words;
}

inline void ExpectRaw(const DecoderCase& c, const SmartPtr<RawImage>& raw)
{
    if (c.mPixels.empty()) {
        EXPECT_FALSE(raw) << c.mFixture;
        return;
    }
    ASSERT_TRUE(raw) << c.mFixture;
    EXPECT_EQ(raw->GetWidth(), c.mWidth) << c.mFixture;
    EXPECT_EQ(WordsOf(*raw), c.mPixels) << c.mFixture;
    if (c.mTransparent != -1) {
        EXPECT_EQ(raw->HasTransparency(), c.mTransparent == 1) << c.mFixture;
    }
}

inline void ExpectNative(const DecoderCase& c, const SmartPtr<NativeImage>& native)
{
    if (c.mPixels.empty()) {
        EXPECT_FALSE(native) << c.mFixture;
        return;
    }
    ASSERT_TRUE(native) << c.mFixture;
    EXPECT_EQ(native->GetWidth(), c.mWidth) << c.mFixture;
    std::vector<uint32_t> colours;
    for (const uint32_t p : c.mPixels)
        colours.push_back(p & 0x00FFFFFFu);
    EXPECT_EQ(WordsOf(*native), colours) << c.mFixture;
}

} // namespace QORAPI
