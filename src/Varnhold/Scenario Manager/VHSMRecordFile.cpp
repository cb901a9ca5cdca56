/*
 * Moves the 64-bit fields of scenario records through 32-bit slots of a file, one call per field.
 * Both classes work the same way: a call touches the file only while mResult is keseOK and leaves
 * its own result there, so a caller can chain calls and ask GetResult at the end.
 */
#include "VHSMRecordFile.h"

#include "FSFile.h"
#include "UWideString.h"
#include "VHRecordCount.h"

void VHSMRecordReader::Text(UWideString& text)
{
    if (mResult == keseOK)
        mResult = text.Load(mFile);
}

void VHSMRecordReader::U32(uint64_t& value)
{
    unsigned int stored = 0;
    if (mResult == keseOK)
        mResult = mFile.Read(stored);
    if (mResult == keseOK)
        value = stored;
}

void VHSMRecordReader::U32(int64_t& value)
{
    uint64_t widened = 0;
    // The unsigned overload does the reading, so a stored 0xFFFFFFFF arrives as 4294967295 and not
    // as -1.
    U32(widened);
    if (mResult == keseOK)
        value = static_cast<int64_t>(widened);
}

void VHSMRecordReader::I32(int64_t& value)
{
    int stored = 0;
    if (mResult == keseOK)
        mResult = mFile.Read(stored);
    if (mResult == keseOK)
        value = stored;
}

void VHSMRecordReader::Float(float& value)
{
    if (mResult == keseOK)
        mResult = mFile.Read(value);
}

void VHSMRecordReader::Flag(bool& value)
{
    if (mResult == keseOK)
        mResult = mFile.Read(value);
}

void VHSMRecordReader::Count(uint64_t& count, unsigned long bytesEach)
{
    uint64_t stored = 0;
    U32(stored);
    if (mResult != keseOK)
        return;
    // A refused count leaves the caller's variable as it was, so a loop bounded by it must also
    // test GetResult.
    if (!VHCountFitsFile(mFile, static_cast<unsigned long>(stored), bytesEach)) {
        mResult = keseBadData;
        return;
    }
    count = stored;
}

void VHSMRecordWriter::Text(const UWideString& text)
{
    if (mResult == keseOK)
        mResult = text.Save(mFile);
}

void VHSMRecordWriter::U32(uint64_t value)
{
    // Higher bits are dropped: a -1 cast to uint64_t is stored as 0xFFFFFFFF.
    const unsigned int stored = static_cast<unsigned int>(value);
    if (mResult == keseOK)
        mResult = mFile.Write(stored);
}

void VHSMRecordWriter::I32(int64_t value)
{
    const int stored = static_cast<int>(value);
    if (mResult == keseOK)
        mResult = mFile.Write(stored);
}

void VHSMRecordWriter::Float(float value)
{
    if (mResult == keseOK)
        mResult = mFile.Write(value);
}

void VHSMRecordWriter::Flag(bool value)
{
    if (mResult == keseOK)
        mResult = mFile.Write(value);
}
