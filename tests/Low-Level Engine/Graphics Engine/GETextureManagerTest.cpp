/*
 * Runs GETextureManager against real files in a temporary folder and surfaces kept in memory, so
 * that a test can compare pixels. Tests write small Targa or texture files, load them by name and
 * follow the reference counts: a loaded texture carries one count for the cache and one for each
 * caller. When the last caller lets go, the texture leaves the cache. Tests therefore pair each
 * successful load with a release, and often change or delete the file in between to tell a cached
 * texture from one read anew.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEMemoryRasterizer.h"
#include "GETestImages.h"
#include "GETextureManager.h"
#include "PlatPath.h"

namespace {

// A folder of texture files on a search path, with a manager on a memory screen.
class GETextureManagerTest : public ::testing::Test
{
protected:
    GETextureManagerTest()
    {
        // A writable array, because mkdtemp puts the name it chose in place of the X's.
        char pattern[] = "/tmp/vh-textures-XXXXXX";
        const char* const made = mkdtemp(pattern);
        mNative = made != nullptr ? made : "";
        char game[kPlatMaxPath + 1] = {};
        // FSPath works with game paths, so the native folder is converted first; the backslash
        // added below marks it as a directory.
        PlatPathFromNative(mNative.c_str(), game, sizeof game);
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(UString((std::string(game) + "\\").c_str())), true);
        mManager = new GETextureManager(mPath);
        mManager->SetScreen(&mScreen);
        mDescription.mBitDepth = 32;
    }
    ~GETextureManagerTest() override
    {
        // The manager goes before the path and the screen it was given. mScreen is a member, so it
        // lives until this body has ended.
        delete mManager;
        mPath->Dereference();
        std::error_code ignored;
        // The error_code overload keeps a failed clean-up from throwing out of the destructor.
        std::filesystem::remove_all(mNative, ignored);
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(mNative + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void Remove(const std::string& name) const { std::filesystem::remove(mNative + "/" + name); }

    // A one-frame texture file of a side x side image.
    static std::vector<uint8_t> TextureFile(unsigned long side)
    {
        // Layout: the header, one byte ahead of the frame, then the frame's Targa image. The
        // header's size must agree with the image's, so both use side.
        std::vector<uint8_t> bytes = GETextureHeader(1, 1, side, side);
        bytes.push_back(0);
        const std::vector<uint8_t> image = GETarga(side, side, 32, 0, GEPattern(side * side));
        bytes.insert(bytes.end(), image.begin(), image.end());
        return bytes;
    }

    GETexture* Load(const char* name) { return mManager->LoadTexture(UString(name), mDescription); }

    std::string mNative;
    FSPath* mPath = nullptr;
    GEMemoryScreen mScreen;
    GETextureManager* mManager = nullptr;
    GETextureDescription mDescription;
};

TEST_F(GETextureManagerTest, TargaComesBeforeTheTextureFileAndNamesShareTheCache)
{
    // The two files differ in size, 1 x 1 and 2 x 2, so the width tells which one was loaded.
    Write("rock.tga", GETarga(1, 1, 32, 0, {0xFF010203}));
    Write("rock.kxt", TextureFile(2));
    GETexture* const rock = Load("rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetWidth(), 1u);
    // The cache key is the name of the file found, extension included, which is why "rock" and
    // "rock.tga" meet in one entry.
    EXPECT_EQ(mManager->FindCached(UString("rock.tga")), rock);
    EXPECT_EQ(rock->GetReferenceCount(), 2); // the cache's and the caller's
    EXPECT_EQ(rock->mManaged, 1);
    // The same texture again, from the cache: no file is read.
    Remove("rock.tga");
    GETexture* const again = Load("rock.tga");
    EXPECT_EQ(again, rock);
    EXPECT_EQ(rock->GetReferenceCount(), 3);
    // A name with ".kxt" is the texture file only.
    GETexture* const file = Load("rock.kxt");
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file, rock);
    EXPECT_EQ(file->GetWidth(), 2u);
    EXPECT_EQ(Load("missing"), nullptr);
    file->Dereference();
    again->Dereference();
    rock->Dereference();
    // again and rock are one object with a count of 3. Two releases leave only the cache's count,
    // and that takes the texture out of the cache.
    EXPECT_EQ(mManager->FindCached(UString("rock.tga")), nullptr);
    EXPECT_EQ(mManager->FindCached(UString("rock.kxt")), nullptr);
}

TEST_F(GETextureManagerTest, TextureFileServesANameWithoutATarga)
{
    Write("water.kxt", TextureFile(4));
    GETexture* const water = Load("water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(mManager->FindCached(UString("water.kxt")), water);
    EXPECT_GT(mManager->GetAllocatedBytes(), 0u);
    water->Dereference();
    EXPECT_EQ(mManager->GetAllocatedBytes(), 0u);
}

TEST_F(GETextureManagerTest, DamagedFileLoadsNothing)
{
    std::vector<uint8_t> damaged = TextureFile(4);
    // The header is left whole and the image loses its last 5 bytes, so the failure comes in the
    // middle of the load, and no half-made entry may stay in the cache.
    damaged.resize(damaged.size() - 5);
    Write("broken.kxt", damaged);
    EXPECT_EQ(Load("broken"), nullptr);
    EXPECT_EQ(mManager->FindCached(UString("broken.kxt")), nullptr);
}

TEST_F(GETextureManagerTest, LastHolderUnloadsAndRemoveAllSparesTexturesInUse)
{
    Write("a.tga", GETarga(1, 1, 24, 0, {0xFF000001}));
    Write("b.tga", GETarga(1, 1, 24, 0, {0xFF000002}));
    GETexture* const a = Load("a");
    GETexture* const b = Load("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->Reference(); // a second holder
    a->Dereference();
    EXPECT_EQ(mManager->FindCached(UString("a.tga")), a);
    // Two counts remain, the cache's and the caller's, so the texture is in use and its removal is
    // refused.
    EXPECT_EQ(mManager->RemoveTexture(a), keseBusy);
    // b's holder lets go of its reference count without the manager: only the cache's is left.
    b->UReferenceCounter::Dereference();
    // The call reports busy because of a, yet still removes b, so one texture in use does not stop
    // the others from going. The pointer b must not be used after this.
    EXPECT_EQ(mManager->RemoveAllTextures(), keseBusy);
    EXPECT_EQ(mManager->FindCached(UString("a.tga")), a);
    EXPECT_EQ(mManager->FindCached(UString("b.tga")), nullptr);
    // Loaded again from its file after the removal.
    GETexture* const b2 = Load("b");
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(static_cast<GEMemorySurface*>(b2->mSurface)->mPixels[0], 0xFF000002u);
    b2->Dereference();
    a->Dereference();
    EXPECT_EQ(mManager->RemoveTexture(a), keseNotFound);
}

TEST_F(GETextureManagerTest, ReloadAndRefreshKeepTheTextureObjects)
{
    Write("grass.tga", GETarga(1, 1, 24, 0, {0xFF000001}));
    GETexture* const grass = Load("grass");
    ASSERT_NE(grass, nullptr);
    // Reloading works on cached textures only: a name that is not in the cache is not loaded.
    EXPECT_EQ(mManager->ReloadTexture(UString("other"), mDescription), keseNotFound);
    Write("grass.tga", GETarga(1, 1, 24, 0, {0xFF000005}));
    EXPECT_EQ(mManager->ReloadTexture(UString("grass"), mDescription), keseOK);
    // Read through the old pointer: the reload puts a new image into the same object, so holders
    // need not fetch the texture again.
    EXPECT_EQ(static_cast<GEMemorySurface*>(grass->mSurface)->mPixels[0], 0xFF000005u);
    Write("grass.tga", GETarga(1, 1, 24, 0, {0xFF000007}));
    // Set to see that the refresh renews the image but keeps the filter mode chosen by the caller.
    grass->SetStageMinFilterMode(2, kgeAllStages);
    EXPECT_EQ(mManager->RefreshAllTextures(), keseOK);
    EXPECT_EQ(mManager->FindCached(UString("grass.tga")), grass);
    EXPECT_EQ(static_cast<GEMemorySurface*>(grass->mSurface)->mPixels[0], 0xFF000007u);
    EXPECT_EQ(grass->mMinFilterMode, 2u);
    grass->Dereference();
}

TEST_F(GETextureManagerTest, MadeTexturesAreNumberedAndManaged)
{
    GEMemorySurface* const surface = GENewSurface(2, 2);
    // Both textures are made from one surface, which is released straight after, so they must not
    // depend on the caller's reference.
    GETexture* const first = mManager->MakeTexture(surface);
    GETexture* const second = mManager->MakeTexture(surface);
    surface->Dereference();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mManaged, 1);
    EXPECT_EQ(first->mColorMode, 2u);
    EXPECT_EQ(first->mMipFilterMode, 1u);
    // The test does not assume where the numbering starts. It tries names until one gives first,
    // then expects second under the very next number.
    long number = -1;
    for (long n = 0; n < 100000 && number < 0; ++n)
        if (mManager->FindCached(UString(
                ("GETextureManager::MakeTexture(" + std::to_string(n) + ")").c_str())) == first)
            number = n;
    ASSERT_GE(number, 0);
    EXPECT_EQ(mManager->FindCached(UString(
                  ("GETextureManager::MakeTexture(" + std::to_string(number + 1) + ")").c_str())),
              second);
    // Textures made from a surface add nothing to the allocated bytes, unlike those loaded from a
    // file.
    EXPECT_EQ(mManager->GetAllocatedBytes(), 0u);
    // A screen change makes their surfaces anew.
    GESurface* const old = first->mSurface;
    EXPECT_EQ(mManager->RefreshAllTextures(), keseOK);
    EXPECT_NE(first->mSurface, old);
    // No file stands behind this texture, so its new surface must take its size from the old one.
    EXPECT_EQ(first->mSurface->GetWidth(), 2u);
    first->Dereference();
    second->Dereference();
    EXPECT_EQ(mManager->MakeTexture(nullptr), nullptr);
}

TEST_F(GETextureManagerTest, DumpListsEveryTextureWithItsCount)
{
    Write("rock.tga", GETarga(1, 1, 24, 0, {0xFF000001}));
    GETexture* const rock = Load("rock");
    ASSERT_NE(rock, nullptr);
    // The same file under two names: the native path for reading it back, and the game path for
    // FSFileSpec.
    const std::string report = mNative + "/report.txt";
    char game[kPlatMaxPath + 1] = {};
    PlatPathFromNative(report.c_str(), game, sizeof game);
    FSFileSpec file{UString(game)};
    ASSERT_EQ(file.FOpen("w"), keseOK);
    EXPECT_EQ(mManager->DumpAllLoadedMedia(file), keseOK);
    // Closed before it is read, so that buffered text has reached the file.
    file.Close();
    std::ifstream in(report);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The count of 2 is the cache's and rock's.
    EXPECT_EQ(text, "\n\n*********Texture Manager - Current Loaded Files In Memory*********\n\n"
                    "The rock.tga texture file is loaded in memory with a reference count of 2.\n");
    rock->Dereference();
}

TEST_F(GETextureManagerTest, TwoThreadsLoadingAndDroppingOneNameLeaveTheCountRight)
{
    Write("shared.tga", GETarga(2, 2, 32, 0, GEPattern(4)));
    constexpr int kRounds = 300;
    // Holds both threads until each has started, so that their rounds overlap.
    std::latch start(2);
    // One slot for each thread, so the threads share no variable here; the results are checked
    // after both have joined.
    bool failed[2] = {false, false};
    auto work = [&](const int which) {
        start.arrive_and_wait();
        for (int i = 0; i < kRounds; ++i) {
            // The delicate moment is one thread's last release unloading the texture while the
            // other finds it in the cache. Many rounds give that overlap a chance to happen.
            GETexture* const texture = Load("shared");
            if (texture == nullptr) {
                failed[which] = true;
                return;
            }
            texture->Dereference();
        }
    };
    std::thread one(work, 0);
    std::thread two(work, 1);
    one.join();
    two.join();
    EXPECT_FALSE(failed[0]);
    EXPECT_FALSE(failed[1]);
    // Every load was matched by a release, so no count may be left over to keep the entry. The
    // fresh load below must then start at 2 again.
    EXPECT_EQ(mManager->FindCached(UString("shared.tga")), nullptr);
    GETexture* const last = Load("shared");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetReferenceCount(), 2);
    last->Dereference();
}

} // namespace
