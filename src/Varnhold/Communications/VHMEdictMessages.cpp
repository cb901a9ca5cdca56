#include "VHMEdictMessages.h"

#include "VHWorld.h"

void VHMEdictProposal::Execute()
{
    if (gWorld != nullptr) {
        gWorld->mVoting.Propose(mEdict, 15);
    }
}
