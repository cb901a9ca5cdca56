/*
 * Wraps a libcrypto digest context in two classes over four shared helpers, which turn a failed
 * libcrypto call into std::bad_alloc. Each object owns one context from construction to
 * destruction, already started for MD5, so input can follow at once. The classes part ways after a
 * digest: MD5Digest restarts its context, while MD5 stays finished and ignores updates until
 * Reset.
 */
#include "MD5Digest.h"

#include <new>

#include <openssl/evp.h>

namespace QORAPI {

namespace {

EVP_MD_CTX* NewMD5Context()
{
    EVP_MD_CTX* const context = EVP_MD_CTX_new();
    if (context == nullptr || EVP_DigestInit_ex(context, EVP_md5(), nullptr) != 1) {
        // EVP_MD_CTX_free accepts null, so a failed allocation and a failed start share this path.
        EVP_MD_CTX_free(context);
        throw std::bad_alloc();
    }
    return context;
}

void Restart(EVP_MD_CTX* context)
{
    if (EVP_DigestInit_ex(context, EVP_md5(), nullptr) != 1)
        throw std::bad_alloc();
}

void Feed(EVP_MD_CTX* context, const void* data, unsigned long length)
{
    if (length != 0 && EVP_DigestUpdate(context, data, length) != 1)
        throw std::bad_alloc();
}

void Finish(EVP_MD_CTX* context, uint8_t* out)
{
    unsigned int written = 0;
    if (EVP_DigestFinal_ex(context, out, &written) != 1 || written != MD5Digest::kDigestLength)
        throw std::bad_alloc();
}

} // namespace

MD5Digest::MD5Digest() : mContext(NewMD5Context()) {}

MD5Digest::MD5Digest(const MD5Digest& other) : mContext(NewMD5Context())
{
    if (EVP_MD_CTX_copy_ex(mContext, other.mContext) != 1) {
        // The destructor does not run for an object whose constructor throws, so the new context
        // must be freed here.
        EVP_MD_CTX_free(mContext);
        throw std::bad_alloc();
    }
}

MD5Digest& MD5Digest::operator=(const MD5Digest& other)
{
    if (this != &other && EVP_MD_CTX_copy_ex(mContext, other.mContext) != 1)
        throw std::bad_alloc();
    return *this;
}

MD5Digest::~MD5Digest()
{
    EVP_MD_CTX_free(mContext);
}

void MD5Digest::reset()
{
    Restart(mContext);
}

void MD5Digest::update(const void* data, unsigned long length)
{
    Feed(mContext, data, length);
}

void MD5Digest::update(const ByteString& bytes)
{
    Feed(mContext, bytes.data(), bytes.size());
}

ByteString MD5Digest::digest()
{
    ByteString out(kDigestLength);
    Finish(mContext, out.data());
    // A finalised context needs a fresh start before it can take input again.
    Restart(mContext);
    return out;
}

ByteString MD5Digest::digest(const ByteString& bytes)
{
    update(bytes);
    return digest();
}

MD5::MD5() : mContext(NewMD5Context()) {}

MD5::~MD5()
{
    EVP_MD_CTX_free(mContext);
}

void MD5::Reset()
{
    Restart(mContext);
    mFinished = false;
}

void MD5::Update(const void* data, unsigned long length)
{
    // A finished context takes no more input until it is reset.
    if (!mFinished)
        Feed(mContext, data, length);
}

void MD5::Digest(uint8_t* out)
{
    // A second Digest without Reset starts afresh and so writes the digest of empty input, not the
    // earlier result again.
    if (mFinished)
        Restart(mContext);
    Finish(mContext, out);
    mFinished = true;
}

} // namespace QORAPI
