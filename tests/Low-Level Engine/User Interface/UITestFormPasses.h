// Every form of a manager shown as the game shows it, for the tests and the fuzz target of damaged
// tables: each form pushed, copied and drawn, laid out again at 1024 x 768, copied and drawn again
// and popped, the screen set back to 640 x 480 after it. The manager's texture manager has no
// textures: the tables' faces are not what these runs look at.
#pragma once

#include <functional>
#include <vector>

#include "GERectangle.h"
#include "GETextureManager.h"
#include "UIForm.h"
#include "UIManager.h"

class UITestNoTextures : public GETextureManager
{
public:
    UITestNoTextures() : GETextureManager(nullptr) {}
    GETexture* LoadTexture(const UString&, const GETextureDescription&) override { return nullptr; }
};

// `drawn` sees each form after its second drawing, before it is popped.
inline void UIShowEveryForm(UIManager& manager, const std::function<void(UIForm&)>& drawn)
{
    const std::vector<UIForm*> all = manager.GetAllForms();
    for (UIForm* const form : all) {
        manager.Push(form);
        form->CopyData();
        form->DrawPolygons();
        form->DrawTextA();
        manager.SetScreenSize(1024, 768);
        form->RelayoutForm(GERectangle::FromEdges(0.0f, 0.0f, 1023.0f, 767.0f));
        form->CopyData();
        form->DrawPolygons();
        form->DrawTextA();
        if (drawn)
            drawn(*form);
        manager.Pop();
        manager.SetScreenSize(640, 480);
    }
}
