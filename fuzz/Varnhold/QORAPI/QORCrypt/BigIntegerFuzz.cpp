// Big integers read from any bytes: the first byte picks the byte form or the decimal text. A
// value read from bytes writes back its minimal bytes (with a 0x00 before a top bit) and reads
// back equal; a value read from text writes the digits it took without leading zeros. The two
// halves of the input then divide: quotient times divisor plus remainder is the dividend.
#include <cctype>
#include <cstdlib>
#include <string>

#include "BigInteger.h"

namespace {

void CheckDivision(const QORAPI::BigInteger& a, const QORAPI::BigInteger& b)
{
    if (b.isZero())
        return;
    QORAPI::BigInteger remainder;
    const QORAPI::BigInteger quotient = a.divrem(b, remainder);
    if (!quotient.mul(b).add(remainder).equals(a))
        std::abort();
    const QORAPI::BigInteger reduced = a.mod(b);
    if (reduced.isNegative() || !(reduced < b))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 65536)
        return 0;
    const uint8_t* const body = data + 1;
    const size_t length = size - 1;
    if ((data[0] & 1) == 0) {
        const QORAPI::ByteString bytes(body, body + length);
        const QORAPI::BigInteger value(bytes);
        QORAPI::ByteString out;
        const int count = value.toBinary(out);
        if (count != value.byteLength() || QORAPI::BigInteger(out).cmp(value) != 0)
            std::abort();
        if (out.size() > 1 && out[0] == 0 && (out[1] & 0x80) == 0)
            std::abort();
        const size_t half = length / 2;
        CheckDivision(QORAPI::BigInteger(QORAPI::ByteString(body, body + half)),
                      QORAPI::BigInteger(QORAPI::ByteString(body + half, body + length)));
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(body), length);
    const QORAPI::BigInteger value(text);
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    size_t end = start;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    std::string digits = text.substr(start, end - start);
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.empty())
        digits = "0";
    if (value.toString() != digits)
        std::abort();
    return 0;
}
