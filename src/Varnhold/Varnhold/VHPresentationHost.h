// The game model's seam to the presentation above it: posts to the user interface, the renderer's
// scene, the camera and visual effects. The presentation installs its implementation at start-up;
// until then the null implementation shows nothing and posts nothing.
#pragma once

#include "GEGeometry.h"

class VHPresentationHost
{
public:
    virtual ~VHPresentationHost();

    // Posts a message (by its id) to the user interface thread.
    virtual void PostInterfaceMessage(unsigned long message);
    // The renderer's scene is to be released or made again.
    virtual void ReleaseScene();
    virtual void InitialiseScene();
    // The world's camera moved.
    virtual void CameraChanged(const GETransformation& camera);
    // Every visual effect is removed.
    virtual void ClearEffects();
};

VHPresentationHost& VHPresentation();
// Installs the presentation's host; null goes back to the null implementation. The caller keeps it.
void VHSetPresentationHost(VHPresentationHost* host);
