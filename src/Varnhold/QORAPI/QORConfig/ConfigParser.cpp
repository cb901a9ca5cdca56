#include "ConfigParser.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

namespace QORAPI {

namespace {

uint8_t Lower(const char c)
{
    const uint8_t u = static_cast<uint8_t>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<uint8_t>(u + 32) : u;
}

bool IsDigit(const char c)
{
    return c >= '0' && c <= '9';
}
bool IsNameChar(const char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
int HexValue(const char c)
{
    if (IsDigit(c)) {
        return c - '0';
    }
    const uint8_t l = Lower(c);
    return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

bool ReadDiskFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Values of expressions: 32-bit signed or unsigned (colours use the top bit).
constexpr int64_t kMinValue = std::numeric_limits<int32_t>::min();
constexpr int64_t kMaxValue = std::numeric_limits<uint32_t>::max();

const ConfigToken kEndToken;

} // namespace

bool ConfigNameLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t x = Lower(a[i]);
        const uint8_t y = Lower(b[i]);
        if (x != y) {
            return x < y;
        }
    }
    return a.size() < b.size();
}

bool ConfigNameEqual(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

void ConfigAppendUtf8(std::string& out, const uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

ConfigParser::ConfigParser() : mReader(ReadDiskFile) {}

bool ConfigParser::OpenFile(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const std::string root = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    OpenText(name, std::string());
    mSources.clear();
    mRootFolder = root;
    mTopName = name;
    mLineFile = path;
    std::string bytes;
    const std::string opened = mResolver ? mResolver(path) : path;
    if (!mReader(opened, bytes)) {
        SetError("Cannot open file: " + path, false);
        return false;
    }
    return PushSource(name, std::move(bytes));
}

void ConfigParser::OpenText(const std::string& name, const std::string& text)
{
    mSources.clear();
    mRootFolder.clear();
    mTopName = name;
    mInComment = false;
    mLine.clear();
    mPos = 0;
    mLineFile = name;
    mLineNumber = 0;
    mHasError = false;
    mError.clear();
    mWarnings.clear();
    mBlockDepth = 0;
    if (!name.empty() || !text.empty()) {
        PushSource(name, text);
    }
}

bool ConfigParser::CheckInclude(const std::string& relative)
{
    for (const Source& s : mSources) {
        if (ConfigNameEqual(s.mName, relative)) {
            std::string chain;
            for (const Source& t : mSources) {
                chain += t.mName + " -> ";
            }
            SetError("Include cycle: " + chain + relative);
            return false;
        }
    }
    if (static_cast<int>(mSources.size()) > mLimits.mMaxIncludeDepth) {
        SetError("Includes nested deeper than " + std::to_string(mLimits.mMaxIncludeDepth) + ": " +
                 relative);
        return false;
    }
    return true;
}

bool ConfigParser::PushSource(const std::string& relative, std::string bytes)
{
    if (!CheckInclude(relative)) {
        return false;
    }
    if (bytes.size() > mLimits.mMaxFileSize) {
        SetError("File larger than " + std::to_string(mLimits.mMaxFileSize) +
                 " bytes: " + relative);
        return false;
    }
    Source s;
    s.mName = relative;
    s.mBytes = std::move(bytes);
    mSources.push_back(std::move(s));
    return true;
}

const std::string& ConfigParser::GetFile() const
{
    return mLineFile;
}
int ConfigParser::GetLine() const
{
    return mLineNumber;
}

bool ConfigParser::ReadPhysicalLine(Source& s, std::string& line)
{
    if (s.mOffset >= s.mBytes.size()) {
        return false;
    }
    size_t end = s.mBytes.find('\n', s.mOffset);
    if (end == std::string::npos) {
        end = s.mBytes.size();
    }
    line.assign(s.mBytes, s.mOffset, end - s.mOffset);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    s.mOffset = end + 1;
    ++s.mLine;
    return true;
}

bool ConfigParser::NextLine()
{
    mLine.clear();
    mPos = 0;
    while (!mHasError && !mSources.empty()) {
        Source& s = mSources.back();
        std::string line;
        if (!ReadPhysicalLine(s, line)) {
            if (mInComment) {
                SetError("Comment not closed at the end of the file");
                return false;
            }
            mSources.pop_back();
            continue;
        }
        mLineFile = mRootFolder.empty() ? s.mName : mRootFolder + "/" + s.mName;
        mLineNumber = s.mLine;
        if (line.size() > mLimits.mMaxLineLength) {
            SetError("Line longer than " + std::to_string(mLimits.mMaxLineLength) + " bytes");
            return false;
        }
        if (!Tokenize(line)) {
            return false;
        }
        if (mLine.empty()) {
            continue;
        }
        if (mLine[0].mKind == ConfigTokenKind::kPunct && mLine[0].mText == "#") {
            if (!Directive(line)) {
                return false;
            }
            mLine.clear();
            mPos = 0;
            continue;
        }
        return true;
    }
    return false;
}

bool ConfigParser::Tokenize(const std::string& line)
{
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        if (mInComment) {
            const size_t close = line.find("*/", i);
            if (close == std::string::npos) {
                return true;
            }
            mInComment = false;
            i = close + 2;
            continue;
        }
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && line[i + 1] == '/') {
            return true;
        }
        if (c == '/' && i + 1 < n && line[i + 1] == '*') {
            mInComment = true;
            i += 2;
            continue;
        }
        ConfigToken t;
        if (IsNameChar(c)) {
            size_t j = i;
            while (j < n && IsNameChar(line[j])) {
                ++j;
            }
            t.mText = line.substr(i, j - i);
            bool digits = true;
            for (const char d : t.mText) {
                digits = digits && IsDigit(d);
            }
            const bool hex = t.mText.size() >= 2 && t.mText[0] == '0' &&
                             (t.mText[1] == 'x' || t.mText[1] == 'X');
            bool hexDigits = hex && t.mText.size() > 2;
            for (size_t k = 2; hex && k < t.mText.size(); ++k) {
                hexDigits = hexDigits && HexValue(t.mText[k]) >= 0;
            }
            if (digits || hexDigits) {
                t.mKind = ConfigTokenKind::kNumber;
                const size_t start = digits ? 0 : 2;
                const int base = digits ? 10 : 16;
                for (size_t k = start; k < t.mText.size(); ++k) {
                    t.mNumber = t.mNumber * base + HexValue(t.mText[k]);
                    if (t.mNumber > kMaxValue) {
                        SetError("Number out of range: " + t.mText);
                        return false;
                    }
                }
            } else if (hex) {
                SetError("Bad hexadecimal number: " + t.mText);
                return false;
            } else {
                // Names may start with a digit, as the 3D colour names do.
                t.mKind = ConfigTokenKind::kName;
            }
            i = j;
        } else if (c == '"') {
            t.mKind = ConfigTokenKind::kString;
            ++i;
            bool closed = false;
            while (i < n) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    if (i >= n) {
                        break;
                    }
                    const char e = line[i++];
                    switch (e) {
                    case 'n': t.mText += '\n'; break;
                    case 't': t.mText += '\t'; break;
                    case 'r': t.mText += '\r'; break;
                    case '\\': t.mText += '\\'; break;
                    case '"': t.mText += '"'; break;
                    case '\'': t.mText += '\''; break;
                    case 'x':
                    case 'u': {
                        const size_t digits = e == 'x' ? 2 : 4;
                        uint32_t cp = 0;
                        for (size_t k = 0; k < digits; ++k) {
                            const int h = i < n ? HexValue(line[i]) : -1;
                            if (h < 0) {
                                SetError(std::string("Bad \\") + e + " escape in string");
                                return false;
                            }
                            cp = cp * 16 + static_cast<uint32_t>(h);
                            ++i;
                        }
                        if (cp == 0 || (cp >= 0xD800 && cp < 0xE000)) {
                            SetError(std::string("Bad \\") + e + " escape in string");
                            return false;
                        }
                        ConfigAppendUtf8(t.mText, cp);
                        break;
                    }
                    default:
                        SetError(std::string("Unknown escape \\") + e + " in string");
                        return false;
                    }
                } else if (static_cast<uint8_t>(d) < 0x20 && d != '\t') {
                    SetError("Control character in string (write it as an escape)");
                    return false;
                } else {
                    t.mText += d;
                }
                if (t.mText.size() > mLimits.mMaxStringLength) {
                    SetError("String longer than " + std::to_string(mLimits.mMaxStringLength) +
                             " bytes");
                    return false;
                }
            }
            if (!closed) {
                SetError("String not closed");
                return false;
            }
        } else if (c == '#' && i + 7 <= n && i > 0 && HexValue(line[i + 1]) >= 0) {
            // A colour written #RRGGBB.
            t.mKind = ConfigTokenKind::kNumber;
            t.mText = line.substr(i, 7);
            for (size_t k = 1; k < 7; ++k) {
                const int h = HexValue(t.mText[k]);
                if (h < 0) {
                    SetError("Bad colour: " + t.mText);
                    return false;
                }
                t.mNumber = t.mNumber * 16 + h;
            }
            if (i + 7 < n && IsNameChar(line[i + 7])) {
                SetError("Bad colour: " + line.substr(i, 8));
                return false;
            }
            i += 7;
        } else if (std::string(",:{}()+-*/%|&^~<>;=#").find(c) != std::string::npos) {
            t.mKind = ConfigTokenKind::kPunct;
            if ((c == '<' || c == '>') && i + 1 < n && line[i + 1] == c) {
                t.mText = line.substr(i, 2);
                i += 2;
            } else {
                t.mText = std::string(1, c);
                ++i;
            }
        } else {
            const uint8_t u = static_cast<uint8_t>(c);
            SetError(u >= 0x20 && u < 0x7F ? std::string("Unexpected character '") + c + "'"
                                           : "Unexpected byte " + std::to_string(u));
            return false;
        }
        mLine.push_back(std::move(t));
    }
    return true;
}

bool ConfigParser::Directive(const std::string& line)
{
    (void)line;
    mPos = 1;
    std::string word;
    if (!ReadName(word)) {
        return false;
    }
    if (ConfigNameEqual(word, "include")) {
        std::string name;
        std::string relative;
        if (!ReadString(name) || !EndOfString() || !ResolveRelative(name, relative)) {
            return false;
        }
        std::string bytes;
        if (!CheckInclude(relative)) {
            return false;
        }
        if (!mReader(OpenPath(relative), bytes)) {
            SetError("Cannot open included file: " + name);
            return false;
        }
        return PushSource(relative, std::move(bytes));
    }
    if (ConfigNameEqual(word, "define")) {
        std::string name;
        int value = 0;
        if (!ReadName(name) || !ReadInt(value) || !EndOfString()) {
            return false;
        }
        mDefines[name] = value;
        return true;
    }
    SetError("Unknown directive: #" + word);
    return false;
}

const ConfigToken& ConfigParser::Peek(const size_t ahead) const
{
    return mPos + ahead < mLine.size() ? mLine[mPos + ahead] : kEndToken;
}

ConfigToken ConfigParser::Next()
{
    return mPos < mLine.size() ? mLine[mPos++] : kEndToken;
}

bool ConfigParser::IsPunct(const char c, const size_t ahead) const
{
    const ConfigToken& t = Peek(ahead);
    return t.mKind == ConfigTokenKind::kPunct && t.mText.size() == 1 && t.mText[0] == c;
}

bool ConfigParser::TakePunct(const char c)
{
    if (!IsPunct(c)) {
        return false;
    }
    ++mPos;
    return true;
}

std::string ConfigParser::RestOfLine() const
{
    std::string out;
    for (size_t i = mPos; i < mLine.size(); ++i) {
        if (!out.empty()) {
            out += ' ';
        }
        out += mLine[i].mKind == ConfigTokenKind::kString ? '"' + mLine[i].mText + '"'
                                                          : mLine[i].mText;
    }
    return out;
}

bool ConfigParser::CheckRange(const int64_t value)
{
    if (value < kMinValue || value > kMaxValue) {
        SetError("Integer overflow in expression");
        return false;
    }
    return true;
}

bool ConfigParser::ParsePrimary(int64_t& value, const int depth)
{
    if (depth > mLimits.mMaxExpressionDepth) {
        SetError("Expression nested too deeply");
        return false;
    }
    const ConfigToken t = Next();
    switch (t.mKind) {
    case ConfigTokenKind::kNumber: value = t.mNumber; return true;
    case ConfigTokenKind::kName: {
        int v = 0;
        if (GetDefine(t.mText, v) || (mNamedValues && mNamedValues(t.mText, v))) {
            value = v;
            return true;
        }
        SetError("Unknown name in expression: " + t.mText);
        return false;
    }
    case ConfigTokenKind::kPunct:
        if (t.mText == "(") {
            if (!ParseExpression(value, depth + 1, 0)) {
                return false;
            }
            if (!TakePunct(')')) {
                SetError("Missing ')' in expression");
                return false;
            }
            return true;
        }
        if (t.mText == "-" || t.mText == "~" || t.mText == "+") {
            if (!ParsePrimary(value, depth + 1)) {
                return false;
            }
            if (t.mText == "-") {
                value = -value;
            } else if (t.mText == "~") {
                value = static_cast<int64_t>(~static_cast<uint32_t>(value));
            }
            return CheckRange(value);
        }
        break;
    default: break;
    }
    SetError(t.mKind == ConfigTokenKind::kEnd ? std::string("Missing number")
                                              : "Expected a number, found: " + t.mText);
    return false;
}

bool ConfigParser::ParseExpression(int64_t& value, const int depth, const int precedence)
{
    if (!ParsePrimary(value, depth)) {
        return false;
    }
    for (;;) {
        const ConfigToken& t = Peek();
        if (t.mKind != ConfigTokenKind::kPunct) {
            return true;
        }
        static const char* const kOps[] = {"|", "^", "&", "<<", ">>", "+", "-", "*", "/", "%"};
        static const int kPrec[] = {1, 2, 3, 4, 4, 5, 5, 6, 6, 6};
        int op = -1;
        for (int k = 0; k < 10; ++k) {
            if (t.mText == kOps[k]) {
                op = k;
            }
        }
        if (op < 0 || kPrec[op] <= precedence) {
            return true;
        }
        ++mPos;
        int64_t right = 0;
        if (!ParseExpression(right, depth + 1, kPrec[op])) {
            return false;
        }
        const uint32_t ul = static_cast<uint32_t>(value);
        const uint32_t ur = static_cast<uint32_t>(right);
        switch (op) {
        case 0: value = ul | ur; break;
        case 1: value = ul ^ ur; break;
        case 2: value = ul & ur; break;
        case 3:
        case 4:
            if (right < 0 || right > 31) {
                SetError("Shift count out of range");
                return false;
            }
            if (op == 4) {
                value >>= right;
            } else if (__builtin_mul_overflow(value, int64_t{1} << right, &value)) {
                SetError("Integer overflow in expression");
                return false;
            }
            break;
        case 5: value += right; break;
        case 6: value -= right; break;
        case 7:
            if (__builtin_mul_overflow(value, right, &value)) {
                SetError("Integer overflow in expression");
                return false;
            }
            break;
        default:
            if (right == 0) {
                SetError("Division by zero in expression");
                return false;
            }
            value = op == 8 ? value / right : value % right;
            break;
        }
        if (!CheckRange(value)) {
            return false;
        }
    }
}

bool ConfigParser::ReadInt(int& value)
{
    int64_t v = 0;
    if (!ParseExpression(v, 0, 0)) {
        return false;
    }
    value = static_cast<int>(static_cast<uint32_t>(v));
    return true;
}

bool ConfigParser::ReadString(std::string& value)
{
    const ConfigToken t = Next();
    if (t.mKind != ConfigTokenKind::kString) {
        SetError(t.mKind == ConfigTokenKind::kEnd ? std::string("Missing string")
                                                  : "Expected a quoted string, found: " + t.mText);
        return false;
    }
    value = t.mText;
    return true;
}

bool ConfigParser::ReadName(std::string& value)
{
    const ConfigToken t = Next();
    if (t.mKind != ConfigTokenKind::kName) {
        SetError(t.mKind == ConfigTokenKind::kEnd ? std::string("Missing name")
                                                  : "Expected a name, found: " + t.mText);
        return false;
    }
    value = t.mText;
    return true;
}

bool ConfigParser::ReadBool(bool& value)
{
    const ConfigToken t = Next();
    static const char* const kTrue[] = {"true", "yes", "on", "1"};
    static const char* const kFalse[] = {"false", "no", "off", "0"};
    for (int k = 0; k < 4; ++k) {
        if (ConfigNameEqual(t.mText, kTrue[k]) && t.mKind != ConfigTokenKind::kString) {
            value = true;
            return true;
        }
        if (ConfigNameEqual(t.mText, kFalse[k]) && t.mKind != ConfigTokenKind::kString) {
            value = false;
            return true;
        }
    }
    SetError(t.mKind == ConfigTokenKind::kEnd ? std::string("Missing true or false")
                                              : "Expected true or false, found: " + t.mText);
    return false;
}

bool ConfigParser::EnsureComma()
{
    if (TakePunct(',')) {
        return true;
    }
    SetError(AtLineEnd() ? std::string("Missing ','") : "Expected ',', found: " + Peek().mText);
    return false;
}

bool ConfigParser::EndOfString()
{
    if (AtLineEnd()) {
        return true;
    }
    SetError("Unexpected text at the end of the line: " + RestOfLine());
    return false;
}

void ConfigParser::AddDefine(const std::string& name, const int value)
{
    mDefines[name] = value;
}

bool ConfigParser::GetDefine(const std::string& name, int& value) const
{
    const auto it = mDefines.find(name);
    if (it == mDefines.end()) {
        return false;
    }
    value = it->second;
    return true;
}

void ConfigParser::SetError(const std::string& text, const bool atLine)
{
    if (mHasError) {
        return;
    }
    mHasError = true;
    mError = atLine && mLineNumber > 0 ? mLineFile + ":" + std::to_string(mLineNumber) + ": " + text
                                       : mLineFile + ": " + text;
}

void ConfigParser::AddWarning(const std::string& text)
{
    mWarnings.push_back(mLineFile + ":" + std::to_string(mLineNumber) + ": " + text);
}

bool ConfigParser::ResolveRelative(const std::string& name, std::string& relative)
{
    std::string n = name;
    for (char& c : n) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (n.empty() || n[0] == '/' || n.find(':') != std::string::npos) {
        SetError("File name leaves the layout's folder: " + name);
        return false;
    }
    std::vector<std::string> parts;
    if (!mSources.empty()) {
        const std::string& current = mSources.back().mName;
        size_t start = 0;
        for (size_t slash = current.find('/'); slash != std::string::npos;
             slash = current.find('/', start)) {
            parts.push_back(current.substr(start, slash - start));
            start = slash + 1;
        }
    }
    size_t start = 0;
    while (start <= n.size()) {
        size_t slash = n.find('/', start);
        if (slash == std::string::npos) {
            slash = n.size();
        }
        const std::string part = n.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (parts.empty()) {
                SetError("File name leaves the layout's folder: " + name);
                return false;
            }
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) {
        SetError("Bad file name: " + name);
        return false;
    }
    relative.clear();
    for (const std::string& p : parts) {
        relative += (relative.empty() ? "" : "/") + p;
    }
    return true;
}

std::string ConfigParser::OpenPath(const std::string& relative) const
{
    const std::string full = mRootFolder.empty() ? relative : mRootFolder + "/" + relative;
    return mResolver ? mResolver(full) : full;
}

bool ConfigParser::EnterBlock()
{
    if (mBlockDepth >= mLimits.mMaxBlockDepth) {
        SetError("Blocks nested deeper than " + std::to_string(mLimits.mMaxBlockDepth));
        return false;
    }
    ++mBlockDepth;
    return true;
}

} // namespace QORAPI
