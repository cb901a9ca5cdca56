// Cipher texts and signatures of any bytes against the committed test key pair: the first byte
// picks Decrypt of the rest, BogusVerify of the rest cut into m, r and s, or Verify of a message
// with the rest as its signature. Each gives a result or a refusal; a decrypted text is shorter
// than its cipher text.
#include <cstdlib>

#include "QORCryptFuzzKeys.h"
#include "VHFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    const QORAPI::ElGamal& key = QORCryptFuzz::TestKey();
    VHFuzz::Input input(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        const QORAPI::ByteString text = input.Rest();
        const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> plain =
            key.Decrypt(text.data(), static_cast<int>(text.size()));
        if (plain && plain->length() >= text.size())
            std::abort();
        break;
    }
    case 1: {
        const QORAPI::BigInteger m(input.Bytes(input.U8()));
        const QORAPI::BigInteger r(input.Bytes(input.U16()));
        const QORAPI::BigInteger s(input.Rest());
        key.BogusVerify(m, r, s);
        break;
    }
    default: {
        const QORAPI::ByteString message = input.Bytes(input.U8());
        const QORAPI::ByteString signature = input.Rest();
        key.Verify(message.data(), static_cast<int>(message.size()), signature.data(),
                   static_cast<int>(signature.size()));
        break;
    }
    }
    return 0;
}
