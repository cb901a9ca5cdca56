/*
 * Builds a tab from its control id alone: one table gives the caption at construction and the
 * sub-page when the tab is checked. An id without a row makes a tab with an empty caption that
 * switches no page.
 */
#include "VHSETab.h"

#include "GEColor.h"
#include "VHSEServices.h"
#include "VHUIFSEMainGroup.h"
#include "VHUIFScenarioEditor.h"

namespace {

struct TabRow
{
    unsigned long mID;
    long mText;
    long mSubPage;
};
// The ids do not follow the order of the sub-pages, so they are looked up and not computed.
constexpr TabRow kTabs[] = {
    {300, 20519, 0}, {349, 20520, 1}, {368, 20565, 2}, {301, 20521, 3}, {346, 20546, 4},
};

const TabRow* RowOf(const unsigned long id)
{
    for (const TabRow& row : kTabs) {
        if (row.mID == id)
            return &row;
    }
    return nullptr;
}

} // namespace

VHSETab::VHSETab(const unsigned long id, const GE2DPoint& position, GEFont* font, UIForm* form,
                 const unsigned long formIndex, const bool checked)
    : UIRadioButton(
          id, RowOf(id) != nullptr ? VHSEGame().GetText(RowOf(id)->mText) : UWideString(""), font,
          GERectangle::FromEdges(position.x, position.y, position.x + 150.0f, position.y + 25.0f),
          form, formIndex, 1, true, checked, false)
{
    SetTextColor(GEColor{1.0f, 1.0f, 1.0f});
}

long VHSETab::GetSubPage(const unsigned long id)
{
    const TabRow* const row = RowOf(id);
    return row != nullptr ? row->mSubPage : -1;
}

void VHSETab::Check()
{
    const long subPage = GetSubPage(static_cast<unsigned long>(GetID()));
    auto* const editor = dynamic_cast<VHUIFScenarioEditor*>(GetForm());
    // An unknown id, another kind of form or a missing page skips the switch, but the button is
    // still checked below.
    if (subPage >= 0 && editor != nullptr) {
        if (VHUIFSEMainGroup* const page = editor->GetPage(kVHSEPlayersRow))
            page->SelectPage(subPage);
    }
    UIRadioButton::Check();
}
