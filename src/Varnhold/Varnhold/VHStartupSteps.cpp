// The least forms of the start-up steps whose own subsystems are not built yet: each takes its
// place in the order and does what later steps need of it.
#include "VHStartup.h"

#include <cstring>

namespace {

void LoadNetworkSettingsBody() {}

void PlayIntroMoviesBody(bool) {}

} // namespace

VHModOverridable* const gVHLoadNetworkSettingsSlot = gVHModOverridables.Add(
    "VHLoadNetworkSettings", kVHOverridablePresentation, &LoadNetworkSettingsBody);
VHModOverridable* const gVHPlayIntroMoviesSlot =
    gVHModOverridables.Add("VHPlayIntroMovies", kVHOverridablePresentation, &PlayIntroMoviesBody);

void VHLoadNetworkSettings()
{
    gVHLoadNetworkSettingsSlot->Get<void (*)()>()();
}

void VHPlayIntroMovies(const bool skip)
{
    gVHPlayIntroMoviesSlot->Get<void (*)(bool)>()(skip);
}

void VHTestFixtureStart() {}

namespace {

// True when a word of the command line, after its dash, begins with the keyword (any case).
bool HasKeyword(const char* const commandLine, const char* const keyword)
{
    const size_t length = std::strlen(keyword);
    for (const char* p = commandLine; *p != '\0'; ++p) {
        if (*p != '-' || (p != commandLine && p[-1] != ' '))
            continue;
        if (strncasecmp(p + 1, keyword, length) == 0)
            return true;
    }
    return false;
}

} // namespace

void VHParseCommandLineFirstPass(const char* const commandLine, bool& playMovies)
{
    playMovies = !HasKeyword(commandLine, "hostgame") && !HasKeyword(commandLine, "joinbyip");
}

long VHParseCommandLine(const char* const commandLine)
{
    // The saved-game update run ends the program before the user-interface loop.
    return HasKeyword(commandLine, "update_saved_games") ? 0 : 1;
}
