/*
 * Checks how FSPath looks up a name across folders and archives, and which source wins when
 * several hold it. PathFixture lays out files with the same names but different contents, and Look
 * runs FindFile and reads the result, so the bytes tell where a file came from. Paths made by
 * MakePath live on the heap and are released with Dereference at the end of use.
 */
#include "FSPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FSArchiveTestWriter.h"
#include "FSMemoryFile.h"
#include "FSTestFolder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Takes the characters without a closing zero, so the sizes match the file contents.
Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Two folders and two archives on disk:
//   mods\      units.dat "mod units"
//   data\      units.dat "loose units", db\terrain.dat "loose terrain", maps\one.cam
//   first.raxk units.dat, terrain.dat, only.dat "first only", Capital.dat
//   second.raxk only.dat "second only", second.dat
struct PathFixture
{
    FSTestFolder mFolder;

    PathFixture()
    {
        mFolder.MakeFolder("mods");
        mFolder.MakeFolder("data/db");
        mFolder.MakeFolder("data/maps");
        mFolder.WriteNative("mods/units.dat", Text("mod units"));
        mFolder.WriteNative("data/units.dat", Text("loose units"));
        mFolder.WriteNative("data/db/terrain.dat", Text("loose terrain"));
        mFolder.WriteNative("data/maps/one.cam", Text("campaign"));

        FSArchiveTestWriter first;
        // Lookups do not reach this member under either spelling tried below, because its stored
        // name has a capital letter. ListFiles still reports it.
        first.Member("Capital.dat", Text("never found"));
        first.Member("db\\terrain.dat", Text("packed terrain"));
        first.Member("only.dat", Text("first only"));
        first.Member("units.dat", Text("packed units"));
        first.Member("war.cam", Text("packed campaign"));
        mFolder.WriteNative("first.raxk", first.Bytes());

        FSArchiveTestWriter second;
        second.Member("only.dat", Text("second only"));
        second.Member("second.dat", Text("second"));
        mFolder.WriteNative("second.raxk", second.Bytes());
    }

    // The added backslash makes the whole name part of the directory, with an empty file part.
    FSFileSpec Folder(const std::string& name) const
    {
        return FSFileSpec(mFolder.Game(name + "\\"));
    }
    FSArchive Archive(const std::string& name) const
    {
        return FSArchive(FSFileSpec(mFolder.Game(name)));
    }

    // data\, then first.raxk and second.raxk.
    FSPath* MakePath() const
    {
        // true adds an entry behind those of its kind and false puts it in front, so the order of
        // these calls decides which archive wins.
        FSPath* path = new FSPath;
        path->AddDirectory(Folder("data"), true);
        path->AddArchive(Archive("first.raxk"), true);
        path->AddArchive(Archive("second.raxk"), true);
        return path;
    }
};

struct Found
{
    ESResult mResult = keseNotFound;
    bool mFromArchive = false;
    Bytes mBytes;
    std::string mFile;
};

// FindFile returns an object that the caller owns. Its type shows the source: an FSMemoryFile
// already holds an archive member's bytes, while a loose file comes as a closed FSFileSpec that
// has to be opened.
Found Look(FSPath& path, const char* name)
{
    Found found;
    FSFileSpec* file = nullptr;
    FSFileSpec where;
    found.mResult = path.FindFile(UString(name), file, where);
    if (found.mResult != keseOK) {
        EXPECT_EQ(file, nullptr);
        return found;
    }
    // Takes ownership at once, so the object is freed on every way out.
    std::unique_ptr<FSFileSpec> owned(file);
    found.mFile = file->GetFile().GetText();
    FSMemoryFile* member = dynamic_cast<FSMemoryFile*>(file);
    found.mFromArchive = member != nullptr;
    if (member != nullptr) {
        found.mBytes.assign(member->GetData(), member->GetData() + member->GetDataLength());
    } else if (!file->GetFile().IsEmpty()) {
        EXPECT_EQ(where.GetFullPath(), file->GetFullPath());
        EXPECT_FALSE(file->GetIsOpen());
        EXPECT_EQ(file->Open(kfsaRead), keseOK);
        unsigned long length = 0;
        file->GetLength(length);
        found.mBytes.resize(length);
        unsigned long count = 0;
        file->Read(found.mBytes.data(), length, count);
        file->Close();
    }
    return found;
}

TEST(FSPathTest, FoldersComeBeforeArchives)
{
    PathFixture fixture;
    FSPath* path = fixture.MakePath();
    struct Case
    {
        const char* mName;
        bool mFromArchive;
        const char* mBytes;
    };
    // units.dat and db\terrain.dat also exist in first.raxk, yet the loose files win. only.dat is
    // in both archives, and the one added first serves it. A wildcard finds a loose file, but
    // "*.cam" below does not find war.cam, which only an archive holds.
    const Case cases[] = {
        {"UNITS.DAT", false, "loose units"}, {"Db\\Terrain.DAT", false, "loose terrain"},
        {"only.dat", true, "first only"},    {"SECOND.DAT", true, "second"},
        {"maps\\*.cam", false, "campaign"},  {"units.dat", false, "loose units"},
    };
    for (const Case& c : cases) {
        const Found found = Look(*path, c.mName);
        ASSERT_EQ(found.mResult, keseOK) << c.mName;
        EXPECT_EQ(found.mFromArchive, c.mFromArchive) << c.mName;
        EXPECT_EQ(found.mBytes, Text(c.mBytes)) << c.mName;
    }
    for (const char* missing : {"Capital.dat", "capital.dat", "*.cam", "nothing.dat"}) {
        EXPECT_EQ(Look(*path, missing).mResult, keseNotFound) << missing;
    }

    // Without the loose file the archive serves the name.
    std::filesystem::remove(fixture.mFolder.Native("data/units.dat"));
    const Found packed = Look(*path, "Units.Dat");
    EXPECT_TRUE(packed.mFromArchive);
    EXPECT_EQ(packed.mBytes, Text("packed units"));
    // The member carries the name stored in the archive, not the spelling asked for.
    EXPECT_EQ(packed.mFile, "units.dat");
    path->Dereference();
}

TEST(FSPathTest, EntriesAddedInFrontOverrideTheRest)
{
    PathFixture fixture;
    FSPath* path = fixture.MakePath();
    // mods now comes before data, which holds units.dat too.
    path->AddDirectory(fixture.Folder("mods"), false);
    EXPECT_EQ(Look(*path, "units.dat").mBytes, Text("mod units"));
    // The same archive may be added twice; both entries count, which gives 2 + 1 = 3.
    path->AddArchive(fixture.Archive("second.raxk"), false);
    EXPECT_EQ(Look(*path, "only.dat").mBytes, Text("second only"));
    EXPECT_EQ(path->GetArchiveCount(), 3u);
    EXPECT_EQ(path->GetDirectoryCount(), 2u);
    path->Dereference();
}

TEST(FSPathTest, ExistenceAndArchiveStatus)
{
    PathFixture fixture;
    FSPath* path = fixture.MakePath();
    EXPECT_EQ(path->FindFile(UString("units.dat")), keseOK);
    EXPECT_EQ(path->FindFile(UWideString("SECOND.DAT")), keseOK);
    EXPECT_EQ(path->FindFile(UString("missing.dat")), keseNotFound);

    // Starts with the opposite value, so the test sees the call set it. The return value says
    // whether the name was found, the flag where.
    bool fromArchive = true;
    EXPECT_TRUE(path->GetFileArchiveStatus(UString("units.dat"), fromArchive));
    EXPECT_FALSE(fromArchive);
    EXPECT_TRUE(path->GetFileArchiveStatus(UWideString("only.dat"), fromArchive));
    EXPECT_TRUE(fromArchive);
    fromArchive = false;
    EXPECT_FALSE(path->GetFileArchiveStatus(UString("missing.dat"), fromArchive));
    EXPECT_FALSE(fromArchive);
    path->Dereference();
}

TEST(FSPathTest, ListFilesCollectsEveryNameOnce)
{
    PathFixture fixture;
    FSPath* path = fixture.MakePath();
    path->AddDirectory(fixture.Folder("mods"), true);
    // The old entry must be gone afterwards: ListFiles replaces the set.
    std::set<UString> names = {UString("stale")};
    path->ListFiles(UString("*"), names);
    std::vector<std::string> got;
    for (const UString& name : names) {
        got.push_back(name.GetText());
    }
    // Folders add their direct entries, with subfolders ending in a backslash, so maps\one.cam is
    // missing. Archives add full member names, which is where db\terrain.dat comes from. units.dat
    // exists in three places but appears once, and the capital sorts first.
    const std::vector<std::string> expected = {"Capital.dat", "db\\",     "db\\terrain.dat",
                                               "maps\\",      "only.dat", "second.dat",
                                               "units.dat",   "war.cam"};
    EXPECT_EQ(got, expected);

    // The names keep the pattern's folder part, so the loose and the packed file fall together.
    path->ListFiles(UString("db\\*.dat"), names);
    got.clear();
    for (const UString& name : names) {
        got.push_back(name.GetText());
    }
    EXPECT_EQ(got, (std::vector<std::string>{"db\\terrain.dat"}));
    path->Dereference();
}

TEST(FSPathTest, IndexedAccessAndRemoval)
{
    PathFixture fixture;
    FSPath* path = fixture.MakePath();
    FSFileSpec folder;
    EXPECT_EQ(path->GetDirectory(0, folder), keseOK);
    EXPECT_EQ(folder.GetFullPath(), fixture.Folder("data").GetFullPath());
    EXPECT_EQ(path->GetDirectory(1, folder), keseOutOfRange);
    FSArchive archive;
    EXPECT_EQ(path->GetArchive(1, archive), keseOK);
    EXPECT_EQ(archive.GetArchiveFile().GetFile(), "second.raxk");
    // The copy handed out is closed, while the path's own archive stays open.
    EXPECT_FALSE(archive.IsOpen());
    EXPECT_TRUE(path->GetArchive(1).IsOpen());
    EXPECT_EQ(path->GetArchive(2, archive), keseOutOfRange);
    EXPECT_EQ(path->RemoveArchive(2), keseOutOfRange);
    EXPECT_EQ(path->RemoveDirectory(1), keseOutOfRange);

    // Removing the first archive leaves the second one serving.
    EXPECT_EQ(path->RemoveArchive(0), keseOK);
    EXPECT_EQ(Look(*path, "only.dat").mBytes, Text("second only"));
    // first.raxk is gone already, so without data no source for units.dat is left.
    EXPECT_EQ(path->RemoveDirectory(0), keseOK);
    EXPECT_EQ(Look(*path, "units.dat").mResult, keseNotFound);
    path->Dereference();
}

TEST(FSPathTest, CopiesServeTheSameNames)
{
    PathFixture fixture;
    FSPath* path = fixture.MakePath();
    FSPath copy(*path);
    path->Dereference();
    // The copy starts its own count and keeps serving after the source is released.
    EXPECT_EQ(copy.GetReferenceCount(), 1);
    EXPECT_EQ(Look(copy, "units.dat").mBytes, Text("loose units"));
    EXPECT_EQ(Look(copy, "second.dat").mBytes, Text("second"));

    FSPath assigned;
    assigned.AddDirectory(fixture.Folder("mods"), true);
    // Assignment replaces the entries instead of adding to them: mods is gone, so the loose file
    // from data is found.
    assigned = copy;
    EXPECT_EQ(assigned.GetDirectoryCount(), 1u);
    EXPECT_EQ(Look(assigned, "units.dat").mBytes, Text("loose units"));
}

TEST(FSPathTest, MissingFoldersAndBrokenArchivesContributeNothing)
{
    PathFixture fixture;
    fixture.mFolder.WriteNative("broken.raxk", Text("not an archive at all"));
    FSPath path;
    path.AddDirectory(fixture.Folder("nowhere"), true);
    path.AddArchive(fixture.Archive("broken.raxk"), true);
    path.AddArchive(fixture.Archive("missing.raxk"), true);
    path.AddArchive(fixture.Archive("second.raxk"), true);
    // AddArchive also takes files it cannot open. They keep their index, IsOpen shows their state,
    // and lookups pass over them to the next archive.
    EXPECT_EQ(path.GetArchiveCount(), 3u);
    EXPECT_FALSE(path.GetArchive(0).IsOpen());
    EXPECT_EQ(Look(path, "only.dat").mBytes, Text("second only"));
    EXPECT_EQ(Look(path, "units.dat").mResult, keseNotFound);
}

TEST(FSPathTest, ArchivesMadeByCreateServeThroughThePath)
{
    FSTestFolder folder;
    folder.MakeFolder("source/db");
    folder.MakeFolder("loose");
    const Bytes table(5000, 't');
    folder.WriteNative("source/db/units.dat", table);
    folder.WriteNative("source/readme.txt", Text("packed readme"));
    folder.WriteNative("loose/readme.txt", Text("loose readme"));
    FSArchive made{FSFileSpec(folder.Game("game.raxk"))};
    ASSERT_EQ(made.Create(FSFileSpec(folder.Game("source\\")), UString("*.*"), 4096, true), keseOK);

    FSPath path;
    // The archive is added first, yet the loose readme wins: folders go before archives whatever
    // the order of the calls.
    path.AddArchive(made, true);
    path.AddDirectory(FSFileSpec(folder.Game("loose\\")), true);
    const Found units = Look(path, "DB\\UNITS.DAT");
    ASSERT_EQ(units.mResult, keseOK);
    EXPECT_TRUE(units.mFromArchive);
    EXPECT_EQ(units.mBytes, table);
    const Found readme = Look(path, "ReadMe.TXT");
    EXPECT_FALSE(readme.mFromArchive);
    EXPECT_EQ(readme.mBytes, Text("loose readme"));
}

} // namespace
