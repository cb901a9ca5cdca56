// The profile block on any bytes, then the get-account reply's reader on them: a block read
// packs again to a block that reads back to the same profile (newsletters, birth date and custom
// action data), whatever the input held.
#include <cstdlib>
#include <vector>

#include "AccountOps.h"
#include "ProfileData.h"

using namespace QORAPI;

namespace {

class AccountReply : public GetAccountOp
{
public:
    AccountReply() : GetAccountOp(nullptr, nullptr) {}
    QORStatus Part(const uint8_t* data, size_t size)
    {
        mSubType = 6;
        mReply = new ByteBuffer(data, size);
        return CheckResponse();
    }
};

std::vector<uint8_t> Packed(const ProfileData& profile)
{
    WriteBuffer out;
    profile.PackRequestData(out, true);
    return std::vector<uint8_t>(out.data(), out.data() + out.length());
}

bool SameData(const ConstSmartPtr<ByteBuffer>& a, const ConstSmartPtr<ByteBuffer>& b)
{
    const uint64_t lengthA = a ? a->length() : 0;
    const uint64_t lengthB = b ? b->length() : 0;
    if (lengthA != lengthB)
        return false;
    for (uint64_t i = 0; i < lengthA; ++i)
        if (a->data()[i] != b->data()[i])
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    SmartPtr<ProfileData> profile(new ProfileData);
    ReadBuffer in(data, size);
    profile->UnpackGetData(in);
    // The custom action's id is not kept on reading; give it one so that its data is packed.
    if (profile->GetCustomActionData())
        profile->SetCustomAction(1, profile->GetCustomActionData().get());
    const std::vector<uint8_t> packed = Packed(*profile);
    SmartPtr<ProfileData> again(new ProfileData);
    ReadBuffer back(packed.data(), packed.size());
    again->UnpackGetData(back);
    if (again->GetNewsletterSubs() != profile->GetNewsletterSubs() ||
        again->GetBirthDate() != profile->GetBirthDate() ||
        !SameData(again->GetCustomActionData(), profile->GetCustomActionData()))
        std::abort();

    SmartPtr<AccountReply> reply(new AccountReply);
    try {
        reply->Part(data, size);
    } catch (const ReadBufferException&) {
    }
    return 0;
}
