// The scenario editor's Story page: the instructions, hints, history and (hidden) after-math
// texts, the picture, movie and sound of the instructions, and the text exchange file's name box
// with its Export and Import buttons. The values live in the scenario manager's media strings:
// copied into the controls by Load and back by Store (and when the page is left). The hints and
// history boxes share their ids; the page keeps its own pointers and never looks them up by id.
#pragma once

#include <array>
#include <vector>

#include "UString.h"
#include "VHUIFSEMainGroup.h"

class UIControl;
class UIEditBox;
class VHUIFScenarioEditor;
class VHUIFileComboBox;

// The form's row of the Story tab and the page's entity group.
constexpr unsigned long kVHSEStoryRow = 6;
constexpr unsigned char kVHSEStoryGroup = 7;
constexpr unsigned long kVHSETextFileBoxID = 1115;

class VHSEInstructions : public VHUIFSEMainGroup
{
public:
    // Makes the story folders when missing (a failure is reported, not a stop) and the controls.
    VHSEInstructions(unsigned long& counter, VHUIFScenarioEditor* form);
    ~VHSEInstructions() override;
    VHSEInstructions(const VHSEInstructions&) = delete;
    VHSEInstructions& operator=(const VHSEInstructions&) = delete;

    void Leave() override;
    void Load() override;
    void Enter() override;
    void Store() override;

    // The buttons' work: the name box's file written or read, with the questions and messages.
    void Export();
    void Import();
    void ExportNow();
    void ImportNow(bool validate);

    // The four texts: 0 after-math, 1 hints, 2 history, 3 instructions; the three file boxes:
    // 0 picture, 1 movie, 2 sound; the name box.
    UIEditBox* GetText(unsigned long k) const { return mTexts[k]; }
    VHUIFileComboBox* GetFileBox(unsigned long k) const { return mFiles[k]; }
    UIEditBox* GetNameBox() const { return mName; }

private:
    VHUIFScenarioEditor* const mForm;
    std::vector<UIControl*> mControls;
    std::array<UIEditBox*, 4> mTexts{};
    std::array<VHUIFileComboBox*, 3> mFiles{};
    UIEditBox* mName = nullptr;
};

// The game-form paths of the story folders under the start-up folder.
UString VHSEScenariosFolder();
