// A one-pass reader of a small subset of HTML from a local file straight into a TextArea: text,
// links, anchors, JPEG, PNG and GIF pictures, line breaks, line alignment and font changes. It
// builds no document tree; its formatting is a font stack with bold, italic and underline
// depths. Tags: A, BR, P, B, STRONG, I, EM, U, H1 to H6, CODE, PRE, LI, BODY and IMG; every
// other tag is skipped with its attributes. Entities: &gt; &lt; &amp; &quot; &nbsp; and &#n;.
#pragma once

#include "Font.h"
#include "RefCount.h"
#include "StringUtil.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace QORAPI {

class TextArea;

class HTMLParser2
{
public:
    enum TagType : int32_t
    {
        Tag_None = 0,
        Tag_Unknown,
        Tag_Text,
        Tag_A,
        Tag_BR,
        Tag_P,
        Tag_Bold,
        Tag_Italic,
        Tag_Underline,
        Tag_H1,
        Tag_H2,
        Tag_H3,
        Tag_H4,
        Tag_H5,
        Tag_H6,
        Tag_Code,
        Tag_Pre,
        Tag_LI,
        Tag_Body,
        Tag_Image,
    };

    explicit HTMLParser2(TextArea* area = nullptr);
    ~HTMLParser2();
    HTMLParser2(const HTMLParser2&) = delete;
    HTMLParser2& operator=(const HTMLParser2&) = delete;

    // Parses the file into the area (or the parser's own area when null); false when there is no
    // area or the file does not open, and the area is then untouched.
    bool Parse(const char* path, TextArea* area = nullptr);

    // Tokens.
    void GetNextTag();
    void GetActualTag();
    void GetTextTag();
    void HandleStartTag();
    void HandleEndTag();

    // Reading.
    bool ReadWord(std::string& out, const char* delimiters, bool skipWhitespace, bool discard,
                  bool clearFirst);
    int ReadEntity();
    bool SkipWhitespace();
    int PeekChar();
    int GetChar();
    void UngetChar(int c);
    void UngetString(const std::string& s);
    bool EndOfFile();
    void CloseFile();

    // Output.
    void CalcFont();
    const std::string* GetParam(const char* name) const;
    void CheckAlignment();
    void DoLineBreak();
    bool HandleImage();

    // The current token.
    std::string mTagName;
    TagType mTagType = Tag_None;
    bool mEndTag = false;
    std::map<std::string, std::string, StringLessNoCase> mAttributes;
    std::string mText;

private:
    void PushFont(Font* font);
    void PopFont();
    void Emit(const std::string& text, bool lineBreak);
    // The depth counter of B, I or U.
    int32_t* StyleDepth(TagType type);

    SmartPtr<TextArea> mTextArea;
    FILE* mFile = nullptr;
    std::string mPushBack;
    std::string mBaseDirectory;
    std::string mLinkTarget;
    bool mAtLineStart = false;
    bool mPendingSpace = false;
    std::map<std::string, TagType, StringLessNoCase> mTagTable;
    int32_t mHeadingDepth = 0;
    int32_t mBoldDepth = 0;
    int32_t mItalicDepth = 0;
    int32_t mUnderlineDepth = 0;
    bool mInLink = false;
    bool mInBody = false;
    bool mInPre = false;
    std::vector<SmartPtr<Font>> mFontStack;
    SmartPtr<Font> mCurrentFont;
};

} // namespace QORAPI
