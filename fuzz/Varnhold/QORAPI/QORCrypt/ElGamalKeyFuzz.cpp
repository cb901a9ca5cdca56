// Keys of the public-key cipher read from any bytes, as public (first byte even) or private keys.
// A key that loads writes itself back in the same form, which loads again to the same bytes; a
// small key (p of at most 512 bits, q and x of at most 64 bytes) also encrypts, decrypts, signs and
// verifies a short message without failing in any way other than a null result or false.
#include <cstdlib>

#include "ElGamal.h"

namespace {

QORAPI::ByteString Bytes(const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer>& buffer)
{
    return QORAPI::ByteString(buffer->data(), buffer->data() + buffer->length());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    const bool isPrivate = (data[0] & 1) != 0;
    QORAPI::ElGamal key(data + 1, static_cast<int>(size - 1), isPrivate);
    if (!key.IsPublic() && key.IsPrivate())
        std::abort();
    if (!key.IsPublic())
        return 0;
    if (key.IsPrivate() != isPrivate)
        std::abort();
    const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> raw =
        isPrivate ? key.GetRawPrivateKey() : key.GetRawPublicKey();
    if (!raw)
        std::abort();
    QORAPI::ElGamal again(raw->data(), static_cast<int>(raw->length()), isPrivate);
    const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> rawAgain =
        isPrivate ? again.GetRawPrivateKey() : again.GetRawPublicKey();
    if (!rawAgain || Bytes(rawAgain) != Bytes(raw))
        std::abort();

    const QORAPI::ByteString publicRaw = Bytes(key.GetRawPublicKey());
    // Exponents of many bytes would make each input take seconds.
    if (key.GetBlockLength() > 64 || key.GetSignatureLength() > 128 ||
        raw->length() > publicRaw.size() + 68)
        return 0;
    const char message[] = "fuzz";
    const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> sealed = key.Encrypt(message, 4);
    if (!sealed)
        return 0;
    const size_t perBlock = static_cast<size_t>(key.GetBlockLength()) - 3;
    const size_t blocks = (4 + perBlock - 1) / perBlock;
    if (sealed->length() != 4 + 2 * static_cast<size_t>(key.GetBlockLength()) * blocks)
        std::abort();
    if (isPrivate) {
        key.Decrypt(sealed->data(), static_cast<int>(sealed->length()));
        const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> signature = key.Sign(message, 4);
        if (signature)
            key.Verify(message, 4, signature->data(), static_cast<int>(signature->length()));
    }
    return 0;
}
