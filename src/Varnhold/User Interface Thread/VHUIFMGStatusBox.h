// The status box of the unit panel: the name and owner of the one unit the panel shows, its
// hit-point bar and a second bar for flight time, garrison or power, up to nine attribute buttons
// whose values read base plus bonus, and the resource it carries. Fill lays the box out for a
// unit; Refresh, run on every interface pass, writes only the texts and bar values that changed
// and touches no control otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "ESResult.h"
#include "UWideString.h"

class GEBitmap;
class UIControl;
class UIForm;
class UITextLabel;
class VHComplexUnit;
class VHPlayer;
class VHUIBUpgrade;
class VHUIFMGStatusBar;
class VHUnit;
class VHUnitClass;
class VHUnitClassUpgrade;

// The panel has nine attribute buttons and nine value labels.
constexpr unsigned long kVHStatusBoxSlots = 9;

// The attributes a slot can show, in the order they are laid out.
enum class VHStatusAttribute : uint8_t
{
    Attack,
    Range,
    Speed,
    AreaEffect,
    Repair,
    ShockArmor,
    PierceArmor,
    ArrowArmor,
    GunArmor,
    MissileArmor,
    LaserArmor,
    Transport,
    Carried,
};

// What the second bar shows: an aircraft's flight time, else the garrison of a building that
// takes one (to its owner and friends), else the power of a unit with power.
enum class VHSecondBar : uint8_t
{
    None,
    FlightTime,
    Garrison,
    Power,
};

// What one slot's text is made from: the class value and the improved one (for the transport
// the capacity and the cargo, for the load the amount and the capacity).
struct VHStatusInputs
{
    float mBase = 0.0f;
    float mImproved = 0.0f;
};

// Every value of a unit that the box's slots are made from, read in one pass: when it equals the
// last one, no slot needs looking at. The class record is the unit type's fixed data, so its
// address stands for its values; what improvements change is in the owner's record of the class.
struct VHStatusSnapshot
{
    const VHUnitClass* mClass = nullptr;
    const VHUnitClassUpgrade* mUpgrade = nullptr;
    const VHPlayer* mOwner = nullptr;
    // The upgrade's repair rate and carry capacity; the unit's load kind and amount and, while
    // the transport slot shows, its cargo.
    std::array<int64_t, 5> mWhole{};
    // The upgrade's attack, range, speed, area effect and six armours, by bit pattern: compared
    // as whole numbers, a value read again compares equal to itself (even a NaN).
    std::array<uint32_t, 10> mReal{};
    // The hit points and their maximum; the second bar's value and maximum.
    std::array<int64_t, 4> mBars{};

    // Every field is folded into one difference and tested once: no call, loop or branch per
    // field on the interface pass's unchanged case.
    [[gnu::always_inline]] bool operator==(const VHStatusSnapshot& other) const
    {
        const auto address = [](const void* pointer) {
            return reinterpret_cast<uintptr_t>(pointer);
        };
        return ((address(mClass) ^ address(other.mClass)) |
                (address(mUpgrade) ^ address(other.mUpgrade)) |
                (address(mOwner) ^ address(other.mOwner)) | Difference(mWhole, other.mWhole) |
                Difference(mReal, other.mReal) | Difference(mBars, other.mBars)) == 0;
    }

private:
    template <typename T, size_t N>
    static uint64_t Difference(const std::array<T, N>& a, const std::array<T, N>& b)
    {
        return [&]<size_t... I>(std::index_sequence<I...>)
        {
            return (uint64_t{0} | ... | static_cast<uint64_t>(a[I] ^ b[I]));
        }
        (std::make_index_sequence<N>{});
    }
};

// The controls a status box fills, for a form that does not keep them under the game panel's
// ids; any may be null (that part of the box is then left out).
struct VHStatusBoxControls
{
    std::array<UIControl*, kVHStatusBoxSlots> mAttributes{};
    std::array<UITextLabel*, kVHStatusBoxSlots> mValueLabels{};
    UITextLabel* mNameLabel = nullptr;
    UITextLabel* mOwnerLabel = nullptr;
    UIControl* mHiddenControl = nullptr;
    VHUIFMGStatusBar* mHitPointBar = nullptr;
    VHUIFMGStatusBar* mSecondBar = nullptr;
    std::array<VHUIBUpgrade*, 2> mExtraUpgrades{};
};

class VHUIFMGStatusBox
{
public:
    // The box over the form's controls: attribute buttons 69 to 77, value labels 32 to 40, the
    // name label 43 and the owner label 100 (either may be absent), the hit-point bar 30, the
    // second bar 31, the improvement buttons 51 and 50, and control 41, which every fill hides.
    explicit VHUIFMGStatusBox(UIForm* form);
    // The box over controls its owner made and placed itself.
    explicit VHUIFMGStatusBox(const VHStatusBoxControls& controls);
    virtual ~VHUIFMGStatusBox() = default;

    virtual void Fill(VHUnit* unit);
    virtual void Refresh(VHUnit* unit);

    // The icon atlas that every status box shares (VHUIFMGStatusBoxIcons.cpp): 48 bitmaps cut
    // from three textures, made with the game media and released with them. LoadIcons and
    // UnloadIcons go through their overridable slots; ReloadIcons reloads the three textures in
    // place after a screen change (the first failure's result).
    static void LoadIcons();
    static void UnloadIcons();
    static ESResult ReloadIcons();
    static bool IconsLoaded();
    // The bitmap of an icon cell (0 to 47) while the atlas is loaded, else null.
    static GEBitmap* GetIcon(unsigned long cell);

    // The attributes a class shows, in order: as many as fit the nine slots; `transport` tells
    // whether the transport slot may show (the owner is the local player or friendly to it).
    static std::vector<VHStatusAttribute> LayOut(const VHUnitClass& unitClass, bool transport);
    // One value as base plus bonus: "%ld+%ld" of round(a + b) when b < 0, else round(a), and of
    // round(b) when b >= 0, else 0.
    static void GetAttributeText(float base, float difference, UWideString& text);
    // The second bar of a class: `complex` tells whether the unit has a complex part, `friendly`
    // whether its owner is the local player or friendly to it.
    static VHSecondBar ChooseSecondBar(const VHUnitClass& unitClass, bool complex, bool friendly);
    // The improvement category an attribute's button buys.
    static long Category(VHStatusAttribute attribute);
    // The shown buttons' and bars' queued improvement counts from the owner; a changed count
    // marks its control dirty.
    void UpdateQueuedCounts(VHComplexUnit* unit);
    VHSecondBar GetSecondBar() const { return mSecond; }
    bool IsHitPointBarShown() const { return mHitPointsShown; }

    const std::vector<VHStatusAttribute>& GetSlots() const { return mSlots; }
    bool IsCarriedShown() const { return mCarriedShown; }
    // How many times a control was written since the box was made.
    uint64_t GetWrites() const { return mWrites; }

    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    void FillBase(VHUnit* unit);
    void RefreshBase(VHUnit* unit);

private:
    void Show(UIControl* control, bool shown);
    void SetText(UITextLabel* label, const UWideString& text);
    static VHStatusInputs SlotInputs(VHStatusAttribute attribute, VHUnit* unit);
    [[gnu::always_inline]] static VHStatusSnapshot TakeSnapshot(const VHUnit& unit, bool cargo);
    // Whether the unit's values are those of the shown snapshot, read and compared in one pass.
    [[gnu::always_inline]] bool SameAsShown(const VHUnit& unit) const;
    // A snapshot field's bits as a whole number, for the compare.
    template <typename T>
    static uint64_t Bits(const T& field)
    {
        if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<uintptr_t>(field);
        else
            return static_cast<uint64_t>(field);
    }
    // Whether the owner's record of the class names it otherwise than the box shows.
    bool Renamed(const VHUnitClassUpgrade* upgrade) const;
    // The refresh past the unchanged case: kept apart so that case stays small.
    [[gnu::noinline]] void RefreshChanged(VHUnit* unit, const VHStatusSnapshot& snapshot);
    static UWideString SlotText(VHStatusAttribute attribute, const VHStatusInputs& inputs);
    void ShowSlot(size_t slot, VHStatusAttribute attribute, VHUnit* unit);
    void FillBars(VHUnit* unit, bool friendly);
    // Run when a bar's value or maximum changed: the texts that differ, the ranges and values.
    void RefreshBars(const VHStatusSnapshot& snapshot);
    void SetBar(VHUIFMGStatusBar* bar, const UWideString& value, const UWideString& bonus,
                int64_t current, int64_t maximum);

    static VHStatusBoxControls FormControls(UIForm* form);

    VHStatusBoxControls mControls;
    std::array<VHUIBUpgrade*, kVHStatusBoxSlots> mUpgrades{};
    bool mHitPointsShown = false;
    VHSecondBar mSecond = VHSecondBar::None;
    std::vector<VHStatusAttribute> mSlots;
    bool mCarriedShown = false;
    uint64_t mWrites = 0;
    std::array<VHStatusInputs, kVHStatusBoxSlots> mInputs{};
    std::array<bool, kVHStatusBoxSlots> mInputsValid{};
    VHStatusSnapshot mSnapshot;
    bool mSnapshotValid = false;
    bool mShowsTransport = false;
    const VHUnit* mShownUnit = nullptr;
    const VHPlayer* mShownOwner = nullptr;
    UWideString mShownCustomName;
};
