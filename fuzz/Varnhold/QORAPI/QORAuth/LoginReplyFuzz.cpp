// The login's replies on any bytes of a server: the first input byte picks what the login waits
// for (even: the public key reply, 2; odd: the challenge or the login reply, 4 and 6, under a
// fixed session key), the rest is the reply. Unreadable replies end the attempt with a status or
// the reader's exception, never a crash, and nothing unsigned is taken: without a verifier key no
// reply gives peer data.
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "GetCertOp.h"
#include "QORAuthFuzzSupport.h"

using namespace QORAPI;
using namespace QORAuthFuzz;

namespace {

class Login : public GetCertOp
{
public:
    explicit Login(AuthContext* context) : GetCertOp(context) {}
    QORStatus Read(int state, const uint8_t* data, size_t size)
    {
        Reset();
        mState = state;
        const uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        mSessionKey.SetKey(key, 8);
        mReply = new ByteBuffer(data, size);
        return CheckResponse();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    static const std::string secrets =
        "/tmp/vh-login-reply-fuzz-" + std::to_string(getpid()) + ".ks";
    SmartPtr<AuthContext> context(new AuthContext(L"user", L"community", L"password"));
    context->SetLoginSecretFile(GamePath(secrets));
    SmartPtr<Login> login(new Login(context.get()));
    try {
        const QORStatus status = login->Read((data[0] & 1) != 0 ? 2 : 1, data + 1, size - 1);
        Check(status != QS_Success);
    } catch (const ReadBufferException&) {
    }
    Check(!context->GetPeerData()->IsValid());
    return 0;
}
