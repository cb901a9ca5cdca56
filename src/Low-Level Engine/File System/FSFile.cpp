/*
 * Supplies indent hints that succeed without effect, for files without layout.
 */
#include "FSFile.h"

#include "ESResult.h"

FSFile::~FSFile() = default;

ESResult FSFile::PopIndentHint()
{
    return keseOK;
}

ESResult FSFile::PushIndentHint()
{
    return keseOK;
}
