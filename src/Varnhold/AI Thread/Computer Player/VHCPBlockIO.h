// Sequential writes and reads of a computer player's saved sections: bools as one byte, numbers
// and unit ids as 32 bits, little-endian. A section is written into memory: straight into the
// buffer of an open memory file at its position, or into a room of its own that is handed to
// any other file in one write. It is read from memory: the unread bytes of a memory file in
// place, or, from any other file, the bytes pulled as they are asked for. The first failure is kept and every later
// step does nothing, so a section reads its fields in order and looks at the result once.
//
// A block is read all or nothing in two passes over the same bytes (VHCPReadWhole): the first
// only checks that they hold a whole block, with every count within the bytes that follow; the
// second, which can then no longer fail, fills the owners. A reading step is told which pass it
// is in and changes nothing in the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "ESResult.h"
#include "FSFile.h"
#include "FSMemoryFile.h"
#include "RTSUnit.h"

class VHCPBlockWriter
{
public:
    // Writes into its own room, which WriteTo hands to a file.
    VHCPBlockWriter() = default;
    // Writes for the file, which Finish completes: an open memory file takes the bytes in its
    // buffer as they are written; any other file in one write at the end.
    explicit VHCPBlockWriter(FSFile& file) : mFile(&file)
    {
        // Only a memory file itself takes the bytes in place; a kind made from it may write
        // otherwise.
        if (typeid(file) != typeid(FSMemoryFile))
            return;
        auto* const memory = static_cast<FSMemoryFile*>(&file);
        std::uint64_t room = 0;
        unsigned char* const at = memory->WriteRoom(0, room);
        if (at == nullptr)
            return;
        mMemory = memory;
        mData = at;
        mCapacity = static_cast<size_t>(room);
    }
    VHCPBlockWriter(const VHCPBlockWriter&) = delete;
    VHCPBlockWriter& operator=(const VHCPBlockWriter&) = delete;

    void Flag(bool value) { Put(static_cast<uint8_t>(value ? 1 : 0)); }
    // The low 32 bits of the value.
    void Value(int64_t value) { Put(static_cast<int32_t>(value)); }
    // The unit's id, or `otherwise` without a unit.
    void Id(const RTSUnit* unit, uint32_t otherwise = kNoUnit)
    {
        Put(unit != nullptr ? static_cast<uint32_t>(unit->mUnitID) : otherwise);
    }
    template <class T>
    void Put(T value)
    {
        std::memcpy(Room(sizeof(T)), &value, sizeof(T));
    }
    // Room for the next n bytes, which the caller writes at once; the pointer is good until the
    // next step.
    unsigned char* Room(size_t n)
    {
        if (mSize + n > mCapacity)
            Grow(n);
        unsigned char* const at = mData + mSize;
        mSize += n;
        return at;
    }
    size_t Size() const { return mSize; }
    // The bytes written, in one write of the file.
    ESResult WriteTo(FSFile& file) const;
    // The file the writer was made for has the bytes written: a memory file's position passes
    // over them; any other file takes them in one write.
    [[nodiscard]] ESResult Finish()
    {
        if (mMemory == nullptr)
            return mFile != nullptr ? WriteTo(*mFile) : keseOK;
        mMemory->PassInPlace(mSize);
        mSize = 0;
        return keseOK;
    }

    static constexpr uint32_t kNoUnit = 0xFFFFFFFFu;

private:
    void Grow(size_t n);
    // A block of the current layout with short lists fits the room on the stack.
    static constexpr size_t kRoom = 2048;
    unsigned char mRoom[kRoom];
    std::vector<unsigned char> mSpill;
    unsigned char* mData = mRoom;
    size_t mSize = 0;
    size_t mCapacity = kRoom;
    // The file of Finish, and the memory file whose buffer holds the bytes from its position on.
    FSFile* mFile = nullptr;
    FSMemoryFile* mMemory = nullptr;
};

class VHCPBlockReader
{
public:
    // Reads from the file's position on: in place from an open memory file, else through reads
    // of the file as bytes are asked for.
    explicit VHCPBlockReader(FSFile& file) : mFile(file)
    {
        // Only a memory file itself is read in place; a kind made from it may read otherwise.
        if (typeid(file) != typeid(FSMemoryFile))
            return;
        auto* const memory = static_cast<FSMemoryFile*>(&file);
        std::uint64_t left = 0;
        const unsigned char* const at = memory->ReadRoom(left);
        if (at == nullptr)
            return;
        mMemory = memory;
        mStart = at;
        mAt = at;
        mEnd = at + left;
    }
    VHCPBlockReader(const VHCPBlockReader&) = delete;
    VHCPBlockReader& operator=(const VHCPBlockReader&) = delete;

    bool Flag() { return Take<uint8_t>() != 0; }
    // A signed 32-bit value, widened with its sign.
    int64_t Value() { return Take<int32_t>(); }
    uint32_t U32() { return Take<uint32_t>(); }
    uint32_t Id()
    {
        const unsigned char* const at = Bytes(sizeof(uint32_t));
        uint32_t value = VHCPBlockWriter::kNoUnit;
        if (at != nullptr)
            std::memcpy(&value, at, sizeof value);
        return value;
    }
    // A count of list entries of `entryBytes` bytes each (at least that many follow); one above
    // `most`, or more than the bytes left can hold, is a damaged section.
    uint32_t Count(uint32_t most, size_t entryBytes = 0)
    {
        const uint32_t value = U32();
        if (mResult != keseOK)
            return 0;
        // The bytes left are known for a memory file and in the second pass; elsewhere the
        // entries fail at the file's end as they are pulled.
        const bool known = mMemory != nullptr || mStart != nullptr;
        if (value > most || (known && static_cast<uint64_t>(value) * entryBytes > Left())) {
            mResult = keseBadData;
            return 0;
        }
        return value;
    }
    // Passes over `skip` bytes, then a count as Count takes it. With the bytes at hand, the
    // fixed bytes and the count are checked against them at once.
    uint32_t CountAfter(uint64_t skip, uint32_t most, size_t entryBytes)
    {
        const bool known = mMemory != nullptr || mStart != nullptr;
        if (!known || mResult != keseOK || skip > Left() ||
            Left() - skip < sizeof(uint32_t)) {
            Skip(skip);
            return Count(most, entryBytes);
        }
        uint32_t value;
        std::memcpy(&value, mAt + skip, sizeof value);
        mAt += skip + sizeof(uint32_t);
        if (value > most || static_cast<uint64_t>(value) * entryBytes > Left()) {
            mResult = keseBadData;
            return 0;
        }
        return value;
    }
    template <class T>
    T Take()
    {
        const unsigned char* const at = Bytes(sizeof(T));
        T value{};
        if (at != nullptr)
            std::memcpy(&value, at, sizeof(T));
        return value;
    }
    void Skip(uint64_t n) { Bytes(n); }
    // Passes over `lists` lists in a row, each a count (as Count checks it) and its entries.
    void SkipLists(long lists, uint32_t most, size_t entryBytes);
    // The next n bytes, or null (and the section failed) when fewer are left.
    const unsigned char* Bytes(uint64_t n)
    {
        if (mResult != keseOK)
            return nullptr;
        if (n > static_cast<uint64_t>(mEnd - mAt) && !Pull(n))
            return nullptr;
        const unsigned char* const at = mAt;
        mAt += n;
        return at;
    }
    // The bytes from here to the end of what was read in the first pass: in the second pass,
    // the rest of the checked block.
    const unsigned char* Here() const { return mAt; }
    size_t Left() const { return static_cast<size_t>(mEnd - mAt); }
    // Whether Left is the rest of the block: over a memory file and in the second pass; in the
    // first pass over another file it counts only the bytes pulled so far.
    bool KnowsLeft() const { return mMemory != nullptr || mStart != nullptr; }
    // The second pass: back to the block's first byte, over the bytes the first pass read.
    void Rewind()
    {
        if (mMemory != nullptr)
            mAt = mStart;
        else
            RewindPulled();
    }
    // Leaves the file behind the bytes read; the section's result.
    ESResult Finish()
    {
        if (mMemory == nullptr)
            return mResult;
        if (mResult == keseOK)
            mMemory->PassInPlace(static_cast<std::uint64_t>(mAt - mStart));
        return mResult;
    }
    void Fail(ESResult result)
    {
        if (mResult == keseOK)
            mResult = result;
    }

    ESResult mResult = keseOK;

private:
    // Reads from the file until n bytes are at hand, a bounded piece at a time, so a length
    // larger than the file fails at its end without sizing anything by it.
    bool Pull(uint64_t n);
    void RewindPulled();
    FSFile& mFile;
    FSMemoryFile* mMemory = nullptr;
    const unsigned char* mStart = nullptr;
    const unsigned char* mAt = nullptr;
    const unsigned char* mEnd = nullptr;
    // The bytes pulled from a file that is not a memory file.
    std::vector<unsigned char> mPulled;
};

// The values at a place of a section's bytes, for a section that takes or makes room for a fixed
// run of them at once.
inline bool VHCPFlagAt(const unsigned char* at)
{
    return *at != 0;
}

inline uint32_t VHCPU32At(const unsigned char* at)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

inline int32_t VHCPS32At(const unsigned char* at)
{
    return static_cast<int32_t>(VHCPU32At(at));
}

inline void VHCPPutFlagAt(unsigned char* at, bool value)
{
    *at = value ? 1 : 0;
}

// The low 32 bits of the value.
inline void VHCPPutU32At(unsigned char* at, int64_t value)
{
    const auto low = static_cast<uint32_t>(value);
    std::memcpy(at, &low, sizeof low);
}

// Copies a run of n bytes through the library's copy, whatever n is known to be where it is
// called: a copy of a few hundred bytes of a size fixed there is made a string move in place,
// whose start costs more than the library's vector copy of the whole run.
void VHCPCopyBytes(unsigned char* to, const unsigned char* from, size_t n);

// Whether the `counts` 32-bit counts from `at` are all 0, looked at without a branch per count,
// so that a run of empty lists is known empty at once: 32 bytes a step, the last step over the
// run's last 32 bytes (again over some already seen, which changes nothing of an or); a shorter
// run in two overlapping halves.
inline bool VHCPNoEntries(const unsigned char* at, size_t counts)
{
    const size_t bytes = counts * sizeof(uint32_t);
    auto word = [at](size_t k) {
        uint64_t value;
        std::memcpy(&value, at + k, sizeof value);
        return value;
    };
    constexpr size_t kWord = sizeof(uint64_t);
    if (bytes < 2 * kWord) {
        if (bytes < kWord)
            return bytes == 0 || VHCPU32At(at) == 0;
        return (word(0) | word(bytes - kWord)) == 0;
    }
    if (bytes <= 4 * kWord)
        return (word(0) | word(kWord) | word(bytes - 2 * kWord) | word(bytes - kWord)) == 0;
    uint64_t any = 0;
    for (size_t k = 0; k + 4 * kWord < bytes; k += 4 * kWord)
        any |= word(k) | word(k + kWord) | word(k + 2 * kWord) | word(k + 3 * kWord);
    return (any | word(bytes - 4 * kWord) | word(bytes - 3 * kWord) | word(bytes - 2 * kWord) |
            word(bytes - kWord)) == 0;
}

// A block read all or nothing: `read(in, apply)` runs over the bytes first with apply false, and
// when they held a whole block again with apply true. A block cut short is a damaged block.
template <class Read>
ESResult VHCPReadWhole(FSFile& file, Read read)
{
    VHCPBlockReader in(file);
    read(in, false);
    if (in.mResult != keseOK)
        return in.mResult;
    in.Rewind();
    read(in, true);
    return in.Finish();
}

// An owner's block of the saved game through the buffer: `Save(major, minor, writer)` and
// `Read(major, minor, reader, apply)` written once, saved to and loaded from a file.
template <class Owner>
ESResult VHCPSaveBlock(const Owner& owner, unsigned long major, unsigned long minor, FSFile& file)
{
    VHCPBlockWriter out(file);
    owner.Save(major, minor, out);
    return out.Finish();
}

template <class Owner>
ESResult VHCPLoadBlock(Owner& owner, unsigned long major, unsigned long minor, FSFile& file)
{
    return VHCPReadWhole(
        file, [&](VHCPBlockReader& in, bool apply) { owner.Read(major, minor, in, apply); });
}

// A block of a size known only from its bytes read in two passes: the first passes over it with
// the owner's static `Check(in)`, the second reads it in place with its `ReadAt(at)` from bytes
// the first pass found whole.
template <class Owner>
void VHCPReadChecked(Owner& owner, VHCPBlockReader& in, bool apply)
{
    if (!apply) {
        Owner::Check(in);
        return;
    }
    if (in.mResult != keseOK)
        return;
    in.Skip(static_cast<uint64_t>(owner.ReadAt(in.Here()) - in.Here()));
}
