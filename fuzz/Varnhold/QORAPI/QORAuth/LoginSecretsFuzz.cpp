// The login secret file on any bytes: the list loads whole entries only, at most the file's count,
// each of 8 bytes, and writing it back gives a file that loads to the same list.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "AuthContext.h"
#include "QORAuthFuzzSupport.h"

using namespace QORAPI;
using namespace QORAuthFuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    static const std::string path =
        "/tmp/vh-login-secrets-fuzz-" + std::to_string(getpid()) + ".ks";
    FILE* const file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    SmartPtr<AuthContext> context(new AuthContext);
    context->SetLoginSecretFile(GamePath(path));
    Check(context->LoadSecretList());
    const std::list<AuthContext::SecretData> loaded = context->GetSecrets();
    const size_t count = size > 0 ? data[0] : 0;
    Check(loaded.size() <= count && loaded.size() <= (size > 0 ? (size - 1) / 12 : 0));
    for (const AuthContext::SecretData& secret : loaded)
        Check(secret.mSecret && secret.mSecret->length() == 8);
    Check(context->SaveSecretList());
    Check(context->LoadSecretList());
    const std::list<AuthContext::SecretData> again = context->GetSecrets();
    Check(again.size() == loaded.size());
    auto b = again.begin();
    for (auto a = loaded.begin(); a != loaded.end(); ++a, ++b)
        Check(a->mTime == b->mTime && std::memcmp(a->mSecret->data(), b->mSecret->data(), 8) == 0);
    std::remove(path.c_str());
    return 0;
}
