// Peer data for the handshake tests, made in this process: the committed pair signs a key block
// that holds a service key, and the service key signs the certificates (both generations) of
// users and servers with keys of their own in the pair's group.
#pragma once

#include <cstdint>
#include <string>

#include "AuthCertificate.h"
#include "QORCrypt/QORCryptTestSupport.h"
#include "WriteBuffer.h"

namespace QORTest {

struct PeerAuthKeys
{
    PeerAuthKeys()
    {
        const QORAPI::ByteString pair = QORCryptTest::PrivateKeyBytes();
        mPair.SetPrivateKey(pair.data(), static_cast<int>(pair.size()));
        const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> service = mPair.MakeKeyInGroup();
        mService.SetPrivateKey(service->data(), static_cast<int>(service->length()));
        const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> stranger = mPair.MakeKeyInGroup();
        mStranger.SetPrivateKey(stranger->data(), static_cast<int>(stranger->length()));
        QORAPI::WriteBuffer block;
        Header(block, 2, QORAPI::AuthBase::Now() + 86400);
        block.AppendShort(1);
        block.AppendShort(1);
        block.AppendBuffer(mService.GetRawPublicKey(), 2);
        const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> bytes = Sign(block, mPair);
        mBlock = new QORAPI::AuthPubKeyBlock(bytes->data(), bytes->length());
    }

    static void Header(QORAPI::WriteBuffer& out, uint16_t type, int64_t expiry)
    {
        out.AppendShort(type);
        out.AppendLong(static_cast<uint32_t>(QORAPI::AuthBase::Now() - 60));
        out.AppendLong(static_cast<uint32_t>(expiry));
    }
    static QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> Sign(QORAPI::WriteBuffer& out,
                                                          const QORAPI::ElGamal& key)
    {
        const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> signature =
            key.Sign(out.data(), static_cast<int>(out.length()));
        out.AppendBytes(signature->data(), signature->length());
        return out.ToByteBuffer();
    }

    // Peer data of a user (or server) with its own key; the certificates expire after the given
    // seconds (negative: already expired) and are signed by the service key unless a signer is
    // given.
    QORAPI::SmartPtr<QORAPI::AuthPeerData> Peer(int32_t userId, uint16_t trust,
                                                int64_t lifetime = 3600,
                                                const QORAPI::ElGamal* signer = nullptr,
                                                long clockOffset = 0) const
    {
        const QORAPI::ElGamal& by = signer != nullptr ? *signer : mService;
        const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> own = mPair.MakeKeyInGroup();
        QORAPI::ElGamal key;
        key.SetPrivateKey(own->data(), static_cast<int>(own->length()));
        const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> pub = key.GetRawPublicKey();
        const int64_t expiry = QORAPI::AuthBase::Now() + lifetime;

        QORAPI::WriteBuffer first;
        Header(first, 1, expiry);
        first.AppendLong(static_cast<uint32_t>(userId));
        first.AppendLong(1);
        first.AppendShort(trust);
        first.AppendBuffer(pub, 2);
        const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> firstBytes = Sign(first, by);

        QORAPI::WriteBuffer identity;
        identity.AppendLong(static_cast<uint32_t>(userId));
        identity.AppendBuffer(pub, 2);
        identity.AppendWString(L"peer" + std::to_wstring(userId), 2);
        identity.AppendByte(1);
        identity.AppendLong(1);
        identity.AppendShort(trust);
        QORAPI::WriteBuffer second;
        Header(second, 3, expiry);
        second.AppendShort(1);
        second.AppendShort(0);
        second.AppendShort(static_cast<uint16_t>(identity.length()));
        second.AppendBytes(identity.data(), identity.length());
        const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> secondBytes = Sign(second, by);

        QORAPI::ConstSmartPtr<QORAPI::AuthCertificate> certificate(
            new QORAPI::AuthCertificate(firstBytes->data(), firstBytes->length()));
        QORAPI::ConstSmartPtr<QORAPI::Auth2Certificate> certificate2(
            new QORAPI::Auth2Certificate(secondBytes->data(), secondBytes->length()));
        return new QORAPI::AuthPeerData(certificate.get(), mBlock.get(), key, clockOffset,
                                        certificate2.get());
    }

    QORAPI::ElGamal mPair;
    QORAPI::ElGamal mService;
    QORAPI::ElGamal mStranger;
    QORAPI::ConstSmartPtr<QORAPI::AuthPubKeyBlock> mBlock;
};

inline const PeerAuthKeys& ThePeerAuthKeys()
{
    static const PeerAuthKeys keys;
    return keys;
}

} // namespace QORTest
