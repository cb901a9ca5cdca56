// The data root and game-form paths: Windows-form paths (drive letters, '\' or '/', any letter
// case, under 260 bytes) resolved onto the POSIX file system without regard to ASCII case.
#pragma once

#include <cstddef>
#include <string>

// A game-form path holds at most 259 bytes of text.
constexpr size_t kPlatMaxPath = 260;

// The native path of a game-form path: its length, or 0 (last error set).
size_t PlatPathToNative(const char* gamePath, char* buffer, size_t bufferSize);
// The game form of a native absolute path: its length, or 0.
size_t PlatPathFromNative(const char* nativePath, char* buffer, size_t bufferSize);
// Maps a drive letter onto a native folder; null maps it to "/" again.
int PlatPathSetVolumeRoot(int letter, const char* nativeFolder);
// The data root in game form, ending in '\': its length, or 0.
size_t PlatPathGetDataRoot(char* buffer, size_t bufferSize);
// Makes the data root the current working folder: 1, or 0.
int PlatPathEnterDataRoot();
// The running executable's file name (after the last '/'): its length, or 0 (last error unchanged).
size_t PlatPathGetExecutableName(char* buffer, size_t bufferSize);

namespace PlatPosix {

// The native path of the entry a game-form path names; missing components keep their spelling.
bool ResolvePath(const char* gamePath, std::string& nativePath);
// The game form of a native absolute path.
bool GameForm(const char* nativePath, std::string& gamePath);
// Byte comparison after upper-casing ASCII letters.
int CompareNoCase(const char* a, const char* b);
// Windows wildcard match ('*', '?', "*.*" matches every name), ASCII case ignored.
bool WildcardMatch(const char* pattern, const char* name);
// The running executable's full native path (not made canonical).
bool ExecutablePath(std::string& path);
// The data root for an executable at a canonical path: its folder, or the bundle's
// Contents/Resources folder when it runs from Contents/MacOS and that folder exists.
bool DataRootFromExecutable(const std::string& executable, std::string& nativeRoot);
// The data root as a native path (from VH_DATA_ROOT or the executable's folder).
bool FindDataRoot(std::string& nativeRoot);
// Copies text with its NUL when it fits: its length, or 0 with last error 206.
size_t CopyOut(const std::string& text, char* buffer, size_t bufferSize);

} // namespace PlatPosix
