/*
 * Runs FSFileSpec against real files and checks both its result codes and the bytes left on disk.
 * A typical test prepares files under native names in a fresh FSTestFolder, reaches them through
 * the path that Game returns, and reads the bytes back natively after Close. The startup volume
 * and directory are shared globals, so the two tests that change them first create a
 * StartupFolderKept.
 */
#include "FSFileSpec.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ESVerify.h"
#include "File System/FSTestFolder.h"

namespace {

std::string Text(const UString& s)
{
    return s.GetText();
}

// Opens a new file of the given bytes for the given mode.
FSFileSpec OpenWith(const FSTestFolder& folder, const std::string& name,
                    const std::vector<unsigned char>& bytes, unsigned long mode)
{
    folder.WriteNative(name, bytes);
    FSFileSpec file(folder.Game(name));
    // EXPECT rather than ASSERT, which cannot stand in a function that returns a value. After a
    // failed Open the test goes on with a closed file.
    EXPECT_EQ(file.Open(mode), keseOK);
    return file;
}

void SetWriteTime(const std::string& native, long seconds)
{
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    utimes(native.c_str(), times);
}

// The startup folder is process-wide: a test that changes it gives the old one back when it ends.
class StartupFolderKept
{
public:
    StartupFolderKept() : mVolume(gStartupVolume), mDirectory(gStartupDirectory) {}
    // Runs also when an ASSERT leaves the test early, so later tests in the process see the old
    // folder.
    ~StartupFolderKept()
    {
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
    }

private:
    const UString mVolume;
    const UString mDirectory;
};

} // namespace

TEST(FSFileSpecTest, SplitsPathTexts)
{
    // Must come before the assignments below, or it would save the test's own values.
    const StartupFolderKept kept;
    gStartupVolume = "S:";
    gStartupDirectory = "\\START\\";
    struct Case
    {
        const char* path;
        const char* volume;
        const char* directory;
        const char* file;
    };
    // The volume is the first two characters, with no colon needed, and the file is what follows
    // the last backslash: "Data\x.txt" gives "Da", "ta\" and "x.txt". A text without a backslash
    // is dropped and the startup folder stands in.
    const Case cases[] = {
        {"C:\\Data\\Db\\units.dat", "C:", "\\Data\\Db\\", "units.dat"},
        {"C:\\Data\\", "C:", "\\Data\\", ""},
        {"ab", "S:", "\\START\\", ""},
        {"abc.txt", "S:", "\\START\\", ""},
        {"Data\\x.txt", "Da", "ta\\", "x.txt"},
    };
    for (const Case& c : cases) {
        const FSFileSpec location{UString(c.path)};
        EXPECT_EQ(Text(location.GetVolume()), c.volume) << c.path;
        EXPECT_EQ(Text(location.GetDirectory()), c.directory) << c.path;
        EXPECT_EQ(Text(location.GetFile()), c.file) << c.path;
    }
    const FSFileSpec fresh;
    EXPECT_EQ(Text(fresh.GetVolume()), "S:");
    EXPECT_EQ(Text(fresh.GetDirectory()), "\\START\\");
}

// The values lie back to back, 4 + 1 + 2 + 4 + 1 + 8 = 20 bytes. 258 is 0x0102 and lands as 02 01
// 00 00; -2 is 0xFFFE and lands as FE FF. The casts choose the overload and with it the number of
// bytes.
TEST(FSFileSpecTest, TypedValuesAreLittleEndianWithoutFill)
{
    FSTestFolder folder;
    FSFileSpec file = OpenWith(folder, "typed.bin", {}, kfsaReadWrite);
    EXPECT_EQ(file.Write(258u), keseOK);
    EXPECT_EQ(file.Write(true), keseOK);
    EXPECT_EQ(file.Write(static_cast<short>(-2)), keseOK);
    EXPECT_EQ(file.Write(1.0f), keseOK);
    EXPECT_EQ(file.Write(static_cast<signed char>(-1)), keseOK);
    EXPECT_EQ(file.Write(0.5), keseOK);
    EXPECT_EQ(file.Close(), keseOK);
    EXPECT_EQ(
        folder.ReadNative("typed.bin"),
        (std::vector<unsigned char>{0x02, 0x01, 0x00, 0x00, 0x01, 0xFE, 0xFF, 0x00, 0x00, 0x80,
                                    0x3F, 0xFF, 0,    0,    0,    0,    0,    0,    0xE0, 0x3F}));

    // Opening again starts at byte 0. The reads must repeat the order and types of the writes,
    // because the file holds no type marks.
    ASSERT_EQ(file.Open(kfsaRead), keseOK);
    unsigned int u = 0;
    bool b = false;
    short s = 0;
    float f = 0;
    signed char c = 0;
    double d = 0;
    EXPECT_EQ(file.Read(u), keseOK);
    EXPECT_EQ(file.Read(b), keseOK);
    EXPECT_EQ(file.Read(s), keseOK);
    EXPECT_EQ(file.Read(f), keseOK);
    EXPECT_EQ(file.Read(c), keseOK);
    EXPECT_EQ(file.Read(d), keseOK);
    EXPECT_EQ(u, 258u);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(d, 0.5);
}

TEST(FSFileSpecTest, CreateChecksNamesAndFolders)
{
    FSTestFolder folder;
    for (const char* bad : {"a?b.txt", "   ", "x:y", "a|b"}) {
        FSFileSpec location(folder.Game(bad));
        EXPECT_EQ(location.Create(), keseBadData) << bad;
    }
    FSFileSpec noName(folder.GameFolder());
    EXPECT_EQ(noName.Create(), keseBadData);

    FSFileSpec fresh(folder.Game("new.txt"));
    // Create leaves an empty file on disk and the spec closed, so writing to it takes an Open
    // next.
    EXPECT_EQ(fresh.Create(), keseOK);
    EXPECT_FALSE(fresh.GetIsOpen());
    EXPECT_EQ(folder.ReadNative("new.txt").size(), 0u);
    EXPECT_EQ(fresh.Create(), keseAlready);

    // A missing parent folder gives the same code as a bad name, so the code alone does not tell
    // them apart.
    FSFileSpec missingFolder(folder.Game("missing\\new.txt"));
    EXPECT_EQ(missingFolder.Create(), keseBadData);
}

TEST(FSFileSpecTest, PathLimitIs260Characters)
{
    FSFileSpec location;
    location.SetVolume(UString("C:"));
    location.SetDirectory(UString("\\"));
    const std::string name260(257, 'a'); // 2 + 1 + 257 = 260
    location.SetFile(UString(name260.c_str()));
    // Whether such a file exists does not matter: any result but kesePathTooLong shows that the
    // length was accepted.
    EXPECT_NE(location.Open(kfsaRead), kesePathTooLong);
    EXPECT_NE(location.FOpen("rb"), kesePathTooLong);
    location.Close();

    // 2 + 1 + 258 = 261, one over the limit, which every path operation below has to report.
    const std::string name261(258, 'a');
    location.SetFile(UString(name261.c_str()));
    EXPECT_EQ(location.Open(kfsaRead), kesePathTooLong);
    EXPECT_FALSE(location.GetIsOpen());
    EXPECT_EQ(location.FOpen("rb"), kesePathTooLong);
    EXPECT_EQ(location.Create(), kesePathTooLong);
    EXPECT_EQ(location.Delete(), kesePathTooLong);
    EXPECT_EQ(location.Lock(), kesePathTooLong);
    EXPECT_EQ(location.Unlock(), kesePathTooLong);
}

TEST(FSFileSpecTest, AccessModes)
{
    FSTestFolder folder;
    unsigned long count = 0;
    const unsigned char byte = 7;
    unsigned char into = 0;

    FSFileSpec readOnly = OpenWith(folder, "r.bin", {1, 2, 3}, kfsaRead);
    EXPECT_EQ(readOnly.Write(&byte, 1, count), keseNotWritable);

    // kfsaWrite neither empties the file nor moves to its end: one byte 7 over {1, 2, 3} gives {7,
    // 2, 3}.
    FSFileSpec writeOnly = OpenWith(folder, "w.bin", {1, 2, 3}, kfsaWrite);
    EXPECT_EQ(writeOnly.Read(&into, 1, count), keseNotReadable);
    EXPECT_EQ(writeOnly.Write(&byte, 1, count), keseOK);
    writeOnly.Close();
    EXPECT_EQ(folder.ReadNative("w.bin"), (std::vector<unsigned char>{7, 2, 3}));

    // kfsaAppend starts behind the last byte, so the same write adds a fourth.
    FSFileSpec append = OpenWith(folder, "a.bin", {1, 2, 3}, kfsaAppend);
    EXPECT_EQ(append.Write(&byte, 1, count), keseOK);
    append.Close();
    EXPECT_EQ(folder.ReadNative("a.bin"), (std::vector<unsigned char>{1, 2, 3, 7}));

    // kfsaWrite needs an existing file; it does not create one.
    FSFileSpec missing(folder.Game("missing.bin"));
    EXPECT_EQ(missing.Open(kfsaWrite), keseFailed);
    EXPECT_FALSE(missing.GetIsOpen());
    EXPECT_NE(ESGetNativeError(), 0u);

    // The file exists, but this spec never opened it. Close still succeeds here, whereas
    // FSMemoryFile reports keseNotOpen for a second Close.
    FSFileSpec closed(folder.Game("r.bin"));
    EXPECT_EQ(closed.Read(&into, 1, count), keseNotOpen);
    EXPECT_EQ(closed.Close(), keseOK);
}

// An untyped read may deliver less than asked and still return keseOK: 4 bytes wanted from a
// 2-byte file give a count of 2. Callers have to look at the count, since keseEndOfFile comes with
// the next read.
TEST(FSFileSpecTest, ShortReadsAndEndOfFile)
{
    FSTestFolder folder;
    FSFileSpec file = OpenWith(folder, "two.bin", {0xAA, 0xBB}, kfsaRead);
    unsigned char buffer[4] = {};
    unsigned long count = 0;
    EXPECT_EQ(file.Read(buffer, 4, count), keseOK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(file.Read(buffer, 4, count), keseEndOfFile);
    EXPECT_EQ(count, 0u);

    FSFileSpec typed = OpenWith(folder, "two2.bin", {0xAA, 0xBB}, kfsaRead);
    // A typed read has no count to report a part with, so 2 bytes for a 4-byte int are
    // keseBadData.
    int value = 0;
    EXPECT_EQ(typed.Read(value), keseBadData);
}

TEST(FSFileSpecTest, PositionAndLength)
{
    FSTestFolder folder;
    FSFileSpec file = OpenWith(folder, "ten.bin", std::vector<unsigned char>(10, 1), kfsaRead);
    unsigned long value = 0;
    EXPECT_EQ(file.GetLength(value), keseOK);
    EXPECT_EQ(value, 10u);
    // The end itself is a valid position, 10 in a file of 10 bytes.
    EXPECT_EQ(file.SetPosition(10, kfsoStart, false), keseOK);
    EXPECT_EQ(file.GetPosition(value), keseOK);
    EXPECT_EQ(value, 10u);
    // A refused move does not keep the old position 10 but goes back to 0, so a caller has to seek
    // again.
    EXPECT_EQ(file.SetPosition(11, kfsoStart, false), keseOutOfRange);
    EXPECT_EQ(file.GetPosition(value), keseOK);
    EXPECT_EQ(value, 0u);
    // The signed offset is added to the origin: 10 - 3 = 7 from the end, then 7 + 2 = 9 from
    // there.
    EXPECT_EQ(file.SetPosition(-3, kfsoEnd, false), keseOK);
    EXPECT_EQ(file.GetPosition(value), keseOK);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(file.SetPosition(2, kfsoCurrent, false), keseOK);
    EXPECT_EQ(file.GetPosition(value), keseOK);
    EXPECT_EQ(value, 9u);
    EXPECT_EQ(file.SetPosition(11, kfsoStart, true), keseOutOfRange); // not writable
    EXPECT_EQ(file.SetLength(4, false), keseNotWritable);

    FSFileSpec writable =
        OpenWith(folder, "w.bin", std::vector<unsigned char>(10, 1), kfsaReadWrite);
    // With true as the third argument a writable file may go past its end. SetLength then cuts it
    // to 4 although the position was set to 11.
    EXPECT_EQ(writable.SetPosition(11, kfsoStart, true), keseOK);
    EXPECT_EQ(writable.SetLength(4, false), keseOK);
    EXPECT_EQ(writable.GetLength(value), keseOK);
    EXPECT_EQ(value, 4u);

    FSFileSpec closed(folder.Game("ten.bin"));
    EXPECT_EQ(closed.GetLength(value), keseNotOpen);
    // Needs no open file, unlike GetLength. A missing file gives keseOK and 0, just as an empty
    // one would.
    EXPECT_EQ(closed.GetLengthFromClosedFile(value), keseOK);
    EXPECT_EQ(value, 10u);
    FSFileSpec missing(folder.Game("nothing.bin"));
    EXPECT_EQ(missing.GetLengthFromClosedFile(value), keseOK);
    EXPECT_EQ(value, 0u);
}

// FOpen puts a C stream in mStream. The operations meant for a handle then return keseBadData, and
// the caller works with the stream functions until Close sets mStream back to null.
TEST(FSFileSpecTest, StreamsRefuseHandleOperations)
{
    FSTestFolder folder;
    folder.WriteNative("s.txt", {'h', 'i'});
    FSFileSpec file(folder.Game("s.txt"));
    ASSERT_EQ(file.FOpen("rb"), keseOK);
    ASSERT_NE(file.mStream, nullptr);
    EXPECT_EQ(std::fgetc(file.mStream), 'h');
    unsigned long value = 0;
    unsigned char byte = 0;
    EXPECT_EQ(file.GetLength(value), keseBadData);
    EXPECT_EQ(file.Read(&byte, 1, value), keseBadData);
    EXPECT_EQ(file.SetPosition(0, kfsoStart, false), keseBadData);
    EXPECT_EQ(file.Close(), keseOK);
    EXPECT_EQ(file.mStream, nullptr);

    FSFileSpec missing(folder.Game("missing\\s.txt"));
    EXPECT_EQ(missing.FOpen("rb"), keseFailed);
    EXPECT_FALSE(missing.GetIsOpen());
}

TEST(FSFileSpecTest, DeleteCopyLockAndUnlock)
{
    FSTestFolder folder;
    FSFileSpec open = OpenWith(folder, "d.bin", {1}, kfsaRead);
    EXPECT_EQ(open.Delete(), keseBusy);
    open.Close();
    // With true as the second argument an existing target is not replaced, so the second call
    // fails.
    EXPECT_EQ(open.Copy(folder.Game("copy.bin"), true, false), keseOK);
    EXPECT_EQ(open.Copy(folder.Game("copy.bin"), true, false), keseFailed);
    EXPECT_EQ(folder.ReadNative("copy.bin"), (std::vector<unsigned char>{1}));
    EXPECT_EQ(open.Delete(), keseOK);
    EXPECT_EQ(open.Delete(), keseFailed);

    FSFileSpec locked(folder.Game("copy.bin"));
    // Lock and Unlock report keseAlready when the file is in the wanted state before the call.
    EXPECT_EQ(locked.Unlock(), keseAlready);
    EXPECT_EQ(locked.Lock(), keseOK);
    EXPECT_EQ(locked.Lock(), keseAlready);
    EXPECT_EQ(locked.Copy(folder.Game("copy2.bin"), true, false), keseOK);
    FSFileSpec copied(folder.Game("copy2.bin"));
    EXPECT_EQ(copied.Unlock(), keseAlready); // the copy lost the read-only bit
    // keseOK rather than keseAlready shows that copying left the source locked.
    EXPECT_EQ(locked.Unlock(), keseOK);
}

TEST(FSFileSpecTest, Directories)
{
    FSTestFolder folder;
    FSFileSpec root;
    root.SetVolume(UString("C:"));
    root.SetDirectory(UString("\\"));
    EXPECT_EQ(root.DeleteDirectory(), keseBadData);

    // The trailing backslash puts "sub" into the directory part and leaves the file part empty.
    FSFileSpec sub(folder.Game("sub\\"));
    EXPECT_FALSE(sub.IsDirectory());
    EXPECT_EQ(sub.CreateDirectory(), keseOK);
    EXPECT_TRUE(sub.IsDirectory());
    EXPECT_EQ(sub.CreateDirectory(), keseAlready);
    EXPECT_EQ(sub.DeleteDirectory(), keseOK);
    EXPECT_FALSE(sub.IsDirectory());

    FSFileSpec named(folder.Game("file.txt"));
    EXPECT_FALSE(named.IsDirectory()); // a file part never names a directory

    FSFileSpec parent;
    FSFileSpec data(UString("C:\\Data\\Db\\"));
    EXPECT_EQ(data.GetParentDirectory(parent), keseOK);
    EXPECT_EQ(Text(parent.GetVolume()), "C:");
    EXPECT_EQ(Text(parent.GetDirectory()), "\\Data\\");
    EXPECT_EQ(Text(parent.GetFile()), "");
    // The root is its own parent and gives keseOK, so a loop that climbs upward has to compare
    // directories to know when to stop.
    EXPECT_EQ(root.GetParentDirectory(parent), keseOK);
    EXPECT_EQ(Text(parent.GetDirectory()), "\\");
}

TEST(FSFileSpecTest, ListsFolders)
{
    FSTestFolder folder;
    folder.MakeFolder("empty");
    FSFileSpec empty(folder.Game("empty\\"));
    FSFileSpec out;
    // An empty folder gives keseNoMore without a pattern but keseNotFound with one.
    EXPECT_EQ(empty.GetFirstFile(out), keseNoMore);
    EXPECT_EQ(empty.GetFirstFile(UString("*.dat"), out), keseNotFound);

    folder.MakeFolder("list/inner");
    folder.WriteNative("list/b.txt", {});
    folder.WriteNative("list/a.txt", {});
    folder.WriteNative("list/inner/x.dat", {});
    folder.WriteNative("list/inner/y.dat", {});
    FSFileSpec list(folder.Game("list\\"));
    std::vector<std::string> seen;
    // The listing's progress belongs to list, not to out: GetFirstFile starts it, and GetNextFile
    // on the same object goes on from there.
    ESResult result = list.GetFirstFile(out);
    while (result == keseOK) {
        // Cutting off the listed folder's own directory leaves the part below it. A subfolder
        // comes as a directory with an empty file part, so inner shows as "inner\|" and its
        // contents stay out.
        seen.push_back(Text(out.GetDirectory()).substr(list.GetDirectory().GetLength()) + "|" +
                       Text(out.GetFile()));
        EXPECT_EQ(out.GetVolume(), list.GetVolume());
        result = list.GetNextFile(out);
    }
    EXPECT_EQ(result, keseNoMore);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"inner\\|", "|a.txt", "|b.txt"}));
    EXPECT_EQ(list.GetNextFile(out), keseBadData); // the listing has ended

    // A pattern with a folder part lists inside that folder, every entry included.
    seen.clear();
    result = list.GetFirstFile(UString("inner\\*.dat"), out);
    while (result == keseOK) {
        // A copy is opened, which keeps out itself unopened for the next GetNextFile.
        FSFileSpec entry(out);
        EXPECT_EQ(entry.Open(kfsaRead), keseOK) << Text(entry.GetFullPath());
        seen.push_back(Text(out.GetFile()));
        result = list.GetNextFile(out);
    }
    EXPECT_EQ(result, keseNoMore);
    EXPECT_EQ(seen, (std::vector<std::string>{"x.dat", "y.dat"}));

    FSFileSpec notFolder(folder.Game("list\\a.txt"));
    EXPECT_EQ(notFolder.GetFirstFile(out), keseBadData);
}

TEST(FSFileSpecTest, OrdersByWriteTimeAndKeepsUnreadableFilesConsistent)
{
    FSTestFolder folder;
    folder.WriteNative("old.txt", {});
    folder.WriteNative("new.txt", {});
    // Fixed times far apart, because files written in quick succession may carry equal times.
    SetWriteTime(folder.Native("old.txt"), 1000000);
    SetWriteTime(folder.Native("new.txt"), 2000000);
    FSFileSpec older(folder.Game("old.txt"));
    FSFileSpec newer(folder.Game("new.txt"));
    FSFileSpec missingA(folder.Game("missing-a.txt"));
    FSFileSpec missingB(folder.Game("missing-b.txt"));

    EXPECT_TRUE(older < newer);
    EXPECT_FALSE(newer < older);
    // std::sort below requires a strict order, in which nothing sorts before itself.
    EXPECT_FALSE(older < older);
    // Two unreadable files: exactly one sorts first, and neither sorts before itself.
    EXPECT_NE(missingA < missingB, missingB < missingA);
    EXPECT_FALSE(missingA < missingA);
    // An unreadable file sorts before every readable one.
    EXPECT_TRUE(missingB < older);
    EXPECT_FALSE(older < missingB);

    std::vector<FSFileSpec> files{newer, missingB, older, missingA};
    std::sort(files.begin(), files.end(), [](FSFileSpec& a, FSFileSpec& b) { return a < b; });
    std::vector<std::string> names;
    for (const FSFileSpec& f : files)
        names.push_back(Text(f.GetFile()));
    EXPECT_EQ(names,
              (std::vector<std::string>{"missing-a.txt", "missing-b.txt", "old.txt", "new.txt"}));
    EXPECT_FALSE(older.GetIsOpen());
}

TEST(FSFileSpecTest, InitializeTakesTheFolderInUpperCase)
{
    const StartupFolderKept kept;
    FSTestFolder folder;
    folder.MakeFolder("Start");
    const UString start = folder.Game("Start");
    EXPECT_EQ(FSInitialize(start), keseOK);
    // Dropping two characters removes "C:". The test passes no closing backslash, so FSInitialize
    // has to add one.
    std::string expected = Text(start).substr(2) + "\\";
    std::transform(expected.begin(), expected.end(), expected.begin(), ::toupper);
    EXPECT_EQ(Text(gStartupVolume), "C:");
    EXPECT_EQ(Text(gStartupDirectory), expected);
    FSFileSpec fresh;
    EXPECT_TRUE(fresh.IsDirectory()); // upper case still resolves

    // A folder that does not exist falls back to the current directory.
    EXPECT_EQ(FSInitialize(folder.Game("missing")), keseOK);
    // The current directory depends on where the tests run, so its closing backslash and its
    // existence are checked instead of its text.
    EXPECT_EQ(gStartupDirectory[static_cast<int>(gStartupDirectory.GetLength() - 1)], '\\');
    FSFileSpec current;
    EXPECT_TRUE(current.IsDirectory());

    FSFileSpec location;
    // In a network path the volume is the server with its two backslashes, and the share begins
    // the directory. Unlike FSInitialize, this call keeps the case, so "c:" stays lower case.
    FSGetVolumeAndDirectory(UString("\\\\server\\share\\games"), location);
    EXPECT_EQ(Text(location.GetVolume()), "\\\\server");
    EXPECT_EQ(Text(location.GetDirectory()), "\\share\\games\\");
    FSGetVolumeAndDirectory(UString("c:\\games\\x"), location);
    EXPECT_EQ(Text(location.GetVolume()), "c:");
    EXPECT_EQ(Text(location.GetDirectory()), "\\games\\x\\");
}
