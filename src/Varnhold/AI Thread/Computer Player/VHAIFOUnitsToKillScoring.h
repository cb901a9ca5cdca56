// The scores by which the computer player chooses units to delete when its population must
// shrink: the higher score goes first, so idle, cheap, exploring, obsolete and badly damaged
// units go before the others.
#pragma once

#include <cstdint>

class VHComplexUnit;
class VHComputerPlayer;

class VHAIFOUnitsToKillScoringBase
{
public:
    VHAIFOUnitsToKillScoringBase(VHComputerPlayer* player, long citizens, long transports,
                                 long others);
    virtual ~VHAIFOUnitsToKillScoringBase() = default;

    virtual long ScoreCitizen(VHComplexUnit* unit);
    virtual long ScoreMilitary(VHComplexUnit* unit);
    virtual long ScoreTransport(VHComplexUnit* unit);
    virtual bool CanKill(VHComplexUnit* unit) = 0;
    virtual long GetKillScore(VHComplexUnit* unit) = 0;

    // The share of citizens the player has above its wanted share: the fraction of the population
    // limit held by existing and requested citizens, their number, and the citizens beyond
    // mCitizenPercentage of the limit (0 with outputs 0 when the limit is below 1).
    static long GetCitizenSurplus(VHComputerPlayer* player, float& fraction, long& count);
    static long GetCitizensToKill(VHComputerPlayer* player);

    long mPopulationToFree = -1;
    long mCitizenAllowance;
    long mTransportAllowance;
    long mOtherAllowance;
    VHComputerPlayer* mPlayer;
};

class VHAIFOUnitsToKillForMilitary : public VHAIFOUnitsToKillScoringBase
{
public:
    using VHAIFOUnitsToKillScoringBase::VHAIFOUnitsToKillScoringBase;
    bool CanKill(VHComplexUnit* unit) override;
    long GetKillScore(VHComplexUnit* unit) override;
};
