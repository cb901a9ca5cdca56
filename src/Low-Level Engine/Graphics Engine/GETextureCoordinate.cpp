/*
 * Reads and writes a u, v pair through one shared helper, which checks that the file is open and
 * notes its position before the transfer.
 */
#include "GETextureCoordinate.h"

#include "FSFileSpec.h"
#include "GEValueFile.h"

namespace {

// Runs the transfer; a failure moves the file back to where it began.
template <class Transfer>
ESResult Rewinding(FSFileSpec& file, Transfer transfer)
{
    if (!file.GetIsOpen())
        return keseNotOpen;
    unsigned long position = 0;
    file.GetPosition(position);
    const ESResult result = transfer();
    // The result of moving back is dropped, so the caller gets the error of the transfer.
    if (result != keseOK)
        file.SetPosition(static_cast<long>(position), 0, false);
    return result;
}

} // namespace

ESResult GETextureCoordinate::Load(FSFileSpec& file)
{
    return Rewinding(file, [&] { return GELoadFloats(file, {&u, &v}); });
}

ESResult GETextureCoordinate::Save(FSFileSpec& file) const
{
    return Rewinding(file, [&] { return GESaveFloats(file, {u, v}); });
}
