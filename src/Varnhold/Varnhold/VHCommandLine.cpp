/*
 * Turns the program's arguments into one line and that line into a first screen. VHJoinCommandLine
 * builds the text, and the two passes split it at dashes into pieces, test each piece with
 * VHIsCommand and read its values as quoted texts or words. What a keyword asks for is left in
 * globals (the gCommandLine values, gGamePreferences), which are filled before the main screen is
 * pushed. Every start goes through StartClient, which replaces the object in gCommunications, so a
 * later keyword that starts a game discards the client of an earlier one.
 */
#include "VHCommandLine.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "NESynchronousCommunications.h"
#include "PlatText.h"
#include "VHCPDebugLog.h"
#include "VHClient.h"
#include "VHPreferences.h"
#include "VHPresentationHost.h"
#include "VHRandomMap.h"
#include "VHSavedGameUpdate.h"
#include "VHWorld.h"

namespace {

const UString sDash("-");
const UString sQuote("\"");
const UString sQuotePair("\"\"");
const UString sBlanks(" \t");
const char* const kSavedGameExtension = ".vhs";
constexpr int64_t kLargestMapSize = 5;

// atoi's reading of a number, held inside the range of a long so that no text overflows it.
long NumberOf(const UString& text)
{
    // strtoll gives 0 for text without a leading number and stops at its own limits instead of
    // wrapping, so "abc" reads as 0 and "99999999999" comes out below as 2147483647.
    const long long value = std::strtoll(text.GetText(), nullptr, 10);
    if (value > 0x7FFFFFFFLL)
        return 0x7FFFFFFF;
    if (value < -0x7FFFFFFFLL)
        return -0x7FFFFFFF;
    return static_cast<long>(value);
}

// Splits a piece at its quotes. For hostgame "Ann" "Duel" token 0 is the keyword, 1 is Ann, 2 the
// blank between the pairs and 3 is Duel, which is why the callers check an exact count and then
// read the odd tokens.
std::vector<UString> QuoteTokens(const UString& piece)
{
    std::vector<UString> tokens;
    piece.Tokenize(sQuote, tokens);
    return tokens;
}

UWideString Wide(const UString& text)
{
    return UWideString(text.GetText());
}

void DeleteCommunications()
{
    // The global is cleared before the delete, so code that runs during the destructor finds no
    // client instead of one half destroyed.
    NESynchronousCommunications* const old = gCommunications;
    gCommunications = nullptr;
    delete old;
}

// A new idle client in gCommunications; the attempt limit is set before its threads start.
VHClient* StartClient(const unsigned long attemptLimit)
{
    DeleteCommunications();
    VHClient* const client = new VHClient();
    client->SetConnectAttemptLimit(attemptLimit);
    // gCommunications owns the client from here on; the returned pointer is good only until the
    // next DeleteCommunications. It is stored before the threads start, so that a thread reading
    // the global finds this client.
    gCommunications = client;
    client->StartThreads();
    return client;
}

} // namespace

// Only the piece is lowered, so the keyword must be passed in lower case. Whatever follows the
// keyword is ignored: HostGame "Ann" "Duel" matches "hostgame".
bool VHIsCommand(const UString& piece, const char* const keyword)
{
    const size_t length = std::strlen(keyword);
    // Keeps the loop below inside the text of a piece shorter than the keyword.
    if (static_cast<size_t>(piece.GetLength()) < length)
        return false;
    const char* const text = piece.GetText();
    for (size_t i = 0; i < length; ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // may be; hence the cast.
        const int lowered = std::tolower(static_cast<unsigned char>(text[i]));
        if (lowered != static_cast<unsigned char>(keyword[i]))
            return false;
    }
    return true;
}

void VHCommandValues(const UString& piece, const char* const keyword, const bool joinWords,
                     std::vector<UString>& values)
{
    values.clear();
    // The texts between each opening quote and its closing one, an empty pair included, so that
    // "" is one empty value and not the quote characters as a word; a quote never closed runs to
    // the end of the piece.
    const char* const text = piece.GetText();
    const char* const quote = std::strchr(text, '"');
    if (quote != nullptr) {
        for (const char* open = quote; open != nullptr;) {
            const char* const close = std::strchr(open + 1, '"');
            // For loadgame "my-save" the opening quote is at 9 and the closing one at 17, so the
            // value starts at 10 and is 17 - 10 = 7 characters long.
            const unsigned long start = static_cast<unsigned long>(open + 1 - text);
            const unsigned long end = close != nullptr
                                          ? static_cast<unsigned long>(close - text)
                                          : static_cast<unsigned long>(piece.GetLength());
            values.push_back(piece.GetSubstring(start, end - start));
            // The search goes on after the closing quote, otherwise that quote would open the next
            // value and the blank between two pairs would become a value.
            open = close != nullptr ? std::strchr(close + 1, '"') : nullptr;
        }
        return;
    }
    const unsigned long skip = static_cast<unsigned long>(std::strlen(keyword));
    const unsigned long length = static_cast<unsigned long>(piece.GetLength());
    // A keyword with nothing after it has no values; leaving here also keeps the unsigned length -
    // skip from wrapping.
    if (skip >= length)
        return;
    std::vector<UString> words;
    piece.GetSubstring(skip, length - skip).Tokenize(sBlanks, words);
    if (words.empty())
        return;
    if (!joinWords) {
        values = words;
        return;
    }
    std::string joined = words[0].GetText();
    for (size_t i = 1; i < words.size(); ++i)
        joined += std::string(" ") + words[i].GetText();
    values.push_back(UString(joined.c_str()));
}

namespace {

// The map of -randommap SIZE SEED MAP: the words from the third on name a listed map (in any
// letter case) or give its index in the list. False, with the reason on the standard error, when
// they name none.
bool ChooseRandomMap(const std::vector<UString>& values)
{
    // Cleared first, so that a map chosen by an earlier keyword does not carry over to one that
    // names none.
    gCommandLineRandomMapType = UString();
    if (values.size() < 3)
        return true;
    std::string name = values[2].GetText();
    for (size_t i = 3; i < values.size(); ++i)
        name += std::string(" ") + values[i].GetText();
    unsigned long index = 0;
    const bool number = name.find_first_not_of("0123456789") == std::string::npos;
    // At most nine digits reach stoul, and 999999999 fits a 32-bit unsigned long. With 12 maps "7"
    // picks index 7, while "12" is refused and not tried as a name, since a text of digits alone
    // counts as an index.
    if (number && name.size() < 10 && std::stoul(name) < VHRMGetNumberOfGenerators())
        index = std::stoul(name);
    else if (number || VHRMFindGeneratorIgnoringCase(UWideString(name.c_str()), index) != keseOK) {
        std::fprintf(stderr,
                     "-randommap: \"%s\" is no random map; the %lu maps are numbered from 0.\n",
                     name.c_str(), VHRMGetNumberOfGenerators());
        return false;
    }
    // Stores the list's own spelling, whether the player typed an index or a name in another
    // letter case.
    gCommandLineRandomMapType = UString(VHRMGetGeneratorName(index).GetText());
    return true;
}

} // namespace

long VHParseCommandLineFirstPass(const char* const commandLine, bool& playMovies)
{
    // Set before the loop, which can only turn it off: one hosting or joining piece is enough,
    // wherever it stands in the line.
    playMovies = true;
    std::vector<UString> pieces;
    UString(commandLine).Tokenize(sDash, pieces);
    for (const UString& piece : pieces) {
        if (VHIsCommand(piece, "hostgame") || VHIsCommand(piece, "joinbyip"))
            playMovies = false;
        if (VHIsCommand(piece, "aidebug"))
            VHCPSetDebugToStandardError(true);
    }
    return 1;
}

bool VHParseCommandLine(const char* const commandLine)
{
    // The two flags are separate: result tells the caller whether to go on to the user-interface
    // loop, startDefault whether the plain main screen is still to be opened after the last piece.
    bool result = true;
    bool startDefault = true;
    std::vector<UString> pieces;
    // Dashes between double quotes do not split, so -loadgame "my-save" stays one piece.
    UString(commandLine).NestedTokenize(sDash, sQuotePair, pieces);
    for (const UString& piece : pieces) {
        if (VHIsCommand(piece, "hostgame")) {
            const std::vector<UString> tokens = QuoteTokens(piece);
            // With another number of tokens nothing is started and startDefault stays set, so the
            // program falls back to the main screen.
            if (tokens.size() == 4) {
                VHHostGameFromCommandLine(tokens[1], tokens[3]);
                startDefault = false;
            }
        } else if (VHIsCommand(piece, "joinbyip")) {
            const std::vector<UString> tokens = QuoteTokens(piece);
            if (tokens.size() == 6) {
                VHJoinByIPFromCommandLine(tokens[1], tokens[3], NumberOf(tokens[5]));
                startDefault = false;
            }
        } else if (VHIsCommand(piece, "update_saved_games")) {
            VHUpdateSavedGames();
            // The loop still performs the pieces that follow; nothing sets result back to true.
            result = false;
            startDefault = false;
        } else if (VHIsCommand(piece, "loadgame")) {
            std::vector<UString> values;
            // Words are joined because the shell strips the player's quotes: -loadgame "My Game"
            // arrives here as two bare words and must become one name again.
            VHCommandValues(piece, "loadgame", true, values);
            // An empty name names no saved game.
            if (values.size() == 1 && !values[0].IsEmpty()) {
                VHLoadGameFromCommandLine(values[0]);
                startDefault = false;
            }
        } else if (VHIsCommand(piece, "randommap") || VHIsCommand(piece, "newgame")) {
            // -newgame starts the game of -randommap as the set-up screen starts one: the map
            // unexplored and the camera on the player's own town.
            const bool revealed = VHIsCommand(piece, "randommap");
            std::vector<UString> values;
            VHCommandValues(piece, revealed ? "randommap" : "newgame", false, values);
            if (!values.empty()) {
                const int64_t size = NumberOf(values[0]);
                // The size is held within 0 to kLargestMapSize: 9 becomes 5, and a word that is no
                // number becomes 0.
                gCommandLineRandomMap = size < 0                 ? 0
                                        : size > kLargestMapSize ? kLargestMapSize
                                                                 : size;
                // -1 marks a seed that was left out.
                gCommandLineRandomSeed = values.size() > 1 ? NumberOf(values[1]) : -1;
                gCommandLineRandomMapRevealed = revealed;
                startDefault = false;
                if (!ChooseRandomMap(values)) {
                    // Takes back the size stored above; -1 lies outside the range 0 to 5 that a
                    // valid request leaves here.
                    gCommandLineRandomMap = -1;
                    gCommandLineExitCode = 1;
                    result = false;
                    continue;
                }
                VHStartIdleClientAndMainScreen();
            }
        } else if (VHIsCommand(piece, "balancer")) {
            if (QuoteTokens(piece).size() == 2)
                startDefault = false;
        }
    }
    if (startDefault)
        VHStartIdleClientAndMainScreen();
    return result;
}

void VHStartIdleClientAndMainScreen()
{
    StartClient(1);
    VHPresentation().PushForm(kVHMainScreenFormID);
}

// The client comes first so that the screens pushed afterwards find it in gCommunications, and the
// names are in the preferences before the main screen opens. The action is posted last, once the
// multiplayer screen has been asked for.
long VHHostGameFromCommandLine(const UString& playerName, const UString& gameName)
{
    StartClient(1);
    gGamePreferences.mSettings.mPlayerName = Wide(playerName);
    gGamePreferences.mSettings.mHostGameName = Wide(gameName);
    VHPresentation().PushForm(kVHMainScreenFormID);
    VHPresentation().RunMainScreenMultiPlayer();
    VHPresentation().PostJoinOrHostAction(kVHJoinOrHostHost, Wide(playerName), Wide(gameName));
    return 1;
}

// Takes the same steps as hosting, with the address in the place of the game's name; the host game
// name in the preferences is left as it was.
long VHJoinByIPFromCommandLine(const UString& playerName, const UString& address,
                               const long attempts)
{
    // A count below one would never try; the engine's own limit is then kept.
    StartClient(attempts > 0 ? static_cast<unsigned long>(attempts) : 1);
    gGamePreferences.mSettings.mPlayerName = Wide(playerName);
    VHPresentation().PushForm(kVHMainScreenFormID);
    VHPresentation().RunMainScreenMultiPlayer();
    VHPresentation().PostJoinOrHostAction(kVHJoinOrHostJoinByAddress, Wide(playerName),
                                          Wide(address));
    return 1;
}

void VHLoadGameFromCommandLine(const UString& fileName)
{
    const long length = fileName.GetLength();
    const long extension = static_cast<long>(std::strlen(kSavedGameExtension));
    // The length test comes first, as the pointer would otherwise start before the text of a short
    // name. "Castle" becomes "Castle.vhs", while "castle.VHS" is kept as typed.
    const bool hasExtension =
        length >= extension &&
        PlatStrICmp(fileName.GetText() + (length - extension), kSavedGameExtension) == 0;
    gCommandLineSavedGame = hasExtension ? fileName : fileName + kSavedGameExtension;
    VHStartIdleClientAndMainScreen();
}

const UString& VHRunBalancer(const UString& fileName)
{
    return fileName;
}

// The arguments -loadgame and my-save give the line -loadgame "my-save", whose inner dash the
// second pass then leaves alone.
std::string VHJoinCommandLine(const int argc, const char* const* const argv, bool& smokeTest)
{
    std::string line;
    smokeTest = false;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string argument = argv[i];
        if (argument == "--smoke-test") {
            smokeTest = true;
            break;
        }
        if (!line.empty())
            line += ' ';
        const bool value = !argument.empty() && argument[0] != '-' &&
                           argument.find('-') != std::string::npos &&
                           argument.find('"') == std::string::npos;
        line += value ? "\"" + argument + "\"" : argument;
    }
    return line;
}

// Compares whole arguments in their exact case, and looks at all of them, also those behind the
// smoke-test flag.
bool VHIsHelpRequest(const int argc, const char* const* const argv)
{
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

// One string literal with static storage, so the caller must not free it. The size range in the
// text repeats kLargestMapSize and has to change with it.
const char* VHCommandLineHelp()
{
    return "Usage: Varnhold [option]...\n"
           "\n"
           "Without an option the program opens the main menu. Keywords may be written in any "
           "case\n"
           "and shortened to any prefix of their name.\n"
           "\n"
           "Options:\n"
           "  -h, --help                    print this text and exit\n"
           "  --smoke-test                  open a 640 x 480 window, check the graphics device and "
           "exit\n"
           "                                (0 pass, 1 a frame failed, 2 no window or device)\n"
           "  -randommap SIZE [SEED [MAP]]  start a random-map game against the computer (size 0 "
           "to 5)\n"
           "                                on the map MAP (a name or its number in the map "
           "list),\n"
           "                                its map revealed and the camera on its middle\n"
           "  -newgame SIZE [SEED [MAP]]    the same game as the set-up screen starts it: the map\n"
           "                                unexplored, the camera on the player's town\n"
           "  -loadgame NAME                load the saved game NAME from the saved-games folder\n"
           "  -hostgame \"PLAYER\" \"GAME\"     host the multiplayer game GAME as PLAYER\n"
           "  -joinbyip \"PLAYER\" \"ADDRESS\" \"TRIES\"\n"
           "                                join the game at ADDRESS as PLAYER, trying TRIES "
           "times\n"
           "  -update_saved_games           bring every saved game up to date and exit\n"
           "  -balancer \"FILE\"              run the unit balancer on FILE\n"
           "  -aidebug                      also write the computer players' debug lines to "
           "standard\n"
           "                                error (they always go to Users/default/"
           "ComputerPlayer.log)\n"
           "\n"
           "Environment:\n"
           "  VH_DATA_ROOT                  the folder holding the game's Data and Users folders\n"
           "                                (default: the program's own folder)\n"
           "  VH_CONFIG                     another config.ini\n"
           "  VH_WGPU_LIBRARY               the WebGPU library to open\n"
           "  VH_GX_LOG=1                   write the display back end's lines to standard error\n"
           "\n"
           "Exit status: 0 after a normal end, 1 when the window system or data root failed,\n"
           "3 when no game data was found.\n";
}
