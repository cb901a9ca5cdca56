// Writes archive files byte by byte for tests, independently of FSArchive: members with their
// bytes (or forged ranges), tags, and a chosen header.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Builds an archive image in memory from members and tags, so that a test controls each byte. A
// caller fills the public fields or calls Member, and Bytes then lays out header, FAT, tags and
// member data. A forged member puts its own range in the FAT, while its bytes still take their
// normal place in the data.
struct FSArchiveTestMember
{
    std::string mName;
    std::vector<unsigned char> mBytes;
    // When set, these replace the computed offsets in the FAT.
    bool mForged = false;
    std::int32_t mStart = 0;
    std::int32_t mEnd = 0;
    std::int32_t mLength = 0;
};

struct FSArchiveTestWriter
{
    std::uint32_t mMagic = 0x6B786172;
    std::uint32_t mVersion = 1;
    std::uint32_t mReserved = 0;
    std::vector<FSArchiveTestMember> mMembers; // written in this order
    std::vector<std::pair<std::string, std::string>> mTags;

    void Member(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        FSArchiveTestMember member;
        member.mName = name;
        member.mBytes = bytes;
        mMembers.push_back(member);
    }

    static void U32(std::vector<unsigned char>& out, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    }

    // The stored length includes the closing zero, so "ab" takes 7 bytes: the number 3, two
    // letters and the zero.
    static void Text(std::vector<unsigned char>& out, const std::string& text)
    {
        U32(out, static_cast<std::uint32_t>(text.size() + 1));
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }

    std::vector<unsigned char> Bytes() const
    {
        // Sizes are summed first because the FAT holds absolute offsets to data behind it. The 17
        // is 4 for the name length, 1 for its zero and 12 for three numbers.
        std::uint32_t fatSize = 0;
        for (const FSArchiveTestMember& m : mMembers) {
            fatSize += static_cast<std::uint32_t>(m.mName.size() + 17);
        }
        std::uint32_t tagSize = 0;
        for (const auto& [key, value] : mTags) {
            tagSize += static_cast<std::uint32_t>(key.size() + value.size() + 10);
        }
        std::vector<unsigned char> out;
        U32(out, mMagic);
        U32(out, mVersion);
        U32(out, mReserved);
        U32(out, fatSize);
        // The 20 is four header words plus the tag count. One member "a" of 3 bytes without tags
        // gives fatSize 18, start 38 and inclusive end 40.
        std::uint32_t offset = 20 + fatSize + tagSize;
        for (const FSArchiveTestMember& m : mMembers) {
            Text(out, m.mName);
            const std::uint32_t length = static_cast<std::uint32_t>(m.mBytes.size());
            U32(out, m.mForged ? static_cast<std::uint32_t>(m.mStart) : offset);
            // An empty member ends at its own start, since offset - 1 would lie before it.
            U32(out, m.mForged ? static_cast<std::uint32_t>(m.mEnd)
                               : (length == 0 ? offset : offset + length - 1));
            U32(out, m.mForged ? static_cast<std::uint32_t>(m.mLength) : length);
            offset += length;
        }
        U32(out, static_cast<std::uint32_t>(mTags.size()));
        for (const auto& [key, value] : mTags) {
            Text(out, key);
            Text(out, value);
        }
        for (const FSArchiveTestMember& m : mMembers) {
            out.insert(out.end(), m.mBytes.begin(), m.mBytes.end());
        }
        return out;
    }
};
