// The game's form manager (gUIManager): the toolkit's form stack on the rasterizer's screen, with
// the folder of the interface tables. It gives the toolkit what the toolkit cannot make by
// itself: the event of every event id named in the tables (through the game's factories, asked in
// a fixed order), the anchoring rules that keep the in-game screen usable at any window shape, the
// scenario editor's form and the stop of a playing movie on a key or button. While it lives the
// toolkit finds its tables through the database's lookup (a running mod's copy, else the compiled
// text form, else the binary file).
#pragma once

#include <atomic>
#include <memory>

#include "UIAnchor.h"
#include "UIManager.h"
#include "UITableFile.h"
#include "UString.h"
#include "VHDbFindFile.h"
#include "VHUIFError.h"

class GE2DPoint;
class GEFont;
class GERasterizer;
class GERectangle;
struct GEColor;

// The anchoring rules of the main game form (form 11, designed 1200 high, textures 600 high) and
// of single controls and backgrounds of other forms.
constexpr unsigned long kVHMainGameFormID = 11;
constexpr unsigned long kVHMainGameDesignHeight = 1200;
constexpr unsigned long kVHMainGamePixelHeight = 600;
extern const UIAnchorRule kVHMainGameControlAnchors[18];
extern const UIAnchorRule kVHMainGameBackgroundAnchors[14];
extern const UIFormAnchorRule kVHFormControlAnchors[1];
extern const UIFormAnchorRule kVHFormBackgroundAnchors[1];
// The anchor kind of an id under a list of rules, -1 when no rule holds it.
long VHFindAnchor(const UIAnchorRule* rules, unsigned long count, unsigned long id);

class VHUIManager : public UIManager
{
public:
    VHUIManager(GERasterizer* rasterizer, unsigned long surfaces, unsigned long screen,
                const UString& tableFolder);
    ~VHUIManager() override;
    VHUIManager(const VHUIManager&) = delete;
    VHUIManager& operator=(const VHUIManager&) = delete;

    GERasterizer* GetRasterizer() const override { return mRasterizer; }
    unsigned long GetSurfaceCount() const { return mSurfaces; }
    unsigned long GetScreen() const override { return mScreen; }
    const UString& GetTableFolder() const { return mTableFolder; }

    // A key (Escape, Return, Space) or a button pressed while a movie plays stops the movie
    // before the toolkit's own update.
    ESResult UpdateKeyboard() override;
    ESResult UpdateMouse(const GE2DPoint& pointer) override;
    // The game's own controls of the controls table (types from 1000); null for a type it does
    // not make.
    UIControl* CreateUserDefinedControl(const UIControlsTable& row, UIForm* form) override;
    // Its own body, which the member reaches through its overridable slot.
    UIControl* CreateUserDefinedControlBase(const UIControlsTable& row, UIForm* form);
    // The game's framed panel background of background-table rows of type 101 (one texture
    // level at the manager's pixel depth, with the row's alpha flag); null for other types and
    // for a row without its form.
    UIBackground* CreateUserDefinedBackground(const UIBackgroundTable& row, UIForm* form) override;
    // The main game form's row makes the game's own form, which becomes the in-game screen; the
    // other rows make the toolkit's forms.
    UIForm* CreateForm(const UIDbDataForms& row) override;
    // Loads the interface tables of the data path and adds the main screen's title picture
    // (VHAddMainMenuTitle) and the civilization builder's backdrop (VHAddBackdrop).
    void LoadTables();

    // The in-game screen (form 11) once the tables are loaded, and the scenario editor's form.
    UIForm* GetMainGameForm() const { return mMainGameForm; }
    void SetMainGameForm(UIForm* form) { mMainGameForm = form; }
    UIForm* GetScenarioEditor() const { return mScenarioEditor; }
    void SetScenarioEditor(UIForm* form) { mScenarioEditor = form; }
    // The editor's form, made by the editor's host the first time and kept for the run
    // (VHUIManagerEditor.cpp); null without an editor.
    UIForm* CreateScenarioEditor();
    // A local game for the editor: the scenario-editing flag set, a new local server with this
    // machine's human and a computer player, and the load started; the editor opens when the
    // game is loaded.
    void StartScenarioEditor();
    // The editor (or a test play started from it) is the current context.
    bool IsInScenarioEditor() const { return mInScenarioEditor; }
    void SetInScenarioEditor(bool inEditor) { mInScenarioEditor = inEditor; }

    // A unit label of the game scene (VHUIManagerLabels.cpp): the text in the font and colour
    // centred on a window point without a box behind it, clipped to an area, through the
    // scenario editor's form (editor) or the main game form; nothing without that form.
    void DrawUnitLabel(const UWideString& text, GEFont* font, const GEColor& color,
                       const GE2DPoint& at, const GERectangle& clip, bool editor);
    // The height of such a label's text in the font (0 without a platform font).
    static float UnitLabelHeight(const UWideString& text, GEFont* font);

    // The message boxes: each a new error form on this manager, switched onto the stack; callers
    // pass style 1. The box goes when its button is pressed.
    VHUIFError* DisplayMessage(const UWideString& text, long style, UIForm* parent,
                               VHUIFErrorCallback ok, bool flag);
    VHUIFError* DisplayQuestion(const UWideString& text, long style, UIForm* parent,
                                VHUIFErrorCallback yes, VHUIFErrorCallback no);
    VHUIFError* DisplayYesNoCancel(const UWideString& text, long style, UIForm* parent,
                                   VHUIFErrorCallback yes, VHUIFErrorCallback no);
    VHUIFError* DisplayCancel(const UWideString& text, long style, UIForm* parent,
                              VHUIFErrorCallback cancel, UIForm* second);
    VHUIFError* DisplayPasswordPrompt(const UWideString& text, long style,
                                      VHUIFPasswordCallback entered, bool flag);

private:
    GERasterizer* mRasterizer;
    unsigned long mSurfaces;
    unsigned long mScreen;
    UString mTableFolder;
    // Set on the interface thread, read by the graphics thread's frames.
    std::atomic<UIForm*> mMainGameForm = nullptr;
    std::atomic<UIForm*> mScenarioEditor = nullptr;
    // The editor's form when this manager made it (it deletes it).
    std::unique_ptr<UIForm> mOwnScenarioEditor;
    bool mInScenarioEditor = false;
};

inline VHUIManager* gUIManager = nullptr;
