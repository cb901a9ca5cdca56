// Paint-call recording for tests of the looks: a colour scheme whose entries are distinct greys,
// a Graphics that notes each primitive with the scheme entry it is drawn in (and the clip when one
// is in force), and a software target whose pixels read back as one letter per scheme entry.
#pragma once

#include "Component.h"
#include "Graphics.h"
#include "PlatNativeImage.h"

#include <string>
#include <vector>

namespace QORAPI {

// Entry i is the grey 0x11 * (i + 1) in every channel, so the byte order of a surface does not
// matter when reading it back.
SmartPtr<ColorScheme> GreyScheme();
// The letter of the scheme entry whose grey c is ('.' for 0, '?' for no entry):
// D 3DDARKSHADOW, F 3DFACE, H 3DHILIGHT, S 3DSHADOW, s SCROLLBAR, B BUTTONTEXT, G GRAYTEXT,
// h HILIGHT, t HILIGHTTEXT, p TOOLTIPBACK, q TOOLTIPTEXT, m MENUBACK, n MENUTEXT, k BACK, T TEXT.
char SchemeLetter(unsigned int c);

// Notes "<letter> line x1,y1,x2,y2", "rect", "fill", "ellipse", "fillellipse", "arc x,y,w,h,s,w",
// "pixel x,y", each followed by " clip x,y,w,h" while a clip is pushed.
class PaintRecorder : public Graphics
{
public:
    PaintRecorder();

    void DrawLineHook(int x1, int y1, int x2, int y2) override;
    void DrawRectHook(int x, int y, int w, int h) override;
    void FillRectHook(int x, int y, int w, int h) override;
    void DrawEllipseHook(int x, int y, int w, int h) override;
    void FillEllipseHook(int x, int y, int w, int h) override;
    void DrawArcHook(int x, int y, int w, int h, int start, int sweep) override;
    void SetPixelHook(int x, int y, unsigned int c) override;
    void DrawDottedRectHook(int x, int y, int w, int h) override;

    SmartPtr<ColorScheme> mScheme;
    std::vector<std::string> mCalls;

private:
    void Note(char letter, const std::string& what);
};

// An image that notes where it is drawn ("x,y", with " clip WxH" while g has a clip pushed) and
// counts its resizes; its duplicates note into their own lists.
class NotedImage : public Image
{
public:
    NotedImage(int w, int h, const Graphics& g);
    void Draw(DisplayContext* context, int x, int y, int left, int top, int width,
              int height) override;
    void SetSize(int w, int h) override;
    SmartPtr<Image> Duplicate() override;

    const Graphics& mG;
    std::vector<std::string> mDraws;
    int mResizes = 0;
};

// A w x h native image at scale 1 cleared to 0, drawn through its graphics in the grey scheme.
struct ArtTarget
{
    ArtTarget(int w, int h);
    Graphics& G() const;
    // One string per row, one letter per pixel.
    std::vector<std::string> Art() const;

    SmartPtr<ColorScheme> mScheme;
    SmartPtr<PlatNativeImage> mImage;
};

// "x,y wxh" of a component's rectangle.
std::string Where(const Component* c);

// A picture of the data root generator's GUI fixtures, decoded (null when it does not decode).
SmartPtr<RawImage> FixturePicture(const char* name);
SmartPtr<NativeImage> FixtureNative(const char* name);

} // namespace QORAPI
