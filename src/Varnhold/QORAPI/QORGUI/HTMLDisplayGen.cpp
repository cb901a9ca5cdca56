/*
 * Walks a parsed HTML tag list from body start to body end and turns it into line segments
 * appended to a MultiLineElement. Generate resets the state, then RunTags pulls tags one by one
 * and HandleTag sends them by type to handlers, which add segments or change shared state such as
 * the font stack, alignment stack, list depth and line flags. Pieces that touch without a space
 * are held in mGlueSegment and mLineBuilder until a word break, so ClearAccumulatedSegment has to
 * run before anything that must follow them in the flow. Table cells are run by nested
 * HTMLDisplayGen objects that take over the tag position and hand it back when the cell ends.
 */
#include "HTMLDisplayGen.h"

#include "AnimationComponent.h"
#include "Button.h"
#include "ComponentLineSegment.h"
#include "Cursor.h"
#include "Font.h"
#include "ImageLineSegment.h"
#include "ListArea.h"
#include "MSButton.h"
#include "MSComboBox.h"
#include "MSInputBox.h"
#include "Table.h"
#include "TableElement.h"
#include "Window.h"

#include <algorithm>
#include <cwctype>

namespace QORAPI {

namespace {

// Shared by all generators. Generate copies it into mDefaultFace, so a change takes effect at the
// next Generate call and does not alter a run in progress.
std::string gGlobalDefaultFontFace = "Times New Roman";

// Rows are the five size indexes. The seven HTML sizes use columns 0 to 6 for fixed fonts and 1 to
// 7 for proportional ones, which is why a row has eight entries.
constexpr int kPointSizes[5][8] = {
    {4, 6, 8, 9, 10, 12, 16, 24},     {5, 7, 9, 10, 12, 16, 20, 30},
    {6, 8, 10, 12, 14, 18, 24, 36},   {8, 10, 12, 14, 16, 20, 28, 42},
    {10, 12, 14, 16, 18, 24, 32, 48},
};

constexpr int kFloatLeft = SegmentFlag_FloatLeft;
constexpr int kFloatRight = SegmentFlag_FloatRight;
constexpr int kBreakBefore = SegmentFlag_BreakBefore;
constexpr int kBreakAfter = SegmentFlag_BreakAfter;
// These values have the top bit set, so they turn negative when cast to int, but they differ from
// -1, which PushFont reads as "keep the inherited colour". A link colour can therefore pass
// through the int parameter and be cast back unchanged.
constexpr unsigned int kSchemeText = 0x8000000E;
constexpr unsigned int kSchemeLink = 0x8000000F;
constexpr unsigned int kSchemeLinkDown = 0x80000010;

// Accepts the blank and the codes 9 to 13. A non-breaking space (160) is not matched, so it counts
// as part of a word and the words on both sides of it stay joined.
bool IsSpace(const uint32_t c)
{
    return c <= 255 && (c == ' ' || (c >= '\t' && c <= '\r'));
}

bool IsEnd(const HTMLTag* tag)
{
    return (tag->mFlags & HTMLTagFlag_End) != 0;
}

} // namespace

HTMLDisplayGen::HTMLDisplayGen() = default;
HTMLDisplayGen::~HTMLDisplayGen() = default;

void HTMLDisplayGen::SetGlobalDefaultFontFace(const std::string& face)
{
    gGlobalDefaultFontFace = face;
}

const std::string& HTMLDisplayGen::GetGlobalDefaultFontFace()
{
    return gGlobalDefaultFontFace;
}

// Out-of-range input is clamped, not rejected. For example, index 2 with HTML size 3 gives s = 2;
// a proportional font reads column 3 of the third row, 12 points, and a fixed font reads column 2,
// 10 points.
int HTMLDisplayGen::PointSize(const int sizeIndex, const int htmlSize, const bool fixed)
{
    const int row = std::clamp(sizeIndex, 0, 4);
    const int s = std::clamp(htmlSize - 1, 0, 6);
    return kPointSizes[row][s + (fixed ? 0 : 1)];
}

// Generation.

void HTMLDisplayGen::Generate(HTMLDocument* const document, MultiLineElement* const element,
                              Table* const table)
{
    if (document == nullptr || element == nullptr)
        return;
    mTagListEnd = document->mTags.end();
    mCurTag = document->GetBodyStart();
    mBodyEnd = document->GetBodyEnd();
    mWindow = Window::GetDefaultWindow();
    mMultiLine = SmartPtr<MultiLineElement>(element);
    mTable = SmartPtr<Table>(table);
    mAlignStack.clear();
    mFontStack.clear();
    mTextColor = kSchemeText;
    mLinkColor = kSchemeLink;
    mALinkColor = kSchemeLinkDown;
    mDefaultFace = gGlobalDefaultFontFace;
    mBoldCount = mItalicCount = mUnderlineCount = 0;
    mIsCellGen = false;
    mBaseAlign = HTMLAlign_Left;
    // FindBody dereferences mCurTag, so an empty tag range has to leave here.
    if (mCurTag == mBodyEnd)
        return;
    FindBody();
    RunTags();
    // The last word or component may still be held back waiting for text to join it, so it is
    // flushed once the tags run out.
    ClearAccumulatedSegment(0);
    LineSegment::mCounter = 0;
    mMultiLine->SetSelIndex();
}

// Makes sure a body start is handled before any content, because HandleBody sets the colours and
// margins and pushes the bottom font entry. When the first tag is a body tag, RunTags will handle
// it; otherwise a default body tag is handled here.
void HTMLDisplayGen::FindBody()
{
    GenerateBase();
    if ((*mCurTag)->mType != HTMLTagType_Body) {
        const SmartPtr<HTMLBodyTag> body(new HTMLBodyTag());
        HandleBody(body.get());
    }
}

// Resets the state that belongs to one flow. Both line flags start as true, so a paragraph or
// heading at the very top adds no gap, and mLastWasSpace starts as true, so leading spaces are
// dropped. Clearing mDone is what lets RunTags start.
void HTMLDisplayGen::GenerateBase()
{
    mListDepth = 0;
    mLineEmpty = mPrevLineEmpty = mAtWordBreak = mLastWasSpace = true;
    mInPre = false;
    mPreDepth = 0;
    mInLink = false;
    mInParagraph = false;
    mDone = false;
    mInTable = false;
}

void HTMLDisplayGen::RunTags()
{
    while (!mDone) {
        HTMLTag* const tag = GetNextTag();
        if (tag == nullptr)
            break;
        HandleTag(tag);
    }
}

// The position is advanced before the tag is handled, so handlers see mCurTag on the following
// tag. HandleOption reads ahead from there, and OutsideOwnTable steps back by one to give a tag
// back.
HTMLTag* HTMLDisplayGen::GetNextTag()
{
    if (mCurTag == mBodyEnd || mCurTag == mTagListEnd)
        return nullptr;
    HTMLTag* const tag = mCurTag->get();
    ++mCurTag;
    return tag;
}

// Tells whether the word at the end of the current text goes on in the next text tag. In
// "foo<b>bar</b>" the bold tag is passed over and "bar" starts with a non-space, so the result is
// true. A break or block tag in between, an empty text or the end of the list gives false.
bool HTMLDisplayGen::NextTextContinuesWord() const
{
    // mCurTag already stands after the text being handled.
    for (auto it = mCurTag; it != mTagListEnd; ++it) {
        HTMLTag* const tag = it->get();
        if ((tag->mFlags & (HTMLTagFlag_Break | HTMLTagFlag_Block)) != 0)
            return false;
        if (tag->mType == HTMLTagType_Text) {
            const GUIString& text = static_cast<HTMLTextTag*>(tag)->mText;
            return text.length() > 0 && !IsSpace(text.at(0));
        }
    }
    return false;
}

// Line state.

void HTMLDisplayGen::LineEnd()
{
    mPrevLineEmpty = mLineEmpty;
    mLineEmpty = true;
    mLastWasSpace = true;
}

// Flushes the held pieces into the flow and marks a word break, even when nothing was held. The
// newest piece sits in mGlueSegment and the earlier ones in mLineBuilder, so the newest is added
// last and the whole goes out as one line element; a lone piece goes out by itself. The flags
// apply to what is flushed and are dropped if there is nothing to flush.
void HTMLDisplayGen::ClearAccumulatedSegment(const int flags)
{
    mAtWordBreak = true;
    if (!mGlueSegment)
        return;
    if (mLineBuilder.mLine && !mLineBuilder.mLine->mSegments.empty()) {
        mLineBuilder.AddSegment(mGlueSegment.get());
        mLineBuilder.FinishBuild();
        mMultiLine->AddSegment(mLineBuilder.mLine.get(), static_cast<uint16_t>(flags));
        mLineBuilder.mLine = nullptr;
    } else {
        mMultiLine->AddSegment(mGlueSegment.get(), static_cast<uint16_t>(flags));
    }
    mLineBuilder.mLine = nullptr;
    if ((flags & kBreakBefore) != 0)
        LineEnd();
    mLineEmpty = false;
    // After a break the current line is empty, but the one just closed had content, so
    // mPrevLineEmpty becomes false and a following paragraph still gets its gap.
    if ((flags & kBreakAfter) != 0) {
        mLineEmpty = true;
        mPrevLineEmpty = false;
        mLastWasSpace = true;
    }
    mGlueSegment = nullptr;
}

// Adds a visible piece. At a word break the older pieces are flushed first; a piece with flags
// then goes straight to the flow, while one without flags is held so that later pieces can join
// it. This leaves mAtWordBreak true, so a caller that wants the next piece glued on has to set it
// to false afterwards.
void HTMLDisplayGen::AddDisplaySegment(LineSegment* const segment, const int flags)
{
    const SmartPtr<LineSegment> hold(segment);
    if (mAtWordBreak) {
        ClearAccumulatedSegment(0);
        if (flags != 0)
            mMultiLine->AddSegment(segment, static_cast<uint16_t>(flags));
        else
            mGlueSegment = hold;
        if ((flags & kBreakBefore) != 0)
            LineEnd();
        mLineEmpty = false;
        if ((flags & kBreakAfter) != 0) {
            mLineEmpty = true;
            mPrevLineEmpty = false;
            mLastWasSpace = true;
        }
        return;
    }
    // In the middle of a word the piece held so far moves into the line builder and the new one
    // takes its place. The flags are not used on this path, which is why HandlePreSpace passes its
    // break again to the flush that follows.
    if (!mLineBuilder.mLine) {
        const SmartPtr<LineElement> line(new LineElement());
        line->mGlued = true;
        mLineBuilder.StartBuild(line.get());
    }
    if (mGlueSegment)
        mLineBuilder.AddSegment(mGlueSegment.get());
    mGlueSegment = hold;
    mLineEmpty = false;
}

// With both break flags set LineEnd runs twice, which leaves both empty flags true, so a paragraph
// started next adds no further gap.
void HTMLDisplayGen::AddNonDisplaySegment(LineSegment* const segment, const int flags)
{
    const SmartPtr<LineSegment> hold(segment);
    ClearAccumulatedSegment(0);
    mMultiLine->AddSegment(segment, static_cast<uint16_t>(flags));
    if ((flags & kBreakBefore) != 0)
        LineEnd();
    if ((flags & kBreakAfter) != 0)
        LineEnd();
}

void HTMLDisplayGen::AddEmptySegment(LineSegment* const segment, const int flags)
{
    const SmartPtr<LineSegment> hold(segment);
    ClearAccumulatedSegment(0);
    mMultiLine->AddSegment(segment, static_cast<uint16_t>(flags));
    // A line that is already empty is not counted again, so the segment does not make the previous
    // line look empty too.
    if (!mLineEmpty)
        LineEnd();
}

// Ends the current line if it has content. The break has height 0, so it adds no blank space, and
// calling this again at once has no effect.
void HTMLDisplayGen::StartFreshLine()
{
    if (mLineEmpty)
        return;
    ClearAccumulatedSegment(0);
    mMultiLine->AddSegment(SmartPtr<LineSegment>(new LineBreakSegment(0)).get(), kBreakAfter);
    LineEnd();
}

// Makes sure one blank gap of height 20 lies before what follows, however many paragraph-like tags
// meet. If both empty flags are true the gap exists already. If just the current line is empty,
// one break is enough; if the line has content, the break also has to end that line first.
void HTMLDisplayGen::StartFreshParagraph()
{
    if (mLineEmpty && mPrevLineEmpty)
        return;
    ClearAccumulatedSegment(0);
    if (mLineEmpty) {
        mMultiLine->AddSegment(SmartPtr<LineSegment>(new LineBreakSegment(20)).get(), kBreakAfter);
        LineEnd();
        return;
    }
    mMultiLine->AddSegment(SmartPtr<LineSegment>(new LineBreakSegment(20)).get(),
                           kBreakBefore | kBreakAfter);
    mLastWasSpace = mLineEmpty = mPrevLineEmpty = true;
}

void HTMLDisplayGen::AddLineBreak(const int flags)
{
    ClearAccumulatedSegment(0);
    // The height depends on whether the line has content. After text the first break just ends the
    // line with height 0; a second one finds the line empty and gets height 20, which gives a
    // visible blank line. The flush above has to come first because it can turn mLineEmpty to
    // false.
    mMultiLine->AddSegment(SmartPtr<LineSegment>(new LineBreakSegment(mLineEmpty ? 20 : 0)).get(),
                           static_cast<uint16_t>(flags | kBreakAfter));
    if ((flags & kBreakBefore) != 0)
        LineEnd();
    LineEnd();
}

void HTMLDisplayGen::EndParagraph()
{
    PopAlign();
    StartFreshParagraph();
    mInParagraph = false;
}

// Alignment.

HTMLAlign HTMLDisplayGen::GetCurAlign() const
{
    return mAlignStack.empty() ? mBaseAlign : mAlignStack.back();
}

void HTMLDisplayGen::AddAlignSegment(const HTMLAlign align)
{
    ClearAccumulatedSegment(0);
    mMultiLine->AddSegment(SmartPtr<LineSegment>(new AlignLineSegment(align)).get(), kBreakBefore);
    // The alignment segment breaks the line before itself, so a line with content is recorded as
    // ended. On an empty line the flags stay as they are.
    if (!mLineEmpty)
        LineEnd();
}

// An entry is pushed even when the tag names no alignment or repeats the current one, so that the
// matching end tag has something to pop. A segment is added just when the value changes or force
// is set, which avoids needless line breaks.
void HTMLDisplayGen::PushAlign(HTMLAlign align, const bool force)
{
    const HTMLAlign before = GetCurAlign();
    if (align == HTMLAlign_None)
        align = before;
    mAlignStack.push_back(align);
    if (align != before || force)
        AddAlignSegment(align);
}

// A surplus end tag finds the stack empty and is ignored. The comparison with the earlier value
// keeps the flow free of a segment when the alignment stays the same.
void HTMLDisplayGen::PopAlign()
{
    if (mAlignStack.empty())
        return;
    const HTMLAlign before = GetCurAlign();
    mAlignStack.pop_back();
    if (GetCurAlign() != before)
        AddAlignSegment(GetCurAlign());
}

// Fonts.

int HTMLDisplayGen::GetFontStyle() const
{
    return (mBoldCount != 0 ? 1 : 0) | (mItalicCount != 0 ? 2 : 0) | (mUnderlineCount != 0 ? 4 : 0);
}

bool HTMLDisplayGen::GetIsFontMonospace() const
{
    return !mFontStack.empty() && mFontStack.back().mFixed;
}

// Starts from a copy of the top entry and replaces what the caller names: a null face, a size
// outside 1 to 7 or a colour of -1 keeps the inherited value. The fixed flag has no such value and
// is overwritten each time, so callers that want to keep it pass GetIsFontMonospace().
void HTMLDisplayGen::PushFont(const char* const face, const int size, const int color,
                              const bool fixed)
{
    FontInfo info;
    if (!mFontStack.empty())
        info = mFontStack.back();
    else
        info.mFace = mDefaultFace;
    if (face != nullptr)
        info.mFace = face;
    if (size >= 1 && size <= 7)
        info.mSize = size;
    if (color != -1)
        info.mColor = color;
    info.mFixed = fixed;
    mFontStack.push_back(info);
    CalcFont();
}

void HTMLDisplayGen::PopFont()
{
    // The bottom entry, pushed by HandleBody or GenerateTableData, is kept, so surplus end tags
    // cannot leave the flow without a font.
    if (mFontStack.size() >= 2)
        mFontStack.pop_back();
    CalcFont();
}

// Brings mFont and mCurColor in line with the stack top and the style counts. It has to run after
// either changes, or new text segments would be built with the old font.
void HTMLDisplayGen::CalcFont()
{
    if (mFontStack.empty())
        return;
    const FontInfo& top = mFontStack.back();
    const int points = PointSize(mFontSizeIndex, top.mSize, top.mFixed);
    mFont = mWindow != nullptr ? mWindow->GetFont(FontDescriptor(top.mFace, GetFontStyle(), points))
                               : nullptr;
    // A colour of -1 in the entry means that no tag set one, so the body text colour is looked up
    // here.
    mCurColor = top.mColor == -1 ? mTextColor : static_cast<unsigned int>(top.mColor);
}

// Tags.

void HTMLDisplayGen::HandleTag(HTMLTag* const tag)
{
    const bool end = IsEnd(tag);
    switch (tag->mType) {
    case HTMLTagType_Anchor: HandleAnchor(static_cast<HTMLAnchorTag*>(tag)); break;
    case HTMLTagType_LineBreak: {
        auto* const br = static_cast<HTMLLineBreakTag*>(tag);
        AddLineBreak((br->mClearLeft ? SegmentFlag_ClearLeft : 0) |
                     (br->mClearRight ? SegmentFlag_ClearRight : 0));
        break;
    }
    case HTMLTagType_HorizontalRule:
        HandleHorizontalRule(static_cast<HTMLHorizontalRuleTag*>(tag));
        break;
    case HTMLTagType_Paragraph:
    case HTMLTagType_Div: HandleBlock(tag, static_cast<HTMLBlockTag*>(tag)->mAlign); break;
    case HTMLTagType_Bold: HandleModifyFontStyle(tag, 1); break;
    case HTMLTagType_Italic: HandleModifyFontStyle(tag, 2); break;
    case HTMLTagType_Underline: HandleModifyFontStyle(tag, 4); break;
    case HTMLTagType_Heading1:
    case HTMLTagType_Heading2:
    case HTMLTagType_Heading3:
    case HTMLTagType_Heading4:
    case HTMLTagType_Heading5:
    case HTMLTagType_Heading6: HandleHeading(static_cast<HTMLHeadingTag*>(tag)); break;
    case HTMLTagType_Code: HandleModifyFont(tag, "Courier New", 0, -1, true); break;
    case HTMLTagType_OrderedList:
    case HTMLTagType_UnorderedList: HandleList(static_cast<HTMLListTag*>(tag)); break;
    case HTMLTagType_ListItem: HandleListItem(static_cast<HTMLListItemTag*>(tag)); break;
    case HTMLTagType_Body: HandleBody(static_cast<HTMLBodyTag*>(tag)); break;
    case HTMLTagType_Image: HandleImage(static_cast<HTMLImageTag*>(tag)); break;
    case HTMLTagType_Pre: HandlePre(tag); break;
    case HTMLTagType_Text: HandleTextTag(static_cast<HTMLTextTag*>(tag)); break;
    case HTMLTagType_Font:
    case HTMLTagType_BaseFont: HandleFont(static_cast<HTMLFontTag*>(tag)); break;
    case HTMLTagType_Center: HandleCenter(tag); break;
    case HTMLTagType_Table: HandleTable(static_cast<HTMLTableTag*>(tag)); break;
    case HTMLTagType_TableRow: HandleTableRow(static_cast<HTMLTableRowTag*>(tag)); break;
    case HTMLTagType_TableData:
    case HTMLTagType_TableHeader: HandleTableData(static_cast<HTMLTableDataTag*>(tag)); break;
    // Small and big choose the fixed HTML sizes 2 and 4, so nesting them does not shrink or grow
    // the text further.
    case HTMLTagType_Small: HandleModifyFont(tag, nullptr, 2, -1, GetIsFontMonospace()); break;
    case HTMLTagType_Big: HandleModifyFont(tag, nullptr, 4, -1, GetIsFontMonospace()); break;
    case HTMLTagType_Input:
    case HTMLTagType_Select: HandleInput(static_cast<HTMLInputTag*>(tag)); break;
    case HTMLTagType_Option: HandleOption(tag); break;
    case HTMLTagType_GUIComponent:
        HandleGUIComponent(static_cast<HTMLGUIComponentTag*>(tag));
        break;
    default: (void)end; break;
    }
}

// Form controls.

void HTMLDisplayGen::ShowComponent(Component* const component)
{
    AddDisplaySegment(SmartPtr<LineSegment>(new ComponentLineSegment(component)).get(), 0);
    mAtWordBreak = false;
    mLastWasSpace = false;
}

void HTMLDisplayGen::HandleInput(HTMLInputTag* const tag)
{
    if (IsEnd(tag)) {
        // A select box is shown at its end tag because HandleOption fills it and sets its width in
        // between.
        if (mSelectBox) {
            const SmartPtr<MSComboBox> box = mSelectBox;
            mSelectBox = nullptr;
            ShowComponent(box.get());
        }
        return;
    }
    const SmartPtr<Font> font =
        mWindow != nullptr ? mWindow->GetFont(FontDescriptor("Tahoma", 0, 10)) : nullptr;
    switch (tag->mInputType) {
    case HTMLInputType_Button:
    case HTMLInputType_Submit:
    case HTMLInputType_Reset: {
        const SmartPtr<MSButton> button(new MSButton(tag->mValue));
        button->SetFont(font.get());
        button->SetDesiredSize(0, 0);
        ShowComponent(button.get());
        break;
    }
    case HTMLInputType_Radio: {
        const SmartPtr<MSRadioButton> radio(new MSRadioButton());
        radio->SetTransparent(true);
        radio->SetSize(15, 12);
        radio->SetButtonFlags(kButtonRadio, false);
        ShowComponent(radio.get());
        break;
    }
    case HTMLInputType_Image: {
        if (!tag->mImage)
            break;
        const SmartPtr<ImageButton> button(new ImageButton());
        button->SetImage(0, tag->mImage.get());
        button->SetSize(tag->mImage->GetWidth(), tag->mImage->GetHeight());
        button->SetDefaultCursor(Cursor::GetStandardCursor(kCursorHand));
        ShowComponent(button.get());
        break;
    }
    case HTMLInputType_Select: {
        mSelectBox = SmartPtr<MSComboBox>(new MSComboBox());
        mSelectBox->SetSize(50, 22);
        break;
    }
    case HTMLInputType_Password:
    case HTMLInputType_Text: {
        const SmartPtr<MSInputBox> box(new MSInputBox());
        box->SetFont(font.get());
        if (tag->mInputType == HTMLInputType_Password)
            box->SetPasswordChar('*');
        else if (tag->mReadOnly)
            box->SetComponentFlags(kComponentWantFocus, false);
        // The width grows by 6 for each character of the requested size, with 24 added: a size of
        // 20 gives 6 * 20 + 24 = 144.
        box->SetSize(6 * tag->mSize + 24, 22);
        box->SetMaxChars(tag->mMaxLength);
        box->SetText(tag->mValue, false);
        ShowComponent(box.get());
        break;
    }
    default: break;
    }
}

// Takes the option's text out of the tag list itself, so that RunTags does not also lay it out as
// page text. An option outside a select box is ignored and its text flows on normally.
void HTMLDisplayGen::HandleOption(HTMLTag* const tag)
{
    if (IsEnd(tag) || !mSelectBox)
        return;
    std::wstring text;
    // Starting as if after a space drops leading blanks, and longer runs shrink to one: "  New
    // York" becomes "New York". A single trailing blank is kept. The flag lives across text tags,
    // so runs that span two of them collapse as well.
    bool space = true;
    while (mCurTag != mBodyEnd && mCurTag != mTagListEnd && (*mCurTag)->mType == HTMLTagType_Text) {
        const std::wstring run = static_cast<HTMLTextTag*>(mCurTag->get())->mText.GetWString();
        for (const wchar_t c : run) {
            if (IsSpace(static_cast<uint32_t>(c))) {
                if (!space)
                    text.push_back(L' ');
                space = true;
            } else {
                text.push_back(c);
                space = false;
            }
        }
        ++mCurTag;
    }
    // Both ends are tested before mCurTag is dereferenced, since the loop above may have stopped
    // at either of them.
    if (mCurTag != mBodyEnd && mCurTag != mTagListEnd && (*mCurTag)->mType == HTMLTagType_Option &&
        IsEnd(mCurTag->get()))
        ++mCurTag;
    mSelectBox->AddString(GUIString(text), -1);
    // The width is taken again after each added string, from the list's scroll width at that
    // moment.
    mSelectBox->SetSize(mSelectBox->mListArea->mScrollWidth + 20, mSelectBox->GetHeight());
}

// Start tags add one and end tags take one away from each counter named in styleBits; CalcFont
// then picks the matching font.
void HTMLDisplayGen::HandleModifyFontStyle(HTMLTag* const tag, const int styleBits)
{
    const int step = IsEnd(tag) ? -1 : 1;
    if ((styleBits & 1) != 0)
        mBoldCount += step;
    if ((styleBits & 2) != 0)
        mItalicCount += step;
    if ((styleBits & 4) != 0)
        mUnderlineCount += step;
    CalcFont();
}

void HTMLDisplayGen::HandleModifyFont(HTMLTag* const tag, const char* const face, const int size,
                                      const int color, const bool fixed)
{
    if (IsEnd(tag))
        PopFont();
    else
        PushFont(face, size, color, fixed);
}

void HTMLDisplayGen::HandleBody(HTMLBodyTag* const tag)
{
    if (IsEnd(tag)) {
        if (mBottomMargin > 0) {
            ClearAccumulatedSegment(0);
            mMultiLine->AddSegment(SmartPtr<LineSegment>(new LineBreakSegment(mBottomMargin)).get(),
                                   kBreakBefore | kBreakAfter);
            mLastWasSpace = mLineEmpty = mPrevLineEmpty = true;
        }
        // mDone stops this generator's RunTags. mBodyEndReached is separate because a cell also
        // sets mDone at its normal end; it tells the enclosing generators that the whole body is
        // finished.
        mDone = true;
        mBodyEndReached = true;
        return;
    }
    // Cell generators are given no mTable, so a body tag met inside a cell leaves the background
    // alone.
    if (mTable) {
        // A transparent view ignores the page's background. With a background image, colours the
        // tag leaves unset (negative) get fixed values: black text and, read as RGB, blue links
        // and red active links. Colours that the tag does set are applied further down and win.
        if (mTransparent) {
            mTable->SetBackground(Background(-1, -1));
        } else if (tag->mBackgroundImage) {
            mTable->SetBackground(Background(tag->mBackgroundImage.get()));
            if (tag->mTextColor < 0)
                mTextColor = 0x000000;
            if (tag->mLinkColor < 0)
                mLinkColor = 0x0000FF;
            if (tag->mALinkColor < 0)
                mALinkColor = 0xFF0000;
        } else if (tag->mBGColor < 0) {
            mTable->SetBackground(Background());
        } else {
            mTable->SetBackground(Background(tag->mBGColor, -1));
        }
    }
    if (tag->mTextColor >= 0)
        mTextColor = static_cast<unsigned int>(tag->mTextColor);
    if (tag->mLinkColor >= 0)
        mLinkColor = static_cast<unsigned int>(tag->mLinkColor);
    if (tag->mALinkColor >= 0)
        mALinkColor = static_cast<unsigned int>(tag->mALinkColor);
    // The colours have to be settled before this point, because PushFont ends in CalcFont, which
    // reads mTextColor. The entry pushed here, size 3 in the default face, is the one PopFont
    // keeps.
    mFontStack.clear();
    PushFont(mDefaultFace.c_str(), 3, -1, false);
    mLeftMargin = tag->mLeftMargin;
    mRightMargin = tag->mRightMargin;
    mTopMargin = tag->mTopMargin;
    mBottomMargin = tag->mBottomMargin;
    if (mLeftMargin > 0 || mRightMargin > 0)
        mMultiLine->AddSegment(
            SmartPtr<LineSegment>(new MarginLineSegment(mLeftMargin, mRightMargin)).get(), 0);
    if (mTopMargin >= 1) {
        mMultiLine->AddSegment(SmartPtr<LineSegment>(new LineBreakSegment(mTopMargin)).get(),
                               kBreakAfter);
        // The top margin counts as a finished line, so the flags are moved on after it.
        LineEnd();
    }
}

void HTMLDisplayGen::HandleAnchor(HTMLAnchorTag* const tag)
{
    if (IsEnd(tag)) {
        // An anchor that has just a name pushes no font, so its end tag must not pop one; mInLink
        // tells the two kinds apart.
        if (mInLink) {
            mInLink = false;
            // The count has to change before PopFont, whose CalcFont call would otherwise pick an
            // underlined font again.
            --mUnderlineCount;
            PopFont();
        }
        return;
    }
    // The anchor goes into the flow without a flush, so a word being glued is not split; the
    // pieces still held will follow the anchor.
    if (tag->mName.length() > 0)
        mMultiLine->AddSegment(SmartPtr<LineSegment>(new AnchorLineSegment(tag->mName)).get(), 0);
    if (tag->mHRef.length() > 0) {
        mInLink = true;
        ++mUnderlineCount;
        // Size 0 and the null face keep the surrounding font. The link colour ends up in
        // mCurColor, which the text and image link segments take from there.
        PushFont(nullptr, 0, static_cast<int>(mLinkColor), GetIsFontMonospace());
        mCurLink = SmartPtr<TextLinkParam>(new TextLinkParam(tag->mHRef, tag->mOpenInBrowser));
    }
}

void HTMLDisplayGen::HandleHorizontalRule(HTMLHorizontalRuleTag* const tag)
{
    // The alignment comes first: if it changes, its segment already ends the line and
    // StartFreshLine has nothing left to do.
    PushAlign(tag->mAlign, false);
    StartFreshLine();
    const SmartPtr<HorizontalRuleSegment> rule(new HorizontalRuleSegment());
    rule->mWidthSpec = tag->mWidth;
    rule->mSize = tag->mSize;
    rule->mNoShade = tag->mNoShade;
    AddDisplaySegment(rule.get(), kBreakAfter);
    PopAlign();
}

void HTMLDisplayGen::HandleBlock(HTMLTag* const tag, const HTMLAlign align)
{
    const bool end = IsEnd(tag);
    if (tag->mType == HTMLTagType_Paragraph) {
        if (!end) {
            StartFreshParagraph();
            mInParagraph = true;
            PushAlign(align, false);
        } else if (mInParagraph) {
            EndParagraph();
        }
        return;
    }
    // The line is closed before the alignment changes, so content already placed keeps the
    // alignment it was written under.
    StartFreshLine();
    if (end)
        PopAlign();
    else
        PushAlign(align, false);
}

void HTMLDisplayGen::HandleHeading(HTMLHeadingTag* const tag)
{
    if (!IsEnd(tag)) {
        StartFreshParagraph();
        PushAlign(tag->mAlign, false);
        // Raised before PushFont so that the font chosen there is already bold; the end tag lowers
        // it before PopFont for the same reason.
        ++mBoldCount;
        // The size comes from the numeric value of the tag type, so renumbering the heading types
        // changes the heading sizes. Types 8 to 14 would give sizes 7 to 1; for other values
        // PushFont keeps the inherited size.
        PushFont(mDefaultFace.c_str(), 15 - static_cast<int>(tag->mType), -1, false);
        return;
    }
    --mBoldCount;
    PopFont();
    PopAlign();
    StartFreshParagraph();
}

void HTMLDisplayGen::HandleCenter(HTMLTag* const tag)
{
    StartFreshLine();
    if (IsEnd(tag))
        PopAlign();
    else
        PushAlign(HTMLAlign_Center, false);
}

void HTMLDisplayGen::HandlePre(HTMLTag* const tag)
{
    if (!IsEnd(tag)) {
        StartFreshParagraph();
        mInPre = true;
        ++mPreDepth;
        PushFont("Courier New", 0, -1, true);
        return;
    }
    PopFont();
    mInPre = false;
    --mPreDepth;
    StartFreshParagraph();
}

void HTMLDisplayGen::HandleFont(HTMLFontTag* const tag)
{
    if (IsEnd(tag)) {
        PopFont();
        return;
    }
    // Held in a local variable so that the pointer from c_str() stays valid during the PushFont
    // call.
    const std::string face = tag->mFace.GetString();
    PushFont(face.empty() ? nullptr : face.c_str(), tag->mSize, tag->mColor, false);
}

void HTMLDisplayGen::HandleList(HTMLListTag* const tag)
{
    // Sets the left edge for the current list depth as an absolute value, so closing a level
    // writes the smaller margin again. With a left margin of 10 and depth 2 it is 10 + 40 * 2 =
    // 90. mListDepth therefore has to be changed before this is called.
    const auto margin = [this]() {
        const SmartPtr<LineSegment> m(
            new MarginLineSegment(mLeftMargin + 40 * mListDepth, mRightMargin));
        ClearAccumulatedSegment(0);
        mMultiLine->AddSegment(m.get(), kBreakBefore);
        if (!mLineEmpty)
            LineEnd();
    };
    if (!IsEnd(tag)) {
        // The outermost list is set off by paragraph gaps before and after; nested lists just
        // change the margin.
        if (mListDepth == 0)
            StartFreshParagraph();
        ++mListDepth;
        margin();
        return;
    }
    if (mListDepth < 1)
        return;
    --mListDepth;
    margin();
    if (mListDepth == 0)
        StartFreshParagraph();
}

void HTMLDisplayGen::HandleListItem(HTMLListItemTag* const tag)
{
    // An item's end tag needs no work, since the next item starts its own line.
    if (IsEnd(tag))
        return;
    StartFreshLine();
    SmartPtr<LineSegment> marker;
    if (mListDepth == 0)
        marker = SmartPtr<LineSegment>(new BulletElement(mCurColor, -1));
    else if (tag->mLabel.length() > 0)
        marker = SmartPtr<LineSegment>(new OrderedListElement(mFont.get(), mCurColor, tag->mLabel));
    else
        marker = SmartPtr<LineSegment>(new BulletElement(mCurColor, tag->mListStyle));
    AddDisplaySegment(marker.get(), 0);
    // The marker is placed but the line still counts as empty. A paragraph at the start of the
    // item then adds no gap and its text stays beside the marker, and leading spaces are skipped.
    // With mAtWordBreak false, the first word is glued to the marker.
    mLineEmpty = mPrevLineEmpty = mLastWasSpace = true;
    mAtWordBreak = false;
}

void HTMLDisplayGen::HandleGUIComponent(HTMLGUIComponentTag* const tag)
{
    if (!IsEnd(tag) && tag->mComponent)
        ShowComponent(tag->mComponent.get());
}

void HTMLDisplayGen::HandleImage(HTMLImageTag* const tag)
{
    if (IsEnd(tag))
        return;
    if (tag->mAnimation) {
        const SmartPtr<AnimationComponent> player(
            new AnimationComponent(tag->mAnimation.get(), true));
        AddDisplaySegment(SmartPtr<LineSegment>(new ComponentLineSegment(player.get())).get(), 0);
        mAtWordBreak = false;
        return;
    }
    if (!tag->mImage)
        return;
    SmartPtr<ImageLineSegment> segment;
    int border = 0;
    // An enclosing link takes precedence over an image map. Both clickable kinds get a default
    // border of 2, plain images 0, and a border given by the tag (0 or more) replaces the default.
    if (mInLink) {
        segment = SmartPtr<ImageLineSegment>(
            new ImageLinkLineSegment(mCurLink.get(), mCurColor, mALinkColor, tag->mImage.get()));
        border = 2;
    } else if (tag->mImageMap) {
        auto* const mapped =
            new ImageLinkLineSegment(nullptr, mCurColor, mALinkColor, tag->mImage.get());
        segment = SmartPtr<ImageLineSegment>(mapped);
        mapped->mImageMap = tag->mImageMap;
        border = 2;
    } else {
        segment = SmartPtr<ImageLineSegment>(new ImageLineSegment(tag->mImage.get()));
    }
    segment->mHSpace = tag->mHSpace;
    segment->mVSpace = tag->mVSpace;
    segment->mBorder = tag->mBorder < 0 ? border : tag->mBorder;
    // Inside a link mCurColor already is the link colour. An image map outside a link has the text
    // colour there, so mLinkColor is used directly.
    segment->mBorderColor = tag->mImageMap && !mInLink ? mLinkColor : mCurColor;
    segment->mVAlign =
        static_cast<int8_t>(tag->mAlign == HTMLAlign_Top      ? SegmentVAlign_Top
                            : tag->mAlign == HTMLAlign_Middle ? SegmentVAlign_Middle
                                                              : SegmentVAlign_Baseline);
    // Flushing sets a word break, which makes AddDisplaySegment pass the float flag to the flow;
    // in the middle of a word it would be dropped.
    ClearAccumulatedSegment(0);
    const bool left = tag->mAlign == HTMLAlign_Left;
    const bool right = tag->mAlign == HTMLAlign_Right;
    AddDisplaySegment(segment.get(), left ? kFloatLeft : right ? kFloatRight : 0);
    // Text directly after an inline image is glued to it. A floating image stands outside the
    // line, so the word break stays.
    if (!left && !right)
        mAtWordBreak = false;
}

// Text.

SmartPtr<LineSegment> HTMLDisplayGen::GetTextLineSegment(const std::wstring& text)
{
    if (mInLink)
        return SmartPtr<LineSegment>(new TextLinkLineSegment(mCurLink.get(), GUIString(text),
                                                             mCurColor, mALinkColor, mFont.get()));
    return SmartPtr<LineSegment>(new TextLineSegment(GUIString(text), mCurColor, mFont.get()));
}

// Handles one whitespace character of preformatted text. A newline sends out what was collected
// and empties the buffer, which makes a segment even for an empty line; any other whitespace, a
// tab included, becomes one blank.
void HTMLDisplayGen::HandlePreSpace(const int c, std::wstring& text)
{
    if (c == '\n') {
        AddDisplaySegment(GetTextLineSegment(text).get(), kBreakAfter);
        // If the text went directly to the flow with its break, nothing is held and this does
        // nothing. If it was glued to earlier pieces, this call ends the line.
        ClearAccumulatedSegment(kBreakAfter);
        text.clear();
        return;
    }
    text.push_back(L' ');
}

// Joins the start of a new text to the piece before it and returns the index of the first
// character not used. With "foo" held and "bar baz" coming in, "bar " is glued to "foo", the pair
// is flushed and 4 is returned, so the caller goes on with "baz". The text must not be empty;
// HandleTextTag checks that.
int HTMLDisplayGen::HandleBeginGlueWord(const GUIString& text)
{
    const int length = text.length();
    int i = 0;
    if (mLastWasSpace && !mInPre) {
        while (i < length && IsSpace(text.at(i)))
            ++i;
        if (i == length)
            return length;
    }
    // A leading space ends the held word. It is not consumed here, so the caller still sees it and
    // puts it into its own text.
    if (IsSpace(text.at(i))) {
        ClearAccumulatedSegment(0);
        return i;
    }
    std::wstring word;
    while (i < length && !IsSpace(text.at(i)))
        word.push_back(static_cast<wchar_t>(text.at(i++)));
    const bool atSpace = i < length;
    if (atSpace) {
        const uint32_t c = text.at(i++);
        if (mInPre)
            HandlePreSpace(static_cast<int>(c), word);
        else
            word.push_back(L' ');
    }
    if (!word.empty())
        AddDisplaySegment(GetTextLineSegment(word).get(), 0);
    // Without a space the word may go on in yet another text tag, so it stays held and
    // mAtWordBreak stays false.
    if (atSpace)
        ClearAccumulatedSegment(0);
    mLastWasSpace = atSpace;
    return i;
}

// Collapses whitespace outside preformatted text, builds segments and decides what stays open for
// gluing. A text ending in a space closes its word; one whose last word continues in the next text
// tag is split before that word; any other is held as one piece.
void HTMLDisplayGen::HandleTextTag(HTMLTextTag* const tag)
{
    const GUIString& text = tag->mText;
    const int length = text.length();
    if (length == 0)
        return;
    int i = 0;
    if (!mAtWordBreak)
        i = HandleBeginGlueWord(text);
    if (i >= length)
        return;
    std::wstring collected;
    size_t lastWord = 0;
    // Taken from the previous text, so a space at the end of one tag and one at the start of the
    // next collapse into a single space.
    bool prevSpace = mLastWasSpace;
    for (; i < length; ++i) {
        const uint32_t c = text.at(i);
        if (IsSpace(c)) {
            if (mInPre) {
                HandlePreSpace(static_cast<int>(c), collected);
            } else if (!prevSpace) {
                collected.push_back(L' ');
            }
            prevSpace = true;
            // Marks where the last word begins in the collected text. When a preformatted newline
            // has emptied the buffer this goes back to 0.
            lastWord = collected.size();
            continue;
        }
        collected.push_back(static_cast<wchar_t>(c));
        prevSpace = false;
    }
    const bool endsWithSpace = IsSpace(text.at(length - 1));
    mLastWasSpace = endsWithSpace;
    if (collected.empty()) {
        mAtWordBreak = endsWithSpace;
        return;
    }
    if (endsWithSpace) {
        ClearAccumulatedSegment(0);
        AddDisplaySegment(GetTextLineSegment(collected).get(), 0);
        mAtWordBreak = true;
        return;
    }
    if (!NextTextContinuesWord()) {
        // No text continues the last word, but a component may still follow without a space, so
        // the run is held with no word break.
        ClearAccumulatedSegment(0);
        AddDisplaySegment(GetTextLineSegment(collected).get(), 0);
        mAtWordBreak = false;
        return;
    }
    // Just the last word may be glued to what follows. For "one two" followed by "three", lastWord
    // is 4: "one " is sent out by itself and "two" is held to join "three", so the joined element
    // holds no more than that word.
    const std::wstring before = collected.substr(0, lastWord);
    const std::wstring word = collected.substr(lastWord);
    if (!before.empty()) {
        ClearAccumulatedSegment(0);
        AddDisplaySegment(GetTextLineSegment(before).get(), 0);
        ClearAccumulatedSegment(0);
    }
    if (!word.empty()) {
        ClearAccumulatedSegment(0);
        AddDisplaySegment(GetTextLineSegment(word).get(), 0);
    }
    mAtWordBreak = false;
}

// Tables.

void HTMLDisplayGen::HandleTable(HTMLTableTag* const tag)
{
    if (!IsEnd(tag)) {
        // Tables nested too deeply, or opened inside a table but outside a cell, are counted
        // instead of built. The end tag branch uses the count to pair their closing tags, so they
        // do not close the table being built.
        if (mTableDepth >= kMaxTableDepth || mInTable) {
            ++mIgnoredTables;
            return;
        }
        ClearAccumulatedSegment(0);
        mInTable = true;
        mTableElement = SmartPtr<TableElement>(new TableElement());
        mTableElement->mCellSpacing = tag->mCellSpacing;
        mTableElement->mCellPadding = tag->mCellPadding;
        mTableElement->mBorder = tag->mBorder;
        mTableElement->mBGColor = static_cast<unsigned int>(tag->mBGColor);
        mTableElement->mWidthSpec = tag->mWidth;
        mTableElement->StartTraversal();
        mTableAlign = tag->mAlign;
        return;
    }
    if (mIgnoredTables > 0) {
        --mIgnoredTables;
        return;
    }
    if (OutsideOwnTable())
        return;
    // The table's state is cleared before the segment is placed; the local pointer keeps the
    // finished table for the calls below.
    mInTable = false;
    const SmartPtr<TableElement> table = mTableElement;
    mTableElement = nullptr;
    // Sets a word break, without which AddDisplaySegment would drop the float and break flags.
    ClearAccumulatedSegment(0);
    switch (mTableAlign) {
    case HTMLAlign_Left: AddDisplaySegment(table.get(), kFloatLeft | kBreakBefore); break;
    case HTMLAlign_Right: AddDisplaySegment(table.get(), kFloatRight | kBreakBefore); break;
    case HTMLAlign_Center:
        PushAlign(HTMLAlign_Center, false);
        AddDisplaySegment(table.get(), kBreakBefore);
        PopAlign();
        break;
    default:
        AddDisplaySegment(table.get(), kBreakBefore);
        // Content after an unfloated table starts on a new line, whereas after a left or right
        // table no such break is added.
        StartFreshLine();
        break;
    }
}

// Returns true when this generator has no table open, and the caller must then leave the tag
// alone, since mTableElement is null. In the top-level generator such a stray tag is simply
// dropped.
bool HTMLDisplayGen::OutsideOwnTable()
{
    if (mInTable)
        return false;
    // A row or cell tag of an ignored table flows on; one of the enclosing table ends this
    // cell, and the generator of that table handles the tag next.
    if (mIgnoredTables == 0 && mIsCellGen) {
        --mCurTag;
        mDone = true;
    }
    return true;
}

void HTMLDisplayGen::HandleTableRow(HTMLTableRowTag* const tag)
{
    // This check has to come before IsEnd: inside a cell a row end tag also finishes the cell.
    if (OutsideOwnTable())
        return;
    if (IsEnd(tag))
        return;
    mTableElement->NextRow();
    mTableElement->SetRowBGColor(static_cast<unsigned int>(tag->mBGColor));
    mTableElement->SetRowAlign(tag->mHAlign, tag->mVAlign - 3);
}

void HTMLDisplayGen::HandleTableData(HTMLTableDataTag* const tag)
{
    // The order matters. In a cell generator the closing cell tag stops the run and is put back;
    // the parent then reads it again, gets past the first check and ignores it as an end tag.
    if (OutsideOwnTable() || IsEnd(tag))
        return;
    TableElement::CellInfo* const cell = mTableElement->NextColumn();
    // The contents still have to be walked, because that moves mCurTag past them; skipping this
    // would put the cell's text into the parent's flow.
    if (cell == nullptr) {
        // The table is full: the cell is generated into a flow that is dropped.
        const SmartPtr<MultiLineElement> dropped(new MultiLineElement());
        HTMLDisplayGen cellGen;
        cellGen.GenerateTableData(*this, dropped.get(), false, HTMLAlign_Left);
        mCurTag = cellGen.mCurTag;
        mDone = mDone || cellGen.mBodyEndReached;
        mBodyEndReached = mBodyEndReached || cellGen.mBodyEndReached;
        return;
    }
    // Values outside the known range are stored as -1. Subtracting 3 maps the vertical alignments
    // 3, 4 and 5 to 0, 1 and 2; a value of 0 would give -3 and so -1.
    cell->mBGColor = static_cast<unsigned int>(tag->mBGColor);
    cell->mHAlign = static_cast<int8_t>(tag->mHAlign > HTMLAlign_Right ? -1 : tag->mHAlign);
    const int v = tag->mVAlign - 3;
    cell->mVAlign = static_cast<int8_t>(v < 0 || v > 2 ? -1 : v);
    cell->mNoWrap = tag->mNoWrap;
    // A width of 0 or more belongs to the cell. A negative one is handed to the column, unless the
    // cell spans several columns.
    if (tag->mWidth >= 0)
        cell->mWidth = tag->mWidth;
    else if (tag->mColSpan <= 1)
        mTableElement->SetColumnWidth(tag->mWidth);
    if (tag->mHeight >= 1)
        cell->mHeight = tag->mHeight;
    MultiLineElement* const flow = mTableElement->CurCell();
    if (tag->mRowSpan > 1 || tag->mColSpan > 1)
        mTableElement->SetCellSpan(tag->mRowSpan, tag->mColSpan, false);
    // Centre or right on the cell itself wins; otherwise the alignment of the current row is used.
    const HTMLAlign align = tag->mHAlign == HTMLAlign_Center || tag->mHAlign == HTMLAlign_Right
                                ? tag->mHAlign
                                : static_cast<HTMLAlign>(mTableElement->GetCurRowAlign());
    HTMLDisplayGen cellGen;
    cellGen.GenerateTableData(*this, flow, tag->mType == HTMLTagType_TableHeader, align);
    // Parsing goes on where the cell stopped. The cell's mDone is not copied, since it is also set
    // at a normal cell end; mBodyEndReached alone stops this generator, and it is passed on so
    // that outer tables stop too.
    mCurTag = cellGen.mCurTag;
    mDone = mDone || cellGen.mBodyEndReached;
    mBodyEndReached = mBodyEndReached || cellGen.mBodyEndReached;
}

// Sets up this generator for one cell and runs it. Colours, default face and tag position come
// from the parent, but its font stack, alignment stack and margins do not, so a cell starts at
// size 3 in the default face. The raised table depth is what enforces kMaxTableDepth.
void HTMLDisplayGen::GenerateTableData(HTMLDisplayGen& parent, MultiLineElement* const cell,
                                       const bool header, const HTMLAlign align)
{
    mMultiLine = SmartPtr<MultiLineElement>(cell);
    mWindow = parent.mWindow;
    mTextColor = parent.mTextColor;
    mLinkColor = parent.mLinkColor;
    mALinkColor = parent.mALinkColor;
    mDefaultFace = parent.mDefaultFace;
    mTagListEnd = parent.mTagListEnd;
    mCurTag = parent.mCurTag;
    mBodyEnd = parent.mBodyEnd;
    mFontSizeIndex = parent.mFontSizeIndex;
    mTableDepth = parent.mTableDepth + 1;
    mLeftMargin = mRightMargin = mTopMargin = mBottomMargin = 0;
    // Set before PushFont, so header text is bold from its first character.
    mBoldCount = header ? 1 : 0;
    mItalicCount = mUnderlineCount = 0;
    mIsCellGen = true;
    mBaseAlign = HTMLAlign_Left;
    PushFont(mDefaultFace.c_str(), 3, -1, false);
    if (align != HTMLAlign_Left)
        PushAlign(align, true);
    // Runs after the alignment segment is added, so the cell's content starts with fresh line
    // flags.
    GenerateBase();
    mIsCellGen = true;
    RunTags();
    ClearAccumulatedSegment(0);
}

} // namespace QORAPI
