// The pieces of a text area's content: runs of text in one colour and font, links, inline images,
// explicit line breaks and instructions acting at layout time (line alignment, anchors, padding a
// line to a width), and the laid-out line that shows them. Every segment occupies a range of
// positions in one numbering over the whole area: one per character of a text run, one for any
// other kind.
#pragma once

#include "Font.h"
#include "GUIString.h"
#include "Image.h"
#include "RefCount.h"

#include <cstdint>
#include <list>
#include <string>

namespace QORAPI {

class Graphics;
class TextArea;
class TextSegmentBase;

enum HorzAlign : int32_t
{
    kAlignLeft = 0,
    kAlignCenter = 1,
    kAlignRight = 2,
};

class TextLine : public RefCount
{
public:
    ~TextLine() override;

    int32_t mXOffset = 0;
    int32_t mTop = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mAscent = 0;
    int32_t mDescent = 0;
    std::list<SmartPtr<TextSegmentBase>> mSegments;
};

class TextSegmentBase : public RefCount
{
public:
    ~TextSegmentBase() override;

    // Slots in this order.
    virtual int GetLength();
    virtual void CalcDimensions();
    virtual void PerformInstructions(TextArea* area);
    virtual void GetSelText(TextArea* area, std::wstring& out);
    virtual void Paint(Graphics& g, TextArea* area);
    virtual int CharAt(int x);
    virtual void Wrap(TextArea* area, TextLine* line);
    virtual bool IsLink();
    virtual void Pressed();
    virtual bool Released();
    virtual const GUIString* GetLinkParam();
    virtual TextSegmentBase* GetActual();

    TextLine* mLine = nullptr;
    int32_t mStartChar = 0;
    int32_t mEndChar = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mAscent = 0;
    int32_t mX = 0;
    int32_t mY = 0;
    bool mLineBreak = false;
};

class TextSegment : public TextSegmentBase
{
public:
    int GetLength() override;
    void CalcDimensions() override;
    void GetSelText(TextArea* area, std::wstring& out) override;
    void Paint(Graphics& g, TextArea* area) override;
    int CharAt(int x) override;
    void Wrap(TextArea* area, TextLine* line) override;

    // Paints the characters [from, to) at (x, y), the selected share over its background.
    void Paint(Graphics& g, TextArea* area, int from, int to, int x, int y, int lineHeight);
    // The position for x measured from character from, over [from, to).
    int CharAt(int x, int from, int to);
    int Width(int from, int to) const;

    GUIString mText;
    int32_t mColor = 0;
    SmartPtr<Font> mFont;
};

class TextSegmentPiece : public TextSegmentBase
{
public:
    TextSegmentPiece(TextSegment* segment, int start, int end, int width);

    void Paint(Graphics& g, TextArea* area) override;
    int CharAt(int x) override;
    bool IsLink() override;
    void Pressed() override;
    bool Released() override;
    const GUIString* GetLinkParam() override;
    TextSegmentBase* GetActual() override;

    TextSegment* mActual;
    int32_t mStartIndex;
    int32_t mEndIndex;
};

class TextLink : public TextSegment
{
public:
    bool IsLink() override;
    void Pressed() override;
    bool Released() override;
    const GUIString* GetLinkParam() override;

    GUIString mLinkParam;
    bool mPressed = false;
    int64_t mPressedColor = 0xFF0000;
    int64_t mSavedColor = 0;
};

class TextImage : public TextSegmentBase
{
public:
    void CalcDimensions() override;
    void GetSelText(TextArea* area, std::wstring& out) override;
    void Paint(Graphics& g, TextArea* area) override;

    SmartPtr<Image> mImage;
    GUIString mAltText;
};

class TextAlignInstruction : public TextSegmentBase
{
public:
    void PerformInstructions(TextArea* area) override;
    HorzAlign mAlign = kAlignLeft;
};

class TextAnchorInstruction : public TextSegmentBase
{
public:
    explicit TextAnchorInstruction(const GUIString& name) : mName(name) {}
    void PerformInstructions(TextArea* area) override;
    GUIString mName;
};

class TextWidthInstruction : public TextSegmentBase
{
public:
    void PerformInstructions(TextArea* area) override;
    int32_t mTargetWidth = 0;
};

} // namespace QORAPI
