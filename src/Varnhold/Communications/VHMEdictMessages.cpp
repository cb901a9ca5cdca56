#include "VHMEdictMessages.h"

#include "VHPhysics.h"
#include "VHWorld.h"

void VHMEdictProposal::Execute()
{
    if (gWorld != nullptr) {
        gWorld->mVoting.Propose(mEdict, 15);
    }
    // The simulation's reserved value starts again with every proposal.
    if (gPhysics != nullptr) {
        gPhysics->mReservedFloat = 0.0f;
    }
}
