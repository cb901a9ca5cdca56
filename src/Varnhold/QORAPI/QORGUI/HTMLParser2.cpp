/*
 * Shows a page file by writing it straight into a TextArea, with no document in between. Parse
 * resets the area and the state, then repeats two steps: GetNextTag reads one tag or text and
 * leaves its type, name, attributes and text in members, and HandleStartTag or HandleEndTag acts
 * on them. Preformatted text is the exception, as GetTextTag writes it while reading. Fonts come
 * from a stack for headings and code plus depth counts for the styles, which CalcFont joins after
 * each change.
 */
#include "HTMLParser2.h"

#include "ImageDecoder.h"
#include "PlatFile.h"
#include "TextArea.h"
#include "TextSegment.h"
#include "Window.h"
#include "WindowManager.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace QORAPI {

namespace {

// The blanks are listed by hand, so the locale has no say and 0xA0 is no blank: a decoded "&nbsp;"
// is not collapsed.
bool IsSpace(const int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Sizes for H1 to H6, found by the distance from Tag_H1, so the six heading types must stay
// consecutive and in this order.
constexpr int kHeadingSizes[] = {21, 18, 15, 12, 9, 6};
// Counts the closing ';' too.
constexpr int kMaxEntityBytes = 20;

// A text includes its ';', because ReadEntity compares the whole of what it read. The result is
// one byte, as text is kept in bytes here.
struct Entity
{
    const char* mText;
    int mByte;
};
constexpr Entity kEntities[] = {
    {"GT;", '>'}, {"LT;", '<'}, {"AMP;", '&'}, {"QUOT;", '"'}, {"NBSP;", 0xA0},
};

} // namespace

HTMLParser2::HTMLParser2(TextArea* const area) : mTextArea(area)
{
    const std::pair<const char*, TagType> names[] = {
        {"A", Tag_A},         {"BR", Tag_BR},     {"P", Tag_P},       {"B", Tag_Bold},
        {"STRONG", Tag_Bold}, {"I", Tag_Italic},  {"EM", Tag_Italic}, {"U", Tag_Underline},
        {"H1", Tag_H1},       {"H2", Tag_H2},     {"H3", Tag_H3},     {"H4", Tag_H4},
        {"H5", Tag_H5},       {"H6", Tag_H6},     {"CODE", Tag_Code}, {"PRE", Tag_Pre},
        {"LI", Tag_LI},       {"BODY", Tag_Body}, {"IMG", Tag_Image},
    };
    for (const auto& [name, type] : names)
        mTagTable[name] = type;
}

HTMLParser2::~HTMLParser2()
{
    CloseFile();
}

// Returns false when there is no area, no path or no file that opens. A null area keeps the one
// given before, and a new one stays for later calls. The file is opened before the area is reset,
// so after a failure the old page is still shown.
bool HTMLParser2::Parse(const char* const path, TextArea* const area)
{
    if (area != nullptr)
        mTextArea = area;
    if (!mTextArea || path == nullptr)
        return false;
    CloseFile();
    mFile = PlatFOpen(path, "r");
    if (mFile == nullptr)
        return false;
    // CloseFile leaves these bytes alone, so bytes left from an earlier page must be dropped here.
    mPushBack.clear();
    const std::string whole = path;
    size_t cut = whole.rfind('\\');
    if (cut == std::string::npos)
        cut = whole.rfind('/');
    // The separator is kept, so an image source can be appended as it is: "docs/page.html" gives
    // "docs/". A path without a separator gives an empty directory.
    mBaseDirectory = cut == std::string::npos ? std::string() : whole.substr(0, cut + 1);

    mTextArea->Reset(false);
    mTextArea->SetLineAlignment(kAlignLeft);
    mTextArea->SetWrapIndent(0);
    const SmartPtr<Font> base = mTextArea->GetFont(FontDescriptor("TimesRoman", 0, 10));
    mCurrentFont = base;
    mFontStack.push_back(base);

    mAtLineStart = false;
    mPendingSpace = false;
    mHeadingDepth = mBoldDepth = mItalicDepth = mUnderlineDepth = 0;
    // Text counts as outside the page until a BODY tag sets mInBody.
    mInLink = mInBody = mInPre = false;
    mLinkTarget.clear();

    // Blanks at the very end produce a round with Tag_None, which HandleStartTag ignores.
    while (!EndOfFile()) {
        GetNextTag();
        if (mEndTag)
            HandleEndTag();
        else
            HandleStartTag();
    }
    CloseFile();
    return true;
}

// --- Reading ---------------------------------------------------------------------------------

int HTMLParser2::GetChar()
{
    if (!mPushBack.empty()) {
        // Through uint8_t, so that bytes above 127 come back positive and none can be taken for
        // the end mark -1.
        const int c = static_cast<uint8_t>(mPushBack.back());
        mPushBack.pop_back();
        return c;
    }
    if (mFile == nullptr)
        return -1;
    const int c = std::fgetc(mFile);
    if (c == EOF)
        return -1;
    // A NUL byte reads as a blank: it neither ends a text nor stops the parse.
    return c == 0 ? ' ' : c;
}

int HTMLParser2::PeekChar()
{
    const int c = GetChar();
    UngetChar(c);
    return c;
}

void HTMLParser2::UngetChar(const int c)
{
    // The end mark is not stored, so PeekChar at the end of the file leaves the buffer empty,
    // which EndOfFile relies on.
    if (c >= 0)
        mPushBack.push_back(static_cast<char>(static_cast<uint8_t>(c)));
}

void HTMLParser2::UngetString(const std::string& s)
{
    // The buffer is a stack: the last byte pushed is read first.
    mPushBack.append(s.rbegin(), s.rend());
}

bool HTMLParser2::EndOfFile()
{
    // Bytes put back are input still to be read, so the file counts only once there are none. The
    // look ahead puts its byte back and loses nothing.
    return mPushBack.empty() && PeekChar() < 0;
}

void HTMLParser2::CloseFile()
{
    if (mFile != nullptr) {
        std::fclose(mFile);
        mFile = nullptr;
    }
}

bool HTMLParser2::SkipWhitespace()
{
    bool skipped = false;
    while (IsSpace(PeekChar())) {
        GetChar();
        skipped = true;
    }
    return skipped;
}

// Reads up to a delimiter, which stays unread. skipWhitespace both passes over leading blanks and
// makes a blank end the word. The result is false when out is empty, which ends the word loop in
// GetTextTag.
bool HTMLParser2::ReadWord(std::string& out, const char* const delimiters,
                           const bool skipWhitespace, const bool discard, const bool clearFirst)
{
    if (clearFirst)
        out.clear();
    if (skipWhitespace)
        SkipWhitespace();
    for (;;) {
        int c = GetChar();
        if (c < 0)
            break;
        // std::strchr would also match a 0 with the end of delimiters, but GetChar turns NUL bytes
        // into blanks, so none arrives here.
        if ((skipWhitespace && IsSpace(c)) || std::strchr(delimiters, c) != nullptr) {
            UngetChar(c);
            break;
        }
        if (c == '&') {
            // Decoded after the delimiter test, so "&lt;" cannot end a word. With -1 the '&' stays
            // as text.
            const int entity = ReadEntity();
            if (entity >= 0)
                c = entity;
        }
        if (!discard)
            out.push_back(static_cast<char>(static_cast<uint8_t>(c)));
    }
    return !out.empty();
}

int HTMLParser2::ReadEntity()
{
    std::string buffer;
    while (static_cast<int>(buffer.size()) < kMaxEntityBytes) {
        const int c = GetChar();
        if (c < 0)
            break;
        buffer.push_back(static_cast<char>(static_cast<uint8_t>(c)));
        if (c == ';')
            break;
    }
    // 20 bytes without a ';' are taken as plain text after a lone '&' and go back to be read
    // again.
    if (static_cast<int>(buffer.size()) == kMaxEntityBytes && buffer.back() != ';') {
        UngetString(buffer);
        return -1;
    }
    if (!buffer.empty() && buffer[0] == '#') {
        buffer.pop_back();
        const int value = std::atoi(buffer.c_str() + 1);
        if (value == 0)
            return -1;
        // One byte is all the text can hold, so larger numbers wrap: 321 gives 65.
        const int byte = value & 0xFF;
        // A value whose low byte is 0 reads as a blank, as a NUL byte of the file does.
        return byte == 0 ? ' ' : byte;
    }
    for (const Entity& entity : kEntities)
        if (StringCompareNoCase(buffer, entity.mText) == 0)
            return entity.mByte;
    // An unknown name goes back with its ';', so it appears in the text just as the page has it.
    UngetString(buffer);
    return -1;
}

// --- Tokens ----------------------------------------------------------------------------------

void HTMLParser2::GetNextTag()
{
    // Reset first, so that reaching the end of the file leaves Tag_None and no earlier tag is
    // handled again.
    mTagType = Tag_None;
    mEndTag = false;
    // In preformatted text blanks belong to the content, so SkipWhitespace must not run.
    const bool skipped = !mInPre && SkipWhitespace();
    const int c = GetChar();
    if (c < 0)
        return;
    if (c == '<') {
        GetActualTag();
        return;
    }
    // In "</b> two" the blank is gone by now; the flag lets GetTextTag put one back in front of
    // "two".
    if (skipped)
        mPendingSpace = true;
    UngetChar(c);
    GetTextTag();
}

void HTMLParser2::GetActualTag()
{
    mAttributes.clear();
    mEndTag = false;
    if (PeekChar() == '/') {
        GetChar();
        mEndTag = true;
    }
    ReadWord(mTagName, ">", true, false, true);
    const auto known = mTagTable.find(mTagName);
    if (known == mTagTable.end()) {
        mTagType = Tag_Unknown;
        // Unknown tags are passed over up to '>'. Both handlers ignore Tag_Unknown, so the text
        // inside such an element is still shown.
        for (int c = GetChar(); c >= 0 && c != '>'; c = GetChar()) {
        }
        return;
    }
    mTagType = known->second;
    while (!EndOfFile() && PeekChar() != '>') {
        std::string name;
        ReadWord(name, ">=", true, false, true);
        // A name without '=' is not stored, so GetParam finds no entry for it.
        if (PeekChar() != '=')
            continue;
        GetChar();
        SkipWhitespace();
        std::string value;
        if (PeekChar() == '"') {
            GetChar();
            ReadWord(value, "\"", false, false, true);
            GetChar();
        } else {
            ReadWord(value, ">", true, false, true);
        }
        // When a name is repeated, the last value stays.
        mAttributes[name] = value;
    }
    GetChar();
}

// Writes a piece of preformatted text, as a link while an A element with HREF is open. After a
// break the flag keeps a following text from starting with a blank and a PRE from breaking the
// line again.
void HTMLParser2::Emit(const std::string& text, const bool lineBreak)
{
    if (mInLink)
        mTextArea->AddLink(GUIString(text), GUIString(mLinkTarget), lineBreak);
    else
        mTextArea->AddSegment(GUIString(text), lineBreak);
    if (lineBreak)
        mAtLineStart = true;
}

void HTMLParser2::GetTextTag()
{
    mTagType = Tag_Text;
    mTagName = "_TEXT";
    mEndTag = false;
    // Preformatted text leaves this empty, as its lines go out here; HandleStartTag then has
    // nothing left to add.
    mText.clear();
    // A blank between two texts is shown unless a line break came between them, so that lines do
    // not start with one.
    const bool leadingSpace = mPendingSpace && !mAtLineStart;
    mPendingSpace = false;
    mAtLineStart = false;

    if (!mInPre) {
        std::string word;
        bool first = true;
        // Joins the words with single blanks, whatever stood between them. "one  two <b>three"
        // gives "one two" with mPendingSpace set by the blank after "two", and the next text then
        // becomes " three".
        while (ReadWord(word, "<", true, false, true)) {
            if (!first || leadingSpace)
                mText.push_back(' ');
            mText += word;
            first = false;
            mPendingSpace = IsSpace(PeekChar());
        }
        if (mText == " ")
            mText.clear();
        return;
    }

    // Preformatted lines are written here, tabs to the next multiple of 8.
    std::string line;
    bool clear = true;
    for (;;) {
        ReadWord(line, "<\n\t", false, false, clear);
        const int c = GetChar();
        if (c == '\t') {
            // Adds at least one blank: "ab" grows to 8 characters, and a line of 8 already grows
            // to 16. With clear off, the next ReadWord continues the same line.
            do
                line.push_back(' ');
            while (line.size() % 8 != 0);
            clear = false;
            continue;
        }
        clear = true;
        if (c == '<') {
            // The tag is left for GetNextTag, and the line goes out without a break so that the
            // text after the tag continues it.
            UngetChar(c);
            Emit(line, false);
            return;
        }
        // Files with CR LF line ends leave the CR at the end of the line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        Emit(line, true);
        if (c < 0)
            return;
    }
}

// --- Output ----------------------------------------------------------------------------------

const std::string* HTMLParser2::GetParam(const char* const name) const
{
    // The pointer leads into mAttributes and holds until GetActualTag clears them for the next
    // tag.
    const auto found = mAttributes.find(name);
    return found != mAttributes.end() ? &found->second : nullptr;
}

void HTMLParser2::DoLineBreak()
{
    mAtLineStart = true;
    mTextArea->LineBreak(10);
}

void HTMLParser2::PushFont(Font* const font)
{
    if (font == nullptr)
        return;
    mCurrentFont = font;
    // The stack entry holds its own reference, so the font lives as long as it is stacked.
    mFontStack.emplace_back(font);
}

void HTMLParser2::PopFont()
{
    // The bottom entry (the page's base font) stays: an unmatched end tag cannot go below it.
    if (mFontStack.size() < 2)
        return;
    mFontStack.pop_back();
    mCurrentFont = mFontStack.back();
}

// Rebuilds the current font from its descriptor with the style bits the open tags ask for: 1 bold,
// 2 italic, 4 underlined. The stack is not changed. After "<b><code>x</code>" PopFont brings back
// the earlier font, and this makes it bold again because mBoldDepth is still 1.
void HTMLParser2::CalcFont()
{
    FontDescriptor descriptor = mCurrentFont ? mCurrentFont->GetDescriptor() : FontDescriptor();
    if (mBoldDepth > 0 || mHeadingDepth > 0) {
        descriptor.mStyle |= 1;
    } else {
        descriptor.mStyle &= ~1;
        // An end tag without a start tag drives a count below zero. Back at 0, the next start tag
        // counts to 1 and takes effect.
        mBoldDepth = mHeadingDepth = 0;
    }
    if (mItalicDepth > 0) {
        descriptor.mStyle |= 2;
    } else {
        descriptor.mStyle &= ~2;
        mItalicDepth = 0;
    }
    if (mUnderlineDepth > 0) {
        descriptor.mStyle |= 4;
    } else {
        descriptor.mStyle &= ~4;
        mUnderlineDepth = 0;
    }
    const SmartPtr<Font> font = mTextArea->GetFont(descriptor);
    if (!font)
        return;
    mCurrentFont = font;
    mTextArea->SetFont(font.get());
}

// Without ALIGN the alignment stays as it is; a value other than CENTER or RIGHT means left.
void HTMLParser2::CheckAlignment()
{
    const std::string* const align = GetParam("ALIGN");
    if (align == nullptr)
        return;
    if (StringCompareNoCase(*align, "CENTER") == 0)
        mTextArea->SetLineAlignment(kAlignCenter);
    else if (StringCompareNoCase(*align, "RIGHT") == 0)
        mTextArea->SetLineAlignment(kAlignRight);
    else
        mTextArea->SetLineAlignment(kAlignLeft);
}

// Any failure returns false and leaves the area unchanged; the page simply goes on without the
// picture.
bool HTMLParser2::HandleImage()
{
    const std::string* const source = GetParam("SRC");
    if (source == nullptr)
        return false;
    const size_t dot = source->rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = source->substr(dot + 1);
    const char* kind = nullptr;
    // kind ends up as the spelling in this list, so "PHOTO.JPG" looks for the decoder under "jpg".
    for (const char* known : {"jpg", "jpeg", "png", "gif"})
        if (StringCompareNoCase(extension, known) == 0)
            kind = known;
    if (kind == nullptr)
        return false;
    Window* const window = mTextArea->GetRoot();
    if (window == nullptr || window->GetWindowManager() == nullptr)
        return false;
    // The decoder of the format from the window manager's registry (a fresh one of its kind).
    ImageDecoder* const registered = window->GetWindowManager()->GetDecoder().FindDecoder(kind);
    if (registered == nullptr)
        return false;
    // The copy belongs to this call and goes when it returns; the registered decoder is neither
    // used for decoding nor deleted here.
    const std::unique_ptr<ImageDecoder> decoder(registered->Duplicate());
    if (!decoder)
        return false;
    const std::string path = mBaseDirectory + *source;
    const SmartPtr<NativeImage> image =
        decoder->Decode(window->mDisplayContext.get(), path.c_str());
    if (!image)
        return false;
    mTextArea->AddImage(image.get(), GUIString(), false);
    return true;
}

// Meant for the three style types; any other type would get the underline count.
int32_t* HTMLParser2::StyleDepth(const TagType type)
{
    return type == Tag_Bold ? &mBoldDepth : type == Tag_Italic ? &mItalicDepth : &mUnderlineDepth;
}

void HTMLParser2::HandleStartTag()
{
    switch (mTagType) {
    case Tag_Text:
        if (mText.empty() || !mInBody)
            return;
        if (!mInLink) {
            mTextArea->AddSegment(GUIString(mText), false);
        } else if (IsSpace(static_cast<uint8_t>(mText[0]))) {
            // The space before a link is not part of it.
            mTextArea->AddSegment(GUIString(" "), false);
            // The rest is not empty, because GetTextTag already dropped a text that is a single
            // blank.
            mTextArea->AddLink(GUIString(mText.substr(1)), GUIString(mLinkTarget), false);
        } else {
            mTextArea->AddLink(GUIString(mText), GUIString(mLinkTarget), false);
        }
        return;
    case Tag_A:
        // HREF wins when a tag has both attributes, and NAME then sets no anchor.
        if (const std::string* const href = GetParam("HREF")) {
            mInLink = true;
            mLinkTarget = *href;
        } else if (const std::string* const name = GetParam("NAME")) {
            mTextArea->AddSegment(new TextAnchorInstruction(GUIString(*name)));
        }
        return;
    case Tag_BR: DoLineBreak(); return;
    case Tag_P:
        DoLineBreak();
        DoLineBreak();
        return;
    case Tag_Bold:
    case Tag_Italic:
    case Tag_Underline:
        ++*StyleDepth(mTagType);
        CalcFont();
        return;
    case Tag_H1:
    case Tag_H2:
    case Tag_H3:
    case Tag_H4:
    case Tag_H5:
    case Tag_H6: {
        ++mHeadingDepth;
        DoLineBreak();
        DoLineBreak();
        CheckAlignment();
        const int size = kHeadingSizes[mTagType - Tag_H1];
        // The font returned by GetFont lasts to the end of this statement, by which time PushFont
        // has taken its own reference.
        PushFont(mTextArea->GetFont(FontDescriptor("TimesRoman", 1, size)).get());
        CalcFont();
        return;
    }
    case Tag_Pre:
        if (!mAtLineStart)
            DoLineBreak();
        mInPre = true;
        // PRE takes its font from the CODE case, so each of the two pushes one font and its end
        // tag pops one.
        [[fallthrough]];
    case Tag_Code: {
        FontDescriptor descriptor =
            mCurrentFont ? mCurrentFont->GetDescriptor() : FontDescriptor("Courier", 0, 10);
        // Only the face changes: code inside an H1 keeps the size 21.
        descriptor.mFace = "Courier";
        PushFont(mTextArea->GetFont(descriptor).get());
        CalcFont();
        return;
    }
    case Tag_LI: {
        DoLineBreak();
        TextWidthInstruction* const pad = new TextWidthInstruction();
        pad->mTargetWidth = 50;
        mTextArea->AddSegment(pad);
        return;
    }
    case Tag_Body: mInBody = true; return;
    case Tag_Image: HandleImage(); return;
    default: return;
    }
}

void HTMLParser2::HandleEndTag()
{
    switch (mTagType) {
    case Tag_A: mInLink = false; return;
    case Tag_Bold:
    case Tag_Italic:
    case Tag_Underline:
        // The count may drop below zero here; CalcFont puts it right.
        --*StyleDepth(mTagType);
        CalcFont();
        return;
    case Tag_H1:
    case Tag_H2:
    case Tag_H3:
    case Tag_H4:
    case Tag_H5:
    case Tag_H6:
        // Lowered before CalcFont runs, or the text after the heading would stay bold. The level
        // is not compared, so any heading end tag closes the last font pushed.
        --mHeadingDepth;
        if (mFontStack.empty())
            return;
        PopFont();
        CalcFont();
        DoLineBreak();
        DoLineBreak();
        mTextArea->SetLineAlignment(kAlignLeft);
        return;
    case Tag_Code:
        if (mFontStack.empty())
            return;
        PopFont();
        CalcFont();
        return;
    case Tag_Pre:
        if (!mFontStack.empty()) {
            PopFont();
            CalcFont();
        }
        mInPre = false;
        return;
    case Tag_Body: mInBody = false; return;
    // End tags such as those of P and LI change nothing, as their start tags opened no state.
    default: return;
    }
}

} // namespace QORAPI
