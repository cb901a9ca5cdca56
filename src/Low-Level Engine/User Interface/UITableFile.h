// How the toolkit reaches its seven tables: a table finder (the game installs the database's
// lookup, which also serves a mod's copy or the compiled text form; without one the binary file is
// looked up on the path), and one bounded reader of a table image: a 32-bit record count, then that
// many fixed records. A count that the file's length cannot hold is refused before anything is
// read, and a short read ends the reading with the rows before it kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ESResult.h"
#include "UString.h"

class FSFileSpec;
class FSPath;

// The files of the seven tables, relative to the data path.
constexpr const char* kUIFontsFile = "DB\\dbuifonts.dat";
constexpr const char* kUIFormsFile = "DB\\dbuiforms.dat";
constexpr const char* kUIBackgroundsFile = "DB\\dbuiback.dat";
constexpr const char* kUIControlsFile = "DB\\dbuicontrols.dat";
constexpr const char* kUIControlEventsFile = "DB\\dbuicontrolevents.dat";
constexpr const char* kUIFormEventsFile = "DB\\dbuiformevents.dat";
constexpr const char* kUIHotKeysFile = "DB\\dbuihotkey.dat";

// Finds a table by its relative name: keseOK with `file` a new file spec that the caller deletes,
// otherwise a not-found result with `file` null.
typedef ESResult (*UITableFinder)(FSPath* path, const UString& name, FSFileSpec*& file);
// Null puts back the lookup of the binary file on the path.
void UISetTableFinder(UITableFinder finder);
ESResult UIFindTableFile(FSPath* path, const UString& name, FSFileSpec*& file);

// Reads a table image of `recordSize`-byte records from `file` (opened and closed here) into
// `records`, record after record. keseBadData, with a message naming the table in `error`, when
// the file is shorter than its count, when the count is more than (length - 4) / recordSize, or
// when a record cannot be read (the records before it stay); the read's own failure when the file
// does not open.
ESResult UIReadTableImage(FSFileSpec& file, const char* name, unsigned long recordSize,
                          std::vector<uint8_t>& records, UString& error);
// The same for the table `name` found through the table finder; keseNotFound (no records) when
// it is nowhere.
ESResult UILoadTableImage(FSPath* path, const char* name, unsigned long recordSize,
                          std::vector<uint8_t>& records, UString& error);
// Reports one line about a damaged table (the message names its file) on the debug output and in
// the error log.
void UIReportTableFault(const std::string& message);
