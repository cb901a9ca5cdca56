// Message-mode cipher texts of any bytes: the first byte gives the key length (5 to 56), the key
// bytes follow, the rest is deciphered. An accepted text holds a count that covers all but the
// padding, and its plain text enciphers back to a text that deciphers to the same bytes.
#include <cstdlib>

#include "Blowfish.h"
#include "VHFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    VHFuzz::Input input(data, size);
    const int keyLength = 5 + input.U8() % 52;
    const QORAPI::ByteString key = input.Bytes(keyLength);
    if (static_cast<int>(key.size()) != keyLength)
        return 0;
    const QORAPI::Blowfish cipher(key.data(), keyLength);
    const QORAPI::ByteString text = input.Rest();
    const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> plain =
        cipher.Decrypt(text.data(), static_cast<int>(text.size()));
    if (!plain)
        return 0;
    if (text.size() % 8 != 0 || plain->length() + 4 > text.size() ||
        plain->length() + 12 < text.size())
        std::abort();
    const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> again =
        cipher.Encrypt(plain->data(), static_cast<int>(plain->length()));
    const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> back =
        cipher.Decrypt(again->data(), static_cast<int>(again->length()));
    if (!back || back->length() != plain->length() ||
        QORAPI::ByteString(back->data(), back->data() + back->length()) !=
            QORAPI::ByteString(plain->data(), plain->data() + plain->length()))
        std::abort();
    return 0;
}
