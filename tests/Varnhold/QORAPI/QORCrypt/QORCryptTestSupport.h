// Helpers of the cryptography tests: hexadecimal byte strings, the committed test key pair, and
// the python3 cross-checks run beside the tests.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "BigInteger.h"
#include "ByteBuffer.h"
#include "ByteString.h"
#include "VHTestPaths.h"

namespace QORCryptTest {

inline QORAPI::ByteString FromHex(const std::string& hex)
{
    QORAPI::ByteString out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string ToHex(const uint8_t* bytes, size_t length)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 15]);
    }
    return out;
}

inline std::string ToHex(const QORAPI::ByteString& bytes)
{
    return ToHex(bytes.data(), bytes.size());
}

inline std::string ToHex(const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer>& buffer)
{
    return ToHex(buffer->data(), buffer->length());
}

inline QORAPI::ByteString ToBytes(const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer>& buffer)
{
    return QORAPI::ByteString(buffer->data(), buffer->data() + buffer->length());
}

// A signed value in hexadecimal without leading zeros ("0", "-1f").
inline std::string SignedHex(const QORAPI::BigInteger& value)
{
    if (value.isZero())
        return "0";
    QORAPI::ByteString bytes;
    value.toBinary(bytes);
    std::string hex = ToHex(bytes);
    hex.erase(0, hex.find_first_not_of('0'));
    return (value.isNegative() ? "-" : "") + hex;
}

inline std::string KeyPath(const char* name)
{
    return std::string(VH_SOURCE_DIR) + "/tools/vhlobbyserver/keys/" + name;
}

inline QORAPI::ByteString ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return QORAPI::ByteString(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline QORAPI::ByteString PublicKeyBytes()
{
    return ReadFile(KeyPath("test_public.der"));
}
inline QORAPI::ByteString PrivateKeyBytes()
{
    return ReadFile(KeyPath("test_private.der"));
}

// Runs one of the committed python3 checks on an input file and returns its output; a file name
// of this process's own keeps parallel test processes apart.
inline std::string RunPythonCheck(const char* script, const std::string& argument,
                                  const std::string& input)
{
    const std::string stem = "qorcrypt-" + std::to_string(getpid());
    const std::string inputPath = stem + ".in";
    const std::string outputPath = stem + ".out";
    {
        std::ofstream out(inputPath);
        out << input;
    }
    const std::string command = "python3 '" + std::string(VH_SOURCE_DIR) +
                                "/tests/Varnhold/QORAPI/QORCrypt/" + script + "' " + argument +
                                " '" + inputPath + "' > '" + outputPath + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(outputPath);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(inputPath.c_str());
    std::remove(outputPath.c_str());
    return status == 0 ? output : "python3 failed: " + command;
}

} // namespace QORCryptTest
