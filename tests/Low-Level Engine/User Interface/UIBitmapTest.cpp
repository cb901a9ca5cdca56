// Pictures and movies in a form: the picture's drawing copy holds its own reference and is drawn
// at the control's corner; a movie control is drawn again in every pass while its movie plays,
// renders the movie's frame in the text pass and stops the movie when it goes.
#include "UIBitmap.h"

#include <gtest/gtest.h>

#include "GEBitmap.h"
#include "GEMovie.h"
#include "UIMovie.h"
#include "UITestControlForm.h"

namespace {

class UIFakeMovie : public GEMovie
{
public:
    bool GetIsPlaying() const override { return mPlaying; }
    ESResult RenderFrame() override
    {
        ++mFrames;
        return keseOK;
    }
    void Stop() override
    {
        mPlaying = false;
        ++mStops;
    }

    bool mPlaying = true;
    int mFrames = 0;
    int mStops = 0;
};

using UIBitmapTest = UIControlFormTest;

TEST_F(UIBitmapTest, ThePictureIsDrawnFromACopyHoldingItsOwnReference)
{
    const GERectangle place = GERectangle::FromEdges(40.0f, 60.0f, 99.0f, 99.0f);
    UIBitmap& control = Make<UIBitmap>("p", 1, nullptr, place, &mForm, 1);
    EXPECT_EQ(control.GetType(), kUIKindBitmap);
    const auto draws = [&]() {
        mManager.CopyData();
        mRasterizer.ClearCalls();
        mManager.DrawPolygons();
        mManager.DrawTextA();
        return mRasterizer.Calls("Draw(GEBitmap)");
    };
    EXPECT_TRUE(draws().empty());
    GEBitmap* const picture = new GEBitmap();
    picture->mWidth = 8.0f;
    picture->mHeight = 4.0f;
    control.SetBitmap(picture);
    EXPECT_EQ(picture->GetReferenceCount(), 2);
    const auto drawn = draws();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->mObject, picture);
    EXPECT_FLOAT_EQ(drawn[0]->mVertices.at(0).mPoint.x, 39.5f);
    EXPECT_FLOAT_EQ(drawn[0]->mVertices.at(0).mPoint.y, 59.5f);
    EXPECT_EQ(picture->GetReferenceCount(), 3);
    // The picture let go by the control stays with the copy until the next one.
    control.SetBitmap(nullptr);
    EXPECT_EQ(control.GetCopyBitmap(), picture);
    EXPECT_EQ(picture->GetReferenceCount(), 2);
    mManager.CopyData();
    EXPECT_EQ(control.GetCopyBitmap(), nullptr);
    EXPECT_EQ(picture->GetReferenceCount(), 1);
    picture->Dereference();
}

TEST_F(UIBitmapTest, AMovieKeepsItsControlDirtyWhilePlayingAndIsStoppedWithIt)
{
    UIFakeMovie* const movie = new UIFakeMovie();
    {
        UIMovie control(1, movie, GERectangle::FromEdges(0.0f, 0.0f, 63.0f, 47.0f), &mForm, 1);
        EXPECT_EQ(movie->GetReferenceCount(), 2);
        for (const bool playing : {true, false}) {
            movie->mPlaying = playing;
            control.CopyData();
            EXPECT_EQ(control.GetDirty(), playing);
        }
        control.DrawTextA();
        control.DrawTextA();
        EXPECT_EQ(movie->mFrames, 2);
        EXPECT_EQ(movie->mStops, 0);
    }
    EXPECT_EQ(movie->mStops, 1);
    EXPECT_EQ(movie->GetReferenceCount(), 1);
    movie->Dereference();
}

} // namespace
