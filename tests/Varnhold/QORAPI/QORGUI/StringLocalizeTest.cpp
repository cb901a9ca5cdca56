/*
 * Checks the tag language of localized strings in its two uses. In the first, a format and its
 * arguments give one plain string. In the second, the same kind of format is appended to a text
 * area as segments with a colour, a font and a line break. The tests pin down what happens to tags
 * that are unknown, out of range or not closed, since formats are expanded without reporting an
 * error.
 */
#include "StringLocalize.h"

#include "ControlScene.h"
#include "TextArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// Arguments count from 1, the letter may be upper or lower case, and text between the digit and
// the closing bracket is ignored. A number without an argument gives nothing, and a doubled
// bracket gives one. An unclosed tag takes effect and its text stays too, so "ab<s1 cd" gives the
// X followed by "s1 cd".
TEST(StringLocalize, GetStrFillsInItsArgumentsAndDropsOtherTags)
{
    struct Case
    {
        const char* mFormat;
        std::vector<const char*> mArgs;
        const char* mResult;
    };
    const Case cases[] = {
        {"Hello <s1>!", {"Bob"}, "Hello Bob!"},
        {"<S1>", {"Bob"}, "Bob"},
        {"<s2> and <s1>", {"a", "b"}, "b and a"},
        {"<s1 anything>.", {"X"}, "X."},
        {"a<<b", {}, "a<b"},
        {"x <b>y</b> z", {}, "x y z"},
        {"<s2>", {"only"}, ""},
        {"<s7>", {"a", "b"}, ""},
        {"ends in <", {}, "ends in "},
        {"ab<s1 cd", {"X"}, "abXs1 cd"},
        {"no tags", {"unused"}, "no tags"},
        {"", {"a"}, ""},
        // The format ends right after the tag's letter: no digit is read past its end, and the
        // unclosed tag's text stays.
        {"<s", {"X"}, "s"},
        {"tail<s", {"X"}, "tails"},
        {"<s1", {"X"}, "Xs1"},
        {"<", {}, ""},
        {"<<", {}, "<"},
        {"<s0>", {"a"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mFormat);
        std::vector<GUIString> args;
        for (const char* a : c.mArgs)
            args.emplace_back(a);
        // The addresses are taken in a second pass, once args has stopped growing. Growing the
        // vector may move its strings and would leave earlier pointers dangling.
        std::vector<const GUIString*> pointers;
        for (const GUIString& a : args)
            pointers.push_back(&a);
        const GUIString result = StringLocalize::GetStr(GUIString(c.mFormat), pointers.data(),
                                                        static_cast<int>(pointers.size()));
        EXPECT_EQ(result.GetString(), c.mResult);
    }
}

TEST(StringLocalize, TheWrappersPassTheirArgumentsInOrder)
{
    EXPECT_EQ(LobbyFormatString(GUIString("<s1>"), GUIString("a")).GetString(), "a");
    // The tags run backwards, so swapped arguments would give "ab" and fail.
    EXPECT_EQ(LobbyFormatString2(GUIString("<s2><s1>"), GUIString("a"), GUIString("b")).GetString(),
              "ba");
    EXPECT_EQ(LobbyFormatString3(GUIString("<s3>-<s2>-<s1>"), GUIString("a"), GUIString("b"),
                                 GUIString("c"))
                  .GetString(),
              "c-b-a");
}

// The tests tell fonts apart by address alone, so an empty descriptor is enough.
class NamedFont : public Font
{
public:
    NamedFont() : Font(nullptr, FontDescriptor()) {}
};

// A text area whose segments the tests read back as (text, colour, font, line break).
struct FormatScene : ControlScene
{
    FormatScene()
    {
        mFont = new NamedFont();
        mBold = new NamedFont();
        mArea = new TextArea();
        mArea->SetFont(mFont.get());
        // Colour 7 and mFont are what a run gets when no tag changes them, and so they recur in
        // the expected segments.
        mArea->SetTextColor(7);
        mWindow->AddComponent(mArea.get());
        mArea->SetPosSize(0, 0, 400, 200);
    }
    struct Seg
    {
        std::string mText;
        int mColor;
        Font* mFont;
        bool mLineBreak;
        bool operator==(const Seg& o) const
        {
            return mText == o.mText && mColor == o.mColor && mFont == o.mFont &&
                   mLineBreak == o.mLineBreak;
        }
    };
    std::vector<Seg> Segments() const
    {
        std::vector<Seg> out;
        for (const SmartPtr<TextSegmentBase>& s : mArea->mSegments) {
            if (auto* const t = dynamic_cast<TextSegment*>(s.get()))
                out.push_back({t->mText.GetString(), t->mColor, t->mFont.get(), s->mLineBreak});
            else
                out.push_back({"<break>", 0, nullptr, s->mLineBreak});
        }
        return out;
    }

    SmartPtr<NamedFont> mFont;
    SmartPtr<NamedFont> mBold;
    SmartPtr<TextArea> mArea;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Seg. It
// makes a failed comparison readable.
void PrintTo(const FormatScene::Seg& s, std::ostream* os)
{
    *os << "{\"" << s.mText << "\", " << s.mColor << ", " << s.mFont << ", " << s.mLineBreak << "}";
}

// A colour or font tag holds until the next one of its kind, so ": " keeps colour 100 from the
// first tag. A requested line break needs a segment to carry it: after a closing tag, or for an
// empty format, an empty one is added with the current colour.
TEST(StringLocalize, AppendedFormatsBecomeColouredRunsOfTheArea)
{
    FormatScene scene;
    Font* const plain = scene.mFont.get();
    Font* const bold = scene.mBold.get();
    using Seg = FormatScene::Seg;
    struct Case
    {
        const char* mFormat;
        bool mLineBreak;
        std::vector<Seg> mSegments;
    };
    const Case cases[] = {
        {"<c1><s1>: <c2><s2>",
         false,
         {{"Bob", 100, plain, false}, {": ", 100, plain, false}, {"hi", 200, plain, false}}},
        {"<c1><s1>: <c2><s2>",
         true,
         {{"Bob", 100, plain, false},
          {": ", 100, plain, false},
          {"hi", 200, plain, false},
          {"", 200, plain, true}}},
        {"", true, {{"", 7, plain, true}}},
        {"", false, {}},
        {"one<n>two",
         false,
         {{"one", 7, plain, false}, {"<break>", 0, nullptr, true}, {"two", 7, plain, false}}},
        {"<f2>keep<f1>bold", false, {{"keep", 7, plain, false}, {"bold", 7, bold, false}}},
        {"<c9><s9><x1>a<<b", false, {{"a<b", 7, plain, false}}},
        {"tail<c", false, {{"tail", 7, plain, false}, {"c", 7, plain, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mFormat);
        // The area is reused, so the segments of the case before must go first.
        scene.mArea->Reset(false);
        const GUIString bob("Bob");
        const GUIString hi("hi");
        const GUIString* strings[] = {&bob, &hi};
        const int colors[] = {100, 200};
        // The second font is null, and choosing it leaves the current font in place, as the "keep"
        // case shows.
        Font* fonts[] = {bold, nullptr};
        LobbyAppendFormattedText(scene.mArea.get(), GUIString(c.mFormat), strings, 2, colors, 2,
                                 fonts, 2, nullptr, 0, c.mLineBreak);
        EXPECT_EQ(scene.Segments(), c.mSegments);
    }
}

// A segment object has one mStartChar and one mEndChar, so it cannot stand in two places. The
// second tag therefore adds nothing, and the text around it is still appended.
TEST(StringLocalize, ACallerSegmentIsAddedOnceAtItsFirstTag)
{
    FormatScene scene;
    const SmartPtr<TextLink> link(new TextLink());
    link->mText = GUIString("room");
    link->mFont = scene.mFont.get();
    TextSegmentBase* segments[] = {link.get()};
    // A line break is requested, yet no empty segment follows: the format ends in text here, not
    // in a tag.
    LobbyAppendFormattedText(scene.mArea.get(), GUIString("go <l1> or <l1>!"), nullptr, 0, nullptr,
                             0, nullptr, 0, segments, 1, true);
    std::vector<std::string> texts;
    for (const FormatScene::Seg& s : scene.Segments())
        texts.push_back(s.mText);
    EXPECT_EQ(texts, (std::vector<std::string>{"go ", "room", " or ", "!"}));
    int expected = 0;
    for (const SmartPtr<TextSegmentBase>& s : scene.mArea->mSegments) {
        // Ends are exclusive: each segment starts at the number where the one before it ended,
        // beginning with 0.
        EXPECT_EQ(s->mStartChar, expected) << "the numbering stays contiguous";
        expected = s->mEndChar;
    }
    EXPECT_EQ(scene.mArea->mSegments.size(), 4u);
}

} // namespace
} // namespace QORAPI
