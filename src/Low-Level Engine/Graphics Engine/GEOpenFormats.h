// The import of open formats: glTF 2.0 models become engine model files and PNG images become
// engine texture files, both in memory. Beside the two conversions stand their building blocks: a
// small JSON reader (for the importer's own glTF extension, material extras and JSON-escaped
// names), the conversion of glTF names into code page 1252, node matrices and the sampling of
// animation channels. Every failure inside a conversion is raised as a Failure and caught at the
// conversion's entry, which answers false with the failure's message.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

struct cgltf_node;
struct cgltf_accessor;

namespace GEOpenFormats {

// The error of a conversion: one message text.
struct Failure
{
    std::string mMessage;
};

// The entry of a conversion: runs its body and answers true, or false with the failure's message
// (an allocation that fails is a failure too) in error.
template <typename Body>
bool RunConversion(const Body& body, std::string& error)
{
    try {
        body();
        return true;
    } catch (const Failure& failure) {
        error = failure.mMessage;
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const std::length_error&) {
        error = "out of memory";
    }
    return false;
}

// One JSON value; a fresh value is a null.
struct JValue
{
    enum : uint8_t
    {
        kNull = 0,
        kBoolean = 1,
        kInteger = 2, // a number written without fraction and exponent
        kNumber = 3,  // any other number
        kString = 4,
        kArray = 5,
        kObject = 6
    };

    // Defined where the members' type is complete (a value holds values).
    JValue();
    ~JValue();
    JValue(const JValue& other);
    JValue(JValue&& other) noexcept;
    JValue& operator=(const JValue& other);
    JValue& operator=(JValue&& other) noexcept;

    uint8_t mKind = kNull;
    bool mBoolean = false;
    // Integer form only: the number is not negative and fits a signed 64-bit integer.
    bool mUnsigned = false;
    uint64_t mUnsignedValue = 0;
    double mNumber = 0.0;
    std::string mText;
    std::vector<JValue> mElements;
    std::vector<std::pair<std::string, JValue>> mMembers;

    // The value of the last member with that key, or null when there is none or this is no object.
    const JValue* Get(const char* key) const;
    // An integer written without fraction or exponent, not negative and below 2^32.
    bool IsU32() const;
    bool IsNumber() const { return mKind == kInteger || mKind == kNumber; }
};

// Reads JSON (RFC 8259) from a NUL-terminated UTF-8 text; mPosition is the read position.
class JParser
{
public:
    static constexpr int kMaximumDepth = 64;

    explicit JParser(const char* text) : mPosition(text) {}

    bool Value(JValue& value, int depth);
    bool String(std::string& text);
    bool Number(JValue& value);
    bool Hex4(unsigned& code);
    void SkipBlanks();

    // The inside of a JSON string as plain UTF-8; a null text is empty. Raises "bad JSON string"
    // with the text in double quotes when it is malformed.
    static std::string Unescape(const char* text);

    const char* mPosition;
};

// One whole JSON text: a value, then nothing but blanks.
bool ParseWholeText(const char* text, JValue& value);

// The decimal conversion of a number's characters, independent of the locale: the position after
// the converted part; the double is untouched unless the error is none.
std::pair<const char*, std::errc> UFromChars(const char* first, const char* last, double& value);

// 4 x 4 doubles in glTF order: column vectors stored column by column (row r, column c at 4c + r).
typedef std::array<double, 16> Matrix;
extern const Matrix kIdentity;
// Engine (x, y, z) with z up to glTF (x, z, -y) with y up.
extern const Matrix kAxes;

// A glTF name (JSON-escaped UTF-8, may be null) as an engine name in code page 1252, without a
// trailing ".NNN" suffix. Raises a Failure when it is not UTF-8 or has a character the code page
// lacks.
std::string GameName(const char* name);
Matrix Local(const cgltf_node& node);
Matrix Compose(const double translation[3], const double rotation[4], const double scale[3]);
Matrix MatMul(const Matrix& a, const Matrix& b);
Matrix Transpose(const Matrix& m);
// Every element -1, 0 or 1, one non-zero element in each row and column of the upper 3 x 3 block,
// no translation and a last row (0, 0, 0, 1): a turn or mirror between axes.
bool IsSignedPermutation(const Matrix& m);
// How far an element may lie from -1, 0 or 1 and still count as that value: exporters write the
// quarter turns between y up and z up as quaternions of sqrt(1/2), whose products hold rounding
// remainders of about 6e-8 in single precision.
constexpr double kPermutationTolerance = 1e-6;
// True when every element lies within the tolerance of a signed permutation's: the matrix is then
// that permutation exactly. Otherwise false with the matrix unchanged.
bool SnapSignedPermutation(Matrix& m);
std::vector<float> Floats(const cgltf_accessor& accessor);
// Exactly n numbers (each rounded to single precision); ok is false otherwise.
std::vector<double> FloatList(const JValue* value, size_t n, bool& ok);

// One animation channel's keys: times, output values and interpolation (0 linear, 1 step,
// 2 cubic spline).
struct Sampler
{
    std::vector<float> mTimes;
    std::vector<float> mValues;
    int mInterpolation = 0;

    // The n components at time t; raises a Failure when the output is shorter than the keys.
    std::vector<double> At(double t, size_t n) const;
};

// Hands the bytes of an external buffer named by its (percent-decoded) URI.
typedef bool (*BufferCallback)(void* context, const std::string& uri, std::vector<uint8_t>& bytes);

// The most levels a model and its sub-models nest in an import (the top model is level 1); the
// game's own models use a few.
constexpr size_t kMaximumModelLevels = 16;

// A glTF 2.0 document (".glb" or ".gltf") as the bytes of an engine model file. False with the
// message in error; the output is replaced only on success. The report, when given, names on
// success the document's nodes with a mesh that the model leaves out (empty when none is).
bool GltfToCem(const uint8_t* data, size_t size, BufferCallback callback, void* context,
               std::vector<uint8_t>& output, std::string& error, std::string* report = nullptr);

// The longest side a replacement image or its declared surface may have.
constexpr uint32_t kMaximumImageSide = 8192;

// PNG images (frame 0 first) as the bytes of an engine texture file of Targa frames. False with
// the message in error and the output untouched.
bool PngToKxt(const std::vector<std::vector<uint8_t>>& frames, std::vector<uint8_t>& output,
              std::string& error);

// The sides a PNG image's header declares, read without decoding. False with the message in
// error for a stream that is not PNG.
bool ReadPngSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height,
                 std::string& error);

// A PNG image from memory as 0xAARRGGBB words, rows top first (16-bit samples cut to 8, grey and
// palettes expanded to colour, interlacing undone). transparent tells whether the alpha bytes
// count: the image has an alpha channel or a tRNS chunk; otherwise every alpha is 255. Images
// with a side above kMaximumImageSide are refused. False with the message in error and the
// outputs untouched.
bool DecodePngWords(const uint8_t* data, size_t size, std::vector<uint32_t>& words, uint32_t& width,
                    uint32_t& height, bool& transparent, std::string& error);

} // namespace GEOpenFormats
