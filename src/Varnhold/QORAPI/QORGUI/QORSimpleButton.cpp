/*
 * Picks one of up to four images from the button's state and draws it, stretched if asked. Images
 * are shared between a button and its duplicates, so the size is checked at each paint and not
 * stored once.
 */
#include "QORSimpleButton.h"

#include "Graphics.h"

#include <algorithm>

namespace QORAPI {

QORSimpleButton::QORSimpleButton()
{
    SetButtonFlags(kButtonInvalidateOnMouseOver, true);
}

QORSimpleButton::~QORSimpleButton() = default;

void QORSimpleButton::SetImage(const int index, Image* const image)
{
    if (index >= 0 && index < kImages)
        mImages[index] = image;
}

Image* QORSimpleButton::GetImage(const int index) const
{
    return index >= 0 && index < kImages ? mImages[index].get() : nullptr;
}

// The largest width and the largest height may come from different images: 16 x 14 and 15 x 18
// give 16 x 18. The size therefore does not depend on the current state.
void QORSimpleButton::GetDesiredSize(int& w, int& h)
{
    w = 0;
    h = 0;
    for (const SmartPtr<Image>& image : mImages) {
        if (image == nullptr)
            continue;
        w = std::max(w, image->GetWidth());
        h = std::max(h, image->GetHeight());
    }
}

// Disabled wins over held, and held over hover. A held button without a pressed image shows the
// normal one, even if it has a hover image.
Image* QORSimpleButton::ChooseImage() const
{
    Image* const normal = mImages[kNormal].get();
    if (!IsEnabled())
        return mImages[kDisabled] != nullptr ? mImages[kDisabled].get() : normal;
    const bool held = mCheckMouseButtonDown ? GetMouseDownState() != 0 : IsPressed();
    if (held)
        return mImages[kPressed] != nullptr ? mImages[kPressed].get() : normal;
    if (IsMouseOver() && mImages[kOver] != nullptr)
        return mImages[kOver].get();
    return normal;
}

void QORSimpleButton::Paint(Graphics& g)
{
    Component::Paint(g);
    Image* const image = ChooseImage();
    if (image == nullptr)
        return;
    if (mScaleImage && (image->GetWidth() != GetWidth() || image->GetHeight() != GetHeight()))
        image->SetSize(GetWidth(), GetHeight());
    g.DrawImage(image, 0, 0);
}

QORSimpleButton* QORSimpleButton::Duplicate()
{
    QORSimpleButton* const copy = new QORSimpleButton();
    for (int i = 0; i < kImages; ++i)
        copy->mImages[i] = mImages[i];
    copy->mScaleImage = mScaleImage;
    copy->mCheckMouseButtonDown = mCheckMouseButtonDown;
    copy->CopyAttributes(*this);
    copy->SetSize(GetWidth(), GetHeight());
    return copy;
}

// These two settings are all that sets a thumb apart, so Duplicate can return a plain simple
// button that behaves the same.
QORScrollThumb::QORScrollThumb()
{
    mScaleImage = true;
    mCheckMouseButtonDown = true;
}

QORScrollThumb::~QORScrollThumb() = default;

} // namespace QORAPI
