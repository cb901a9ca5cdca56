/*
 * Checks the life of a PlatCursor against FakePlat, which lists the platform cursors made and
 * remembers what is shown. The tests follow a cursor from its first Apply through a change of
 * scale, new pixels, failure and destruction. The applied cursor and the pointer scale are reached
 * through static or free functions, so they are shared beyond a single cursor object.
 */
#include "PlatGUICursor.h"

#include "FakePlat.h"
#include "PlatNativeImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace QORAPI {
namespace {

class PlatCursorTest : public testing::Test
{
protected:
    // The pointer scale is not part of the fixture, so it is set back to 1 on both sides of each
    // test; otherwise the 2.0 set by one test could reach the next.
    void SetUp() override { PlatGUISetPointerScale(1.0f); }
    void TearDown() override { PlatGUISetPointerScale(1.0f); }

    SmartPtr<PlatCursor> Pixels() const
    {
        // A 2 x 2 picture with its hot spot at (1, 0). The unequal coordinates would show a swap
        // of x and y.
        return SmartPtr<PlatCursor>(new PlatCursor(kPixels.data(), 2, 2, 1, 0));
    }

    FakePlat mPlat;
    const std::vector<uint32_t> kPixels = {0xFF000000, 0xFFFFFFFF, 0x80FF0000, 0};
};

TEST_F(PlatCursorTest, APixelCursorIsMadeLazilyOnceAtThePointerScale)
{
    const SmartPtr<PlatCursor> cursor = Pixels();
    EXPECT_TRUE(mPlat.mCursors.empty());
    cursor->Apply();
    // The second Apply must reuse the platform cursor, so the count below stays at 1.
    cursor->Apply();
    ASSERT_EQ(mPlat.mCursors.size(), 1u);
    const FakeCursor& made = *mPlat.mCursors[0];
    EXPECT_EQ(made.mPixels, kPixels);
    EXPECT_EQ(made.mWidth, 2);
    EXPECT_EQ(made.mHotX, 1);
    EXPECT_EQ(made.mScale, 1.0f);
    EXPECT_EQ(mPlat.mShownCursor, &made);
    EXPECT_EQ(PlatCursor::GetApplied(), cursor.get());
    EXPECT_EQ(cursor->GetNative(), cursor.get());

    PlatGUISetPointerScale(2.0f);
    // Reapply acts on whichever cursor is applied. The scale has changed, so it makes a second
    // platform cursor, shows it and destroys the first.
    PlatCursor::Reapply();
    ASSERT_EQ(mPlat.mCursors.size(), 2u);
    EXPECT_EQ(mPlat.mCursors[1]->mScale, 2.0f);
    EXPECT_TRUE(mPlat.mCursors[0]->mDestroyed);
    EXPECT_EQ(mPlat.mShownCursor, mPlat.mCursors[1].get());
}

TEST_F(PlatCursorTest, NewPixelsShowTheDefaultUntilTheNextApply)
{
    const SmartPtr<PlatCursor> cursor = Pixels();
    cursor->Apply();
    const std::vector<uint32_t> other = {0xFF00FF00};
    cursor->SetPixels(other.data(), 1, 1, 0, 0);
    EXPECT_EQ(mPlat.mShownCursor, nullptr);
    EXPECT_EQ(PlatCursor::GetApplied(), nullptr);
    EXPECT_TRUE(mPlat.mCursors[0]->mDestroyed);
    // SetPixels has left no cursor applied, so Reapply has nothing to make and the count stays at
    // 1. Only an explicit Apply builds the new picture.
    PlatCursor::Reapply();
    EXPECT_EQ(mPlat.mCursors.size(), 1u);
    cursor->Apply();
    ASSERT_EQ(mPlat.mCursors.size(), 2u);
    EXPECT_EQ(mPlat.mCursors[1]->mPixels, other);
}

TEST_F(PlatCursorTest, DestroyingTheAppliedCursorShowsTheDefault)
{
    {
        const SmartPtr<PlatCursor> cursor = Pixels();
        cursor->Apply();
    }
    EXPECT_EQ(mPlat.mShownCursor, nullptr);
    EXPECT_EQ(PlatCursor::GetApplied(), nullptr);
    EXPECT_TRUE(mPlat.mCursors[0]->mDestroyed);
}

TEST_F(PlatCursorTest, SystemShapesEmptyAndFailedCursorsFallBackToTheSystem)
{
    const SmartPtr<PlatCursor> beam(new PlatCursor(kCursorIBeam));
    beam->Apply();
    EXPECT_EQ(mPlat.mSystemShape, 2);
    EXPECT_TRUE(mPlat.mCursors.empty());

    // A width of 0 with null pixels counts as empty. The shape was 2 after the beam, so reading 1
    // shows that this Apply changed it.
    const SmartPtr<PlatCursor> empty(new PlatCursor(nullptr, 0, 4, 0, 0));
    empty->Apply();
    EXPECT_EQ(mPlat.mSystemShape, 1);

    mPlat.mCursorsFail = true;
    const SmartPtr<PlatCursor> refused = Pixels();
    refused->Apply();
    EXPECT_TRUE(refused->HasFailed());
    EXPECT_EQ(mPlat.mSystemShape, 1);
    mPlat.mCursorsFail = false;
    // A failure is remembered: Apply does not try again even though the platform would now accept
    // the cursor. SetPixels clears that state, and the next Apply succeeds.
    refused->Apply();
    EXPECT_TRUE(mPlat.mCursors.empty());
    refused->SetPixels(kPixels.data(), 2, 2, 0, 0);
    refused->Apply();
    EXPECT_EQ(mPlat.mCursors.size(), 1u);
}

TEST_F(PlatCursorTest, StandardCursorsForwardToPlatformCursors)
{
    const SmartPtr<PlatCursor> hand(new PlatCursor(kCursorHand));
    Cursor::SetStandardCursor(kCursorHand, hand.get());
    EXPECT_EQ(Cursor::GetStandardCursor(kCursorHand)->GetNative(), hand.get());
    // Empties the slot, so that the standard cursor does not refer to this test's object in later
    // tests.
    Cursor::SetStandardCursor(kCursorHand, nullptr);
}

} // namespace
} // namespace QORAPI
