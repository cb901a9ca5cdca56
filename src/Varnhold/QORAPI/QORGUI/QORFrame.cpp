/*
 * Holds an image with four border widths and paints the image at the size of a component. The
 * widths never affect painting; they are read by the layout code of the controls that embed a
 * frame. Painting resizes the held image, so a frame that is copied gets an image of its own. The
 * component class adds only forwarding around one such frame, and its setters take effect at the
 * next layout or paint.
 */
#include "QORFrame.h"

#include "Graphics.h"
#include "StretchImage.h"

namespace QORAPI {

QORFrame::QORFrame(Image* const image, const int border)
    : mLeft(border), mTop(border), mRight(border), mBottom(border), mFrameImage(image)
{}

QORFrame::QORFrame(Image* const image, const int left, const int top, const int right,
                   const int bottom)
    : mLeft(left), mTop(top), mRight(right), mBottom(bottom), mFrameImage(image)
{}

QORFrame::QORFrame(StretchImage* const image) : mFrameImage(image)
{
    // A null image leaves all four widths at their default of 0.
    if (image != nullptr) {
        mLeft = image->GetLeft();
        mTop = image->GetTop();
        mRight = image->GetRight();
        mBottom = image->GetBottom();
    }
}

QORFrame::QORFrame(const QORFrame& other)
{
    Copy(other);
}

QORFrame& QORFrame::operator=(const QORFrame& other)
{
    // Without this test a self-assignment would swap the image for a needless duplicate of itself.
    if (this != &other)
        Copy(other);
    return *this;
}

QORFrame::~QORFrame() = default;

void QORFrame::Copy(const QORFrame& other)
{
    // Sharing the image here would make two frames of different sizes resize it in turn at each
    // paint.
    if (other.mFrameImage != nullptr)
        mFrameImage = other.mFrameImage->Duplicate();
    else
        mFrameImage = nullptr;
    mLeft = other.mLeft;
    mTop = other.mTop;
    mRight = other.mRight;
    mBottom = other.mBottom;
}

void QORFrame::SetImage(Image* const image, const int left, const int top, const int right,
                        const int bottom)
{
    mFrameImage = image;
    mLeft = left;
    mTop = top;
    mRight = right;
    mBottom = bottom;
}

void QORFrame::SetImage(Image* const image)
{
    // The widths stay as they were, so a null image stops the painting while the layout still
    // keeps the border free.
    mFrameImage = image;
}

void QORFrame::Paint(Graphics& g, Component* const c)
{
    Paint(g, c, 0, 0, 0, 0);
}

void QORFrame::Paint(Graphics& g, Component* const c, const int left, const int top,
                     const int right, const int bottom)
{
    // A frame without an image is valid and draws nothing.
    if (mFrameImage == nullptr || c == nullptr)
        return;
    // The insets shrink the image and move its corner: on a component 120 wide, a right inset of
    // 16 gives an image 104 wide at x 0.
    const int w = c->GetWidth() - left - right;
    const int h = c->GetHeight() - top - bottom;
    // The size is set only on a change, since an image may have to rebuild itself for a new one.
    if (mFrameImage->GetWidth() != w || mFrameImage->GetHeight() != h)
        mFrameImage->SetSize(w, h);
    g.DrawImage(mFrameImage.get(), left, top);
}

QORFrameComponent::QORFrameComponent(Image* const image, const int left, const int top,
                                     const int right, const int bottom)
{
    // The class name is spelled out because a virtual call in a constructor does not reach an
    // override in a derived class.
    QORFrameComponent::SetFrameImageAndBorders(image, left, top, right, bottom);
}

// Copying the frame duplicates its image, so components made from one prototype can differ in
// size.
QORFrameComponent::QORFrameComponent(const QORFrame& frame) : mFrame(frame) {}

QORFrameComponent::~QORFrameComponent() = default;

void QORFrameComponent::Paint(Graphics& g)
{
    Component::Paint(g);
    mFrame.Paint(g, this);
}

void QORFrameComponent::SetFrameImageAndBorders(Image* const image, const int left, const int top,
                                                const int right, const int bottom)
{
    mFrame.SetImage(image, left, top, right, bottom);
}

void QORFrameComponent::SetFrameImage(Image* const image)
{
    mFrame.SetImage(image);
}

void QORFrameComponent::SetFrameBorders(const int left, const int top, const int right,
                                        const int bottom)
{
    mFrame.mLeft = left;
    mFrame.mTop = top;
    mFrame.mRight = right;
    mFrame.mBottom = bottom;
}

void QORFrameComponent::SetFrameLeft(const int left)
{
    mFrame.mLeft = left;
}

void QORFrameComponent::SetFrameTop(const int top)
{
    mFrame.mTop = top;
}

void QORFrameComponent::SetFrameRight(const int right)
{
    mFrame.mRight = right;
}

void QORFrameComponent::SetFrameBottom(const int bottom)
{
    mFrame.mBottom = bottom;
}

int QORFrameComponent::GetFrameLeft()
{
    return mFrame.mLeft;
}

int QORFrameComponent::GetFrameTop()
{
    return mFrame.mTop;
}

int QORFrameComponent::GetFrameRight()
{
    return mFrame.mRight;
}

int QORFrameComponent::GetFrameBottom()
{
    return mFrame.mBottom;
}

} // namespace QORAPI
