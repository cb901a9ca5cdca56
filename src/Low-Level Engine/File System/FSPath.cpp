/*
 * Resolves a file name against folders on disk and then archives, stopping at the first match. The
 * shorter lookups and the archive test all end in the three-argument FindFile, so the search order
 * is decided there alone, while ListFiles walks both lists itself. Copying a path rebuilds its
 * archives from their file names through AddArchive, so two paths hold separate archive objects.
 */
#include "FSPath.h"

#include <cstring>

#include "FSMemoryFile.h"
#include "PlatFile.h"

FSPath::FSPath() {}

FSPath::FSPath(const FSPath& other) : UReferenceCounter(other)
{
    CopyFrom(other);
}

FSPath& FSPath::operator=(const FSPath& other)
{
    // Without this test, assigning a path to itself would clear the very lists it is about to
    // copy. The base class's assignment is not called, so the reference count stays with the
    // object.
    if (this != &other) {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

FSPath::~FSPath()
{
    Clear();
}

// Directories first, then archives, each from last to first.
void FSPath::Clear()
{
    while (!mDirectories.empty()) {
        mDirectories.pop_back();
    }
    while (!mArchives.empty()) {
        mArchives.pop_back();
    }
}

void FSPath::CopyFrom(const FSPath& other)
{
    // Appends to what is there, so assignment clears first. Each AddArchive reopens the whole
    // list: copying three archives into an empty path makes 1 + 2 + 3 = 6 Open calls.
    for (const std::unique_ptr<FSArchive>& archive : other.mArchives) {
        AddArchive(*archive, true);
    }
    for (const FSFileSpec& folder : other.mDirectories) {
        mDirectories.push_back(folder);
    }
}

void FSPath::AddDirectory(const FSFileSpec& folder, bool atEnd)
{
    // The copy is made before the vector moves its elements, so folder may refer to an entry of
    // this same list.
    mDirectories.insert(atEnd ? mDirectories.end() : mDirectories.begin(), FSFileSpec(folder));
}

void FSPath::AddArchive(const FSArchive& archive, bool atEnd)
{
    for (const std::unique_ptr<FSArchive>& each : mArchives) {
        each->Close();
    }
    std::unique_ptr<FSArchive> added(new FSArchive(archive.GetArchiveFile()));
    mArchives.insert(atEnd ? mArchives.end() : mArchives.begin(), std::move(added));
    for (const std::unique_ptr<FSArchive>& each : mArchives) {
        each->Open();
    }
}

ESResult FSPath::RemoveDirectory(unsigned long index)
{
    if (index >= mDirectories.size()) {
        return keseOutOfRange;
    }
    // Later entries move down by one: after removing index 0, the former index 1 is index 0.
    mDirectories.erase(mDirectories.begin() + static_cast<long>(index));
    return keseOK;
}

ESResult FSPath::RemoveArchive(unsigned long index)
{
    if (index >= mArchives.size()) {
        return keseOutOfRange;
    }
    mArchives[index]->Close();
    mArchives.erase(mArchives.begin() + static_cast<long>(index));
    return keseOK;
}

ESResult FSPath::GetDirectory(unsigned long index, FSFileSpec& out) const
{
    if (index >= mDirectories.size()) {
        return keseOutOfRange;
    }
    out = mDirectories[index];
    return keseOK;
}

ESResult FSPath::GetArchive(unsigned long index, FSArchive& out) const
{
    if (index >= mArchives.size()) {
        return keseOutOfRange;
    }
    out = *mArchives[index];
    return keseOK;
}

// The index is not checked. The reference survives AddArchive, which moves only the owning
// pointers, but ends when the archive is removed.
FSArchive& FSPath::GetArchive(unsigned long index)
{
    return *mArchives[index];
}

ESResult FSPath::FindFile(const UString& name, FSFileSpec*& found, FSFileSpec& where)
{
    const bool plainName = std::strpbrk(name.GetText(), "*?") == nullptr;
    for (const FSFileSpec& folder : mDirectories) {
        // A plain name the folder does not hold needs no listing: the platform's lookup (without
        // regard to case, like the listing) answers at once.
        if (plainName) {
            const UString full = folder.GetVolume() + folder.GetDirectory() + name;
            // A longer path skips the shortcut and is left to the listing below.
            if (full.GetLength() <= static_cast<long>(kfsMaximumPath) &&
                PlatPathGetAttributes(full.GetText()) == kPlatAttributesInvalid) {
                continue;
            }
        }
        // The listing runs in a scratch copy of the folder and ends with it.
        FSFileSpec listing(folder);
        FSFileSpec match;
        if (listing.GetFirstFile(name, match) == keseOK) {
            // On a folder hit found and where name the same entry; GetFileArchiveStatus depends on
            // this.
            found = new FSFileSpec(match);
            where = match;
            return keseOK;
        }
    }
    for (const std::unique_ptr<FSArchive>& archive : mArchives) {
        FSMemoryFile* member = nullptr;
        if (archive->FindFile(name, member) == keseOK) {
            found = member;
            where = archive->GetArchiveFile();
            return keseOK;
        }
    }
    return keseNotFound;
}

ESResult FSPath::FindFile(const UString& name, FSFileSpec*& found)
{
    FSFileSpec where;
    return FindFile(name, found, where);
}

ESResult FSPath::FindFile(const UString& name)
{
    FSFileSpec* found = nullptr;
    const ESResult result = FindFile(name, found);
    // Even an existence test makes the file object, so it is deleted here; after a miss the
    // pointer is still null, which delete accepts.
    delete found;
    return result;
}

ESResult FSPath::FindFile(const UWideString& name)
{
    return FindFile(UString(name.GetText()));
}

bool FSPath::GetFileArchiveStatus(const UString& name, bool& fromArchive)
{
    FSFileSpec* found = nullptr;
    FSFileSpec where;
    if (FindFile(name, found, where) != keseOK) {
        return false;
    }
    // A folder hit gives equal names in found and where. For an archive hit, where names the
    // archive while found carries the member's own labels, so a difference in any part means the
    // archive.
    fromArchive =
        !(found->GetVolume() == where.GetVolume() &&
          found->GetDirectory() == where.GetDirectory() && found->GetFile() == where.GetFile());
    delete found;
    return true;
}

bool FSPath::GetFileArchiveStatus(const UWideString& name, bool& fromArchive)
{
    return GetFileArchiveStatus(UString(name.GetText()), fromArchive);
}

ESResult FSPath::ListFiles(const UString& pattern, std::set<UString>& names)
{
    names.clear();
    for (const std::unique_ptr<FSArchive>& archive : mArchives) {
        archive->ListFiles(pattern, names, false);
    }
    ESResult last = keseOK;
    for (const FSFileSpec& folder : mDirectories) {
        FSFileSpec listing(folder);
        // Length of the folder part to cut from each full path: with a volume of 2 characters and
        // a directory of 6, a 17-character path keeps its last 9.
        const unsigned long prefix = static_cast<unsigned long>(folder.GetVolume().GetLength() +
                                                                folder.GetDirectory().GetLength());
        FSFileSpec entry;
        for (last = listing.GetFirstFile(pattern, entry); last == keseOK;
             last = listing.GetNextFile(entry)) {
            const UString full = entry.GetFullPath();
            names.insert(
                full.GetSubstring(prefix, static_cast<unsigned long>(full.GetLength()) - prefix));
        }
    }
    return last;
}
