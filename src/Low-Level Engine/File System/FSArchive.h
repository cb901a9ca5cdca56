// A data archive: many game files packed in one file, read by mapping the whole file and keeping its
// table of members (the FAT). Members are handed out as new memory files, unpacked when stored as
// "PK01" blocks. An archive also carries tags, a small map of text keys to text values.
//
// The file, little-endian, no fill bytes:
//   "raxk", u32 version 1, u32 0, u32 F (bytes of FAT entries), F bytes of entries in byte order of
//   their names, u32 tag count, the tag pairs, then the member data in FAT order.
//   Entry: u32 n (name length + 1), the lower-case name (sub-folders separated by backslashes), a 0
//   byte, i32 start (from the start of the file), i32 end (start + length - 1, or start when empty),
//   i32 length (bytes stored).
//   Tag pair: key, then value, each u32 n (byte count + 1), the multibyte bytes, a 0 byte.
//   Member data: the file's bytes, or a "PK01" block of them when that is smaller (13 bytes or more).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "ESResult.h"
#include "FSFileSpec.h"
#include "UString.h"
#include "UWideString.h"

class FSMemoryFile;
struct PlatFileMapping;

// The magic "raxk" read as a little-endian u32, and the only version.
constexpr unsigned int kfsArchiveMagic = 0x6B786172;
constexpr unsigned int kfsArchiveVersion = 1;

class FSArchive
{
public:
    struct ArchivedFile
    {
        std::int64_t mStart;
        std::int64_t mEnd;
        std::int64_t mLength;
    };

    FSArchive();
    explicit FSArchive(const FSFileSpec& file);
    // Copies the file name, the FAT and the tags; the copy is closed.
    FSArchive(const FSArchive& other);
    ~FSArchive();

    // Closes, then takes the other archive's file name only.
    FSArchive& operator=(const FSArchive& other);
    ESResult SetArchive(const FSFileSpec& file);

    // Reads the header, the FAT and the tags and maps the file. keseAlready when open; keseBadData
    // for a bad header or members that lie outside the file; a read's code; keseFailed.
    ESResult Open();
    // Unmaps and closes; the FAT and the tags are emptied. Reset keeps the tags.
    ESResult Close();
    void Reset();
    bool IsOpen() const { return mMapping != nullptr; }

    // Finds a member by name (letters A to Z lower-cased first) and hands it out as a new memory
    // file owned by the caller. keseNotFound; the codec's code or keseBadData for a member that does
    // not unpack to its declared size.
    ESResult FindFile(const UString& name, FSMemoryFile*& member);
    ESResult FindFile(const UWideString& name, FSMemoryFile*& member);

    ESResult GetTag(const UWideString& key, UWideString& value) const;
    // An empty value deletes the tag.
    ESResult SetTag(const UWideString& key, const UWideString& value);

    // Adds the member names in which the pattern's pieces between '*' occur in order (letter case
    // counts).
    ESResult ListFiles(const UString& pattern, std::set<UString>& names, bool clearFirst);

    // Writes a new archive from the files of folder matching pattern (recursively on request), or
    // from a list of names relative to folder, then reads it back to check it. The archive ends
    // closed, its FAT and tags emptied.
    ESResult Create(const FSFileSpec& folder, const UString& pattern, unsigned long dictionarySize,
                    bool recurse);
    ESResult Create(const FSFileSpec& folder, std::vector<UString>& files,
                    unsigned long dictionarySize);

    // Writes every member below folder, creating its sub-folders. Member names that are absolute,
    // carry a drive, or hold "." or ".." parts are refused (keseBadData).
    ESResult ExtractAll(const FSFileSpec& folder);

    const FSFileSpec& GetArchiveFile() const { return mArchiveFile; }
    const std::map<UString, ArchivedFile>& GetFAT() const { return mFAT; }

    // The steps of the above, each usable on its own.
    ESResult ReadHeader();
    ESResult ReadFAT();
    ESResult ReadTags();
    // The member's bytes as a new memory file (unpacked when packed); no names are set.
    ESResult ReadFATFile(const ArchivedFile& entry, FSMemoryFile*& member);
    ESResult WriteHeader();
    ESResult WriteFAT();
    ESResult WriteTags();
    ESResult WriteFATFiles(unsigned long dictionarySize);
    ESResult BuildFAT(const FSFileSpec& folder, const UString& pattern,
                      unsigned long dictionarySize, bool recurse);
    ESResult BuildFAT(const FSFileSpec& folder, std::vector<UString>& files,
                      unsigned long dictionarySize);
    ESResult ComputeCompressedFileLength(const FSFileSpec& source, unsigned long dictionarySize,
                                         std::int64_t& length);
    UString ComputeFATFilename(const FSFileSpec& root, const FSFileSpec& source) const;
    unsigned long ComputeFATSize() const;  // 4 + the entry sizes
    unsigned long ComputeTagsSize() const; // 4 + the pair sizes
    ESResult SetFATFileOffsets(std::int64_t start);
    // Reads a whole disk file and writes it into the memory file: the write's code.
    ESResult ReadIntoMemoryFile(FSFileSpec& file, FSMemoryFile& memory);
    // Does nothing.
    void DumpFAT();

private:
    ESResult ReadText(UWideString& text);
    ESResult MapArchive();
    ESResult CheckFATRanges() const;
    void NameMember(FSMemoryFile& member, const UString& name) const;
    ESResult AddFolderMembers(const FSFileSpec& root, const FSFileSpec& directory,
                              const UString& pattern, unsigned long dictionarySize, bool recurse);
    ESResult AddMember(const FSFileSpec& root, const FSFileSpec& source,
                       unsigned long dictionarySize);
    ESResult PackSource(const FSFileSpec& source, unsigned long dictionarySize,
                        FSMemoryFile*& stored);
    ESResult CreateFromFAT(unsigned long dictionarySize);
    ESResult VerifyWrittenArchive();

    FSFileSpec mArchiveFile;
    std::map<UString, ArchivedFile> mFAT;
    std::map<UWideString, UWideString> mTags;
    PlatFileMapping* mMapping;
    const unsigned char* mMappedBytes;
    std::uint64_t mFileLength;
    // While Create runs: the source file of each member.
    std::map<UString, FSFileSpec> mSources;
};
