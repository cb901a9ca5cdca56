// The plain look's dialog, a dialog painted as a raised panel, and the ready-made modal message
// box on top of it: a title, a centred word-wrapped message and one to three buttons, sized to its
// contents, that returns the control id (1, 2 or 3) of the button that closed it.
#pragma once

#include "Dialog.h"
#include "GUIString.h"
#include "MSButton.h"
#include "Window.h"

namespace QORAPI {

class MSDialog : public Dialog
{
public:
    // The panel background always covers the dialog.
    MSDialog();
    ~MSDialog() override;
};

class MSMessageBox : public MSDialog
{
public:
    // Builds and sizes the box; it is not yet shown. An empty text shows the title, an empty
    // first button reads "Ok"; the second button shows when it has a caption, the third when it
    // and the second have.
    MSMessageBox(const GUIString& title, const GUIString& text, const GUIString& button1,
                 const GUIString& button2 = GUIString(), const GUIString& button3 = GUIString());
    ~MSMessageBox() override;

    // Runs the box modally in a window of its own under parent and returns its result.
    int DoDialog(Window* parent);
    SmartPtr<Window> PrepareWindow(Window* parent);
    // The one-call entry: makes a box, runs it and returns the id of the button that closed it.
    static int Msg(Window* parent, const GUIString& title, const GUIString& text,
                   const GUIString& button1 = GUIString(), const GUIString& button2 = GUIString(),
                   const GUIString& button3 = GUIString());

    SmartPtr<MSButton> mButton1;
    SmartPtr<MSButton> mButton2;
    SmartPtr<MSButton> mButton3;
    SmartPtr<MSLabel> mTextLabel;
    GUIString mTitle;
};

} // namespace QORAPI
