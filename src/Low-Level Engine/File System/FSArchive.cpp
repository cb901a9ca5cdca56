/*
 * Reads, writes and unpacks single-file archives laid out as a 16-byte header, a table of members
 * (the FAT), a table of tags and then the members' stored bytes. For reading, Open checks both
 * tables against the file's length and maps the file; FindFile and ExtractAll then copy or
 * decompress members out of that mapping. For writing, the Create overloads first pack each source
 * to learn its stored length, so that offsets can be fixed before the table is written, and then
 * pack it again to write it. The name-ordered table drives offsets, writing and checking alike, so
 * these passes must walk it in the same order. Tags meant for a new archive are set before Create,
 * which empties both tables when it ends.
 */
#include "FSArchive.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "ESVerify.h"
#include "FSMemoryFile.h"
#include "PlatError.h"
#include "PlatFile.h"
#include "PlatPath.h"
#include "UDataCompression.h"

namespace {

constexpr std::int64_t kHeaderSize = 16; // magic, version, reserved, FAT size
// The table stores starts, ends and lengths as signed 32-bit numbers, so no member may end beyond
// this offset.
constexpr std::int64_t kLargestOffset = 0x7FFFFFFF;

// Changes only A to Z, so the result does not depend on the locale and other bytes keep their
// value. Null gives an empty string.
UString LowerCased(const char* text)
{
    std::string lower(text != nullptr ? text : "");
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return UString(lower.c_str());
}

// The stored bytes of a member end where they start when it is empty.
std::int64_t EndOf(std::int64_t start, std::int64_t length)
{
    return length == 0 ? start : start + length - 1;
}

// Turns a short write into keseFailed, so callers need to test only the result and not a count as
// well.
ESResult WriteRaw(FSFile& file, const void* bytes, unsigned long n)
{
    unsigned long count = 0;
    const ESResult result = file.Write(static_cast<const unsigned char*>(bytes), n, count);
    if (result == keseOK && count != n) {
        return keseFailed;
    }
    return result;
}

// The pieces of a pattern between its '*'.
std::vector<std::string> PatternPieces(const UString& pattern)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* c = pattern.GetText(); *c != 0; ++c) {
        // Runs of '*' and a '*' at either end add no empty piece: "*.txt" gives just ".txt", and
        // "*" gives no pieces, which matches every name.
        if (*c == '*') {
            if (!piece.empty()) {
                pieces.push_back(piece);
            }
            piece.clear();
        } else {
            piece += *c;
        }
    }
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

// The pieces must occur in order without overlapping, but neither end is anchored: "a*b" matches
// "xaybz" and not "ba", and "*.txt" also matches "a.txt.bak". The comparison is case-sensitive,
// and '?' has no special meaning.
bool MatchesPieces(const char* name, const std::vector<std::string>& pieces)
{
    const std::string text(name);
    std::string::size_type at = 0;
    for (const std::string& piece : pieces) {
        const std::string::size_type found = text.find(piece, at);
        if (found == std::string::npos) {
            return false;
        }
        at = found + piece.size();
    }
    return true;
}

// A member name that stays below the folder it is extracted to: relative, no drive, no empty,
// "." or ".." parts (either separator counts, as game-form paths accept both).
bool IsSafeMemberName(const UString& name)
{
    const std::string text(name.GetText());
    if (text.empty() || text.find(':') != std::string::npos) {
        return false;
    }
    // Each pass takes the part up to the next separator. A leading, trailing or doubled separator
    // yields an empty part and is refused: "\a" fails on its first part, "a\" on its last,
    // "a\..\b" on its second, while "a/b.txt" passes.
    std::string::size_type begin = 0;
    for (;;) {
        const std::string::size_type end = text.find_first_of("\\/", begin);
        const std::string part =
            text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        begin = end + 1;
    }
}

// True when the native form of path lies inside the native form of folder, after symbolic links.
bool StaysInside(const UString& folder, const UString& path)
{
    char nativeFolder[4096];
    char nativePath[4096];
    if (PlatPathToNative(folder.GetText(), nativeFolder, sizeof nativeFolder) == 0 ||
        PlatPathToNative(path.GetText(), nativePath, sizeof nativePath) == 0) {
        return false;
    }
    std::error_code error;
    // The weak form resolves links in the part of the path that exists and accepts a tail that
    // does not exist yet, which is the usual case for a file about to be extracted.
    const std::filesystem::path base = std::filesystem::weakly_canonical(nativeFolder, error);
    if (error) {
        return false;
    }
    const std::filesystem::path target = std::filesystem::weakly_canonical(nativePath, error);
    if (error) {
        return false;
    }
    const std::filesystem::path relative = target.lexically_relative(base);
    // Whole path components are compared, so "/outside/x" against "/out" gives "../outside/x" and
    // is refused, although the texts share a prefix. An empty result means no relative path
    // exists, and "." is the folder itself, not something in it.
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

} // namespace

FSArchive::FSArchive() : mMapping(nullptr), mMappedBytes(nullptr), mFileLength(0) {}

FSArchive::FSArchive(const FSFileSpec& file) : FSArchive()
{
    mArchiveFile = file;
}

// The copy gets the tables but not the mapping, which keeps a single owner; sharing it would make
// both destructors unmap it. Until the copy has its own mapping, reading a member from it answers
// keseBadData.
FSArchive::FSArchive(const FSArchive& other) : FSArchive()
{
    mArchiveFile = other.mArchiveFile;
    mFAT = other.mFAT;
    mTags = other.mTags;
}

FSArchive::~FSArchive()
{
    Close();
}

// Unlike the copy constructor, this takes over only which file is the archive; both tables end up
// empty. The self test matters because Close would otherwise throw away this object's own state.
FSArchive& FSArchive::operator=(const FSArchive& other)
{
    if (this != &other) {
        Close();
        mArchiveFile = other.mArchiveFile;
    }
    return *this;
}

ESResult FSArchive::SetArchive(const FSFileSpec& file)
{
    Close();
    mArchiveFile = file;
    return keseOK;
}

// Leaves mTags alone, unlike Close. Create starts with this call, and the tags set beforehand must
// survive it to reach WriteTags.
void FSArchive::Reset()
{
    if (mMapping != nullptr) {
        PlatFileUnmap(mMapping, mMappedBytes);
    }
    mMapping = nullptr;
    mMappedBytes = nullptr;
    mFileLength = 0;
    mArchiveFile.Close();
    mFAT.clear();
}

ESResult FSArchive::Close()
{
    Reset();
    mTags.clear();
    return keseOK;
}

void FSArchive::DumpFAT() {}

// ---------------------------------------------------------------------------------------------
// Reading

ESResult FSArchive::Open()
{
    if (mArchiveFile.GetIsOpen()) {
        return keseAlready;
    }
    // Old entries must go first, because ReadFAT keeps the entry already present when a name
    // repeats and stale ones would win.
    mFAT.clear();
    ESResult result = mArchiveFile.Open(kfsaRead);
    if (result != keseOK) {
        return result;
    }
    unsigned long length = 0;
    // The length is needed before any table is read, since ReadFAT and ReadText both measure their
    // sizes against mFileLength. The steps that follow read the file front to back, so their order
    // is the order of the format.
    result = mArchiveFile.GetLength(length);
    mFileLength = length;
    if (result == keseOK) {
        result = ReadHeader();
    }
    if (result == keseOK) {
        result = ReadFAT();
    }
    if (result == keseOK) {
        result = ReadTags();
    }
    if (result == keseOK) {
        result = CheckFATRanges();
    }
    if (result == keseOK) {
        result = MapArchive();
    }
    // Close also undoes a partial success, such as a mapping made just before MapArchive reported
    // an error, so a failed Open leaves no tables and no mapping behind.
    if (result != keseOK) {
        Close();
    }
    return result;
}

ESResult FSArchive::ReadHeader()
{
    unsigned int magic = 0;
    unsigned int version = 0;
    unsigned int reserved = 0;
    ESResult result = mArchiveFile.Read(magic);
    if (result == keseOK) {
        result = mArchiveFile.Read(version);
    }
    if (result == keseOK) {
        result = mArchiveFile.Read(reserved);
    }
    if (result != keseOK) {
        return result;
    }
    if (magic != kfsArchiveMagic || version != kfsArchiveVersion || reserved != 0) {
        return keseBadData;
    }
    return keseOK;
}

// Reads the byte count of the table, then entries until that count is used up. An entry is a
// 32-bit n, n name bytes with the terminator included, and three 32-bit numbers, n + 16 bytes in
// all: "a.txt" has n = 6 and takes 22.
ESResult FSArchive::ReadFAT()
{
    unsigned int fatSize = 0;
    ESResult result = mArchiveFile.Read(fatSize);
    if (result != keseOK) {
        return result;
    }
    if (kHeaderSize + fatSize > static_cast<std::int64_t>(mFileLength)) {
        return keseBadData;
    }
    std::uint64_t consumed = 0;
    std::vector<char> name;
    while (consumed < fatSize) {
        const std::uint64_t left = fatSize - consumed;
        unsigned int n = 0;
        result = mArchiveFile.Read(n);
        if (result != keseOK) {
            return result;
        }
        // The name and the three numbers must lie within the FAT.
        if (n == 0 || left < 16 || n > left - 16) {
            return keseBadData;
        }
        // One byte more than was stored, so the text is terminated even when the stored name lacks
        // its 0 byte.
        name.assign(n + 1, 0);
        unsigned long count = 0;
        result = mArchiveFile.Read(name.data(), n, count);
        if (result != keseOK) {
            return result;
        }
        if (count != n) {
            return keseBadData;
        }
        int start = 0;
        int end = 0;
        int length = 0;
        result = mArchiveFile.Read(start);
        if (result == keseOK) {
            result = mArchiveFile.Read(end);
        }
        if (result == keseOK) {
            result = mArchiveFile.Read(length);
        }
        if (result != keseOK) {
            return result;
        }
        // The check on n above keeps this sum from passing fatSize, so the loop ends exactly at
        // the end of the table and the subtraction that gives left cannot wrap.
        consumed += n + 16ull;
        const UString entryName(name.data());
        // For a repeated name the first entry counts and later ones are skipped.
        if (mFAT.find(entryName) == mFAT.end()) {
            mFAT.emplace(entryName, ArchivedFile{start, end, length});
        }
    }
    return keseOK;
}

// One text of a tag pair: u32 n, n - 1 bytes, a 0 byte; n must fit what is left of the file.
ESResult FSArchive::ReadText(UWideString& text)
{
    unsigned int n = 0;
    ESResult result = mArchiveFile.Read(n);
    if (result != keseOK) {
        return result;
    }
    unsigned long position = 0;
    result = mArchiveFile.GetPosition(position);
    if (result != keseOK) {
        return result;
    }
    // The position is tested before the subtraction because the numbers are unsigned and would
    // wrap. Bounding n here also keeps a damaged length from causing a huge allocation.
    if (n == 0 || position > mFileLength || n > mFileLength - position) {
        return keseBadData;
    }
    std::vector<char> bytes(n + 1, 0);
    unsigned long count = 0;
    result = mArchiveFile.Read(bytes.data(), n, count);
    if (result != keseOK || count != n) {
        return keseBadData;
    }
    text = bytes.data();
    return keseOK;
}

ESResult FSArchive::ReadTags()
{
    mTags.clear();
    unsigned int count = 0;
    ESResult result = mArchiveFile.Read(count);
    if (result != keseOK) {
        return result;
    }
    // The count is not checked beforehand. Every text takes at least 5 bytes, so a count that is
    // too large runs out of file and ends in an error.
    for (unsigned int i = 0; i < count; ++i) {
        UWideString key;
        UWideString value;
        result = ReadText(key);
        if (result == keseOK) {
            result = ReadText(value);
        }
        if (result != keseOK) {
            return result;
        }
        // Going through SetTag means that the last pair with a given key wins, and that a pair
        // with an empty value removes an earlier one.
        SetTag(key, value);
    }
    return keseOK;
}

// Every member must lie inside the file: nothing outside the mapping is ever read.
ESResult FSArchive::CheckFATRanges() const
{
    for (const auto& [name, entry] : mFAT) {
        // The sum is formed in 64 bits, so two large 32-bit values cannot overflow into a
        // valid-looking range. mEnd takes no part, since members are read by start and length
        // alone.
        if (entry.mStart < 0 || entry.mLength < 0 ||
            entry.mStart + entry.mLength > static_cast<std::int64_t>(mFileLength)) {
            return keseBadData;
        }
    }
    return keseOK;
}

ESResult FSArchive::MapArchive()
{
    PlatFile* const handle =
        PlatFileOpen(mArchiveFile.GetFullPath().GetText(), kPlatFileAccessRead);
    if (handle == nullptr) {
        ESRecordNativeError(PlatGetLastError());
        return keseFailed;
    }
    const void* address = nullptr;
    mMapping = PlatFileMap(handle, &address);
    // Taken at once, because the size query and the close that follow could replace the error
    // number of the mapping call.
    const std::uint32_t error = PlatGetLastError();
    const std::uint32_t mappedSize = PlatFileGetSize(handle);
    PlatFileClose(handle);
    if (mMapping == nullptr) {
        ESRecordNativeError(error);
        return keseFailed;
    }
    mMappedBytes = static_cast<const unsigned char*>(address);
    // Ranges were checked against mFileLength, so a shorter mapping would let a member reach past
    // its end. The mapping is already stored at this point, and Open releases it through Close.
    if (mappedSize < mFileLength) {
        return keseBadData; // the file shrank since it was read
    }
    return keseOK;
}

// Builds a memory file from a private copy of the member, decompressed when the stored bytes are a
// packed block and copied as they are otherwise. member is set only on success; the caller then
// owns it and must delete it. The result does not depend on the mapping staying open.
ESResult FSArchive::ReadFATFile(const ArchivedFile& entry, FSMemoryFile*& member)
{
    if (mMapping == nullptr || entry.mStart < 0 || entry.mLength < 0 ||
        entry.mStart + entry.mLength > static_cast<std::int64_t>(mFileLength)) {
        return keseBadData;
    }
    const char* const stored = reinterpret_cast<const char*>(mMappedBytes + entry.mStart);
    const unsigned long storedLength = static_cast<unsigned long>(entry.mLength);
    unsigned char* block = nullptr;
    unsigned long size = 0;
    if (UDataCompression::GetIsCompressed(stored, storedLength)) {
        UDataCompression::GetDecompressedSize(stored, storedLength, size);
        // The declared size comes from the file, so it is held against the most that this many
        // stored bytes can produce before memory is allocated for it.
        if (size > UDataCompression::GetLargestDecompressedSize(storedLength)) {
            return keseBadData;
        }
        block = new unsigned char[size];
        unsigned long produced = 0;
        UDataCompression codec;
        ESResult result =
            codec.Decompress(stored, storedLength, reinterpret_cast<char*>(block), size, produced);
        // The member must be exactly the size its block declares.
        if (result == keseNoRoom || (result == keseOK && produced != size)) {
            result = keseBadData;
        }
        if (result != keseOK) {
            delete[] block;
            return result;
        }
    } else {
        size = storedLength;
        block = new unsigned char[size];
        if (size > 0) {
            std::memcpy(block, stored, size);
        }
    }
    // The block goes over to the memory file; from here on callers delete only the member.
    member = new FSMemoryFile(block, size, 1000, true);
    return keseOK;
}

// Makes the archive look like a folder in the member's path: for an archive "pack.dat" in
// "\data\", the member "a.txt" gets the directory "\data\pack.dat\".
void FSArchive::NameMember(FSMemoryFile& member, const UString& name) const
{
    member.SetVolume(mArchiveFile.GetVolume());
    member.SetDirectory(mArchiveFile.GetDirectory() + mArchiveFile.GetFile() + "\\");
    member.SetFile(name);
}

// The name is lowercased because ComputeFATFilename stores names that way, so callers may use any
// case. On failure member keeps its old value; on success the caller must delete it.
ESResult FSArchive::FindFile(const UString& name, FSMemoryFile*& member)
{
    const UString lower = LowerCased(name.GetText());
    const auto found = mFAT.find(lower);
    if (found == mFAT.end()) {
        return keseNotFound;
    }
    FSMemoryFile* file = nullptr;
    const ESResult result = ReadFATFile(found->second, file);
    if (result != keseOK) {
        return result;
    }
    NameMember(*file, lower);
    member = file;
    return keseOK;
}

ESResult FSArchive::FindFile(const UWideString& name, FSMemoryFile*& member)
{
    return FindFile(UString(name.GetText()), member);
}

ESResult FSArchive::GetTag(const UWideString& key, UWideString& value) const
{
    const auto found = mTags.find(key);
    if (found == mTags.end()) {
        return keseNotFound;
    }
    value = found->second;
    return keseOK;
}

ESResult FSArchive::SetTag(const UWideString& key, const UWideString& value)
{
    // Erasing first is what makes this a replacement, as emplace leaves an existing key untouched.
    // An empty value therefore removes the tag.
    mTags.erase(key);
    if (!value.IsEmpty()) {
        mTags.emplace(key, value);
    }
    return keseOK;
}

// With clearFirst false the matches are added to names, so results of several patterns or archives
// can be gathered in one set.
ESResult FSArchive::ListFiles(const UString& pattern, std::set<UString>& names, bool clearFirst)
{
    if (clearFirst) {
        names.clear();
    }
    const std::vector<std::string> pieces = PatternPieces(pattern);
    for (const auto& [name, entry] : mFAT) {
        if (MatchesPieces(name.GetText(), pieces)) {
            names.insert(name);
        }
    }
    return keseOK;
}

// ---------------------------------------------------------------------------------------------
// Writing

ESResult FSArchive::ReadIntoMemoryFile(FSFileSpec& file, FSMemoryFile& memory)
{
    ESResult result = file.Open(kfsaRead);
    if (result != keseOK) {
        return result;
    }
    unsigned long length = 0;
    result = file.GetLength(length);
    std::vector<unsigned char> bytes(length);
    unsigned long filled = 0;
    // A read may deliver less than was asked for, so reading goes on from where the last one
    // stopped until the length taken above is reached or a read fails.
    while (result == keseOK && filled < length) {
        unsigned long count = 0;
        result = file.Read(bytes.data() + filled, length - filled, count);
        filled += count;
    }
    file.Close();
    if (result != keseOK) {
        return result;
    }
    unsigned long count = 0;
    return memory.Write(bytes.data(), length, count);
}

// The bytes a member is stored as: its "PK01" block, or its own bytes when packing does not help;
// an empty memory file for a source that cannot be read. A source that itself begins with the
// magic cannot be stored (it would be read back as a block): keseAlreadyCompressed.
ESResult FSArchive::PackSource(const FSFileSpec& source, unsigned long dictionarySize,
                               FSMemoryFile*& stored)
{
    stored = new FSMemoryFile(1000, true, 1);
    FSFileSpec file(source);
    // An unreadable source is no error here: it becomes an empty member. The fresh memory file
    // makes sure that nothing from the failed attempt is stored.
    if (ReadIntoMemoryFile(file, *stored) != keseOK) {
        delete stored;
        stored = new FSMemoryFile(1000, true, 1);
        return keseOK;
    }
    unsigned long length = 0;
    const ESResult result = stored->Compress(dictionarySize, length);
    if (result != keseOK) {
        // On failure stored is null, so callers may simply return without deleting anything.
        delete stored;
        stored = nullptr;
    }
    return result;
}

ESResult FSArchive::ComputeCompressedFileLength(const FSFileSpec& source,
                                                unsigned long dictionarySize, std::int64_t& length)
{
    // The source is packed in full and the bytes are dropped again; only the length is needed for
    // the table. WriteFATFiles repeats the work later, which keeps just one member in memory at a
    // time.
    FSMemoryFile* stored = nullptr;
    const ESResult result = PackSource(source, dictionarySize, stored);
    length = 0;
    if (result == keseOK) {
        length = stored->GetDataLength();
        delete stored;
    }
    return result;
}

UString FSArchive::ComputeFATFilename(const FSFileSpec& root, const FSFileSpec& source) const
{
    const UString full = source.GetFullPath();
    // Only the length of the root's path is used, nothing is compared, so source must lie below
    // root. With the root "C:" and "\game\" the prefix is 8, and "C:\game\Art\Tree.tga" becomes
    // "art\tree.tga".
    const long prefix = root.GetVolume().GetLength() + root.GetDirectory().GetLength();
    const UString relative = full.GetSubstring(
        static_cast<unsigned long>(prefix), static_cast<unsigned long>(full.GetLength() - prefix));
    return LowerCased(relative.GetText());
}

unsigned long FSArchive::ComputeFATSize() const
{
    unsigned long size = 4;
    for (const auto& [name, entry] : mFAT) {
        // 17 is the 4-byte name length, the name's terminator and three 4-byte numbers. The
        // starting 4 is the table's own size field, which callers subtract where they need the
        // entries alone.
        size += static_cast<unsigned long>(name.GetLength()) + 17;
    }
    return size;
}

unsigned long FSArchive::ComputeTagsSize() const
{
    unsigned long size = 4;
    for (const auto& [key, value] : mTags) {
        // 10 is a 4-byte length and a terminator for each of the two texts. This must agree with
        // what UWideString::Save writes, or the first member will not start where its entry says.
        size += static_cast<unsigned long>(key.GetByteLength() + value.GetByteLength()) + 10;
    }
    return size;
}

// Places the members back to back in the table's order, beginning at start. With start 100 and
// lengths 10, 0 and 5, they start at 100, 110 and 110, and end at 109, 110 and 114.
ESResult FSArchive::SetFATFileOffsets(std::int64_t start)
{
    std::int64_t offset = start;
    for (auto& [name, entry] : mFAT) {
        entry.mStart = offset;
        entry.mEnd = EndOf(offset, entry.mLength);
        offset += entry.mLength;
        if (offset > kLargestOffset) {
            return keseBadData; // offsets are stored in 32 bits
        }
    }
    return keseOK;
}

ESResult FSArchive::AddMember(const FSFileSpec& root, const FSFileSpec& source,
                              unsigned long dictionarySize)
{
    const UString name = ComputeFATFilename(root, source);
    // Names are lowercased, so sources that differ only in case collide here. The first one stays
    // and the later one is skipped without an error.
    if (mFAT.find(name) != mFAT.end()) {
        return keseOK;
    }
    std::int64_t length = 0;
    const ESResult result = ComputeCompressedFileLength(source, dictionarySize, length);
    if (result != keseOK) {
        return result;
    }
    // Start and end are placeholders until every length is known and SetFATFileOffsets fills them
    // in.
    mFAT.emplace(name, ArchivedFile{0, 0, length});
    // The source is remembered because the lowercased relative name is not enough to find the file
    // again on a case-sensitive file system.
    mSources.emplace(name, source);
    return keseOK;
}

ESResult FSArchive::AddFolderMembers(const FSFileSpec& root, const FSFileSpec& directory,
                                     const UString& pattern, unsigned long dictionarySize,
                                     bool recurse)
{
    FSFileSpec files(directory);
    FSFileSpec entry;
    for (ESResult listed = files.GetFirstFile(pattern, entry); listed == keseOK;
         listed = files.GetNextFile(entry)) {
        if (entry.GetFile().IsEmpty()) {
            continue; // a folder that matches the pattern
        }
        const ESResult result = AddMember(root, entry, dictionarySize);
        if (result != keseOK) {
            return result;
        }
    }
    if (!recurse) {
        return keseOK;
    }
    // A second search with its own pattern, because a subfolder's name need not match the one for
    // files: with "*.txt" a folder "art" must still be entered. Any result other than keseOK ends
    // a listing and is not passed on.
    FSFileSpec folders(directory);
    for (ESResult listed = folders.GetFirstFile(UString("*.*"), entry); listed == keseOK;
         listed = folders.GetNextFile(entry)) {
        if (!entry.GetFile().IsEmpty()) {
            continue;
        }
        const ESResult result = AddFolderMembers(root, entry, pattern, dictionarySize, recurse);
        if (result != keseOK) {
            return result;
        }
    }
    return keseOK;
}

ESResult FSArchive::BuildFAT(const FSFileSpec& folder, const UString& pattern,
                             unsigned long dictionarySize, bool recurse)
{
    FSFileSpec root(folder);
    root.SetFile(UString(""));
    if (!root.IsDirectory()) {
        return keseBadData;
    }
    // The root is passed twice: once as the base that names are relative to, which stays fixed
    // during recursion, and once as the folder to list.
    return AddFolderMembers(root, root, pattern, dictionarySize, recurse);
}

// The names in files are relative to the folder. A name whose file cannot be read still gets a
// member, with no bytes.
ESResult FSArchive::BuildFAT(const FSFileSpec& folder, std::vector<UString>& files,
                             unsigned long dictionarySize)
{
    FSFileSpec root(folder);
    root.SetFile(UString(""));
    for (const UString& name : files) {
        const FSFileSpec source(root.GetVolume() + root.GetDirectory() + name);
        const ESResult result = AddMember(root, source, dictionarySize);
        if (result != keseOK) {
            return result;
        }
    }
    return keseOK;
}

ESResult FSArchive::WriteHeader()
{
    ESResult result = mArchiveFile.Write(kfsArchiveMagic);
    if (result == keseOK) {
        result = mArchiveFile.Write(kfsArchiveVersion);
    }
    if (result == keseOK) {
        // ReadHeader refuses a value other than 0 here. The fourth header number, the table's
        // size, is written by WriteFAT.
        result = mArchiveFile.Write(0u);
    }
    return result;
}

ESResult FSArchive::WriteFAT()
{
    // The stored size leaves out its own 4 bytes, as ReadFAT counts only entry bytes against it.
    ESResult result = mArchiveFile.Write(static_cast<unsigned int>(ComputeFATSize() - 4));
    for (auto it = mFAT.begin(); result == keseOK && it != mFAT.end(); ++it) {
        const UString& name = it->first;
        result = mArchiveFile.Write(static_cast<unsigned int>(name.GetLength() + 1));
        if (result == keseOK) {
            result = WriteRaw(mArchiveFile, name.GetText(),
                              static_cast<unsigned long>(name.GetLength()) + 1);
        }
        if (result == keseOK) {
            // The narrowing to 32 bits loses nothing, because SetFATFileOffsets has refused any
            // layout that passes kLargestOffset.
            result = mArchiveFile.Write(static_cast<int>(it->second.mStart));
        }
        if (result == keseOK) {
            result = mArchiveFile.Write(static_cast<int>(it->second.mEnd));
        }
        if (result == keseOK) {
            result = mArchiveFile.Write(static_cast<int>(it->second.mLength));
        }
    }
    return result;
}

ESResult FSArchive::WriteTags()
{
    ESResult result = mArchiveFile.Write(static_cast<unsigned int>(mTags.size()));
    for (auto it = mTags.begin(); result == keseOK && it != mTags.end(); ++it) {
        result = it->first.Save(mArchiveFile);
        if (result == keseOK) {
            result = it->second.Save(mArchiveFile);
        }
    }
    return result;
}

ESResult FSArchive::WriteFATFiles(unsigned long dictionarySize)
{
    for (const auto& [name, entry] : mFAT) {
        unsigned long position = 0;
        ESResult result = mArchiveFile.GetPosition(position);
        if (result != keseOK) {
            return result;
        }
        // For the first member this also checks the sizes computed for both tables: if they differ
        // from what was written, the file position and the planned start disagree.
        if (static_cast<std::int64_t>(position) != entry.mStart) {
            return keseBadData;
        }
        FSMemoryFile* stored = nullptr;
        result = PackSource(mSources.at(name), dictionarySize, stored);
        if (result != keseOK) {
            return result;
        }
        // The source must not have changed since its length was taken.
        if (static_cast<std::int64_t>(stored->GetDataLength()) != entry.mLength) {
            delete stored;
            return keseBadData;
        }
        result = WriteRaw(mArchiveFile, stored->GetData(), stored->GetDataLength());
        delete stored;
        if (result != keseOK) {
            return result;
        }
        result = mArchiveFile.GetPosition(position);
        if (result != keseOK) {
            return result;
        }
        // mEnd names the last byte, so the position after a member that starts at 100 with 10
        // bytes is 109 + 1 = 110. An empty member has its end equal to its start and does not move
        // the position.
        const std::int64_t expected = entry.mLength == 0 ? entry.mEnd : entry.mEnd + 1;
        if (static_cast<std::int64_t>(position) != expected) {
            return keseBadData;
        }
    }
    return keseOK;
}

// Reads the written archive back and checks every member's range and contents.
ESResult FSArchive::VerifyWrittenArchive()
{
    ESResult result = Open();
    if (result != keseOK) {
        return result;
    }
    // -1 means that no member has been seen yet. After that each start must equal the previous
    // start plus length, so a gap or an overlap is refused.
    std::int64_t nextStart = -1;
    for (const auto& [name, entry] : mFAT) {
        const bool rangeOK = entry.mLength == 0 ? entry.mEnd == entry.mStart
                                                : entry.mEnd - entry.mStart + 1 == entry.mLength;
        if (!rangeOK || (nextStart >= 0 && entry.mStart != nextStart)) {
            result = keseBadData;
            break;
        }
        nextStart = entry.mStart + entry.mLength;
        FSMemoryFile* member = nullptr;
        // Reading a packed member decompresses it and checks its declared size; the bytes are not
        // compared with the source file.
        result = ReadFATFile(entry, member);
        delete member;
        if (result != keseOK) {
            break;
        }
    }
    Close();
    return result;
}

ESResult FSArchive::CreateFromFAT(unsigned long dictionarySize)
{
    const std::int64_t fatBytes = static_cast<std::int64_t>(ComputeFATSize()) - 4;
    const std::int64_t tagBytes = static_cast<std::int64_t>(ComputeTagsSize()) - 4;
    // 20 is the 16-byte header plus the 4-byte tag count; both computed sizes come without their
    // own leading 4 bytes. A single member "a.txt" and no tags give 20 + 22 + 0, so its data
    // starts at 42.
    ESResult result = SetFATFileOffsets(20 + fatBytes + tagBytes);
    if (result != keseOK) {
        return result;
    }
    // The result is ignored, since there may be no earlier archive to delete.
    mArchiveFile.Delete();
    result = mArchiveFile.Create();
    if (result != keseOK && result != keseAlready) {
        return result;
    }
    result = mArchiveFile.Open(kfsaWrite);
    if (result != keseOK) {
        return result;
    }
    result = WriteHeader();
    if (result == keseOK) {
        result = WriteFAT();
    }
    if (result == keseOK) {
        result = WriteTags();
    }
    if (result == keseOK) {
        result = WriteFATFiles(dictionarySize);
    }
    // The file is closed on success and failure alike, and has to be closed before
    // VerifyWrittenArchive can open it for reading. A close error counts only when nothing failed
    // earlier, so the first cause is the one reported.
    const ESResult closed = mArchiveFile.Close();
    if (result == keseOK) {
        result = closed;
    }
    if (result == keseOK) {
        mFAT.clear();
        mTags.clear();
        result = VerifyWrittenArchive();
    }
    return result;
}

ESResult FSArchive::Create(const FSFileSpec& folder, const UString& pattern,
                           unsigned long dictionarySize, bool recurse)
{
    Reset();
    mSources.clear();
    ESResult result = BuildFAT(folder, pattern, dictionarySize, recurse);
    // When building the table fails, nothing has been written, and an archive already at this path
    // stays. Once CreateFromFAT has been entered, any failure deletes the file there.
    if (result == keseOK) {
        result = CreateFromFAT(dictionarySize);
        if (result != keseOK) {
            Reset();
            mArchiveFile.Delete(); // a half-written archive is worse than none
        }
    }
    // Both tables are emptied whatever the result, so the new archive must be opened before its
    // members can be read, and tags must be set again before another Create.
    mSources.clear();
    mFAT.clear();
    mTags.clear();
    return result;
}

ESResult FSArchive::Create(const FSFileSpec& folder, std::vector<UString>& files,
                           unsigned long dictionarySize)
{
    Reset();
    mSources.clear();
    // Differs from the pattern form only in how the table is filled; failure and clean-up follow
    // the same rules.
    ESResult result = BuildFAT(folder, files, dictionarySize);
    if (result == keseOK) {
        result = CreateFromFAT(dictionarySize);
        if (result != keseOK) {
            Reset();
            mArchiveFile.Delete();
        }
    }
    mSources.clear();
    mFAT.clear();
    mTags.clear();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Extraction

ESResult FSArchive::ExtractAll(const FSFileSpec& folder)
{
    const UString base = folder.GetVolume() + folder.GetDirectory();
    // Stops at the first member that fails, and files extracted before it stay on disk. With an
    // empty table, as before Open, nothing is extracted and the result is keseOK.
    for (const auto& [name, entry] : mFAT) {
        std::printf("Extracting file %s%s%s...", folder.GetVolume().GetText(),
                    folder.GetDirectory().GetText(), name.GetText());
        const UString target = base + name;
        if (!IsSafeMemberName(name)) {
            std::printf("extraction failed: the member name leaves the folder\n");
            return keseBadData;
        }

        // The name test looks only at text; this one follows symbolic links already present in the
        // target folder. It has to run before the loop below creates any folder for this member.
        if (!StaysInside(base, target)) {
            std::printf("extraction failed: the member name leaves the folder\n");
            return keseBadData;
        }

        // Every folder level of the member's path, outermost first.
        const std::string text(name.GetText());
        // The separator is included in each level: "a\b\c.txt" creates "a\" and then "a\b\". The
        // last part is the file name and is not treated as a folder.
        for (std::string::size_type at = text.find_first_of("\\/"); at != std::string::npos;
             at = text.find_first_of("\\/", at + 1)) {
            FSFileSpec level;
            level.SetVolume(folder.GetVolume());
            level.SetDirectory(folder.GetDirectory() + UString(text.substr(0, at + 1).c_str()));
            level.SetFile(UString(""));
            const ESResult made = level.CreateDirectory();
            if (made != keseOK && made != keseAlready) {
                std::printf("extraction faild: unable to create directory %s%s\n",
                            level.GetVolume().GetText(), level.GetDirectory().GetText());
                return made;
            }
        }
        FSMemoryFile* member = nullptr;
        ESResult result = ReadFATFile(entry, member);
        if (result != keseOK) {
            std::printf("extraction failed: unable to read from archive\n");
            return result;
        }
        FSFileSpec output(target);
        result = output.Create();
        if (result != keseOK && result != keseAlready) {
            std::printf("extraction failed: unable to create file\n");
            delete member;
            return result;
        }
        result = output.Open(kfsaWrite);
        if (result != keseOK) {
            std::printf("extraction failed: unable to open file\n");
            delete member;
            return result;
        }
        unsigned long count = 0;
        result = output.Write(member->GetData(), member->GetDataLength(), count);
        if (result == keseOK && count == member->GetDataLength()) {
            // An existing file is reused, so when it was longer than the member its old tail has
            // to be cut off.
            result = output.SetLength(member->GetDataLength(), false);
        }
        if (result != keseOK) {
            std::printf("extraction failed: unable to write to file\n");
        } else if (count != member->GetDataLength()) {
            std::printf("extraction failed: unable to write all data to file\n");
            // A short write comes back with keseOK, so it is turned into an error here to stop the
            // extraction.
            result = keseBadData;
        } else {
            std::printf("success!\n");
        }
        output.Close();
        delete member;
        if (result != keseOK) {
            return result;
        }
    }
    return keseOK;
}
