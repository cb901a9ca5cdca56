/*
 * Finds the on-disk spelling of a name in a folder and caches folder listings to avoid repeated
 * reads. FindInFolder compares the folder's current stamp with the cached one and answers from the
 * cache on a match; otherwise it drops the stale listing and ScanFolder reads the folder again.
 * ScanFolder stores a listing only if the folder had been unchanged for the settle time. The cache
 * is shared by all threads under sListingLock, while the settle time is a separate atomic.
 */
#include "PlatFolderListing.h"

#include <atomic>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unordered_map>
#include <vector>

namespace PlatPosix {

namespace {

// A listing is trusted only when it was read this long after the folder's last change; this
// covers file systems whose time stamps have coarse ticks (down to two seconds).
constexpr int64_t kSettledNanoseconds = 2500000000ll;
std::atomic<int64_t> sSettleTime{kSettledNanoseconds};
// Bounds of the remembered listings (each folder costs its names once).
constexpr size_t kSmallestRememberedFolder = 1;
constexpr size_t kMaximumRememberedFolders = 256;

// Identity and state of a folder at reading time. Device and inode reveal a different folder under
// the same path; the two times reveal changed contents.
struct FolderStamp
{
    dev_t device;
    ino_t inode;
    int64_t modified;
    int64_t changed;

    bool operator==(const FolderStamp&) const = default;
};

struct Listing
{
    FolderStamp stamp;
    // Upper-cased name -> entry names with that form, in listing order.
    std::unordered_map<std::string, std::vector<std::string>> names;
};

std::mutex sListingLock;
// Keyed by the folder path as the caller spelled it; guarded by sListingLock.
std::unordered_map<std::string, Listing> sListings;

int64_t Nanoseconds(const timespec& time)
{
    return static_cast<int64_t>(time.tv_sec) * 1000000000ll + time.tv_nsec;
}

FolderStamp StampOf(const struct stat& status)
{
#ifdef __APPLE__
    return {status.st_dev, status.st_ino, Nanoseconds(status.st_mtimespec),
            Nanoseconds(status.st_ctimespec)};
#else
    return {status.st_dev, status.st_ino, Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)};
#endif
}

// Folds ASCII letters only and leaves other bytes alone. EqualNoCase must fold the same way, or
// cached and fresh lookups would disagree.
std::string UpperCase(const char* text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// Takes the exact entry if listed, else the last listed one.
bool Choose(const std::vector<std::string>& candidates, const std::string& name, std::string& found)
{
    if (candidates.empty())
        return false;
    for (const std::string& candidate : candidates) {
        if (candidate == name) {
            found = candidate;
            return true;
        }
    }
    // Same choice as ScanFolder makes: with "Data" then "DATA" listed, "data" yields "DATA" from
    // either path.
    found = candidates.back();
    return true;
}

bool EqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const unsigned char x =
            static_cast<unsigned char>(*a >= 'a' && *a <= 'z' ? *a - 'a' + 'A' : *a);
        const unsigned char y =
            static_cast<unsigned char>(*b >= 'a' && *b <= 'z' ? *b - 'a' + 'A' : *b);
        if (x != y)
            return false;
        if (x == 0)
            return true;
    }
}

// Reads the whole folder: finds the name and, for a large settled folder, remembers the listing.
bool ScanFolder(const std::string& folder, const std::string& name, std::string& found)
{
    DIR* const directory = opendir(folder.c_str());
    if (directory == nullptr)
        return false;
    struct stat status
    {};
    // The stamp is taken before reading, so a change made during the scan gives the folder a newer
    // stamp and the listing fails the next comparison.
    const bool stamped = fstat(dirfd(directory), &status) == 0;
    timespec scanStart{};
    clock_gettime(CLOCK_REALTIME, &scanStart);

    bool matched = false;
    bool exact = false;
    Listing listing;
    size_t entries = 0;
    while (const dirent* const entry = readdir(directory)) {
        ++entries;
        if (stamped)
            listing.names[UpperCase(entry->d_name)].emplace_back(entry->d_name);
        // Each inexact match replaces the previous one until an exact match ends the replacing;
        // the loop still runs on to complete the listing.
        if (!exact && EqualNoCase(entry->d_name, name.c_str())) {
            found = entry->d_name;
            matched = true;
            exact = found == name;
        }
    }
    closedir(directory);

    if (stamped && entries >= kSmallestRememberedFolder) {
        listing.stamp = StampOf(status);
        const int64_t start = Nanoseconds(scanStart);
        const int64_t settle = sSettleTime.load();
        // With the default of 2.5 s, a folder changed 2.0 s before the scan is not cached, while
        // one changed 2.6 s before is.
        if (start - listing.stamp.modified > settle && start - listing.stamp.changed > settle) {
            const std::lock_guard<std::mutex> hold(sListingLock);
            // A new folder arriving when 256 are held empties the whole cache; refreshing a held
            // folder does not.
            if (sListings.size() >= kMaximumRememberedFolders &&
                sListings.find(folder) == sListings.end())
                sListings.clear();
            sListings[folder] = std::move(listing);
        }
    }
    return matched;
}

} // namespace

bool FindInFolder(const std::string& folder, const std::string& name, std::string& found)
{
    struct stat status
    {};
    if (stat(folder.c_str(), &status) == 0) {
        const FolderStamp stamp = StampOf(status);
        // The lock ends with this block, before ScanFolder takes the same non-recursive mutex.
        const std::lock_guard<std::mutex> hold(sListingLock);
        const auto listing = sListings.find(folder);
        if (listing != sListings.end()) {
            if (listing->second.stamp == stamp) {
                const auto names = listing->second.names.find(UpperCase(name.c_str()));
                // A current listing also answers misses, without reading the folder again.
                return names != listing->second.names.end() && Choose(names->second, name, found);
            }
            sListings.erase(listing);
        }
    }
    return ScanFolder(folder, name, found);
}

// Affects later scans only; listings already cached stay.
void SetFolderSettleTime(const int64_t nanoseconds)
{
    sSettleTime.store(nanoseconds);
}

void ForgetFolderListings()
{
    const std::lock_guard<std::mutex> hold(sListingLock);
    sListings.clear();
}

} // namespace PlatPosix
