// Helpers of the routing tests: message bodies written from field lists (the wire's field tables
// as data, so that an expectation reads like its table), a connection with no socket whose
// messages the test hands to MsgCallback, and a completion that keeps every op it is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QORCommon/QORTestSupport.h"
#include "RoutingConnection.h"

namespace QORTest {

typedef std::vector<uint8_t> Wire;

// One wire field: an integer of 1, 2 or 4 bytes, a wide string with a 1- or 2-byte count of
// UTF-16 units, a narrow string with a 1-byte count, a buffer with a 2-byte count, raw bytes.
struct Field
{
    enum Kind
    {
        Int,
        Wide,
        Narrow,
        Buffer,
        Raw,
    };
    Kind mKind = Int;
    int mWidth = 1;
    uint64_t mValue = 0;
    std::wstring mWide;
    Wire mBytes;
};

inline Field U8(uint64_t value) { return Field{Field::Int, 1, value, {}, {}}; }
inline Field U16(uint64_t value) { return Field{Field::Int, 2, value, {}, {}}; }
inline Field U32(uint64_t value) { return Field{Field::Int, 4, value, {}, {}}; }
inline Field W1(const std::wstring& text) { return Field{Field::Wide, 1, 0, text, {}}; }
inline Field W2(const std::wstring& text) { return Field{Field::Wide, 2, 0, text, {}}; }
inline Field N1(const std::string& text)
{
    return Field{Field::Narrow, 1, 0, {}, Wire(text.begin(), text.end())};
}
inline Field B2(const Wire& bytes) { return Field{Field::Buffer, 2, 0, {}, bytes}; }
inline Field Raw(const Wire& bytes) { return Field{Field::Raw, 0, 0, {}, bytes}; }

inline void PutInt(Wire& out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A routing body: the header 3, 7 (or the service given), type, then the fields.
inline Wire Body(uint8_t type, const std::vector<Field>& fields, uint8_t service = 7)
{
    Wire out{3, service, type};
    for (const Field& field : fields) {
        switch (field.mKind) {
        case Field::Int: PutInt(out, field.mValue, field.mWidth); break;
        case Field::Wide:
            PutInt(out, field.mWide.size(), field.mWidth);
            for (const wchar_t unit : field.mWide)
                PutInt(out, static_cast<uint64_t>(unit), 2);
            break;
        case Field::Narrow:
        case Field::Buffer:
            PutInt(out, field.mBytes.size(), field.mWidth);
            out.insert(out.end(), field.mBytes.begin(), field.mBytes.end());
            break;
        case Field::Raw: out.insert(out.end(), field.mBytes.begin(), field.mBytes.end()); break;
        }
    }
    return out;
}

// The 2-byte frame of a body (a length that counts itself).
inline Wire Framed(const Wire& body)
{
    Wire out;
    PutInt(out, body.size() + 2, 2);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Wire FromHex(const std::string& text)
{
    Wire out;
    std::string digits;
    for (const char c : text)
        if (c != ' ')
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string ToHex(const Wire& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Hands a body to the connection as the server connection would.
inline void Deliver(QORAPI::RoutingConnection& connection, const Wire& body)
{
    const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> message(
        new QORAPI::ByteBuffer(body.data(), body.size()));
    connection.MsgCallback(message.get());
}

// Keeps every op it completes, in order.
class KeepingCompletion : public QORAPI::AsyncOpCompletion
{
public:
    void Complete(QORAPI::SmartPtr<QORAPI::AsyncOp> op) override { mOps.push_back(op); }
    template <class T>
    T* Last() const
    {
        return mOps.empty() ? nullptr : dynamic_cast<T*>(mOps.back().get());
    }
    std::vector<QORAPI::SmartPtr<QORAPI::AsyncOp>> mOps;
};

} // namespace QORTest
