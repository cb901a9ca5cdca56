#include "Graphics.h"

#include "Image.h"

namespace QORAPI {

namespace {

constexpr uint32_t kGenericColors[kColorSchemeSize] = {
    0x000000, 0xD0D0D0, 0xFFFFFF, 0x848484, 0xDEDEDE, 0x000000, 0x848484, 0x08246B, 0xFFFFFF,
    0xFFFFDD, 0x000000, 0xD0D0D0, 0x000000, 0xFFFFFF, 0x000000, 0x0000FF, 0xFF0000};
constexpr uint32_t kPlatformColors[15] = {0x404040, 0xD4D0C8, 0xFFFFFF, 0x808080, 0xD4D0C8,
                                          0x000000, 0x808080, 0x0A246A, 0xFFFFFF, 0xFFFFE1,
                                          0x000000, 0xD4D0C8, 0x000000, 0xFFFFFF, 0x000000};
constexpr const char* kEntryNames[kColorSchemeSize] = {
    "3DDarkShadow", "3DFace",  "3DHilight",   "3DShadow",    "Scrollbar",   "ButtonText",
    "GrayText",     "Hilight", "HilightText", "ToolTipBack", "ToolTipText", "MenuBack",
    "MenuText",     "Back",    "Text",        "Link",        "LinkDown"};

} // namespace

ColorScheme::ColorScheme()
{
    for (int i = 0; i < kColorSchemeSize; ++i)
        mColors[i] = kGenericColors[i];
}

void ColorScheme::SetPlatformDefaults()
{
    for (int i = 0; i < 15; ++i)
        mColors[i] = kPlatformColors[i];
}

const char* ColorSchemeEntryName(const int index)
{
    return index >= 0 && index < kColorSchemeSize ? kEntryNames[index] : "";
}

QORRectangle UnboundedClip()
{
    return QORRectangle(-10000000, -10000000, 20000001, 20000001);
}

Graphics::Graphics() = default;

Graphics::~Graphics()
{
    mClipStack.clear();
    mFont = nullptr;
    mContext = nullptr;
}

void Graphics::Translate(const int dx, const int dy)
{
    mTranslateX += dx;
    mTranslateY += dy;
}

void Graphics::DoTranslate(int& x, int& y) const
{
    x += mTranslateX;
    y += mTranslateY;
}

void Graphics::SetColor(unsigned int c)
{
    if (IsSystemColor(c) && mColorScheme != nullptr)
        c = mColorScheme->mColors[c & 0x1F];
    if (c == mColor)
        return;
    mColor = c;
    SetColorHook();
}

void Graphics::SetSysColor(const int index)
{
    if (mColorScheme == nullptr || index < 0 || index >= kColorSchemeSize)
        return;
    unsigned int c = mColorScheme->mColors[index];
    if (IsSystemColor(c))
        c = mColorScheme->mColors[c & 0x1F];
    if (c == mColor)
        return;
    mColor = c;
    SetColorHook();
}

unsigned int Graphics::GetStandardColor(const int index) const
{
    if (mColorScheme == nullptr || index < 0 || index >= kColorSchemeSize)
        return 0;
    return mColorScheme->mColors[index];
}

void Graphics::SetPixel(const int x, const int y, const unsigned int c)
{
    SetPixelHook(x + mTranslateX, y + mTranslateY, c);
}

void Graphics::DrawLine(const int x1, const int y1, const int x2, const int y2)
{
    DrawLineHook(x1 + mTranslateX, y1 + mTranslateY, x2 + mTranslateX, y2 + mTranslateY);
}

void Graphics::DrawRect(const int x, const int y, const int w, const int h)
{
    DrawRectHook(x + mTranslateX, y + mTranslateY, w, h);
}

void Graphics::FillRect(const int x, const int y, const int w, const int h)
{
    FillRectHook(x + mTranslateX, y + mTranslateY, w, h);
}

void Graphics::DrawDottedRect(const int x, const int y, const int w, const int h)
{
    DrawDottedRectHook(x + mTranslateX, y + mTranslateY, w, h);
}

void Graphics::FillRectBlend(const int x, const int y, const int w, const int h, const int alpha)
{
    FillRectBlendHook(x + mTranslateX, y + mTranslateY, w, h, alpha);
}

void Graphics::DrawEllipse(const int x, const int y, const int w, const int h)
{
    DrawEllipseHook(x + mTranslateX, y + mTranslateY, w, h);
}

void Graphics::FillEllipse(const int x, const int y, const int w, const int h)
{
    FillEllipseHook(x + mTranslateX, y + mTranslateY, w, h);
}

void Graphics::DrawArc(const int x, const int y, const int w, const int h, const int start,
                       const int sweep)
{
    DrawArcHook(x + mTranslateX, y + mTranslateY, w, h, start, sweep);
}

void Graphics::DrawImage(Image* const image, const int x, const int y)
{
    if (image != nullptr)
        image->DrawEntire(mContext.get(), x + mTranslateX, y + mTranslateY);
}

void Graphics::DrawImage(Image* const image, const int x, const int y, const int sx, const int sy,
                         const int w, const int h)
{
    if (image != nullptr)
        image->Draw(mContext.get(), x + mTranslateX, y + mTranslateY, sx, sy, w, h);
}

void Graphics::SetFont(Font* const font)
{
    if (font == mFont.get())
        return;
    mFont = font;
    if (font != nullptr)
        font->PrepareContext(mContext.get());
}

void Graphics::DrawString(const GUIString& text, const int x, const int y)
{
    DrawString(text, 0, text.length(), x, y);
}

void Graphics::DrawString(const GUIString& text, const unsigned short start,
                          const unsigned short count, const int x, const int y)
{
    if (mFont)
        mFont->DrawString(mContext.get(), text, start, count, x + mTranslateX, y + mTranslateY);
}

void Graphics::PushClipRect(const int x, const int y, const int w, const int h)
{
    mClipStack.emplace_back(x + mTranslateX, y + mTranslateY, w, h);
    PerformClip();
}

void Graphics::PopClipRect()
{
    if (!mClipStack.empty())
        mClipStack.pop_back();
    PerformClip();
}

void Graphics::PerformClip()
{
    ClearClipRectHook();
    mCurrentClip = UnboundedClip();
    if (mClipStack.empty())
        return;
    QORRectangle clip = mClipStack.front();
    for (size_t i = 1; i < mClipStack.size(); ++i)
        clip.DoIntersect(mClipStack[i]);
    SetClipRectHook(clip.x, clip.y, clip.width, clip.height);
    mCurrentClip = clip;
}

void Graphics::ClearClipRectHook() {}

void Graphics::SetClipRectHook(int, int, int, int) {}

unsigned int Graphics::GetPixelHook(int, int)
{
    return 0;
}

void Graphics::SetPixelHook(int, int, unsigned int) {}

void Graphics::SetColorHook() {}

void Graphics::DrawLineHook(int, int, int, int) {}

void Graphics::DrawRectHook(const int x, const int y, const int w, const int h)
{
    DrawLineHook(x, y, x + w, y);
    DrawLineHook(x + w, y, x + w, y + h);
    DrawLineHook(x + w, y + h, x, y + h);
    DrawLineHook(x, y + h, x, y);
}

void Graphics::DrawDottedRectHook(const int x, const int y, const int w, const int h)
{
    for (int i = 0; i < w; i += 2) {
        SetPixelHook(x + i, y, mColor);
        SetPixelHook(x + i, y + h - 1, mColor);
    }
    for (int i = 0; i < h; i += 2) {
        SetPixelHook(x, y + i, mColor);
        SetPixelHook(x + w - 1, y + i, mColor);
    }
}

void Graphics::FillRectHook(const int x, const int y, const int w, const int h)
{
    for (int i = 0; i < h; ++i)
        DrawLineHook(x, y + i, x + w, y + i);
}

void Graphics::DrawPolygonHook(tagPOINT*, int) {}

void Graphics::FillPolygonHook(tagPOINT*, int) {}

void Graphics::DrawEllipseHook(int, int, int, int) {}

void Graphics::FillEllipseHook(int, int, int, int) {}

void Graphics::DrawArcHook(int, int, int, int, int, int) {}

void Graphics::FillRectBlendHook(int, int, int, int, int) {}

void Graphics::Attach(DisplayContext* const context)
{
    Detach();
    if (context != mContext.get())
        mContext = context;
    if (context != nullptr)
        context->mGraphics = this;
}

void Graphics::Detach() {}

bool Graphics::BlendSupported()
{
    return false;
}

} // namespace QORAPI
