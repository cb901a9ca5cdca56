/*
 * Runs small pages through the parser and document classes and checks the tags, list labels, base
 * path, images and image maps that come out. The early tests need text alone; the later ones share
 * a fixture that writes picture files to a temporary folder and supplies a window to create and
 * decode images with. Images reach tags in two ways: with deferral on, tags wait in a pending list
 * until DecodeImages(false) is called, and with it off, a picture is read as its tag is added.
 * Several tests skip files altogether by putting an entry into mLoadedImages before the tags that
 * name it arrive.
 */
#include "HTMLDocument.h"

#include "ContextWindow.h"
#include "FakePlat.h"
#include "HTMLParser.h"
#include "HTMLTagDump.h"
#include "VHGUIFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace QORAPI {
namespace {

// The parser dies with this call, so the returned SmartPtr is what keeps the document alive. A
// document passed as into is taken up by the parser's own SmartPtr, which lets a caller hand over
// a freshly allocated one. With null the parser ends up with a document it made itself.
SmartPtr<HTMLDocument> Parse(const wchar_t* text, HTMLDocument* into = nullptr)
{
    HTMLParser parser;
    parser.mDocument = into;
    parser.ParseFromText(std::wstring(text));
    return parser.mDocument;
}

// The cast is unchecked, so Tag has to be the class that goes with type. End tags are skipped,
// which makes the size of the result the number of opening tags. The pointers are borrowed: they
// hold only while the document keeps its tags.
template <class Tag>
std::vector<Tag*> TagsOf(HTMLDocument& document, const HTMLTagType type)
{
    std::vector<Tag*> tags;
    for (const SmartPtr<HTMLTag>& tag : document.mTags)
        if (tag->mType == type && !tag->IsEnd())
            tags.push_back(static_cast<Tag*>(tag.get()));
    return tags;
}

// The label and style of each list item, "label/style" separated by spaces.
std::string Items(const wchar_t* text)
{
    const SmartPtr<HTMLDocument> document = Parse(text);
    std::string out;
    for (HTMLListItemTag* item : TagsOf<HTMLListItemTag>(*document, HTMLTagType_ListItem))
        out += (out.empty() ? "" : " ") + item->mLabel.GetString() + "/" +
               std::to_string(item->mListStyle);
    return out;
}

// Labels count on from start. In letters, 26 is z and 27 is aa; 702 is ZZ (26 * 26 + 26), so 703
// needs a third letter. Roman lists switch to decimal digits at 4000 but keep their style number,
// and a list starting at the largest int repeats that number instead of wrapping round.
TEST(HTMLDocumentTest, ListItemsAreNumberedAndStyledByTheirLists)
{
    const struct
    {
        const wchar_t* mInput;
        // Styles 4 to 8 are decimal, a, A, i and I. Bullets have an empty label and take style 1,
        // 2 or 3 by nesting depth, staying at 3 below that. An enclosing ordered list counts
        // towards the depth, so a bullet list inside one starts at 2. An explicit type=square
        // gives 3, and an item outside any list gets 1.
        const char* mItems;
    } kCases[] = {
        {L"<ol><li><li></ol>", "1./4 2./4"},
        {L"<ol start=3 type=A><li>c<li>d</ol>", "C./6 D./6"},
        {L"<ol type=a start=26><li><li><li></ol>", "z./5 aa./5 ab./5"},
        {L"<ol type=A start=702><li><li></ol>", "ZZ./6 AAA./6"},
        {L"<ol type=I start=3999><li><li></ol>", "MMMCMXCIX./8 4000./8"},
        {L"<ol type=i start=4><li></ol>", "iv./7"},
        {L"<ul><li><ul><li><ul><li><ul><li></ul></ul></ul></ul>", "/1 /2 /3 /3"},
        {L"<ol><li><ul><li></ul></ol>", "1./4 /2"},
        {L"<ul><ul><ul type=square><li></ul><li></ul><li></ul>", "/3 /2 /1"},
        {L"<li></ul><li>", "/1 /1"},
        {L"<ol start=2147483647><li><li></ol>", "2147483647./4 2147483647./4"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Items(c.mInput), c.mItems) << EscapeHTMLText(GUIString(c.mInput));
}

// Zero and negative numbers give no numerals, just the full stop. From 4000 up the number is
// written in digits.
TEST(HTMLDocumentTest, RomanNumeralsAtTheirLimits)
{
    const struct
    {
        int mNumber;
        bool mUpper;
        const char* mLabel;
    } kCases[] = {
        {1999, true, "MCMXCIX."},   {4, true, "IV."},
        {4, false, "iv."},          {0, true, "."},
        {-5, false, "."},           {3888, true, "MMMDCCCLXXXVIII."},
        {3999, true, "MMMCMXCIX."}, {4000, true, "4000."},
        {49, false, "xlix."},       {2147483647, true, "2147483647."},
    };
    for (const auto& c : kCases) {
        // Seventeen is the exact need of the longest numeral: 3888 takes 15 letters (MMM, DCCC,
        // LXXX, VIII), then the full stop and the terminating zero.
        char buffer[17];
        GetRomanNumeralItem(c.mNumber, buffer, c.mUpper);
        EXPECT_STREQ(buffer, c.mLabel) << c.mNumber;
    }
}

TEST(HTMLDocumentTest, TheFirstBodyStartAndTheLastBodyEndMarkTheBody)
{
    const SmartPtr<HTMLDocument> document =
        Parse(L"<title>t</title><body bgcolor=red>a</body><body text=blue>b</body>");
    // One start and one end survive from two bodies. The start is the first one, since it keeps
    // the red background and has text=-1 where the second asked for blue. The end comes after "b",
    // so the first closing tag is gone.
    EXPECT_EQ(DumpHTMLDocument(*document),
              "TEXT Text(22) f=0 l=1 text=\"t\"\n"
              "START Body(19) f=0 l=1 bgcolor=#FF0000 text=-1 link=-1 alink=-1 background=\"\" "
              "margins=10,10,15,15\n"
              "TEXT Text(22) f=0 l=1 text=\"a\"\n"
              "TEXT Text(22) f=0 l=1 text=\"b\"\n"
              "END Body(19) f=4 l=1\n");
    std::string body;
    // Rewinding with true starts at the BODY tag instead of the list's start, so the title's text
    // is not visited. The walk then returns null at the closing tag without giving it out.
    document->Rewind(true);
    while (HTMLTag* tag = document->GetNextTag(true))
        body += GetHTMLTagTypeName(tag->mType) + std::string(" ");
    EXPECT_EQ(body, "Body Text Text ");
    // Advancing by zero leaves the iterator as it is; the closing tag is the last in the list, and
    // the body's end is the list's end.
    EXPECT_EQ(std::next(document->GetBodyEnd(), 0), document->mTags.end());

    // Joining documents keeps one body: the second's BODY start is dropped.
    const SmartPtr<HTMLDocument> joined = Parse(L"<body>x</body>");
    // Only what lies between the second page's body tags comes over, so "head" and "tail" are
    // missing below, and the one closing tag stands after "y". The third page has no body and is
    // appended whole behind that closing tag. Adding null changes nothing.
    joined->AddDocument(Parse(L"<p>head<body text=red>y</body>tail").get());
    joined->AddDocument(Parse(L"<i>z").get());
    joined->AddDocument(nullptr);
    std::string kinds;
    for (const SmartPtr<HTMLTag>& tag : joined->mTags)
        kinds += GetHTMLTagTypeName(tag->mType) + std::string(tag->IsEnd() ? "/ " : " ");
    EXPECT_EQ(kinds, "Body Text Text Body/ Italic Text ");

    // A page closing its body before opening it gives its tags from the BODY start on.
    const SmartPtr<HTMLDocument> backwards(new HTMLDocument(GUIString("")));
    backwards->AddDocument(Parse(L"a</body>b<body>c").get());
    kinds.clear();
    for (const SmartPtr<HTMLTag>& tag : backwards->mTags)
        kinds += GetHTMLTagTypeName(tag->mType) + std::string(tag->IsEnd() ? "/ " : " ");
    EXPECT_EQ(kinds, "Body Text ");
}

// The base path keeps its final separator, so a file name can be appended directly. A backslash
// takes precedence over a slash, even one further right: "a\b/c.htm" gives "a\" and not "a\b/".
// With no separator the base path is empty.
TEST(HTMLDocumentTest, BasePathIsTheLocationsFolder)
{
    const struct
    {
        const char* mLocation;
        const char* mBase;
    } kCases[] = {
        {"C:\\pages\\a.htm", "C:\\pages\\"},
        {"site/x/y.htm", "site/x/"},
        {"a\\b/c.htm", "a\\"},
        {"page.htm", ""},
        {"", ""},
        {"/", "/"},
    };
    for (const auto& c : kCases) {
        const SmartPtr<HTMLDocument> document(new HTMLDocument(GUIString(c.mLocation)));
        EXPECT_EQ(document->mBasePath.GetString(), c.mBase) << c.mLocation;
    }
}

// Two dots count only as a whole path component, which is why "a..b.png" is accepted and ".." is
// not. Both separators are recognised. Names starting with a separator or a drive letter and colon
// are refused, with or without a slash after the colon, and so is the empty name.
TEST(HTMLDocumentTest, ImageNamesOutsideTheBaseFolderAreRefused)
{
    const struct
    {
        const char* mName;
        bool mSafe;
    } kCases[] = {
        {"a.png", true},
        {"img/a.png", true},
        {"a..b.png", true},
        {"../a.png", false},
        {"img/../../a", false},
        {"img\\..\\a", false},
        {"/etc/passwd", false},
        {"\\\\host\\x", false},
        {"C:\\x.png", false},
        {"c:x.png", false},
        {"", false},
        {"..", false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(IsSafeImageName(GUIString(c.mName)), c.mSafe) << c.mName;
}

TEST(HTMLDocumentTest, ThePlaceholderPaintsASunkenFrameAndABrokenPage)
{
    FakePlat plat;
    // The expected positions below are in pixels, so they hold only at a scale of 1.
    PlatGUISetScale(1.0f);
    const struct
    {
        int mW, mH, mX, mY;
        // Worked positions for the small sizes: at 16 the icon may paint up to 16 - 5 = 11, so
        // column 11 still shows the fill colour. At 12 the limit is 7, which is where the icon
        // would begin, so nothing of it is seen. At 7 the icon is left out, but the frame is still
        // painted.
        uint32_t mColor;
    } kCases[] = {
        {30, 30, 0, 0, 0x848484},
        {30, 30, 29, 5, 0xD6D6D6},
        {30, 30, 5, 29, 0xD6D6D6},
        {30, 30, 8, 9, 0xFFFFFF},
        {30, 30, 7, 7, 0x848484},
        {30, 30, 20, 22, 0x000000},
        {30, 30, 19, 8, 0xA0A0A0},
        {30, 30, 10, 11, 0xFF0000},
        {30, 30, 17, 11, 0xFF0000},
        {30, 30, 13, 14, 0xFF0000},
        {30, 30, 12, 11, 0xFFFFFF},
        // Small: the icon clipped to five short of each edge, or left out below 8.
        {16, 16, 7, 7, 0x848484},
        {16, 16, 8, 8, 0xFFFFFF},
        {16, 16, 11, 8, 0x123456},
        {12, 12, 7, 7, 0x123456},
        {7, 7, 3, 3, 0x123456},
        {7, 7, 0, 0, 0x848484},
    };
    for (const auto& c : kCases) {
        SmartPtr<PlatNativeImage> target(new PlatNativeImage(nullptr, c.mW, c.mH, 1.0f));
        Graphics* const g = target->GetGraphics();
        // Filling with a colour the placeholder never uses shows which pixels ImagePaint left
        // alone.
        g->SetColor(0x123456);
        g->FillRect(0, 0, c.mW, c.mH);
        ImagePaint(*g, c.mW, c.mH);
        // The mask drops the top byte, so only red, green and blue are compared.
        EXPECT_EQ(target->GetSurface()->GetPixel(c.mX, c.mY) & 0xFFFFFFu, c.mColor)
            << c.mW << " x " << c.mH << " at " << c.mX << "," << c.mY;
        // ImagePaint has to undo its own translation and clipping, also for sizes where the icon
        // is clipped or left out; otherwise whatever is drawn next on the same Graphics would be
        // displaced or cut off.
        EXPECT_EQ(g->GetTranslateX(), 0);
        EXPECT_EQ(g->GetClipDepth(), 0u);
    }
}

// Gives each test a folder of picture files and removes it afterwards. The process id in the name
// keeps test programs running at the same time apart; tests within one process reuse the same
// name, so the removal in the destructor matters. The constructor uses EXPECT_TRUE because the
// ASSERT macros return from the function and cannot be used in a constructor.
class HTMLDocumentImageTest : public testing::Test
{
protected:
    HTMLDocumentImageTest()
        : mFolder((std::filesystem::temp_directory_path() /
                   ("VHQORGUI_html_" + std::to_string(getpid())))
                      .string())
    {
        std::string error;
        EXPECT_TRUE(VHGUIFixtures::WriteGUIFixtures(mFolder, error)) << error;
    }
    ~HTMLDocumentImageTest() override { std::filesystem::remove_all(mFolder); }

    // The page's text comes from the argument; the location serves to make the fixture folder the
    // base path that image names are joined to.
    SmartPtr<HTMLDocument> Page(const wchar_t* text)
    {
        return Parse(text, new HTMLDocument(GUIString(mFolder + "/page.htm")));
    }

    ContextTree mTree{8, 4};
    std::string mFolder;
};

TEST_F(HTMLDocumentImageTest, DeferredImagesWaitThenAttach)
{
    const SmartPtr<HTMLDocument> document =
        Page(L"<img src=html-32.png width=20 height=30><img src=HTML-32.PNG>"
             L"<body background=html-10x7.png><input type=image src=html-32.png>");
    auto images = TagsOf<HTMLImageTag>(*document, HTMLTagType_Image);
    ASSERT_EQ(images.size(), 2u);
    // A placeholder of the asked size while the picture is still to come, nothing without one.
    ASSERT_TRUE(images[0]->mImage);
    // Placeholders are ProgramImage objects and decoded pictures are not, so the same cast
    // yielding null further down proves the placeholder was replaced.
    EXPECT_NE(dynamic_cast<ProgramImage*>(images[0]->mImage.get()), nullptr);
    EXPECT_EQ(images[0]->mImage->GetWidth(), 20);
    EXPECT_EQ(images[0]->mImage->GetHeight(), 30);
    EXPECT_FALSE(images[1]->mImage);
    // Four tags wait for two files: names are matched without regard to case, so html-32.png and
    // HTML-32.PNG share one entry, also used by the input, and the background has the other.
    EXPECT_EQ(document->mLoadedImages.size(), 2u);
    EXPECT_EQ(document->mPendingImages.size(), 4u);

    // Decoding only fills the table entries. The tags get their pictures in DecodeImages(false),
    // which also ends deferral and empties both lists, so this loop has to come first.
    for (auto& [name, entry] : document->mLoadedImages)
        EXPECT_TRUE(
            document->DoDecodeImage(&entry, mTree.mWindow.get(), mFolder + "/" + name.GetString()));
    document->DecodeImages(false);
    EXPECT_FALSE(document->mDeferImageLoad);
    EXPECT_TRUE(document->mPendingImages.empty());
    EXPECT_TRUE(document->mLoadedImages.empty());
    ASSERT_TRUE(images[0]->mImage);
    EXPECT_EQ(images[0]->mImage->GetWidth(), 20);
    EXPECT_EQ(dynamic_cast<ProgramImage*>(images[0]->mImage.get()), nullptr);
    ASSERT_TRUE(images[1]->mImage);
    EXPECT_EQ(images[1]->mImage->GetWidth(), 32);
    auto inputs = TagsOf<HTMLInputTag>(*document, HTMLTagType_Input);
    ASSERT_EQ(inputs.size(), 1u);
    // Tags that ask for no size share the decoded picture itself, not copies of it.
    EXPECT_EQ(inputs[0]->mImage.get(), images[1]->mImage.get());
    // The 10 x 7 background is tiled up to 50 x 56.
    auto bodies = TagsOf<HTMLBodyTag>(*document, HTMLTagType_Body);
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_TRUE(bodies[0]->mBackgroundImage);
    // Five tiles of 10 make 50 exactly; seven tiles of 7 make only 49, so an eighth is needed,
    // giving 56.
    EXPECT_EQ(bodies[0]->mBackgroundImage->GetWidth(), 50);
    EXPECT_EQ(bodies[0]->mBackgroundImage->GetHeight(), 56);
}

TEST_F(HTMLDocumentImageTest, ImmediateImagesReadOnlyBelowTheBaseFolderAndScaleOncePerSize)
{
    const SmartPtr<HTMLDocument> document(new HTMLDocument(GUIString(mFolder + "/page.htm")));
    // Deferral has to be off before parsing so that each picture is read as its tag is added.
    document->DecodeImages(false);
    Parse(L"<img src=html-32.png width=16 height=16><img src=html-32.png width=16 height=16>"
          L"<img src=html-32.png width=16><img src=html-32.png>"
          L"<img src=html-32.png width=60000 height=60000>"
          L"<img src=../html-32.png><img src=missing.png width=5 height=5>",
          document.get());
    auto images = TagsOf<HTMLImageTag>(*document, HTMLTagType_Image);
    ASSERT_EQ(images.size(), 7u);
    ASSERT_TRUE(images[0]->mImage);
    EXPECT_EQ(images[0]->mImage->GetWidth(), 16);
    EXPECT_EQ(images[0]->mImage->GetHeight(), 16);
    // A second request for the same size reuses the scaled copy.
    EXPECT_EQ(images[1]->mImage.get(), images[0]->mImage.get());
    ASSERT_TRUE(images[2]->mImage);
    EXPECT_EQ(images[2]->mImage->GetWidth(), 16);
    // Giving only a width leaves the height at the picture's own 32; the proportions are not kept.
    EXPECT_EQ(images[2]->mImage->GetHeight(), 32);
    // One copy is 16 x 16 and the other 16 x 32.
    EXPECT_EQ(document->mScaledImages.size(), 2u);
    ASSERT_TRUE(images[3]->mImage);
    EXPECT_EQ(images[3]->mImage->GetWidth(), 32);
    // Clamped to 16,384 a side the copy would still be far too large: the picture itself.
    EXPECT_EQ(images[4]->mImage.get(), images[3]->mImage.get());
    EXPECT_EQ(document->mScaledImages.size(), 2u);
    // The refused name and the missing file both leave the tag empty. With deferral off, even the
    // tag that gives a size has no placeholder.
    EXPECT_FALSE(images[5]->mImage);
    EXPECT_FALSE(images[6]->mImage);
}

TEST_F(HTMLDocumentImageTest, ImmediateImagesOutsideTheBaseFolderAreNotRead)
{
    // Each of these names reaches the existing picture when joined to the base path as given.
    std::filesystem::create_directory(mFolder + "/sub");
    const struct
    {
        std::string mLocation;
        std::string mSrc;
    } kCases[] = {
        {mFolder + "/sub/page.htm", "../html-32.png"},
        {mFolder + "/sub/page.htm", "sub/../../html-32.png"},
        {"page.htm", mFolder + "/html-32.png"},
        {"page.htm", mFolder + "\\..\\" + mFolder.substr(mFolder.rfind('/') + 1) + "/html-32.png"},
    };
    for (const auto& c : kCases) {
        const SmartPtr<HTMLDocument> document(new HTMLDocument(GUIString(c.mLocation)));
        // With deferral on, an empty image could just mean the tag is still waiting. Switched off,
        // it means the name was refused.
        document->DecodeImages(false);
        const SmartPtr<HTMLImageTag> image(new HTMLImageTag());
        image->mSrc = GUIString(c.mSrc);
        document->AddTag(image.get());
        EXPECT_FALSE(image->mImage) << c.mSrc;
        EXPECT_FALSE(image->mAnimation) << c.mSrc;
    }
    // The same picture named below the base folder is read.
    const SmartPtr<HTMLDocument> document(new HTMLDocument(GUIString(mFolder + "/sub/../p.htm")));
    // The ".." here is in the page's location, not in the image name, and only the name is judged.
    // The base path still resolves because the sub folder was created above.
    document->DecodeImages(false);
    const SmartPtr<HTMLImageTag> image(new HTMLImageTag());
    image->mSrc = "html-32.png";
    document->AddTag(image.get());
    EXPECT_TRUE(image->mImage);
}

// Each side is repeated the smallest whole number of times that reaches 50: 3 * 17 = 51 and 49 * 2
// = 98. A side already at 50 or more stays as it is, and when neither side grows the tag gets the
// original picture, not a copy.
TEST_F(HTMLDocumentImageTest, BackgroundsGrowToFiftyASide)
{
    const struct
    {
        int mW, mH, mExpectedW, mExpectedH;
    } kCases[] = {{10, 7, 50, 56}, {60, 10, 60, 50}, {50, 50, 50, 50}, {3, 49, 51, 98}};
    for (const auto& c : kCases) {
        const SmartPtr<HTMLDocument> document(new HTMLDocument(GUIString()));
        HTMLDocument::LoadedImageStruct& entry = document->mLoadedImages[GUIString("bg")];
        entry.mImage = mTree.mWindow->CreateImage(c.mW, c.mH);
        const SmartPtr<HTMLBodyTag> body(new HTMLBodyTag());
        body->mBackground = "bg";
        document->AddTag(body.get());
        ASSERT_TRUE(body->mBackgroundImage) << c.mW;
        EXPECT_EQ(body->mBackgroundImage->GetWidth(), c.mExpectedW);
        EXPECT_EQ(body->mBackgroundImage->GetHeight(), c.mExpectedH);
        EXPECT_EQ(body->mBackgroundImage.get() == entry.mImage.get(),
                  c.mW == c.mExpectedW && c.mH == c.mExpectedH);
    }
}

TEST_F(HTMLDocumentImageTest, AnimationsGoToTheFirstTagAndCopiesToTheRest)
{
    const SmartPtr<HTMLDocument> document(new HTMLDocument(GUIString()));
    HTMLDocument::LoadedImageStruct& entry = document->mLoadedImages[GUIString("a.gif")];
    entry.mImage = mTree.mWindow->CreateImage(4, 4);
    entry.mAnimation = new Animation({}, 4, 4);
    // The page is parsed into a document of its own, so its tags find the prepared entry only when
    // they are added to this one. A.GIF matches the a.gif entry.
    document->AddDocument(Parse(L"<img src=a.gif><img src=A.GIF usemap=#m>").get());
    auto images = TagsOf<HTMLImageTag>(*document, HTMLTagType_Image);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->mAnimation.get(), entry.mAnimation.get());
    ASSERT_TRUE(images[1]->mAnimation);
    EXPECT_NE(images[1]->mAnimation.get(), entry.mAnimation.get());
    // The entry holds both a picture and an animation; the tag is given the animation alone.
    EXPECT_FALSE(images[1]->mImage);
    // No map named m is defined, so the usemap leads nowhere.
    EXPECT_FALSE(images[1]->mImageMap);
}

// Only areas a and b belong to the map. Area out comes before any map, c comes after the closing
// tag, d sits in a map without a name, and the area with three coordinates makes no rectangle. Map
// names match without regard to case, so #M and #m meet in one map.
TEST_F(HTMLDocumentImageTest, UseMapBeforeAndAfterItsMapShareOneMap)
{
    const SmartPtr<HTMLDocument> document(new HTMLDocument(GUIString()));
    document->mLoadedImages[GUIString("p")].mImage = mTree.mWindow->CreateImage(16, 16);
    document->AddDocument(
        Parse(L"<img src=p usemap=#M><area href=out coords=0,0,4,4>"
              L"<map name=m><area href=a coords=0,0,8,8><area coords=1,2,3>"
              L"<area href=b coords=8,8,16,16 target=_browser></map><area href=c coords=0,0,1,1>"
              L"<map><area href=d coords=0,0,2,2><img src=p usemap=#m>")
            .get());
    auto images = TagsOf<HTMLImageTag>(*document, HTMLTagType_Image);
    ASSERT_EQ(images.size(), 2u);
    ASSERT_TRUE(images[0]->mImageMap);
    EXPECT_EQ(images[0]->mImageMap.get(), images[1]->mImageMap.get());
    const ImageMap& map = *images[0]->mImageMap;
    ASSERT_EQ(map.mShapes.size(), 2u);
    EXPECT_EQ(map.mShapes[0].mLink->mTarget, GUIString("a"));
    EXPECT_FALSE(map.mShapes[0].mLink->mOpenInBrowser);
    EXPECT_EQ(map.mShapes[1].mLink->mTarget, GUIString("b"));
    EXPECT_TRUE(map.mShapes[1].mLink->mOpenInBrowser);
    // The coords are two corners while the rectangle holds position and size: 8,8,16,16 becomes
    // 8,8 with a size of 16 - 8 = 8 each way.
    EXPECT_EQ(map.mShapes[1].mRect, QORRectangle(8, 8, 8, 8));
    EXPECT_EQ(document->mImageMaps.size(), 1u);
}

} // namespace
} // namespace QORAPI
