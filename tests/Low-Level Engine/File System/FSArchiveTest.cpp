/*
 * Tests reading, writing, listing and extracting archives, against files that FSArchiveTestWriter
 * lays out byte by byte. Reading tests write such a file into a temporary folder, open it and look
 * members up through Member, which also takes care of ownership. Damage tests change the writer's
 * fields or the finished bytes and expect a refusal. Creation tests go the other way and compare
 * what Create wrote with the writer's bytes or read it back. Lookups need an open archive, so Open
 * comes before them throughout.
 */
#include "FSArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "FSArchiveTestWriter.h"
#include "FSMemoryFile.h"
#include "FSTestFolder.h"
#include "UDataCompression.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Returns the data as a packed block, the form in which an archive stores a member that shrinks.
Bytes Packed(const Bytes& data)
{
    UDataCompression codec;
    // The extra 64 bytes leave room for a block that comes out larger than its data. The buffer is
    // cut down to the reported length afterwards.
    Bytes out(data.size() + 64);
    unsigned long length = 0;
    EXPECT_EQ(codec.Compress(reinterpret_cast<const char*>(data.data()), data.size(),
                             reinterpret_cast<char*>(out.data()), out.size(), length, 4096),
              keseOK);
    out.resize(length);
    return out;
}

// Makes bytes that do not compress. The same count and seed give the same bytes, so a test can
// build a source file and its expected copy separately.
Bytes Noise(size_t n, unsigned int seed)
{
    Bytes bytes(n);
    for (unsigned char& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        // Keeps bits 23 to 30 of the state, as the low bits of such a generator repeat after short
        // periods.
        b = static_cast<unsigned char>(seed >> 23);
    }
    return bytes;
}

Bytes Contents(const FSMemoryFile& file)
{
    return Bytes(file.GetData(), file.GetData() + file.GetDataLength());
}

// Looks a member up and returns its bytes; the result code goes to *result.
Bytes Member(FSArchive& archive, const char* name, ESResult* result = nullptr)
{
    FSMemoryFile* member = nullptr;
    const ESResult found = archive.FindFile(UString(name), member);
    if (result != nullptr) {
        *result = found;
    }
    // FindFile hands the member over to the caller, so it is owned here from now on; after a
    // failed lookup the pointer is null and nothing is deleted.
    std::unique_ptr<FSMemoryFile> owned(member);
    // A failed lookup and an empty member both give no bytes, so tests that need to tell them
    // apart ask for the result code.
    return found == keseOK ? Contents(*member) : Bytes();
}

// Keeps the temporary folder alive for as long as the archive in it is used; declare it before the
// archive.
struct ArchiveFixture
{
    FSTestFolder mFolder;

    FSFileSpec Write(const FSArchiveTestWriter& writer, const std::string& name = "test.raxk")
    {
        mFolder.WriteNative(name, writer.Bytes());
        return FSFileSpec(mFolder.Game(name));
    }
};

TEST(FSArchiveTest, EmptyArchiveOpensAndFindsNothing)
{
    ArchiveFixture fixture;
    FSArchiveTestWriter writer;
    // The smallest archive: 16 bytes of header, no table entries, and the 4 bytes that stand
    // before the tags.
    ASSERT_EQ(writer.Bytes().size(), 20u);
    FSArchive archive(fixture.Write(writer));
    EXPECT_EQ(archive.Open(), keseOK);
    EXPECT_TRUE(archive.IsOpen());
    ESResult result = keseOK;
    Member(archive, "anything", &result);
    EXPECT_EQ(result, keseNotFound);
    std::set<UString> names;
    EXPECT_EQ(archive.ListFiles(UString("*"), names, true), keseOK);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(archive.Open(), keseAlready);
    EXPECT_EQ(archive.Close(), keseOK);
    EXPECT_FALSE(archive.IsOpen());
}

TEST(FSArchiveTest, MembersComeBackRawPackedAndEmpty)
{
    ArchiveFixture fixture;
    FSArchiveTestWriter writer;
    const Bytes thousand(1000, 'w');
    writer.Member("db\\units.dat", Packed(thousand));
    writer.Member("empty.txt", {});
    writer.Member("scenarios\\map1.scn", Text("twelve bytes"));
    writer.Member("Upper.txt", Text("never found"));
    const FSFileSpec file = fixture.Write(writer, "Data.RAXK");
    FSArchive archive(file);
    ASSERT_EQ(archive.Open(), keseOK);

    EXPECT_EQ(Member(archive, "DB\\Units.DAT"), thousand);
    EXPECT_EQ(Member(archive, "Scenarios\\Map1.SCN"), Text("twelve bytes"));
    ESResult result = keseOK;
    EXPECT_TRUE(Member(archive, "empty.txt", &result).empty());
    // An empty member is found like any other; only its contents are empty.
    EXPECT_EQ(result, keseOK);
    Member(archive, "Upper.txt", &result);
    EXPECT_EQ(result, keseNotFound);
    Member(archive, "scenarios/map1.scn", &result);
    EXPECT_EQ(result, keseNotFound);

    FSMemoryFile* member = nullptr;
    ASSERT_EQ(archive.FindFile(UWideString("SCENARIOS\\MAP1.SCN"), member), keseOK);
    std::unique_ptr<FSMemoryFile> owned(member);
    EXPECT_EQ(member->GetVolume(), file.GetVolume());
    // The member's path treats the archive file as a folder, followed by the name as stored and
    // not as requested.
    EXPECT_EQ(member->GetDirectory(), file.GetDirectory() + "Data.RAXK\\");
    EXPECT_EQ(member->GetFile(), "scenarios\\map1.scn");
    // Closing comes before the last comparison so that a member still pointing into the archive's
    // mapping would show.
    archive.Close();
    EXPECT_EQ(Contents(*member), Text("twelve bytes")); // members outlive the archive
}

TEST(FSArchiveTest, DuplicateNamesKeepTheFirstEntry)
{
    ArchiveFixture fixture;
    FSArchiveTestWriter writer;
    writer.Member("a.txt", Text("first"));
    writer.Member("a.txt", Text("second"));
    FSArchive archive(fixture.Write(writer));
    ASSERT_EQ(archive.Open(), keseOK);
    // The second entry is dropped while the table is read, not merely passed over in lookups.
    EXPECT_EQ(archive.GetFAT().size(), 1u);
    EXPECT_EQ(Member(archive, "a.txt"), Text("first"));
}

// An empty value is the same as no tag: such a tag is skipped on reading, and setting an empty
// value removes the one that was there.
TEST(FSArchiveTest, TagsWithEmptyValuesAreNotKept)
{
    ArchiveFixture fixture;
    FSArchiveTestWriter writer;
    writer.mTags = {{"Name", "The Long March"}, {"Hidden", ""}, {"Author", "Marrow"}};
    writer.Member("x", Text("y"));
    FSArchive archive(fixture.Write(writer));
    ASSERT_EQ(archive.Open(), keseOK);
    EXPECT_EQ(Member(archive, "x"), Text("y"));
    UWideString value;
    EXPECT_EQ(archive.GetTag(UWideString("Name"), value), keseOK);
    EXPECT_EQ(value, "The Long March");
    EXPECT_EQ(archive.GetTag(UWideString("Hidden"), value), keseNotFound);
    EXPECT_EQ(archive.GetTag(UWideString("Missing"), value), keseNotFound);
    EXPECT_EQ(archive.SetTag(UWideString("Author"), UWideString("")), keseOK);
    EXPECT_EQ(archive.GetTag(UWideString("Author"), value), keseNotFound);
}

// The pattern is split at its stars, and the pieces have to occur in the name in that order, at
// any place. Nothing ties a piece to the start or end, so "*.scn" also matches "map1.scn.bak" and
// a bare "txt" matches "notes.txt". Case counts.
TEST(FSArchiveTest, ListFilesMatchesPiecesInOrder)
{
    ArchiveFixture fixture;
    FSArchiveTestWriter writer;
    for (const char* name : {"map1.scn", "map1.scn.bak", "maps\\two.scn", "notes.txt", "scnfile"}) {
        writer.Member(name, Text(name));
    }
    FSArchive archive(fixture.Write(writer));
    ASSERT_EQ(archive.Open(), keseOK);
    struct Case
    {
        const char* mPattern;
        std::set<std::string> mNames;
    };
    const Case cases[] = {
        {"*.scn", {"map1.scn", "map1.scn.bak", "maps\\two.scn"}},
        {"*", {"map1.scn", "map1.scn.bak", "maps\\two.scn", "notes.txt", "scnfile"}},
        {"map*scn", {"map1.scn", "map1.scn.bak", "maps\\two.scn"}},
        {"*.SCN", {}},
        {"txt", {"notes.txt"}},
    };
    for (const Case& c : cases) {
        std::set<UString> names;
        // Has to be gone afterwards, since passing true empties the set before it is filled.
        names.insert(UString("left over"));
        archive.ListFiles(UString(c.mPattern), names, true);
        std::set<std::string> got;
        for (const UString& name : names) {
            got.insert(name.GetText());
        }
        EXPECT_EQ(got, c.mNames) << c.mPattern;
    }
    std::set<UString> names = {UString("kept")};
    archive.ListFiles(UString("*.txt"), names, false);
    // Passing false adds to the set: "kept" stays and "notes.txt" joins it.
    EXPECT_EQ(names.size(), 2u);
}

TEST(FSArchiveTest, BadHeadersAndDamagedTablesAreRefused)
{
    // A case damages the archive in one of two ways: mForge changes the writer before it produces
    // the bytes, mCut changes the finished bytes. The one not used is null.
    struct Case
    {
        const char* mName;
        void (*mForge)(FSArchiveTestWriter&);
        void (*mCut)(Bytes&);
    };
    const Case cases[] = {
        {"version 2", [](FSArchiveTestWriter& w) { w.mVersion = 2; }, nullptr},
        {"magic", [](FSArchiveTestWriter& w) { w.mMagic = 0x6B786173; }, nullptr},
        {"reserved", [](FSArchiveTestWriter& w) { w.mReserved = 1; }, nullptr},
        {"range past the end",
         [](FSArchiveTestWriter& w) {
             w.mMembers[1].mForged = true;
             w.mMembers[1].mStart = 60;
             // The end is the last byte itself: 60 + 100000 - 1 = 100059. The three values agree
             // with each other, so only a comparison with the file's size can refuse them.
             w.mMembers[1].mEnd = 100059;
             w.mMembers[1].mLength = 100000;
         },
         nullptr},
        {"negative start",
         [](FSArchiveTestWriter& w) {
             w.mMembers[0].mForged = true;
             w.mMembers[0].mStart = -8;
             // Again consistent in itself, as -8 to -5 is four bytes; the sign of the start is
             // what must be caught.
             w.mMembers[0].mEnd = -5;
             w.mMembers[0].mLength = 4;
         },
         nullptr},
        {"negative length",
         [](FSArchiveTestWriter& w) {
             w.mMembers[0].mForged = true;
             w.mMembers[0].mStart = 50;
             w.mMembers[0].mLength = -1;
         },
         nullptr},
        {"FAT larger than the file", nullptr, [](Bytes& b) { b[13] = 0xFF; }},
        {"name longer than the FAT", nullptr, [](Bytes& b) { b[16] = 0xF0; }},
        {"truncated FAT", nullptr, [](Bytes& b) { b.resize(30); }},
        {"truncated tags", nullptr, [](Bytes& b) { b.resize(16 + 2 * 18 + 6); }},
        {"tag text longer than the file", nullptr, [](Bytes& b) { b[16 + 2 * 18 + 4 + 2] = 0x7F; }},
    };
    // The cuts count on exactly these members and this tag: the table starts at byte 16 and an
    // entry with a one-letter name takes 18 bytes, so the tags start at 16 + 2 * 18 = 52.
    for (const Case& c : cases) {
        ArchiveFixture fixture;
        FSArchiveTestWriter writer;
        writer.Member("a", Text("aaaa"));
        writer.Member("b", Text("bbbb"));
        writer.mTags = {{"k", "v"}};
        if (c.mForge != nullptr) {
            c.mForge(writer);
        }
        Bytes bytes = writer.Bytes();
        if (c.mCut != nullptr) {
            c.mCut(bytes);
        }
        fixture.mFolder.WriteNative("bad.raxk", bytes);
        FSArchive archive{FSFileSpec(fixture.mFolder.Game("bad.raxk"))};
        EXPECT_EQ(archive.Open(), keseBadData) << c.mName;
        // A refusal leaves nothing behind: the archive is closed, its table is empty even if
        // earlier entries were good, and the file is closed too.
        EXPECT_FALSE(archive.IsOpen()) << c.mName;
        EXPECT_TRUE(archive.GetFAT().empty()) << c.mName;
        EXPECT_FALSE(archive.GetArchiveFile().GetIsOpen()) << c.mName;
    }
}

TEST(FSArchiveTest, DamagedArchivesNeverHandOutBytesOutsideTheFile)
{
    // Every byte of a small archive changed in turn: Open refuses or every member reads safely.
    FSArchiveTestWriter writer;
    writer.Member("a.txt", Text("first member"));
    writer.Member("b.dat", Packed(Bytes(500, 'b')));
    writer.mTags = {{"k", "v"}};
    const Bytes good = writer.Bytes();
    ArchiveFixture fixture;
    for (size_t at = 0; at < good.size(); ++at) {
        for (unsigned char value : {0x00, 0x7F, 0xFF}) {
            Bytes bytes = good;
            // Zero, the largest positive and the all-ones byte push lengths and offsets towards
            // empty, huge and negative values. Some of these equal the original byte, which leaves
            // a good archive.
            bytes[at] = value;
            fixture.mFolder.WriteNative("fuzz.raxk", bytes);
            FSArchive archive{FSFileSpec(fixture.mFolder.Game("fuzz.raxk"))};
            if (archive.Open() != keseOK) {
                // A refusal is a right answer here; only archives that open are examined further.
                continue;
            }
            std::set<UString> names;
            archive.ListFiles(UString("*"), names, true);
            for (const UString& name : names) {
                ESResult result = keseOK;
                const Bytes member = Member(archive, name.GetText(), &result);
                // The larger member unpacks to 500 bytes, so a longer result would mean that a
                // damaged length had been believed.
                EXPECT_LE(member.size(), 500u) << at;
            }
        }
    }
}

// The table is in order, so the archive opens; the mismatch comes to light only when the member is
// unpacked.
TEST(FSArchiveTest, PackedMemberOfTheWrongSizeIsRefused)
{
    const Bytes data(2000, 'p');
    for (std::uint32_t declared : {1999u, 2001u, 0u, 0x7FFFFFFFu}) {
        ArchiveFixture fixture;
        Bytes block = Packed(data);
        // Bytes 4 to 7 of a packed block hold the unpacked length. The data has 2000 bytes, so the
        // values try one too few, one too many, none and a huge count.
        std::memcpy(block.data() + 4, &declared, 4);
        FSArchiveTestWriter writer;
        writer.Member("m.dat", block);
        writer.Member("ok.dat", Text("fine"));
        FSArchive archive(fixture.Write(writer));
        ASSERT_EQ(archive.Open(), keseOK);
        ESResult result = keseOK;
        Member(archive, "m.dat", &result);
        EXPECT_EQ(result, keseBadData) << declared;
        // One bad member does not spoil the others.
        EXPECT_EQ(Member(archive, "ok.dat"), Text("fine"));
    }
}

TEST(FSArchiveTest, CreateWritesTheSameBytesAsTheFormat)
{
    // Members that stay raw (short or incompressible) give a file that can be written by hand.
    ArchiveFixture fixture;
    FSTestFolder& folder = fixture.mFolder;
    folder.MakeFolder("src/sub");
    folder.WriteNative("src/b.txt", Text("bee"));
    // Noise stays raw, so the expected bytes do not depend on the codec. The upper-case name shows
    // that the pattern matches regardless of case and that the name is stored in lower case.
    folder.WriteNative("src/A.TXT", Noise(300, 4));
    folder.WriteNative("src/sub/c.txt", Text("sea"));
    folder.WriteNative("src/skip.bin", Text("not matched"));
    folder.WriteNative("src/empty.txt", {});

    FSArchive archive{FSFileSpec(folder.Game("out.raxk"))};
    // Tags are set before Create, which writes them into the file and then empties the object, so
    // they come back only through Open.
    archive.SetTag(UWideString("Title"), UWideString("Hand made"));
    ASSERT_EQ(archive.Create(FSFileSpec(folder.Game("src\\")), UString("*.txt"), 4096, true),
              keseOK);
    EXPECT_FALSE(archive.IsOpen());
    UWideString value;
    EXPECT_EQ(archive.GetTag(UWideString("Title"), value), keseNotFound); // emptied by Create

    FSArchiveTestWriter expected;
    // Members are expected sorted by stored name, with the subfolder as part of the name, and
    // without "skip.bin", which the pattern leaves out.
    expected.Member("a.txt", Noise(300, 4));
    expected.Member("b.txt", Text("bee"));
    expected.Member("empty.txt", {});
    expected.Member("sub\\c.txt", Text("sea"));
    expected.mTags = {{"Title", "Hand made"}};
    EXPECT_EQ(folder.ReadNative("out.raxk"), expected.Bytes());

    ASSERT_EQ(archive.Open(), keseOK);
    EXPECT_EQ(archive.GetTag(UWideString("Title"), value), keseOK);
    EXPECT_EQ(value, "Hand made");
    const auto& fat = archive.GetFAT();
    // An empty member takes no room, so the next one starts at the same offset. Its end equals its
    // start, although for other members the end is the last byte.
    EXPECT_EQ(fat.at(UString("empty.txt")).mStart, fat.at(UString("sub\\c.txt")).mStart);
    EXPECT_EQ(fat.at(UString("empty.txt")).mEnd, fat.at(UString("empty.txt")).mStart);
}

TEST(FSArchiveTest, CreatePacksWhatShrinksAndReadsBackEveryMember)
{
    ArchiveFixture fixture;
    FSTestFolder& folder = fixture.mFolder;
    folder.MakeFolder("campaign/scenarios");
    const Bytes big(1000, 'z');
    const Bytes twelve = Text("exactly 12 b");
    folder.WriteNative("campaign/scenarios/one.scn", big);
    folder.WriteNative("campaign/twelve.txt", twelve);
    // The last two names differ only in case and become one member, which is why the table has two
    // entries below.
    std::vector<UString> files = {UString("scenarios\\one.scn"), UString("twelve.txt"),
                                  UString("TWELVE.TXT")};
    FSArchive archive{FSFileSpec(folder.Game("campaign.cpn"))};
    ASSERT_EQ(archive.Create(FSFileSpec(folder.Game("campaign\\")), files, 4096), keseOK);
    ASSERT_EQ(archive.Open(), keseOK);
    EXPECT_EQ(archive.GetFAT().size(), 2u);
    // The 1000 equal bytes shrink and are stored packed, whereas the 12 bytes would not gain and
    // keep their length.
    EXPECT_LT(archive.GetFAT().at(UString("scenarios\\one.scn")).mLength, 100);
    EXPECT_EQ(archive.GetFAT().at(UString("twelve.txt")).mLength, 12);
    EXPECT_EQ(Member(archive, "Scenarios\\One.scn"), big);
    EXPECT_EQ(Member(archive, "twelve.txt"), twelve);
}

TEST(FSArchiveTest, CreateRefusesWhatCannotBeStored)
{
    ArchiveFixture fixture;
    FSTestFolder& folder = fixture.mFolder;
    FSArchive archive{FSFileSpec(folder.Game("out.raxk"))};
    EXPECT_EQ(archive.Create(FSFileSpec(folder.Game("missing\\")), UString("*.*"), 4096, false),
              keseBadData);
    // A refused Create leaves no output file, so a later Open cannot meet a partial archive.
    EXPECT_FALSE(std::filesystem::exists(folder.Native("out.raxk")));

    // A file that itself begins with the magic would be read back as a packed block.
    folder.MakeFolder("src");
    Bytes looksPacked = Text("PK01 and then some more text");
    folder.WriteNative("src/x.bin", looksPacked);
    EXPECT_EQ(archive.Create(FSFileSpec(folder.Game("src\\")), UString("*.*"), 4096, false),
              keseAlreadyCompressed);
    EXPECT_FALSE(std::filesystem::exists(folder.Native("out.raxk")));
}

// Copy construction takes over the table and the tags, but the copy is closed and needs its own
// Open, which works while the original is still open. Assignment takes over only the file's path
// and leaves the table empty.
TEST(FSArchiveTest, CopiesKeepTheTableButNotTheMapping)
{
    ArchiveFixture fixture;
    FSArchiveTestWriter writer;
    writer.Member("a", Text("one"));
    writer.mTags = {{"k", "v"}};
    FSArchive archive(fixture.Write(writer));
    ASSERT_EQ(archive.Open(), keseOK);
    FSArchive copy(archive);
    EXPECT_FALSE(copy.IsOpen());
    EXPECT_EQ(copy.GetFAT().size(), 1u);
    UWideString value;
    EXPECT_EQ(copy.GetTag(UWideString("k"), value), keseOK);
    EXPECT_EQ(copy.Open(), keseOK);
    EXPECT_EQ(Member(copy, "a"), Text("one"));

    FSArchive assigned;
    assigned = archive;
    EXPECT_TRUE(assigned.GetFAT().empty());
    EXPECT_EQ(assigned.GetArchiveFile().GetFullPath(), archive.GetArchiveFile().GetFullPath());
}

TEST(FSArchiveTest, ExtractAllWritesEveryMemberBelowTheFolder)
{
    ArchiveFixture fixture;
    FSTestFolder& folder = fixture.mFolder;
    FSArchiveTestWriter writer;
    writer.Member("deep\\er\\x.txt", Text("nested"));
    writer.Member("packed.dat", Packed(Bytes(3000, 'q')));
    writer.Member("top.txt", Text("top"));
    FSArchive archive(fixture.Write(writer));
    ASSERT_EQ(archive.Open(), keseOK);
    folder.MakeFolder("out");
    // Longer than the member that replaces it, so a file written over without being cut would keep
    // the old tail.
    folder.WriteNative("out/top.txt", Text("an older and much longer file"));
    // ExtractAll prints its progress, which is captured to be checked and to keep it out of the
    // test's own output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(archive.ExtractAll(FSFileSpec(folder.Game("out\\"))), keseOK);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Extracting file "), std::string::npos);
    EXPECT_NE(printed.find("success!"), std::string::npos);
    // The folders "deep" and "er" do not exist beforehand; extraction creates them from the
    // member's name.
    EXPECT_EQ(folder.ReadNative("out/deep/er/x.txt"), Text("nested"));
    EXPECT_EQ(folder.ReadNative("out/packed.dat"), Bytes(3000, 'q'));
    EXPECT_EQ(folder.ReadNative("out/top.txt"), Text("top"));
}

TEST(FSArchiveTest, ExtractAllRefusesNamesThatLeaveTheFolder)
{
    // Covers parent steps at the start and further in, with either separator, rooted names, a
    // drive letter, and "." or empty parts. The last name looks harmless as text and leaves the
    // folder only through the link made below.
    const char* const unsafe[] = {"..\\evil.txt", "a\\..\\..\\evil.txt", "\\evil.txt",
                                  "/evil.txt",    "c:evil.txt",          "a\\.\\evil.txt",
                                  "../evil.txt",  "a\\\\evil.txt",       "link\\evil.txt"};
    for (const char* name : unsafe) {
        ArchiveFixture fixture;
        FSTestFolder& folder = fixture.mFolder;
        folder.MakeFolder("out");
        folder.MakeFolder("elsewhere");
        // Writing to "link\evil.txt" would follow this link and put the file into "elsewhere",
        // outside the target folder.
        std::filesystem::create_directory_symlink(folder.Native("elsewhere"),
                                                  folder.Native("out/link"));
        FSArchiveTestWriter writer;
        writer.Member(name, Text("bad"));
        FSArchive archive(fixture.Write(writer));
        // Opening succeeds, because names are not judged until they are used as paths.
        ASSERT_EQ(archive.Open(), keseOK);
        testing::internal::CaptureStdout();
        EXPECT_EQ(archive.ExtractAll(FSFileSpec(folder.Game("out\\"))), keseBadData) << name;
        testing::internal::GetCapturedStdout();
        // The result code alone would not show a file written before the refusal, so the places
        // where these names could lead are looked at as well.
        EXPECT_FALSE(std::filesystem::exists(folder.Native("evil.txt"))) << name;
        EXPECT_FALSE(std::filesystem::exists(folder.Native("elsewhere/evil.txt"))) << name;
        EXPECT_FALSE(std::filesystem::exists("/evil.txt")) << name;
    }
}

} // namespace
