// The application's part of the interface loop's services: the game screen, which the start-up
// of the display made and which only the application can make again.
#pragma once

#include "VHUserInterfaceServices.h"

class VHApplicationInterfaceServices : public VHUserInterfaceServices
{
public:
    void ChangeGameScreen(long width, long height, bool depthBuffer) override;
    void ResizeGameScreen(long width, long height, bool depthBuffer) override;
};

void VHInstallApplicationInterfaceServices();
void VHRemoveApplicationInterfaceServices();
