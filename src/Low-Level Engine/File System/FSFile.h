// The engine's one abstract file interface. Disk files, memory files and the text-form debug file
// implement it, so code that saves and loads data never knows where the bytes go.
//
// Typed values move exactly as they lie in memory: little-endian, no fill bytes, no tag.
// unsigned int, int, float: 4 bytes; unsigned short, short: 2; unsigned char, signed char, bool: 1
// (false 0, true 1); double: 8. Every operation returns an engine result code except the name accessors.
#pragma once

#include "ESResult.h"

class UString;

// Access modes of Open.
constexpr unsigned long kfsaRead = 1;
constexpr unsigned long kfsaWrite = 2;
constexpr unsigned long kfsaReadWrite = 3;
constexpr unsigned long kfsaAppend = 4;

class FSFile
{
public:
    virtual ~FSFile();

    virtual ESResult Create() = 0;
    virtual ESResult Close() = 0;
    virtual ESResult Copy(const UString& destination, bool failIfExists, bool keepReadOnly) = 0;
    virtual ESResult Delete() = 0;

    // Name parts in Windows form: volume (C:), directory (\Data\Db\), file (units.dat).
    virtual void GetDirectory(UString& directory) const = 0;
    virtual const UString& GetDirectory() const = 0;
    virtual void GetFile(UString& file) const = 0;
    virtual const UString& GetFile() const = 0;
    virtual bool GetIsOpen() const = 0;
    virtual void GetVolume(UString& volume) const = 0;
    virtual const UString& GetVolume() const = 0;

    virtual ESResult Open(unsigned long mode) = 0;

    // Layout hints for text-form files; nothing here.
    virtual ESResult PopIndentHint();
    virtual ESResult PushIndentHint();

    // Raw reads and writes move up to n bytes and report how many moved.
    virtual ESResult Read(unsigned char* destination, unsigned long n, unsigned long& count) = 0;
    virtual ESResult Read(char* destination, unsigned long n, unsigned long& count) = 0;
    virtual ESResult Read(unsigned int& value) = 0;
    virtual ESResult Read(int& value) = 0;
    virtual ESResult Read(unsigned short& value) = 0;
    virtual ESResult Read(short& value) = 0;
    virtual ESResult Read(unsigned char& value) = 0;
    virtual ESResult Read(signed char& value) = 0;
    virtual ESResult Read(float& value) = 0;
    virtual ESResult Read(double& value) = 0;
    virtual ESResult Read(bool& value) = 0;

    virtual void SetDirectory(const UString& directory) = 0;
    virtual void SetFile(const UString& file) = 0;
    virtual void SetVolume(const UString& volume) = 0;

    virtual ESResult Write(const unsigned char* source, unsigned long n, unsigned long& count) = 0;
    virtual ESResult Write(const char* source, unsigned long n, unsigned long& count) = 0;
    virtual ESResult Write(const unsigned int& value) = 0;
    virtual ESResult Write(const int& value) = 0;
    virtual ESResult Write(const unsigned short& value) = 0;
    virtual ESResult Write(const short& value) = 0;
    virtual ESResult Write(const unsigned char& value) = 0;
    virtual ESResult Write(const signed char& value) = 0;
    virtual ESResult Write(const float& value) = 0;
    virtual ESResult Write(const double& value) = 0;
    virtual ESResult Write(const bool& value) = 0;
};
