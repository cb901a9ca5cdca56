// A disk file or folder named by volume, directory and file in Windows form with backslashes
// (C: + \Data\Db\ + units.dat), opened through the platform file layer. The startup folder, from
// which every new name starts, is set by FSInitialize.
#pragma once

#include <cstdio>

#include "FSBasicFile.h"

struct PlatFile;
struct PlatFind;

// Origins of SetPosition.
constexpr unsigned long kfsoStart = 0;
constexpr unsigned long kfsoEnd = 1;
constexpr unsigned long kfsoCurrent = 2;

class FSFileSpec : public FSBasicFile
{
public:
    // The startup volume and directory, no file; closed.
    FSFileSpec();
    // Copies the name parts only: the copy is closed, with no handle or stream.
    FSFileSpec(const FSFileSpec& other);
    // Splits a full Windows-form path text into its three parts.
    explicit FSFileSpec(const UString& path);
    ~FSFileSpec() override;

    // Copies the name parts; whatever the target held open is closed first.
    FSFileSpec& operator=(const FSFileSpec& other);

    ESResult Create() override;
    ESResult Close() override;
    ESResult Copy(const UString& destination, bool failIfExists, bool keepReadOnly) override;
    ESResult Open(unsigned long mode) override;

    ESResult Read(unsigned char* destination, unsigned long n, unsigned long& count) override;
    ESResult Read(char* destination, unsigned long n, unsigned long& count) override;
    ESResult Read(unsigned int& value) override;
    ESResult Read(int& value) override;
    ESResult Read(unsigned short& value) override;
    ESResult Read(short& value) override;
    ESResult Read(unsigned char& value) override;
    ESResult Read(signed char& value) override;
    ESResult Read(float& value) override;
    ESResult Read(double& value) override;
    ESResult Read(bool& value) override;

    ESResult Write(const unsigned char* source, unsigned long n, unsigned long& count) override;
    ESResult Write(const char* source, unsigned long n, unsigned long& count) override;
    ESResult Write(const unsigned int& value) override;
    ESResult Write(const int& value) override;
    ESResult Write(const unsigned short& value) override;
    ESResult Write(const short& value) override;
    ESResult Write(const unsigned char& value) override;
    ESResult Write(const signed char& value) override;
    ESResult Write(const float& value) override;
    ESResult Write(const double& value) override;
    ESResult Write(const bool& value) override;

    virtual ESResult CreateDirectory();
    virtual ESResult DeleteDirectory();
    // Opens the named file as a standard I/O stream in mStream ("w", "rb"...).
    virtual ESResult FOpen(const char* mode);
    virtual ESResult GetFirstFile(FSFileSpec& out);
    virtual ESResult GetFirstFile(const UString& pattern, FSFileSpec& out);
    virtual ESResult GetLength(unsigned long& length);
    virtual ESResult GetNextFile(FSFileSpec& out);
    virtual ESResult GetParentDirectory(FSFileSpec& out);
    virtual ESResult GetPosition(unsigned long& position);
    virtual bool IsDirectory();
    // Makes the named file read-only; Unlock makes it writable again.
    virtual ESResult Lock();
    virtual ESResult SetLength(unsigned long length, bool unused);
    // Origins kfsoStart, kfsoEnd, kfsoCurrent; a move past the end only with allowBeyond on a
    // writable file, else keseOutOfRange.
    virtual ESResult SetPosition(long offset, unsigned long origin, bool allowBeyond);
    virtual ESResult Unlock();

    // Opens for reading, takes the length and closes; 0 when the file cannot be opened. keseOK.
    ESResult GetLengthFromClosedFile(unsigned long& length);

    // True when this file was last written before the other. Files that cannot be read sort
    // before every readable file and, among themselves, by their full path.
    bool operator<(FSFileSpec& other);

    // The standard I/O stream opened by FOpen; callers write reports and read lines through it.
    FILE* mStream;

protected:
    // The open file, or while closed a pending directory listing (never both).
    PlatFile* mFileHandle;
    PlatFind* mFindHandle;
    // The folder whose entries the pending listing names (the pattern may name a sub-folder).
    UString mListingVolume;
    UString mListingDirectory;

    void EndListing();
    void ResetToClosed();
    void NameAfterEntry(const UString& volume, const UString& directory, const char* name,
                        unsigned long attributes);
};

// The startup folder in upper case; set once by FSInitialize before other file objects are made.
extern UString gStartupVolume;
extern UString gStartupDirectory;

// Sets the startup folder from folder, or from the current directory when folder is empty or not
// an existing directory. keseOK.
ESResult FSInitialize(const UString& folder);
// Splits a folder text (C:\Games or \\server\share) into the volume and directory of location.
void FSGetVolumeAndDirectory(const UString& folder, FSFileSpec& location);
