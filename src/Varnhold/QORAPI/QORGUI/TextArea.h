// The toolkit's scrolling rich-text view of chat, messages and logs: a scroll area whose content
// is a list of segments laid out into lines. It wraps text to its visible width, follows the bottom
// as lines arrive, drops its oldest whole lines beyond a character or line limit, selects and
// copies with the mouse and keys, and reports a clicked link with a TextLinkActivated event (17).
#pragma once

#include "ScrollArea.h"
#include "TextSegment.h"
#include "WindowEvent.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <string>

namespace QORAPI {

enum TextFlag : int32_t
{
    kTextWordWrap = 1,
    kTextAllowSelection = 2,
    kTextScrollOnBottom = 4,
    kTextShowPartialLines = 8,
    kTextScrollFullLine = 16,
    kTextDelayWordWrap = 32,
};

// The words of the layout key "TEXTFLAGS"; false for an unknown word.
bool TextFlagFromName(const std::string& name, int& flag);
extern const char* const kUnknownTextFlagText;
// "Left", "Center", "Right" of the key "HORZALIGN".
bool HorzAlignFromName(const std::string& name, HorzAlign& align);

class TextLinkActivatedEvent : public ComponentEvent
{
public:
    TextLinkActivatedEvent(Component* source, TextSegmentBase* segment)
        : ComponentEvent(source, ComponentEvent_TextLinkActivated), mSegment(segment)
    {}
    SmartPtr<TextSegmentBase> mSegment;
};

class TextArea : public ScrollArea
{
public:
    using LineList = std::deque<SmartPtr<TextLine>>;

    TextArea();
    ~TextArea() override;

    // The slot added after ScrollArea's.
    virtual void CheckSel(int x, int y, bool startNew);

    void Virtual08() override;
    void MouseEnter(int x, int y) override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    bool TimerEvent(int tick) override;
    bool KeyChar(int ch) override;
    bool KeyDown(int key) override;
    void NotifyRootVisibility(bool visible) override;
    void AdjustPosition(bool userScrolled) override;
    void ScrollPaint(Graphics& g) override;

    // Adding content.
    void AddSegment(TextSegmentBase* segment);
    void AddSegment(const GUIString& text, bool lineBreak);
    void AddSegment(const GUIString& text, int color, bool lineBreak);
    void AddSegment(const GUIString& text, int color, Font* font, bool lineBreak);
    void AddLink(const GUIString& text, const GUIString& param, bool lineBreak);
    void AddImage(Image* image, const GUIString& altText, bool lineBreak);
    void LineBreak(int height);
    void SetLineAlignment(HorzAlign align);
    // Lines end at LF, CR or CR-LF.
    void AddFormatedText(const GUIString& text, bool lineBreak);
    void AddAnchor(const GUIString& name, int lineIndex) { mAnchors[name] = lineIndex; }

    // Settings.
    void SetTextFlags(int flags, bool on);
    bool HasTextFlags(const int flags) const { return (mTextFlags & flags) != 0; }
    void SetMaxChars(int n);
    void SetMaxLines(int n);
    void SetLinkFont(Font* font) { mLinkFont = font; }
    void SetFont(Font* font) { mFont = font; }
    void SetTextColor(const int color) { mTextColor = static_cast<uint32_t>(color); }
    void SetLinkColor(const int color) { mLinkColor = static_cast<uint32_t>(color); }
    void SetSelColor(const SelectionColor& color) { mSelColor = color; }
    void SetWrapIndent(const int indent) { mWrapIndent = indent; }
    Font* GetTextFont() const { return mFont.get(); }
    int GetTextColor() const { return static_cast<int>(mTextColor); }

    // Navigation and queries.
    bool GotoAnchor(const GUIString& name);
    LineList::const_iterator FindLineAt(int y) const;
    void FindTopLine();
    bool IsLineVisible(const TextLine* line) const;
    bool ShouldScrollOnBottom() const;
    void AlignLine(TextLine* line, HorzAlign align) const;
    TextSegmentBase* FindSegment(int x, int y, bool clamp);
    // Puts the selected text on the clipboard; returns what was put there.
    GUIString CopySelection();
    // The selected text, CR-LF between lines, cut at what one string holds (kGUIStringMaxLength).
    GUIString GetSelectedText();

    // Layout machinery, also used by the segments.
    TextLine* AddLine(int height, int ascent);
    void AddSeg(TextSegmentBase* segment);
    void AddSegmentPrv(TextSegmentBase* segment);
    void RecalcWordWrap(bool adjust);
    void RemoveSegmentsUpTo(TextSegmentBase* segment);
    void EnforceInvariants();
    void EnforceMaxChars();
    void EnforceMaxLines();
    void Reset(bool keepSegments);

    // The link rectangles in area coordinates, top to bottom (what a UI fixture clicks).
    std::vector<QORRectangle> GetLinkRects() const;
    // The text of each laid-out line (pieces and segments of text joined).
    std::vector<std::string> GetLineTexts() const;

    std::list<SmartPtr<TextSegmentBase>> mSegments;
    LineList mLines;
    int32_t mTopLine = 0;
    int32_t mMaxChars = 160000;
    int32_t mMaxLines = 0;
    int32_t mLineBreakCount = 0;
    bool mWrapPending = false;
    int32_t mWrapTicks = 0;
    TextSegmentBase* mHoverLink = nullptr;
    TextSegmentBase* mLastFoundSegment = nullptr;
    GUIString mActivatedLinkParam;
    bool mSelecting = false;
    bool mSelStartMoves = false;
    bool mShown = false;
    int32_t mSelStart = 0;
    int32_t mSelEnd = 0;
    int32_t mTextFlags =
        kTextWordWrap | kTextAllowSelection | kTextScrollOnBottom | kTextShowPartialLines;
    SmartPtr<Font> mFont;
    SmartPtr<Font> mLinkFont;
    uint32_t mTextColor = 0x8000000E;
    uint32_t mLinkColor = 0x0000FF;
    SelectionColor mSelColor;
    int32_t mWrapIndent = 0;
    HorzAlign mLineAlignment = kAlignLeft;
    std::map<GUIString, int64_t> mAnchors;

private:
    void EnsureFonts();
    // The last line with content: the one before a trailing empty line.
    const TextLine* LastContentLine() const;
    void SetHoverCursor(bool onLink);
    int mLaidOutWidth = -1;
};

} // namespace QORAPI
