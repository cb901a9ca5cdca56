// Case-insensitive lookup of one name in a folder, as the path resolver needs it: the entry
// byte-equal to the name if there is one, else the last matching entry in the system's listing
// order. Listings of folders are remembered between calls; a remembered listing is used only while
// the folder's identity and modification and change times are those seen when it was read, and
// only when it was read well after the folder last changed (so that a change within one tick of
// the file system's clock cannot go unseen).
#pragma once

#include <cstdint>
#include <string>

namespace PlatPosix {

// True with the on-disk name of the entry of folder that matches name without regard to ASCII
// case; false when the folder cannot be read or holds no such entry.
bool FindInFolder(const std::string& folder, const std::string& name, std::string& found);
// Forgets every remembered listing.
void ForgetFolderListings();
// How long after a folder's last change its listing may be remembered (nanoseconds; tests shorten it).
void SetFolderSettleTime(int64_t nanoseconds);

} // namespace PlatPosix
