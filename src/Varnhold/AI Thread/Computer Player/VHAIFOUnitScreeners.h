// The computer player's unit-class screeners: whether a class can be built now, whether it makes
// an acceptable explorer, and the favourite-line domain tests.
#pragma once

class VHComputerPlayer;
class VHUnitClass;

class VHAIFOUnitSelectionScreener
{
public:
    virtual ~VHAIFOUnitSelectionScreener() = default;
    virtual bool Screen(VHUnitClass* unitClass) = 0;
};

// A fighting or transport class the player can build now: its epoch is reached, its technology
// and its producing building stand in the player's tree, a carrier-made aircraft has a carrier,
// and its category and family are of the trainable kinds.
class VHAIFOCurrentlyBuildableUnitScreener : public VHAIFOUnitSelectionScreener
{
public:
    explicit VHAIFOCurrentlyBuildableUnitScreener(VHComputerPlayer* player) : mPlayer(player) {}
    bool Screen(VHUnitClass* unitClass) override;

    VHComputerPlayer* mPlayer;
};

// A buildable class that explores: no citizen, at most one epoch old, of population cost at most
// 1, with the script action "FindUnexploredArea", and of the explorer AI kinds.
class VHAIFOAcceptableComputerPlayerExplorerUnitScreener
    : public VHAIFOCurrentlyBuildableUnitScreener
{
public:
    using VHAIFOCurrentlyBuildableUnitScreener::VHAIFOCurrentlyBuildableUnitScreener;
    bool Screen(VHUnitClass* unitClass) override;
};

// The domains of unit classes, by their path flags: air (1) first, then sea (4), then space
// (8); every other class is a land class.
enum class VHCPUnitDomain
{
    kLand,
    kSea,
    kAir,
    kSpace
};
VHCPUnitDomain VHCPDomainOf(const VHUnitClass* unitClass);

// The classes a favourite line is drawn from: fighting classes of an epoch (or up to `span`
// epochs below it) of the switched-on domains whose technology and producing building stand in
// the player's tree.
class VHAIFOFavoriteUnitScreener : public VHAIFOUnitSelectionScreener
{
public:
    VHAIFOFavoriteUnitScreener(VHComputerPlayer* player, long epoch, long span)
        : mPlayer(player), mEpoch(epoch), mSpan(span)
    {
    }
    bool Screen(VHUnitClass* unitClass) override;

    VHComputerPlayer* mPlayer;
    long mEpoch;
    long mSpan;
    bool mAir = false;
    bool mSea = false;
    bool mLand = false;
    bool mSpace = false;
};

// The domain tests of the favourite unit lines.
class VHCPUSFavoriteUnitsScreen
{
public:
    static bool IsFavoriteAir(VHUnitClass* unitClass);
    static bool IsFavoriteSea(VHUnitClass* unitClass);
    static bool IsFavoriteSpace(VHUnitClass* unitClass);
    static bool IsFavoriteLand(VHUnitClass* unitClass);
    // What all four ask first.
    static bool IsFavoriteCandidate(VHUnitClass* unitClass);
};

// Whether a class belongs to a numbered unit set, and whether its technology is of kind 5.
bool VHCPInUnitSet(const VHUnitClass* unitClass, unsigned long set);
bool VHCPMadeByKind5Technology(const VHUnitClass* unitClass);
