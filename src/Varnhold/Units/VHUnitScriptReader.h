// The reader of unit AI script files (.tai): stripping, tokens, the grammar of includes, action
// blocks and triggers, and the linking of a finished map. Scripts are found as "Unit AI Scripts\"
// + name + ".tai" through the data search path (gDataPath), so a mod's data folder may supply them.
#pragma once

#include <string>

#include "UString.h"
#include "VHUnitAction.h"

// Removes comments ('/' to the end of the line, line feed included), drops leading white space,
// turns every other run of white space into one blank and writes a ',' before the ')' that closes
// an "anyof(" or "allof(" list. The text grows by one byte per list, so it is a string, not a
// fixed buffer.
void VHStripScript(std::string& text);

// Reads the token at the cursor up to the next delimiter (consumed) or the end of the text; a
// double quote toggles a state in which delimiters belong to the token. False for an empty token.
bool VHGetScriptToken(const char* delimiters, const char*& cursor, UString& token);

// Reads the script file of a name into the map, includes too, without linking. A missing file
// leaves the map as it is.
void VHLoadScript(const UString& name, VHUnitScript*& script);

// Parses stripped text into the map (the grammar without the file look-up), for the reader and
// its tests.
void VHParseScript(const char* text, VHUnitScript& script);

// Links every action of the map in ascending id order.
void VHLinkScript(VHUnitScript& script);
