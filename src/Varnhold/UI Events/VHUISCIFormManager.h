// The scenario intro's form manager: the seven media texts of the scenario about to start (or of
// the running game), the files they name, found on the data path on demand, and the flags of how
// the intro was reached. The scenario list, the campaign select screen, the running game's
// briefing and the options menu's Load Scenario fill it; the intro screen (form 19) shows it.
#pragma once

#include <array>

#include "FSFileSpec.h"
#include "UWideString.h"

constexpr unsigned long kVHSCIMediaTextCount = 7;

// The media texts in their order.
enum VHSCIMediaText : unsigned long
{
    kVHSCIAfterMath = 0,
    kVHSCIHints = 1,
    kVHSCIHistory = 2,
    kVHSCIMovie = 3,
    kVHSCISound = 4,
    kVHSCIBriefing = 5,
    kVHSCIMapPicture = 6,
};

class VHUISCIFormManager
{
public:
    // Made on first use.
    static VHUISCIFormManager& Get();
    ~VHUISCIFormManager();

    // Each looks its file up along the data path, replacing the file it held (none when not
    // found): the map picture (".jpg", else ".tga" in "Scenarios\"), the movie (".bik" in
    // "Movies\", or the ".mpg" of that name the movie player opens), the sound (".mp3" in
    // "Sounds\"), the scenario (its name in "Scenarios\", else anywhere on the data path).
    bool OpenMap();
    bool OpenMovie();
    bool OpenSound();
    bool OpenScenario();
    // The lookup, with a copy of the file when found.
    bool GetMap(FSFileSpec& file);
    bool GetMovie(FSFileSpec& file);
    bool GetSound(FSFileSpec& file);
    bool GetScenario(FSFileSpec& file);
    // The files held by the last lookups (null when none).
    FSFileSpec* GetMapFile() const { return mMap; }
    FSFileSpec* GetMovieFile() const { return mMovie; }
    FSFileSpec* GetSoundFile() const { return mSound; }
    FSFileSpec* GetScenarioFile() const { return mScenario; }

    // A briefing, hints or history text, or a map picture, movie or sound that is found.
    bool HasMedia();
    // Deletes the four files.
    void DeleteObjects();
    // Forgets the four files (deleting nothing) and clears the flags.
    void Clear();
    // Takes over the scenario file (the one it held is deleted).
    void SetScenarioFile(FSFileSpec* file);

    std::array<UWideString, kVHSCIMediaTextCount> mTexts;
    bool mInGame = false;
    bool mSavedGame = false;
    bool mCampaign = false;
    bool mScrollToEnd = false;

private:
    static bool Replace(FSFileSpec*& held, FSFileSpec* found);

    FSFileSpec* mMap = nullptr;
    FSFileSpec* mMovie = nullptr;
    FSFileSpec* mScenario = nullptr;
    FSFileSpec* mSound = nullptr;
};

// Shows the running game's intro: only on the host of a running single-player game with form
// 19. The scenario manager's media texts are copied (a campaign game's sound and map picture
// with the campaign member prefix); with media the intro opens (over form 28 when the options
// menu is on top, else instead of the top form) and the game pauses.
void VHDisplayScenarioIntro();
