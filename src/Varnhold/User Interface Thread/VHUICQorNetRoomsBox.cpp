#include "VHUICQorNetRoomsBox.h"

#include "VHUIRhombusHelpers.h"

VHUICQorNetRoomsBox::VHUICQorNetRoomsBox(const unsigned long id, const unsigned long lineHeight,
                                         const GE2DPoint& topLeft, const unsigned long width,
                                         const unsigned long height, UIForm* form,
                                         const unsigned long formSlot, const unsigned long border)
    : UIListBox<VHUICQNRBLine>(id, {}, lineHeight, false, VHCornerRectangle(topLeft, width, height),
                               form, formSlot, border)
{}
