// The scenario intro screen (form 19): before a scenario or campaign scenario starts, and when
// the player asks for it in such a game, it plays the intro movie, then the spoken sound, then
// shows the briefing, each skipped when missing; its pages show the briefing, hints, history and
// map picture; Start begins the scenario as a single-player game on a local server.
#pragma once

#include "UWideString.h"
#include "VHUIEventFactories.h"

class FSFileSpec;
class UIForm;

constexpr unsigned long kVHSIEMapButton = 0;
constexpr unsigned long kVHSIEMovieButton = 4;
constexpr unsigned long kVHSIEStartButton = 5;
constexpr unsigned long kVHSIETextLabel = 7;
constexpr unsigned long kVHSIEPageTitle = 8;
constexpr uint64_t kVHSIETextBackground = 73;
constexpr uint64_t kVHSIEHiddenBackground = 129;
constexpr long kVHTextBriefing = 7075;
constexpr long kVHTextHistory = 7076;
constexpr long kVHTextHints = 7077;
// The mixer's latency while the intro speaks, and after.
constexpr unsigned long kVHSIESpeechLatency = 500;
constexpr unsigned long kVHSIENormalLatency = 200;
constexpr unsigned long kVHSIECloseWaitMs = 500;

// The intro's spoken sound: played from a file (its instance id, -1 when it cannot play) and
// stopped; the sound side installs it, nothing plays until then.
struct VHIntroSoundPlayer
{
    long (*mPlay)(const FSFileSpec& file) = nullptr;
    void (*mStop)(long id) = nullptr;
    void (*mSetLatency)(unsigned long milliseconds) = nullptr;
};
inline VHIntroSoundPlayer gVHIntroSoundPlayer;

// The sound instance of the intro's spoken sound, -1 when none.
long VHIntroSoundID();

enum class VHSIEPage
{
    kBriefing,
    kHints,
    kHistory,
    kMap,
};

class VHUIESIEOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESIEOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIESIEClose : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESIEClose"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIESIEPage : public VHUINamedEvent
{
public:
    explicit VHUIESIEPage(VHSIEPage page) : mPage(page) {}
    const char* GetClassName() const override;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    VHSIEPage mPage;
};

class VHUIESIEMovie : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESIEMovie"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// After the movie: the sound, then the briefing.
class VHUIESIESoundOver : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESIESoundOver"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIESIEStart : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESIEStart"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIESIEBack : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESIEBack"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The intro's events by their ids (94 to 100), null for another id.
UIEvent* VHCreateScenarioIntroControlEvent(unsigned long id);
