// The interface database as the UI manager loads it, from any bytes, and every form it makes
// opened, laid out again at another screen size, copied, drawn and closed. The input is the fonts
// table (a 16-bit length, then its image), the forms table (likewise) and the controls table (the
// rest). A reader that leaves a row out says so in a message naming its file; a form never has
// more slots or groups than a table row may give; counts, string ranges, rectangles, offsets and
// borders of any value end in a form drawn or a row refused, never in a crash, a hang or an
// unbounded allocation.
#include "UIControlsTable.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UIRowChecks.h"
#include "UITableFile.h"
#include "UITestFormPasses.h"
#include "VHFuzzSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A refused table's message names its file.
void CheckRefusal(const ESResult result, const UString& error, const char* const table)
{
    if (result == keseOK)
        return;
    if (std::string(error.GetText()).find(table) == std::string::npos)
        __builtin_trap();
}

ESResult ReadTable(const std::vector<uint8_t>& bytes,
                   const std::function<ESResult(FSFileSpec&, UString*)>& read, const char* table)
{
    std::unique_ptr<FSMemoryFile> file(VHFuzz::MemoryFile(bytes.data(), bytes.size()));
    UString error;
    const ESResult result = read(*file, &error);
    CheckRefusal(result, error, table);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool faces = [] {
        UIFontTable::RegisterFaces();
        return true;
    }();
    (void)faces;
    VHFuzz::Input input(data, size);
    const std::vector<uint8_t> fonts = input.Bytes(input.U16());
    const std::vector<uint8_t> forms = input.Bytes(input.U16());
    const std::vector<uint8_t> controls = input.Rest();
    UITestNoTextures textures;
    UIManager manager;
    manager.SetTextureManager(&textures);
    manager.SetScreenSize(640, 480);
    ReadTable(
        fonts,
        [&manager](FSFileSpec& file, UString* error) {
            return UIFontTable::Create(file, &manager, error);
        },
        kUIFontsFile);
    ReadTable(
        forms,
        [&manager](FSFileSpec& file, UString* error) {
            return UIForm::Create(file, &manager, error);
        },
        kUIFormsFile);
    ReadTable(
        controls,
        [&manager](FSFileSpec& file, UString* error) {
            return UIControlsTable::Create(file, &manager, error);
        },
        kUIControlsFile);
    UIShowEveryForm(manager, [](UIForm& form) {
        if (form.GetControlCount() > UIRowLimits::kFormControls ||
            form.GetEntityGroupCount() > UIRowLimits::kFormGroups)
            __builtin_trap();
    });
    manager.RemoveDatabase();
    return 0;
}
