// The scenario's media texts seen as one record: the four text sets (aftermath, hints, history,
// instructions) under their section keys of the text file, and the names of the scenario's
// movie, sound and picture with the lookup of those files on the data search path.
#pragma once

#include <string>
#include <vector>

#include "ESResult.h"
#include "UString.h"
#include "UWideString.h"
#include "VHScenarioManagerBase.h"

class FSFile;

// The slots of the media texts.
constexpr unsigned long kVHSMAftermath = 0;
constexpr unsigned long kVHSMHints = 1;
constexpr unsigned long kVHSMHistory = 2;
constexpr unsigned long kVHSMMovie = 3;
constexpr unsigned long kVHSMSound = 4;
constexpr unsigned long kVHSMInstructions = 5;
constexpr unsigned long kVHSMPicture = 6;

// The media types of GetMediaFile.
constexpr long kVHSMMediaMovie = 0;
constexpr long kVHSMMediaSound = 1;
constexpr long kVHSMMediaPicture = 2;

// The prefix of media files packed into a campaign.
constexpr const char* kVHSMMediaPrefix = "vhn1ve1s_";

// Whether a name from a scenario or campaign file names one file of its folder: no folder, drive
// or parent part, so that joined to a folder it stays inside it.
bool VHSMIsPlainName(const char* name);

// Writes the bytes of a text file's part: keseOK, or keseBadData when not all were written.
ESResult VHSMWriteText(FSFile& file, const std::string& text);
// A text as its exchange file holds it under its token: each brace doubled, so that no line of
// the text reads as a token line (the file's reader takes a line whose every brace is doubled as
// a line of text and halves them again).
std::string VHSMEscapeTextBraces(const std::string& text);

class VHSMMediaStrings
{
public:
    explicit VHSMMediaStrings(UWideString (&strings)[kVHSMMediaStringCount]) : mStrings(strings) {}

    // The four section blocks ("{key}", the text, two line ends): keseOK or keseBadData.
    ESResult Export(FSFile& file) const;
    // The text of a section key into its slot: keseOK, or keseNotFound for another key.
    ESResult Import(const UWideString& key, long version, const UWideString& text);
    ESResult Validate(const UWideString& key, long version) const;
    static bool IsSectionKey(const UWideString& key);

    // The data path of a media file of a type: true with `file` untouched when the scenario names
    // none; true with `file` set when it exists ("Sounds\" + name + ".wav", else ".mp3"; the movie's
    // ".bik"; the picture's ".jpg"), in its prefixed form when `prefixed`; false with the file's name
    // and a line end in `error` when it is missing, or when the name is more than one plain path
    // component (a folder, a drive or "..").
    bool GetMediaFile(long type, UString& file, UWideString& error, bool prefixed) const;
    // The sound and the picture, lower-cased, for a campaign to pack; false with their errors
    // appended when one is missing.
    bool ListMediaFiles(std::vector<UString>& files, UWideString& errors, bool prefixed) const;

private:
    UWideString (&mStrings)[kVHSMMediaStringCount];
};
