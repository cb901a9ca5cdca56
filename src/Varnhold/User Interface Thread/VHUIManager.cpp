/*
 * Adapts the general interface manager to this game: it registers the game's event factories and
 * anchor rules, creates the main game form as its own class and opens the message boxes.
 * Construction must come before the tables are loaded, since it installs the function that finds
 * the table files. On each input update a playing movie is dealt with first, then the screenshot
 * key, and what remains goes to the base manager.
 */
#include "VHUIManager.h"

#include <iterator>

#include "ISEntity.h"
#include "FSPath.h"
#include "ISKeyboard.h"
#include "UIDbTables.h"
#include "UIForm.h"
#include "VHGameLayerHost.h"
#include "VHInterfaceHelpers.h"
#include "VHUIBBackdrop.h"
#include "VHUIBWholePicture.h"
#include "VHUIEventFactories.h"
#include "VHUIFMainGame.h"
#include "VHUserInterfaceServices.h"

// Each row holds a first ID, a last ID and the anchor for that range, both ends included: 241 lies
// in 239 to 244 and is centred. The ranges do not overlap, so the order of the rows does not
// affect a lookup; keep it so when adding one.
const UIAnchorRule kVHMainGameControlAnchors[18] = {
    {239, 244, kUIAnchorCentre}, {263, 263, kUIAnchorCentre},  {264, 264, kUIAnchorCentre},
    {297, 299, kUIAnchorCentre}, {300, 301, kUIAnchorCentre},  {832, 832, kUIAnchorCentre},
    {892, 892, kUIAnchorCentre}, {321, 329, kUIAnchorLeft},    {429, 435, kUIAnchorLeft},
    {700, 795, kUIAnchorLeft},   {829, 831, kUIAnchorLeft},    {891, 891, kUIAnchorLeft},
    {3004, 3007, kUIAnchorLeft}, {3108, 3115, kUIAnchorLeft},  {3226, 3226, kUIAnchorLeft},
    {881, 890, kUIAnchorRight},  {245, 245, kUIAnchorStretch}, {266, 268, kUIAnchorStretch},
};

// Background IDs are numbered apart from control IDs, so the same number can stand in both tables
// with different anchors: 245 is a control here above, while 108 is a background.
const UIAnchorRule kVHMainGameBackgroundAnchors[14] = {
    {102, 102, kUIAnchorCentre},       {109, 110, kUIAnchorCentre},  {117, 123, kUIAnchorCentre},
    {124, 124, kUIAnchorStretchToEnd}, {100, 100, kUIAnchorLeft},    {103, 103, kUIAnchorLeft},
    {111, 113, kUIAnchorLeft},         {151, 152, kUIAnchorLeft},    {101, 101, kUIAnchorRight},
    {105, 107, kUIAnchorRight},        {114, 116, kUIAnchorRight},   {143, 145, kUIAnchorRight},
    {104, 104, kUIAnchorStretch},      {108, 108, kUIAnchorStretch},
};

const UIFormAnchorRule kVHFormControlAnchors[1] = {{12, 356, 356, kUIAnchorLeft}};
const UIFormAnchorRule kVHFormBackgroundAnchors[1] = {{7, 14, 14, kUIAnchorCentre}};

namespace {

// The keyboard's entities of the keys that stop a movie, and the screenshot key.
constexpr unsigned long kMovieStopKeys[] = {1, 28, 57};
constexpr unsigned long kScreenshotKey = 67;

// A missing keyboard, a failed lookup and a null entity all count as not pressed, so callers need
// no checks of their own.
bool JustPressedKey(unsigned long code)
{
    ISEntity* entity = nullptr;
    return gISKeyboard != nullptr && gISKeyboard->GetEntity(code, entity) == keseOK &&
           entity != nullptr && entity->JustPressed();
}

// Blocks the caller until the services report that no movie is playing, so code after it can rely
// on the movie having ended. The sleep in each pass keeps the wait from spinning.
void StopMovieAndWait()
{
    VHUserInterfaceServices& services = VHUIServices();
    services.StopMovie();
    while (services.IsMoviePlaying())
        services.Sleep(1);
}

} // namespace

// Returns the anchor of the first row whose range contains the ID, or -1 when none does, which
// includes an empty table. The result is signed for that reason, and callers must test for -1
// before using it as an anchor.
long VHFindAnchor(const UIAnchorRule* rules, unsigned long count, unsigned long id)
{
    for (unsigned long i = 0; i < count; ++i)
        if (id >= rules[i].mFirstID && id <= rules[i].mLastID)
            return static_cast<long>(rules[i].mAnchor);
    return -1;
}

VHUIManager::VHUIManager(GERasterizer* rasterizer, unsigned long surfaces, unsigned long screen,
                         const UString& tableFolder)
    : mRasterizer(rasterizer), mSurfaces(surfaces), mScreen(screen), mTableFolder(tableFolder)
{
    // The finder is shared by the whole interface, not held by this object, which is why the
    // destructor has to take it out again.
    UISetTableFinder(&VHDbFindFile);
    VHAddEventFactories(*this);
    // The rule tables are constants that last as long as the program, so passing their addresses
    // is sound whatever the manager's lifetime. Their lengths come from the arrays, so a new row
    // needs no change here.
    UIAnchor::SetRules(kVHMainGameFormID, kVHMainGameDesignHeight, kVHMainGamePixelHeight,
                       kVHMainGameControlAnchors,
                       static_cast<unsigned long>(std::size(kVHMainGameControlAnchors)),
                       kVHMainGameBackgroundAnchors,
                       static_cast<unsigned long>(std::size(kVHMainGameBackgroundAnchors)));
    UIAnchor::SetFormControlRules(kVHFormControlAnchors,
                                  static_cast<unsigned long>(std::size(kVHFormControlAnchors)));
    UIAnchor::SetFormBackgroundRules(
        kVHFormBackgroundAnchors, static_cast<unsigned long>(std::size(kVHFormBackgroundAnchors)));
}

// Only the pointer to the main game form is cleared; the form is not deleted here.
VHUIManager::~VHUIManager()
{
    mMainGameForm = nullptr;
    UISetTableFinder(nullptr);
}

// The main game form is recognised by its ID alone, and its address is kept so that the manager
// can reach it by its real type. Every other row gets the base manager's form.
UIForm* VHUIManager::CreateForm(const UIDbDataForms& row)
{
    if (row.mFormID != static_cast<long>(kVHMainGameFormID))
        return UIManager::CreateForm(row);
    VHUIFMainGame* const form = new VHUIFMainGame(this, row);
    mMainGameForm = form;
    return form;
}

void VHUIManager::LoadTables()
{
    // The database is loaded before the menu title and the backdrop are added to the manager.
    LoadDatabase(gDataPath, UString(""));
    VHAddMainMenuTitle(*this);
    VHAddBackdrop(*this);
}

// A key that stops a movie is not used up: the update carries on to the screenshot test and the
// base manager. The screenshot key does end the update.
ESResult VHUIManager::UpdateKeyboard()
{
    if (VHUIServices().IsMoviePlaying()) {
        for (const unsigned long key : kMovieStopKeys) {
            if (JustPressedKey(key)) {
                // One stop is enough, as no movie is playing once this returns, so the remaining
                // keys are not tested.
                StopMovieAndWait();
                break;
            }
        }
    }
    // F9 takes a screenshot unless a control holds the keyboard or a saved game is loading.
    UIForm* const top = GetTopForm();
    // With no form open there is no screenshot either. The key is tested last, after the
    // conditions that rule it out.
    if (top != nullptr && top->GetKeyboardCaptured() == nullptr &&
        !VHGameLayer().IsLoadingSavedGame() && JustPressedKey(kScreenshotKey)) {
        VHPostF9Key();
        return keseOK;
    }
    return UIManager::UpdateKeyboard();
}

ESResult VHUIManager::UpdateMouse(const GE2DPoint& pointer)
{
    // Either button stops the movie, but only on a fresh press, not while held. The click then
    // still reaches the base manager.
    if (VHUIServices().IsMoviePlaying() &&
        ((sLMouseButton != nullptr && sLMouseButton->JustPressed()) ||
         (sRMouseButton != nullptr && sRMouseButton->JustPressed())))
        StopMovieAndWait();
    return UIManager::UpdateMouse(pointer);
}

// Each call makes a new box, sets it up and returns it without keeping a pointer to it here. The
// other box functions below follow the same pattern and differ in the buttons and callbacks they
// pass on.
VHUIFError* VHUIManager::DisplayMessage(const UWideString& text, long style, UIForm* parent,
                                        VHUIFErrorCallback ok, bool flag)
{
    VHUIFError* const box = new VHUIFError(this);
    box->DisplayMessage(text, style, parent, ok, flag);
    return box;
}

VHUIFError* VHUIManager::DisplayQuestion(const UWideString& text, long style, UIForm* parent,
                                         VHUIFErrorCallback yes, VHUIFErrorCallback no)
{
    VHUIFError* const box = new VHUIFError(this);
    box->DisplayQuestion(text, style, parent, yes, no);
    return box;
}

VHUIFError* VHUIManager::DisplayYesNoCancel(const UWideString& text, long style, UIForm* parent,
                                            VHUIFErrorCallback yes, VHUIFErrorCallback no)
{
    VHUIFError* const box = new VHUIFError(this);
    box->DisplayYesNoCancel(text, style, parent, yes, no);
    return box;
}

VHUIFError* VHUIManager::DisplayCancel(const UWideString& text, long style, UIForm* parent,
                                       VHUIFErrorCallback cancel, UIForm* second)
{
    VHUIFError* const box = new VHUIFError(this);
    box->DisplayCancel(text, style, parent, cancel, second);
    return box;
}

// Unlike the other boxes this one takes no parent form, and its callback has the password type.
VHUIFError* VHUIManager::DisplayPasswordPrompt(const UWideString& text, long style,
                                               VHUIFPasswordCallback entered, bool flag)
{
    VHUIFError* const box = new VHUIFError(this);
    box->DisplayPassword(text, style, entered, flag);
    return box;
}
