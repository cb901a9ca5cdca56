/*
 * Supports the forms and events of the interface thread with free functions that keep no state of
 * their own and work on the program's globals. Text passes from the reference parser into the
 * table lookup, and F9 passes from the form on top and the modifiers through a pure choice to the
 * user interface's screenshot post. Missing globals, an empty selection or an absent sound entry
 * end in a plain fallback instead of a failure. Fonts and picked units are counted references, so
 * the order in which they are taken and given back matters.
 */
#include "VHInterfaceHelpers.h"

#include "VHALocalInput.h"
#include "VHComplexUnit.h"
#include "VHMapView.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHSoundObject.h"
#include "VHUnit.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "GEFont.h"
#include "GERasterizer.h"
#include "ISKeyboard.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UResourceFile.h"
#include "VHPSaveGameHeader.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"

bool VHGetLanguageStringReference(const UWideString& text, uint64_t& id)
{
    // "17::Attack" splits into "17" and "Attack" and gives id 17. "17:Attack" also splits in two,
    // but Find reports a miss as the text's length, so it is refused below.
    std::vector<UWideString> parts;
    if (!text.Tokenize(UWideString(":"), parts) || parts.size() != 2)
        return false;
    // Two parts split by a run of colons: a reference has exactly the separator between them.
    if (text.Find("::", 0) == static_cast<unsigned long>(text.GetLength()))
        return false;
    unsigned long number = 0;
    if (std::sscanf(parts[0].GetText(), "%lu", &number) != 1)
        return false;
    id = number;
    return true;
}

void VHTranslateString(const UWideString& text, UWideString& translated, const UResourceFile* table)
{
    // The lookup writes into a local, so a failed one leaves nothing behind and the text itself is
    // the result.
    uint64_t id = 0;
    UWideString found;
    if (table != nullptr && VHGetLanguageStringReference(text, id) &&
        table->GetString(static_cast<long>(id), found) == keseOK) {
        translated = found;
        return;
    }
    translated = text;
}

VHScreenshotKind VHChooseF9Screenshot(bool gameScreenOnTop, unsigned long modifiers)
{
    // The modifiers are compared as one value, not bit by bit: Ctrl with Shift is 3, matches no
    // case and falls through to the picture with the interface.
    if (gameScreenOnTop) {
        switch (modifiers) {
        case 4: return {4096, false, false};
        case 2: return {1024, false, false};
        case 1: return {-1, false, false};
        default: break;
        }
    }
    return {-1, true, false};
}

void VHPostF9Key()
{
    if (gUserInterface == nullptr)
        return;
    bool gameScreenOnTop = false;
    if (gUIManager != nullptr) {
        // The null test comes first because a missing main game form would otherwise equal a
        // missing top form and count as the game screen.
        const UIForm* const top = gUIManager->GetTopForm();
        gameScreenOnTop = top != nullptr && (top == gUIManager->GetMainGameForm() ||
                                             top == gUIManager->GetScenarioEditor());
    }
    const unsigned long modifiers = gISKeyboard != nullptr ? gISKeyboard->GetModifiers() : 0;
    const VHScreenshotKind kind = VHChooseF9Screenshot(gameScreenOnTop, modifiers);
    gUserInterface->PostScreenShot(kind.mSize, kind.mWithInterface, kind.mPostGame);
}

bool VHIsScenarioFileName(const char* name)
{
    if (name == nullptr)
        return false;
    const size_t length = std::strlen(name);
    const size_t extension = std::strlen(gScenarioExtension);
    if (length < extension)
        return false;
    // The length test above keeps this pointer inside the name. The casts below matter since
    // tolower is undefined for negative char values.
    const char* const tail = name + length - extension;
    for (size_t i = 0; i < extension; ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) !=
            std::tolower(static_cast<unsigned char>(gScenarioExtension[i])))
            return false;
    return true;
}

bool VHGetFirstSelectedUnit(VHComplexUnit*& unit)
{
    VHPlayer* const local = VHLocalPlayer();
    VHSelectedGroup* const selection = local != nullptr ? local->mSyncedSelection : nullptr;
    if (selection == nullptr || selection->GetNumUnits() == 0)
        return false;
    unit = selection->GetUnit(0);
    return true;
}

void VHPlayInterfaceSound(const unsigned long index)
{
    if (index < gSoundObjects.size() && gSoundObjects[index] != nullptr)
        gSoundObjects[index]->Play();
}

GEFont* VHCreateClosestDrawFont(const UIForm* const form, const unsigned long row,
                                const float pixelHeight)
{
    // Heights are cut to whole pixels, 18.7 to 18, and anything not above 1 becomes 1, which also
    // keeps negative values out of the unsigned cast.
    UIFont* const closest = UIFontTable::CreateClosestFont(
        row, pixelHeight > 1.0f ? static_cast<unsigned long>(pixelHeight) : 1);
    if (closest == nullptr)
        return nullptr;
    // The draw font is fetched before the reference on the closest font is given back, since that
    // font must still be alive for the call.
    GEFont* const font = UIFontTable::GetDrawFont(closest);
    closest->Dereference();
    UIManager* const manager = form != nullptr ? form->GetManager() : nullptr;
    GERasterizer* const rasterizer = manager != nullptr ? manager->GetRasterizer() : nullptr;
    // A non-null rasterizer implies a non-null form, so the form needs no test of its own here.
    if (font != nullptr && font->mFontBitmap == nullptr && rasterizer != nullptr &&
        !form->GetDrawTextSeparately())
        rasterizer->CreateFontBitmap(font, manager->GetScreen());
    return font;
}

VHPickedUnit::VHPickedUnit(const GE2DPoint& point, const bool preferResources)
    : mUnit(VHMapViewServices().PickUnit(point, preferResources))
{}

VHPickedUnit::~VHPickedUnit()
{
    if (mUnit != nullptr)
        mUnit->Release();
}

int32_t VHPickedUnit::Id() const
{
    return mUnit != nullptr ? static_cast<int32_t>(mUnit->mUnitID) : -1;
}
