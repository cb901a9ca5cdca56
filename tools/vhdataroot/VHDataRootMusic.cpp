/*
 * Builds the demo's music files in memory as RIFF chunks and writes them to the data root. A small
 * byte buffer provides little-endian numbers and chunks; bands, styles and segments are assembled
 * from the inside out, since a chunk's size stands before its body. The demo functions describe
 * the content, MusicFiles() turns it into named files, and WriteMusic() stores them with the table
 * row that leads to the segment, which in turn names its style.
 */
#include "VHDataRootMusic.h"

#include <cstring>

namespace VHDataRootMusic {

namespace {

// A growing byte string. Nested chunks each use a Bytes of their own, whose data becomes the body
// of the next level.
struct Bytes
{
    std::string mData;

    void U8(const std::uint8_t v) { mData.push_back(static_cast<char>(v)); }
    // Low byte first by shifting, so the output is the same on any host: 0x1234 becomes 34 12.
    void U16(const std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(const std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    // Copies the float's bits, as a cast would convert the value: 0.5 is written as 00 00 00 3F
    // and not as the integer 0.
    void F32(const float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    // Takes exactly four characters, so a shorter id would read past its end.
    void Id(const char* id) { mData.append(id, 4); }
    void Chunk(const char* id, const std::string& body)
    {
        Id(id);
        U32(static_cast<std::uint32_t>(body.size()));
        mData += body;
        // RIFF chunks start at even offsets. The pad byte is not counted in the size: a body of 5
        // bytes states size 5 and takes 8 + 5 + 1 = 14 bytes.
        if (body.size() % 2 != 0)
            U8(0);
    }
    // The form type belongs to the body, so the size includes its 4 bytes: 10 bytes of content
    // give size 14.
    void List(const char* list, const char* form, const std::string& body)
    {
        Chunk(list, std::string(form, 4) + body);
    }
};

// Each note is a record of 12 bytes, the last a zero filler. No count is stored; it follows from
// the chunk size, 240 bytes for 20 notes.
std::string Notes(const std::vector<Note>& notes)
{
    Bytes b;
    for (const Note& n : notes) {
        b.U32(n.mTick);
        b.U32(n.mDuration);
        b.U8(n.mChannel);
        b.U8(n.mKey);
        b.U8(n.mVelocity);
        b.U8(0);
    }
    return b.mData;
}

std::string BandBody(const Band& band)
{
    Bytes b;
    // The name is stored with a closing zero, which has to be added because a std::string's size
    // leaves it out.
    if (!band.mCollection.empty())
        b.Chunk("dlsc", band.mCollection + std::string(1, '\0'));
    Bytes entries;
    for (const BandEntry& e : band.mEntries) {
        entries.U8(e.mChannel);
        entries.U8(e.mProgram);
        entries.U16(e.mBank);
        entries.U8(e.mVolume);
        entries.U8(e.mPan);
        entries.U16(0);
    }
    b.Chunk("bins", entries.mData);
    return b.mData;
}

} // namespace

std::string BandFile(const Band& band)
{
    Bytes file;
    file.List("RIFF", "DMBD", BandBody(band));
    return file.mData;
}

// Each pattern becomes a LIST of its own, holding its 8-byte head and its notes, in the order of
// mPatterns.
std::string StyleFile(const Style& style)
{
    Bytes body;
    Bytes header;
    header.F32(style.mTempo);
    header.U8(4);
    header.U8(4);
    header.U16(4);
    body.Chunk("styh", header.mData);
    if (style.mHasBand)
        body.List("LIST", "DMBD", BandBody(style.mBand));
    for (const Pattern& p : style.mPatterns) {
        Bytes pattern;
        Bytes head;
        head.U16(p.mMeasures);
        head.U8(p.mGrooveLow);
        head.U8(p.mGrooveHigh);
        head.U16(p.mFlags);
        head.U16(0);
        pattern.Chunk("path", head.mData);
        pattern.Chunk("note", Notes(p.mNotes));
        body.List("LIST", "patt", pattern.mData);
    }
    Bytes file;
    file.List("RIFF", "DMST", body.mData);
    return file.mData;
}

// The band and the style reference are left out when the segment has none, while the note and
// command chunks are written even when empty, with size 0.
std::string SegmentFile(const Segment& segment)
{
    Bytes body;
    Bytes header;
    header.U32(segment.mLength);
    header.U32(segment.mRepeats);
    header.U32(segment.mLoopStart);
    header.U32(segment.mLoopEnd);
    body.Chunk("segh", header.mData);
    Bytes tempo;
    tempo.U32(0);
    tempo.F32(segment.mTempo);
    body.Chunk("tmpo", tempo.mData);
    Bytes signature;
    signature.U32(0);
    signature.U8(segment.mBeatsPerMeasure);
    signature.U8(segment.mBeatUnit);
    signature.U16(4);
    body.Chunk("tims", signature.mData);
    if (segment.mHasBand)
        body.List("LIST", "DMBD", BandBody(segment.mBand));
    // A chord track, which the player skips.
    body.Chunk("chrd", std::string(8, '\x01'));
    body.Chunk("note", Notes(segment.mNotes));
    if (!segment.mStyle.empty())
        body.Chunk("styr", segment.mStyle + std::string(1, '\0'));
    Bytes commands;
    for (const Command& c : segment.mCommands) {
        commands.U16(c.mMeasure);
        commands.U8(c.mGroove);
        commands.U8(c.mEmbellishment);
    }
    body.Chunk("cmnd", commands.mData);
    Bytes file;
    file.List("RIFF", "DMSG", body.mData);
    return file.mData;
}

// Has an entry for each channel that the demo's notes use: 0 and 9 in the segment, 1, 2 and 4 in
// the style.
Band DemoBand()
{
    return {"",
            {{0, 11, 0, 110, 64},
             {1, 46, 0, 100, 40},
             {2, 48, 8, 100, 88},
             {4, 68, 0, 100, 64},
             {9, 0, 128, 110, 64}}};
}

// Four bars of four melody notes and one on channel 9 make 20 notes. The melody starts one note
// later in each bar: bar 1 plays 64, 67, 72, 60.
Segment DemoSegment()
{
    Segment segment;
    segment.mLength = 4 * kBarTicks;
    segment.mBand = DemoBand();
    const std::uint8_t melody[] = {60, 64, 67, 72};
    for (std::uint32_t bar = 0; bar < 4; ++bar) {
        for (std::uint32_t beat = 0; beat < 4; ++beat)
            segment.mNotes.push_back({bar * kBarTicks + beat * kTicksPerQuarter,
                                      kTicksPerQuarter / 2, 0, melody[(bar + beat) % 4], 100});
        segment.mNotes.push_back({bar * kBarTicks, kTicksPerQuarter, 9, 80, 110});
    }
    segment.mStyle = kStyle;
    segment.mCommands = {{0, 1, 1}};
    return segment;
}

// Each pattern has a channel and a key of its own, so the notes played show which pattern was
// chosen.
Style DemoStyle()
{
    Style style;
    const auto bar = [](const std::uint8_t channel, const std::uint8_t key) {
        std::vector<Note> notes;
        for (std::uint32_t half = 0; half < 2; ++half)
            notes.push_back({half * 2 * kTicksPerQuarter, kTicksPerQuarter, channel, key, 90});
        return notes;
    };
    style.mPatterns = {{1, 1, 10, 0, bar(1, kLowPatternKey)},
                       {1, kHighGroove, 100, 0, bar(2, kHighPatternKey)},
                       {1, 1, 100, 1, bar(4, kFillKey)}};
    return style;
}

std::vector<std::pair<std::string, std::string>> MusicFiles()
{
    Segment rest;
    rest.mLength = 4 * kBarTicks;
    rest.mBand = DemoBand();
    return {{kSegment, SegmentFile(DemoSegment())},
            {kStyle, StyleFile(DemoStyle())},
            {kRestSegment, SegmentFile(rest)}};
}

void WriteMusic(const VHDbDataRoot::DataRoot& root)
{
    for (const auto& [name, bytes] : MusicFiles())
        root.WriteData("Music/" + name, bytes);
    // The row's file name must equal the segment's name under Music. The style needs no row, as
    // the segment refers to it.
    root.WriteData("db/dbmusic.csv",
                   std::string("# synthetic table\n#vhdata dbmusic\n#format 2\n\n"
                               "label,mFileName,mReverbMix,mInEpoch[0],mInEpoch[1]\n"
                               "demo,") +
                       kSegment + ",0.5,true,true\n");
}

} // namespace VHDataRootMusic
