// The key format of the public-key cipher: the DER encoding of a SEQUENCE of INTEGERs with
// lengths below 65536. IntegerInserter writes one, IntegerExtractor reads one; a read past the end
// clears the extractor's ok flag for good.
#pragma once

#include <cstdint>

#include "BigInteger.h"
#include "ByteBuffer.h"
#include "ByteString.h"

namespace QORAPI {

class IntegerInserter
{
public:
    IntegerInserter() = default;

    // Appends one INTEGER: 0x02, its length, its toBinary bytes.
    void Insert(const BigInteger& value);
    // The whole SEQUENCE (0x30, length, content) in a new buffer.
    ConstSmartPtr<ByteBuffer> Get() const;
    // A DER length field: below 128 one byte, below 256 0x81 and one byte, else 0x82 and the low
    // 16 bits high byte first (callers keep lengths below 65536).
    static void AddLength(ByteString& out, int length);

private:
    ByteString mContent;
};

class IntegerExtractor
{
public:
    // With sequence, the leading SEQUENCE tag and length are skipped.
    IntegerExtractor(const void* data, unsigned long length, bool sequence);

    // Reads the next INTEGER; false for another tag, a length form above two bytes, or data that
    // ran out.
    bool Extract(BigInteger& value);
    // Reads length bytes as an unsigned big-endian value.
    bool Decode(int length, BigInteger& value);
    // Skips one length field; false for a field longer than two bytes or cut short.
    bool LengthDecode();
    // The next byte; 0 (and ok cleared) past the end. PeekByte does not advance.
    uint8_t GetByte();
    uint8_t PeekByte();
    bool IsOk() const { return mOk; }

private:
    ByteString mData;
    int32_t mPosition = 0;
    bool mOk = true;
};

} // namespace QORAPI
