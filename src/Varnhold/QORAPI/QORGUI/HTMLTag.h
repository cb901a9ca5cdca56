// The element objects of a parsed HTML page and the attribute reader that fills them: one object
// per start tag, end tag and text run, each reading its attributes into typed fields with fixed
// defaults. An end tag is an object of its start tag's class with HTMLTagFlag_End set.
#pragma once

#include "Animation.h"
#include "Component.h"
#include "GUIString.h"
#include "Image.h"
#include "ImageMap.h"

#include <cstdint>
#include <map>
#include <string>

namespace QORAPI {

enum HTMLTagType : int32_t
{
    HTMLTagType_Anchor = 1,
    HTMLTagType_LineBreak = 2,
    HTMLTagType_HorizontalRule = 3,
    HTMLTagType_Paragraph = 4,
    HTMLTagType_Div = 5,
    HTMLTagType_Bold = 6,
    HTMLTagType_Italic = 7,
    HTMLTagType_Underline = 8,
    HTMLTagType_Heading1 = 9,
    HTMLTagType_Heading2 = 10,
    HTMLTagType_Heading3 = 11,
    HTMLTagType_Heading4 = 12,
    HTMLTagType_Heading5 = 13,
    HTMLTagType_Heading6 = 14,
    HTMLTagType_Code = 15,
    HTMLTagType_OrderedList = 16,
    HTMLTagType_UnorderedList = 17,
    HTMLTagType_ListItem = 18,
    HTMLTagType_Body = 19,
    HTMLTagType_Image = 20,
    HTMLTagType_Pre = 21,
    HTMLTagType_Text = 22,
    HTMLTagType_Font = 23,
    HTMLTagType_BaseFont = 24,
    HTMLTagType_Center = 25,
    HTMLTagType_Table = 26,
    HTMLTagType_TableRow = 27,
    HTMLTagType_TableData = 28,
    HTMLTagType_TableHeader = 29,
    HTMLTagType_Small = 30,
    HTMLTagType_Big = 31,
    HTMLTagType_NoBreak = 32,
    HTMLTagType_Input = 33,
    HTMLTagType_Select = 34,
    HTMLTagType_Option = 35,
    HTMLTagType_ImageMap = 36,
    HTMLTagType_Area = 37,
    HTMLTagType_Script = 38,
    HTMLTagType_Style = 39,
    // Made by programs, never by the parser: a live component shown inline.
    HTMLTagType_GUIComponent = 40,
};

enum : unsigned short
{
    HTMLTagFlag_Break = 1,
    HTMLTagFlag_Block = 2,
    HTMLTagFlag_End = 4,
    HTMLTagFlag_Skip = 8,
};

enum HTMLAlign : int32_t
{
    HTMLAlign_Left = 0,
    HTMLAlign_Center = 1,
    HTMLAlign_Right = 2,
    HTMLAlign_Top = 3,
    HTMLAlign_Middle = 4,
    HTMLAlign_Bottom = 5,
    HTMLAlign_None = 6,
};

enum HTMLInputType : int32_t
{
    HTMLInputType_None = 0,
    HTMLInputType_Button = 1,
    HTMLInputType_Submit = 2,
    HTMLInputType_Reset = 3,
    HTMLInputType_Radio = 4,
    HTMLInputType_Checkbox = 5,
    HTMLInputType_Hidden = 7,
    HTMLInputType_Image = 8,
    HTMLInputType_Select = 9,
    HTMLInputType_Password = 10,
    HTMLInputType_Text = 11,
};

enum HTMLListStyle : int32_t
{
    HTMLListStyle_Auto = 0,
    HTMLListStyle_Disc = 1,
    HTMLListStyle_Circle = 2,
    HTMLListStyle_Square = 3,
    HTMLListStyle_Decimal = 4,
    HTMLListStyle_LowerAlpha = 5,
    HTMLListStyle_UpperAlpha = 6,
    HTMLListStyle_LowerRoman = 7,
    HTMLListStyle_UpperRoman = 8,
};

// Bounds the tags put on what a page may ask of the layout.
constexpr int kHTMLMaxColSpan = 1000;
constexpr int kHTMLMaxRowSpan = 65534;
constexpr int kHTMLMaxSpacing = 100;
constexpr int kHTMLMaxLength = 16384;
constexpr int kHTMLMaxSize = 1000;

// The value of a hexadecimal digit character (either case), -1 for any other character.
int HexDigit(uint32_t c);

// Names compared by their 8-bit forms without regard to ASCII letter case.
struct GUIStringLessNoCase
{
    bool operator()(const GUIString& a, const GUIString& b) const;
};

// The attributes of one tag; each name once, a later value replacing an earlier one.
class HTMLTagAttributes
{
public:
    void Clear() { mAttributes.clear(); }
    void AddAttribute(const GUIString& name, const GUIString& value);
    const GUIString* GetAttribute(const GUIString& name) const;
    void GetAttribute(const GUIString& name, GUIString& value) const;
    // The value's leading decimal number (sign allowed, saturated to the 32-bit range) into
    // value; false, value untouched, when absent or not a number.
    bool GetIntParam(const GUIString& name, int& value) const;
    // Pixels as positive, p percent as -p, 0 when absent, empty or not a number.
    int GetAbsOrPercentParam(const GUIString& name) const;
    // 0xRRGGBB, or -1 when absent, empty or malformed.
    int GetColor(const GUIString& name) const;
    HTMLAlign GetBlockAlign(const GUIString& name, HTMLAlign def) const;
    HTMLAlign GetStandardHAlign(const GUIString& name, HTMLAlign def) const;
    HTMLAlign GetTableDataHAlign(const GUIString& name, HTMLAlign def) const;
    HTMLAlign GetTableDataVAlign(const GUIString& name, HTMLAlign def) const;
    // Whether the attribute is present and equals the keyword without regard to case.
    bool Is(const GUIString& name, const char* keyword) const;

    std::map<GUIString, GUIString, GUIStringLessNoCase> mAttributes;
};

// The value of a colour name (without regard to case), or -1.
int LookUpHTMLColor(const GUIString& name);

class HTMLTag : public RefCount
{
public:
    HTMLTag(HTMLTagType type, unsigned short flags) : mType(type), mFlags(flags) {}
    ~HTMLTag() override;

    virtual void ParseAttributes(HTMLTagAttributes& attributes);

    bool IsEnd() const { return (mFlags & HTMLTagFlag_End) != 0; }

    HTMLTagType mType;
    unsigned short mFlags;
    int32_t mLineNum = 0;
};

// A component that a program places among a page's tags (a control of its own or a picture it
// keeps live); the display shows it inline where the tag stands.
class HTMLGUIComponentTag : public HTMLTag
{
public:
    explicit HTMLGUIComponentTag(Component* component)
        : HTMLTag(HTMLTagType_GUIComponent, 0), mComponent(component)
    {}

    SmartPtr<Component> mComponent;
};

class HTMLTextTag : public HTMLTag
{
public:
    HTMLTextTag() : HTMLTag(HTMLTagType_Text, 0) {}
    explicit HTMLTextTag(const GUIString& text) : HTMLTag(HTMLTagType_Text, 0), mText(text) {}

    GUIString mText;
};

class HTMLBodyTag : public HTMLTag
{
public:
    HTMLBodyTag() : HTMLTag(HTMLTagType_Body, 0) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    int32_t mBGColor = -1;
    int32_t mTextColor = -1;
    int32_t mLinkColor = -1;
    int32_t mALinkColor = -1;
    GUIString mBackground;
    int32_t mLeftMargin = 10;
    int32_t mRightMargin = 10;
    int32_t mTopMargin = 15;
    int32_t mBottomMargin = 15;
    SmartPtr<Image> mBackgroundImage;
};

class HTMLAnchorTag : public HTMLTag
{
public:
    HTMLAnchorTag() : HTMLTag(HTMLTagType_Anchor, 0) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    GUIString mHRef;
    GUIString mName;
    bool mOpenInBrowser = false;
};

class HTMLLineBreakTag : public HTMLTag
{
public:
    HTMLLineBreakTag() : HTMLTag(HTMLTagType_LineBreak, HTMLTagFlag_Break) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    bool mClearLeft = false;
    bool mClearRight = false;
};

class HTMLHorizontalRuleTag : public HTMLTag
{
public:
    HTMLHorizontalRuleTag() : HTMLTag(HTMLTagType_HorizontalRule, HTMLTagFlag_Break) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    int32_t mSize = 0;
    int32_t mWidth = 0;
    bool mNoShade = false;
    HTMLAlign mAlign = HTMLAlign_Center;
};

class HTMLBlockTag : public HTMLTag
{
public:
    explicit HTMLBlockTag(HTMLTagType type) : HTMLTag(type, HTMLTagFlag_Block) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    HTMLAlign mAlign = HTMLAlign_None;
};

class HTMLHeadingTag : public HTMLTag
{
public:
    explicit HTMLHeadingTag(HTMLTagType type) : HTMLTag(type, HTMLTagFlag_Block) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    HTMLAlign mAlign = HTMLAlign_None;
};

class HTMLFontTag : public HTMLTag
{
public:
    explicit HTMLFontTag(HTMLTagType type) : HTMLTag(type, 0) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    GUIString mFace;
    int32_t mSize = 0;
    int32_t mColor = -1;
};

class HTMLImageMapTag : public HTMLTag
{
public:
    HTMLImageMapTag() : HTMLTag(HTMLTagType_ImageMap, 0) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    GUIString mName;
};

class HTMLAreaTag : public HTMLTag
{
public:
    HTMLAreaTag() : HTMLTag(HTMLTagType_Area, 0) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    GUIString mHRef;
    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mRight = 0;
    int32_t mBottom = 0;
    bool mValid = false;
    bool mOpenInBrowser = false;
};

class HTMLImageTag : public HTMLTag
{
public:
    HTMLImageTag() : HTMLTag(HTMLTagType_Image, 0) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    GUIString mSrc;
    GUIString mMapName;
    SmartPtr<ImageMap> mImageMap;
    SmartPtr<Image> mImage;
    SmartPtr<Animation> mAnimation;
    HTMLAlign mAlign = HTMLAlign_None;
    int32_t mHSpace = 0;
    int32_t mVSpace = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mBorder = -1;
};

class HTMLInputTag : public HTMLTag
{
public:
    explicit HTMLInputTag(HTMLInputType kind) : HTMLTag(HTMLTagType_Input, 0), mInputType(kind) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    HTMLInputType mInputType;
    GUIString mValue;
    GUIString mSrc;
    SmartPtr<Image> mImage;
    int32_t mSize = 0;
    int32_t mMaxLength = 0;
    bool mReadOnly = false;
};

class HTMLListTag : public HTMLTag
{
public:
    explicit HTMLListTag(HTMLTagType type)
        : HTMLTag(type, HTMLTagFlag_Block),
          mListStyle(type == HTMLTagType_OrderedList ? HTMLListStyle_Decimal : HTMLListStyle_Auto)
    {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    HTMLListStyle mListStyle;
    int32_t mStart = 1;
};

class HTMLListItemTag : public HTMLTag
{
public:
    HTMLListItemTag() : HTMLTag(HTMLTagType_ListItem, HTMLTagFlag_Block) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    GUIString mLabel;
    HTMLListStyle mListStyle = HTMLListStyle_Disc;
};

class HTMLTableTag : public HTMLTag
{
public:
    HTMLTableTag() : HTMLTag(HTMLTagType_Table, HTMLTagFlag_Block) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    int32_t mCellSpacing = 2;
    int32_t mCellPadding = 1;
    int32_t mBorder = 0;
    int32_t mBGColor = -1;
    int32_t mWidth = 0;
    HTMLAlign mAlign = HTMLAlign_None;
};

class HTMLTableRowTag : public HTMLTag
{
public:
    HTMLTableRowTag() : HTMLTag(HTMLTagType_TableRow, HTMLTagFlag_Block) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    int32_t mBGColor = -1;
    HTMLAlign mHAlign = HTMLAlign_Left;
    HTMLAlign mVAlign = HTMLAlign_Middle;
};

class HTMLTableDataTag : public HTMLTag
{
public:
    explicit HTMLTableDataTag(HTMLTagType type) : HTMLTag(type, HTMLTagFlag_Block) {}
    void ParseAttributes(HTMLTagAttributes& attributes) override;

    bool mNoWrap = false;
    int32_t mBGColor = -1;
    int32_t mRowSpan = 1;
    int32_t mColSpan = 1;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    HTMLAlign mHAlign = HTMLAlign_Left;
    HTMLAlign mVAlign = HTMLAlign_None;
};

} // namespace QORAPI
