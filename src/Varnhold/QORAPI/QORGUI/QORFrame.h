// A skinned border: one image stretched over a component (the image decides what a new size means:
// a stretch image keeps corners and edges, a program image repaints) and four border widths that
// tell the embedding control how far its content stays inside. Copies duplicate the image because
// painting resizes it; constructors and SetImage share the caller's image.
#pragma once

#include "Component.h"
#include "Image.h"

namespace QORAPI {

class Graphics;
class StretchImage;

class QORFrame
{
public:
    QORFrame() = default;
    QORFrame(Image* image, int border);
    QORFrame(Image* image, int left, int top, int right, int bottom);
    // Takes the stretch image's own border widths.
    explicit QORFrame(StretchImage* image);
    QORFrame(const QORFrame& other);
    QORFrame& operator=(const QORFrame& other);
    ~QORFrame();

    // The image becomes a duplicate of other's (none when other has none); the widths are copied.
    void Copy(const QORFrame& other);
    void SetImage(Image* image, int left, int top, int right, int bottom);
    void SetImage(Image* image);
    // Over the whole of c, in c's coordinates.
    void Paint(Graphics& g, Component* c);
    // Over c less the given insets (not the frame's widths), drawn at (left, top).
    void Paint(Graphics& g, Component* c, int left, int top, int right, int bottom);

    Image* GetImage() const { return mFrameImage.get(); }

    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
    SmartPtr<Image> mFrameImage;
};

// A component whose whole look is one frame: popup and dialog backgrounds and free frames.
class QORFrameComponent : public Component
{
public:
    QORFrameComponent(Image* image, int left, int top, int right, int bottom);
    explicit QORFrameComponent(const QORFrame& frame);
    ~QORFrameComponent() override;

    void Paint(Graphics& g) override;

    // Slots added after Component's, in this order. None invalidates or resizes.
    virtual void SetFrameImageAndBorders(Image* image, int left, int top, int right, int bottom);
    // The layout key "IMAGE".
    virtual void SetFrameImage(Image* image);
    // The layout key "BORDERS".
    virtual void SetFrameBorders(int left, int top, int right, int bottom);
    virtual void SetFrameLeft(int left);
    virtual void SetFrameTop(int top);
    virtual void SetFrameRight(int right);
    virtual void SetFrameBottom(int bottom);
    // The layout expressions "LEFTPAD", "TOPPAD", "RIGHTPAD" and "BOTTOMPAD"; "HORZPAD" and
    // "VERTPAD" are their sums.
    virtual int GetFrameLeft();
    virtual int GetFrameTop();
    virtual int GetFrameRight();
    virtual int GetFrameBottom();

    const QORFrame& GetFrame() const { return mFrame; }

protected:
    QORFrame mFrame;
};

} // namespace QORAPI
