// The header at the start of a saved game's block: names and versions (the short header), then the
// players' names, the date, the game options, the number of players, the ids of the chunks that
// follow, the scenario's media texts and the save time.
#pragma once

#include <cstdint>
#include <vector>

#include "FSRestorable.h"
#include "UString.h"
#include "VHApplicationGameLayer.h"
#include "UWideString.h"
#include "VHGameOptions.h"

class FSFileSpec;
class FSPersistent;

constexpr unsigned long kVHSaveGameMajorVersion = 0;
// The oldest minor version (of major 0) this program reads.
constexpr unsigned long kVHOldestSaveGameMinorVersion = 197;
constexpr unsigned long kVHScenarioTextCount = 7;

extern const char* const gSavedGameExtension;
extern const char* const gScenarioExtension;

class VHPSaveGameHeader : public FSRestorable
{
public:
    VHPSaveGameHeader();

    // The short header, the version test, then the body.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult SaveHeader(FSFile& file) const;
    ESResult SaveBody(FSFile& file) const;
    // The short header and the version test (keseBadData for major 0 below minor 197).
    ESResult LoadHeader(FSFile& file);
    // The body; a chunk count the bytes left cannot hold (4 bytes each) is refused with keseBadData.
    ESResult LoadBody(FSFile& file);
    // Opens file for reading, reads its game block into memory and loads the header from it.
    ESResult LoadFromFile(FSFileSpec& file);

    UString mGameName;
    UString mDescription;
    unsigned long mMajorVersion;
    unsigned long mMinorVersion;
    UString mPlayerNames;
    UString mDate;
    unsigned long mReserved = 0;
    VHGameOptions mGameOptions;
    unsigned long mNumberOfPlayers = 3;
    std::vector<std::int64_t> mChunkIDs;
    UWideString mScenarioTexts[kVHScenarioTextCount];
    unsigned long mSaveTime = 0;
};

// Fills a header for saving the running game: the name, the description, the versions, the names
// of world players 1 up, the date, the chunks' tag ids in order, the scenario texts, the options
// and the number of players.
void FillSaveGameHeader(const UString& name, VHPSaveGameHeader& header,
                        const std::vector<FSPersistent*>& chunks);
// The eleven chunk objects of a saved game in their order; the caller deletes them.
void BuildSaveGameChunks(std::vector<FSPersistent*>& chunks);
// The debug text file's name of a saved game: name, or name with its last three characters "txt".
UString GetSaveTextName(const UString& name, bool keep);
// The local time as asctime gives it, or "Date/time failed.".
UString GetDateText();
// The options of the running game as a saved game records them.
VHGameOptions VHGetRunningGameOptions();
