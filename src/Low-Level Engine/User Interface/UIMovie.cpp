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
    if (mMovie != nullptr && mMovie->GetIsPlaying())
        SetDirty(true);
}

ESResult UIMovie::DrawTextA()
{
    UIControl::DrawTextA();
    return mMovie != nullptr ? mMovie->RenderFrame() : keseOK;
}
