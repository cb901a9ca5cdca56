// Turns the body of a parsed HTML document into the line segments of a flow: text runs in the
// font and colour in force, glued where words continue across tags, paragraph and line breaks,
// alignment and margin markers, list markers, links, images and tables. It keeps the formatting
// state (fonts, colours, alignments, margins, list depth, line and word state) while it walks the
// tags in order; every table cell is filled by a second generator over the cell's tags.
#pragma once

#include "HTMLDocument.h"
#include "LineElement.h"
#include "MultiLineElement.h"
#include "TextLineSegment.h"

#include <string>
#include <vector>

namespace QORAPI {

class Component;
class Font;
class MSComboBox;
class Table;
class TableElement;
class Window;

class HTMLDisplayGen
{
public:
    struct FontInfo
    {
        std::string mFace;
        int32_t mSize = 3;
        int32_t mColor = -1;
        bool mFixed = false;
    };

    // Tables nest at most this deep; a deeper TABLE is ignored and its cells' contents flow into
    // the enclosing cell, so that no page exhausts the stack.
    static constexpr int kMaxTableDepth = 32;

    HTMLDisplayGen();
    ~HTMLDisplayGen();
    HTMLDisplayGen(const HTMLDisplayGen&) = delete;
    HTMLDisplayGen& operator=(const HTMLDisplayGen&) = delete;

    static void SetGlobalDefaultFontFace(const std::string& face);
    static const std::string& GetGlobalDefaultFontFace();
    // The point size of an HTML size 1 to 7 at a font size index 0 to 4 (fixed pitch a step
    // smaller).
    static int PointSize(int sizeIndex, int htmlSize, bool fixed);

    void Generate(HTMLDocument* document, MultiLineElement* element, Table* table);
    void GenerateTableData(HTMLDisplayGen& parent, MultiLineElement* cell, bool header,
                           HTMLAlign align);

    // Set by the owner before Generate.
    bool mTransparent = false;
    int32_t mFontSizeIndex = 2;

private:
    using TagIterator = HTMLDocument::TagList::iterator;

    void LineEnd();
    void AddDisplaySegment(LineSegment* segment, int flags);
    void ClearAccumulatedSegment(int flags);
    void AddNonDisplaySegment(LineSegment* segment, int flags);
    void AddEmptySegment(LineSegment* segment, int flags);
    void StartFreshLine();
    void StartFreshParagraph();
    void EndParagraph();
    void AddLineBreak(int flags);

    void PushFont(const char* face, int size, int color, bool fixed);
    void PopFont();
    void CalcFont();
    int GetFontStyle() const;
    bool GetIsFontMonospace() const;

    void PushAlign(HTMLAlign align, bool force);
    void PopAlign();
    HTMLAlign GetCurAlign() const;
    void AddAlignSegment(HTMLAlign align);

    HTMLTag* GetNextTag();
    bool NextTextContinuesWord() const;
    void FindBody();
    void GenerateBase();
    void RunTags();
    void HandleTag(HTMLTag* tag);
    void HandleBody(HTMLBodyTag* tag);
    void HandleAnchor(HTMLAnchorTag* tag);
    void HandleHorizontalRule(HTMLHorizontalRuleTag* tag);
    void HandleBlock(HTMLTag* tag, HTMLAlign align);
    void HandleHeading(HTMLHeadingTag* tag);
    void HandleList(HTMLListTag* tag);
    void HandleListItem(HTMLListItemTag* tag);
    void HandleImage(HTMLImageTag* tag);
    void HandlePre(HTMLTag* tag);
    void HandleTextTag(HTMLTextTag* tag);
    void HandleFont(HTMLFontTag* tag);
    void HandleCenter(HTMLTag* tag);
    void HandleTable(HTMLTableTag* tag);
    void HandleTableRow(HTMLTableRowTag* tag);
    void HandleTableData(HTMLTableDataTag* tag);
    // True when this generator has no table open; in a cell it then ends the cell.
    bool OutsideOwnTable();
    void HandleInput(HTMLInputTag* tag);
    void HandleOption(HTMLTag* tag);
    void HandleGUIComponent(HTMLGUIComponentTag* tag);
    void ShowComponent(Component* component);
    void HandleModifyFontStyle(HTMLTag* tag, int styleBits);
    void HandleModifyFont(HTMLTag* tag, const char* face, int size, int color, bool fixed);
    // Glues the start of a text to the word before it; returns where the rest begins.
    int HandleBeginGlueWord(const GUIString& text);
    void HandlePreSpace(int c, std::wstring& text);
    SmartPtr<LineSegment> GetTextLineSegment(const std::wstring& text);

    TagIterator mTagListEnd;
    TagIterator mCurTag;
    TagIterator mBodyEnd;
    SmartPtr<Table> mTable;
    SmartPtr<MultiLineElement> mMultiLine;
    Window* mWindow = nullptr;
    LineBuilder mLineBuilder;
    SmartPtr<LineSegment> mGlueSegment;
    bool mLineEmpty = false;
    bool mPrevLineEmpty = false;
    bool mAtWordBreak = false;
    bool mLastWasSpace = false;
    bool mInPre = false;
    int32_t mPreDepth = 0;
    bool mInParagraph = false;
    SmartPtr<MSComboBox> mSelectBox;
    SmartPtr<TableElement> mTableElement;
    HTMLAlign mTableAlign = HTMLAlign_None;
    bool mDone = false;
    bool mInTable = false;
    bool mIsCellGen = false;
    bool mInLink = false;
    SmartPtr<TextLinkParam> mCurLink;
    std::vector<FontInfo> mFontStack;
    SmartPtr<Font> mFont;
    unsigned int mCurColor = 0;
    int32_t mBoldCount = 0;
    int32_t mItalicCount = 0;
    int32_t mUnderlineCount = 0;
    unsigned int mLinkColor = 0;
    unsigned int mALinkColor = 0;
    unsigned int mTextColor = 0;
    std::string mDefaultFace;
    HTMLAlign mBaseAlign = HTMLAlign_Left;
    std::vector<HTMLAlign> mAlignStack;
    int32_t mLeftMargin = 0;
    int32_t mRightMargin = 0;
    int32_t mTopMargin = 0;
    int32_t mBottomMargin = 0;
    int32_t mListDepth = 0;
    // How many tables enclose this generator's cell.
    int32_t mTableDepth = 0;
    // Open TABLE tags that were ignored (too deep, or met inside a table outside any cell): their
    // rows and cells flow into the current flow.
    int32_t mIgnoredTables = 0;
    // A BODY end stopped this generator.
    bool mBodyEndReached = false;
};

} // namespace QORAPI
