// Checks the chunk readers make before they size anything from a count they read: the count must
// fit in the bytes the file has left, at the least size of one element.
#pragma once

#include "FSFile.h"

// True when count elements of at least elementBytes each can stand in the rest of file (the
// database readers' measure of what is left). A file that cannot tell passes: its reads fail on
// their own.
bool VHPCountFits(FSFile& file, unsigned long count, unsigned long elementBytes);
