/*
 * Drives the file layer through drive-letter paths and checks the outcome in the real tree with
 * POSIX calls such as stat, chmod and link. The fixture maps drive C before each test body runs,
 * so C:\data reaches the entry Data whatever its letter case. A failing call tells so by its
 * return value and leaves a number for PlatGetLastError, which has to be read before the next call
 * can replace it. In these tests 2 goes with a missing last name, 3 with a missing folder on the
 * way to it, and 5 with an entry the call refuses.
 */
#include "PlatError.h"
#include "PlatFile.h"
#include "PlatPath.h"
#include "PlatPosixTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every test works on drive C mapped onto its own temporary tree.
class PlatFileTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
    // unmapped drive.
    void SetUp() override { ASSERT_EQ(PlatPathSetVolumeRoot('C', mTree.Root().c_str()), 1); }

    // The mask drops the file type bits and keeps the permission bits: a regular file's 0100640
    // becomes 0640. A failed stat marks the test as failed but does not end it.
    mode_t Mode(const std::string& relative) const
    {
        struct stat status
        {};
        EXPECT_EQ(stat(mTree.Path(relative).c_str(), &status), 0);
        return status.st_mode & 07777;
    }

    // Members are destroyed in reverse order of declaration, so the tree goes first and this reset
    // last.
    PlatTest::VolumeReset mVolumes;
    PlatTest::TempTree mTree;
};

// Each attribute comes from a different property of the entry: hidden from the leading dot,
// read-only from a mode without write bits (0444), archive from being a plain file. A folder
// reports the directory attribute alone.
TEST_F(PlatFileTest, AttributesTellFoldersReadOnlyAndHiddenEntries)
{
    mTree.Folder("Data");
    mTree.File("Data/plain.txt");
    mTree.File("Data/.hidden");
    mTree.File("Data/locked.txt");
    chmod(mTree.Path("Data/locked.txt").c_str(), 0444);
    EXPECT_EQ(PlatPathGetAttributes("C:\\data"), kPlatAttributeDirectory);
    EXPECT_EQ(PlatPathGetAttributes("C:\\data\\PLAIN.TXT"), kPlatAttributeArchive);
    EXPECT_EQ(PlatPathGetAttributes("C:\\data\\.HIDDEN"),
              kPlatAttributeArchive | kPlatAttributeHidden);
    EXPECT_EQ(PlatPathGetAttributes("C:\\data\\locked.txt"),
              kPlatAttributeArchive | kPlatAttributeReadOnly);
    // A final dot names the folder itself and must not be looked up as an entry.
    EXPECT_EQ(PlatPathGetAttributes("C:\\data\\."), kPlatAttributeDirectory);
    EXPECT_EQ(PlatPathGetAttributes("C:\\data\\missing"), kPlatAttributesInvalid);
    EXPECT_EQ(PlatGetLastError(), 2u);
    EXPECT_EQ(PlatPathGetAttributes("C:\\nofolder\\missing"), kPlatAttributesInvalid);
    EXPECT_EQ(PlatGetLastError(), 3u);
}

// Read-only is kept in the permission bits. Setting it removes all write bits (0664 becomes 0444),
// and setting normal gives back the owner's only (0444 becomes 0644), so the group's write bit
// does not survive the round trip.
TEST_F(PlatFileTest, ReadOnlyFilesCannotBeDeletedUntilMadeWritable)
{
    mTree.File("Save.dat", "x");
    chmod(mTree.Path("Save.dat").c_str(), 0664);
    ASSERT_EQ(PlatPathSetAttributes("C:\\save.dat", kPlatAttributeReadOnly), 1);
    EXPECT_EQ(Mode("Save.dat"), 0444u);
    // POSIX unlink asks for write permission on the folder, not on the file, so it would remove a
    // 0444 file. The refusal has to come from a check in the file layer.
    EXPECT_EQ(PlatDeleteFile("C:\\save.dat"), 0);
    EXPECT_EQ(PlatGetLastError(), 5u);
    ASSERT_EQ(PlatPathSetAttributes("C:\\save.dat", kPlatAttributeNormal), 1);
    EXPECT_EQ(Mode("Save.dat"), 0644u);
    EXPECT_EQ(PlatDeleteFile("C:\\SAVE.DAT"), 1);
    EXPECT_FALSE(mTree.Exists("Save.dat"));

    mTree.Folder("Folder");
    EXPECT_EQ(PlatDeleteFile("C:\\folder"), 0);
    EXPECT_EQ(PlatGetLastError(), 5u);
    EXPECT_EQ(PlatDeleteFile("C:\\missing"), 0);
    EXPECT_EQ(PlatGetLastError(), 2u);
    EXPECT_EQ(PlatPathSetAttributes("C:\\missing\\x", 0), 0);
    EXPECT_EQ(PlatGetLastError(), 3u);
}

// A copy carries over the bytes, the permission bits and the modification time. The last argument
// decides about an existing destination: 1 refuses it, 0 replaces it.
TEST_F(PlatFileTest, CopyTakesContentTimesAndPermissions)
{
    std::string content(200000, 'a');
    // Multiplying by 7 runs through all 256 byte values before repeating, zero included, so a copy
    // that treated the content as text would be caught.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    mTree.File("Source.bin", content);
    chmod(mTree.Path("Source.bin").c_str(), 0640);
    // utimensat takes the access time first and the modification time second. They differ here, so
    // mixing them up would show in the check of the copy.
    const timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
    utimensat(AT_FDCWD, mTree.Path("Source.bin").c_str(), times, 0);

    ASSERT_EQ(PlatCopyFile("C:\\source.bin", "C:\\Copy.bin", 1), 1);
    EXPECT_EQ(mTree.Read("Copy.bin"), content);
    EXPECT_EQ(Mode("Copy.bin"), 0640u);
    struct stat status
    {};
    ASSERT_EQ(stat(mTree.Path("Copy.bin").c_str(), &status), 0);
    // Whole seconds are compared; the extra 500 nanoseconds set on the source are not looked at.
    EXPECT_EQ(status.st_mtim.tv_sec, 1200000000);

    mTree.File("Other.bin", "old");
    EXPECT_EQ(PlatCopyFile("C:\\source.bin", "C:\\other.bin", 1), 0);
    EXPECT_EQ(PlatGetLastError(), 80u);
    // The refused copy must leave the old three bytes alone, which rules out opening the
    // destination with truncation before testing whether it exists.
    EXPECT_EQ(mTree.Read("Other.bin"), "old");
    ASSERT_EQ(PlatCopyFile("C:\\source.bin", "C:\\other.bin", 0), 1);
    EXPECT_EQ(mTree.Read("Other.bin"), content);

    EXPECT_EQ(PlatCopyFile("C:\\missing.bin", "C:\\x.bin", 0), 0);
    EXPECT_EQ(PlatGetLastError(), 2u);
    EXPECT_EQ(PlatCopyFile("C:\\source.bin", "C:\\nofolder\\x.bin", 0), 0);
    EXPECT_EQ(PlatGetLastError(), 3u);
    mTree.Folder("Dir");
    EXPECT_EQ(PlatCopyFile("C:\\dir", "C:\\x.bin", 0), 0);
    EXPECT_EQ(PlatGetLastError(), 5u);
}

// Source and destination are one file here. Truncating the destination before noticing that would
// empty the source, so the content is read back after each attempt.
TEST_F(PlatFileTest, CopyOntoItselfIsRefusedAndKeepsTheSource)
{
    mTree.File("Units.dat", "precious");
    ASSERT_EQ(link(mTree.Path("Units.dat").c_str(), mTree.Path("Linked.dat").c_str()), 0);
    // The first three spellings lead to the same name. The hard link has a name of its own but
    // shares the inode, so comparing resolved paths is not enough to recognise it.
    const char* const sameFiles[] = {"C:\\Units.dat", "C:\\UNITS.DAT", "C:/units.dat.",
                                     "C:\\linked.dat"};
    for (const char* const destination : sameFiles) {
        for (const int failIfExists : {0, 1}) {
            // Cleared in each round, so that a number left by the round before cannot satisfy the
            // check.
            PlatPosix::SetLastError(0);
            EXPECT_EQ(PlatCopyFile("C:\\units.dat", destination, failIfExists), 0) << destination;
            // An existing destination is reported first when the caller asked for that (80);
            // otherwise the copy is refused with 5.
            EXPECT_EQ(PlatGetLastError(), failIfExists ? 80u : 5u) << destination;
            EXPECT_EQ(mTree.Read("Units.dat"), "precious") << destination;
        }
    }
}

// Creation tells three outcomes apart: created, already there, failed. The existing folder is
// recognised in another letter case too, so SAVES does not become a second folder beside Saves.
TEST_F(PlatFileTest, FoldersAreCreatedOnceAndRemovedWhenEmpty)
{
    EXPECT_EQ(PlatCreateDirectory("C:\\Saves"), kPlatCreateDirectoryCreated);
    EXPECT_EQ(PlatCreateDirectory("C:\\SAVES"), kPlatCreateDirectoryExists);
    EXPECT_EQ(PlatGetLastError(), 183u);
    EXPECT_EQ(PlatCreateDirectory("C:\\missing\\child"), kPlatCreateDirectoryFailed);
    EXPECT_EQ(PlatGetLastError(), 3u);
    EXPECT_EQ(PlatCreateDirectory(""), kPlatCreateDirectoryFailed);
    mTree.File("Saves/game.sav");
    EXPECT_EQ(PlatRemoveDirectory("C:\\saves"), 0);
    // A folder that still holds an entry is kept and reported with 145; removal works once the
    // file inside is gone.
    EXPECT_EQ(PlatGetLastError(), 145u);
    ASSERT_EQ(unlink(mTree.Path("Saves/game.sav").c_str()), 0);
    EXPECT_EQ(PlatRemoveDirectory("C:\\saves"), 1);
    EXPECT_FALSE(mTree.Exists("Saves"));
    EXPECT_EQ(PlatRemoveDirectory("C:\\saves"), 0);
    EXPECT_EQ(PlatGetLastError(), 2u);
}

// Both calls return the text length without the NUL on success, and the needed size including the
// NUL when the buffer is too small. A caller tells the cases apart by comparing the result with
// the size it passed.
TEST_F(PlatFileTest, CurrentAndTemporaryFoldersReportTheNeededSize)
{
    char real[4096];
    // The system reports the current folder with symbolic links resolved, so the expected text has
    // to start from the resolved root.
    ASSERT_NE(realpath(mTree.Root().c_str(), real), nullptr);
    // Undoes the mapping from SetUp. Without a root of its own, drive C stands for the native
    // root, and the expected text is C: plus the full native path.
    PlatTest::VolumeReset::Clear();
    const PlatTest::ScopedCurrentFolder inside(real);
    std::string expected = std::string("C:") + real;
    for (char& c : expected)
        if (c == '/')
            c = '\\';
    char buffer[4096];
    EXPECT_EQ(PlatGetCurrentDirectory(buffer, sizeof buffer), expected.size());
    EXPECT_EQ(std::string(buffer), expected);
    memset(buffer, '#', sizeof buffer);
    PlatPosix::SetLastError(0);
    // One byte short: for a text of 20 characters, a size of 20 gives 21. The buffer stays
    // untouched and no error is set, since this answer is not a failure.
    EXPECT_EQ(PlatGetCurrentDirectory(buffer, expected.size()), expected.size() + 1);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(PlatGetLastError(), 0u);

    // The variable ends in two slashes, yet the result must end in exactly one backslash, hence
    // one character more than the folder's own text.
    const PlatTest::ScopedEnvironment temp("TMPDIR", (std::string(real) + "//").c_str());
    EXPECT_EQ(PlatGetTempDirectory(buffer, sizeof buffer), expected.size() + 1);
    EXPECT_EQ(std::string(buffer), expected + "\\");
    // The needed size is the folder text, one backslash and the NUL, so the length plus 2.
    EXPECT_EQ(PlatGetTempDirectory(buffer, 3), expected.size() + 2);
}

// A name is made of the first three prefix characters, four hexadecimal digits and .TMP. The
// number moves on with each call, and a name already in use is passed over, never overwritten.
TEST_F(PlatFileTest, TemporaryFilesSkipNamesThatAreTaken)
{
    char first[260];
    ASSERT_EQ(PlatCreateTempFile("C:\\", "VH_EXTRA", first), 1);
    const std::string name(first);
    ASSERT_EQ(name.size(), strlen("C:\\VH_0000.TMP"));
    // In the 14 characters, 0 to 5 are the drive and prefix, 6 to 9 the digits and 10 to 13 the
    // extension.
    EXPECT_EQ(name.substr(0, 6), "C:\\VH_");
    EXPECT_EQ(name.substr(10), ".TMP");
    const unsigned number = static_cast<unsigned>(strtoul(name.substr(6, 4).c_str(), nullptr, 16));
    EXPECT_TRUE(mTree.Exists(name.substr(3)));

    // The next call starts one number further on; take that name first.
    char taken[16];
    // The mask keeps the number within four digits: FFFF is followed by 0000.
    snprintf(taken, sizeof taken, "VH_%04X.TMP", (number + 1) & 0xFFFF);
    mTree.File(taken, "keep");
    char second[260];
    // The folder is given without a backslash this time; the result has to contain one all the
    // same.
    ASSERT_EQ(PlatCreateTempFile("C:", "VH_", second), 1);
    char expected[32];
    snprintf(expected, sizeof expected, "C:\\VH_%04X.TMP", (number + 2) & 0xFFFF);
    EXPECT_STREQ(second, expected);
    EXPECT_EQ(mTree.Read(taken), "keep");

    char third[260];
    EXPECT_EQ(PlatCreateTempFile("C:\\nofolder", nullptr, third), 0);
    EXPECT_EQ(PlatGetLastError(), 3u);
    std::string longFolder = "C:\\";
    while (longFolder.size() < 250)
        longFolder += 'x';
    // 250 bytes of folder, a backslash and the 11 characters of the name make 262, too long for a
    // path. The folder does not exist either, but the answer is 206 and not 3, so the length takes
    // precedence.
    EXPECT_EQ(PlatCreateTempFile(longFolder.c_str(), "abc", third), 0);
    EXPECT_EQ(PlatGetLastError(), 206u);
}

// Creating a new file yields only a status, so the file is opened in a second step. After that,
// reads, writes, seeks and truncation share one position in the handle.
TEST_F(PlatFileTest, HandlesReadWriteSeekAndTruncate)
{
    EXPECT_EQ(PlatFileCreateNew("C:\\New.bin"), kPlatCreateNewCreated);
    EXPECT_EQ(PlatFileCreateNew("C:\\new.BIN"), kPlatCreateNewExists);
    EXPECT_EQ(PlatGetLastError(), 80u);
    EXPECT_EQ(PlatFileCreateNew("C:\\nofolder\\x.bin"), kPlatCreateNewPathNotFound);
    EXPECT_EQ(PlatGetLastError(), 3u);

    PlatFile* const file = PlatFileOpen("C:\\NEW.bin", kPlatFileAccessRead | kPlatFileAccessWrite);
    ASSERT_NE(file, nullptr);
    uint32_t count = 0;
    ASSERT_EQ(PlatFileWrite(file, "0123456789", 10, &count), 1);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(PlatFileGetSize(file), 10u);
    EXPECT_EQ(PlatFileSeek(file, -4, kPlatSeekEnd), 6u);
    char buffer[16] = {};
    // Position 6 of 10 leaves 4 bytes. Asking for 16 still succeeds, and only the count reveals
    // the short read. The buffer was zeroed, so the text compared next is terminated.
    ASSERT_EQ(PlatFileRead(file, buffer, sizeof buffer, &count), 1);
    EXPECT_EQ(count, 4u);
    EXPECT_STREQ(buffer, "6789");
    EXPECT_EQ(PlatFileSeek(file, 3, kPlatSeekStart), 3u);
    EXPECT_EQ(PlatFileSeek(file, 2, kPlatSeekCurrent), 5u);
    // Truncation cuts at the current position, which the two seeks have put at 3 + 2 = 5.
    EXPECT_EQ(PlatFileTruncate(file), 1);
    EXPECT_EQ(PlatFileGetSize(file), 5u);
    EXPECT_EQ(PlatFileSeek(file, -1, kPlatSeekStart), kPlatFileError);
    EXPECT_EQ(PlatGetLastError(), 131u);

    uint64_t time = 0;
    ASSERT_EQ(PlatFileGetWriteTime(file, &time), 1);
    struct stat status
    {};
    ASSERT_EQ(stat(mTree.Path("New.bin").c_str(), &status), 0);
    // The write time counts steps of 100 nanoseconds with a fixed offset added. One second and 500
    // nanoseconds after the Unix epoch would give 10000000 + 5 plus the offset.
    EXPECT_EQ(time, static_cast<uint64_t>(status.st_mtim.tv_sec) * 10000000ull +
                        status.st_mtim.tv_nsec / 100 + 116444736000000000ull);
    EXPECT_EQ(PlatFileClose(file), 1);
    EXPECT_EQ(mTree.Read("New.bin"), "01234");

    // A null handle is answered with an error value by close, size and read alike.
    EXPECT_EQ(PlatFileClose(nullptr), 0);
    EXPECT_EQ(PlatGetLastError(), 6u);
    EXPECT_EQ(PlatFileGetSize(nullptr), kPlatFileError);
    EXPECT_EQ(PlatFileRead(nullptr, buffer, 1, &count), 0);
}

// The time is given in seconds since the Unix epoch and lands unchanged in both the access and the
// modification time.
TEST_F(PlatFileTest, SetWriteTimeSetsBothTimesOfAGamePath)
{
    mTree.Folder("Data");
    mTree.File("Data/got.bin", "x");
    ASSERT_EQ(PlatPathSetWriteTime("C:\\data\\GOT.BIN", 1234567890), 1);
    struct stat status
    {};
    ASSERT_EQ(stat(mTree.Path("Data/got.bin").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtime, 1234567890);
    EXPECT_EQ(status.st_atime, 1234567890);
    EXPECT_EQ(PlatPathSetWriteTime("C:\\data\\missing.bin", 1), 0);
    EXPECT_EQ(PlatGetLastError(), 2u);
}

TEST_F(PlatFileTest, OpeningNeverCreatesAndTellsMissingFilesFromMissingFolders)
{
    mTree.Folder("Data");
    EXPECT_EQ(PlatFileOpen("C:\\data\\missing.txt", kPlatFileAccessRead), nullptr);
    EXPECT_EQ(PlatGetLastError(), 2u);
    EXPECT_EQ(PlatFileOpen("C:\\nofolder\\missing.txt", kPlatFileAccessWrite), nullptr);
    EXPECT_EQ(PlatGetLastError(), 3u);
    EXPECT_FALSE(mTree.Exists("Data/missing.txt"));
    // POSIX open would accept a folder for reading, so the file layer has to turn it down itself.
    EXPECT_EQ(PlatFileOpen("C:\\data", kPlatFileAccessRead), nullptr);
    EXPECT_EQ(PlatGetLastError(), 5u);

    mTree.File("Data/keep.txt", "content");
    PlatFile* const file = PlatFileOpen("C:\\data\\KEEP.TXT", kPlatFileAccessWrite);
    ASSERT_NE(file, nullptr);
    char byte = 0;
    // Starts at 7 so that the zero checked below proves the failed read wrote the count.
    uint32_t count = 7;
    EXPECT_EQ(PlatFileRead(file, &byte, 1, &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(PlatFileClose(file), 1);
    // Opening for writing must not truncate: the file was opened and closed without a write and
    // keeps its content.
    EXPECT_EQ(mTree.Read("Data/keep.txt"), "content");
}

// The limit applies to the path as the caller spells it, not to the native path, which carries the
// tree's root in front.
TEST_F(PlatFileTest, PathsOf259BytesWorkAndOf260AreRefused)
{
    const std::string first(100, 'a');
    const std::string second(100, 'b');
    mTree.Folder(first);
    mTree.Folder(first + "/" + second);
    std::string path = "C:\\" + first + "\\" + second + "\\";
    // The drive and both folders with their separators take 3 + 100 + 1 + 100 + 1 = 205 bytes,
    // which leaves 54 for the name.
    const std::string name(259 - path.size(), 'c');
    path += name;
    ASSERT_EQ(path.size(), 259u);
    EXPECT_EQ(PlatFileCreateNew(path.c_str()), kPlatCreateNewCreated);
    PlatFile* const file = PlatFileOpen(path.c_str(), kPlatFileAccessRead);
    ASSERT_NE(file, nullptr);
    PlatFileClose(file);
    EXPECT_TRUE(mTree.Exists(first + "/" + second + "/" + name));

    const std::string tooLong = path + "d";
    PlatPosix::SetLastError(0);
    EXPECT_EQ(PlatFileOpen(tooLong.c_str(), kPlatFileAccessRead), nullptr);
    EXPECT_EQ(PlatGetLastError(), 206u);
    // The create statuses have no value for an overlong path, so it shares the one for a missing
    // path; only the number 206 tells them apart.
    EXPECT_EQ(PlatFileCreateNew(tooLong.c_str()), kPlatCreateNewPathNotFound);
    EXPECT_EQ(PlatGetLastError(), 206u);
    EXPECT_EQ(PlatPathGetAttributes(tooLong.c_str()), kPlatAttributesInvalid);
    EXPECT_EQ(PlatGetLastError(), 206u);
    EXPECT_EQ(PlatFOpen(tooLong.c_str(), "r"), nullptr);
    EXPECT_EQ(PlatGetLastError(), 206u);
}

// The handle is closed before the memory is compared, so the mapping must not depend on it.
// Unmapping takes both the mapping object and the address, and accepts null for both.
TEST_F(PlatFileTest, MappingShowsTheWholeFileAndOutlivesTheHandle)
{
    mTree.File("Archive.rax", "raxk and more");
    mTree.File("Empty.rax");
    PlatFile* const file = PlatFileOpen("C:\\archive.rax", kPlatFileAccessRead);
    ASSERT_NE(file, nullptr);
    const void* address = nullptr;
    PlatFileMapping* const mapping = PlatFileMap(file, &address);
    ASSERT_NE(mapping, nullptr);
    PlatFileClose(file);
    EXPECT_EQ(memcmp(address, "raxk and more", 13), 0);
    PlatFileUnmap(mapping, address);
    PlatFileUnmap(nullptr, nullptr);

    PlatFile* const empty = PlatFileOpen("C:\\empty.rax", kPlatFileAccessRead);
    ASSERT_NE(empty, nullptr);
    // A file of no bytes cannot be mapped, since mmap refuses a length of zero; it is reported as
    // an error of its own, 1006.
    EXPECT_EQ(PlatFileMap(empty, &address), nullptr);
    EXPECT_EQ(PlatGetLastError(), 1006u);
    PlatFileClose(empty);
}

#ifdef __linux__
// A descriptor without FD_CLOEXEC would stay open in a program started by exec. The check reads
// the links under /proc/self/fd, which is why it is built for Linux alone.
TEST_F(PlatFileTest, DescriptorsAreClosedOnExec)
{
    mTree.File("a.bin", "x");
    PlatFile* const file = PlatFileOpen("C:\\a.bin", kPlatFileAccessRead);
    ASSERT_NE(file, nullptr);
    // The descriptor is the lowest free one: find it by opening the next.
    const int probe = open("/dev/null", O_RDONLY);
    bool everyFlagged = true;
    // Descriptors 0 to 2 are the standard streams. The probe received the lowest free number, so
    // the file's descriptor lies below it.
    for (int fd = 3; fd < probe; ++fd) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && (flags & FD_CLOEXEC) == 0) {
            char link[64];
            char target[4096] = {};
            snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
            // Descriptors of other origin may lack the flag, so only one that leads to the test's
            // own file counts. readlink adds no NUL; the zeroed array and the byte held back
            // supply it.
            if (readlink(link, target, sizeof target - 1) > 0 &&
                std::string(target) == mTree.Path("a.bin"))
                everyFlagged = false;
        }
    }
    close(probe);
    EXPECT_TRUE(everyFlagged);
    PlatFileClose(file);
}
#endif

} // namespace
