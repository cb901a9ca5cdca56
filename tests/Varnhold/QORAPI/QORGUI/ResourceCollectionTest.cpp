/*
 * Builds resource files in memory, opens them and checks lookup, decoding, removal and the refusal
 * of damaged tables. Open reads only the table; an entry's data is decoded on request and then
 * kept in the entry, which is why later calls return the same object. Fonts and images also need a
 * default window, which a ContextTree supplies. Most tests share the entries of SampleCollection,
 * so the ids 1 to 8 mean the same thing in each of them.
 */
#include "ResourceCollection.h"

#include "ContextWindow.h"
#include "GIFDecoder.h"
#include "VHGUIFixtures.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace QORAPI {
namespace {

using Bytes = std::vector<uint8_t>;
using VHGUIFixtures::CollectionBytes;
using VHGUIFixtures::CollectionEntry;
using VHGUIFixtures::SampleCollection;

Bytes Collection(const std::vector<CollectionEntry>& entries, const bool magic = true)
{
    return CollectionBytes(entries, magic);
}

// A null object or one of another type gives the single byte 0xEE, so it fails a comparison
// instead of crashing and cannot be mistaken for an empty buffer.
std::vector<uint8_t> BytesOf(const SmartPtr<RefCount>& object)
{
    const auto* const buffer = dynamic_cast<const ByteBuffer*>(object.get());
    if (buffer == nullptr)
        return {{0xEE}};
    return std::vector<uint8_t>(buffer->data(), buffer->data() + buffer->length());
}

TEST(ResourceCollection, ReadsTheTableAndEachEntryOnlyWhenAskedFor)
{
    const Bytes file = Collection(SampleCollection());
    ResourceCollection c;
    ASSERT_TRUE(c.Open(file.data(), file.size()));
    EXPECT_EQ(c.GetVersion(), 1);
    EXPECT_EQ(c.GetEntries().size(), 8u);
    // A plain lookup by id leaves the entry undecoded; the lookup by name below passes true, which
    // decodes it and fills mDecoded on the same entry.
    ResourceEntry* const blob = c.GetResource(2);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->mDataSize, 5);
    EXPECT_FALSE(blob->mDecoded);
    EXPECT_EQ(c.GetResource(GUIString("BLOB"), true), blob);
    EXPECT_EQ(BytesOf(blob->mDecoded), (Bytes{1, 2, 3, 4, 5}));
    // The type asked for must match.
    EXPECT_FALSE(c.DecodeResource(c.GetResource(1), kResourceBinary, false));
    EXPECT_EQ(c.GetResource(9), nullptr);
    // Entries without data have size 0; a binary one of size 0 is an empty buffer.
    EXPECT_EQ(c.GetResource(1)->mDataSize, 0);
    EXPECT_EQ(BytesOf(c.DecodeResource(c.GetResource(7), kResourceNone, false)), Bytes{});
}

TEST(ResourceCollection, AFileOfTheOlderFormHasNoMagicAndVersionZero)
{
    const Bytes file = VHGUIFixtures::FixtureBytes("collection-old.res");
    ResourceCollection c;
    ASSERT_TRUE(c.Open(file.data(), file.size()));
    EXPECT_EQ(c.GetVersion(), 0);
    // The stored escapes come back as real characters here, a tab and one backslash. With
    // SetEscapeStrings(true), as in the next test, they stay written out as \t and \\.
    EXPECT_EQ(c.GetString(1).GetString(), "Hello\tthere\\");
    EXPECT_EQ(BytesOf(c.DecodeResource(c.GetResource(2), kResourceBinary, false)),
              (Bytes{1, 2, 3, 4, 5}));
}

TEST(ResourceCollection, StringsColoursAndMissingIdsAnswerAsDefined)
{
    const Bytes file = Collection(SampleCollection());
    ResourceCollection c;
    ASSERT_TRUE(c.Open(file.data(), file.size()));
    EXPECT_EQ(c.GetString(99).GetString(), "Invalid String");
    c.SetEscapeStrings(true);
    EXPECT_EQ(c.GetString(1).GetString(), "Hello\\tthere\\\\");
    EXPECT_EQ(c.GetColor(3), 0xF80000);
    // A missing id gives 0, the same value as black, while DecodeColor reports unreadable text as
    // -1.
    EXPECT_EQ(c.GetColor(99), 0);

    struct ColourCase
    {
        const char* mText;
        int mColour;
    };
    // Digits fill the colour from the left and missing ones count as 0, so "F80" is F80000 and "8"
    // is 800000. Digits after the sixth are dropped, and one character that is not a hex digit,
    // even a space, spoils the whole text.
    const ColourCase cases[] = {{"FF8000", 0xFF8000}, {"F80", 0xF80000}, {"ff80001", 0xFF8000},
                                {"XYZ", -1},          {"", -1},          {"8", 0x800000},
                                {"F8 0", -1}};
    for (const ColourCase& k : cases)
        EXPECT_EQ(ResourceCollection::DecodeColor(GUIString(k.mText)), k.mColour) << k.mText;
}

TEST(ResourceCollection, FontTextsGiveFaceStyleAndSizeOrNothing)
{
    struct FontCase
    {
        const char* mText;
        bool mParsed;
        const char* mFace;
        int mStyle;
        int mSize;
    };
    // Both commas are required, though the style between them may be empty: "Arial,,12" parses and
    // "Arial, 12" does not. Styles add up as bold 1, italic 2 and underline 4, so bold with
    // underline is 5, and plain adds nothing. An empty face or a size of 0 is refused.
    const FontCase cases[] = {
        {"Arial, BOLD ITALIC, 12", true, "Arial", 3, 12},
        {"Arial,,12", true, "Arial", 0, 12},
        {" Tahoma , plain underline Bold, 9", true, "Tahoma", 5, 9},
        {"Arial, 12", false, "", 0, 0},
        {"Arial", false, "", 0, 0},
        {", BOLD, 12", false, "", 0, 0},
        {"Arial, BOLD, 0", false, "", 0, 0},
        {"Arial) BOLD, 12", false, "", 0, 0},
    };
    for (const FontCase& k : cases) {
        FontDescriptor d;
        ASSERT_EQ(ResourceCollection::ParseFont(GUIString(k.mText), d), k.mParsed) << k.mText;
        if (k.mParsed) {
            EXPECT_EQ(d.mFace, k.mFace) << k.mText;
            EXPECT_EQ(d.mStyle, k.mStyle) << k.mText;
            EXPECT_EQ(d.mSize, k.mSize) << k.mText;
        }
    }
}

TEST(ResourceCollection, FontsAndImagesDecodeThroughTheDefaultWindowAndStayDecoded)
{
    // Declared before the collection, so the default window outlives the fonts and images decoded
    // through it.
    ContextTree tree;
    const Bytes file = Collection(SampleCollection());
    ResourceCollection c;
    ASSERT_TRUE(c.Open(file.data(), file.size()));
    const SmartPtr<Font> font = c.GetFont(5);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetDescriptor(), FontDescriptor("Arial", 3, 12));
    // A missing id gives the default font; an entry that is no font gives null.
    EXPECT_EQ(c.GetFont(99).get(), tree.mManager.GetDefaultFont());
    EXPECT_FALSE(c.GetFont(1));

    const SmartPtr<NativeImage> logo = c.GetImage(4);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->GetWidth(), 2);
    EXPECT_EQ(c.GetImage(4).get(), logo.get());
    const SmartPtr<RawImage> raw = c.GetRawImage(4);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->GetHeight(), 2);
    EXPECT_FALSE(c.GetImage(6));
    EXPECT_FALSE(c.GetImage(2));
    // The text's extension picks the decoder: GIF only once one is registered.
    EXPECT_FALSE(c.GetImage(8));
    GIFDecoder::Add(&tree.mManager.GetDecoder());
    // Clears the entry's decoded object so that the next GetImage decodes again, now with the GIF
    // decoder registered.
    c.GetResource(8)->mDecoded = nullptr;
    ASSERT_TRUE(c.GetImage(8));
    EXPECT_EQ(c.GetImage(8)->GetWidth(), 2);

    // After CloseFile what was decoded stays; the rest no longer reads.
    c.CloseFile();
    EXPECT_EQ(c.GetImage(4).get(), logo.get());
    // Entry 2 was never decoded as binary while the file was open, so there is nothing to fall
    // back on.
    EXPECT_FALSE(c.DecodeResource(c.GetResource(2), kResourceBinary, false));
}

TEST(ResourceCollection, AnImageWithoutADefaultWindowIsNull)
{
    const Bytes file = Collection(SampleCollection());
    ResourceCollection c;
    ASSERT_TRUE(c.Open(file.data(), file.size()));
    // The same entry gives an image in the test above; only the ContextTree is absent here.
    EXPECT_FALSE(c.GetImage(4));
}

TEST(ResourceCollection, NamesIgnoreCaseAndALaterEntryOfTheSameIdWins)
{
    // Both entries have id 1. The id leads to the later one, but each can still be found by its
    // own name.
    const Bytes file = Collection({{1, 1, "logo", "first", {}}, {1, 1, "Other", "second", {}}});
    ResourceCollection c;
    ASSERT_TRUE(c.Open(file.data(), file.size()));
    EXPECT_EQ(c.GetString(1).GetString(), "second");
    ResourceEntry* const first = c.GetResource(GUIString("LOGO"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mText.GetString(), "first");
    // The first entry has lost its id to the second, so the collection does not count it as its
    // own and will not remove it.
    EXPECT_FALSE(c.HaveResource(first));
    EXPECT_FALSE(c.RemoveEntry(first, true));
    ResourceEntry* const second = c.GetResource(GUIString("other"));
    // With false the entry is only marked deleted and can still be found by id; with true it
    // leaves both the id and the name lookup.
    ASSERT_TRUE(c.RemoveEntry(second, false));
    EXPECT_EQ(second->mState, kResourceDeleted);
    EXPECT_EQ(c.GetResource(1), second);
    ASSERT_TRUE(c.RemoveEntry(second, true));
    EXPECT_EQ(c.GetResource(1), nullptr);
    EXPECT_EQ(c.GetResource(GUIString("Other")), nullptr);
}

TEST(ResourceCollection, ADamagedTableIsRefusedAndKeepsOnlyTheEntriesWhoseExtentIsKnown)
{
    const Bytes good = Collection(SampleCollection());
    // The index counts from 0, so index 3 changes the offset of entry 4. Only that offset is
    // replaced.
    const auto withOffset = [](const size_t index, const int64_t offset) {
        std::vector<CollectionEntry> entries = SampleCollection();
        entries[index].mOffset = offset;
        return Collection(entries);
    };
    struct Case
    {
        const char* mName;
        Bytes mFile;
        size_t mKept;
    };
    // Bytes 7 to 10 hold the table's offset, low byte first. 0x7F in byte 9 puts it at 0x7F0000 or
    // higher, past the end, and 0x80 in byte 10 sets the sign bit.
    Bytes pastEnd = good;
    pastEnd[9] = 0x7F;
    Bytes negative = good;
    negative[10] = 0x80;
    Bytes hugeCount = good;
    const size_t table = good[7] | good[8] << 8 | good[9] << 16;
    // The table begins with a four-byte count; 0x10 in its top byte claims at least 268,435,456
    // entries.
    hugeCount[table + 3] = 0x10;
    Bytes intoHeader = good;
    intoHeader[7] = 2;
    intoHeader[8] = intoHeader[9] = intoHeader[10] = 0;
    // An entry ends where the next one starts, so a bad offset also costs the entry before it: a
    // wrong offset in entry 7 leaves 1 to 5.
    const Case cases[] = {
        // Entry 4's offset goes back: entry 3's size cannot be known, 1 and 2 stay.
        {"decreasing", withOffset(3, 12), 2},
        {"before the data", withOffset(0, 3), 0},
        {"beyond the table", withOffset(6, 100000), 5},
        {"table past the end", pastEnd, 0},
        {"negative table", negative, 0},
        {"table inside the header", intoHeader, 0},
        {"count past the file", hugeCount, 0},
        {"cut in the table", Bytes(good.begin(), good.end() - 9), 7},
        {"empty", Bytes(), 0},
        {"three bytes", Bytes{'Q', 'R', 'K'}, 0},
    };
    for (const Case& k : cases) {
        ResourceCollection c;
        EXPECT_FALSE(c.Open(k.mFile.data(), k.mFile.size())) << k.mName;
        EXPECT_EQ(c.GetEntries().size(), k.mKept) << k.mName;
        // Open has failed, yet the entries it kept must still lie inside the file. In size_t a
        // negative offset becomes huge and fails the check.
        for (const auto& [id, entry] : c.GetEntries())
            EXPECT_LE(static_cast<size_t>(entry->mDataOffset) + entry->mDataSize, k.mFile.size())
                << k.mName;
    }
}

TEST(ResourceCollection, OpensAFileByNameAndAMissingOneIsEmpty)
{
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    const std::string path =
        ::testing::TempDir() + "VHQORGUI_collection_" + std::to_string(::getpid()) + ".res";
    const Bytes file = Collection(SampleCollection());
    {
        FILE* const f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(file.data(), 1, file.size(), f);
        // Closing flushes the buffered bytes to disk, so it has to come before Open.
        std::fclose(f);
    }
    ResourceCollection c;
    ASSERT_TRUE(c.Open(GUIString(path)));
    EXPECT_EQ(c.GetFileName().GetString(), path);
    EXPECT_EQ(BytesOf(c.DecodeResource(c.GetResource(2), kResourceNone, false)),
              (Bytes{1, 2, 3, 4, 5}));
    std::remove(path.c_str());
    // The same collection is opened again on the removed file, so the entries of the first Open
    // must be gone as well.
    EXPECT_FALSE(c.Open(GUIString(path)));
    EXPECT_TRUE(c.GetEntries().empty());
}

} // namespace
} // namespace QORAPI
