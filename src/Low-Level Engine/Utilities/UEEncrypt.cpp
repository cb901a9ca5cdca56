/*
 * Turns a text into a run of fixed-width hexadecimal fields and reads such a run back. Encryption
 * pads the text, packs it into words and sends each through Scramble in AppendField; decryption
 * walks the same offsets with ReadField, which ends in Unscramble. The lengths sit at characters 0
 * and 8, the text words start at 16 and the checksum follows the last word, so both directions
 * must change together.
 */
#include "UEEncrypt.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The program's scrambling key. Texts scrambled with another key do not decode.
constexpr std::uint32_t kUEKeyWord = 0x5C3A91E7u;
// Must stay within 1 to 31, as a shift by 32 is undefined.
constexpr unsigned kUERotation = 11;

std::uint32_t Scramble(std::uint32_t value)
{
    return ((value << kUERotation) | (value >> (32 - kUERotation))) ^ kUEKeyWord;
}

std::uint32_t Unscramble(std::uint32_t word)
{
    // The mask comes off before the rotation is undone, the reverse of the order in Scramble.
    const std::uint32_t value = word ^ kUEKeyWord;
    return (value >> kUERotation) | (value << (32 - kUERotation));
}

void AppendField(std::string& out, std::uint32_t value)
{
    // Eight digits and the terminator that snprintf writes; only the digits are appended.
    char field[9];
    std::snprintf(field, sizeof field, "%08X", static_cast<unsigned>(Scramble(value)));
    out.append(field, 8);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reads the field at position; false when it is not eight hexadecimal digits.
bool ReadField(const char* text, std::uint64_t position, std::uint32_t& value)
{
    std::uint32_t word = 0;
    for (int i = 0; i < 8; ++i) {
        const int digit = HexDigit(text[position + static_cast<std::uint64_t>(i)]);
        if (digit < 0) {
            return false;
        }
        // The first digit is the most significant: a field ending in 1F after six zeros gives 31
        // before unscrambling.
        word = (word << 4) | static_cast<std::uint32_t>(digit);
    }
    value = Unscramble(word);
    return true;
}

std::uint32_t ByteSum(std::uint32_t value)
{
    // Adds the four bytes: 300 is 0x012C and gives 1 + 44 = 45.
    return (value & 0xFF) + ((value >> 8) & 0xFF) + ((value >> 16) & 0xFF) + (value >> 24);
}

std::uint32_t Checksum(std::uint32_t length, std::uint32_t padded, const std::string& bytes)
{
    std::uint32_t sum = ByteSum(length) + ByteSum(padded);
    for (const char c : bytes) {
        // Bytes count as signed whatever the platform's char is, so 0xE9 adds -23; the unsigned
        // sum wraps the same way in both directions.
        sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    }
    return sum;
}

} // namespace

void UEEncryptUString(const UString& text, UString& scrambled)
{
    std::string padded(text.GetText(), static_cast<std::size_t>(text.GetLength()));
    const std::uint32_t length = static_cast<std::uint32_t>(padded.size());
    // A text of 5 bytes grows to 8, while an empty one stays empty and yields just the three fixed
    // fields.
    while (padded.size() % 4 != 0) {
        padded.push_back(' ');
    }
    const std::uint32_t paddedLength = static_cast<std::uint32_t>(padded.size());

    std::string out;
    out.reserve(24 + 2 * padded.size());
    AppendField(out, length);
    AppendField(out, paddedLength);
    for (std::size_t i = 0; i < padded.size(); i += 4) {
        const std::uint32_t word =
            (static_cast<std::uint32_t>(static_cast<unsigned char>(padded[i])) << 24) |
            (static_cast<std::uint32_t>(static_cast<unsigned char>(padded[i + 1])) << 16) |
            (static_cast<std::uint32_t>(static_cast<unsigned char>(padded[i + 2])) << 8) |
            static_cast<std::uint32_t>(static_cast<unsigned char>(padded[i + 3]));
        AppendField(out, word);
    }
    AppendField(out, Checksum(length, paddedLength, padded));
    scrambled = out.c_str();
}

bool UEDecryptUString(const UString& scrambled, UString& text)
{
    const char* const source = scrambled.GetText();
    const std::uint64_t available = static_cast<std::uint64_t>(scrambled.GetLength());
    std::uint32_t length = 0;
    std::uint32_t paddedLength = 0;
    // The size test runs first so that both length fields can be read. The last test works in 64
    // bits, because doubling a large 32-bit length would wrap and let the loop run past the text.
    if (available < 24 || !ReadField(source, 0, length) || !ReadField(source, 8, paddedLength) ||
        paddedLength % 4 != 0 || paddedLength < length ||
        available < 24 + 2 * static_cast<std::uint64_t>(paddedLength)) {
        text = "";
        return false;
    }
    std::string decoded;
    decoded.reserve(paddedLength);
    const std::uint64_t end = 16 + 2 * static_cast<std::uint64_t>(paddedLength);
    for (std::uint64_t position = 16; position < end; position += 8) {
        std::uint32_t word = 0;
        if (!ReadField(source, position, word)) {
            text = "";
            return false;
        }
        decoded.push_back(static_cast<char>(word >> 24));
        decoded.push_back(static_cast<char>(word >> 16));
        decoded.push_back(static_cast<char>(word >> 8));
        decoded.push_back(static_cast<char>(word));
    }
    std::uint32_t checksum = 0;
    if (!ReadField(source, end, checksum)) {
        text = "";
        return false;
    }
    // The stored length cuts off the padding blanks, but the checksum below still covers them.
    text = decoded.substr(0, length).c_str();
    return checksum == Checksum(length, paddedLength, decoded);
}
