// The current code page and the conversions between multibyte game text and wide text.

#include "PlatCodePage.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

// Index into kCodePageTables for both the starting table and the fallback in PlatSetCodePage, so
// it must follow any reordering of that array.
constexpr size_t kDefaultTableIndex = 2; // 1252
constexpr wchar_t kUnknownUnit = L'?';
constexpr unsigned char kUnknownByte = '?';

// The whole table is switched by one pointer store. Each conversion loads the pointer once at its
// start, so a change of code page midway never mixes two tables in one result.
std::atomic<const PlatCodePageTable*> sTable{&kCodePageTables[kDefaultTableIndex]};

using ReverseMap = std::unordered_map<uint32_t, uint16_t>;

// Callers also rely on this range to keep lead - kDoubleByteLeadFirst a valid row index.
bool IsLeadByte(uint32_t byte)
{
    return byte >= kDoubleByteLeadFirst && byte <= kDoubleByteLeadLast;
}

// Every non-zero double-byte entry (lead bytes, then trail bytes ascending), then byte 0 and every
// mapped single byte. A Unicode value already present keeps its first (lowest) code.
ReverseMap* BuildReverseMap(const PlatCodePageTable& table)
{
    ReverseMap* const map = new ReverseMap();
    map->reserve(table.mDoubleByte != nullptr ? 24000 : 256);
    if (table.mDoubleByte != nullptr) {
        for (uint32_t lead = kDoubleByteLeadFirst; lead <= kDoubleByteLeadLast; ++lead) {
            const PlatCodePageRow& row = table.mDoubleByte[lead - kDoubleByteLeadFirst];
            for (uint32_t offset = 0; offset < row.mCount; ++offset) {
                const uint16_t value = row.mValues[offset];
                if (value != 0) {
                    // The lead byte goes in the high half: lead 0xB0 with trail 0xA1 is stored as
                    // 0xB0A1. emplace leaves an existing key alone, which is what makes the lowest
                    // code win.
                    map->emplace(value,
                                 static_cast<uint16_t>((lead << 8) | (row.mFirstTrail + offset)));
                }
            }
        }
    }
    // Byte 0 is added by itself because the loop below takes a zero entry to mean an unmapped
    // byte.
    map->emplace(table.mSingleByte[0], 0);
    for (uint32_t byte = 1; byte < 256; ++byte) {
        if (table.mSingleByte[byte] != 0) {
            map->emplace(table.mSingleByte[byte], static_cast<uint16_t>(byte));
        }
    }
    return map;
}

// The reverse map of a table, built on first use; the maps live until the process ends.
const ReverseMap& BytesOf(const PlatCodePageTable& table)
{
    static std::mutex sReverseLock;
    static auto* const sReverseMaps =
        new std::unordered_map<const PlatCodePageTable*, const ReverseMap*>();
    // The lock covers the build as well as the lookup, so two threads cannot both build the map of
    // one table. The returned map is not changed afterwards and is read without the lock.
    const std::lock_guard<std::mutex> guard(sReverseLock);
    // Indexing inserts a null pointer for a table not seen before, and the reference lets the new
    // map be stored straight into that slot.
    const ReverseMap*& map = (*sReverseMaps)[&table];
    if (map == nullptr) {
        map = BuildReverseMap(table);
    }
    return *map;
}

bool IsHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

// Returns 0 for a pair without a character, which callers must treat as unmapped.
uint16_t PlatCodePageDoubleByte(const PlatCodePageTable& table, uint32_t lead, uint32_t trail)
{
    if (table.mDoubleByte == nullptr || !IsLeadByte(lead) || trail > 0xFF) {
        return 0;
    }
    const PlatCodePageRow& row = table.mDoubleByte[lead - kDoubleByteLeadFirst];
    // The subtraction is unsigned: with a first trail of 0x40, trail 0x41 gives 1 but 0x30 wraps
    // to 0xFFFFFFF0. The row is read only after both bounds are tested.
    const uint32_t offset = trail - row.mFirstTrail;
    return trail >= row.mFirstTrail && offset < row.mCount ? row.mValues[offset] : 0;
}

const PlatCodePageTable* PlatCodePageFind(uint32_t codePage)
{
    for (const PlatCodePageTable& table : kCodePageTables) {
        if (table.mCodePage == codePage) {
            return &table;
        }
    }
    return nullptr;
}

const PlatCodePageTable& PlatCodePageCurrent()
{
    return *sTable.load(std::memory_order_acquire);
}

// An unknown code page selects the default table instead of keeping the current one.
void PlatSetCodePage(uint32_t codePage)
{
    const PlatCodePageTable* const table = PlatCodePageFind(codePage);
    sTable.store(table != nullptr ? table : &kCodePageTables[kDefaultTableIndex],
                 std::memory_order_release);
}

uint32_t PlatGetCodePage()
{
    return PlatCodePageCurrent().mCodePage;
}

uint32_t PlatCodePageOfLanguage(uint32_t languageId)
{
    // The low 10 bits are the primary language and the rest the sublanguage: 0x0804 splits into
    // 0x04 and 2, which gives 936, while 0x0404 has sublanguage 1 and gives 950.
    const uint32_t primary = languageId & 0x3FF;
    const uint32_t sublanguage = languageId >> 10;
    switch (primary) {
    case 0x02:
    case 0x19:
    case 0x22:
    case 0x23:
    case 0x2F:
    case 0x3F:
    case 0x40:
    case 0x44:
    case 0x50: return 1251;
    case 0x05:
    case 0x0E:
    case 0x15:
    case 0x18:
    case 0x1B:
    case 0x1C:
    case 0x24: return 1250;
    case 0x04: return sublanguage == 2 || sublanguage == 4 ? 936 : 950;
    case 0x12: return 949;
    // One primary language covers two scripts, so the sublanguage decides: 0x0C1A (3) gives 1251,
    // 0x041A (1) gives 1250.
    case 0x1A: return sublanguage == 3 || sublanguage == 7 || sublanguage == 8 ? 1251 : 1250;
    default: return 1252;
    }
}

// A negative byteCount means the text ends at its first zero byte, which is not converted. With a
// null buffer the units are only counted, whatever bufferUnits says. The result never includes the
// terminator, so a caller sizing a buffer must add one.
int32_t PlatTextToWide(const char* text, int32_t byteCount, wchar_t* buffer, int32_t bufferUnits)
{
    const PlatCodePageTable& table = PlatCodePageCurrent();
    const unsigned char* const bytes =
        reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    size_t count = 0;
    if (byteCount < 0) {
        while (bytes[count] != 0) {
            ++count;
        }
    } else {
        count = static_cast<size_t>(byteCount);
    }
    const bool doubleByte = table.mDoubleByte != nullptr;
    const int32_t room = bufferUnits > 0 ? bufferUnits : 0;
    int32_t produced = 0;
    size_t index = 0;
    while (index < count) {
        const uint32_t byte = bytes[index];
        wchar_t unit = 0;
        if (doubleByte && IsLeadByte(byte)) {
            // An unmapped pair uses up both bytes and yields one '?'. A lead byte at the very end
            // has no trail to read and becomes '?' alone.
            if (index + 1 < count) {
                const uint16_t value = PlatCodePageDoubleByte(table, byte, bytes[index + 1]);
                unit = value != 0 ? static_cast<wchar_t>(value) : kUnknownUnit;
                index += 2;
            } else {
                unit = kUnknownUnit;
                index += 1;
            }
        } else {
            const uint16_t value = table.mSingleByte[byte];
            // Byte 0 is tested first because a table value of 0 otherwise means unmapped; zeros
            // inside an explicit byteCount are thus kept.
            unit = byte == 0 ? 0 : (value != 0 ? static_cast<wchar_t>(value) : kUnknownUnit);
            index += 1;
        }
        if (buffer != nullptr) {
            if (produced >= room) {
                break;
            }
            buffer[produced] = unit;
        }
        ++produced;
    }
    // The terminator is written only if a unit is left over; a result equal to bufferUnits means
    // the buffer holds none.
    if (buffer != nullptr && produced < room) {
        buffer[produced] = 0;
    }
    return produced;
}

int32_t PlatWideToText(const wchar_t* text, int32_t unitCount, char* buffer, int32_t bufferBytes)
{
    static const wchar_t kEmpty[1] = {0};
    const PlatCodePageTable& table = PlatCodePageCurrent();
    const wchar_t* const units = text != nullptr ? text : kEmpty;
    size_t count = 0;
    if (unitCount < 0) {
        while (units[count] != 0) {
            ++count;
        }
    } else {
        count = static_cast<size_t>(unitCount);
    }
    const int32_t room = bufferBytes > 0 ? bufferBytes : 0;
    // Fetched at most once per call, at the first unit from 0x80 up, so plain ASCII text never
    // takes the lock or builds a map.
    const ReverseMap* reverse = nullptr;
    int32_t produced = 0;
    size_t index = 0;
    while (index < count) {
        const uint32_t unit = static_cast<uint32_t>(units[index]);
        uint32_t code = kUnknownByte;
        // A surrogate pair is one character outside the 16-bit tables, so both units together give
        // a single '?'. An unpaired surrogate goes through the lookup below.
        if (IsHighSurrogate(unit) && index + 1 < count &&
            IsLowSurrogate(static_cast<uint32_t>(units[index + 1]))) {
            index += 2;
        } else {
            index += 1;
            if (unit < 0x80) {
                code = unit;
            } else {
                if (reverse == nullptr) {
                    reverse = &BytesOf(table);
                }
                const auto found = reverse->find(unit);
                if (found != reverse->end()) {
                    code = found->second;
                }
            }
        }
        // Codes above 0xFF are the lead and trail pairs packed by BuildReverseMap.
        const int32_t size = code > 0xFF ? 2 : 1;
        if (buffer != nullptr) {
            // A two-byte character is never split: with 3 bytes of room and two such characters,
            // one is written, the result is 2 and the third byte takes the terminator.
            if (produced + size > room) {
                break;
            }
            if (size == 2) {
                buffer[produced] = static_cast<char>(code >> 8);
                buffer[produced + 1] = static_cast<char>(code & 0xFF);
            } else {
                buffer[produced] = static_cast<char>(code);
            }
        }
        produced += size;
    }
    if (buffer != nullptr && produced < room) {
        buffer[produced] = 0;
    }
    return produced;
}
