#include "UIMovie.h"

#include "GEMovie.h"

UIMovie::UIMovie(const unsigned long id, GEMovie* const movie, const GERectangle& rectangle,
                 UIForm* const form, const unsigned long formIndex)
    : UIControl(kUIKindBitmap, id, rectangle, form, formIndex, 0), mMovie(movie)
{
    if (mMovie != nullptr)
        mMovie->Reference();
}

UIMovie::~UIMovie()
{
    if (mMovie == nullptr)
        return;
    mMovie->Stop();
    mMovie->Dereference();
    mMovie = nullptr;
}

void UIMovie::CopyData()
{
    UIControl::CopyData();
    // A movie whose player has not begun yet keeps the control copied too: a copy that let it go
    // clean would never come back to it (the form copies dirty controls only), and the movie
    // would not be drawn once it starts.
    if (mMovie != nullptr && (mMovie->GetIsPlaying() || mMovie->GetJustStarted()))
        SetDirty(true);
}

ESResult UIMovie::DrawTextA()
{
    UIControl::DrawTextA();
    return mMovie != nullptr ? mMovie->RenderFrame() : keseOK;
}
