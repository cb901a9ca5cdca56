/*
 * Saves small resource collections to a temporary folder and reads them back, checking the binary
 * file, the generated C header of ids and the text listing. The fixture creates the folder for
 * each test and removes it afterwards; MakeFive builds the five-entry lobby.res that most tests
 * start from. The tests then delete, modify or rename entries, save again, and compare the
 * writer's answers with the files on disk. Changes to the collection and changes that affect the
 * header are tracked separately, which decides what a save writes. A plain ResourceCollection
 * rereads the file where the file alone has to prove the result.
 */
#include "ResourceCollectionWriter.h"

#include "ContextWindow.h"
#include "VHGUIFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace QORAPI {
namespace {

using Bytes = std::vector<uint8_t>;

class ResourceCollectionWriterTest : public testing::Test
{
protected:
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    ResourceCollectionWriterTest()
        : mFolder((std::filesystem::temp_directory_path() /
                   ("VHQORGUI_collection_" + std::to_string(getpid())))
                      .string())
    {
        std::filesystem::create_directories(mFolder);
    }
    // Runs after each test, because gtest builds a new fixture object per test, so no file of one
    // test is seen by the next.
    ~ResourceCollectionWriterTest() override { std::filesystem::remove_all(mFolder); }

    std::string Path(const std::string& name) const { return mFolder + "/" + name; }
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to a reader.
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    // A file that can't be opened reads as empty rather than failing, so tests that care about
    // absence ask Exists instead.
    Bytes Read(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Text(const std::string& name) const
    {
        // Both iterators below must come from one container, hence the named copy instead of two
        // calls to Read.
        const Bytes b = Read(name);
        return std::string(b.begin(), b.end());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

    // Five entries: a picture from a BMP file, a string with a tab, an in-memory binary, a colour
    // and a font; saved as "lobby.res".
    void MakeFive(ResourceCollectionWriter& w)
    {
        // The picture is added by path, so the BMP has to be on disk before AddResource is called.
        const std::string bmp = Write("logo.bmp", VHGUIFixtures::FixtureBytes("bmp24.bmp"));
        ASSERT_TRUE(w.OpenNew(GUIString(Path("lobby.res"))));
        // The binary entry takes its bytes from this buffer; its text "blob.bin" names a file that
        // the fixture never creates.
        const uint8_t blob[] = {9, 8, 7};
        const SmartPtr<ByteBuffer> data(new ByteBuffer(blob, sizeof(blob)));
        ASSERT_NE(w.AddResource(kResourceImage, GUIString("LOGO"), GUIString(bmp), nullptr),
                  nullptr);
        ASSERT_NE(w.AddResource(kResourceString, GUIString("GREETING"), GUIString("a\tb"), nullptr),
                  nullptr);
        ASSERT_NE(
            w.AddResource(kResourceBinary, GUIString("BLOB"), GUIString("blob.bin"), data.get()),
            nullptr);
        ASSERT_NE(w.AddResource(kResourceColor, GUIString("ACCENT"), GUIString("F80"), nullptr),
                  nullptr);
        ASSERT_NE(w.AddResource(kResourceFont, GUIString("TITLE"),
                                GUIString("Arial, BOLD ITALIC, 12"), nullptr),
                  nullptr);
        // Adding entries marks the collection as modified; the save below clears the mark, which
        // the first test checks.
        ASSERT_TRUE(w.IsModified());
        ASSERT_TRUE(w.Save()) << w.GetLastError().GetString();
    }

    std::string mFolder;
};

// The writer lives in an inner block, so it is gone before the file is read and nothing it held in
// memory can answer for the file.
TEST_F(ResourceCollectionWriterTest, FiveEntriesReadBackByIdAndByNameWithTheirHeader)
{
    ContextTree tree;
    {
        ResourceCollectionWriter w;
        MakeFive(w);
        EXPECT_FALSE(w.IsModified());
    }
    const Bytes file = Read("lobby.res");
    // Guards the fixed header reads below: bytes 0 to 2 are the tag, byte 3 the version and bytes
    // 7 to 10 the table offset.
    ASSERT_GT(file.size(), 11u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 3), "QRK");
    EXPECT_EQ(file[3], 1);
    ResourceCollection c;
    ASSERT_TRUE(c.Open(GUIString(Path("lobby.res"))));
    EXPECT_EQ(c.GetVersion(), 1);
    struct Case
    {
        int mId;
        const char* mName;
        ResourceType mType;
    };
    // Ids follow the order of adding, starting at 1. The names are in lower case although they
    // were added in upper case, so the lookups also show that case is ignored.
    const Case cases[] = {{1, "logo", kResourceImage},
                          {2, "greeting", kResourceString},
                          {3, "blob", kResourceBinary},
                          {4, "accent", kResourceColor},
                          {5, "title", kResourceFont}};
    for (const Case& k : cases) {
        ResourceEntry* const entry = c.GetResource(k.mId);
        ASSERT_NE(entry, nullptr) << k.mName;
        // Both lookups must give the same entry object, not two equal ones.
        EXPECT_EQ(c.GetResource(GUIString(k.mName)), entry) << k.mName;
        EXPECT_EQ(entry->mType, k.mType) << k.mName;
        EXPECT_EQ(entry->mState, kResourceStored) << k.mName;
    }
    // The first block starts after the header, the table right after the last block.
    EXPECT_EQ(c.GetResource(1)->mDataOffset, 11);
    // Little-endian. The top byte is widened to unsigned first, because shifting a promoted int by
    // 24 could reach its sign bit.
    const uint32_t table = file[7] | file[8] << 8 | file[9] << 16 | uint32_t{file[10]} << 24;
    // The 11 header bytes, the picture and the 3 bytes of the blob add up to the table offset, so
    // the string, colour and font take no room in the data blocks.
    EXPECT_EQ(table, 11 + VHGUIFixtures::FixtureBytes("bmp24.bmp").size() + 3);
    EXPECT_EQ(c.GetString(2).GetString(), "a\tb");
    // Short colour text is filled with zeros on the right: "F80" gives F80000, not FF8800 or
    // 000F80.
    EXPECT_EQ(c.GetColor(4), 0xF80000);
    // The cast gives null if the decoded object is of another type, so the assertion below checks
    // the type before the bytes are compared.
    const auto* const blob = dynamic_cast<const ByteBuffer*>(
        c.DecodeResource(c.GetResource(3), kResourceBinary, false).get());
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(Bytes(blob->data(), blob->data() + blob->length()), (Bytes{9, 8, 7}));
    ASSERT_TRUE(c.GetImage(1));
    EXPECT_EQ(c.GetImage(1)->GetWidth(), 2);
    ASSERT_TRUE(c.GetFont(5));
    // BOLD ITALIC becomes the style value 3 and the last part the size 12.
    EXPECT_EQ(c.GetFont(5)->GetDescriptor(), FontDescriptor("Arial", 3, 12));

    EXPECT_EQ(Text("lobbyQRK.h"), "#ifndef __lobbyQRK_H__\n#define __lobbyQRK_H__\n\n\nenum\n{\n"
                                  "\tLOGO = 1,\n\tGREETING = 2,\n\tBLOB = 3,\n\tACCENT = 4,\n"
                                  "\tTITLE = 5,\n};\n\n\n#endif\n");
    // No ".new" file may remain beside the target once a save has succeeded.
    EXPECT_FALSE(Exists("lobby.res.new"));
}

TEST_F(ResourceCollectionWriterTest, TheListingHasOneAlignedLinePerEntryDeletedOnesIncluded)
{
    ResourceCollectionWriter w;
    MakeFive(w);
    // An entry of type kResourceNone can be added too and is listed as "Unknown".
    ASSERT_NE(w.AddResource(kResourceNone, GUIString("odd"), GUIString("x"), nullptr), nullptr);
    ASSERT_TRUE(w.DeleteResource(w.GetResource(4)));
    ASSERT_TRUE(w.ExportToCFG(GUIString(Path("lobby.cfg"))));
    const std::string listing = Text("lobby.cfg");
    // The columns are fixed: 11 characters for the type, 9 for the id and 50 for the name, then a
    // space and the text. ACCENT has 6 letters, so 44 spaces fill its column.
    const std::string accent =
        std::string("Color:     4        ACCENT") + std::string(44, ' ') + " F80\n";
    EXPECT_NE(listing.find(accent), std::string::npos) << listing;
    EXPECT_NE(listing.find("\nUnknown    6        odd"), std::string::npos) << listing;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // listing begins with the image line.
    EXPECT_EQ(listing.rfind("Image:     1        LOGO", 0), 0u) << listing;
    // Five entries plus "odd" make six lines; the deleted ACCENT still counts.
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 6);
}

TEST_F(ResourceCollectionWriterTest, ADeletedEntryAnswersUntilTheSaveLeavesItOut)
{
    ResourceCollectionWriter w;
    MakeFive(w);
    ResourceEntry* const accent = w.GetResource(GUIString("accent"));
    ASSERT_TRUE(w.DeleteResource(accent));
    // Deleting only marks the entry, so its value can still be read by id until the save.
    EXPECT_EQ(w.GetColor(4), 0xF80000);
    ASSERT_TRUE(w.Save()) << w.GetLastError().GetString();
    // Id 4 stays empty after the save: TITLE does not move down from 5, so ids already compiled
    // into programs keep their meaning.
    EXPECT_EQ(w.GetResource(4), nullptr);
    EXPECT_EQ(w.GetResource(GUIString("ACCENT")), nullptr);
    EXPECT_EQ(w.GetEntries().size(), 4u);
    EXPECT_EQ(Text("lobbyQRK.h").find("ACCENT"), std::string::npos);
    EXPECT_EQ(w.GetString(2).GetString(), "a\tb");
}

TEST_F(ResourceCollectionWriterTest, SavingOverItselfWritesOnlyWhatChanged)
{
    ResourceCollectionWriter w;
    MakeFive(w);
    const Bytes before = Read("lobby.res");
    // With the header removed, its presence after a save shows whether that save wrote it.
    std::filesystem::remove(Path("lobbyQRK.h"));
    // Unchanged: nothing is written.
    ASSERT_TRUE(w.Save());
    EXPECT_FALSE(Exists("lobbyQRK.h"));
    EXPECT_EQ(Read("lobby.res"), before);
    // A new text rewrites the file, not the header.
    ASSERT_TRUE(w.ModifyResource(w.GetResource(2), GUIString("changed")));
    // The header holds names and ids, not texts, so a changed text leaves it valid.
    EXPECT_FALSE(w.IsHeaderModified());
    ASSERT_TRUE(w.Save());
    EXPECT_FALSE(Exists("lobbyQRK.h"));
    EXPECT_EQ(w.GetString(2).GetString(), "changed");
    EXPECT_NE(Read("lobby.res"), before);
    // A new entry rewrites the header too.
    ASSERT_NE(w.AddResource(kResourceString, GUIString("more"), GUIString("x"), nullptr), nullptr);
    ASSERT_TRUE(w.Save());
    // The new entry gets the id after the highest, 6, and its name is written in the case it was
    // given.
    EXPECT_NE(Text("lobbyQRK.h").find("\tmore = 6,\n"), std::string::npos);
    // Saved under a new name: the header goes beside it whatever changed.
    ASSERT_TRUE(w.SaveAs(GUIString(Path("copy.res"))));
    EXPECT_TRUE(Exists("copyQRK.h"));
    EXPECT_EQ(w.GetString(2).GetString(), "changed");
    // After SaveAs the writer goes on with the new file as its own.
    EXPECT_EQ(w.GetFileName().GetString(), Path("copy.res"));
}

TEST_F(ResourceCollectionWriterTest, AFailedSaveLosesNothing)
{
    ResourceCollectionWriter w;
    MakeFive(w);
    const Bytes before = Read("lobby.res");
    ASSERT_TRUE(w.ModifyResource(w.GetResource(2), GUIString("unsaved")));
    // The parent folders do not exist, so opening the output file fails before anything is
    // written.
    const std::string nowhere = Path("missing/folder/other.res");
    EXPECT_FALSE(w.SaveAs(GUIString(nowhere)));
    // The message names the ".new" file, which shows that the output is opened under that name and
    // not over the target.
    EXPECT_EQ(w.GetLastError().GetString(), "Couldn't open file: " + nowhere + ".new");
    // The old file, the entries, the change and the name stay.
    EXPECT_EQ(Read("lobby.res"), before);
    EXPECT_EQ(w.GetFileName().GetString(), Path("lobby.res"));
    EXPECT_EQ(w.GetString(2).GetString(), "unsaved");
    EXPECT_TRUE(w.IsModified());
    EXPECT_EQ(w.GetColor(4), 0xF80000);
    // The blob must still decode after the failed save, so the failure may not cut the writer off
    // from its stored blocks.
    const auto* const blob = dynamic_cast<const ByteBuffer*>(
        w.DecodeResource(w.GetResource(3), kResourceBinary, false).get());
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->length(), 3u);

    // A stored block that no longer reads fails the save and leaves the file whole.
    ResourceCollectionWriter damaged;
    // This collection is opened from memory, so spoiling its entries touches neither the file nor
    // the first writer.
    const Bytes full = before;
    damaged.Open(full.data(), full.size());
    ASSERT_EQ(damaged.GetEntries().size(), 5u);
    // A size of 1073741824 bytes runs far past the end of the data, so copying this block during
    // the save has to fail.
    damaged.GetResource(1)->mDataSize = 1 << 30;
    // Here the target can be opened, unlike in the case above, so the failure comes midway: the
    // half-written output must go and lobby.res must stay as it was.
    EXPECT_FALSE(damaged.SaveAs(GUIString(Path("lobby.res"))));
    EXPECT_EQ(Read("lobby.res"), before);
    EXPECT_FALSE(Exists("lobby.res.new"));
    // The first collection still saves where it was.
    ASSERT_TRUE(w.Save()) << w.GetLastError().GetString();
    ResourceCollection c;
    ASSERT_TRUE(c.Open(GUIString(Path("lobby.res"))));
    EXPECT_EQ(c.GetString(2).GetString(), "unsaved");
}

TEST_F(ResourceCollectionWriterTest, IdsNamesAndConflicts)
{
    ResourceCollectionWriter w;
    ASSERT_TRUE(w.OpenNew(GUIString(Path("ids.res"))));
    for (const char* name : {"one", "two", "three"})
        ASSERT_NE(w.AddResource(kResourceString, GUIString(name), GUIString(name), nullptr),
                  nullptr);
    // Id 0 is refused, an entry's own id is accepted, an id held by another entry is refused and a
    // free one is taken.
    EXPECT_FALSE(w.ModifyResourceId(w.GetResource(3), 0));
    EXPECT_TRUE(w.ModifyResourceId(w.GetResource(3), 3));
    EXPECT_FALSE(w.ModifyResourceId(w.GetResource(3), 2));
    ASSERT_TRUE(w.ModifyResourceId(w.GetResource(3), 4));
    EXPECT_TRUE(w.IsHeaderModified());
    ASSERT_TRUE(w.Save());
    // Reopened with ids 1, 2 and 4: the next three are 3, 5 and 6.
    ASSERT_TRUE(w.Open(GUIString(Path("ids.res"))));
    std::vector<int> ids;
    for (const char* name : {"a", "b", "c"})
        ids.push_back(w.AddResource(kResourceString, GUIString(name), GUIString(), nullptr)->mId);
    // The lowest free id is used each time: 3 fills the gap, 4 is taken by "three", then come 5
    // and 6.
    EXPECT_EQ(ids, (std::vector<int>{3, 5, 6}));

    // A name taken in another case blocks adding and renaming and names the blocking entry.
    EXPECT_EQ(w.AddResource(kResourceString, GUIString("TWO"), GUIString(), nullptr), nullptr);
    EXPECT_EQ(w.GetConflictingEntry(), w.GetResource(2));
    EXPECT_FALSE(w.RenameResource(w.GetResource(1), GUIString("Three")));
    EXPECT_EQ(w.GetConflictingEntry(), w.GetResource(4));
    // An entry doesn't conflict with itself, so renaming it to its present name succeeds.
    EXPECT_TRUE(w.RenameResource(w.GetResource(1), GUIString("one")));
    ASSERT_TRUE(w.RenameResource(w.GetResource(1), GUIString("first")));
    // The name lookup must follow the rename: the new name is found in any case and the old one no
    // longer is.
    EXPECT_EQ(w.GetResource(GUIString("FIRST")), w.GetResource(1));
    EXPECT_EQ(w.GetResource(GUIString("one")), nullptr);

    // With unescaping on, a string's escapes become characters.
    w.SetUnescapeStrings(true);
    ResourceEntry* const escaped =
        w.AddResource(kResourceString, GUIString("esc"), GUIString("a\\tb\\n\\\\\\q\\"), nullptr);
    ASSERT_NE(escaped, nullptr);
    EXPECT_EQ(escaped->mText.GetString(), "a\tb\n\\");
}

TEST_F(ResourceCollectionWriterTest, TheHeaderPathFollowsTheCollectionName)
{
    // Only the name handling matters here, so the result of Open is ignored. The extension gives
    // way to "QRK.h" and the folder stays; a name without an extension gets it appended.
    ResourceCollectionWriter w;
    w.Open(GUIString("data\\lobby.res"));
    EXPECT_EQ(w.GetHeaderFileName().GetString(), "data\\lobbyQRK.h");
    w.Open(GUIString("plain"));
    EXPECT_EQ(w.GetHeaderFileName().GetString(), "plainQRK.h");
}

} // namespace
} // namespace QORAPI
