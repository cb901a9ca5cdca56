/*
 * Holds the state of the Mods page without touching a control: the selected mod, the first setting
 * shown and the help text, over the mods kept by the manager. View turns that state into rows to
 * draw, and the Set methods turn a control's change into option text for the manager. Rows count
 * from the top of the page, so mFirst is added to reach the setting. The indexes are brought back
 * into range as they are used, because a reload may change the list. Changes wait in the manager
 * until Apply saves them or Cancel reloads.
 */
#include "VHModSettingsPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "VHModManager.h"

namespace {

const char kNoSettings[] = "This mod has no settings.";
const char kLockedInGame[] =
    "Settings that change the game cannot be changed while one is in play.";
const char kStartupNote[] = "(Takes effect when the game starts again.)";

// The choice shown for a value: the last choice equal to it, the first when none is.
long ChoiceOf(const VHModOption& option)
{
    long chosen = 0;
    for (size_t i = 0; i < option.mChoices.size(); ++i)
        if (option.mChoices[i] == option.mValue)
            chosen = static_cast<long>(i);
    return chosen;
}

} // namespace

long VHModSettingsPage::SliderSteps(const VHModOption& option)
{
    const double range = option.mMax - option.mMin;
    // Rounded to the nearest whole number of steps: a range of 1 with a step of 0.3 gives 3 steps,
    // so the slider really moves by a third.
    const double steps = option.mStep > 0.0 ? std::floor(range / option.mStep + 0.5) : 100.0;
    // A NaN or a huge range is held like any other value.
    if (!(steps >= 1.0))
        return 1;
    return steps > 1000.0 ? 1000 : static_cast<long>(steps);
}

long VHModSettingsPage::SliderPosition(const VHModOption& option)
{
    const double range = option.mMax - option.mMin;
    // Also catches a NaN range, and keeps the division below from dividing by zero.
    if (!(range > 0.0))
        return 0;
    const long steps = SliderSteps(option);
    const double value = std::strtod(option.mValue.c_str(), nullptr);
    // The nearest step to the value. With Min 0, Max 2 and Step 0.5 there are 4 steps, and a value
    // of 1.3 gives 2.6, so position 3; SliderValue turns that back into 1.500000.
    const double position =
        std::floor((value - option.mMin) / range * static_cast<double>(steps) + 0.5);
    // Written as a negation so that a NaN ends here as 0 and never reaches the cast.
    if (!(position >= 0.0))
        return 0;
    return position > static_cast<double>(steps) ? steps : static_cast<long>(position);
}

std::string VHModSettingsPage::SliderValue(const VHModOption& option, const long position)
{
    // At least 1, so the division is sound. The position is not held to the range here; one above
    // `steps` would give a value past Max.
    const long steps = SliderSteps(option);
    char text[64];
    std::snprintf(text, sizeof(text), "%.6f",
                  option.mMin + (option.mMax - option.mMin) * static_cast<double>(position) /
                                    static_cast<double>(steps));
    return text;
}

void VHModSettingsPage::Open()
{
    mMod = 0;
    mFirst = 0;
    mHelp.clear();
    mManager.ReloadLoadOrder();
}

const VHMod* VHModSettingsPage::Selected()
{
    // An index left past the end falls back to the first mod; null is returned only when there are
    // no mods. The pointer is good until the manager's list changes.
    if (mMod >= mManager.mMods.size())
        mMod = 0;
    return mMod < mManager.mMods.size() ? &mManager.mMods[mMod] : nullptr;
}

size_t VHModSettingsPage::LastFirst()
{
    const VHMod* const mod = Selected();
    const size_t count = mod != nullptr ? mod->mOptions.size() : 0;
    // Scrolling stops with the last setting on the bottom row: 15 settings give 3, and 12 or fewer
    // give 0.
    return count >= kVHModPageRows ? count - kVHModPageRows : 0;
}

void VHModSettingsPage::Clamp()
{
    mFirst = std::min(mFirst, LastFirst());
}

bool VHModSettingsPage::ReadOnly(const VHMod& mod, const VHModOption& option) const
{
    // During a game, a simulation mod's settings are locked unless marked cosmetic. Headers are
    // left out so that they still draw as headers.
    return mInGame && mod.mSimulation && !option.mCosmetic && option.mType != kVHModOptionHeader;
}

std::vector<std::string> VHModSettingsPage::ListEntries()
{
    // Called only to bring mMod into range, so that GetSelected fits the entries returned.
    Selected();
    std::vector<std::string> entries;
    for (const VHMod& mod : mManager.mMods)
        entries.push_back(mod.mOn ? mod.mName : std::string(1, kVHModPageOffMark) + mod.mName);
    return entries;
}

VHModPageView VHModSettingsPage::View()
{
    VHModPageView view;
    const VHMod* const mod = Selected();
    const size_t count = mManager.mMods.size();
    view.mUpShown = mMod > 0 && mMod < count;
    view.mDownShown = mMod + 1 < count;
    view.mSwitchShown = mod != nullptr;
    size_t settings = 0;
    if (mod != nullptr) {
        view.mSwitchChecked = mod->mOn;
        view.mName = mod->mName;
        if (!mod->mVersion.empty())
            view.mName += " " + mod->mVersion;
        view.mName += mod->mSimulation ? "  (simulation)" : "  (cosmetic)";
        view.mInfo = mod->mDescription;
        settings = mod->mOptions.size();
        // The help text stays once set; Open, Choose and Reset clear it, so that the next View
        // chooses again.
        if (mHelp.empty() && settings == 0)
            mHelp = kNoSettings;
        else if (mHelp.empty() && mInGame && mod->mSimulation &&
                 std::any_of(mod->mOptions.begin(), mod->mOptions.end(),
                             [&](const VHModOption& option) { return ReadOnly(*mod, option); }))
            mHelp = kLockedInGame;
    }
    Clamp();
    const long last = static_cast<long>(LastFirst());
    // Never 0, so the scroll bar always has a range: 13 settings give 1, and so do 12 or fewer,
    // where the bar is hidden.
    view.mScrollLast = settings >= kVHModPageRows + 1 ? last : 1;
    // From 24 settings on, a page jump moves 11 rows and so keeps one of the twelve in sight.
    view.mScrollPage = last > 11 ? 11 : 1;
    view.mScrollPosition = static_cast<long>(mFirst);
    view.mScrollShown = settings > kVHModPageRows;
    for (size_t r = 0; r < kVHModPageRows; ++r) {
        // Rows past the last setting keep Kind::None and stay blank.
        if (mod == nullptr || mFirst + r >= settings)
            continue;
        const VHModOption& option = mod->mOptions[mFirst + r];
        VHModPageRow& row = view.mRows[r];
        row.mLabel = option.mLabel;
        if (option.mType != kVHModOptionHeader) {
            row.mTip = option.mHelp;
            if (option.mStartup)
                row.mTip += (row.mTip.empty() ? "" : " ") + std::string(kStartupNote);
        }
        // Tested before the type, so a locked setting shows only text and never gets a control.
        if (ReadOnly(*mod, option)) {
            row.mKind = VHModPageRow::Kind::ReadOnly;
            row.mNumber = option.mType != kVHModOptionToggle ? option.mValue
                          : option.mValue == "1"             ? "On"
                                                             : "Off";
            continue;
        }
        switch (option.mType) {
        case kVHModOptionSlider:
            row.mKind = VHModPageRow::Kind::Slider;
            row.mSteps = SliderSteps(option);
            row.mPosition = SliderPosition(option);
            row.mNumber = option.mValue;
            break;
        case kVHModOptionToggle:
            row.mKind = VHModPageRow::Kind::Toggle;
            row.mChecked = option.mValue == "1";
            break;
        case kVHModOptionChoice:
            row.mKind = VHModPageRow::Kind::Choice;
            row.mChoices = option.mChoices;
            row.mChoice = ChoiceOf(option);
            break;
        default: row.mKind = VHModPageRow::Kind::Header; break;
        }
    }
    view.mHelp = mHelp;
    return view;
}

std::string VHModSettingsPage::OKCaption(const std::string& usual) const
{
    return (mManager.NeedsRestart() || mOtherRestart) && !mInGame ? "Restart" : usual;
}

void VHModSettingsPage::Choose(const size_t mod)
{
    // Choosing the mod already selected keeps its scroll position and help text.
    if (mod >= mManager.mMods.size() || mod == mMod)
        return;
    mMod = mod;
    mFirst = 0;
    mHelp.clear();
}

void VHModSettingsPage::SwitchSelected(const bool on)
{
    if (Selected() != nullptr)
        mManager.SetEnabled(mMod, on);
}

void VHModSettingsPage::MoveUp()
{
    if (mMod > 0 && mMod < mManager.mMods.size()) {
        // Move needs the old index, so mMod changes afterwards; the selection then follows the mod
        // to its new place.
        mManager.Move(mMod, mMod - 1);
        --mMod;
    }
}

void VHModSettingsPage::MoveDown()
{
    if (mMod + 1 < mManager.mMods.size()) {
        mManager.Move(mMod, mMod + 1);
        ++mMod;
    }
}

void VHModSettingsPage::Scroll(const long first)
{
    if (first >= 0)
        mFirst = std::min(static_cast<size_t>(first), LastFirst());
}

void VHModSettingsPage::Wheel(const long amount)
{
    if (Selected() == nullptr || amount == 0)
        return;
    // One row per call whatever the size of the turn, forward for a positive amount. Scroll
    // ignores negative rows, so the result is held at 0.
    Scroll(std::max(0L, static_cast<long>(mFirst) + (amount > 0 ? 1 : -1)));
}

VHModOption* VHModSettingsPage::RowOption(const size_t row)
{
    const VHMod* const mod = Selected();
    if (mod == nullptr || row >= kVHModPageRows || mFirst + row >= mod->mOptions.size())
        return nullptr;
    // Selected has already made mMod valid. Returning null for a locked setting is what stops the
    // three setters from changing it.
    VHModOption& option = mManager.mMods[mMod].mOptions[mFirst + row];
    return ReadOnly(*mod, option) ? nullptr : &option;
}

void VHModSettingsPage::Set(const size_t row, const std::string& text)
{
    // Checks nothing itself; the callers have passed the row through RowOption first.
    mManager.SetOption(mMod, mFirst + row, text);
}

void VHModSettingsPage::SetSlider(const size_t row, const long position)
{
    // One row shows settings of different types as the page scrolls, so each setter makes sure the
    // setting now there is of its own type.
    if (const VHModOption* const option = RowOption(row);
        option != nullptr && option->mType == kVHModOptionSlider)
        Set(row, SliderValue(*option, position));
}

void VHModSettingsPage::SetToggle(const size_t row, const bool checked)
{
    if (const VHModOption* const option = RowOption(row);
        option != nullptr && option->mType == kVHModOptionToggle)
        Set(row, checked ? "1" : "0");
}

void VHModSettingsPage::SetChoice(const size_t row, const long index)
{
    // The choice's text is stored, not its index, which is what ChoiceOf compares when the row is
    // shown again.
    if (const VHModOption* const option = RowOption(row);
        option != nullptr && option->mType == kVHModOptionChoice && index >= 0 &&
        static_cast<size_t>(index) < option->mChoices.size())
        Set(row, option->mChoices[static_cast<size_t>(index)]);
}

bool VHModSettingsPage::Apply()
{
    mManager.SaveLoadOrder();
    mManager.SaveOptions();
    mManager.ApplyLiveOptions();
    // Speaks for the mods alone; mOtherRestart affects only the OK caption.
    return mManager.NeedsRestart() && !mInGame;
}

void VHModSettingsPage::Cancel()
{
    mManager.ReloadLoadOrder();
}

void VHModSettingsPage::Reset()
{
    if (Selected() == nullptr)
        return;
    mManager.ResetOptions(mMod);
    mHelp.clear();
}
