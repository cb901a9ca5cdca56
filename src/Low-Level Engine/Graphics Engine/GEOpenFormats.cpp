// The building blocks of the open-format import: the JSON reader, name conversion into code page
// 1252, node matrices and animation sampling.
#include "GEOpenFormats.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <cgltf.h>

#include "PlatGameText.h"

namespace GEOpenFormats {

namespace {

// The terminating NUL is not a blank, so a loop over blanks stops at the end of the text without a
// length check.
bool IsBlank(const char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Plain comparisons also work for bytes from 0x80 up, which are negative where char is signed:
// they are simply no digits.
bool IsDigit(const char c)
{
    return c >= '0' && c <= '9';
}

// The code points of the bytes 0x80 to 0x9F of Windows code page 1252; the five bytes without a
// character stand for the control code point of their own value.
constexpr uint32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

float Single(const double value)
{
    return static_cast<float>(value);
}

} // namespace

JValue::JValue() = default;
JValue::~JValue() = default;
JValue::JValue(const JValue& other) = default;
JValue::JValue(JValue&& other) noexcept = default;
JValue& JValue::operator=(const JValue& other) = default;
JValue& JValue::operator=(JValue&& other) noexcept = default;

// The returned pointer leads into mMembers, so it holds only while this object lives and its
// members are not changed.
const JValue* JValue::Get(const char* const key) const
{
    if (mKind != kObject)
        return nullptr;
    const size_t length = std::strlen(key);
    const JValue* found = nullptr;
    // There is no early exit, so duplicate keys resolve to the last one: {"a":1,"a":2} gives the
    // 2. Comparing the sizes first keeps memcmp inside the member's bytes and stops a mere prefix
    // from matching.
    for (const auto& member : mMembers)
        if (member.first.size() == length && std::memcmp(member.first.data(), key, length) == 0)
            found = &member.second;
    return found;
}

bool JValue::IsU32() const
{
    return mKind == kInteger && mUnsigned && mUnsignedValue <= 0xFFFFFFFFull;
}

void JParser::SkipBlanks()
{
    while (IsBlank(*mPosition))
        ++mPosition;
}

// Reads one value at mPosition and calls itself for elements and members. The value must be fresh,
// since text, elements and members are appended and never cleared. After false it may be partly
// filled and mPosition stands somewhere inside the text.
bool JParser::Value(JValue& value, const int depth)
{
    // Bounds the recursion and with it the stack. Counting from 0, a number inside 64 nested
    // arrays is still read; inside 65 it is refused.
    if (depth > kMaximumDepth)
        return false;
    SkipBlanks();
    const char c = *mPosition;
    if (c == '"') {
        value.mKind = JValue::kString;
        return String(value.mText);
    }
    if (c == '[') {
        value.mKind = JValue::kArray;
        ++mPosition;
        SkipBlanks();
        // The empty array needs its own test because the loop below demands a value each time
        // round. For the same reason "[1,]" fails: after the comma Value meets the bracket and
        // Number refuses it.
        if (*mPosition == ']') {
            ++mPosition;
            return true;
        }
        for (;;) {
            // The element is read in place. The reference stays good during the call because the
            // recursion grows only the element's own lists, not this one.
            value.mElements.emplace_back();
            if (!Value(value.mElements.back(), depth + 1))
                return false;
            SkipBlanks();
            const char next = *mPosition;
            // The NUL must not be stepped over, or a later read would lie behind the text.
            if (next == '\0')
                return false;
            ++mPosition;
            if (next != ',')
                return next == ']';
        }
    }
    if (c == '{') {
        value.mKind = JValue::kObject;
        ++mPosition;
        SkipBlanks();
        if (*mPosition == '}') {
            ++mPosition;
            return true;
        }
        for (;;) {
            SkipBlanks();
            std::string key;
            if (!String(key))
                return false;
            SkipBlanks();
            if (*mPosition != ':')
                return false;
            ++mPosition;
            // Members stay in written order, duplicates included; the choice between them is left
            // to Get. The key is moved away and is a new string in the next round.
            value.mMembers.emplace_back(std::move(key), JValue());
            if (!Value(value.mMembers.back().second, depth + 1))
                return false;
            SkipBlanks();
            const char next = *mPosition;
            if (next == '\0')
                return false;
            ++mPosition;
            if (next != ',')
                return next == '}';
        }
    }
    // strncmp stops at the NUL, so a short rest of text is no danger. What follows the word is not
    // looked at here: the x of "truex" is left for the caller, which accepts only a comma, a
    // closing bracket or, at the top, the end.
    if (std::strncmp(mPosition, "true", 4) == 0) {
        value.mKind = JValue::kBoolean;
        value.mBoolean = true;
        mPosition += 4;
        return true;
    }
    if (std::strncmp(mPosition, "false", 5) == 0) {
        value.mKind = JValue::kBoolean;
        value.mBoolean = false;
        mPosition += 5;
        return true;
    }
    if (std::strncmp(mPosition, "null", 4) == 0) {
        value.mKind = JValue::kNull;
        mPosition += 4;
        return true;
    }
    return Number(value);
}

// Walks over the characters first and converts afterwards, because from_chars alone would also
// take words such as "inf" and "nan". A lone "-", "1." and "1e" are refused. mPosition moves only
// on success.
bool JParser::Number(JValue& value)
{
    const char* const start = mPosition;
    const char* p = mPosition;
    if (*p == '-')
        ++p;
    if (!IsDigit(*p))
        return false;
    while (IsDigit(*p))
        ++p;
    bool integer = true;
    if (*p == '.') {
        integer = false;
        ++p;
        if (!IsDigit(*p))
            return false;
        while (IsDigit(*p))
            ++p;
    }
    if (*p == 'e' || *p == 'E') {
        integer = false;
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (!IsDigit(*p))
            return false;
        while (IsDigit(*p))
            ++p;
    }
    // A number beyond the range of double, such as 1e999, is no error here: UFromChars leaves
    // mNumber as it was, which is 0.0 in a fresh value.
    const std::errc error = UFromChars(start, p, value.mNumber).second;
    if (error != std::errc() && error != std::errc::result_out_of_range)
        return false;
    value.mKind = integer ? JValue::kInteger : JValue::kNumber;
    value.mUnsigned = false;
    value.mUnsignedValue = 0;
    // The second conversion keeps integers exact above 2^53, where a double cannot. For -5 or
    // 9223372036854775808 the kind is still kInteger but mUnsigned stays false, so such a value
    // can be used through mNumber only. "-0" counts as an unsigned 0.
    if (integer) {
        int64_t whole = 0;
        const auto converted = std::from_chars(start, p, whole);
        if (converted.ec == std::errc() && converted.ptr == p && whole >= 0) {
            value.mUnsigned = true;
            value.mUnsignedValue = static_cast<uint64_t>(whole);
        }
    }
    mPosition = p;
    return true;
}

// Reads four hex digits of either case and moves mPosition only when all four are good. The NUL is
// no hex digit, so a short text ends the loop in time. "00e9" runs through 0, 0, 14 to 233.
bool JParser::Hex4(unsigned& code)
{
    code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = mPosition[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        code = code * 16 + digit;
    }
    mPosition += 4;
    return true;
}

// Appends to text without clearing it first, and leaves mPosition behind the closing quote. After
// false, text holds what was read up to the bad character.
bool JParser::String(std::string& text)
{
    if (*mPosition != '"')
        return false;
    ++mPosition;
    for (;;) {
        // Without the unsigned type, bytes of multi-byte UTF-8 characters could be negative and
        // would fail the control character test below.
        const unsigned char c = static_cast<unsigned char>(*mPosition);
        if (c == '"') {
            ++mPosition;
            return true;
        }
        // This also catches the NUL, so a string without a closing quote ends in false and not
        // behind the text.
        if (c < 0x20)
            return false;
        ++mPosition;
        if (c != '\\') {
            text += static_cast<char>(c);
            continue;
        }
        const char escape = *mPosition;
        if (escape == '\0')
            return false;
        ++mPosition;
        switch (escape) {
        case '"':
        case '\\':
        case '/': text += escape; break;
        case 'b': text += '\x08'; break;
        case 'f': text += '\x0C'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'u': {
            unsigned code = 0;
            if (!Hex4(code))
                return false;
            // Characters above 0xFFFF are written as two escapes. D83D followed by DE00 gives
            // 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. mPosition[1] is read only after a
            // backslash was found, so never behind the NUL.
            if (code >= 0xD800 && code <= 0xDBFF && mPosition[0] == '\\' && mPosition[1] == 'u') {
                // A second parser tries the other half. When that is no low surrogate, mPosition
                // has not moved, the next round reads the escape by itself, and the first code is
                // passed on alone.
                JParser low(mPosition + 2);
                unsigned second = 0;
                if (low.Hex4(second) && second >= 0xDC00 && second <= 0xDFFF) {
                    code = 0x10000 + (code - 0xD800) * 0x400 + (second - 0xDC00);
                    mPosition = low.mPosition;
                }
            }
            PlatAppendUTF8(text, code);
            break;
        }
        default: return false;
        }
    }
}

std::string JParser::Unescape(const char* const text)
{
    // String expects the quotes, so they are put around the text. The parser keeps only a pointer,
    // so this string must outlive it.
    const std::string quoted = std::string("\"") + (text != nullptr ? text : "") + "\"";
    JParser parser(quoted.c_str());
    std::string result;
    if (!parser.String(result))
        throw Failure{std::string("bad JSON string \"") + (text != nullptr ? text : "") + "\""};
    return result;
}

// On false the value may already be filled, for example when a complete value is followed by other
// characters.
bool ParseWholeText(const char* const text, JValue& value)
{
    if (text == nullptr)
        return false;
    JParser parser(text);
    if (!parser.Value(value, 0))
        return false;
    parser.SkipBlanks();
    return *parser.mPosition == '\0';
}

std::pair<const char*, std::errc> UFromChars(const char* const first, const char* const last,
                                             double& value)
{
    double result = 0.0;
    const auto converted = std::from_chars(first, last, result);
    if (converted.ec == std::errc())
        value = result;
    return {converted.ptr, converted.ec};
}

// ---- names ------------------------------------------------------------------------------------

std::string GameName(const char* const name)
{
    if (name == nullptr)
        return std::string();
    // Unescaping comes first, so that the suffix test and the decoding below see plain UTF-8
    // bytes.
    std::string text = JParser::Unescape(name);
    const size_t n = text.size();
    // Only one suffix goes: "Box.001.002" becomes "Box.001", while "Box.0012" stays whole. The
    // length test guards the indexes.
    if (n >= 4 && text[n - 4] == '.' && IsDigit(text[n - 3]) && IsDigit(text[n - 2]) &&
        IsDigit(text[n - 1]))
        text.resize(n - 4);
    std::string result;
    result.reserve(text.size());
    const auto bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned lead = bytes[i];
        // The lead byte gives the length of the sequence and its upper bits. A length still 0
        // after the tests marks a byte that cannot begin a character, such as a stray continuation
        // byte.
        size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        }
        // The size test comes before the loop, so a sequence cut off by the end of the name is
        // never read past it. For the bytes C3 A9 the code is 3 << 6 | 0x29 = 0xE9.
        bool valid = length != 0 && i + length <= size;
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            code = code << 6 | (bytes[i + k] & 0x3F);
        }
        if (!valid)
            throw Failure{"name \"" + text + "\" is not UTF-8"};
        i += length;
        // In these two ranges the code page and Unicode have the same numbers, so the code is the
        // byte.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            result += static_cast<char>(code);
            continue;
        }
        int position = -1;
        // The index in the table gives the byte: 0x2122 stands at 25 and becomes 0x80 + 25 = 0x99.
        for (int p = 0; p < 32 && position < 0; ++p)
            if (kCp1252High[p] == code)
                position = p;
        if (position < 0)
            throw Failure{"name \"" + text + "\" has characters outside CP-1252"};
        result += static_cast<char>(0x80 + position);
    }
    return result;
}

// ---- matrices ---------------------------------------------------------------------------------

const Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Rows (1, 0, 0, 0), (0, 0, 1, 0), (0, -1, 0, 0), (0, 0, 0, 1), stored column by column.
const Matrix kAxes = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};

// Builds translation * rotation * scale: a point is scaled first, then turned, then moved. The
// rotation is a quaternion in the order x, y, z, w. Elements are rounded to single precision,
// though Matrix holds doubles.
Matrix Compose(const double translation[3], const double rotation[4], const double scale[3])
{
    const double x = rotation[0], y = rotation[1], z = rotation[2], w = rotation[3];
    // These formulas hold for a quaternion of length 1; nothing here normalises it.
    const double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                            {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                            {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    Matrix m = {};
    // The scale multiplies whole columns, which puts it before the turn. A quarter turn about z
    // with scale (2, 1, 1) puts the 2 in m[1]: the x axis becomes y at double length.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            m[4 * c + row] = Single(r[row][c] * scale[c]);
    for (int row = 0; row < 3; ++row)
        m[12 + row] = Single(translation[row]);
    m[15] = 1.0;
    return m;
}

Matrix Local(const cgltf_node& node)
{
    Matrix m = {};
    // A matrix given by the node wins, and its translation, rotation and scale are then not looked
    // at. cgltf stores it column by column as Matrix does, so the elements are copied in order.
    if (node.has_matrix) {
        for (int i = 0; i < 16; ++i)
            m[i] = node.matrix[i];
        return m;
    }
    double t[3] = {0, 0, 0}, r[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
    if (node.has_translation)
        for (int i = 0; i < 3; ++i)
            t[i] = node.translation[i];
    if (node.has_rotation)
        for (int i = 0; i < 4; ++i)
            r[i] = node.rotation[i];
    if (node.has_scale)
        for (int i = 0; i < 3; ++i)
            s[i] = node.scale[i];
    // The comparison is exact. The rotation (0, 0, 0, -1), which is the same as no turn, goes
    // through Compose.
    if (t[0] == 0 && t[1] == 0 && t[2] == 0 && r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 1 &&
        s[0] == 1 && s[1] == 1 && s[2] == 1)
        return kIdentity;
    return Compose(t, r, s);
}

// With column vectors the product applies b first and a second, so a parent's matrix belongs on
// the left. The sums stay in double precision, unlike the results of Compose.
Matrix MatMul(const Matrix& a, const Matrix& b)
{
    Matrix m = {};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + r] * b[4 * c + k];
            m[4 * c + r] = sum;
        }
    return m;
}

// The x translation at index 12 lands at index 3, in the last row.
Matrix Transpose(const Matrix& m)
{
    Matrix t = {};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[4 * c + r] = m[4 * r + c];
    return t;
}

// Compares exactly, so a matrix with rounding remainders needs SnapSignedPermutation. A NaN
// differs from all three values and is refused.
bool IsSignedPermutation(const Matrix& m)
{
    for (const double value : m)
        if (value != -1.0 && value != 0.0 && value != 1.0)
            return false;
    // Indexes 3, 7, 11 and 15 are the last row, 12 to 14 the translation.
    if (m[3] != 0.0 || m[7] != 0.0 || m[11] != 0.0 || m[12] != 0.0 || m[13] != 0.0 ||
        m[14] != 0.0 || m[15] != 1.0)
        return false;
    // One non-zero element in every row and every column of the upper 3 x 3 block: a shear of
    // ones is no turn.
    for (int i = 0; i < 3; ++i) {
        int row = 0;
        int column = 0;
        for (int k = 0; k < 3; ++k) {
            row += m[4 * k + i] != 0.0;
            column += m[4 * i + k] != 0.0;
        }
        if (row != 1 || column != 1)
            return false;
    }
    return true;
}

bool SnapSignedPermutation(Matrix& m)
{
    // Works on a copy, so that m is untouched when the test below fails. The translation is
    // snapped as well: 5e-7 becomes 0 and passes, 0.5 stays and is refused.
    Matrix snapped = m;
    for (double& value : snapped)
        for (const double target : {-1.0, 0.0, 1.0})
            if (std::fabs(value - target) <= kPermutationTolerance)
                value = target;
    if (!IsSignedPermutation(snapped))
        return false;
    m = snapped;
    return true;
}

std::vector<float> Floats(const cgltf_accessor& accessor)
{
    // Without a destination cgltf only returns how many floats there are, elements times
    // components. That sizes the vector for the second call; an empty accessor gives an empty
    // vector.
    const cgltf_size count = cgltf_accessor_unpack_floats(&accessor, nullptr, 0);
    std::vector<float> values(count);
    if (count != 0 && cgltf_accessor_unpack_floats(&accessor, values.data(), count) != count)
        throw Failure{"an accessor cannot be read"};
    return values;
}

// Callers must go by ok and not by the list: after a wrong element the numbers before it are still
// returned, and a list of the wrong length comes back whole.
std::vector<double> FloatList(const JValue* const value, const size_t n, bool& ok)
{
    ok = false;
    std::vector<double> list;
    if (value == nullptr || value->mKind != JValue::kArray)
        return list;
    for (const JValue& element : value->mElements) {
        if (!element.IsNumber())
            return list;
        // Rounding gives the number the value it would have in float data: 0.1 becomes about
        // 0.100000001.
        list.push_back(static_cast<double>(Single(element.mNumber)));
    }
    ok = list.size() == n;
    return list;
}

// ---- animation sampling -----------------------------------------------------------------------

std::vector<double> Sampler::At(const double t, const size_t n) const
{
    const bool cubic = mInterpolation == cgltf_interpolation_type_cubic_spline;
    // A cubic key holds an in-tangent, the value and an out-tangent, n numbers each.
    const size_t perKey = cubic ? 3 * n : n;
    const size_t keys = mTimes.size();
    // Must come before any access: the code below reads mTimes[0] and indexes mValues without
    // further tests. Surplus values are accepted.
    if (keys == 0 || mValues.size() < perKey * keys)
        throw Failure{"animation sampler output shorter than its input"};
    // Skips the in-tangent of cubic keys: with n = 3, key 2 begins at 2 * 9 + 3 = 21.
    const auto value = [&](const size_t key, const size_t component) {
        return static_cast<double>(mValues[key * perKey + (cubic ? n : 0) + component]);
    };
    std::vector<double> result(n);
    size_t key = 0;
    // Outside the keys the first or last value holds; nothing is extrapolated.
    if (keys == 1 || t <= mTimes[0])
        key = 0;
    else if (t >= mTimes[keys - 1])
        key = keys - 1;
    else {
        // Finds the last key not later than t, given ascending times. With two keys at the same
        // time the later one is taken, so the next key lies truly after t and the division below
        // is never by zero.
        size_t i = 0;
        while (i + 1 < keys && mTimes[i + 1] <= t)
            ++i;
        if (t == mTimes[i] || mInterpolation == cgltf_interpolation_type_step) {
            key = i;
        } else {
            // Between times 1 and 2, t = 1.25 gives f = 0.25, and values 4 and 8 give 5. Each
            // component is blended by itself, so an interpolated quaternion is not of length 1 in
            // general.
            const double t0 = mTimes[i], t1 = mTimes[i + 1];
            const double f = (t - t0) / (t1 - t0);
            for (size_t c = 0; c < n; ++c)
                result[c] = value(i, c) + f * (value(i + 1, c) - value(i, c));
            return result;
        }
    }
    for (size_t c = 0; c < n; ++c)
        result[c] = value(key, c);
    return result;
}

} // namespace GEOpenFormats
