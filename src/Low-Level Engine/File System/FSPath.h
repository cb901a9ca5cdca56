// A search path: an ordered list of folders on disk followed by an ordered list of data archives.
// A name is served by the first folder that holds it, else by the first archive that holds it, so
// loose files override packed ones and an entry placed in front overrides the rest. Every lookup
// hands back a new file the caller owns: a disk file name (FSFileSpec) for a folder hit, a memory
// file with the unpacked member for an archive hit.
//
// Reference-counted (the creator holds the first reference). Every archive of the path stays open
// while it belongs to the path. A path must not be searched from two threads at once.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "ESResult.h"
#include "FSArchive.h"
#include "FSFileSpec.h"
#include "UReferenceCounter.h"
#include "UString.h"
#include "UWideString.h"

class FSPath : public UReferenceCounter
{
public:
    FSPath();
    // Adds the other path's archives (reopening them) and folders, in order.
    FSPath(const FSPath& other);
    FSPath& operator=(const FSPath& other);
    ~FSPath() override;

    // Copies the folder's names to the end or the front of the folders.
    void AddDirectory(const FSFileSpec& folder, bool atEnd);
    // Adds a copy of the archive's file name to the end or the front of the archives, then reopens
    // every archive of the path. An archive that does not open stays, closed, and finds nothing.
    void AddArchive(const FSArchive& archive, bool atEnd);
    // keseOutOfRange for a bad index. The other entries keep their order (and archives stay open).
    ESResult RemoveDirectory(unsigned long index);
    ESResult RemoveArchive(unsigned long index);
    ESResult GetDirectory(unsigned long index, FSFileSpec& out) const;
    // out receives the archive's file name only and is closed.
    ESResult GetArchive(unsigned long index, FSArchive& out) const;
    // The archive itself, for an index the caller knows to be valid.
    FSArchive& GetArchive(unsigned long index);
    unsigned long GetDirectoryCount() const
    {
        return static_cast<unsigned long>(mDirectories.size());
    }
    unsigned long GetArchiveCount() const { return static_cast<unsigned long>(mArchives.size()); }

    // The lookup. In folders the name is a pattern relative to the folder (it may hold a sub-folder
    // part and wildcards; letter case does not count); in archives it is matched exactly after
    // lower-casing. keseOK with a new file in found and the folder or archive file in where, or
    // keseNotFound with found untouched.
    ESResult FindFile(const UString& name, FSFileSpec*& found, FSFileSpec& where);
    ESResult FindFile(const UString& name, FSFileSpec*& found);
    // Existence tests: keseOK or keseNotFound.
    ESResult FindFile(const UString& name);
    ESResult FindFile(const UWideString& name);

    // True when found; fromArchive tells a hit in an archive from one in a folder.
    bool GetFileArchiveStatus(const UString& name, bool& fromArchive);
    bool GetFileArchiveStatus(const UWideString& name, bool& fromArchive);

    // The names matching pattern along the whole path, sorted and without duplicates: archive
    // members as stored, folder entries relative to their folder (sub-folders end in a backslash).
    ESResult ListFiles(const UString& pattern, std::set<UString>& names);

private:
    void Clear();
    void CopyFrom(const FSPath& other);

    std::vector<std::unique_ptr<FSArchive>> mArchives;
    std::vector<FSFileSpec> mDirectories;
};

// The data search path of the game: the data root's Data folder with the running mods' data
// folders in front. Null until the start-up sets it; nothing is found through a null path.
inline FSPath* gDataPath = nullptr;
