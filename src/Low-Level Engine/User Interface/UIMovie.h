// A movie in a form: the display back end renders the movie's current frame into the control's
// rectangle in the text pass. The control is drawn again in every pass while the movie plays, and
// stops the movie when it goes.
#pragma once

#include "UIControl.h"

class GEMovie;

class UIMovie : public UIControl
{
public:
    // Takes a reference on the movie, which must be given.
    UIMovie(unsigned long id, GEMovie* movie, const GERectangle& rectangle, UIForm* form,
            unsigned long formIndex);
    ~UIMovie() override;

    GEMovie* GetMovie() const { return mMovie; }

    void CopyData() override;
    ESResult DrawTextA() override;
    void MouseLButtonDown() override {}
    void MouseLButtonUp() override {}
    void MouseMove(const GE2DPoint& point) override { (void)point; }
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

private:
    GEMovie* mMovie;
};
