// The main game form's status controls.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GERasterizer.h"
#include "NESynchronousCommunications.h"
#include "PlatText.h"
#include "SESoundManager.h"
#include "UIControl.h"
#include "UResourceFile.h"
#include "UIManager.h"
#include "UITextLabel.h"
#include "USort.h"
#include "VHALocalInput.h"
#include "VHMSessionMessages.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHTeam.h"
#include "VHUICChatLine.h"
#include "VHUIEChatLog.h"
#include "VHUIFMainGame.h"
#include "VHVictoryCondition.h"
#include "VHWorld.h"

namespace {
// The counters of the player's five resources, food, wood, stone, gold and iron (its resource
// indices 2 to 6; 0 and 1 hold no stock), are controls 6 to 10.
constexpr unsigned long kFirstResourceControl = 6;
constexpr unsigned long kFirstShownResource = 2;
constexpr unsigned long kShownResources = 5;
constexpr unsigned long kPopulationControl = 24;
// The five nearest wonder victories are controls 14 to 18.
constexpr unsigned long kFirstWonderControl = 14;
constexpr unsigned long kWonderControls = 5;
// Shown while the chat log holds lines.
constexpr unsigned long kChatLogControl = 253;
constexpr unsigned long kClockControl = 108;
// The chat column, top to bottom.
constexpr unsigned long kFirstChatLine = 101;
constexpr unsigned long kLastChatLine = 107;
constexpr unsigned long kStatusTextControl = 25;
constexpr unsigned long kPauseControl = 13;
constexpr unsigned long kBeatControl = 26;
// The indicators of players 1 to 8 are controls 252 down to 245.
constexpr unsigned long kLagControlOfPlayerOne = 252;
constexpr unsigned long kPlayerCount = 8;

constexpr long kVictoryText = 30401;
constexpr long kDefeatText = 30402;
constexpr long kPausedText = 30614;
constexpr long kFramesText = 30324;
constexpr long kWonderText = 31282;

// The controls the status refresh writes.
constexpr unsigned long kStatusControls[] = {6,   7,   8,   9,   10,  13,  14,  15,  16,
                                             17,  18,  24,  26,  108, 109, 235, 245, 246,
                                             247, 248, 249, 250, 251, 252, 253};

UWideString ResourceText(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

void Show(UIControl* control, bool shown)
{
    if (control != nullptr && control->GetDisplayMode() != (shown ? 1u : 0u))
        control->SetDisplayMode(shown ? 1 : 0);
}

void SetLabelText(UIControl* control, const UWideString& text)
{
    UITextLabel* const label = dynamic_cast<UITextLabel*>(control);
    if (label != nullptr && !(label->GetText() == text))
        label->SetText(text, true);
}

// A counter's label takes the amount only when its text is not the amount's number already, so
// that an unchanged counter is not drawn again (a text that is no number, such as the table's
// own, is replaced even by 0).
void SetCounter(UIControl* control, int64_t amount)
{
    UITextLabel* const label = dynamic_cast<UITextLabel*>(control);
    if (label == nullptr)
        return;
    const std::string number = std::to_string(amount);
    const UWideString shown = label->GetText();
    const char* const text = shown.GetText();
    if (text != nullptr && number == text)
        return;
    label->SetText(UWideString(number.c_str()), true);
}
bool SameColour(const GEColor& a, const GEColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A wonder victory counting down: the player whose wonder counts, its team's place and the
// seconds left.
struct WonderCountdown
{
    const VHPlayer* mPlayer;
    unsigned long mTeam;
    unsigned long mSeconds;
};

// The countdowns of the teams, the nearest victory first and equal ones in the teams' order;
// none unless the game's victories are on.
std::vector<WonderCountdown> WonderCountdowns()
{
    std::vector<WonderCountdown> countdowns;
    if (gWorld == nullptr || !gWorld->mVictoryEnabled)
        return countdowns;
    for (unsigned long team = 0; team < gWorld->GetNumTeams(); ++team) {
        const VHVCWonder* const condition = gWorld->mTeams[team].GetVictoryCondition();
        unsigned long seconds = 0;
        const VHPlayer* const player =
            condition != nullptr ? condition->GetWonderCountdown(seconds) : nullptr;
        if (player != nullptr)
            countdowns.push_back({player, team, seconds});
    }
    USort(countdowns.begin(), countdowns.end(),
          [](const WonderCountdown& a, const WonderCountdown& b) {
              return a.mSeconds != b.mSeconds ? a.mSeconds < b.mSeconds : a.mTeam < b.mTeam;
          });
    return countdowns;
}

// The countdown's line: the text's first "%s" takes the player's name and its first "%d" the
// seconds (the text comes from the language files: it is never used as a format).
UWideString WonderLine(const WonderCountdown& countdown)
{
    const UWideString format = ResourceText(kWonderText);
    std::string line = format.GetText() != nullptr && *format.GetText() != '\0'
                           ? format.GetText()
                           : "Time left until %s wins a Wonder victory: %d ";
    const std::string::size_type name = line.find("%s");
    if (name != std::string::npos) {
        const UWideString& player = countdown.mPlayer->GetName();
        line.replace(name, 2, player.GetText() != nullptr ? player.GetText() : "");
    }
    const std::string::size_type seconds = line.find("%d");
    if (seconds != std::string::npos)
        line.replace(seconds, 2, std::to_string(countdown.mSeconds));
    return UWideString(line.c_str());
}

// The clock's text of a mode: the game's time, the frame rate of the interface's screen
// (rounded up), or nothing (the clock is hidden).
bool ClockText(int64_t mode, const UIManager* manager, UWideString& text)
{
    if (mode == 1 && gPhysics != nullptr) {
        text = UWideString(gPhysics->GetTimeString().c_str());
        return true;
    }
    if (mode != 2)
        return false;
    const GERScreenState* const screen =
        gRasterizer != nullptr
            ? gRasterizer->GetScreenState(manager != nullptr ? manager->GetScreen() : 0)
            : nullptr;
    const float rate = screen != nullptr ? screen->mFramesPerSecond : 0.0f;
    const UWideString name = ResourceText(kFramesText);
    char line[96];
    std::snprintf(line, sizeof line, "%s: %ld", name.GetText() != nullptr ? name.GetText() : "",
                  static_cast<long>(std::ceil(rate)));
    text = UWideString(line);
    return true;
}
} // namespace

UIControl* VHUIFMainGame::StatusControl(const unsigned long index) const
{
    return GetControl(index);
}

VHUICChatLine* VHUIFMainGame::ChatLine(const unsigned long index) const
{
    return dynamic_cast<VHUICChatLine*>(GetControl(index));
}

void VHUIFMainGame::DisplayChat(const GEColor& color, const UWideString& name,
                                const UWideString& text, const unsigned long value, unsigned long)
{
    if (ChatLine(kLastChatLine) != nullptr)
        DisplayChatLine(color, name, text, value);
}

void VHUIFMainGame::DisplayChatLine(const GEColor& color, const UWideString& name,
                                    const UWideString& text, const unsigned long value)
{
    const auto shown = [this](unsigned long index) {
        const VHUICChatLine* const line = ChatLine(index);
        return line != nullptr && line->GetDisplayMode() == 1;
    };
    unsigned long target = kFirstChatLine;
    if (shown(kLastChatLine)) {
        // The lines below the nearest hidden one move up one line; with none hidden all do.
        unsigned long first = kFirstChatLine;
        for (unsigned long index = kLastChatLine - 1; index >= kFirstChatLine; --index) {
            if (!shown(index)) {
                first = index;
                break;
            }
        }
        for (unsigned long index = first; index < kLastChatLine; ++index) {
            VHUICChatLine* const to = ChatLine(index);
            const VHUICChatLine* const from = ChatLine(index + 1);
            if (to != nullptr && from != nullptr)
                to->Copy(*from);
        }
        target = kLastChatLine;
    } else {
        for (unsigned long index = kLastChatLine - 1; index >= kFirstChatLine; --index) {
            if (shown(index)) {
                target = index + 1;
                break;
            }
        }
    }
    // A line the form lacks is passed over for the next one down.
    while (target < kLastChatLine && ChatLine(target) == nullptr)
        ++target;
    VHUICChatLine* const line = ChatLine(target);
    if (line == nullptr)
        return;
    const unsigned long placed = line->Display(color, name, text, value);
    const unsigned long length = static_cast<unsigned long>(text.GetLength());
    if (placed >= length)
        return;
    unsigned long rest = placed;
    if (*PlatMbsNInc(text.GetText(), rest) == '\n')
        ++rest;
    // A line that takes nothing of a text that does not break there would take nothing of it
    // again.
    if (rest > 0 && rest < length)
        DisplayChatLine(color, UWideString(), text.GetIndexedSubstring(rest, length - 1), value);
}

void VHUIFMainGame::SetChatTop(const long offset)
{
    for (unsigned long index = kFirstChatLine; index <= kLastChatLine; ++index) {
        if (VHUICChatLine* const line = ChatLine(index))
            line->SetVerticalOffset(static_cast<uint64_t>(offset));
    }
}

void VHUIFMainGame::SetStatusText(const UWideString& text)
{
    SetLabelText(GetControl(kStatusTextControl), text);
}

void VHUIFMainGame::FindMissingStatusControls()
{
    mMissingStatusControls.clear();
    // A form opened without control slots (the headless program's) shows no status at all.
    if (GetControlCount() == 0)
        return;
    for (const unsigned long index : kStatusControls)
        if (GetControl(index) == nullptr)
            mMissingStatusControls.push_back(index);
    if (mMissingStatusControls.empty())
        return;
    std::string list;
    for (const unsigned long index : mMissingStatusControls)
        list += (list.empty() ? "" : ", ") + std::to_string(index);
    std::fprintf(stderr, "Varnhold: the main game form has no status controls %s\n", list.c_str());
}

void VHUIFMainGame::SetPauseText(const bool victorious)
{
    UIControl* const control = StatusControl(kPauseControl);
    SetLabelText(control, ResourceText(victorious ? kVictoryText : kDefeatText));
    Show(control, true);
}

void VHUIFMainGame::RefreshStatus()
{
    const VHPlayer* const local = VHLocalPlayer();
    if (local != nullptr) {
        for (unsigned long i = 0; i < kShownResources; ++i)
            SetCounter(StatusControl(kFirstResourceControl + i),
                       local->mResources[kFirstShownResource + i]);
        char population[48];
        std::snprintf(population, sizeof population, "%ld/%ld",
                      local->GetTotalPopulation(false, false), local->GetPopulationLimit(0));
        SetLabelText(StatusControl(kPopulationControl), UWideString(population));
    }

    const std::vector<WonderCountdown> countdowns = WonderCountdowns();
    for (unsigned long i = 0; i < kWonderControls; ++i) {
        UIControl* const control = StatusControl(kFirstWonderControl + i);
        if (i >= countdowns.size()) {
            Show(control, false);
            continue;
        }
        // A colour set again would draw the line again.
        auto* const label = dynamic_cast<UITextLabel*>(control);
        const GEColor& colour = countdowns[i].mPlayer->mColor;
        if (label != nullptr && !SameColour(label->GetTextColor(), colour))
            label->SetTextColor(colour);
        SetLabelText(control, WonderLine(countdowns[i]));
        Show(control, true);
    }

    // No clock while a cinematic plays.
    UIControl* const clock = StatusControl(kClockControl);
    UWideString clockText;
    if ((gWorld == nullptr || !gWorld->mInCinematic) &&
        ClockText(mClockMode, GetManager(), clockText)) {
        SetLabelText(clock, clockText);
        Show(clock, true);
    } else {
        Show(clock, false);
    }

    // The pause of the game wins over the outcome; while either shows, looping sounds are
    // parked.
    UIControl* const pause = StatusControl(kPauseControl);
    const bool paused = gCommunications != nullptr && gCommunications->mPaused != 0 &&
                        gWorld != nullptr && gWorld->GetNumTeams() > 0;
    const int64_t outcome = local != nullptr ? local->mGameResult : 0;
    if (paused) {
        SetLabelText(pause, ResourceText(kPausedText));
        Show(pause, true);
        if (gSoundManager != nullptr)
            gSoundManager->SetGamePaused(true);
    } else if (outcome != 0) {
        if (gSoundManager != nullptr)
            gSoundManager->SetGamePaused(true);
        SetPauseText(outcome == 1);
    } else {
        Show(pause, false);
        if (gSoundManager != nullptr)
            gSoundManager->SetGamePaused(false);
    }

    if (mStatusTicks > 2) {
        if (UIControl* const beat = StatusControl(kBeatControl))
            beat->SetDirty(true);
        mStatusTicks = 0;
    }

    for (unsigned long player = 1; player <= kPlayerCount; ++player)
        Show(StatusControl(kLagControlOfPlayerOne + 1 - player),
             (gLagStatus & (1u << (player - 1))) != 0);

    Show(StatusControl(kChatLogControl), VHUIECLEFormManager::GetEntryCount() > 0);

    ShowScenarioControls();

    if (!mCursorKindHeld)
        UpdateCursorKind();
}
