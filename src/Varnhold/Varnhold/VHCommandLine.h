// The command line's two passes. The first, before any engine subsystem exists, decides whether
// the intro movies play and whether the computer player's debug lines reach standard error
// ("-aidebug"); the second, after both start-up phases, performs the keywords
// ("-hostgame", "-joinbyip", "-update_saved_games", "-loadgame", "-randommap", "-balancer", each
// matched by prefix in any case) and decides how the user-interface loop begins. Without a keyword
// the program opens the main screen with an idle client as its communications object.
//
// The command line is outside input: malformed keywords are ignored, numbers are read with
// limits, and a saved game's name only names a file that the main screen later looks up in the
// saved-games folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UString.h"
#include "UWideString.h"
#include "VHCommandLineGame.h"

// The main screen's form id in the form manager.
constexpr long kVHMainScreenFormID = 12;
// The join-or-host action's kinds.
constexpr long kVHJoinOrHostHost = 0;
constexpr long kVHJoinOrHostJoinByAddress = 2;

// Sets playMovies: false when a piece names "hostgame" or "joinbyip"; returns 1. A piece naming
// "aidebug" sends the computer player's debug lines to standard error as well as to their log.
long VHParseCommandLineFirstPass(const char* commandLine, bool& playMovies);
// Performs the keywords; false when the program is to exit before the user-interface loop.
bool VHParseCommandLine(const char* commandLine);
// True when the piece, lowered, begins with the keyword.
bool VHIsCommand(const UString& piece, const char* keyword);
// A keyword's values: the quoted texts of the piece (an empty pair gives an empty value), or else
// the words after the keyword (joined into one value with single blanks when joinWords is set).
void VHCommandValues(const UString& piece, const char* keyword, bool joinWords,
                     std::vector<UString>& values);
long VHHostGameFromCommandLine(const UString& playerName, const UString& gameName);
long VHJoinByIPFromCommandLine(const UString& playerName, const UString& address, long attempts);
void VHLoadGameFromCommandLine(const UString& fileName);
const UString& VHRunBalancer(const UString& fileName);
// Replaces the communications object by an idle client with running threads and pushes the main
// screen.
void VHStartIdleClientAndMainScreen();

// The command line that the passes split: the program's arguments after the first, joined by
// single blanks, up to the smoke-test flag "--smoke-test" (which sets smokeTest and ends the
// line). The passes split at every dash outside double quotes, and the shell took away the quotes
// that kept a value whole as the player typed it: an argument that holds a dash after its first
// character and no double quote is a value, and goes into the line in double quotes. Every other
// argument (a keyword, a value without a dash, a value quoted already) goes in as it is.
std::string VHJoinCommandLine(int argc, const char* const* argv, bool& smokeTest);
// True when an argument is "--help" or "-h": the program then prints VHCommandLineHelp and exits
// before it looks for game data.
bool VHIsHelpRequest(int argc, const char* const* argv);
// The command line's options and the environment variables the program reads, one a line.
const char* VHCommandLineHelp();
