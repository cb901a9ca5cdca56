#include "HTMLTagDump.h"

#include <cstdio>

namespace QORAPI {

namespace {

const char* const kTypeNames[] = {
    "Unknown",      "Anchor",      "LineBreak",     "HorizontalRule", "Paragraph",
    "Div",          "Bold",        "Italic",        "Underline",      "Heading1",
    "Heading2",     "Heading3",    "Heading4",      "Heading5",       "Heading6",
    "Code",         "OrderedList", "UnorderedList", "ListItem",       "Body",
    "Image",        "Pre",         "Text",          "Font",           "BaseFont",
    "Center",       "Table",       "TableRow",      "TableData",      "TableHeader",
    "Small",        "Big",         "NoBreak",       "Input",          "Select",
    "Option",       "ImageMap",    "Area",          "Script",         "Style",
    "GUIComponent",
};

std::string Field(const char* name, const long long value)
{
    char text[64];
    std::snprintf(text, sizeof text, " %s=%lld", name, value);
    return text;
}

std::string Color(const char* name, const int value)
{
    char text[64];
    if (value < 0)
        std::snprintf(text, sizeof text, " %s=-1", name);
    else
        std::snprintf(text, sizeof text, " %s=#%06X", name, static_cast<unsigned>(value));
    return text;
}

std::string Text(const char* name, const GUIString& value)
{
    return std::string(" ") + name + "=\"" + EscapeHTMLText(value) + "\"";
}

std::string Fields(const HTMLTag& tag)
{
    switch (tag.mType) {
    case HTMLTagType_Text: return Text("text", static_cast<const HTMLTextTag&>(tag).mText);
    case HTMLTagType_Body: {
        const auto& t = static_cast<const HTMLBodyTag&>(tag);
        return Color("bgcolor", t.mBGColor) + Color("text", t.mTextColor) +
               Color("link", t.mLinkColor) + Color("alink", t.mALinkColor) +
               Text("background", t.mBackground) + Field("margins", t.mLeftMargin) + "," +
               std::to_string(t.mRightMargin) + "," + std::to_string(t.mTopMargin) + "," +
               std::to_string(t.mBottomMargin);
    }
    case HTMLTagType_Anchor: {
        const auto& t = static_cast<const HTMLAnchorTag&>(tag);
        return Text("href", t.mHRef) + Text("name", t.mName) + Field("browser", t.mOpenInBrowser);
    }
    case HTMLTagType_LineBreak: {
        const auto& t = static_cast<const HTMLLineBreakTag&>(tag);
        return Field("clearleft", t.mClearLeft) + Field("clearright", t.mClearRight);
    }
    case HTMLTagType_HorizontalRule: {
        const auto& t = static_cast<const HTMLHorizontalRuleTag&>(tag);
        return Field("size", t.mSize) + Field("width", t.mWidth) + Field("noshade", t.mNoShade) +
               Field("align", t.mAlign);
    }
    case HTMLTagType_Paragraph:
    case HTMLTagType_Div: return Field("align", static_cast<const HTMLBlockTag&>(tag).mAlign);
    case HTMLTagType_Heading1:
    case HTMLTagType_Heading2:
    case HTMLTagType_Heading3:
    case HTMLTagType_Heading4:
    case HTMLTagType_Heading5:
    case HTMLTagType_Heading6:
        return Field("align", static_cast<const HTMLHeadingTag&>(tag).mAlign);
    case HTMLTagType_Font:
    case HTMLTagType_BaseFont: {
        const auto& t = static_cast<const HTMLFontTag&>(tag);
        return Text("face", t.mFace) + Field("size", t.mSize) + Color("color", t.mColor);
    }
    case HTMLTagType_ImageMap: return Text("name", static_cast<const HTMLImageMapTag&>(tag).mName);
    case HTMLTagType_Area: {
        const auto& t = static_cast<const HTMLAreaTag&>(tag);
        return Text("href", t.mHRef) + Field("rect", t.mLeft) + "," + std::to_string(t.mTop) + "," +
               std::to_string(t.mRight) + "," + std::to_string(t.mBottom) +
               Field("valid", t.mValid) + Field("browser", t.mOpenInBrowser);
    }
    case HTMLTagType_Image: {
        const auto& t = static_cast<const HTMLImageTag&>(tag);
        return Text("src", t.mSrc) + Text("map", t.mMapName) + Field("align", t.mAlign) +
               Field("hspace", t.mHSpace) + Field("vspace", t.mVSpace) + Field("width", t.mWidth) +
               Field("height", t.mHeight) + Field("border", t.mBorder);
    }
    case HTMLTagType_Input:
    case HTMLTagType_Select: {
        const auto& t = static_cast<const HTMLInputTag&>(tag);
        return Field("kind", t.mInputType) + Text("value", t.mValue) + Text("src", t.mSrc) +
               Field("size", t.mSize) + Field("maxlength", t.mMaxLength) +
               Field("readonly", t.mReadOnly);
    }
    case HTMLTagType_OrderedList:
    case HTMLTagType_UnorderedList: {
        const auto& t = static_cast<const HTMLListTag&>(tag);
        return Field("style", t.mListStyle) + Field("start", t.mStart);
    }
    case HTMLTagType_ListItem: {
        const auto& t = static_cast<const HTMLListItemTag&>(tag);
        return Field("style", t.mListStyle) + Text("label", t.mLabel);
    }
    case HTMLTagType_Table: {
        const auto& t = static_cast<const HTMLTableTag&>(tag);
        return Field("spacing", t.mCellSpacing) + Field("padding", t.mCellPadding) +
               Field("border", t.mBorder) + Color("bgcolor", t.mBGColor) +
               Field("width", t.mWidth) + Field("align", t.mAlign);
    }
    case HTMLTagType_TableRow: {
        const auto& t = static_cast<const HTMLTableRowTag&>(tag);
        return Color("bgcolor", t.mBGColor) + Field("halign", t.mHAlign) +
               Field("valign", t.mVAlign);
    }
    case HTMLTagType_TableData:
    case HTMLTagType_TableHeader: {
        const auto& t = static_cast<const HTMLTableDataTag&>(tag);
        return Field("nowrap", t.mNoWrap) + Color("bgcolor", t.mBGColor) +
               Field("rowspan", t.mRowSpan) + Field("colspan", t.mColSpan) +
               Field("width", t.mWidth) + Field("height", t.mHeight) + Field("halign", t.mHAlign) +
               Field("valign", t.mVAlign);
    }
    default: return std::string();
    }
}

} // namespace

const char* GetHTMLTagTypeName(const HTMLTagType type)
{
    const int n = static_cast<int>(sizeof kTypeNames / sizeof kTypeNames[0]);
    return type > 0 && type < n ? kTypeNames[type] : kTypeNames[0];
}

std::string EscapeHTMLText(const GUIString& text)
{
    std::string out;
    for (int i = 0; i < text.length(); ++i) {
        const uint32_t c = text.at(i);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7E) {
            char code[24];
            std::snprintf(code, sizeof code, "\\u{%X}", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string DumpHTMLTag(const HTMLTag& tag)
{
    const char* kind = tag.mType == HTMLTagType_Text ? "TEXT" : (tag.IsEnd() ? "END" : "START");
    char head[96];
    std::snprintf(head, sizeof head, "%s %s(%d) f=%u l=%d", kind, GetHTMLTagTypeName(tag.mType),
                  static_cast<int>(tag.mType), static_cast<unsigned>(tag.mFlags), tag.mLineNum);
    // End tags read no attributes: their fields are the constructor's and say nothing.
    return tag.IsEnd() ? std::string(head) : head + Fields(tag);
}

std::string DumpHTMLDocument(const HTMLDocument& document)
{
    std::string out;
    for (const SmartPtr<HTMLTag>& tag : document.mTags)
        out += DumpHTMLTag(*tag) + "\n";
    return out;
}

} // namespace QORAPI
