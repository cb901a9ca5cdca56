// Message fields read from any bytes, as the protocol code reads them: strings, wide strings,
// nested buffers and frames with every length-field size. A read either succeeds inside the
// buffer or throws the buffer's exception with the position unchanged; what is read and written
// back gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ReadBuffer.h"
#include "WriteBuffer.h"

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the order of the field kinds.
    const uint8_t plan = data[0];
    ReadBuffer reader(data + 1, size - 1);
    WriteBuffer echo;
    int step = 0;
    while (reader.BytesLeft() > 0 && step < 4096) {
        const uint64_t before = reader.pos();
        const int kind = (plan + step++) % 6;
        const uint8_t fieldSize = static_cast<uint8_t>(1u << ((plan >> 4) % 3));
        try {
            switch (kind) {
            case 0: {
                std::string text;
                reader.ReadString(text, fieldSize);
                echo.AppendString(text, fieldSize);
                break;
            }
            case 1: {
                std::wstring text;
                reader.ReadWString(text, fieldSize);
                // Pairs combine and lone surrogates stay, so writing back gives the same units.
                WriteBuffer units;
                units.AppendWString(text, fieldSize);
                if (units.length() != reader.pos() - before ||
                    std::memcmp(units.data(), reader.data() + before, units.length()) != 0)
                    std::abort();
                echo.AppendWString(text, fieldSize);
                break;
            }
            case 2: {
                const ConstSmartPtr<ByteBuffer> inner = reader.ReadBuf(fieldSize);
                echo.AppendBuffer(inner, fieldSize);
                break;
            }
            case 3: echo.AppendLong(reader.ReadLong()); break;
            case 4: echo.AppendShort(static_cast<uint16_t>(reader.ReadShort())); break;
            default: echo.AppendByte(reader.ReadByte()); break;
            }
        } catch (const ReadBufferException& e) {
            if (std::strcmp(e.what(), "Attempt to read past end of buffer.") != 0)
                std::abort();
            // A length field may have been read before the data ran out; nothing beyond.
            if (reader.pos() > before + fieldSize)
                std::abort();
            break;
        }
        if (reader.pos() > reader.length())
            std::abort();
    }
    // What was read, written back, is the bytes read.
    if (echo.length() > reader.pos() ||
        (echo.length() != 0 && std::memcmp(echo.data(), data + 1, echo.length()) != 0))
        std::abort();

    // The read bytes as a frame of each length-field size, read back through its prefix.
    for (const uint8_t l : {uint8_t{1}, uint8_t{2}, uint8_t{4}}) {
        WriteBuffer frame(l, true);
        const uint64_t body = l == 1 ? (size - 1 < 200 ? size - 1 : 200) : size - 1;
        frame.AppendBytes(data + 1, body);
        const ConstSmartPtr<ByteBuffer> bytes = frame.ToByteBuffer();
        ReadBuffer back(*bytes);
        uint64_t value = back.ReadLength(l);
        uint64_t prefix = l;
        if (l == 2 && value == 0xFFFF) {
            value = back.ReadLong();
            prefix = 4;
        }
        if (value != body + prefix || back.BytesLeft() != body ||
            (body != 0 && std::memcmp(back.ReadBytes(body), data + 1, body) != 0))
            std::abort();
    }
    return 0;
}
