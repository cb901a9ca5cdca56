// The lobby in the game window: the skin textures of the engine's texture files in every
// orientation and both depths (other and damaged files skipped), the lobby surface's scale for
// the screen and the menu scale, and the lobby host's answers while the lobby is closed.
#include "VHLobbyWindow.h"

#include "PlatWindowManager.h"
#include "VHLobbyHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A texture file: the 14-byte header, the image kind, then a Targa image of the given type,
// depth, descriptor and pixel bytes (file order), and `missing` bytes cut off its end.
std::vector<uint8_t> TextureFile(const uint8_t kind, const uint8_t type, const uint8_t bits,
                                 const uint8_t descriptor, const uint16_t width,
                                 const uint16_t height, const std::vector<uint8_t>& pixels,
                                 const uint8_t idLength = 0)
{
    std::vector<uint8_t> file(14, 0x5A);
    file.push_back(kind);
    std::vector<uint8_t> targa(18, 0);
    targa[0] = idLength;
    targa[2] = type;
    targa[12] = static_cast<uint8_t>(width & 0xFF);
    targa[13] = static_cast<uint8_t>(width >> 8);
    targa[14] = static_cast<uint8_t>(height & 0xFF);
    targa[15] = static_cast<uint8_t>(height >> 8);
    targa[16] = bits;
    targa[17] = descriptor;
    file.insert(file.end(), targa.begin(), targa.end());
    file.insert(file.end(), idLength, 0x77);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// Four pixels of a 2 x 2 picture in file order (blue, green, red and, for 32 bits, alpha).
std::vector<uint8_t> Pixels(const int bytes)
{
    std::vector<uint8_t> out;
    for (uint8_t p = 1; p <= 4; ++p) {
        out.push_back(p);                            // blue
        out.push_back(static_cast<uint8_t>(p * 16)); // green
        out.push_back(static_cast<uint8_t>(p * 32)); // red
        if (bytes == 4)
            out.push_back(static_cast<uint8_t>(p * 50)); // alpha
    }
    return out;
}

uint32_t Pixel(const int p, const int bytes)
{
    const uint32_t alpha = bytes == 4 ? static_cast<uint32_t>(p * 50) : 0xFF;
    return alpha << 24 | static_cast<uint32_t>(p * 32) << 16 | static_cast<uint32_t>(p * 16) << 8 |
           static_cast<uint32_t>(p);
}

TEST(VHLobbyWindowTest, SkinTexturesTurnTopFirstInEveryOrientationAndBothDepths)
{
    struct Case
    {
        uint8_t mDescriptor;
        int mOrder[4]; // the file pixel (1 to 4) at each result position, rows top first
    };
    // File pixels 1 2 / 3 4 in file row order.
    const Case cases[] = {
        {0x00, {3, 4, 1, 2}}, // bottom-up (the Targa default): rows swap
        {0x20, {1, 2, 3, 4}}, // top-down
        {0x10, {4, 3, 2, 1}}, // bottom-up, right to left
        {0x30, {2, 1, 4, 3}}, // top-down, right to left
    };
    for (const int bytes : {3, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(bytes * 8) + " bits, descriptor " +
                         std::to_string(c.mDescriptor));
            const std::vector<uint8_t> file = TextureFile(0, 2, static_cast<uint8_t>(bytes * 8),
                                                          c.mDescriptor, 2, 2, Pixels(bytes), 3);
            std::vector<uint32_t> pixels;
            int width = 0;
            int height = 0;
            ASSERT_TRUE(VHLobbyDecodeSkinTexture(file, pixels, width, height));
            EXPECT_EQ(width, 2);
            EXPECT_EQ(height, 2);
            const std::vector<uint32_t> expected = {
                Pixel(c.mOrder[0], bytes), Pixel(c.mOrder[1], bytes), Pixel(c.mOrder[2], bytes),
                Pixel(c.mOrder[3], bytes)};
            EXPECT_EQ(pixels, expected);
        }
    }
}

TEST(VHLobbyWindowTest, OtherAndDamagedTextureFilesAreSkipped)
{
    struct Case
    {
        const char* mWhat;
        std::vector<uint8_t> mFile;
    };
    std::vector<uint8_t> shortFile = TextureFile(0, 2, 24, 0x20, 2, 2, Pixels(3));
    shortFile.pop_back();
    // 32768 x 32768 x 4 is 2^32: in 32 bits the needed size would wrap to almost nothing.
    const Case cases[] = {
        {"run-length encoded", TextureFile(0, 10, 24, 0x20, 2, 2, Pixels(3))},
        {"palette", TextureFile(0, 1, 24, 0x20, 2, 2, Pixels(3))},
        {"16 bits", TextureFile(0, 2, 16, 0x20, 2, 2, Pixels(3))},
        {"another image kind", TextureFile(1, 2, 24, 0x20, 2, 2, Pixels(3))},
        {"no width", TextureFile(0, 2, 24, 0x20, 0, 2, Pixels(3))},
        {"no height", TextureFile(0, 2, 24, 0x20, 2, 0, Pixels(3))},
        {"one byte short", shortFile},
        {"overflowing size", TextureFile(0, 2, 32, 0x20, 32768, 32768, Pixels(4))},
        {"32 bytes", std::vector<uint8_t>(32, 0)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels;
        int width = 7;
        int height = 7;
        EXPECT_FALSE(VHLobbyDecodeSkinTexture(c.mFile, pixels, width, height)) << c.mWhat;
        EXPECT_EQ(width, 7) << c.mWhat;
    }
}

TEST(VHLobbyWindowTest, TheSurfaceScaleFitsTheScreenAndTheMenuScaleOnlyShrinksIt)
{
    struct Case
    {
        int mWidth;
        int mHeight;
        long mMenuScale;
        bool mFits;
        float mScale;
    };
    const Case cases[] = {
        {1920, 1080, 0, true, 1080.0f / 768.0f},
        {1920, 1080, 100, true, 1.0f},
        {800, 600, 0, true, 600.0f / 768.0f},
        {800, 600, 100, true, 600.0f / 768.0f},
        {800, 600, 50, true, 0.5f},
        {1024, 768, 0, true, 1.0f},
        {2048, 768, 0, true, 1.0f},
        {3840, 2160, 200, true, 2.0f},
        {0, 600, 0, false, 0.0f},
        {800, 0, 100, false, 0.0f},
    };
    for (const Case& c : cases) {
        float scale = -1.0f;
        const bool fits = VHLobbySurfaceScale(c.mWidth, c.mHeight, c.mMenuScale, scale);
        EXPECT_EQ(fits, c.mFits) << c.mWidth << " x " << c.mHeight << " at " << c.mMenuScale;
        if (c.mFits) {
            EXPECT_FLOAT_EQ(scale, c.mScale) << c.mWidth << " x " << c.mHeight;
        }
    }
    // 1920 x 1080 without a menu scale: the window manager's logical surface is 1366 x 768.
    float scale = 0.0f;
    ASSERT_TRUE(VHLobbySurfaceScale(1920, 1080, 0, scale));
    const QORAPI::SmartPtr<QORAPI::PlatWindowManager> manager(new QORAPI::PlatWindowManager());
    manager->ApplySurfaceSize(1920, 1080, scale);
    EXPECT_EQ(manager->GetLogicalWidth(), 1366);
    EXPECT_EQ(manager->GetLogicalHeight(), 768);
}

TEST(VHLobbyWindowTest, TheClosedLobbyShowsNothingAndItsLockIsRecursive)
{
    VHLobbyInstallHost();
    VHLobbyHost& lobby = VHLobby();
    EXPECT_FALSE(lobby.IsOpen());
    EXPECT_FALSE(lobby.IsShown());
    const uint32_t* pixels = nullptr;
    int width = 5;
    int height = 5;
    int pitch = 5;
    uint32_t serial = 5;
    EXPECT_FALSE(lobby.LockFrame(pixels, width, height, pitch, serial));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(serial, 5u);
    // Without a game window there is nothing to open the lobby over.
    EXPECT_FALSE(VHStartExternalLobby());
    EXPECT_FALSE(lobby.IsMultiplayerGame(true));
    lobby.Lock();
    lobby.Lock();
    lobby.Unlock();
    lobby.Unlock();
    lobby.Shutdown();
    EXPECT_FALSE(VHLobbyGameDone());
    VHSetQuitFlag(); // hidden lobby: the game's end is noted
    EXPECT_TRUE(VHLobbyGameDone());
    VHSetLobbyHost(nullptr);
    EXPECT_FALSE(VHLobby().IsShown());
}

} // namespace
