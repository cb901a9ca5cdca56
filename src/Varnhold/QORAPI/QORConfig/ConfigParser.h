// The reader of the lobby's layout and settings language: it splits the files into instruction
// lines of tokens, follows includes and defines, evaluates integer expressions and keeps the first
// error with its file and line. The configuration objects (ConfigObject.h) walk the lines it
// gives; the language itself is described in LayoutLanguage.md beside this file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace QORAPI {

// Compares ASCII letters without regard to case; the order of every name map of the language.
struct ConfigNameLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};
bool ConfigNameEqual(const std::string& a, const std::string& b);
// Appends a code point as UTF-8.
void ConfigAppendUtf8(std::string& out, uint32_t cp);

enum class ConfigTokenKind : uint8_t
{
    kEnd,
    kName,
    kNumber,
    kString,
    kPunct,
};

struct ConfigToken
{
    ConfigTokenKind mKind = ConfigTokenKind::kEnd;
    std::string mText;   // the name, the decoded string, the punctuation or the digits as written
    int64_t mNumber = 0; // for numbers
};

// Limits on outside input: each one exceeded ends the read with an error naming file and line.
struct ConfigLimits
{
    int mMaxIncludeDepth = 16;
    int mMaxBlockDepth = 64;
    size_t mMaxLineLength = 4096;
    size_t mMaxStringLength = 4096;
    size_t mMaxFileSize = 4u << 20;
    int mMaxExpressionDepth = 32;
};

class ConfigParser
{
public:
    // Maps a file named by a layout (folder-relative, '/'-separated) to the path that is opened;
    // the lobby passes the mods' stand-in lookup. The default opens the name itself.
    using PathResolver = std::function<std::string(const std::string& path)>;
    // Reads a whole file; false when it cannot be opened. The default reads the disk.
    using FileReader = std::function<bool(const std::string& path, std::string& bytes)>;

    ConfigParser();

    void SetPathResolver(PathResolver resolver) { mResolver = std::move(resolver); }
    void SetFileReader(FileReader reader) { mReader = std::move(reader); }
    const PathResolver& GetPathResolver() const { return mResolver; }
    ConfigLimits& GetLimits() { return mLimits; }

    // Starts a read of a file, or of text given under a file name (includes are still read
    // through the reader). Clears the error, the warnings and the lines of an earlier read; keeps
    // the defines.
    bool OpenFile(const std::string& path);
    void OpenText(const std::string& name, const std::string& text);

    // The next instruction line; false at the end of the top file or after an error.
    bool NextLine();

    // The tokens of the current line.
    const ConfigToken& Peek(size_t ahead = 0) const;
    ConfigToken Next();
    bool AtLineEnd() const { return mPos >= mLine.size(); }
    bool IsPunct(char c, size_t ahead = 0) const;
    bool TakePunct(char c);
    // The rest of the line as it was written, for messages.
    std::string RestOfLine() const;

    // Value readers: each reports its own error and returns false on bad input.
    bool ReadInt(int& value);
    bool ReadString(std::string& value);
    bool ReadName(std::string& value);
    bool ReadBool(bool& value);
    bool EnsureComma();
    bool EndOfString();

    // Names usable in expressions: the file's #define lines, the caller's defines, and a lookup
    // of the configuration being read (named values).
    void AddDefine(const std::string& name, int value);
    bool GetDefine(const std::string& name, int& value) const;
    using NamedValueLookup = std::function<bool(const std::string& name, int& value)>;
    void SetNamedValueLookup(NamedValueLookup lookup) { mNamedValues = std::move(lookup); }

    // Reports an error at the current line; only the first error of a read is kept.
    void SetError(const std::string& text, bool atLine = true);
    bool HasError() const { return mHasError; }
    const std::string& GetError() const { return mError; }
    void AddWarning(const std::string& text);
    const std::vector<std::string>& GetWarnings() const { return mWarnings; }

    // Where the current line comes from.
    const std::string& GetFile() const;
    int GetLine() const;
    // The folder of the top file; every include and resource file stays inside it.
    const std::string& GetRootFolder() const { return mRootFolder; }
    // The folder-relative name of a file named by the current file, or false (with the error set)
    // when the name leaves the layout's folder.
    bool ResolveRelative(const std::string& name, std::string& relative);
    // The path of a folder-relative name as it is opened (root folder and resolver applied).
    std::string OpenPath(const std::string& relative) const;

    // Block nesting, counted by the configuration objects.
    bool EnterBlock();
    void LeaveBlock() { --mBlockDepth; }

private:
    struct Source
    {
        std::string mName; // folder-relative name, for messages and cycles
        std::string mBytes;
        size_t mOffset = 0;
        int mLine = 0; // the line last read
    };

    // Refuses an include that closes a cycle or nests too deeply.
    bool CheckInclude(const std::string& relative);
    bool PushSource(const std::string& relative, std::string bytes);
    bool ReadPhysicalLine(Source& s, std::string& line);
    bool Tokenize(const std::string& line);
    bool Directive(const std::string& line);
    bool ParseExpression(int64_t& value, int depth, int precedence);
    bool ParsePrimary(int64_t& value, int depth);
    bool CheckRange(int64_t value);

    PathResolver mResolver;
    FileReader mReader;
    ConfigLimits mLimits;
    std::vector<Source> mSources;
    std::string mRootFolder;
    std::string mTopName;
    bool mInComment = false;
    std::vector<ConfigToken> mLine;
    size_t mPos = 0;
    std::string mLineFile;
    int mLineNumber = 0;
    std::map<std::string, int, ConfigNameLess> mDefines;
    NamedValueLookup mNamedValues;
    bool mHasError = false;
    std::string mError;
    std::vector<std::string> mWarnings;
    int mBlockDepth = 0;
};

} // namespace QORAPI
