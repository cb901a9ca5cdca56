// The configuration store's flat interface: finding, loading and saving "config.ini".

#include "PlatConfig.h"

#include "PlatConfigStore.h"
#include "PlatPath.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kFileName[] = "config.ini";
constexpr char kUserFolderTail[] = "/Library/Application Support/Varnhold Quillon";
constexpr size_t kPathRoom = 1024;
constexpr size_t kIntTextRoom = 64;

// The one state behind all the functions below. mLock guards the other three members, and mPath
// has a meaning only while mLoaded is true.
struct ConfigState
{
    std::mutex mLock;
    PlatConfigStore mStore;
    std::string mPath;
    bool mLoaded = false;
};

ConfigState& State()
{
    // Created on first use, which the language makes thread-safe, and never deleted, so calls made
    // while the program is shutting down still find it.
    static ConfigState* const sState = new ConfigState();
    return *sState;
}

std::string Environment(const char* name)
{
    const char* const value = std::getenv(name);
    // An unset variable and an empty one look the same to callers.
    return value != nullptr ? std::string(value) : std::string();
}

bool CanRead(const std::string& path)
{
    FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

// HOME + the application-support folder, or empty without HOME.
std::string UserFolder()
{
    const std::string home = Environment("HOME");
    return home.empty() ? std::string() : home + kUserFolderTail;
}

// config.ini in the data root, or the relative name when the data root cannot be named.
std::string DataRootCandidate()
{
    char gamePath[kPathRoom];
    char nativePath[kPathRoom];
    if (PlatPathGetDataRoot(gamePath, sizeof(gamePath)) == 0 ||
        PlatPathToNative(gamePath, nativePath, sizeof(nativePath)) == 0) {
        return kFileName;
    }
    std::string candidate = nativePath;
    // Adds a separator only when the folder has none; either kind of slash counts.
    if (candidate.empty() || (candidate.back() != '/' && candidate.back() != '\\')) {
        candidate += '/';
    }
    return candidate + kFileName;
}

// Order of choice: VH_CONFIG without checking that the file exists, then a readable file in the
// data root, then a readable one in the user's folder. With none of them, the data root path is
// returned so that the first save can create the file there.
std::string ChooseStorePath()
{
    const std::string configured = Environment("VH_CONFIG");
    if (!configured.empty()) {
        return configured;
    }
    const std::string candidate = DataRootCandidate();
    if (CanRead(candidate)) {
        return candidate;
    }
    const std::string userFolder = UserFolder();
    if (!userFolder.empty()) {
        const std::string userPath = userFolder + '/' + kFileName;
        if (CanRead(userPath)) {
            return userPath;
        }
    }
    return candidate;
}

bool ReadFile(const std::string& path, std::string& text)
{
    FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char chunk[4096];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        text.append(chunk, count);
    }
    std::fclose(file);
    return true;
}

// The caller must hold mLock.
void EnsureLoaded(ConfigState& state)
{
    if (state.mLoaded) {
        return;
    }
    // Set before reading, so a missing file means an empty store and is not looked for again until
    // Unload.
    state.mLoaded = true;
    state.mPath = ChooseStorePath();
    std::string text;
    if (ReadFile(state.mPath, text)) {
        state.mStore.Parse(text);
    }
}

// Writes the store to path + ".new" (readable by the owner only: it may hold online credentials)
// and renames it onto the path; the old file stays as it was unless the rename succeeds.
bool WriteStore(const PlatConfigStore& store, const std::string& path)
{
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces the old file in one step.
    const std::string temporary = path + ".new";
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return false;
    }
    ::fchmod(descriptor, 0600);
    FILE* const file = ::fdopen(descriptor, "wb");
    // Until fdopen succeeds the descriptor must be closed by hand; afterwards fclose closes it.
    if (file == nullptr) {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return false;
    }
    const std::string text = store.Format();
    // Three separate results, so the file is flushed and closed even after a short write. A full
    // disk may show up only at the flush or the close.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Creates every folder along the path with mode 0700; existing folders are fine.
bool CreateFolders(const std::string& folder)
{
    // Starts at 1 so that a leading slash is not taken as a folder of its own. For "/a/b" the
    // prefixes are "/a" and "/a/b", the last one reached at position == size.
    for (size_t position = 1; position <= folder.size(); ++position) {
        if (position < folder.size() && folder[position] != '/' && folder[position] != '\\') {
            continue;
        }
        const std::string prefix = folder.substr(0, position);
        // A drive prefix such as "C:" is not a folder that can be made.
        if (prefix.size() == 2 && prefix[1] == ':') {
            continue;
        }
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

// Saves at the store path; when that fails (and VH_CONFIG does not fix the path), moves the
// store to the user's application-support folder.
bool Save(ConfigState& state)
{
    if (WriteStore(state.mStore, state.mPath)) {
        return true;
    }
    // A path set through VH_CONFIG is not swapped for another one, so the failure is reported.
    if (!Environment("VH_CONFIG").empty()) {
        return false;
    }
    const std::string userFolder = UserFolder();
    if (userFolder.empty() || !CreateFolders(userFolder)) {
        return false;
    }
    const std::string userPath = userFolder + '/' + kFileName;
    // If the store already lies in the user's folder, this same path has just failed and is not
    // tried again.
    if (userPath == state.mPath || !WriteStore(state.mStore, userPath)) {
        return false;
    }
    // Later saves and PlatConfigGetPath use the new place.
    state.mPath = userPath;
    return true;
}

} // namespace

int32_t PlatConfigGetString(const char* section, const char* key, char* buffer, size_t bufferSize)
{
    if (section == nullptr || key == nullptr || buffer == nullptr || bufferSize == 0) {
        return 0;
    }
    ConfigState& state = State();
    const std::lock_guard<std::mutex> guard(state.mLock);
    EnsureLoaded(state);
    // The pointer leads into the store, so the value is copied out while the lock is still held.
    const std::string* const value = state.mStore.Find(section, key);
    if (value == nullptr || value->size() + 1 > bufferSize) {
        return 0;
    }
    std::memcpy(buffer, value->c_str(), value->size() + 1);
    return 1;
}

// Takes no lock itself: PlatConfigGetString locks the mutex, which is not recursive, so holding it
// here would deadlock.
int32_t PlatConfigGetInt(const char* section, const char* key, int32_t* value)
{
    if (value == nullptr) {
        return 0;
    }
    // A value of 64 characters or more does not fit with its NUL and counts as not found.
    char text[kIntTextRoom];
    int32_t number = 0;
    if (PlatConfigGetString(section, key, text, sizeof(text)) == 0 ||
        !PlatConfigText::ParseInt(text, number)) {
        return 0;
    }
    *value = number;
    return 1;
}

int32_t PlatConfigSetString(const char* section, const char* key, const char* value)
{
    // Refuses names that clash with the text form. A key "a=b" would be written as "a=b = 1" and
    // read back as key "a" with value "b = 1".
    if (section == nullptr || key == nullptr || key[0] == 0 || std::strchr(key, '=') != nullptr ||
        std::strchr(section, ']') != nullptr) {
        return 0;
    }
    ConfigState& state = State();
    const std::lock_guard<std::mutex> guard(state.mLock);
    EnsureLoaded(state);
    // An equal value changes nothing, so the file is not written.
    if (!state.mStore.Set(section, key, value != nullptr ? value : "")) {
        return 1;
    }
    // The new value stays in memory even when the save fails.
    return Save(state) ? 1 : 0;
}

int32_t PlatConfigSetInt(const char* section, const char* key, int32_t value)
{
    // The longest number, -2147483648, takes 11 characters and a NUL.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return PlatConfigSetString(section, key, text);
}

int32_t PlatConfigDelete(const char* section, const char* key)
{
    if (section == nullptr) {
        return 0;
    }
    ConfigState& state = State();
    const std::lock_guard<std::mutex> guard(state.mLock);
    EnsureLoaded(state);
    // Nothing removed means nothing to save.
    if (!state.mStore.Delete(section, key)) {
        return 0;
    }
    return Save(state) ? 1 : 0;
}

size_t PlatConfigGetPath(char* buffer, size_t bufferSize)
{
    ConfigState& state = State();
    const std::lock_guard<std::mutex> guard(state.mLock);
    // The path is chosen while loading, so asking for it may be the call that reads the file.
    EnsureLoaded(state);
    if (buffer == nullptr || bufferSize < state.mPath.size() + 1) {
        return 0;
    }
    std::memcpy(buffer, state.mPath.c_str(), state.mPath.size() + 1);
    return state.mPath.size();
}

namespace PlatConfigInternal {

// Forgets everything without saving. The next call chooses the path again, with the environment as
// it is then, and reads the file anew.
void Unload()
{
    ConfigState& state = State();
    const std::lock_guard<std::mutex> guard(state.mLock);
    state.mStore.Clear();
    state.mPath.clear();
    state.mLoaded = false;
}

} // namespace PlatConfigInternal
