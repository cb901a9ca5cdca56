// Files and directories by game-form path: attributes, deletion, copying, folders, temporary
// files, file handles, read-only mapping, sorted directory searches and standard I/O streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct PlatFile;
struct PlatFileMapping;
struct PlatFind;

// Attribute bits (the Windows values).
constexpr uint32_t kPlatAttributeReadOnly = 0x01;
constexpr uint32_t kPlatAttributeHidden = 0x02;
constexpr uint32_t kPlatAttributeDirectory = 0x10;
constexpr uint32_t kPlatAttributeArchive = 0x20;
constexpr uint32_t kPlatAttributeNormal = 0x80;
constexpr uint32_t kPlatAttributesInvalid = 0xFFFFFFFF;

// Access bits of PlatFileOpen.
constexpr uint32_t kPlatFileAccessRead = 1;
constexpr uint32_t kPlatFileAccessWrite = 2;

// Origins of PlatFileSeek (any value other than 0 and 1 means the end).
constexpr int kPlatSeekStart = 0;
constexpr int kPlatSeekCurrent = 1;
constexpr int kPlatSeekEnd = 2;
constexpr uint32_t kPlatFileError = 0xFFFFFFFF;

// Results of PlatCreateDirectory.
constexpr int kPlatCreateDirectoryCreated = 0;
constexpr int kPlatCreateDirectoryExists = 1;
constexpr int kPlatCreateDirectoryFailed = 4;
// Results of PlatFileCreateNew.
constexpr int kPlatCreateNewCreated = 0;
constexpr int kPlatCreateNewExists = 1;
constexpr int kPlatCreateNewPathNotFound = 2;
constexpr int kPlatCreateNewFailed = 4;
// Results of PlatFindNext.
constexpr int kPlatFindMore = 0;
constexpr int kPlatFindNoMore = 3;
constexpr int kPlatFindBadHandle = 4;

// One directory entry of a search.
struct PlatFindData
{
    char name[260];
    uint32_t attributes;
};

uint32_t PlatPathGetAttributes(const char* path);
// Only bit 0x01 counts: set removes every write permission, clear adds the owner's.
int PlatPathSetAttributes(const char* path, uint32_t attributes);
int PlatDeleteFile(const char* path);
// Refuses to copy a file onto itself (last error 80 with fail-if-exists, else 5).
int PlatCopyFile(const char* source, const char* destination, int failIfExists);
int PlatCreateDirectory(const char* path);
int PlatRemoveDirectory(const char* path);
// The current folder in game form: length written; length + 1 (nothing written) when the buffer
// is too small; 0 on failure.
size_t PlatGetCurrentDirectory(char* buffer, size_t bufferSize);
// The temporary folder in game form ending in '\', sized like PlatGetCurrentDirectory.
size_t PlatGetTempDirectory(char* buffer, size_t bufferSize);
// Creates folder\<prefix>XXXX.TMP; the buffer holds at least 260 bytes.
int PlatCreateTempFile(const char* folder, const char* prefix, char* buffer);

// Opens an existing file (nothing is created or truncated).
PlatFile* PlatFileOpen(const char* path, uint32_t access);
int PlatFileCreateNew(const char* path);
int PlatFileClose(PlatFile* file);
int PlatFileRead(PlatFile* file, void* buffer, uint32_t count, uint32_t* bytesRead);
int PlatFileWrite(PlatFile* file, const void* bytes, uint32_t count, uint32_t* bytesWritten);
uint32_t PlatFileGetSize(PlatFile* file);
uint32_t PlatFileSeek(PlatFile* file, int32_t offset, int origin);
int PlatFileTruncate(PlatFile* file);
// 100-nanosecond units since 1601-01-01 00:00 UTC.
int PlatFileGetWriteTime(PlatFile* file, uint64_t* time);
// Sets a file's access and modification times to seconds since 1970 (UTC); 1, or 0 with the
// last error set.
int PlatPathSetWriteTime(const char* path, int64_t seconds);
// Maps the whole file read-only; valid until PlatFileUnmap, independent of the handle.
PlatFileMapping* PlatFileMap(PlatFile* file, const void** address);
void PlatFileUnmap(PlatFileMapping* mapping, const void* address);

// A sorted snapshot of the entries matching "folder\pattern".
PlatFind* PlatFindFirst(const char* pattern, PlatFindData* data);
int PlatFindNext(PlatFind* search, PlatFindData* data);
// Always null.
PlatFind* PlatFindClose(PlatFind* search);

// A standard I/O stream; a text-mode read ("r" without 'b' or '+') turns CR LF into LF.
FILE* PlatFOpen(const char* path, const char* mode);

// Renames a file in place of another (replacing it at once, so that a reader finds either the old
// or the new file whole). 1 on success, 0 with the last error set.
int PlatReplaceFile(const char* source, const char* destination);
