// A session's decryption of any received message: the first input byte picks the session type (1
// with session id 0x1234, or 2) under a fixed key. Plain text never passes an encrypting session
// except the session-expired notice, and a type-1 session takes each sequence number once.
#include "AuthSession.h"
#include "QORAuthFuzzSupport.h"

using namespace QORAPI;
using namespace QORAuthFuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    const uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const AuthType type = (data[0] & 1) != 0 ? AuthType_EncryptCached : AuthType_Encrypt;
    AuthSession session(type, 0x1234, Blowfish(key, 8), 4);
    const ConstSmartPtr<ByteBuffer> original(new ByteBuffer(data + 1, size - 1));
    ConstSmartPtr<ByteBuffer> message = original;
    const QORStatus status = session.Decrypt(message);
    const bool marked =
        size > 1 && (data[1] == 2 || data[1] == 4 || data[1] == 6 || data[1] == 8 || data[1] == 12);
    if (status == QS_Success && !marked)
        Check(AuthSession::IsSessionExpiredNotice(*original) && message == original);
    if (status == QS_Success && marked && type == AuthType_EncryptCached) {
        ConstSmartPtr<ByteBuffer> replay = original;
        Check(session.Decrypt(replay) == QS_AuthSession_DecryptInvalidSequenceNum);
    }
    return 0;
}
