/*
 * Moves story texts and media names between the editor's controls and the scenario manager's media
 * strings, and runs the text file's export and import. Load and Store walk the same two index
 * tables, so the order of the control arrays must match kTextStrings and kFileStrings. Export and
 * Import check the name and ask the user where needed; ExportNow and ImportNow do the work, often
 * from an answer callback that finds the page again through the form. Export stores the page first
 * so that typed text is included, while an import ends by loading the page again.
 */
#include "VHSEInstructions.h"

#include <string>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "PlatFile.h"
#include "UIButton.h"
#include "UIEditBox.h"
#include "UITextLabel.h"
#include "VHSEEFindText.h"
#include "VHSEPlayerControls.h"
#include "VHSEServices.h"
#include "VHSETSControls.h"
#include "VHSETextExchange.h"
#include "VHScenarioManager.h"
#include "VHUIFScenarioEditor.h"
#include "VHUIFileComboBox.h"

namespace {

constexpr unsigned char kGroup = kVHSEStoryGroup;
constexpr long kReplaceText = 10018;
constexpr long kImportQuestionText = 10032;

// Turns a null text into an empty one, so the result can go straight into a std::string or a %s.
const char* Text(const UString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// The parts are joined without a separator, so the start-up directory has to end with one before
// "data\\" is added.
std::string Startup()
{
    return std::string(Text(gStartupVolume)) + Text(gStartupDirectory);
}

UString Folder(const char* below)
{
    return UString((Startup() + below).c_str());
}

// A story folder made when missing; a failure is reported and the page goes on.
void MakeFolder(const char* below)
{
    const UString path = Folder(below);
    // The directory bit is tested as well as existence: a plain file of that name doesn't count as
    // the folder, and the creation below is still tried and its failure reported.
    const uint32_t attributes = PlatPathGetAttributes(Text(path));
    if (attributes != kPlatAttributesInvalid && (attributes & kPlatAttributeDirectory) != 0)
        return;
    if (PlatCreateDirectory(Text(path)) == kPlatCreateDirectoryFailed)
        ESReportMessage("The story folder %s could not be made", Text(path));
}

// The media strings: after-math 0, hints 1, history 2, instructions 5; picture 6, movie 3,
// sound 4.
constexpr unsigned long kTextStrings[4] = {0, 1, 2, 5};
constexpr unsigned long kFileStrings[3] = {6, 3, 4};

// The answer callbacks receive just a form, so the page is looked up when the answer arrives. A
// form of another type, or a story row without this page, gives null and the answer does nothing.
VHSEInstructions* PageOf(UIForm* form)
{
    auto* const editor = dynamic_cast<VHUIFScenarioEditor*>(form);
    return editor != nullptr ? dynamic_cast<VHSEInstructions*>(editor->GetPage(kVHSEStoryRow))
                             : nullptr;
}

void ExportAnswer(UIForm* form)
{
    if (VHSEInstructions* const page = PageOf(form))
        page->ExportNow();
}

void ImportAnswer(UIForm* form)
{
    if (VHSEInstructions* const page = PageOf(form))
        page->ImportNow(true);
}

void ForcedImportAnswer(UIForm* form)
{
    if (VHSEInstructions* const page = PageOf(form))
        page->ImportNow(false);
}

// A file exists here if it can be opened for reading, so one that is present but can't be opened
// counts as missing.
bool Exists(const UString& folder, const std::string& file)
{
    FSFileSpec spec;
    spec.SetVolume(UString(""));
    spec.SetDirectory(folder);
    spec.SetFile(UString(file.c_str()));
    const bool opened = spec.Open(kfsaRead) == keseOK;
    spec.Close();
    return opened;
}

std::string NameOf(const UIEditBox* box)
{
    return VHSETextOf(box->GetText());
}

} // namespace

UString VHSEScenariosFolder()
{
    return Folder("data\\Scenarios\\");
}

VHSEInstructions::VHSEInstructions(unsigned long& counter, VHUIFScenarioEditor* form) : mForm(form)
{
    // The parent folder comes first, so that the others have a place to be made in. This runs
    // before the file boxes below are pointed at these folders.
    for (const char* below : {"data\\", "data\\Scenarios\\", "data\\Sounds\\", "data\\Movies\\"})
        MakeFolder(below);
    // The maker is given mControls, the list from which the destructor detaches and deletes the
    // page's controls.
    VHSEControlMaker maker(form, counter, mControls);
    const struct
    {
        unsigned long mLabelID;
        long mText;
        unsigned long mID;
        const char* mFolder;
        const char* mPattern;
        float mX;
    } files[3] = {{1100, 20543, 1101, "data\\Scenarios\\", "*.jpg", 20},
                  {1102, 20544, 1103, "data\\Movies\\", "*.mpg", 325},
                  {1104, 20545, 1105, "data\\Sounds\\", "*.mp3", 630}};
    // The row order is picture, movie, sound, as in kFileStrings; Load and Store pair mFiles[k]
    // with that table by index.
    for (unsigned long k = 0; k < 3; ++k) {
        maker.Label(files[k].mLabelID, VHSEText(files[k].mText), VHSEBox(files[k].mX, 20, 150, 20),
                    kGroup);
        auto* const path = new FSPath();
        FSFileSpec folder;
        folder.SetVolume(UString(""));
        folder.SetDirectory(Folder(files[k].mFolder));
        path->AddDirectory(folder, true);
        auto* const box =
            new VHUIFileComboBox(path, UString(files[k].mPattern), files[k].mID, kUIComboLabelStyle,
                                 std::vector<UWideString>(), nullptr, GE2DPoint(files[k].mX, 42.0f),
                                 150, 200, form, maker.NextSlot(), 64, 1);
        path->Dereference();
        box->SetTextColor(kVHSEYellow);
        mFiles[k] = maker.Add(box, kGroup);
    }
    // The row order has to match kTextStrings: after-math, hints, history, instructions. Each
    // label stands 18 above its box, so the hints' label is at 202 and the box at 220.
    const struct
    {
        unsigned long mLabelID;
        long mText;
        unsigned long mID;
        float mTop;
        float mBottom;
    } texts[4] = {{1108, 20550, 1109, 404, 523},
                  {1110, 20551, 1111, 220, 339},
                  {1110, 20555, 1111, 360, 479},
                  {1106, 20549, 1107, 80, 199}};
    for (unsigned long k = 0; k < 4; ++k) {
        UITextLabel* const label = maker.Label(texts[k].mLabelID, VHSEText(texts[k].mText),
                                               VHSEBox(20, texts[k].mTop - 18, 300, 18), kGroup);
        auto* const box =
            new UIEditBox(texts[k].mID, nullptr, 4096, false,
                          GERectangle::FromEdges(20, texts[k].mTop, 779, texts[k].mBottom), form,
                          maker.NextSlot(), 1, true, false);
        box->SetTextColor(kVHSEYellow);
        mTexts[k] = maker.Add(box, kGroup);
        VHSETSBind(box, kUITriggerEnter, new VHSEEFindText());
        // The hidden box spans 404 to 523, which overlaps the history box (360 to 479) and both
        // button rows (494 and 516). Showing it would need a new layout.
        if (k == 0) {
            // The after-math text is kept but never shown.
            VHSEShow(label, false);
            VHSEShow(box, false);
        }
    }
    // The helper captures by reference and is used only inside this constructor. The click handler
    // outlives it, so that one copies this and the member pointer.
    const auto button = [&](unsigned long id, long text, float top,
                            void (VHSEInstructions::*work)()) {
        auto* const made = new UIButton(id, nullptr, nullptr, nullptr, VHSEBox(20, top, 150, 20),
                                        form, maker.NextSlot(), 1);
        made->SetText(VHSEText(text), nullptr);
        made->SetTextColor(kVHSEYellow);
        maker.Add(made, kGroup);
        VHSEBindClick(made, [this, work]() { (this->*work)(); });
    };
    button(1112, 30471, 494, &VHSEInstructions::Import);
    button(1113, 30472, 516, &VHSEInstructions::Export);
    maker.Label(1114, VHSEText(30473), VHSEBox(200, 494, 400, 20), kGroup);
    mName = maker.Edit(kVHSETextFileBoxID, 256, false, VHSEBox(200, 516, 400, 20), kGroup);
}

// The controls are detached from the form before they are deleted, so the form isn't left with
// pointers to freed controls.
VHSEInstructions::~VHSEInstructions()
{
    VHSEDetachControls(mForm, mControls);
    for (UIControl* const control : mControls)
        delete control;
}

void VHSEInstructions::Enter()
{
    for (VHUIFileComboBox* const box : mFiles)
        box->CreateEntries();
}

void VHSEInstructions::Leave()
{
    Store();
}

void VHSEInstructions::Load()
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr)
        return;
    for (unsigned long k = 0; k < 3; ++k) {
        const UWideString& name = manager->mMediaStrings[kFileStrings[k]];
        // A stored name whose file is missing is shown anyway, so that a store keeps it.
        if (mFiles[k]->SelectFile(name) != keseOK && !VHSETextOf(name).empty() &&
            mFiles[k]->GetTextLabel() != nullptr)
            mFiles[k]->GetTextLabel()->SetText(name, true);
    }
    for (unsigned long k = 0; k < 4; ++k)
        mTexts[k]->SetText(manager->mMediaStrings[kTextStrings[k]]);
    // The name is shown without its last four characters, so nine characters show as five. The
    // length test leaves at least one character; a name that isn't plain, or whose file is
    // missing, leaves the box empty.
    const std::string file = VHSETextOf(manager->mTextFileName);
    const bool shown =
        file.size() > 4 && VHSEIsPlainFileName(file) && Exists(VHSEScenariosFolder(), file);
    mName->SetText(UWideString(shown ? file.substr(0, file.size() - 4).c_str() : ""));
}

void VHSEInstructions::Store()
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr)
        return;
    // Takes the shown text, not the selected file: Load may have put the name of a missing file in
    // the label, and this writes it back unchanged.
    for (unsigned long k = 0; k < 3; ++k)
        manager->mMediaStrings[kFileStrings[k]] = mFiles[k]->GetShownText();
    for (unsigned long k = 0; k < 4; ++k)
        manager->mMediaStrings[kTextStrings[k]] = mTexts[k]->GetText();
}

void VHSEInstructions::Export()
{
    const std::string name = NameOf(mName);
    UWideString message;
    // An empty or unsuitable name is sent through the export with a scratch manager, just to get
    // its message; the real scenario is not involved.
    if (name.empty() || !VHSEIsPlainFileName(name)) {
        // The export's own checks give the message.
        VHScenarioManager scratch;
        VHSEExportTextFile(scratch, VHSEScenariosFolder(), name, message);
        VHSEGame().DisplayMessage(message);
        return;
    }
    // An existing file is replaced only after the question, whose answer comes back through
    // ExportAnswer. A new file is written at once.
    if (Exists(VHSEScenariosFolder(), name + kVHSETextExtension))
        VHSEGame().AskYesNoCancel(VHSEText(kReplaceText), mForm, &ExportAnswer, nullptr);
    else
        ExportNow();
}

void VHSEInstructions::ExportNow()
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr)
        return;
    // The texts typed on the page (the page of the Export button) go with the export.
    Store();
    UWideString message;
    VHSEExportTextFile(*manager, VHSEScenariosFolder(), NameOf(mName), message);
    VHSEGame().DisplayMessage(message);
}

// A name that can't be imported, including one without a file, goes to the import with a scratch
// manager for the message. Otherwise the user is asked first, since ImportNow reads into the real
// manager.
void VHSEInstructions::Import()
{
    const std::string name = NameOf(mName);
    UWideString message;
    if (name.empty() || !VHSEIsPlainFileName(name) ||
        !Exists(VHSEScenariosFolder(), name + kVHSETextExtension)) {
        VHScenarioManager scratch;
        VHSEImportTextFile(scratch, VHSEScenariosFolder(), name, false, message);
        VHSEGame().DisplayMessage(message);
        return;
    }
    VHSEGame().AskYesNoCancel(VHSEText(kImportQuestionText), mForm, &ImportAnswer, nullptr);
}

// Works in up to two passes. The first validates; if it fails and leaves entries in mTextErrors,
// its message becomes a question, and accepting it runs the second pass with validate false. Load
// follows on each of these outcomes, so the controls take the manager's values even while that
// question is open.
void VHSEInstructions::ImportNow(const bool validate)
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr)
        return;
    UWideString message;
    const ESResult result =
        VHSEImportTextFile(*manager, VHSEScenariosFolder(), NameOf(mName), validate, message);
    // A forced pass takes this branch whatever its result, so the question can't come up twice. A
    // failure without listed errors is just reported, as there is nothing to override.
    if (result == keseOK || !validate || manager->mTextErrors.empty()) {
        if (!VHSETextOf(message).empty())
            VHSEGame().DisplayMessage(message);
    } else {
        VHSEGame().AskYesNoCancel(message, mForm, &ForcedImportAnswer, nullptr);
    }
    // The page shows what the import brought.
    Load();
}
