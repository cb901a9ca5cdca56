// A file that stands between a persistent object and the file that really receives its data (the
// delegate). Every typed Read and Write passes straight through to the delegate, so the data is
// exactly what it would be without the wrapper. Beside that, a plain-text file can be kept in which
// the object's fields appear one per line under their tags, indented by nesting level:
// WriteInfo writes a tagged value both as a text line and, through the delegate, as data; ReadInfo
// reads the tag and value back from the text and then the value from the delegate.
//
// Text form of a tagged value: "\n" + indent + tag + ": ", then the value between blanks.
#pragma once

#include <cstdio>

#include "FSBasicFile.h"
#include "UString.h"

// The result of Copy: the debug file offers no copy.
constexpr ESResult kfsDebugCopyNotOffered = 13;

class FSDebugFile : public FSBasicFile
{
public:
    explicit FSDebugFile(FSFile* delegate);
    ~FSDebugFile() override;

    FSDebugFile(const FSDebugFile&) = delete;
    FSDebugFile& operator=(const FSDebugFile&) = delete;

    void SetDelegate(FSFile* delegate) { mDelegate = delegate; }
    FSFile* GetDelegate() const { return mDelegate; }

    ESResult Create() override; // does nothing: 0
    // Closes the text file (4 when not open, 1 when the close fails), then the delegate.
    ESResult Close() override;
    ESResult Copy(const UString& destination, bool failIfExists, bool keepReadOnly) override; // 13
    // Opens the text file: kfsaRead for reading text, kfsaWrite for writing it; 9 for another mode,
    // 14 for a path over 260 characters, 1 when the stream cannot be opened.
    ESResult Open(unsigned long mode) override;
    // Two blanks more or less of indent while the text file is open for writing.
    ESResult PopIndentHint() override;
    ESResult PushIndentHint() override;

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

    virtual bool IsDirectory() const;

    // Tagged values: the text line when writing text, and the value through the delegate.
    ESResult WriteInfo(const UString& tag, const unsigned long& value);
    ESResult WriteInfo(const UString& tag, const long& value);
    ESResult WriteInfo(const UString& tag, const unsigned short& value);
    ESResult WriteInfo(const UString& tag, const short& value);
    ESResult WriteInfo(const UString& tag, const unsigned char& value);
    ESResult WriteInfo(const UString& tag, const signed char& value);
    ESResult WriteInfo(const UString& tag, const float& value);
    ESResult WriteInfo(const UString& tag, const double& value);
    ESResult WriteInfo(const UString& tag, const bool& value);

    // The tag and value from the text when reading text; with a delegate its value wins.
    ESResult ReadInfo(UString& tag, unsigned long& value);
    ESResult ReadInfo(UString& tag, long& value);
    ESResult ReadInfo(UString& tag, unsigned short& value);
    ESResult ReadInfo(UString& tag, short& value);
    ESResult ReadInfo(UString& tag, unsigned char& value);
    ESResult ReadInfo(UString& tag, signed char& value);
    ESResult ReadInfo(UString& tag, float& value);
    ESResult ReadInfo(UString& tag, double& value);
    ESResult ReadInfo(UString& tag, bool& value);

    // Untagged text.
    ESResult WriteText(const unsigned long& value);
    ESResult WriteText(const long& value);
    ESResult WriteText(const unsigned short& value);
    ESResult WriteText(const short& value);
    ESResult WriteText(const unsigned char& value);
    ESResult WriteText(const signed char& value);
    ESResult WriteText(const float& value);
    ESResult WriteText(const double& value);
    ESResult WriteText(const bool& value);
    ESResult WriteText(const unsigned char* data, unsigned long length, unsigned long& written);

    ESResult ReadText(unsigned long& value);
    ESResult ReadText(long& value);
    ESResult ReadText(unsigned short& value);
    ESResult ReadText(short& value);
    ESResult ReadText(unsigned char& value);
    ESResult ReadText(signed char& value);
    ESResult ReadText(float& value);
    ESResult ReadText(double& value);
    ESResult ReadText(bool& value);
    ESResult ReadText(unsigned char* data, unsigned long length, unsigned long& count);
    ESResult ReadText(char* data, unsigned long length, unsigned long& count);

    ESResult WritePossibleInfoString(const UString& tag);
    ESResult ReadPossibleInfoString(UString& tag);
    ESResult WritePossibleEOL();
    ESResult ReadPossibleEOL();

    const UString& GetIndent() const { return mIndent; }

private:
    bool WritingText() const;
    bool ReadingText() const;
    ESResult WriteTag(const UString& tag);
    ESResult ReadTag(UString& tag);

    template <typename T>
    ESResult WriteInfoOf(const UString& tag, const T& value);
    template <typename T>
    ESResult ReadInfoOf(UString& tag, T& value);

    FSFile* mDelegate;
    std::FILE* mText;
    bool mWriteText;
    bool mReadText;
    UString mIndent;
};
