/*
 * Carries typed values to a delegate file and prints or scans them in a text file beside it. Plain
 * Read and Write touch the delegate alone, WriteText and ReadText the text alone, and WriteInfo
 * and ReadInfo handle the text first and the data second. Print, Scan and Exchange are overloaded
 * by value type, so the templates built on them need no type switch. Open sets mText and the two
 * direction flags that the tag, indent and line-end methods test.
 */
#include "FSDebugFile.h"

#include <cstring>

#include "ESVerify.h"
#include "PlatError.h"
#include "PlatFile.h"

namespace {

// The text form of each value type: how it is printed and scanned, and what goes to the delegate.
int Print(std::FILE* f, unsigned long v)
{
    // The result is the number of characters printed, at least 3 with the two blanks, so callers
    // treat 0 or less as failure.
    return std::fprintf(f, " %lu ", v);
}
int Print(std::FILE* f, long v)
{
    return std::fprintf(f, " %ld ", v);
}
int Print(std::FILE* f, unsigned short v)
{
    return std::fprintf(f, " %u ", static_cast<unsigned int>(v));
}
int Print(std::FILE* f, short v)
{
    return std::fprintf(f, " %d ", static_cast<int>(v));
}
int Print(std::FILE* f, unsigned char v)
{
    return std::fprintf(f, " %u ", static_cast<unsigned int>(v));
}
int Print(std::FILE* f, signed char v)
{
    return std::fprintf(f, " %d ", static_cast<int>(v));
}
int Print(std::FILE* f, float v)
{
    // Six decimals are kept, so 0.1234567 appears as 0.123457. With a delegate, ReadInfo takes the
    // value from the data instead.
    return std::fprintf(f, " %f ", static_cast<double>(v));
}
int Print(std::FILE* f, double v)
{
    return std::fprintf(f, " %lf ", v);
}
int Print(std::FILE* f, bool v)
{
    return std::fprintf(f, " %d ", v ? 1 : 0);
}

bool Scan(std::FILE* f, unsigned long& v)
{
    // A blank in the format matches any run of blanks and line ends, also none, so the layout
    // around a number does not matter.
    return std::fscanf(f, " %lu ", &v) == 1;
}
bool Scan(std::FILE* f, long& v)
{
    return std::fscanf(f, " %ld ", &v) == 1;
}
bool Scan(std::FILE* f, unsigned short& v)
{
    return std::fscanf(f, " %hu ", &v) == 1;
}
bool Scan(std::FILE* f, short& v)
{
    return std::fscanf(f, " %hd ", &v) == 1;
}
bool Scan(std::FILE* f, float& v)
{
    return std::fscanf(f, " %f ", &v) == 1;
}
bool Scan(std::FILE* f, double& v)
{
    return std::fscanf(f, " %lf ", &v) == 1;
}

// Scanned into a wider variable, because the text holds digits and not the byte itself. Only the
// low 8 bits are kept: 300 gives 44.
bool Scan(std::FILE* f, unsigned char& v)
{
    unsigned int wide = 0;
    if (std::fscanf(f, " %u ", &wide) != 1) {
        return false;
    }
    v = static_cast<unsigned char>(wide & 0xFF);
    return true;
}

// The low 8 bits are taken as a signed byte: -1 comes back as -1, and 200 comes out as -56.
bool Scan(std::FILE* f, signed char& v)
{
    long wide = 0;
    if (std::fscanf(f, " %ld ", &wide) != 1) {
        return false;
    }
    v = static_cast<signed char>(static_cast<unsigned long>(wide) & 0xFF);
    return true;
}

// Only 0 and 1 are stored; another number leaves the value as it was.
bool Scan(std::FILE* f, bool& v)
{
    long wide = 0;
    if (std::fscanf(f, " %ld ", &wide) != 1) {
        return false;
    }
    if (wide == 0 || wide == 1) {
        v = wide == 1;
    }
    return true;
}

// The overloads with a const value write it, those further down with a plain reference read it;
// the const in the calling template picks the direction. long and unsigned long travel as 4 bytes,
// so the data has the same layout whether long is 4 or 8 bytes wide.
ESResult Exchange(FSFile& file, const unsigned long& v)
{
    return file.Write(static_cast<unsigned int>(v));
}
ESResult Exchange(FSFile& file, const long& v)
{
    return file.Write(static_cast<int>(v));
}
ESResult Exchange(FSFile& file, const unsigned short& v)
{
    return file.Write(v);
}
ESResult Exchange(FSFile& file, const short& v)
{
    return file.Write(v);
}
ESResult Exchange(FSFile& file, const unsigned char& v)
{
    return file.Write(v);
}
ESResult Exchange(FSFile& file, const signed char& v)
{
    return file.Write(v);
}
ESResult Exchange(FSFile& file, const float& v)
{
    return file.Write(v);
}
ESResult Exchange(FSFile& file, const double& v)
{
    return file.Write(v);
}
ESResult Exchange(FSFile& file, const bool& v)
{
    return file.Write(v);
}

ESResult Exchange(FSFile& file, unsigned long& v)
{
    unsigned int narrow = 0;
    const ESResult result = file.Read(narrow);
    if (result == keseOK) {
        v = narrow;
    }
    return result;
}

ESResult Exchange(FSFile& file, long& v)
{
    int narrow = 0;
    const ESResult result = file.Read(narrow);
    if (result == keseOK) {
        // int widens with its sign, so the stored bytes FF FF FF FF come back as -1 and not as
        // 4294967295.
        v = narrow;
    }
    return result;
}

ESResult Exchange(FSFile& file, unsigned short& v)
{
    return file.Read(v);
}
ESResult Exchange(FSFile& file, short& v)
{
    return file.Read(v);
}
ESResult Exchange(FSFile& file, unsigned char& v)
{
    return file.Read(v);
}
ESResult Exchange(FSFile& file, signed char& v)
{
    return file.Read(v);
}
ESResult Exchange(FSFile& file, float& v)
{
    return file.Read(v);
}
ESResult Exchange(FSFile& file, double& v)
{
    return file.Read(v);
}
ESResult Exchange(FSFile& file, bool& v)
{
    return file.Read(v);
}

} // namespace

// The delegate is only borrowed: neither constructor nor destructor opens, closes or deletes it,
// and it has to outlive the calls that use it. A null delegate leaves a text-only file.
FSDebugFile::FSDebugFile(FSFile* delegate)
    : mDelegate(delegate), mText(nullptr), mWriteText(false), mReadText(false), mIndent("")
{
    mVolume = "";
    mDirectory = "";
    mFile = "";
}

FSDebugFile::~FSDebugFile()
{
    if (mText != nullptr) {
        std::fclose(mText);
        mText = nullptr;
    }
}

// The direction flags keep their last values after a close, so they count only together with
// mIsOpen and mText.
bool FSDebugFile::WritingText() const
{
    return mIsOpen && mText != nullptr && mWriteText;
}

bool FSDebugFile::ReadingText() const
{
    return mIsOpen && mText != nullptr && mReadText;
}

ESResult FSDebugFile::Create()
{
    return keseOK;
}

ESResult FSDebugFile::Copy(const UString&, bool, bool)
{
    return kfsDebugCopyNotOffered;
}

// Checks path and mode before it lets go of a text file that is already open, so a call refused by
// these checks leaves that one in use. The delegate is not opened here.
ESResult FSDebugFile::Open(unsigned long mode)
{
    if (!FullPathFits()) {
        return kesePathTooLong;
    }
    const char* streamMode;
    if (mode == kfsaRead) {
        streamMode = "rt";
    } else if (mode == kfsaWrite) {
        streamMode = "wt";
    } else {
        return keseBadData;
    }
    if (mText != nullptr) {
        std::fclose(mText);
        mText = nullptr;
        mIsOpen = false;
    }
    mText = PlatFOpen(GetFullPath().GetText(), streamMode);
    if (mText == nullptr) {
        ESRecordNativeError(PlatGetLastError());
        return keseFailed;
    }
    mIsOpen = true;
    mAccessMode = mode;
    // The flags follow from the letters of the stream mode: "wt" holds w and t but no r, so text
    // is written and not read; "rt" gives the reverse.
    mWriteText = std::strchr(streamMode, 'w') != nullptr && std::strchr(streamMode, 't') != nullptr;
    mReadText = std::strchr(streamMode, 'r') != nullptr && std::strchr(streamMode, 't') != nullptr;
    return keseOK;
}

ESResult FSDebugFile::Close()
{
    if (!mIsOpen) {
        return keseNotOpen;
    }
    if (mText != nullptr) {
        // The stream is gone after fclose whatever it returns, so mText is cleared before the
        // result is tested. On failure the method returns before it reaches the delegate.
        const int closed = std::fclose(mText);
        mText = nullptr;
        if (closed != 0) {
            mIsOpen = false;
            ESRecordNativeError(PlatGetLastError());
            return keseFailed;
        }
    }
    mIsOpen = false;
    if (mDelegate != nullptr) {
        mDelegate->Close();
    }
    return keseOK;
}

ESResult FSDebugFile::PushIndentHint()
{
    // Outside text writing the hint succeeds without effect, so saving code can give it without
    // asking what is open.
    if (WritingText()) {
        mIndent = mIndent + "  ";
    }
    return keseOK;
}

ESResult FSDebugFile::PopIndentHint()
{
    // Without the length test a pop at the outermost level would ask for a negative length. Two
    // levels are 4 blanks, and a pop leaves 2.
    if (WritingText() && mIndent.GetLength() >= 2) {
        mIndent = mIndent.GetSubstring(0, static_cast<unsigned long>(mIndent.GetLength() - 2));
    }
    return keseOK;
}

bool FSDebugFile::IsDirectory() const
{
    if (!mFile.IsEmpty() || !DirectoryPathFits()) {
        return false;
    }
    const std::uint32_t attributes = PlatPathGetAttributes(GetDirectoryPath().GetText());
    return attributes != kPlatAttributesInvalid && (attributes & kPlatAttributeDirectory) != 0;
}

// ---------------------------------------------------------------------------------------------
// Data pass-through

#define FS_DEBUG_PASS(call) return mDelegate != nullptr ? mDelegate->call : keseNotOpen

ESResult FSDebugFile::Read(unsigned char* d, unsigned long n, unsigned long& c)
{
    // Zeroed here because without a delegate nothing else sets the count.
    c = 0;
    FS_DEBUG_PASS(Read(d, n, c));
}
ESResult FSDebugFile::Read(char* d, unsigned long n, unsigned long& c)
{
    c = 0;
    FS_DEBUG_PASS(Read(d, n, c));
}
ESResult FSDebugFile::Read(unsigned int& v)
{
    // The pass-through asks for a delegate and not for mIsOpen, so data moves whether or not a
    // text file is open.
    FS_DEBUG_PASS(Read(v));
}
ESResult FSDebugFile::Read(int& v)
{
    FS_DEBUG_PASS(Read(v));
}
ESResult FSDebugFile::Read(unsigned short& v)
{
    FS_DEBUG_PASS(Read(v));
}
ESResult FSDebugFile::Read(short& v)
{
    FS_DEBUG_PASS(Read(v));
}
ESResult FSDebugFile::Read(unsigned char& v)
{
    FS_DEBUG_PASS(Read(v));
}
ESResult FSDebugFile::Read(signed char& v)
{
    FS_DEBUG_PASS(Read(v));
}
ESResult FSDebugFile::Read(float& v)
{
    FS_DEBUG_PASS(Read(v));
}
ESResult FSDebugFile::Read(double& v)
{
    FS_DEBUG_PASS(Read(v));
}
ESResult FSDebugFile::Read(bool& v)
{
    FS_DEBUG_PASS(Read(v));
}

ESResult FSDebugFile::Write(const unsigned char* s, unsigned long n, unsigned long& c)
{
    c = 0;
    FS_DEBUG_PASS(Write(s, n, c));
}
ESResult FSDebugFile::Write(const char* s, unsigned long n, unsigned long& c)
{
    c = 0;
    FS_DEBUG_PASS(Write(s, n, c));
}
ESResult FSDebugFile::Write(const unsigned int& v)
{
    FS_DEBUG_PASS(Write(v));
}
ESResult FSDebugFile::Write(const int& v)
{
    FS_DEBUG_PASS(Write(v));
}
ESResult FSDebugFile::Write(const unsigned short& v)
{
    FS_DEBUG_PASS(Write(v));
}
ESResult FSDebugFile::Write(const short& v)
{
    FS_DEBUG_PASS(Write(v));
}
ESResult FSDebugFile::Write(const unsigned char& v)
{
    FS_DEBUG_PASS(Write(v));
}
ESResult FSDebugFile::Write(const signed char& v)
{
    FS_DEBUG_PASS(Write(v));
}
ESResult FSDebugFile::Write(const float& v)
{
    FS_DEBUG_PASS(Write(v));
}
ESResult FSDebugFile::Write(const double& v)
{
    FS_DEBUG_PASS(Write(v));
}
ESResult FSDebugFile::Write(const bool& v)
{
    FS_DEBUG_PASS(Write(v));
}

#undef FS_DEBUG_PASS

// ---------------------------------------------------------------------------------------------
// Tagged values

ESResult FSDebugFile::WriteTag(const UString& tag)
{
    return std::fprintf(mText, "\n%s%s: ", mIndent.GetText(), tag.GetText()) > 0 ? keseOK
                                                                                 : keseFailed;
}

ESResult FSDebugFile::ReadTag(UString& tag)
{
    char buffer[256] = {};
    // The line break in the format skips all white space, so the tag comes back without its
    // indent: "  Size: 12" gives Size and leaves " 12" for Scan. The tag ends at the first colon,
    // so a tag meant to be read back must not hold one. 255 characters and the closing zero fill
    // the buffer.
    if (std::fscanf(mText, "\n%255[^:]:", buffer) < 1) {
        return keseFailed;
    }
    tag = buffer;
    return keseOK;
}

// When the tag or the value cannot be printed, the delegate receives nothing. A closed object
// passes the first test, since WritingText is false, and is caught by the second. Exchange is
// given this object, whose Write hands the value on to the delegate.
template <typename T>
ESResult FSDebugFile::WriteInfoOf(const UString& tag, const T& value)
{
    if (WritingText() && WriteTag(tag) != keseOK) {
        return keseFailed;
    }
    if (!mIsOpen || mText == nullptr) {
        return keseNotOpen;
    }
    if (Print(mText, value) <= 0) {
        return keseFailed;
    }
    return mDelegate != nullptr ? Exchange(*this, value) : keseOK;
}

// The text value is scanned even when a delegate is set, because the text has to move past it
// before the next tag can be read. Exchange then reads through this object and replaces what the
// text gave, so text and data must hold the same fields in the same order.
template <typename T>
ESResult FSDebugFile::ReadInfoOf(UString& tag, T& value)
{
    if (!mIsOpen || mText == nullptr) {
        return keseNotOpen;
    }
    if (ReadingText() && ReadTag(tag) != keseOK) {
        return keseFailed;
    }
    if (!Scan(mText, value)) {
        return keseBadData;
    }
    return mDelegate != nullptr ? Exchange(*this, value) : keseOK;
}

ESResult FSDebugFile::WriteInfo(const UString& t, const unsigned long& v)
{
    return WriteInfoOf(t, v);
}
ESResult FSDebugFile::WriteInfo(const UString& t, const long& v)
{
    return WriteInfoOf(t, v);
}
ESResult FSDebugFile::WriteInfo(const UString& t, const unsigned short& v)
{
    return WriteInfoOf(t, v);
}
ESResult FSDebugFile::WriteInfo(const UString& t, const short& v)
{
    return WriteInfoOf(t, v);
}
ESResult FSDebugFile::WriteInfo(const UString& t, const unsigned char& v)
{
    return WriteInfoOf(t, v);
}
ESResult FSDebugFile::WriteInfo(const UString& t, const signed char& v)
{
    return WriteInfoOf(t, v);
}
ESResult FSDebugFile::WriteInfo(const UString& t, const float& v)
{
    return WriteInfoOf(t, v);
}
ESResult FSDebugFile::WriteInfo(const UString& t, const double& v)
{
    return WriteInfoOf(t, v);
}
ESResult FSDebugFile::WriteInfo(const UString& t, const bool& v)
{
    return WriteInfoOf(t, v);
}

// The tag is an output: it receives the name found in the text and is not compared with an
// expected one.
ESResult FSDebugFile::ReadInfo(UString& t, unsigned long& v)
{
    return ReadInfoOf(t, v);
}
ESResult FSDebugFile::ReadInfo(UString& t, long& v)
{
    return ReadInfoOf(t, v);
}
ESResult FSDebugFile::ReadInfo(UString& t, unsigned short& v)
{
    return ReadInfoOf(t, v);
}
ESResult FSDebugFile::ReadInfo(UString& t, short& v)
{
    return ReadInfoOf(t, v);
}
ESResult FSDebugFile::ReadInfo(UString& t, unsigned char& v)
{
    return ReadInfoOf(t, v);
}
ESResult FSDebugFile::ReadInfo(UString& t, signed char& v)
{
    return ReadInfoOf(t, v);
}
ESResult FSDebugFile::ReadInfo(UString& t, float& v)
{
    return ReadInfoOf(t, v);
}
ESResult FSDebugFile::ReadInfo(UString& t, double& v)
{
    return ReadInfoOf(t, v);
}
ESResult FSDebugFile::ReadInfo(UString& t, bool& v)
{
    return ReadInfoOf(t, v);
}

// ---------------------------------------------------------------------------------------------
// Untagged text

namespace {

// Shared by the typed WriteText overloads; the delegate is not involved, so what is printed here
// has no counterpart in the data.
template <typename T>
ESResult WriteTextOf(bool open, std::FILE* text, const T& value)
{
    if (!open || text == nullptr) {
        return keseNotOpen;
    }
    return Print(text, value) <= 0 ? keseFailed : keseOK;
}

template <typename T>
ESResult ReadTextOf(bool open, std::FILE* text, T& value)
{
    if (!open || text == nullptr) {
        return keseNotOpen;
    }
    // The end of the text and a text that is no number both come out as keseBadData.
    return Scan(text, value) ? keseOK : keseBadData;
}

} // namespace

ESResult FSDebugFile::WriteText(const unsigned long& v)
{
    return WriteTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::WriteText(const long& v)
{
    return WriteTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::WriteText(const unsigned short& v)
{
    return WriteTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::WriteText(const short& v)
{
    return WriteTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::WriteText(const unsigned char& v)
{
    return WriteTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::WriteText(const signed char& v)
{
    return WriteTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::WriteText(const float& v)
{
    return WriteTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::WriteText(const double& v)
{
    return WriteTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::WriteText(const bool& v)
{
    return WriteTextOf(mIsOpen, mText, v);
}

ESResult FSDebugFile::WriteText(const unsigned char* data, unsigned long length,
                                unsigned long& written)
{
    written = 0;
    if (!mIsOpen || mText == nullptr) {
        return keseNotOpen;
    }
    // The bytes go out as they are, with no blanks around them. fwrite is not called for a length
    // of 0, so data is not looked at then.
    written = length == 0 ? 0 : std::fwrite(data, 1, length, mText);
    return written < length ? kesePathTooLong : keseOK;
}

ESResult FSDebugFile::ReadText(unsigned long& v)
{
    return ReadTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::ReadText(long& v)
{
    return ReadTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::ReadText(unsigned short& v)
{
    return ReadTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::ReadText(short& v)
{
    return ReadTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::ReadText(unsigned char& v)
{
    return ReadTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::ReadText(signed char& v)
{
    return ReadTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::ReadText(float& v)
{
    return ReadTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::ReadText(double& v)
{
    return ReadTextOf(mIsOpen, mText, v);
}
ESResult FSDebugFile::ReadText(bool& v)
{
    return ReadTextOf(mIsOpen, mText, v);
}

ESResult FSDebugFile::ReadText(unsigned char* data, unsigned long length, unsigned long& count)
{
    count = 0;
    if (!mIsOpen || mText == nullptr) {
        return keseNotOpen;
    }
    count = length == 0 ? 0 : std::fread(data, 1, length, mText);
    return count < length ? kesePathTooLong : keseOK;
}

ESResult FSDebugFile::ReadText(char* data, unsigned long length, unsigned long& count)
{
    return ReadText(reinterpret_cast<unsigned char*>(data), length, count);
}

// Puts down the tag alone, for a field whose value follows by another call such as WriteText.
ESResult FSDebugFile::WritePossibleInfoString(const UString& tag)
{
    return WritingText() ? WriteTag(tag) : keseOK;
}

ESResult FSDebugFile::ReadPossibleInfoString(UString& tag)
{
    return ReadingText() ? ReadTag(tag) : keseOK;
}

ESResult FSDebugFile::WritePossibleEOL()
{
    if (!WritingText()) {
        return keseOK;
    }
    return std::fputs("\n", mText) < 0 ? keseFailed : keseOK;
}

ESResult FSDebugFile::ReadPossibleEOL()
{
    if (!ReadingText()) {
        return keseOK;
    }
    // White space in the format matches any run of line ends and blanks, also none, so a missing
    // line end is no error. Reaching the end of the text is accepted too; only a stream error
    // fails.
    const int scanned = std::fscanf(mText, "\r\n");
    return scanned == EOF && std::ferror(mText) != 0 ? keseFailed : keseOK;
}
