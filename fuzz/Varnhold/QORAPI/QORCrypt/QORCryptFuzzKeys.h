// The committed test key pair of the loopback lobby server, read once by the cryptography's fuzz
// targets (VH_LOBBY_TEST_KEYS names its folder).
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "ElGamal.h"

namespace QORCryptFuzz {

inline QORAPI::ByteString ReadKeyFile(const char* name)
{
    std::ifstream in(std::string(VH_LOBBY_TEST_KEYS) + "/" + name, std::ios::binary);
    QORAPI::ByteString bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    if (bytes.empty())
        std::abort();
    return bytes;
}

// The pair's private half (which also holds the public one).
inline const QORAPI::ElGamal& TestKey()
{
    static const QORAPI::ElGamal key = [] {
        const QORAPI::ByteString bytes = ReadKeyFile("test_private.der");
        QORAPI::ElGamal loaded;
        if (!loaded.SetPrivateKey(bytes.data(), static_cast<int>(bytes.size())))
            std::abort();
        return loaded;
    }();
    return key;
}

} // namespace QORCryptFuzz
