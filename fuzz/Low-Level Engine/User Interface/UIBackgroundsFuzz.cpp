// The background table on any image: every row it keeps is made into its kind on an open form of
// its form id (or refused with a reason), opened, laid out again, drawn over the whole screen and
// closed. Rows with any values (not-a-number offsets, huge grids, empty texture rectangles) end
// in a background or a refusal, never in a crash or an unbounded loop.
#include "UIBackground.h"
#include "UIBackgroundTable.h"
#include "UIManager.h"
#include "VHFuzzSupport.h"

#include <memory>

namespace {

// Textures are not what this target reads: the manager has none.
class NoTextures : public GETextureManager
{
public:
    NoTextures() : GETextureManager(nullptr) {}
    GETexture* LoadTexture(const UString&, const GETextureDescription&) override { return nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<FSMemoryFile> file(VHFuzz::MemoryFile(data, size));
    UIBackgroundTable::Create(*file);
    NoTextures textures;
    for (const UIBackgroundTable* const row : UIBackgroundTable::sUIBackgroundArray) {
        if (row == nullptr)
            continue;
        UIManager manager;
        manager.SetTextureManager(&textures);
        UIForm form(static_cast<long>(row->mFormID));
        form.SetScreenSize(64, 48);
        manager.Push(&form);
        UString error;
        UIBackground* const background = row->CreateBackground(&manager, error);
        if (background == nullptr) {
            if (error.IsEmpty())
                __builtin_trap();
            continue;
        }
        background->Open();
        background->RelayoutBackground();
        background->DrawBackground(GERectangle::FromEdges(0.0f, 0.0f, 63.0f, 47.0f));
        background->Close();
    }
    UIBackgroundTable::DeleteAll();
    return 0;
}
