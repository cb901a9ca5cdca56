/*
 * Supplies the plain behaviour line segments share (no size, no text, no reaction to input, one
 * selection index) and the small segments that mark alignment, indents, line breaks and named
 * places. Number resets the shared counter and has the root hand out indices; copying and
 * selection drawing later compare those indices with a range, so a tree must be numbered first.
 * The counter, the component in charge and the stipple are static, so one numbering must end
 * before another begins.
 */
#include "LineSegment.h"

#include "Component.h"
#include "Graphics.h"
#include "MultiLineElement.h"
#include "ScrollArea.h"

namespace QORAPI {

int32_t LineSegment::mCounter = 0;
Component* LineSegment::mTableContext = nullptr;
SmartPtr<Image> LineSegment::mSelectImageMask;

namespace {

// The scheme entries of the selection highlight and of selected text.
constexpr int kSysHighlight = 7;
// Even, so that tiles join without a seam: in row 0, column 99 is set and column 0 of the next
// tile is clear.
constexpr int kStippleSize = 100;

} // namespace

SegmentAnchorHost::~SegmentAnchorHost() = default;

LineSegment::~LineSegment() = default;

int LineSegment::GetWidth()
{
    return 0;
}

int LineSegment::GetMinWidth()
{
    return GetWidth();
}

int LineSegment::GetMaxWidth()
{
    return GetWidth();
}

int LineSegment::GetHeight()
{
    return 0;
}

int LineSegment::GetAscent()
{
    return GetHeight();
}

int LineSegment::GetFirstWrapWidth()
{
    return GetWidth();
}

SegmentVAlign LineSegment::GetVertAlign()
{
    return SegmentVAlign_Baseline;
}

int LineSegment::GetStartSelIndex()
{
    return mSelIndex;
}

int LineSegment::GetEndSelIndex()
{
    return mSelIndex;
}

void LineSegment::MouseEnter(int, int) {}
void LineSegment::MouseExit() {}
void LineSegment::MouseDown(int, int, int) {}
void LineSegment::MouseUp(int, int, int) {}
void LineSegment::MouseMove(int, int) {}
void LineSegment::MouseDrag(int, int) {}
void LineSegment::LinkDown() {}
void LineSegment::LinkUp() {}

bool LineSegment::CanStartSelection()
{
    return true;
}

// The whole segment is one character, with position 0 before it and 1 after it. At width 9 the
// split is 9 / 2 = 4, so x = 3 gives 0 and x = 4 gives 1.
int LineSegment::GetSelChar(const int x, int)
{
    return x >= GetWidth() / 2 ? 1 : 0;
}

bool LineSegment::GetSelCharPos(int&, int&, int, int)
{
    return false;
}

void LineSegment::GetSelText(GUIString&, ElementSelectionInfo&) {}

bool LineSegment::FindStr(ElementFindInfo&)
{
    return false;
}

void LineSegment::SetSelIndex()
{
    mSelIndex = mCounter++;
}

LineSegment* LineSegment::GetSegmentAt(int&, int&, bool)
{
    return this;
}

bool LineSegment::IsInvalid()
{
    return false;
}

bool LineSegment::AllowModalInput()
{
    return false;
}

bool LineSegment::PerformInstructions(MultiLineBuilder*)
{
    return true;
}

void LineSegment::Paint(Graphics&, int, int, ElementPaintInfo&) {}

// A plain segment is not split but moves whole to a new line. On an empty line it stays, whatever
// its width, since a break there would only leave a blank line behind.
void LineSegment::Wrap(MultiLineBuilder* const builder, const bool lineEmpty)
{
    if (!lineEmpty)
        builder->AddLine(false, false);
    builder->AddSegmentToCurLine(this);
}

void LineSegment::SetMaxWidth(int) {}

void LineSegment::SetViewport(ScrollAreaViewport*, const int x, const int y)
{
    mX = x;
    mY = y;
}

bool LineSegment::IsWhollySelected(const ElementPaintInfo& info) const
{
    // With a range from index 4, character 1 to index 6, character 0, only index 5 passes. The
    // default range of -1 to -1 selects nothing, since even an unnumbered segment fails the end
    // character test.
    if (mSelIndex < info.mSelStartIndex || mSelIndex > info.mSelEndIndex)
        return false;
    if (mSelIndex == info.mSelStartIndex && info.mSelStartChar > 0)
        return false;
    if (mSelIndex == info.mSelEndIndex && info.mSelEndChar < 1)
        return false;
    return true;
}

bool LineSegment::DrawSelection1(Graphics& g, const int x, int, ElementPaintInfo& info)
{
    if (!IsWhollySelected(info))
        return false;
    // The row's top and height are used rather than the segment's own, so highlights of segments
    // of different heights join into one band.
    g.SetSysColor(kSysHighlight);
    g.FillRect(x, info.mSelTop, GetWidth(), info.mSelHeight);
    return true;
}

void LineSegment::DrawSelection2(Graphics& g, const int x, const int y)
{
    if (!mSelectImageMask) {
        const SmartPtr<Palette> palette(new Palette(2));
        palette->GetColors()[0] = 0x000000;
        palette->GetColors()[1] = 0x000080;
        const SmartPtr<RawImage8> raw(new RawImage8(kStippleSize, kStippleSize, palette.get()));
        raw->SetTransparentIndex(0);
        for (int r = 0; r < kStippleSize; ++r)
            for (int c = 0; c < kStippleSize; ++c)
                raw->SetPixel(c, r, static_cast<uint8_t>((r + c) % 2));
        // The native form of an 8-bit image keeps no transparent index: the clear half of the
        // checkerboard becomes the native image's mask.
        const SmartPtr<RawImage1> clear(new RawImage1(kStippleSize, kStippleSize));
        for (int r = 0; r < kStippleSize; ++r)
            for (int c = 0; c < kStippleSize; ++c)
                clear->SetBit(c, r, raw->GetPixel(c, r) == 0);
        const SmartPtr<NativeImage> native = raw->GetNative(g.GetContext());
        if (native)
            native->SetMask(clear->GetMask(g.GetContext()).get());
        mSelectImageMask = native.get();
    }
    // Without a native image the pointer stays null, and the next call tries again.
    if (!mSelectImageMask)
        return;
    const int w = GetWidth();
    const int h = GetHeight();
    g.PushClipRect(x, y, w, h);
    for (int j = 0; j < h; j += kStippleSize)
        for (int i = 0; i < w; i += kStippleSize)
            g.DrawImage(mSelectImageMask.get(), x + i, y + j);
    g.PopClipRect();
}

SegmentContextGuard::SegmentContextGuard(Component* const table)
    : mPrevious(LineSegment::mTableContext)
{
    LineSegment::mTableContext = table;
}

// Guards must end in the reverse order of their start, or an older component would be put back
// over a newer one.
SegmentContextGuard::~SegmentContextGuard()
{
    LineSegment::mTableContext = mPrevious;
}

void SegmentContextGuard::Number(LineSegment* const root)
{
    LineSegment::mCounter = 0;
    if (root != nullptr)
        root->SetSelIndex();
}

bool AlignLineSegment::PerformInstructions(MultiLineBuilder* const builder)
{
    builder->mAlign = mAlign;
    return false;
}

bool MarginLineSegment::PerformInstructions(MultiLineBuilder* const builder)
{
    builder->SetIndentSize(mLeftIndent, mRightIndent);
    return false;
}

int LineBreakSegment::GetHeight()
{
    return mHeight;
}

void LineBreakSegment::GetSelText(GUIString& out, ElementSelectionInfo& sel)
{
    // Only the index is compared; unlike IsWhollySelected, the character positions at the ends of
    // the range play no part.
    if (mSelIndex < sel.mStartIndex || mSelIndex > sel.mEndIndex)
        return;
    out.append(GUIString(mHeight < 1 ? "\r\n" : "\r\n\r\n"));
}

bool AnchorLineSegment::PerformInstructions(MultiLineBuilder*)
{
    return true;
}

SegmentVAlign AnchorLineSegment::GetVertAlign()
{
    return SegmentVAlign_Top;
}

void AnchorLineSegment::SetViewport(ScrollAreaViewport* const viewport, const int x, const int y)
{
    mX = x;
    mY = y;
    if (viewport == nullptr)
        return;
    // The cast also gives null when the viewport has no parent, so the name is then simply not
    // registered.
    SegmentAnchorHost* const host = dynamic_cast<SegmentAnchorHost*>(viewport->GetParent());
    if (host != nullptr)
        host->AddAnchor(mName, x, y);
}

} // namespace QORAPI
