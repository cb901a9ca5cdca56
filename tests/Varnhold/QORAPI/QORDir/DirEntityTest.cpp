#include "DirEntity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReadBuffer.h"
#include "WriteBuffer.h"

using namespace QORAPI;

namespace {

// Builds directory reply messages field by field.
struct Reply
{
    explicit Reply(uint16_t type = 3) { Header(type); }
    Reply& Header(uint16_t type)
    {
        mOut.AppendByte(5);
        mOut.AppendShort(2);
        mOut.AppendShort(type);
        return *this;
    }
    Reply& U8(uint8_t v)
    {
        mOut.AppendByte(v);
        return *this;
    }
    Reply& U16(uint16_t v)
    {
        mOut.AppendShort(v);
        return *this;
    }
    Reply& U32(uint32_t v)
    {
        mOut.AppendLong(v);
        return *this;
    }
    Reply& W(const std::wstring& text)
    {
        mOut.AppendWString(text, 2);
        return *this;
    }
    Reply& S(const std::string& text, uint8_t field)
    {
        mOut.AppendString(text, field);
        return *this;
    }
    Reply& Addr(uint16_t port, uint8_t length = 6)
    {
        const uint8_t six[6] = {
            static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port), 127, 0, 0, 1};
        mOut.AppendByte(length);
        mOut.AppendBytes(six, length);
        return *this;
    }
    // Status, sequence, flags, count: the start of a multi-entity message.
    Reply& Multi(int16_t status, uint8_t sequence, uint32_t flags, uint16_t count)
    {
        return U16(static_cast<uint16_t>(status)).U8(sequence).U32(flags).U16(count);
    }
    WriteBuffer mOut;
};

QORStatus ParseMulti(Reply& reply, DirEntityList& out, uint8_t* sequence = nullptr)
{
    return DirEntityReplyParser::ParseMultiEntityReply(reply.mOut.data(), reply.mOut.length(), out,
                                                       sequence);
}

SmartPtr<DirEntity> Named(uint8_t type, const std::wstring& path, const std::wstring& name)
{
    SmartPtr<DirEntity> entity(new DirEntity);
    entity->mType = type;
    entity->mPath = path;
    entity->mName = name;
    return entity;
}

} // namespace

TEST(DirEntityTest, AQueryAddsTheTypeBitOnlyWhereBothKindsMayCome)
{
    struct Case
    {
        uint32_t mFlags;
        int mPackFlag;
        uint32_t mSent;
        std::vector<uint8_t> mBetween;
    };
    for (const Case& c : {Case{0x6, 0, 0x16, {0, 0}}, Case{0x3, 1, 0x13, {68}},
                          Case{0x2, 0, 0x2, {0, 0}}, Case{0x5, 7, 0x5, {}}}) {
        GetEntityRequest request;
        request.mGetFlags = c.mFlags;
        request.mPath = L"/A";
        request.mDataTypes = {"zz", "ab"};
        WriteBuffer out;
        request.Pack(&out, c.mPackFlag);
        ReadBuffer reader(out.data(), out.length());
        EXPECT_EQ(reader.ReadLong(), c.mSent);
        for (const uint8_t b : c.mBetween)
            EXPECT_EQ(reader.ReadByte(), b);
        std::wstring path;
        reader.ReadWString(path, 2);
        EXPECT_EQ(path, L"/A");
        EXPECT_EQ(reader.ReadShort(), 2);
        std::string type;
        reader.ReadString(type, 1);
        EXPECT_EQ(type, "ab");
        reader.ReadString(type, 1);
        EXPECT_EQ(type, "zz");
        EXPECT_EQ(reader.BytesLeft(), 0u);
    }
}

TEST(DirEntityTest, AMultiEntityReplyReadsTheFieldsItsFlagsName)
{
    // Typed, both kinds, every field of both groups, values, pairs, data objects and lists.
    const uint32_t all = 0x10 | 0x1 | 0x2 | 0x20 | 0x40 | 0x80 | 0x100 | 0x2000 | 0x4000 | 0x8000 |
                         0x200 | 0x400 | 0x800 | 0x1000 | 0x10000 | 0x20000 | 0x40000 | 0x01000000 |
                         0x02000000 | 0x04000000;
    Reply reply;
    reply.Multi(0, 0x80, all, 2);
    reply.U8('D').W(L"/").W(L"Lobby").U8(1).W(L"The lobby");
    reply.U32(1).U32(2).U32(3).U32(4).U32(5).U32(6).U32(0xFFFFFFF9).U32(8);
    reply.U16(1).S("kind", 1).U16(2).U8(9).U8(8);
    reply.U16(1).U8(3).U16(1).U32(11).U32(12).U16(13);
    reply.U8('S').W(L"/Lobby").W(L"Auth").Addr(27900).W(L"Auth server");
    reply.U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U16(0).U16(0);
    DirEntityList entities;
    uint8_t sequence = 0;
    ASSERT_EQ(ParseMulti(reply, entities, &sequence), QS_Success);
    EXPECT_EQ(sequence, 0x80);
    ASSERT_EQ(entities.size(), 2u);
    const DirEntity& dir = *entities.front();
    EXPECT_EQ(dir.mType, kDirEntityDirectory);
    EXPECT_EQ(dir.mPath, L"/");
    EXPECT_EQ(dir.mName, L"Lobby");
    EXPECT_TRUE(dir.mDirFlag);
    EXPECT_EQ(dir.mDisplayName, L"The lobby");
    // Read as 0x100, 0x40, 0x80, 0x2000, then the pairs of 0x8000 and 0x4000.
    const int64_t values[8] = {1, 4, 2, 5, 7, 3, 6, 8};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dir.mFlagValues[i], i == 4 ? -7 : values[i]) << i;
    ASSERT_EQ(dir.mDataObjects.size(), 1u);
    EXPECT_EQ(dir.mDataObjects.front().mDataType, "kind");
    EXPECT_EQ(dir.mDataObjects.front().mData->length(), 2u);
    ASSERT_EQ(dir.mPermissions.size(), 1u);
    EXPECT_EQ(dir.mPermissions.front().mACLType, 3);
    EXPECT_EQ(dir.mPermissions.front().mThird, 13);
    const DirEntity& service = *entities.back();
    EXPECT_EQ(service.mName, L"Auth");
    EXPECT_EQ(service.GetNetAddrAsIP(), IPAddr(0x7F000001L, 27900));
}

TEST(DirEntityTest, FlagsWithoutTypesDecideWhichFieldsAreRead)
{
    struct Case
    {
        uint32_t mFlags;
        std::wstring mName;
        std::wstring mDisplay;
    };
    // Only services: the service fields. Only directories: the directory fields. Both kinds
    // without type bytes: only the common fields.
    for (const Case& c : {Case{0x2 | 0x02000000 | 0x20, L"Name", L"Shown"},
                          Case{0x1 | 0x20000 | 0x20, L"Name", L"Shown"},
                          Case{0x1 | 0x2 | 0x02000000 | 0x20000 | 0x20, L"", L"Name"}}) {
        Reply reply;
        reply.Multi(0, 0x80, c.mFlags, 1).W(L"Name");
        if (!c.mName.empty())
            reply.W(L"Shown");
        DirEntityList entities;
        ASSERT_EQ(ParseMulti(reply, entities), QS_Success) << std::hex << c.mFlags;
        ASSERT_EQ(entities.size(), 1u);
        EXPECT_EQ(entities.front()->mName, c.mName);
        EXPECT_EQ(entities.front()->mDisplayName, c.mDisplay);
    }
}

TEST(DirEntityTest, SplitRepliesStatusesHeadersAndShortMessages)
{
    DirEntityList entities;
    uint8_t sequence = 0xFF;
    struct Part
    {
        uint8_t mSequence;
        QORStatus mResult;
    };
    for (const Part& part :
         {Part{0x00, QS_ServerReq_Recv}, Part{0x01, QS_ServerReq_Recv}, Part{0x82, QS_Success}}) {
        Reply reply;
        reply.Multi(0, part.mSequence, 0x2 | 0x02000000, 1).W(L"S");
        EXPECT_EQ(ParseMulti(reply, entities, &sequence), part.mResult);
        EXPECT_EQ(sequence, part.mSequence);
    }
    EXPECT_EQ(entities.size(), 3u);

    Reply missing;
    missing.U16(static_cast<uint16_t>(-1200));
    EXPECT_EQ(ParseMulti(missing, entities), QS_DirServ_DirNotFound);
    Reply single(2);
    EXPECT_EQ(ParseMulti(single, entities), QS_ServerReq_InvalidReplyHeader);
    Reply cut;
    cut.Multi(0, 0x80, 0x2 | 0x02000000, 2).W(L"S");
    EXPECT_THROW(ParseMulti(cut, entities), ReadBufferException);
}

TEST(DirEntityTest, ASingleEntityReplyHasNoDirectoryFieldsOrPairs)
{
    Reply reply(2);
    reply.U16(0).U32(0x10 | 0x01000000 | 0x02000000 | 0x04000000 | 0x20 | 0x100 | 0x4000 | 0x10000);
    reply.U8('S').W(L"/D").W(L"Svc").Addr(80, 5).W(L"Shown").U32(42);
    SmartPtr<DirEntity> entity;
    ASSERT_EQ(DirEntityReplyParser::ParseSingleEntityReply(reply.mOut.data(), reply.mOut.length(),
                                                           entity),
              QS_Success);
    EXPECT_EQ(entity->mPath, L"/D");
    EXPECT_EQ(entity->mDisplayName, L"Shown");
    EXPECT_EQ(entity->mFlagValues[0], 42);
    // Five address bytes are not an address.
    EXPECT_FALSE(entity->GetNetAddrAsIP().IsValid());
    Reply multi(3);
    EXPECT_EQ(DirEntityReplyParser::ParseSingleEntityReply(multi.mOut.data(), multi.mOut.length(),
                                                           entity),
              QS_ServerReq_InvalidReplyHeader);
}

TEST(DirEntityTest, TheDirectoryMapGroupsEntitiesUnderTheDirectoryBeforeThem)
{
    GetEntityRequest request;
    request.mPath = L"/A";
    request.mEntities = {Named(kDirEntityDirectory, L"", L"B"), Named(kDirEntityService, L"", L"C"),
                         Named(kDirEntityService, L"/X", L"D")};
    const DirEntityMap& map = request.GetDirEntityMap();
    ASSERT_EQ(map.size(), 3u);
    EXPECT_TRUE(map.at(L"/A").empty());
    ASSERT_EQ(map.at(L"/A/B").size(), 2u);
    EXPECT_EQ(map.at(L"/A/B").back()->mName, L"C");
    EXPECT_EQ(map.at(L"/X").front()->mName, L"D");
    request.Reset();
    EXPECT_TRUE(request.mEntities.empty());
    EXPECT_TRUE(request.mDirMap.empty());
}
