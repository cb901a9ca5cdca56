// The directory's wire helpers, shared by its queries and its editing messages: a reader that
// marks a read past the end instead of throwing, and writers of little-endian numbers and wide
// texts (kept as their low bytes, the tree's names being ASCII).
#pragma once

#include <cstdint>
#include <string>

#include "LobbyServer.h"

namespace VHLobby {
namespace DirectoryWire {

class Reader
{
public:
    explicit Reader(const Bytes& bytes) : mBytes(bytes) {}
    bool Ok() const { return mOk; }
    uint32_t Number(int size)
    {
        uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return value;
    }
    uint8_t Byte()
    {
        if (mPosition >= mBytes.size()) {
            mOk = false;
            return 0;
        }
        return mBytes[mPosition++];
    }
    // A wide text with a 16-bit count of UTF-16 units, kept as its low bytes.
    std::string Wide()
    {
        const uint32_t count = Number(2);
        std::string text;
        for (uint32_t i = 0; i < count && mOk; ++i)
            text += static_cast<char>(Number(2) & 0xFF);
        return text;
    }
    // A byte count of the given size, then the bytes.
    Bytes Buffer(int size)
    {
        const uint32_t length = Number(size);
        Bytes bytes;
        for (uint32_t i = 0; i < length && mOk; ++i)
            bytes.push_back(Byte());
        return bytes;
    }
    std::string Narrow(int size)
    {
        const Bytes bytes = Buffer(size);
        return std::string(bytes.begin(), bytes.end());
    }
    bool AtEnd() const { return mPosition == mBytes.size(); }
    void SkipTypes()
    {
        const uint32_t types = Number(2);
        for (uint32_t i = 0; i < types && mOk; ++i) {
            const uint32_t length = Byte();
            for (uint32_t j = 0; j < length; ++j)
                Byte();
        }
    }

private:
    const Bytes& mBytes;
    size_t mPosition = 0;
    bool mOk = true;
};

inline void Put(Bytes& out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PutWide(Bytes& out, const std::string& text)
{
    Put(out, static_cast<uint32_t>(text.size()), 2);
    for (const char c : text)
        Put(out, static_cast<uint8_t>(c), 2);
}

} // namespace DirectoryWire
} // namespace VHLobby
