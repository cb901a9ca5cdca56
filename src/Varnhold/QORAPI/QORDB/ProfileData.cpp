#include "ProfileData.h"

namespace QORAPI {

bool ProfileData::GetNewsletterSub(unsigned short id) const
{
    const auto found = mNewsletters.find(id);
    return found != mNewsletters.end() && found->second;
}

void ProfileData::SetBirthDate(unsigned char month, unsigned char day, unsigned short year)
{
    mBirthMonth = month;
    mBirthDay = day;
    mBirthYear = year;
}

uint32_t ProfileData::GetBirthDate() const
{
    return static_cast<uint32_t>(mBirthMonth) | (static_cast<uint32_t>(mBirthDay) << 8) |
           (static_cast<uint32_t>(mBirthYear) << 16);
}

void ProfileData::SetCustomAction(unsigned short id, const ByteBuffer* data)
{
    mCustomActionId = id;
    mCustomActionData = data;
}

void ProfileData::ClearCustomAction()
{
    mCustomActionId = 0;
    mCustomActionData = nullptr;
}

void ProfileData::PackRequestData(WriteBuffer& out, bool withFlags) const
{
    const uint64_t countAt = out.length();
    out.AppendShort(0);
    uint16_t count = 0;
    for (const auto& newsletter : mNewsletters) {
        out.AppendShort(Record_Newsletter);
        out.AppendShort(withFlags ? 3 : 2);
        out.AppendShort(newsletter.first);
        if (withFlags)
            out.AppendByte(newsletter.second ? 1 : 0);
        ++count;
    }
    if (mCustomActionId != 0) {
        const uint64_t length = mCustomActionData ? mCustomActionData->length() : 0;
        out.AppendShort(Record_CustomAction);
        out.AppendShort(static_cast<uint16_t>(length + 2));
        out.AppendShort(mCustomActionId);
        if (length > 0)
            out.AppendBytes(mCustomActionData->data(), length);
        ++count;
    }
    out.AppendShort(Record_BirthDate);
    out.AppendShort(4);
    out.AppendByte(mBirthMonth);
    out.AppendByte(mBirthDay);
    out.AppendShort(mBirthYear);
    ++count;
    out.data()[countAt] = static_cast<uint8_t>(count);
    out.data()[countAt + 1] = static_cast<uint8_t>(count >> 8);
}

void ProfileData::UnpackGetData(ReadBuffer& in)
{
    try {
        const uint16_t count = static_cast<uint16_t>(in.ReadShort());
        for (uint16_t i = 0; i < count; ++i) {
            const uint16_t type = static_cast<uint16_t>(in.ReadShort());
            const uint16_t length = static_cast<uint16_t>(in.ReadShort());
            // The body is read within its own length, so that a short or unknown record never
            // moves the records after it.
            ReadBuffer body(in.ReadBytes(length), length);
            try {
                ReadRecord(type, body);
            } catch (const ReadBufferException&) {
                // A body too short for its fields: that record alone is left out.
            }
        }
    } catch (const ReadBufferException&) {
        // A block that ends early keeps what was read.
    }
}

void ProfileData::ReadRecord(uint16_t type, ReadBuffer& body)
{
    if (type == Record_Newsletter) {
        // A record of a block written without flags names the newsletter only.
        const uint16_t id = static_cast<uint16_t>(body.ReadShort());
        mNewsletters[id] = body.BytesLeft() > 0 && body.ReadByte() != 0;
    } else if (type == Record_CustomAction) {
        // The action's id is not kept: the data replaces the profile's custom action data.
        body.ReadShort();
        const uint64_t rest = body.BytesLeft();
        mCustomActionData = new ByteBuffer(body.ReadBytes(rest), rest);
    } else if (type == Record_BirthDate) {
        const uint8_t month = body.ReadByte();
        const uint8_t day = body.ReadByte();
        const uint16_t year = static_cast<uint16_t>(body.ReadShort());
        SetBirthDate(month, day, year);
    }
    // Any other type is skipped by its length.
}

} // namespace QORAPI
