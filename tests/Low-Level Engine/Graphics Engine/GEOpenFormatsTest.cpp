/*
 * Checks the building blocks under the GEOpenFormats converters: the JSON parser, the conversion
 * of names to the game's code page, the matrix helpers and the animation sampler. Most tests run a
 * table of inputs against expected results, and the tables favour the values on either side of a
 * limit. The parser reports bad text by returning false, while Unescape, GameName and Sampler::At
 * throw Failure, which the tests catch or expect. FloatList reports through its ok flag instead.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include <cgltf.h>

#include "GEOpenFormats.h"

using namespace GEOpenFormats;

namespace {

bool Parse(const std::string& text, JValue& value)
{
    return ParseWholeText(text.c_str(), value);
}

// Nested(2, "1") gives "[[1]]".
std::string Nested(const int depth, const std::string& inner)
{
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}

// Returns the message of the failure, or an empty text if the name was converted. The callers
// expect a message, so an unexpected success shows up as a mismatch.
std::string FailureOf(const char* name)
{
    try {
        GameName(name);
    } catch (const Failure& failure) {
        return failure.mMessage;
    }
    return "";
}

struct TextCase
{
    const char* text;
    bool accepted;
};

TEST(JParserTest, AcceptsAndRejectsTheGrammarsEdges)
{
    // The parser is looser than JSON in one respect, leading zeros as in 007. Otherwise it is
    // strict: no trailing comma, no raw tab inside a string, and nothing but white space after the
    // value.
    const TextCase cases[] = {
        {"007", true},        {"+1", false},          {"1.", false},
        {".5", false},        {"1e", false},          {"-", false},
        {"1e+5", true},       {"[]", true},           {"{}", true},
        {"[1,]", false},      {"{\"a\":1,}", false},  {"{} x", false},
        {"{}  \r\n\t", true}, {"\"a\tb\"", false},    {"\"a\\tb\"", true},
        {"\"\\x\"", false},   {"\"\\u00G0\"", false}, {"[true,false,null]", true},
        {"{\"a\" 1}", false}, {"\"unclosed", false},  {"", false},
    };
    for (const TextCase& c : cases) {
        JValue value;
        EXPECT_EQ(Parse(c.text, value), c.accepted) << c.text;
    }
}

TEST(JParserTest, NestingStopsAtItsDepthLimit)
{
    JValue value;
    // 65 empty arrays inside each other are the deepest accepted text. A value inside the
    // innermost one counts as a further level, so 65 arrays around a 1 are refused just as 66
    // empty ones are.
    EXPECT_TRUE(Parse(Nested(65, ""), value));
    JValue deeper;
    EXPECT_FALSE(Parse(Nested(66, ""), deeper));
    JValue holding;
    EXPECT_FALSE(Parse(Nested(65, "1"), holding));
    JValue objects;
    std::string text;
    // Objects count towards the same limit as arrays.
    for (int i = 0; i < 66; ++i)
        text += "{\"a\":";
    text += "1" + std::string(66, '}');
    EXPECT_FALSE(Parse(text, objects));
}

TEST(JParserTest, NumbersKeepTheirFormAndRange)
{
    JValue seven;
    ASSERT_TRUE(Parse("007", seven));
    EXPECT_EQ(seven.mKind, JValue::kInteger);
    EXPECT_TRUE(seven.mUnsigned);
    EXPECT_EQ(seven.mUnsignedValue, 7u);

    JValue huge;
    // 2^64 - 1 is still an integer by its form, but it is not offered as an unsigned value. Code
    // that needs the exact number must check mUnsigned first; mNumber holds only the nearest
    // double, hence the wide tolerance.
    ASSERT_TRUE(Parse("18446744073709551615", huge));
    EXPECT_EQ(huge.mKind, JValue::kInteger);
    EXPECT_FALSE(huge.mUnsigned);
    EXPECT_EQ(huge.mUnsignedValue, 0u);
    EXPECT_NEAR(huge.mNumber, 1.8446744073709552e19, 1e4);

    JValue negative;
    ASSERT_TRUE(Parse("-5", negative));
    EXPECT_EQ(negative.mKind, JValue::kInteger);
    EXPECT_FALSE(negative.mUnsigned);
    // A negative integer is found in mNumber alone.
    EXPECT_EQ(negative.mNumber, -5.0);

    JValue beyond;
    // Too large for a double, yet the text parses: the value becomes 0, not infinity.
    ASSERT_TRUE(Parse("1e999", beyond));
    EXPECT_EQ(beyond.mKind, JValue::kNumber);
    EXPECT_EQ(beyond.mNumber, 0.0);

    JValue fraction;
    ASSERT_TRUE(Parse("2.5", fraction));
    EXPECT_EQ(fraction.mKind, JValue::kNumber);
    EXPECT_EQ(fraction.mNumber, 2.5);
}

// The user interface may set a locale whose decimal mark is a comma; numbers must not follow it.
TEST(JParserTest, DecimalsDoNotFollowTheLocale)
{
    // Returns null where the locale is not installed; the parse is then checked under the current
    // one.
    const char* const set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    JValue value;
    ASSERT_TRUE(Parse("[0.25, 1.5e1]", value));
    // The locale belongs to the whole process, so it is put back before other tests run.
    if (set != nullptr)
        std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(value.mElements[0].mNumber, 0.25);
    EXPECT_EQ(value.mElements[1].mNumber, 15.0);
    double number = 7.0;
    const char text[] = "0,5";
    // The comma ends the number. One character is read, the returned pointer stands on the comma,
    // and the 7.0 is overwritten with 0.
    const auto converted = UFromChars(text, text + 3, number);
    EXPECT_EQ(converted.first, text + 1);
    EXPECT_EQ(number, 0.0);
}

TEST(JParserTest, StringsDecodeEscapesAndSurrogates)
{
    JValue pair;
    // The two halves join into one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes
    // in UTF-8.
    ASSERT_TRUE(Parse("\"\\uD83D\\uDE00\"", pair));
    EXPECT_EQ(pair.mText, "\xF0\x9F\x98\x80");
    JValue lone;
    ASSERT_TRUE(Parse("\"\\uD83Dx\"", lone));
    // A high surrogate without its partner is not an error. It is written as three bytes of its
    // own, and the text after it is kept.
    EXPECT_EQ(lone.mText, "\xED\xA0\xBD"
                          "x");
    JValue twoHighs;
    ASSERT_TRUE(Parse("\"\\uD83D\\u0041\"", twoHighs));
    // The escape after the high surrogate is not a low one, so it is decoded separately as A. The
    // literal is split because A is a hex digit and would otherwise be read as part of \xBD.
    EXPECT_EQ(twoHighs.mText, "\xED\xA0\xBD"
                              "A");
    JValue escapes;
    ASSERT_TRUE(Parse("\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0000\\u00e9\"", escapes));
    // Eleven bytes, counted out because one of them is zero: nine single characters and two for
    // the accented letter.
    EXPECT_EQ(escapes.mText, std::string("\"\\/\b\f\n\r\t\0\xC3\xA9", 11));
}

TEST(JParserTest, GetAnswersTheLastMemberOfAKey)
{
    JValue value;
    ASSERT_TRUE(Parse("{\"a\":1,\"ab\":3,\"a\":2}", value));
    ASSERT_NE(value.Get("a"), nullptr);
    // Both members named "a" are in the text and the second one, 2, is answered. Keys are compared
    // whole, so "ab" does not count as "a".
    EXPECT_EQ(value.Get("a")->mNumber, 2.0);
    EXPECT_EQ(value.Get("b"), nullptr);
    JValue array;
    ASSERT_TRUE(Parse("[1]", array));
    // Asking something other than an object for a key gives null and no failure.
    EXPECT_EQ(array.Get("a"), nullptr);
}

TEST(JParserTest, UnescapeDropsWhatFollowsAQuoteAndRefusesBadEscapes)
{
    // Null gives an empty text, so a missing name needs no check before the call.
    EXPECT_EQ(JParser::Unescape(nullptr), "");
    EXPECT_EQ(JParser::Unescape("Bark\\u0020Dark"), "Bark Dark");
    EXPECT_EQ(JParser::Unescape("a\"b"), "a");
    try {
        JParser::Unescape("a\\q");
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        // The message quotes the text as it was passed in, with its escape still undecoded.
        EXPECT_EQ(failure.mMessage, "bad JSON string \"a\\q\"");
    }
}

struct NameCase
{
    const char* name;
    const char* game;
};

TEST(GameNameTest, ConvertsIntoTheCodePage)
{
    // One ending of a dot and three digits is removed, and only one: "a.001.002" keeps ".001", and
    // ".01" is too short to count. Escapes and UTF-8 both lead to single code page bytes, such as
    // 0x80 for the euro sign.
    const NameCase cases[] = {
        {"Cube.001", "Cube"},   {"Cube.01", "Cube.01"}, {".001", ""},
        {"a.001.002", "a.001"}, {"\\u00e9", "\xE9"},    {"\xE2\x82\xAC", "\x80"},
        {"\\u0081", "\x81"},    {"\\u0178", "\x9F"},    {"\xC3\xBF", "\xFF"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(GameName(c.name), c.game) << c.name;
    EXPECT_EQ(GameName(nullptr), "");
}

TEST(GameNameTest, RefusesNamesOutsideUtf8AndTheCodePage)
{
    // CP-1252 uses byte 0x80 for the euro sign, so the character U+0080 has no place in it,
    // whereas U+0081 passes as 0x81 in the table above.
    EXPECT_EQ(FailureOf("\\u0080"), "name \"\xC2\x80\" has characters outside CP-1252");
    // The three UTF-8 failures are a sequence cut short, a byte that cannot occur at all, and a
    // lead byte followed by something other than a continuation byte.
    EXPECT_EQ(FailureOf("a\xE2\x82"), "name \"a\xE2\x82\" is not UTF-8");
    EXPECT_EQ(FailureOf("\xFF"), "name \"\xFF\" is not UTF-8");
    EXPECT_EQ(FailureOf("\xC3("), "name \"\xC3(\" is not UTF-8");
    EXPECT_EQ(FailureOf("\xE4\xB8\xAD"), "name \"\xE4\xB8\xAD\" has characters outside CP-1252");
}

TEST(MatrixTest, LocalTakesTheNodesTransform)
{
    cgltf_node node = {};
    EXPECT_EQ(Local(node), kIdentity);
    node.has_translation = 1;
    node.translation[0] = 1;
    node.translation[1] = 2;
    node.translation[2] = 3;
    const Matrix moved = Local(node);
    Matrix expected = kIdentity;
    // The translation sits in elements 12 to 14, so matrices are stored column by column.
    expected[12] = 1;
    expected[13] = 2;
    expected[14] = 3;
    EXPECT_EQ(moved, expected);
    // The translation flag is still set here. Element 12 comes out as 12 and not 1, so a given
    // matrix replaces the separate parts and is not combined with them.
    node.has_matrix = 1;
    for (int i = 0; i < 16; ++i)
        node.matrix[i] = static_cast<float>(i);
    const Matrix given = Local(node);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(given[i], i);
}

TEST(MatrixTest, ComposeScalesTheRotatedColumns)
{
    const double half = std::sqrt(0.5);
    // The rotation is a quarter turn about z, x, y, z, w in order. It takes the x axis to y, and
    // the scale of 2 belongs to that column, so m[1] is 2. The y axis goes to minus x unscaled, so
    // m[4] is -1.
    const double t[3] = {4, 5, 6}, r[4] = {0, 0, half, half}, s[3] = {2, 1, 1};
    const Matrix m = Compose(t, r, s);
    EXPECT_NEAR(m[0], 0.0, 1e-6);
    EXPECT_NEAR(m[1], 2.0, 1e-6);
    EXPECT_NEAR(m[2], 0.0, 1e-6);
    EXPECT_EQ(m[3], 0.0);
    EXPECT_NEAR(m[4], -1.0, 1e-6);
    EXPECT_EQ(m[12], 4.0);
    EXPECT_EQ(m[15], 1.0);
    // Each element must survive a trip through float unchanged, which means that Compose rounds
    // its results to single precision.
    for (const double value : m)
        EXPECT_EQ(value, static_cast<float>(value));
    // A scaled parent over a translated child: the child's offset is scaled too.
    const double one[3] = {1, 1, 1}, none[4] = {0, 0, 0, 1}, zero[3] = {0, 0, 0};
    const double doubled[3] = {2, 2, 2};
    const Matrix parent = Compose(zero, none, doubled);
    const Matrix child = Compose(one, none, one);
    // The parent goes on the left. The child's offset of 1 becomes 2 * 1 = 2; the other way round
    // it would stay 1.
    const Matrix both = MatMul(parent, child);
    EXPECT_EQ(both[12], 2.0);
    EXPECT_EQ(both[0], 2.0);
    EXPECT_FALSE(IsSignedPermutation(parent));
    EXPECT_TRUE(IsSignedPermutation(kAxes));
    EXPECT_TRUE(IsSignedPermutation(MatMul(Transpose(kAxes), kAxes)));
    // The axis change only swaps and negates axes, so its transpose undoes it exactly.
    EXPECT_EQ(MatMul(Transpose(kAxes), kAxes), kIdentity);
}

// The quarter turn about x as exporters write it, a single-precision quaternion of sqrt(1/2):
// its matrix is the axis change up to rounding and snaps to it exactly; a matrix off by more than
// the tolerance, a shear of ones and a translated turn stay refused and unchanged.
TEST(MatrixTest, NearlySignedPermutationsSnapWithinTheTolerance)
{
    const double zero[3] = {0, 0, 0}, one[3] = {1, 1, 1};
    const double turn[4] = {-0.7071068, 0, 0, 0.7071068};
    Matrix quaternion = Compose(zero, turn, one);
    EXPECT_FALSE(IsSignedPermutation(quaternion));
    EXPECT_TRUE(SnapSignedPermutation(quaternion));
    EXPECT_EQ(quaternion, kAxes);

    // Every element of the shear is 0 or 1, yet two ones share a row. Looking at the elements one
    // by one would not be enough to refuse it.
    Matrix shear = kIdentity;
    shear[4] = 1.0;
    const double moved[3] = {0, 0, 0.01};
    const Matrix translated = Compose(moved, turn, one);
    Matrix off = kAxes;
    off[6] += 2e-6;
    // Taken by value because the function changes its argument in place on success.
    for (Matrix m : {shear, translated, off}) {
        const Matrix before = m;
        EXPECT_FALSE(SnapSignedPermutation(m));
        EXPECT_EQ(m, before);
    }
}

TEST(MatrixTest, FloatListWantsExactlyNNumbers)
{
    JValue value;
    ASSERT_TRUE(ParseWholeText("[1, 2.5, 3]", value));
    bool ok = false;
    const std::vector<double> list = FloatList(&value, 3, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(list, (std::vector<double>{1, 2.5, 3}));
    // The count must match exactly, and ok is written on each call, so the true from the call
    // before does not linger.
    FloatList(&value, 4, ok);
    EXPECT_FALSE(ok);
    JValue mixed;
    ASSERT_TRUE(ParseWholeText("[1, \"2\", 3]", mixed));
    FloatList(&mixed, 3, ok);
    EXPECT_FALSE(ok);
    // A missing list is refused even when no numbers are wanted.
    FloatList(nullptr, 0, ok);
    EXPECT_FALSE(ok);
    JValue tenth;
    ASSERT_TRUE(ParseWholeText("[0.1]", tenth));
    // Numbers are rounded to single precision on the way in, so 0.1 comes back as the double value
    // of 0.1f.
    EXPECT_EQ(FloatList(&tenth, 1, ok)[0], static_cast<double>(0.1f));
}

struct SampleCase
{
    int interpolation;
    double time;
    double value;
};

TEST(SamplerTest, AtInterpolatesBetweenKeys)
{
    // A quarter of the way from 0 to 10 is 2.5 for linear, while step holds the earlier key's 0.
    // Times before the first key or after the last take that key's value, and a time exactly on a
    // key gives that key.
    const SampleCase cases[] = {
        {cgltf_interpolation_type_linear, 0.25, 2.5}, {cgltf_interpolation_type_step, 0.25, 0.0},
        {cgltf_interpolation_type_linear, 5.0, 10.0}, {cgltf_interpolation_type_linear, -1.0, 0.0},
        {cgltf_interpolation_type_linear, 1.0, 10.0}, {cgltf_interpolation_type_step, 1.0, 10.0},
    };
    for (const SampleCase& c : cases) {
        Sampler sampler;
        sampler.mTimes = {0.0f, 1.0f};
        sampler.mValues = {0.0f, 10.0f};
        sampler.mInterpolation = c.interpolation;
        EXPECT_EQ(sampler.At(c.time, 1)[0], c.value) << c.interpolation << " " << c.time;
    }
    // Cubic splines blend the values between their tangents linearly.
    Sampler cubic;
    cubic.mTimes = {0.0f, 1.0f};
    // Each key holds three numbers, the tangent in, the value and the tangent out, so the values
    // are 0 and 10. Half way gives 5; a true cubic with these tangents would give 30.
    cubic.mValues = {-100.0f, 0.0f, 100.0f, -100.0f, 10.0f, 100.0f};
    cubic.mInterpolation = cgltf_interpolation_type_cubic_spline;
    EXPECT_EQ(cubic.At(0.5, 1)[0], 5.0);
    EXPECT_EQ(cubic.At(0.0, 1)[0], 0.0);
}

TEST(SamplerTest, ShortOutputIsAFailure)
{
    Sampler sampler;
    sampler.mTimes = {0.0f, 1.0f};
    // Two keys of two components need four numbers, one more than there are here.
    sampler.mValues = {0.0f, 1.0f, 2.0f};
    EXPECT_THROW(sampler.At(0.5, 2), Failure);
    Sampler empty;
    EXPECT_THROW(empty.At(0.0, 1), Failure);
    Sampler cubic;
    cubic.mTimes = {0.0f};
    // A single cubic key of one component needs three numbers because of its tangents.
    cubic.mValues = {1.0f, 2.0f};
    cubic.mInterpolation = cgltf_interpolation_type_cubic_spline;
    EXPECT_THROW(cubic.At(0.0, 1), Failure);
}

} // namespace
