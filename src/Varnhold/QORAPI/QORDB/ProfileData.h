// The profile block that the account requests carry: the player's birth date, newsletter
// subscriptions and an optional custom action.
//
//   block   u16 record count, then the records: u16 type, u16 body length L, L bytes of body
//   type 1  newsletter: u16 id, and u8 subscribed (0 or 1) in blocks written with flags
//   type 2  custom action: u16 id, then its data (written only when the id is not 0)
//   type 3  birth date: u8 month, u8 day, u16 year (always written, last)
//
// A newsletter record without the flag byte (a block written without flags) reads as not
// subscribed. A received block is outside input: every record is read within its own length, records of an
// unknown type are skipped by it, and a block that ends early stops the reading quietly with what
// was read so far kept.
#pragma once

#include <cstdint>
#include <map>

#include "ByteBuffer.h"
#include "ReadBuffer.h"
#include "RefCount.h"
#include "WriteBuffer.h"

namespace QORAPI {

class ProfileData : public RefCount
{
public:
    enum RecordType : uint16_t
    {
        Record_Newsletter = 1,
        Record_CustomAction = 2,
        Record_BirthDate = 3,
    };

    void AddNewsletterSub(unsigned short id, bool subscribed) { mNewsletters[id] = subscribed; }
    // False for a newsletter that is not in the map (which stays as it is).
    bool GetNewsletterSub(unsigned short id) const;
    void ClearNewsletterSub(unsigned short id) { mNewsletters.erase(id); }
    void ClearNewsletterSubs() { mNewsletters.clear(); }
    const std::map<uint16_t, bool>& GetNewsletterSubs() const { return mNewsletters; }

    void SetBirthDate(unsigned char month, unsigned char day, unsigned short year);
    // Month in bits 0 to 7, day in bits 8 to 15, year in bits 16 to 31.
    uint32_t GetBirthDate() const;

    void SetCustomAction(unsigned short id, const ByteBuffer* data);
    void ClearCustomAction();
    uint16_t GetCustomActionId() const { return mCustomActionId; }
    const ConstSmartPtr<ByteBuffer>& GetCustomActionData() const { return mCustomActionData; }

    // Appends the block: newsletters by ascending id, the custom action, the birth date.
    void PackRequestData(WriteBuffer& out, bool withFlags) const;
    // Reads a block into this profile.
    void UnpackGetData(ReadBuffer& in);

private:
    // One record's body; throws when the body is too short for its fields.
    void ReadRecord(uint16_t type, ReadBuffer& body);

    uint8_t mBirthMonth = 0;
    uint8_t mBirthDay = 0;
    uint16_t mBirthYear = 0;
    std::map<uint16_t, bool> mNewsletters;
    uint16_t mCustomActionId = 0;
    ConstSmartPtr<ByteBuffer> mCustomActionData;
};

} // namespace QORAPI
