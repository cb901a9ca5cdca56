// The numbering of epochs: the saved and offered number of an epoch id. Until the tech tree's
// epoch table is built every epoch is numbered by its own id.
#pragma once

inline long VHEpochNumber(long epoch)
{
    return epoch;
}
