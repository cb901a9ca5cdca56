// The segments that carry text: a run in one font and colour, the pieces its wrap makes, the text
// of a link, the link target shared by every segment of one link and the event that reports a
// link hovered or activated.
#pragma once

#include "Font.h"
#include "LineSegment.h"
#include "WindowEvent.h"

#include <list>

namespace QORAPI {

class TextLineSegment : public LineSegment
{
public:
    TextLineSegment(const GUIString& text, unsigned int color, Font* font);
    ~TextLineSegment() override;

    int GetWidth() override;
    int GetMinWidth() override;
    int GetHeight() override;
    int GetAscent() override;
    int GetFirstWrapWidth() override;
    void MouseEnter(int x, int y) override;
    int GetSelChar(int x, int y) override;
    bool GetSelCharPos(int& x, int& y, int selIndex, int charPos) override;
    void GetSelText(GUIString& out, ElementSelectionInfo& sel) override;
    bool FindStr(ElementFindInfo& find) override;
    void Paint(Graphics& g, int x, int y, ElementPaintInfo& info) override;
    void Wrap(MultiLineBuilder* builder, bool lineEmpty) override;

    // Paints the characters [first, end) at (x, y) as the segment selIndex, width their width.
    void Paint(Graphics& g, int x, int y, int selIndex, int first, int end, int width, int height,
               ElementPaintInfo& info);
    // Only the highlight rectangle of that painting.
    void PaintSelection(Graphics& g, int x, int y, int selIndex, int first, int end, int width,
                        int height, ElementPaintInfo& info);
    // Continues a match begun in an earlier segment over [first, end); true when it stopped
    // because either side ran out (the state is then stored).
    bool FindPartial(ElementFindInfo& find, int first, int end);
    // The character under x within [first, end): before a character when x is left of its
    // middle; end past the last.
    int GetSelChar(int x, int y, int first, int end);
    // The width of the characters [first, end).
    int WidthOf(int first, int end);

    GUIString mText;
    unsigned int mColor;
    SmartPtr<Font> mFont;
    int32_t mWidth = 0;
    int32_t mMinWidth = 0;

private:
    // The selected part [s, e) of [first, end) for the segment selIndex; false when none is.
    bool SelectedPart(int selIndex, int first, int end, const ElementPaintInfo& info, int& s,
                      int& e) const;
};

// A part [mStart, mEnd) of a text placed on one line; it behaves as its source in every way.
class TextPieceLineSegment : public LineSegment
{
public:
    TextPieceLineSegment(TextLineSegment* segment, int start, int end, int width);

    int GetWidth() override;
    int GetHeight() override;
    int GetAscent() override;
    void MouseEnter(int x, int y) override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    bool CanStartSelection() override;
    bool IsInvalid() override;
    int GetSelChar(int x, int y) override;
    bool GetSelCharPos(int& x, int& y, int selIndex, int charPos) override;
    void Paint(Graphics& g, int x, int y, ElementPaintInfo& info) override;

    TextLineSegment* mSegment;
    int32_t mStart;
    int32_t mEnd;
    int32_t mWidth;
};

// The target of one link and its pressed state, shared by all the segments that show it.
class TextLinkParam : public RefCount
{
public:
    TextLinkParam(const GUIString& target, bool openInBrowser);
    ~TextLinkParam() override;

    void LinkDown();
    // Releases a pressed link; false (and nothing done) when it was not pressed.
    bool LinkUp();

    GUIString mTarget;
    // Not counted: the segments belong to one tree and go with it.
    std::list<LineSegment*> mSegments;
    bool mDown = false;
    bool mOpenInBrowser;
};

class HyperLinkEvent : public ComponentEvent
{
public:
    HyperLinkEvent(Component* source, int type, TextLinkParam* link)
        : ComponentEvent(source, type), mLinkParam(link)
    {}
    ~HyperLinkEvent() override;

    SmartPtr<TextLinkParam> mLinkParam;
};

// Sends a hyperlink event of the type from the component showing the tree.
void SendHyperLinkEvent(int type, TextLinkParam* link);

class TextLinkLineSegment : public TextLineSegment
{
public:
    TextLinkLineSegment(TextLinkParam* param, const GUIString& text, unsigned int normalColor,
                        unsigned int downColor, Font* font);
    ~TextLinkLineSegment() override;

    void LinkDown() override;
    void LinkUp() override;
    void MouseEnter(int x, int y) override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanStartSelection() override;

    unsigned int mNormalColor;
    unsigned int mDownColor;
    SmartPtr<TextLinkParam> mLinkParam;
};

} // namespace QORAPI
