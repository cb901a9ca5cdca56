// The HTML subset parser over pages the tests write (pictures from the data root's generator),
// read into a text area in a window: the segments each page gives, as a list of short texts.
#include "HTMLParser2.h"

#include "ControlScene.h"
#include "QORCommon/QORTestFolder.h"
#include "TextArea.h"
#include "TextSegment.h"
#include "VHGUIFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

// Gives a font as "[face style size]", so Arial, style 0, size 12 reads "[Arial 0 12]". A null
// font gives an empty string, and a run without a font then prints with no brackets at all.
std::string FontText(const Font* const font)
{
    if (font == nullptr)
        return "";
    const FontDescriptor& d = font->GetDescriptor();
    return "[" + d.mFace + " " + std::to_string(d.mStyle) + " " + std::to_string(d.mSize) + "]";
}

// One short text a segment: "text 'a b'[TimesRoman 0 10]", "link 'x'>target", "br",
// "align 1", "anchor x", "width 50", "image 9x9"; a text segment that ends its line adds " |".
std::vector<std::string> Describe(const TextArea& area)
{
    std::vector<std::string> out;
    for (const SmartPtr<TextSegmentBase>& segment : area.mSegments) {
        std::string text;
        // The first cast that succeeds names the segment, so the order of the branches is part of
        // the format. A link is asked for before a plain run and prints its target in place of its
        // font.
        if (auto* const link = dynamic_cast<TextLink*>(segment.get()))
            text = "link '" + link->mText.GetString() + "'>" + link->mLinkParam.GetString();
        else if (auto* const run = dynamic_cast<TextSegment*>(segment.get()))
            text = "text '" + run->mText.GetString() + "'" + FontText(run->mFont.get());
        else if (auto* const image = dynamic_cast<TextImage*>(segment.get()))
            text = "image " + std::to_string(image->mImage->GetWidth()) + "x" +
                   std::to_string(image->mImage->GetHeight());
        else if (auto* const align = dynamic_cast<TextAlignInstruction*>(segment.get()))
            text = "align " + std::to_string(align->mAlign);
        else if (auto* const anchor = dynamic_cast<TextAnchorInstruction*>(segment.get()))
            text = "anchor " + anchor->mName.GetString();
        else if (auto* const width = dynamic_cast<TextWidthInstruction*>(segment.get()))
            text = "width " + std::to_string(width->mTargetWidth);
        else if (segment->mLineBreak) {
            // A segment of none of the types above that carries the line break flag is a bare
            // break. Without the continue it would also reach the push below and add a second
            // entry, " |".
            out.push_back("br");
            continue;
        }
        if (segment->mLineBreak)
            text += " |";
        // A segment that matched no branch and ends no line is still pushed, as an empty string,
        // so an unexpected kind shows up as a mismatch and is not lost.
        out.push_back(text);
    }
    return out;
}

// A text area filling a window, and a folder for the pages and their pictures.
struct SubsetScene : ControlScene
{
    SubsetScene() : mArea(new TextArea())
    {
        // The folder has to exist before the pictures are written, since an ofstream creates a
        // file but not its directory.
        std::filesystem::create_directories(mFolder.Native("pics"));
        mWindow->AddComponent(mArea.get());
        mArea->SetPosSize(0, 0, 400, 300);
        // This is the font that text keeps until a page first changes it; the expected lists call
        // it own.
        mArea->SetFont(mArea->GetFont(FontDescriptor("Arial", 0, 12)).get());
        for (const char* picture : {"png-plain.png", "jpeg-colour.jpg", "browser-red.bmp"}) {
            const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes(picture);
            // Each stream is a temporary that closes at the end of its statement, so the picture
            // is complete on disk before a page asks for it.
            std::ofstream(mFolder.Native(std::string("pics/") + picture), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
    }
    // Writes the page, parses it into the shared area and describes the result. A failed parse is
    // reported but the description is still returned. The page stays on disk as page.htm, which
    // lets a test parse it again.
    std::vector<std::string> Parse(const std::string& html)
    {
        // Binary mode keeps newlines and a NUL byte as the test gave them, and the temporary
        // stream is flushed and closed before the parser opens the file.
        std::ofstream(mFolder.Native("page.htm"), std::ios::binary) << html;
        HTMLParser2 parser;
        EXPECT_TRUE(parser.Parse(mFolder.Game("page.htm").c_str(), mArea.get()));
        return Describe(*mArea);
    }

    QORTest::TestFolder mFolder;
    SmartPtr<TextArea> mArea;
};

// The base font that text goes back to once a tag has changed the font. The middle number adds up
// from bits: bold is 1, italic is 2, and bold inside italic is 3.
const char* const kRoman = "[TimesRoman 0 10]";
const char* const kBold = "[TimesRoman 1 10]";

struct SubsetCase
{
    const char* mName;
    // A std::string and not a char pointer, because one page holds a NUL byte and passes its
    // length of 9 explicitly.
    std::string mHtml;
    std::vector<std::string> mSegments;
};

TEST(HTMLParser2, PagesGiveTheirSegments)
{
    // Text before the first font change keeps the area's own font.
    const std::string own = "[Arial 0 12]";
    // Held as std::string so that the table can append it to a literal with +, which two char
    // pointers would not allow.
    const std::string roman = kRoman;
    const std::string bold = kBold;
    // In the PRE row the tab after "ab" becomes six blanks, which brings the next character to
    // column 8. In the entity row &#0; leaves a lone '&', while the unknown &bogus; stays whole.
    // In the picture row six IMG tags give two segments: none.png is never written and the last
    // tag has no SRC, and neither leaves a placeholder.
    const SubsetCase cases[] = {
        {"whitespace between words is one space", "<BODY>a  b\n\tc</BODY>", {"text 'a b c'" + own}},
        {"text outside BODY is dropped, breaks and anchors are not",
         "x<BR><A NAME=top>y<BODY>z",
         {"br", "anchor top", "text 'z'" + own}},
        {"a space starts the bold segment",
         "<BODY>x <B>y</B>",
         {"text 'x'" + own, "text ' y'" + bold}},
        {"the space before a link is not part of it",
         "<BODY>see <A HREF=x> link</A>",
         {"text 'see'" + own, "text ' '" + own, "link 'link'>x"}},
        {"HREF wins over NAME", "<BODY><A NAME=x HREF=y>go</A>", {"link 'go'>y"}},
        {"entities",
         "<BODY>&amp; &AMP; &#65; &bogus; &#0; &lt;b&gt;",
         {"text '& & A &bogus; & <b>'" + own}},
        {"an & with 20 bytes and no ; stays",
         "<BODY>&abcdefghijklmnopqrstuvwxyz",
         {"text '&abcdefghijklmnopqrstuvwxyz'" + own}},
        {"<BR/> is an unknown tag", "<BODY>a<BR/>b", {"text 'a'" + own, "text 'b'" + own}},
        {"H3 centred, left again after it",
         "<BODY><H3 ALIGN=center>T</H3>after",
         {"br", "br", "align 1", "text 'T'[TimesRoman 1 15]", "br", "br", "align 0",
          "text 'after'" + roman}},
        {"italic stays around a bold run",
         "<BODY><I>a<B>b</B>c</I>",
         {"text 'a'[TimesRoman 2 10]", "text 'b'[TimesRoman 3 10]", "text 'c'[TimesRoman 2 10]"}},
        {"PRE pads a tab to 8 and ends its lines",
         "<BODY><BR><PRE>ab\tc\nd</PRE>",
         {"br", "text 'ab      c'[Courier 0 10] |", "text 'd'[Courier 0 10]"}},
        {"preformatted text is written outside BODY too",
         "<PRE>p</PRE>",
         {"br", "text 'p'[Courier 0 10]"}},
        {"a list item pads to 50", "<BODY><LI>one", {"br", "width 50", "text 'one'" + own}},
        {"unmatched end tags stay on the base font",
         "<BODY></PRE></H1></CODE></B>x",
         {"br", "br", "text 'x'" + roman}},
        {"a NUL byte is a blank", std::string("<BODY>a\0b", 9), {"text 'a b'" + own}},
        {"pictures by extension, the path below the page's folder",
         "<BODY><IMG SRC=\"pics/png-plain.png\"/><IMG SRC=pics/jpeg-colour.jpg>"
         "<IMG SRC=pics/png-plain.png/><IMG SRC=pics/browser-red.bmp><IMG SRC=pics/none.png>"
         "<IMG ALT=x>",
         {"image 9x9", "image 8x8"}},
    };
    for (const SubsetCase& c : cases) {
        SCOPED_TRACE(c.mName);
        // A new scene for each page, so that no segment, font or alignment carries over from the
        // row before.
        SubsetScene scene;
        EXPECT_EQ(scene.Parse(c.mHtml), c.mSegments);
    }
}

TEST(HTMLParser2, AMissingFileOrAreaLeavesTheAreaUntouched)
{
    SubsetScene scene;
    scene.Parse("<BODY>kept");
    // The page must have given at least one segment for this to prove anything; an empty area
    // would compare equal even after being cleared.
    const std::vector<std::string> before = Describe(*scene.mArea);
    HTMLParser2 parser;
    // The call fails, yet the parser keeps the area it was handed: the last call of this test
    // names no area and still succeeds on the same parser.
    EXPECT_FALSE(parser.Parse(scene.mFolder.Game("missing.htm").c_str(), scene.mArea.get()));
    // The page exists here, left by the scene's Parse, so the failure comes from the new parser
    // having no area.
    EXPECT_FALSE(HTMLParser2().Parse(scene.mFolder.Game("page.htm").c_str()));
    EXPECT_EQ(Describe(*scene.mArea), before);
    // The parser is used again for another page.
    EXPECT_TRUE(parser.Parse(scene.mFolder.Game("page.htm").c_str()));
}

} // namespace
} // namespace QORAPI
