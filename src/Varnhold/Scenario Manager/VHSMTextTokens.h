// The scenario text file's tokens: reading the file into tokens and their texts, and the three
// token forms that name an effect, a chat condition or a player.
#pragma once

#include <vector>

#include "ESResult.h"
#include "UWideString.h"

class FSFile;

// The rest of an open text file as its token lines ("{token}" alone on a line) with the text that
// follows each (the separator's two line ends taken off); lines before the first token and lines
// of more than one "{...}" are left out.
ESResult VHSMReadTextTokens(FSFile& file, std::vector<UWideString>& tokens,
                            std::vector<UWideString>& texts);
// "<id>_Effect:<name>" (in version 0 files "<id>_<name>"), "<id>_Condition:<name>" and
// "<id>_Player Name:<name>": keseOK with the id and the name, else keseBadData.
ESResult VHSMParseEffectID(const UWideString& token, long version, long& id, UWideString& name);
ESResult VHSMParseConditionID(const UWideString& token, long version, long& id, UWideString& name);
ESResult VHSMParsePlayerName(const UWideString& token, long version, long& id, UWideString& name);

// What a token names, with its id and name: a section block, an effect, a chat condition, a
// player, or nothing it can.
enum class VHSMTokenKind
{
    Section,
    Effect,
    Condition,
    Player,
    Invalid
};
VHSMTokenKind VHSMParseToken(const UWideString& token, long version, long& id, UWideString& name);
