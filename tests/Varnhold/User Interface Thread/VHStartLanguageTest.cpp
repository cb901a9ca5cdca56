// The start-up language: the first valid language file of the listing chooses the language, code
// page and text-table language, which the mod system is told; every font of the Fonts folder that
// maps and that the font reader takes becomes a fallback face once, bold by name, and for the
// Chinese and Korean code pages also each face name of the page. The listing and the font
// registry are recorded; the files are real files of a temporary root.
#include "VHStartLanguage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "PlatCodePage.h"
#include "UResourceFile.h"
#include "VHDbDataRoot.h"
#include "VHModLanguage.h"

namespace {

// Runs VHStartLanguage against a platform object that answers file searches from prepared listings
// and records font registrations, while the font bytes come from real files in a temporary root. A
// start lists language files first, then fonts, and its results land in program-wide state: the
// code page, the resource language and the mod system's language. The tests read that state back
// and compare the recorded registrations in order. The fixture resets the state after each of its
// tests.
PlatFindData Entry(const std::string& name, const bool folder = false)
{
    PlatFindData entry{};
    // The entry starts zeroed and the copy stops one short of the array, so the name stays
    // terminated even when it is cut.
    std::strncpy(entry.name, name.c_str(), sizeof entry.name - 1);
    entry.attributes = folder ? kPlatAttributeDirectory : kPlatAttributeNormal;
    return entry;
}

struct Registration
{
    std::string mFace; // empty: the fallback face
    bool mBold;
    std::string mBytes;
    // Equality covers face, boldness and bytes, so comparing two lists also checks the order of
    // registration.
    bool operator==(const Registration&) const = default;
};

class RecordingPlatform : public VHStartLanguagePlatform
{
public:
    // The trailing backslash is part of the root: List cuts off exactly this many characters,
    // which leaves keys such as "Fonts\\*.ttf".
    explicit RecordingPlatform(const VHDbDataRoot::Folder& root) : mRoot(root.mGame + "\\") {}

    std::string DataRoot() override { return mRoot; }
    std::vector<PlatFindData> List(const std::string& pattern) override
    {
        mPatterns.push_back(pattern);
        const auto found = mListings.find(pattern.substr(mRoot.size()));
        // A search with no prepared listing finds nothing, so a test sets up only the folders it
        // is about.
        return found == mListings.end() ? std::vector<PlatFindData>() : found->second;
    }
    int RegisterFallback(const bool bold, const void* data, const std::size_t size) override
    {
        const std::string bytes(static_cast<const char*>(data), size);
        // These bytes play a file the font reader refuses. Returning before the push keeps the
        // refusal out of the record.
        if (bytes == "not a face")
            return 0;
        mRegistrations.push_back({"", bold, bytes});
        return 1;
    }
    // Accepts whatever it is given, so a face name registered for a file that the fallback had
    // refused would show up in the record and fail the comparison.
    int RegisterFace(const char* face, const bool bold, const void* data,
                     const std::size_t size) override
    {
        mRegistrations.push_back({face, bold, std::string(static_cast<const char*>(data), size)});
        return 1;
    }

    std::string mRoot;
    std::map<std::string, std::vector<PlatFindData>> mListings;
    std::vector<std::string> mPatterns;
    std::vector<Registration> mRegistrations;
};

class VHStartLanguageTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // These values outlive a test; without the reset, a language or code page chosen here
        // would carry over into later tests of the same program.
        PlatSetCodePage(1252);
        UResourceFile::sLanguage = 0;
        VHModReadGameLanguage(0, "");
    }

    VHDbDataRoot::Folder mRoot;
};

TEST(VHLanguageOfFileNameTest, ReadsFourHexadecimalDigitsBeforeTxt)
{
    const struct
    {
        const char* mName;
        std::uint16_t mLanguage;
    } kCases[] = {
        {"0409.txt", 0x0409},
        {"0409.TXT", 0x0409},
        {"040c.Txt", 0x040C},
        {"FFFF.txt", 0xFFFF},
        {"0001.txt", 1},
        {"0000.txt", 0},
        {"409.txt", 0},
        {"0409.TXT.bak", 0},
        {"ZZZZ.txt", 0},
        {"04G9.txt", 0},
        {"0409.txx", 0},
        {"0409_txt", 0},
        {"00409.txt", 0},
        {"", 0},
        // The digits are read as strtoul reads them: a sign or a base prefix counts when the
        // four characters are used up, a blank before the digits is skipped.
        {"0x1F.txt", 0x1F},
        {"+409.txt", 0x409},
        {" 409.txt", 0x409},
        {"-001.txt", 0},
    };
    for (const auto& testCase : kCases)
        EXPECT_EQ(VHLanguageOfFileName(testCase.mName), testCase.mLanguage) << testCase.mName;
    EXPECT_EQ(VHLanguageOfFileName(nullptr), 0);
}

TEST_F(VHStartLanguageTest, TheFirstValidFileOfTheListingWins)
{
    RecordingPlatform platform(mRoot);
    // The first three entries are passed over: three digits only, a folder, and no hexadecimal
    // number. 040C then wins over the later 0407, which is valid too, so position decides and not
    // the lowest number.
    platform.mListings["Language\\*.txt"] = {Entry("409.txt"), Entry("0407.txt", true),
                                             Entry("ZZZZ.txt"), Entry("040C.txt"),
                                             Entry("0407.txt")};
    VHStartLanguage(platform);
    EXPECT_EQ(UResourceFile::sLanguage, 0x040C);
    EXPECT_EQ(PlatGetCodePage(), 1252u);
    EXPECT_EQ(VHModGameLanguage(), 0x040C);
    EXPECT_EQ(VHModGameLanguageFile(), mRoot.mGame + "\\Language\\040C.txt");
    // The exact list also fixes the number and order of searches: one for languages, then .otf
    // before .ttf.
    EXPECT_EQ(platform.mPatterns, (std::vector<std::string>{mRoot.mGame + "\\Language\\*.txt",
                                                            mRoot.mGame + "\\Fonts\\*.otf",
                                                            mRoot.mGame + "\\Fonts\\*.ttf"}));
}

TEST_F(VHStartLanguageTest, WithoutAValidFileTheLanguageIs1033AndNoFileIsRead)
{
    // Starts from another code page, so that 1252 afterwards shows the start-up set it and did not
    // merely leave it alone.
    PlatSetCodePage(936);
    RecordingPlatform platform(mRoot);
    platform.mListings["Language\\*.txt"] = {Entry("0000.txt"), Entry("0409.TXT.bak")};
    VHStartLanguage(platform);
    EXPECT_EQ(UResourceFile::sLanguage, kVHDefaultLanguage);
    EXPECT_EQ(PlatGetCodePage(), 1252u);
    EXPECT_EQ(VHModGameLanguage(), kVHDefaultLanguage);
    EXPECT_EQ(VHModGameLanguageFile(), "");
}

TEST_F(VHStartLanguageTest, EachReadableFontIsAFallbackOnceAndTheCodePagesFacesFollowIt)
{
    // Each file's text serves as its identity in the record, since the platform object never
    // parses a font.
    mRoot.Write("Fonts/Serif.otf", "serif");
    mRoot.Write("Fonts/Sans-Bold.ttf", "sans bold");
    mRoot.Write("Fonts/Empty.ttf", "");
    mRoot.Write("Fonts/Broken.ttf", "not a face");
    mRoot.Write("Fonts/Sans.ttf", "sans");
    mRoot.MakeFolder("Fonts/Folder.ttf");
    RecordingPlatform platform(mRoot);
    platform.mListings["Language\\*.txt"] = {Entry("0804.txt")};
    platform.mListings["Fonts\\*.otf"] = {Entry("Serif.otf")};
    // Missing.ttf is listed but never written, so it cannot be opened. With the empty, the refused
    // and the folder entry also dropped, two of the six remain.
    platform.mListings["Fonts\\*.ttf"] = {Entry("Missing.ttf"),      Entry("Sans-Bold.ttf"),
                                          Entry("Empty.ttf"),        Entry("Broken.ttf"),
                                          Entry("Folder.ttf", true), Entry("Sans.ttf")};
    VHStartLanguage(platform);
    EXPECT_EQ(PlatGetCodePage(), 936u);
    std::vector<Registration> expected;
    // Three usable files, each with one fallback and three face names, make twelve registrations;
    // a file's four stay together before the next file begins.
    for (const auto& [bytes, bold] :
         {std::pair<std::string, bool>{"serif", false}, {"sans bold", true}, {"sans", false}}) {
        expected.push_back({"", bold, bytes});
        for (const char* face : {"SimSun", "NSimSun", "SimHei"})
            expected.push_back({face, bold, bytes});
    }
    EXPECT_EQ(platform.mRegistrations, expected);
}

TEST_F(VHStartLanguageTest, EachCodePageRegistersItsOwnFaceNames)
{
    const struct
    {
        const char* mLanguageFile;
        std::uint32_t mCodePage;
        std::vector<std::string> mFaces;
    } kCases[] = {
        {"0404.txt", 950, {"", "MingLiU", "PMingLiU"}},
        {"0412.txt", 949, {"", "Gulim", "GulimChe", "Dotum", "DotumChe", "Batang", "BatangChe"}},
        {"0804.txt", 936, {"", "SimSun", "NSimSun", "SimHei"}},
        {"0419.txt", 1251, {""}},
        {"0410.txt", 1252, {""}},
    };
    mRoot.Write("Fonts/Face.ttf", "face");
    for (const auto& testCase : kCases) {
        // A new platform for each case starts with an empty record, so the faces of the previous
        // language are not counted again.
        RecordingPlatform platform(mRoot);
        platform.mListings["Language\\*.txt"] = {Entry(testCase.mLanguageFile)};
        platform.mListings["Fonts\\*.ttf"] = {Entry("Face.ttf")};
        VHStartLanguage(platform);
        EXPECT_EQ(PlatGetCodePage(), testCase.mCodePage) << testCase.mLanguageFile;
        std::vector<std::string> faces;
        for (const Registration& registration : platform.mRegistrations)
            faces.push_back(registration.mFace);
        EXPECT_EQ(faces, testCase.mFaces) << testCase.mLanguageFile;
    }
}

TEST_F(VHStartLanguageTest, ThePlatformsListingFindsTheRootsLanguageFileAndFonts)
{
    // Only the root and the registry are replaced: the listing is the platform's sorted search.
    mRoot.Write("Language/0410.txt", "1 \"testo\"\n");
    // This name matches the *.txt search but not the four-digit form, so it must not be taken for
    // a language.
    mRoot.Write("Language/readme.txt", "no language");
    mRoot.Write("Fonts/A-Bold.ttf", "bold face");
    mRoot.Write("Fonts/notes.txt", "no face");
    class RootOnly : public RecordingPlatform
    {
    public:
        using RecordingPlatform::RecordingPlatform;
        std::vector<PlatFindData> List(const std::string& pattern) override
        {
            // Calls the base listing directly, past the recording one, so the files written above
            // are found on disk.
            return VHStartLanguagePlatform::List(pattern);
        }
    } platform(mRoot);
    VHStartLanguage(platform);
    EXPECT_EQ(UResourceFile::sLanguage, 0x0410);
    EXPECT_EQ(VHModGameLanguageFile(), mRoot.mGame + "\\Language\\0410.txt");
    // Page 1252 has no face names of its own, so the single font leaves a single registration.
    EXPECT_EQ(platform.mRegistrations, (std::vector<Registration>{{"", true, "bold face"}}));
}

} // namespace
