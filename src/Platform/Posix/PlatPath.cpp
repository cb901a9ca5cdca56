/*
 * Translates between game-form paths and native ones, and locates the data root. ResolvePath picks
 * a starting folder from the drive letter or leading separator, reduces the rest to components and
 * matches each against the disk, using FindInFolder where the exact spelling is absent. GameForm
 * goes the other way by choosing the drive whose root covers the path. Both read the shared volume
 * roots, which PlatPathSetVolumeRoot changes under a lock. The exported functions wrap these
 * helpers and copy results into caller buffers.
 */
#include "PlatPath.h"

#include "PlatError.h"
#include "PlatFolderListing.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace {

constexpr size_t kSystemPathRoom = 1024;
constexpr int kVolumeCount = 26;

// Volume roots by drive letter; an empty root stands for "/".
std::mutex sVolumeLock;
std::string sVolumeRoots[kVolumeCount];

bool IsSeparator(const char c)
{
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(const int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Needs an ASCII letter; 'c' and 'C' both give 2. Other values would index outside the roots
// table.
int VolumeIndex(const int letter)
{
    return (letter >= 'a' ? letter - 'a' : letter - 'A');
}

// Returns a copy, so callers use the root without holding the lock.
std::string VolumeRoot(const int index)
{
    const std::lock_guard<std::mutex> hold(sVolumeLock);
    return sVolumeRoots[index];
}

unsigned char Upper(const char c)
{
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Avoids a double slash when the folder is "/" itself.
std::string Join(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// Splits text at '\' and '/' into the component list, applying ".", ".." and the removal of
// trailing dots and blanks.
void SplitComponents(const char* text, std::vector<std::string>& components)
{
    while (*text != 0) {
        while (IsSeparator(*text))
            ++text;
        const char* const start = text;
        while (*text != 0 && !IsSeparator(*text))
            ++text;
        std::string component(start, static_cast<size_t>(text - start));
        if (component.empty() || component == ".")
            continue;
        // Tested before the trimming below, which would reduce ".." to nothing. At the top of the
        // list ".." has no effect, so a path cannot climb above its starting root.
        if (component == "..") {
            if (!components.empty())
                components.pop_back();
            continue;
        }
        // "save. " becomes "save", and a component of three dots disappears. For example,
        // "a\b.\..\c." leaves "a" and "c".
        while (!component.empty() && (component.back() == '.' || component.back() == ' '))
            component.pop_back();
        if (!component.empty())
            components.push_back(std::move(component));
    }
}

// lstat does not follow links, so a dangling link still counts as an existing entry.
bool EntryExists(const std::string& path)
{
    struct stat status
    {};
    return lstat(path.c_str(), &status) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat status
    {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Canonical(const std::string& path, std::string& canonical)
{
    // realpath allocates the result, which must be released with free; on failure canonical keeps
    // its old value.
    char* const resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return false;
    canonical = resolved;
    free(resolved);
    return true;
}

} // namespace

namespace PlatPosix {

// Succeeds for missing files too, so the result can name something yet to be created. On failure
// nativePath is left unchanged.
bool ResolvePath(const char* const gamePath, std::string& nativePath)
{
    if (gamePath == nullptr || gamePath[0] == 0)
        return Fail(kPlatErrorPathNotFound);
    // 259 bytes pass and 260 fail, since the limit includes the NUL.
    if (strlen(gamePath) >= kPlatMaxPath)
        return Fail(kPlatErrorNameTooLong);

    std::vector<std::string> components;
    std::string base = "/";
    const char* rest = gamePath;
    if (IsAsciiLetter(gamePath[0]) && gamePath[1] == ':') {
        const std::string root = VolumeRoot(VolumeIndex(gamePath[0]));
        if (!root.empty())
            base = root;
        // The drive's root is always the start, so "C:x" and "C:\x" resolve alike.
        rest = gamePath + 2;
    } else if (IsSeparator(gamePath[0]) && IsSeparator(gamePath[1])) {
        // Two leading separators, as in "\\server\share", are refused; this test must come before
        // the single-separator cases.
        return Fail(kPlatErrorPathNotFound);
    } else if (gamePath[0] == '\\') {
        // A leading backslash means the root of drive C, whereas a leading '/' below starts at the
        // native "/".
        const std::string root = VolumeRoot(VolumeIndex('C'));
        if (!root.empty())
            base = root;
        rest = gamePath + 1;
    } else if (gamePath[0] == '/') {
        rest = gamePath + 1;
    } else {
        char folder[kSystemPathRoom];
        if (getcwd(folder, sizeof folder) == nullptr)
            return FailErrno();
        // The working folder goes into the component list rather than the base, so ".." in a
        // relative path can climb out of it.
        SplitComponents(folder, components);
    }
    SplitComponents(rest, components);

    std::string current = base;
    // Once a component is absent nothing below it can exist, so the remaining names are appended
    // without touching the disk.
    bool missing = false;
    for (const std::string& component : components) {
        std::string candidate = Join(current, component);
        // An exact spelling is taken at once; only a miss costs a folder lookup.
        if (missing || EntryExists(candidate)) {
            current = std::move(candidate);
            continue;
        }
        std::string found;
        if (FindInFolder(current, component, found)) {
            current = Join(current, found);
        } else {
            current = std::move(candidate);
            missing = true;
        }
    }
    nativePath = std::move(current);
    return true;
}

// The most specific drive wins. With C at "/data" and the others at "/", "/data/a.txt" becomes
// "C:\a.txt" and "/tmp" becomes "D:\tmp".
bool GameForm(const char* const nativePath, std::string& gamePath)
{
    if (nativePath == nullptr || nativePath[0] != '/')
        return Fail(kPlatErrorInvalidParameter);
    const size_t length = strlen(nativePath);
    int choice = -1;
    size_t choiceWeight = 0;
    for (int step = 0; step < kVolumeCount; ++step) {
        // Starts at C, runs to Z, then A and B. Only a strictly longer root replaces the choice,
        // so C wins ties.
        const int index = (step + 2) % kVolumeCount;
        std::string root = VolumeRoot(index);
        if (root.size() > 1 && root.back() == '/')
            root.pop_back();
        const bool isTop = root.empty() || root == "/";
        const size_t weight = isTop ? 0 : root.size();
        // The root must end at a component boundary: "/data" covers "/data/x" but not "/data2".
        // The length test comes first to keep memcmp inside the path.
        const bool covers =
            isTop || (length >= weight && memcmp(nativePath, root.data(), weight) == 0 &&
                      (nativePath[weight] == 0 || nativePath[weight] == '/'));
        if (covers && (choice < 0 || weight > choiceWeight)) {
            choice = index;
            choiceWeight = weight;
        }
    }
    // Happens only when every drive has its own root and none covers the path.
    if (choice < 0)
        return Fail(kPlatErrorPathNotFound);
    std::string result;
    result += static_cast<char>('A' + choice);
    result += ':';
    const char* const tail = nativePath + choiceWeight;
    // A path equal to the root leaves an empty tail, which becomes "C:\".
    if (tail[0] != '/')
        result += '/';
    result += tail;
    for (char& c : result) {
        if (c == '/')
            c = '\\';
    }
    gamePath = std::move(result);
    return true;
}

int CompareNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const unsigned char x = Upper(*a);
        const unsigned char y = Upper(*b);
        if (x != y || x == 0)
            return static_cast<int>(x) - static_cast<int>(y);
    }
}

// Matches greedily and goes back to the latest '*' on a mismatch. For "a*c" against "abcc", the
// star first takes nothing, then "b", then "bc", after which the final "c" fits.
bool WildcardMatch(const char* const pattern, const char* const name)
{
    if (strcmp(pattern, "*") == 0 || strcmp(pattern, "*.*") == 0)
        return true;
    const char* p = pattern;
    const char* n = name;
    const char* star = nullptr;
    const char* starName = nullptr;
    while (*n != 0) {
        if (*p == '*') {
            star = p++;
            starName = n;
        } else if (*p != 0 && (*p == '?' || Upper(*p) == Upper(*n))) {
            ++p;
            ++n;
        } else if (star != nullptr) {
            // Lets the last '*' take one more character and retries from there; earlier stars
            // never need revisiting.
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up: what is left may only be '*', '?' and dots that end the pattern or come
    // before a '*'.
    for (; *p != 0; ++p) {
        if (*p == '*' || *p == '?')
            continue;
        // Lets "readme.*" and "readme." both match "readme".
        if (*p == '.' && (p[1] == '*' || p[1] == 0))
            continue;
        return false;
    }
    return true;
}

bool ExecutablePath(std::string& path)
{
    char buffer[kSystemPathRoom];
#ifdef __APPLE__
    uint32_t size = sizeof buffer;
    if (_NSGetExecutablePath(buffer, &size) != 0)
        return false;
    path = buffer;
#else
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return false;
    // readlink writes no NUL, so the length sets the end of the text.
    path.assign(buffer, static_cast<size_t>(length));
#endif
    return true;
}

// "/opt/g/run" gives "/opt/g", and "/run" gives "/". For "/A.app/Contents/MacOS/g" the result is
// "/A.app/Contents/Resources" if that folder exists, else the executable's own folder.
bool DataRootFromExecutable(const std::string& executable, std::string& nativeRoot)
{
    const size_t slash = executable.rfind('/');
    if (slash == std::string::npos)
        return false;
    std::string folder = slash == 0 ? std::string("/") : executable.substr(0, slash);
    static const std::string kMacOS = "/Contents/MacOS";
    // The strict size test requires something before the suffix and keeps the subtraction from
    // wrapping.
    if (folder.size() > kMacOS.size() &&
        folder.compare(folder.size() - kMacOS.size(), kMacOS.size(), kMacOS) == 0) {
        const std::string resources =
            folder.substr(0, folder.size() - kMacOS.size()) + "/Contents/Resources";
        if (IsFolder(resources)) {
            nativeRoot = resources;
            return true;
        }
    }
    nativeRoot = std::move(folder);
    return true;
}

bool FindDataRoot(std::string& nativeRoot)
{
    const char* const variable = getenv("VH_DATA_ROOT");
    if (variable != nullptr && variable[0] != 0) {
        // A value that cannot be resolved is used as given and still reported as found; a bad
        // folder then shows up in the caller's next step.
        if (!Canonical(variable, nativeRoot))
            nativeRoot = variable;
        return true;
    }
    std::string executable;
    std::string canonical;
    // Resolving links first means the data is looked for beside the real executable, not beside a
    // link to it.
    if (!ExecutablePath(executable) || !Canonical(executable, canonical))
        return false;
    return DataRootFromExecutable(canonical, nativeRoot);
}

size_t CopyOut(const std::string& text, char* const buffer, const size_t bufferSize)
{
    // The buffer needs one byte more than the text; nothing is written when it is too small.
    if (buffer == nullptr || bufferSize < text.size() + 1)
        return Fail(kPlatErrorNameTooLong);
    memcpy(buffer, text.c_str(), text.size() + 1);
    return text.size();
}

} // namespace PlatPosix

size_t PlatPathToNative(const char* const gamePath, char* const buffer, const size_t bufferSize)
{
    std::string native;
    if (!PlatPosix::ResolvePath(gamePath, native))
        return 0;
    return PlatPosix::CopyOut(native, buffer, bufferSize);
}

size_t PlatPathFromNative(const char* const nativePath, char* const buffer, const size_t bufferSize)
{
    // Returns before GameForm, so a null path leaves the last error alone.
    if (nativePath == nullptr)
        return 0;
    std::string game;
    if (!PlatPosix::GameForm(nativePath, game))
        return 0;
    return PlatPosix::CopyOut(game, buffer, bufferSize);
}

int PlatPathSetVolumeRoot(const int letter, const char* const nativeFolder)
{
    if (!IsAsciiLetter(letter))
        return PlatPosix::Fail(kPlatErrorInvalidParameter);
    std::string root;
    if (nativeFolder != nullptr) {
        if (nativeFolder[0] != '/')
            return PlatPosix::Fail(kPlatErrorInvalidParameter);
        root = nativeFolder;
        // "/games//" is stored as "/games", while "/" keeps its only slash. GameForm relies on
        // this when it measures roots.
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
    }
    const std::lock_guard<std::mutex> hold(sVolumeLock);
    sVolumeRoots[VolumeIndex(letter)] = std::move(root);
    return 1;
}

size_t PlatPathGetDataRoot(char* const buffer, const size_t bufferSize)
{
    std::string native;
    if (!PlatPosix::FindDataRoot(native))
        return PlatPosix::Fail(kPlatErrorPathNotFound);
    std::string game;
    if (!PlatPosix::GameForm(native.c_str(), game))
        return 0;
    // The root of a drive already ends in a backslash, so none is added there.
    if (game.back() != '\\')
        game += '\\';
    return PlatPosix::CopyOut(game, buffer, bufferSize);
}

// Changes the folder for the whole process; ResolvePath then resolves relative game paths from the
// data root.
int PlatPathEnterDataRoot()
{
    std::string native;
    if (!PlatPosix::FindDataRoot(native))
        return PlatPosix::Fail(kPlatErrorPathNotFound);
    if (chdir(native.c_str()) != 0)
        return PlatPosix::FailErrno();
    return 1;
}

size_t PlatPathGetExecutableName(char* const buffer, const size_t bufferSize)
{
    std::string path;
    if (!PlatPosix::ExecutablePath(path))
        return 0;
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (buffer == nullptr || bufferSize < name.size() + 1)
        return 0;
    memcpy(buffer, name.c_str(), name.size() + 1);
    return name.size();
}
