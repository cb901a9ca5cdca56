/*
 * Checks how a table file asked for by name is found on a search path: a .dat name is answered by
 * compiling a text form when one exists, other names and the random-map table are read as they
 * stand, and a global hook can answer first. The tests write files into folders, put these on the
 * fixture's path and call Find, which checks the result code and returns the bytes. The later
 * tests cover a mod's own tables, from finding them to running their registered readers.
 */
#include "VHDbFindFile.h"

#include "ESResult.h"
#include "FSArchive.h"
#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "UString.h"
#include "VHDbDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DbTestFolder = VHDbDataRoot::Folder;

// Reads a found file whole.
std::vector<uint8_t> ReadAll(FSFileSpec* file)
{
    std::vector<uint8_t> bytes;
    if (file == nullptr || file->Open(1) != keseOK) {
        return bytes;
    }
    unsigned long length = 0;
    file->GetLength(length);
    bytes.resize(length);
    unsigned long count = 0;
    if (length > 0) {
        file->Read(bytes.data(), length, count);
    }
    file->Close();
    // Shrinks the buffer to what Read reported, so a short read shows as a wrong size and not as
    // trailing zero bytes.
    bytes.resize(count);
    return bytes;
}

class VHDbFindFileTest : public ::testing::Test
{
protected:
    VHDbFindFileTest() : mPath(new FSPath()) {}
    ~VHDbFindFileTest() override
    {
        mPath->Dereference();
        // The hook is a global and would otherwise outlive the test and answer the lookups of the
        // next one.
        gVHDbModTableFinder = nullptr;
    }
    void AddFolder(const DbTestFolder& folder, bool atEnd = true)
    {
        mPath->AddDirectory(FSFileSpec(folder.GameFolder()), atEnd);
    }
    std::vector<uint8_t> Find(const char* name, ESResult expected = keseOK)
    {
        FSFileSpec* file = nullptr;
        EXPECT_EQ(VHDbFindFile(mPath, UString(name), file), expected) << name;
        const std::vector<uint8_t> bytes = ReadAll(file);
        // The caller owns the file that the lookup hands out; after a failed lookup the pointer is
        // null and the delete does nothing.
        delete file;
        return bytes;
    }

    FSPath* mPath;
};

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST_F(VHDbFindFileTest, TextFormIsCompiledWhateverTheNamesCase)
{
    DbTestFolder game;
    game.Write("db/dbbuttons.csv", "label,mID\nok,5\n");
    game.Write("db/dbbuttons.dat", "not this");
    AddFolder(game);
    const std::vector<uint8_t> image = Find("db\\dbButtons.dat");
    // One record: a 4-byte count plus 224 bytes. The low byte of the count is 1, and mID sits 204
    // bytes into the record, at 208 in the image.
    ASSERT_EQ(image.size(), 228u);
    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(image[4 + 204], 5);
}

TEST_F(VHDbFindFileTest, OtherNamesGoStraightToThePath)
{
    DbTestFolder game;
    game.Write("db/dbmusic.bin", "bin");
    game.Write("db/dbmusic.csv", "label\nx\n");
    game.Write("db/dbrandommap.dat", "raw");
    game.Write("db/dbrandommap.csv", "never read");
    AddFolder(game);
    EXPECT_EQ(Find("db\\dbmusic.bin"), Bytes("bin"));
    EXPECT_EQ(Find("db\\dbrandommap.dat"), Bytes("raw"));
    EXPECT_EQ(Find("db\\dbworld.dat", keseNotFound), std::vector<uint8_t>{});
}

TEST_F(VHDbFindFileTest, ATextFormAnywhereWinsOverADat)
{
    DbTestFolder mod;
    DbTestFolder game;
    mod.Write("db/dbworld.dat", "mod dat");
    game.Write("db/dbworld.csv", "mLongValue\n7\n");
    AddFolder(mod);
    AddFolder(game);
    // The mod's folder comes first on the path but holds only a .dat; the whole path is searched
    // for a text form before a .dat is taken.
    const std::vector<uint8_t> image = Find("db\\dbworld.dat");
    ASSERT_EQ(image.size(), 4u + 28u);
    EXPECT_EQ(image[4 + 16], 7);
    // A text form in the mod's folder wins over the game's.
    mod.Write("db/dbworld.csv", "mLongValue\n9\n");
    EXPECT_EQ(Find("db\\dbworld.dat").at(4 + 16), 9);
}

TEST_F(VHDbFindFileTest, TextFormInAnArchiveIsCompiled)
{
    DbTestFolder game;
    game.Write("src/db/dbbuttons.csv", "label,mID\nok,6\n");
    // The folder itself is not added to the path, so the text form can come only from the archive.
    FSArchive archive{FSFileSpec(game.GameFolder("data.raxk"))};
    ASSERT_EQ(archive.Create(FSFileSpec(game.GameFolder("src\\")), UString("*.*"), 4096, true),
              keseOK);
    mPath->AddArchive(archive, true);
    const std::vector<uint8_t> image = Find("db\\dbButtons.dat");
    ASSERT_EQ(image.size(), 228u);
    EXPECT_EQ(image[4 + 204], 6);
}

TEST_F(VHDbFindFileTest, EmptyTextFormGivesAnEmptyMemoryFile)
{
    DbTestFolder game;
    game.Write("db/dbobjects.yaml", "");
    AddFolder(game);
    // A table with no rows still has its 4-byte count of zero. The events table has no leading
    // count, so its image is empty and the lookup still succeeds.
    EXPECT_EQ(Find("db\\dbobjects.dat"), std::vector<uint8_t>(4, 0));
    game.Write("db/dbevents.yaml", "");
    EXPECT_EQ(Find("db\\dbevents.dat"), std::vector<uint8_t>{});
}

TEST_F(VHDbFindFileTest, ModChangedImageComesFirst)
{
    DbTestFolder game;
    game.Write("db/dbworld.csv", "mLongValue\n7\n");
    AddFolder(game);
    gVHDbModTableFinder = [](const UString&, FSFileSpec*& file) {
        unsigned char* block = new unsigned char[3]{'m', 'o', 'd'};
        file = new FSMemoryFile(block, 3, 1000, true);
        return true;
    };
    EXPECT_EQ(Find("db\\dbworld.dat"), Bytes("mod"));
    std::vector<uint8_t> base;
    // The base read passes the hook by and gives the compiled world table, 4 + 28 bytes, although
    // the hook is still set.
    EXPECT_TRUE(VHDbReadBaseFile(mPath, UString("db\\dbworld.dat"), base));
    EXPECT_EQ(base.size(), 32u);
    EXPECT_FALSE(VHDbReadBaseFile(mPath, UString("db\\dbcolortable.dat"), base));
}

TEST_F(VHDbFindFileTest, BrokenTextFormStopsTheProgram)
{
    DbTestFolder game;
    game.Write("db/dbbuttons.csv", "label,mID\nok,x\n");
    AddFolder(game);
    // The error box (on standard error without a window system), then the verification failure.
    EXPECT_DEATH(Find("db\\dbbuttons.dat"),
                 "error: Varnhold: db text table: db.dbbuttons.csv: dbbuttons row 0: mID: 'x' is "
                 "not an integer\n"
                 "(.|\n)*Verification failure \\(db.dbbuttons.csv: dbbuttons row 0");
}

TEST_F(VHDbFindFileTest, UnreadableTextFormStopsTheProgramInsteadOfFallingBackToTheDat)
{
    DbTestFolder game;
    game.Write("db/dbbuttons.csv/inside", ""); // a folder where the text form should be
    // This .dat is a table of zero rows, so a fallback to it would succeed and the expected death
    // would not happen.
    game.Write("db/dbbuttons.dat", std::string(4, '\0'));
    AddFolder(game);
    EXPECT_DEATH(Find("db\\dbbuttons.dat"),
                 "error: Varnhold: db text table: db.dbbuttons.csv: cannot be read");
}

TEST_F(VHDbFindFileTest, HasModTableLooksInTheModsDataFoldersThenThePath)
{
    DbTestFolder mod;
    DbTestFolder game;
    mod.Write("Data/db/dbcustom.dat", "x");
    game.Write("db/dbworld.dat", "y");
    AddFolder(game);
    // The second root does not exist, and the lookup has to pass over it and go on to the path.
    const std::vector<UString> roots = {mod.GameFolder(), mod.GameFolder("missing\\")};
    EXPECT_TRUE(VHDbHasModTable(mPath, roots, "db\\dbcustom.dat"));
    EXPECT_TRUE(VHDbHasModTable(mPath, roots, "db\\dbworld.dat"));
    EXPECT_FALSE(VHDbHasModTable(mPath, roots, "db\\dbnothing.dat"));
}

int gReads = 0;
std::string gLastReader;

ESResult ReaderA(FSFileSpec*)
{
    ++gReads;
    gLastReader = "A";
    return keseOK;
}

ESResult ReaderB(FSFileSpec*)
{
    ++gReads;
    gLastReader = "B";
    return keseOK;
}

TEST_F(VHDbFindFileTest, ModTableReadersRunOncePerTableByTheLastRegistration)
{
    DbTestFolder game;
    game.Write("db/dbcustom.dat", "x");
    AddFolder(game);
    // The registry's list starts with the latest registration.
    const VHDbModTableReader first{"db\\dbcustom.dat", ReaderA, nullptr};
    const VHDbModTableReader unnamed{nullptr, ReaderA, &first};
    // The list runs latest, unnamed, first. ReaderB gets the table because names match without
    // regard to case; the entry with no name is skipped, and first is passed over since its table
    // was already read, so one read is counted.
    const VHDbModTableReader latest{"DB\\DBCUSTOM.DAT", ReaderB, &unnamed};
    gReads = 0;
    VHDbLoadModTables(mPath, &latest);
    EXPECT_EQ(gReads, 1);
    EXPECT_EQ(gLastReader, "B");
    const VHDbModTableReader missing{"db\\dbabsent.dat", ReaderA, nullptr};
    EXPECT_DEATH(VHDbLoadModTables(mPath, &missing),
                 "db.dbabsent.dat: a running mod's table, not found");
}

} // namespace
