// Little-endian, unaligned reading and writing of message bodies. The reader never steps past the
// bytes it was given: a read beyond them marks it failed and yields zeros, so a decoder checks
// IsGood() once at its end instead of after every field.
#pragma once

#include <cstdint>
#include <cstring>

#include "UWideString.h"

// Longest text a message carries, in bytes without the two terminating zeros; longer texts are
// cut when a message is made and refused when one arrives.
constexpr unsigned long kNEMessageTextCap = 255;

class NEWireWriter
{
public:
    explicit NEWireWriter(unsigned char* at) : mAt(at), mStart(at) {}

    void U8(uint8_t value) { *mAt++ = value; }
    void U16(uint16_t value)
    {
        U8(static_cast<uint8_t>(value));
        U8(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value)
    {
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }
    void Bytes(const unsigned char* bytes, unsigned long count)
    {
        if (count != 0) {
            std::memcpy(mAt, bytes, count);
        }
        mAt += count;
    }
    void Text(const UWideString& text)
    {
        text.Export(mAt);
        mAt += text.GetExportSize();
    }
    unsigned char* Position() const { return mAt; }
    unsigned long Written() const { return static_cast<unsigned long>(mAt - mStart); }

private:
    unsigned char* mAt;
    unsigned char* mStart;
};

class NEWireReader
{
public:
    NEWireReader(const unsigned char* at, unsigned long available)
        : mAt(at), mLeft(at != nullptr ? available : 0), mGood(at != nullptr)
    {}

    uint8_t U8()
    {
        if (!Take(1)) {
            return 0;
        }
        return mAt[-1];
    }
    uint16_t U16()
    {
        const uint16_t low = U8();
        return static_cast<uint16_t>(low | (static_cast<uint16_t>(U8()) << 8));
    }
    uint32_t U32()
    {
        const uint32_t low = U16();
        return low | (static_cast<uint32_t>(U16()) << 16);
    }
    void Bytes(unsigned char* out, unsigned long count)
    {
        if (Take(count)) {
            std::memcpy(out, mAt - count, count);
        } else {
            std::memset(out, 0, count);
        }
    }
    // A text in the network form. Refused (the reader fails) when its count is below 2, runs past
    // the bytes, exceeds the cap, or the bytes are not the text followed by exactly two zeros, so
    // that the text exports again to the very bytes it came from.
    void Text(UWideString& text)
    {
        text = "";
        if (!mGood) {
            return;
        }
        unsigned int consumed = 0;
        if (mLeft < 6 || text.Import(mAt, mLeft, consumed) != keseOK ||
            consumed > kNEMessageTextCap + 6 || text.GetExportSize() != consumed) {
            text = "";
            mGood = false;
            return;
        }
        mAt += consumed;
        mLeft -= consumed;
    }
    void Fail() { mGood = false; }
    bool IsGood() const { return mGood; }
    const unsigned char* Position() const { return mAt; }
    unsigned long Left() const { return mLeft; }
    void Skip(unsigned long count) { Take(count); }

private:
    bool Take(unsigned long count)
    {
        if (!mGood || count > mLeft) {
            mGood = false;
            return false;
        }
        mAt += count;
        mLeft -= count;
        return true;
    }

    const unsigned char* mAt;
    unsigned long mLeft;
    bool mGood;
};

// Cuts a text to the cap of message texts, at a character boundary.
void NECapText(UWideString& text);

// One description of a body for all three uses: measuring its size, writing it and reading it.
class NEWireCoder
{
public:
    enum Mode
    {
        kMeasure,
        kWrite,
        kRead
    };

    static NEWireCoder Measure() { return NEWireCoder(kMeasure, nullptr, nullptr, 0); }
    static NEWireCoder Write(unsigned char* at) { return NEWireCoder(kWrite, at, nullptr, 0); }
    static NEWireCoder Read(const unsigned char* at, unsigned long available)
    {
        return NEWireCoder(kRead, nullptr, at, available);
    }

    Mode GetMode() const { return mMode; }
    bool IsReading() const { return mMode == kRead; }
    bool IsGood() const { return mMode != kRead || mReader.IsGood(); }
    // Bytes measured, written or read so far.
    unsigned long Count() const { return mCount; }

    void U8(uint8_t& value)
    {
        Field(
            value, 1, [&] { mWriter.U8(value); }, [&] { value = mReader.U8(); });
    }
    void U16(uint16_t& value)
    {
        Field(
            value, 2, [&] { mWriter.U16(value); }, [&] { value = mReader.U16(); });
    }
    void U32(uint32_t& value)
    {
        Field(
            value, 4, [&] { mWriter.U32(value); }, [&] { value = mReader.U32(); });
    }
    void Bytes(unsigned char* bytes, unsigned long count);
    // Writes a text cut to the cap; reads one refused past it.
    void Text(UWideString& text);
    // Moves the position by bytes handled elsewhere.
    void Advance(unsigned long count);
    NEWireReader& Reader() { return mReader; }
    unsigned char* WritePosition() const { return mWriter.Position(); }

private:
    NEWireCoder(Mode mode, unsigned char* out, const unsigned char* in, unsigned long available)
        : mMode(mode), mWriter(out), mReader(in, available), mCount(0)
    {}
    template <class T, class W, class R>
    void Field(T&, unsigned long size, W write, R read)
    {
        if (mMode == kWrite) {
            write();
        } else if (mMode == kRead) {
            read();
        }
        mCount += size;
    }

    Mode mMode;
    NEWireWriter mWriter;
    NEWireReader mReader;
    unsigned long mCount;
};
