#include "VHUICQorNetRoomsBox.h"

VHUICQorNetRoomsBox::VHUICQorNetRoomsBox(const unsigned long id, const unsigned long lineHeight,
                                         const GE2DPoint& topLeft, const unsigned long width,
                                         const unsigned long height, UIForm* form,
                                         const unsigned long formSlot, const unsigned long border)
    : UIListBox<VHUICQNRBLine>(
          id, {}, lineHeight, false,
          GERectangle::FromEdges(topLeft.x, topLeft.y, topLeft.x + static_cast<float>(width) - 1.0f,
                                 topLeft.y + static_cast<float>(height) - 1.0f),
          form, formSlot, border)
{}
