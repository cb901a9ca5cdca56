/*
 * Takes a complete snapshot of one folder's matching entries when a search starts and then hands
 * them out one by one. PlatFindFirst splits the pattern into a folder and a name part, resolves
 * the folder through PlatPosix, reads it once, sorts the matches and returns a search that owns
 * them. PlatFindNext only walks that stored list, so later changes on disk do not show up. The
 * caller ends a search with PlatFindClose.
 */
#include "PlatError.h"
#include "PlatFile.h"
#include "PlatFileAttributes.h"
#include "PlatPath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

// A directory search: the whole sorted result, taken when the search starts.
struct PlatFind
{
    std::vector<PlatFindData> entries;
    // Index of the entry PlatFindNext returns next; entry 0 has already gone out through
    // PlatFindFirst.
    size_t next;
};

namespace {

bool HasWildcard(const std::string& pattern)
{
    return pattern.find_first_of("*?") != std::string::npos;
}

// Orders names without case, so "a.txt" sorts before "B.txt". The byte comparison breaks ties,
// putting "DATA" before "Data", which keeps the order independent of how the folder lists them.
bool EntryBefore(const PlatFindData& a, const PlatFindData& b)
{
    const int order = PlatPosix::CompareNoCase(a.name, b.name);
    return order < 0 || (order == 0 && strcmp(a.name, b.name) < 0);
}

} // namespace

PlatFind* PlatFindFirst(const char* const pattern, PlatFindData* const data)
{
    if (pattern == nullptr || pattern[0] == 0) {
        PlatPosix::SetLastError(kPlatErrorFileNotFound);
        return nullptr;
    }
    const std::string text = pattern;
    const size_t separator = text.find_last_of("\\/");
    std::string folder;
    std::string namePattern;
    if (separator != std::string::npos) {
        // The separator stays with the folder, so "\*.txt" searches "\" and not an empty path.
        folder = text.substr(0, separator + 1);
        namePattern = text.substr(separator + 1);
    } else if (text.size() >= 2 && text[1] == ':') {
        // "C:*.sav" has no separator and becomes folder "C:\" with name part "*.sav".
        folder.assign(text, 0, 2);
        folder += '\\';
        namePattern = text.substr(2);
    } else {
        folder = ".";
        namePattern = text;
    }
    if (namePattern.empty()) {
        PlatPosix::SetLastError(kPlatErrorFileNotFound);
        return nullptr;
    }

    std::string native;
    if (!PlatPosix::ResolvePath(folder.c_str(), native))
        return nullptr;
    DIR* const directory = opendir(native.c_str());
    if (directory == nullptr) {
        // errno must be read before another call can overwrite it.
        if (errno == ENOENT || errno == ENOTDIR)
            PlatPosix::SetLastError(kPlatErrorPathNotFound);
        else
            PlatPosix::FailErrno();
        return nullptr;
    }

    PlatFind* const search = new (std::nothrow) PlatFind{};
    if (search == nullptr) {
        closedir(directory);
        PlatPosix::SetLastError(kPlatErrorNotEnoughMemory);
        return nullptr;
    }
    const bool wildcard = HasWildcard(namePattern);
    const std::string prefix = native.back() == '/' ? native : native + "/";
    while (const dirent* const entry = readdir(directory)) {
        const char* const name = entry->d_name;
        // A plain name is compared directly because WildcardMatch is looser: it would let "abc."
        // match "abc".
        const bool matches = wildcard ? PlatPosix::WildcardMatch(namePattern.c_str(), name)
                                      : PlatPosix::CompareNoCase(name, namePattern.c_str()) == 0;
        if (!matches || strlen(name) >= sizeof(PlatFindData::name))
            continue;
        struct stat status
        {};
        // stat follows links, so a dangling link is left out of the result.
        if (stat((prefix + name).c_str(), &status) != 0)
            continue;
        PlatFindData found{};
        memcpy(found.name, name, strlen(name) + 1);
        found.attributes = PlatPosix::AttributesOf(status, name);
        search->entries.push_back(found);
    }
    closedir(directory);

    if (search->entries.empty()) {
        delete search;
        PlatPosix::SetLastError(kPlatErrorFileNotFound);
        return nullptr;
    }
    std::sort(search->entries.begin(), search->entries.end(), EntryBefore);
    if (data != nullptr)
        *data = search->entries[0];
    // Counts the first entry as delivered even when data is null.
    search->next = 1;
    return search;
}

int PlatFindNext(PlatFind* const search, PlatFindData* const data)
{
    if (search == nullptr) {
        PlatPosix::SetLastError(kPlatErrorInvalidHandle);
        return kPlatFindBadHandle;
    }
    if (search->next >= search->entries.size()) {
        PlatPosix::SetLastError(kPlatErrorNoMoreFiles);
        return kPlatFindNoMore;
    }
    if (data != nullptr)
        *data = search->entries[search->next];
    ++search->next;
    return kPlatFindMore;
}

// Returns null so that a caller can clear its pointer in the same statement; a null search is
// accepted.
PlatFind* PlatFindClose(PlatFind* const search)
{
    delete search;
    return nullptr;
}
