// The authentication server's signed blocks on any bytes: the first input byte picks the kind
// (first- or second-generation certificate, or the verifier key block). Unreadable bytes give an
// invalid block, never a crash; a valid block's signed part lies inside its bytes with a
// signature after it, and the readers of a valid block answer.
#include <cstdlib>

#include "AuthCertificate.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckSigned(const AuthBase& block, size_t length)
{
    Check(!block.IsValid() || block.GetSignedLength() < length);
    Check(!block.IsValid() || block.GetSignedLength() >= 10);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    const uint8_t* const body = data + 1;
    const unsigned long length = static_cast<unsigned long>(size - 1);
    switch (data[0] % 3) {
    case 0: {
        SmartPtr<AuthCertificate> certificate(new AuthCertificate(body, length));
        CheckSigned(*certificate, length);
        Check(!certificate->IsValid() || certificate->GetPubKey().IsPublic());
        certificate->VerifyPermissions(0, 0, 0);
        break;
    }
    case 1: {
        SmartPtr<Auth2Certificate> certificate(new Auth2Certificate(body, length));
        CheckSigned(*certificate, length);
        certificate->VerifyPermissions(0, certificate->GetFirstCommunity(), 1);
        certificate->GetFirstNickname();
        certificate->GetFirstUserData();
        break;
    }
    default: {
        SmartPtr<AuthPubKeyBlock> block(new AuthPubKeyBlock(body, length));
        CheckSigned(*block, length);
        Check(!block->IsValid() || !block->GetKeys().empty());
        SmartPtr<AuthPeerData> peer(new AuthPeerData(block.get()));
        Check(!peer->IsValid());
        break;
    }
    }
    return 0;
}
