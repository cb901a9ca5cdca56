// The readers of segment, style and band files (DMFormat.h). They check every size and value
// against the bytes they were given and refuse what does not fit.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DMMusic.h"

namespace {

// Ticks of the longest segment or pattern taken (about 45 minutes at 120 beats per minute).
constexpr std::uint32_t kMaxTicks = 1u << 26;
// With the longest signature ValidSignature takes (32 beats of 3072 ticks) 256 measures come to
// 25165824 ticks, which stays below kMaxTicks.
constexpr std::uint16_t kMaxPatternMeasures = 256;

// A view of bytes it does not own, so the caller's data must outlive it. mAt is the cursor
// NextChunk moves and never passes mSize. The number readers ignore it: they take offsets from
// mData and check nothing, so the size must be tested first.
struct Reader
{
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mAt = 0;

    // Subtracting keeps the test right for huge n, where mAt + n could wrap around.
    bool Has(const std::size_t n) const { return mSize - mAt >= n; }
    std::uint8_t U8(const std::size_t at) const { return mData[at]; }
    std::uint16_t U16(const std::size_t at) const
    {
        // The low byte comes first: 0x34 0x12 reads as 0x1234.
        return static_cast<std::uint16_t>(mData[at] | (mData[at + 1] << 8));
    }
    std::uint32_t U32(const std::size_t at) const
    {
        return static_cast<std::uint32_t>(U16(at)) |
               (static_cast<std::uint32_t>(U16(at + 2)) << 16);
    }
    float F32(const std::size_t at) const
    {
        const std::uint32_t bits = U32(at);
        float value;
        // Copying the bits avoids reading an integer through a float pointer. Any bit pattern can
        // come out, NaN and infinities included, which is why tempos go through ValidTempo.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
};

// The fifth byte of each array stays zero, so the four copied characters can be compared as C
// strings. The body points into the file's bytes.
struct Chunk
{
    char mId[5] = {};
    char mForm[5] = {}; // of RIFF and LIST chunks
    Reader mBody{nullptr, 0};
};

// The next chunk of the reader; false at the end, or with an error when a chunk runs past it.
bool NextChunk(Reader& reader, Chunk& chunk, std::string& error)
{
    // A clean end returns false and leaves the error untouched. Since failure also returns false,
    // callers must start with an empty error and look at it after their loop.
    if (reader.mAt == reader.mSize)
        return false;
    if (!reader.Has(8)) {
        error = "a chunk header runs past the end";
        return false;
    }
    std::memcpy(chunk.mId, reader.mData + reader.mAt, 4);
    const std::uint32_t size = reader.U32(reader.mAt + 4);
    reader.mAt += 8;
    // The size comes from the file, so it is checked before a body is made from it; all later
    // reads rely on the body's size being real.
    if (!reader.Has(size)) {
        error = std::string("chunk \"") + chunk.mId + "\" runs past the end";
        return false;
    }
    chunk.mBody = Reader{reader.mData + reader.mAt, size};
    reader.mAt += size;
    // A chunk of 5 bytes takes 8 + 5 + 1 = 14. The pad byte may be missing after the last chunk.
    if (size % 2 != 0 && reader.Has(1))
        ++reader.mAt;
    // Callers reuse one Chunk for the whole loop, so the form of an earlier list must be cleared.
    chunk.mForm[0] = 0;
    if (std::strcmp(chunk.mId, "RIFF") == 0 || std::strcmp(chunk.mId, "LIST") == 0) {
        if (size < 4) {
            error = "a list without a form";
            return false;
        }
        std::memcpy(chunk.mForm, chunk.mBody.mData, 4);
        // The cursor skips the form so that the next NextChunk on this body finds the first inner
        // chunk. mSize still counts those 4 bytes.
        chunk.mBody.mAt = 4;
    }
    return true;
}

bool Is(const Chunk& chunk, const char* id)
{
    return std::strcmp(chunk.mId, id) == 0;
}

bool IsList(const Chunk& chunk, const char* form)
{
    return Is(chunk, "LIST") && std::strcmp(chunk.mForm, form) == 0;
}

// A chunk of whole records: their count, or an error.
bool Records(const Chunk& chunk, const std::uint32_t size, std::size_t& count, std::string& error)
{
    // An empty chunk passes with a count of 0; a note chunk of 20 bytes fails, since 20 % 12
    // leaves 8.
    if (chunk.mBody.mSize % size != 0) {
        error = std::string("chunk \"") + chunk.mId + "\" is not whole records";
        return false;
    }
    count = chunk.mBody.mSize / size;
    return true;
}

bool ReadName(const Chunk& chunk, std::string& name, std::string& error)
{
    const Reader& r = chunk.mBody;
    // The search stops at the chunk's end, so an unterminated name cannot run into the next chunk.
    // Bytes after the first zero are ignored.
    const void* const end = std::memchr(r.mData, 0, r.mSize);
    if (end == nullptr) {
        error = std::string("chunk \"") + chunk.mId + "\" has no terminated name";
        return false;
    }
    name.assign(reinterpret_cast<const char*>(r.mData),
                static_cast<const std::uint8_t*>(end) - r.mData);
    return true;
}

bool ReadNotes(const Chunk& chunk, std::vector<DMNote>& notes, std::string& error)
{
    std::size_t count = 0;
    if (!Records(chunk, kDMNoteRecordSize, count, error))
        return false;
    const Reader& r = chunk.mBody;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * kDMNoteRecordSize;
        DMNote note{r.U32(at), r.U32(at + 4), r.U8(at + 8), r.U8(at + 9), r.U8(at + 10)};
        // With both times below 2^26 their sum stays below 2^27, so a note's end cannot overflow
        // 32 bits.
        if (note.mTick >= kMaxTicks || note.mDuration >= kMaxTicks || note.mChannel > 15 ||
            note.mKey > 127 || note.mVelocity > 127) {
            error = "a note out of range";
            return false;
        }
        notes.push_back(note);
    }
    // Notes are appended, so a second "note" chunk is merged with the first here. The stable sort
    // keeps notes on the same tick in file order.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const DMNote& a, const DMNote& b) { return a.mTick < b.mTick; });
    return true;
}

bool ValidTempo(const float tempo)
{
    return std::isfinite(tempo) && tempo >= 10.0f && tempo <= 400.0f;
}

bool ValidSignature(const DMTimeSignature& s)
{
    const std::uint8_t u = s.mBeatUnit;
    // The allowed beat units divide 3072 without a remainder, and at least one beat keeps a
    // measure above zero ticks. 6/8 gives 6 * 384 = 2304.
    return s.mBeatsPerMeasure >= 1 && s.mBeatsPerMeasure <= 32 &&
           (u == 1 || u == 2 || u == 4 || u == 8 || u == 16) && s.mGrids >= 1;
}

// The body is taken by value, so moving its cursor leaves the caller's chunk as it was. Unknown
// chunks fall through both tests and are skipped.
bool ReadBandBody(Reader body, DMBand& band, std::string& error)
{
    Chunk chunk;
    while (NextChunk(body, chunk, error)) {
        if (Is(chunk, "dlsc")) {
            if (!ReadName(chunk, band.mCollectionName, error))
                return false;
            // A name that is present but empty means the default, the same as having no "dlsc"
            // chunk.
            if (band.mCollectionName.empty())
                band.mCollectionName = kDMDefaultCollection;
        } else if (Is(chunk, "bins")) {
            std::size_t count = 0;
            if (!Records(chunk, kDMBandRecordSize, count, error))
                return false;
            const Reader& r = chunk.mBody;
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t at = i * kDMBandRecordSize;
                const DMBandEntry entry{r.U8(at), r.U8(at + 1), r.U16(at + 2), r.U8(at + 4),
                                        r.U8(at + 5)};
                // Bank 128 is allowed beyond the MIDI range because SoundFont 2 keeps percussion
                // there.
                if (entry.mChannel > 15 || entry.mProgram > 127 || entry.mVolume > 127 ||
                    entry.mPan > 127 || entry.mBank > 128) {
                    error = "a band entry out of range";
                    return false;
                }
                band.mEntries.push_back(entry);
            }
        }
    }
    // The loop ends in the same way for the end of the data and for a broken chunk; only the error
    // tells them apart.
    return error.empty();
}

bool ReadPattern(Reader body, DMPattern& pattern, std::string& error)
{
    bool header = false;
    Chunk chunk;
    while (NextChunk(body, chunk, error)) {
        if (Is(chunk, "path")) {
            const Reader& r = chunk.mBody;
            // A longer header is accepted and its extra bytes are ignored.
            if (r.mSize < kDMPatternHeaderSize) {
                error = "a short pattern header";
                return false;
            }
            pattern.mMeasures = r.U16(0);
            pattern.mGrooveLow = r.U8(2);
            pattern.mGrooveHigh = r.U8(3);
            pattern.mFlags = r.U16(4);
            // Zero measures would give a pattern without length, and a reversed groove range would
            // hold no level for ChoosePattern to match.
            if (pattern.mMeasures == 0 || pattern.mMeasures > kMaxPatternMeasures ||
                pattern.mGrooveLow > pattern.mGrooveHigh) {
                error = "a pattern header out of range";
                return false;
            }
            header = true;
        } else if (Is(chunk, "note")) {
            if (!ReadNotes(chunk, pattern.mNotes, error))
                return false;
        }
    }
    // An error already set is kept, as it says more than the missing header does.
    if (error.empty() && !header)
        error = "a pattern without a header";
    return error.empty();
}

// The body of the RIFF form of that kind, or an error.
bool OpenForm(const std::uint8_t* data, const std::size_t size, const char* form, Reader& body,
              std::string& error)
{
    Reader file{data, size};
    Chunk chunk;
    // The order matters: NextChunk must fill the chunk before its id and form are compared. Only
    // the first chunk is looked at, so bytes after the RIFF form are ignored.
    if (data == nullptr || !NextChunk(file, chunk, error) || !Is(chunk, "RIFF") ||
        std::strcmp(chunk.mForm, form) != 0) {
        // An empty file ends cleanly without an error, so it gets the general message here.
        if (error.empty())
            error = std::string("not a RIFF \"") + form + "\" file";
        return false;
    }
    body = chunk.mBody;
    return true;
}

} // namespace

const DMPattern* DMStyle::ChoosePattern(const std::uint8_t groove,
                                        const std::uint8_t embellishment) const
{
    // Indexed by embellishment number, which counts 1 to 5, while pattern flags are single bits.
    // Entries 0 and 1 mean a regular pattern, as does any number from 6 up.
    static constexpr std::uint16_t kFlags[] = {
        0, 0, kDMPatternFill, kDMPatternIntro, kDMPatternBreak, kDMPatternEnd};
    const std::uint16_t flag = embellishment < 6 ? kFlags[embellishment] : 0;
    const DMPattern* nearest = nullptr;
    int nearestDistance = 0;
    for (const DMPattern& pattern : mPatterns) {
        // A regular pattern must have no flag at all. For the others one shared bit is enough, so
        // a pattern flagged both fill and break serves either.
        const bool kind = flag == 0 ? pattern.mFlags == 0 : (pattern.mFlags & flag) != 0;
        if (!kind)
            continue;
        const int distance = groove < pattern.mGrooveLow    ? pattern.mGrooveLow - groove
                             : groove > pattern.mGrooveHigh ? groove - pattern.mGrooveHigh
                                                            : 0;
        if (distance == 0)
            return &pattern;
        // With ranges 1-30 and 60-100, groove 40 is 10 and 20 away and takes the first. At 45 both
        // are 15 away, and the strict comparison keeps the earlier one.
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = &pattern;
            nearestDistance = distance;
        }
    }
    return nearest;
}

float DMSegment::TempoAt(const std::uint32_t tick) const
{
    // This holds until the first tempo event. The events are sorted, so the last one at or before
    // the tick wins: with 120 at tick 0 and 90 at tick 1536, tick 1535 gives 120 and tick 1536
    // gives 90.
    float tempo = mStyle != nullptr ? mStyle->mTempo : 120.0f;
    for (const DMTempoEvent& event : mTempos)
        if (event.mTick <= tick)
            tempo = event.mTempo;
    return tempo;
}

DMCommand DMSegment::CommandAt(const std::uint32_t measure) const
{
    DMCommand command{0, 1, kDMEmbellishNone};
    // The groove level lasts until the next command, but the embellishment counts only in its own
    // measure. A fill at groove 50 in measure 4 gives groove 50 without embellishment in measure
    // 5. Of two commands on one measure the later in the file wins.
    for (const DMCommand& c : mCommands)
        if (c.mMeasure <= measure)
            command = {c.mMeasure, c.mGroove,
                       c.mMeasure == measure ? c.mEmbellishment : kDMEmbellishNone};
    return command;
}

std::shared_ptr<DMBand> DMReadBand(const std::uint8_t* data, const std::size_t size,
                                   std::string& error)
{
    // Success is judged by an empty error, so text left from an earlier call would make a good
    // file fail.
    error.clear();
    Reader body{nullptr, 0};
    if (!OpenForm(data, size, "DMBD", body, error))
        return nullptr;
    auto band = std::make_shared<DMBand>();
    return ReadBandBody(body, *band, error) ? band : nullptr;
}

std::shared_ptr<DMStyle> DMReadStyle(const std::uint8_t* data, const std::size_t size,
                                     std::string& error)
{
    error.clear();
    Reader body{nullptr, 0};
    if (!OpenForm(data, size, "DMST", body, error))
        return nullptr;
    auto style = std::make_shared<DMStyle>();
    bool header = false;
    Chunk chunk;
    while (NextChunk(body, chunk, error)) {
        if (Is(chunk, "styh")) {
            const Reader& r = chunk.mBody;
            if (r.mSize < kDMStyleHeaderSize) {
                error = "a short style header";
                return nullptr;
            }
            style->mTempo = r.F32(0);
            style->mSignature = {r.U8(4), r.U8(5), r.U16(6)};
            if (!ValidTempo(style->mTempo) || !ValidSignature(style->mSignature)) {
                error = "a style header out of range";
                return nullptr;
            }
            header = true;
        } else if (IsList(chunk, "DMBD")) {
            // A repeated band list replaces the earlier one; without any list mBand stays null.
            style->mBand = std::make_shared<DMBand>();
            if (!ReadBandBody(chunk.mBody, *style->mBand, error))
                return nullptr;
        } else if (IsList(chunk, "patt")) {
            DMPattern pattern;
            if (!ReadPattern(chunk.mBody, pattern, error))
                return nullptr;
            style->mPatterns.push_back(std::move(pattern));
        }
    }
    // Only the header is required. A style without patterns is accepted, and ChoosePattern then
    // returns null.
    if (error.empty() && !header)
        error = "a style without a header";
    return error.empty() ? style : nullptr;
}

std::shared_ptr<DMSegment> DMReadSegment(const std::uint8_t* data, const std::size_t size,
                                         std::string& error)
{
    error.clear();
    Reader body{nullptr, 0};
    if (!OpenForm(data, size, "DMSG", body, error))
        return nullptr;
    auto segment = std::make_shared<DMSegment>();
    bool header = false;
    Chunk chunk;
    while (NextChunk(body, chunk, error)) {
        // Bound again on each pass, because NextChunk overwrites the chunk it refers to.
        const Reader& r = chunk.mBody;
        std::size_t count = 0;
        if (Is(chunk, "segh")) {
            if (r.mSize < kDMSegmentHeaderSize) {
                error = "a short segment header";
                return nullptr;
            }
            segment->mLength = r.U32(0);
            segment->mRepeats = r.U32(4);
            segment->mLoopStart = r.U32(8);
            segment->mLoopEnd = r.U32(12);
            // Zero is refused so that a loop always has room for at least one tick. The loop
            // points are settled after all chunks are read.
            if (segment->mLength == 0 || segment->mLength > kMaxTicks) {
                error = "a segment length out of range";
                return nullptr;
            }
            header = true;
        } else if (Is(chunk, "tmpo")) {
            if (!Records(chunk, kDMTempoRecordSize, count, error))
                return nullptr;
            for (std::size_t i = 0; i < count; ++i) {
                const DMTempoEvent event{r.U32(i * 8), r.F32(i * 8 + 4)};
                if (!ValidTempo(event.mTempo)) {
                    error = "a tempo out of range";
                    return nullptr;
                }
                segment->mTempos.push_back(event);
            }
            // TempoAt relies on this order; of events on the same tick the later in the file takes
            // effect.
            std::stable_sort(
                segment->mTempos.begin(), segment->mTempos.end(),
                [](const DMTempoEvent& a, const DMTempoEvent& b) { return a.mTick < b.mTick; });
        } else if (Is(chunk, "tims")) {
            // One signature for the whole segment: the first record.
            if (!Records(chunk, kDMTimeSignatureRecordSize, count, error))
                return nullptr;
            // An empty track leaves mHasSignature false, so the loader still takes the style's
            // signature. The record's tick is not used.
            if (count > 0) {
                segment->mSignature = {r.U8(4), r.U8(5), r.U16(6)};
                segment->mHasSignature = true;
                if (!ValidSignature(segment->mSignature)) {
                    error = "a time signature out of range";
                    return nullptr;
                }
            }
        } else if (IsList(chunk, "DMBD")) {
            segment->mBand = std::make_shared<DMBand>();
            if (!ReadBandBody(chunk.mBody, *segment->mBand, error))
                return nullptr;
        } else if (Is(chunk, "note")) {
            if (!ReadNotes(chunk, segment->mNotes, error))
                return nullptr;
        } else if (Is(chunk, "styr")) {
            // Only the name is kept here; DMLoader loads the style itself.
            if (!ReadName(chunk, segment->mStyleName, error))
                return nullptr;
        } else if (Is(chunk, "cmnd")) {
            if (!Records(chunk, kDMCommandRecordSize, count, error))
                return nullptr;
            for (std::size_t i = 0; i < count; ++i) {
                const DMCommand command{r.U16(i * 4), r.U8(i * 4 + 2), r.U8(i * 4 + 3)};
                // The embellishment range matches the kDMEmbellish constants, so a stored command
                // maps to an entry of ChoosePattern's table.
                if (command.mGroove < 1 || command.mGroove > 100 || command.mEmbellishment < 1 ||
                    command.mEmbellishment > 5) {
                    error = "a command out of range";
                    return nullptr;
                }
                segment->mCommands.push_back(command);
            }
            std::stable_sort(
                segment->mCommands.begin(), segment->mCommands.end(),
                [](const DMCommand& a, const DMCommand& b) { return a.mMeasure < b.mMeasure; });
        }
    }
    if (error.empty() && !header)
        error = "a segment without a header";
    // LoopEnd() already turns 0 or an end past the length into the length. With length 3072, loop
    // end 0 and loop start 4000 the start is not below 3072 and becomes 0, so the loop is never
    // empty.
    if (error.empty() && segment->mLoopStart >= segment->LoopEnd())
        segment->mLoopStart = 0;
    return error.empty() ? segment : nullptr;
}

DMCollectionKind DMSniffCollection(const std::uint8_t* data, const std::size_t size)
{
    // The 12 bytes cover "RIFF", the size and the form at offset 8. The size field is not compared
    // with the real length, so this tells the kind and not whether the file is whole.
    if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0)
        return DMCollectionKind::Unknown;
    if (std::memcmp(data + 8, "sfbk", 4) == 0)
        return DMCollectionKind::SoundFont;
    if (std::memcmp(data + 8, "DLS ", 4) == 0)
        return DMCollectionKind::DLS;
    return DMCollectionKind::Unknown;
}
