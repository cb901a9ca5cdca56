// The music player's file format: a DirectMusic-style RIFF subset. Every number is little-endian;
// chunks are padded to an even size; chunks of unknown id (and chord tracks, "chrd") are skipped.
// Times are in ticks of kDMTicksPerQuarter to the quarter note.
//
// Segment file: RIFF form "DMSG" holding
//   "segh" {u32 length in ticks, u32 repeats, u32 loop start, u32 loop end (0: the length)}
//   "tmpo" the tempo track: records {u32 tick, f32 beats per minute}
//   "tims" the time-signature track: records {u32 tick, u8 beats per measure, u8 beat unit,
//          u16 grid divisions per beat}
//   LIST "DMBD" the band (as in a band file)
//   "note" the note-sequence track: records of DMNoteRecord
//   "styr" the style-reference track: the style's file name, zero-terminated
//   "cmnd" the command track: records {u16 measure, u8 groove level, u8 embellishment}
// Style file: RIFF form "DMST" holding
//   "styh" {f32 beats per minute, u8 beats per measure, u8 beat unit, u16 grid divisions}
//   LIST "DMBD" the style's band (optional)
//   LIST "patt" per pattern: "path" {u16 measures, u8 lowest groove, u8 highest groove,
//          u16 embellishment flags (kDMPattern...), u16 0}, "note" its notes from its start
// Band file: RIFF form "DMBD" (or LIST "DMBD" inside a segment or style) holding
//   "dlsc" the instrument collection's file name, zero-terminated (none: "gm.dls")
//   "bins" records {u8 channel, u8 program, u16 bank, u8 volume, u8 pan, u16 0}
#pragma once

#include <cstdint>

constexpr std::uint32_t kDMTicksPerQuarter = 768;

// Embellishments of the command track and of transitions.
constexpr std::uint8_t kDMEmbellishNone = 1;
constexpr std::uint8_t kDMEmbellishFill = 2;
constexpr std::uint8_t kDMEmbellishIntro = 3;
constexpr std::uint8_t kDMEmbellishBreak = 4;
constexpr std::uint8_t kDMEmbellishEnd = 5;

// A pattern's embellishment flags; a pattern without one is a regular pattern.
constexpr std::uint16_t kDMPatternFill = 1;
constexpr std::uint16_t kDMPatternIntro = 2;
constexpr std::uint16_t kDMPatternBreak = 4;
constexpr std::uint16_t kDMPatternEnd = 8;

// Play timings: at once, or at the next measure of the music playing.
constexpr std::uint32_t kDMTimingNow = 1;
constexpr std::uint32_t kDMTimingMeasure = 4;

// The loader's option that also loads the instrument collections the bands name.
constexpr std::uint32_t kDMLoaderLoadReferences = 1;
// The render option: float interleaved stereo, added into the buffer.
constexpr std::uint32_t kDMRenderFloatStereoAdd = 6;

// The collection a band names when it names none.
constexpr const char* kDMDefaultCollection = "gm.dls";

// Record sizes in bytes.
constexpr std::uint32_t kDMNoteRecordSize =
    12; // u32 tick, u32 duration, u8 channel, key, velocity, 0
constexpr std::uint32_t kDMTempoRecordSize = 8;
constexpr std::uint32_t kDMTimeSignatureRecordSize = 8;
constexpr std::uint32_t kDMCommandRecordSize = 4;
constexpr std::uint32_t kDMBandRecordSize = 8;
constexpr std::uint32_t kDMPatternHeaderSize = 8;
constexpr std::uint32_t kDMSegmentHeaderSize = 16;
constexpr std::uint32_t kDMStyleHeaderSize = 8;
