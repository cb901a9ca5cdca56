// The unit type of the game: one object per enabled dbobjects row, holding every value that the
// units of that type share, the media and effects they use, the classes they fire, leave behind or
// spawn, their movement model and unit AI script, and the virtual operations through which the
// simulation, the computer players and the user interface ask type-dependent questions of a unit.
// Kinds (VHUC*) derive from it, add no data and override operations. The class table owns every
// class through one counted reference; units point at their class, never the other way round.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"
#include "UReferenceCounter.h"
#include "UString.h"
#include "VHDTRecords.h"
#include "VHUnitAction.h"
#include "VHUnitClassTable.h"

class FSPath;
class GETerrainMesh;
class VHButtonObject;
class VHComplexUnit;
class VHDatabase;
class VHGraphicEffect;
class VHGraphicObject;
class VHMap;
class VHPhysicsModel;
class VHPlayer;
class VHSoundObject;
class VHUCUpgradeTable;
class VHUnit;
class VHUnitBehavior;
class VHUnitGoal;
struct VHCPASGFlags;

typedef VHDTRecords::VHUnitClassRecord VHUnitClassRecord;

constexpr unsigned long kVHUnitClassCommands = 9;
constexpr unsigned long kVHUnitClassArmors = 6;
constexpr unsigned long kVHUnitClassGatherTimes = 7;
constexpr unsigned long kVHUnitClassMoveBytes = 17;
constexpr unsigned long kVHUnitClassMaxAttributes = 200;
constexpr float kVHDegreesToRadians = 0.017453292f;
constexpr float kVHDefaultFiringArc = 0.34906587f;
constexpr float kVHMaxLineOfSight = 32.0f;

// mPathFlags.
constexpr uint8_t kVHPathAir = 1;
constexpr uint8_t kVHPathLand = 2;
constexpr uint8_t kVHPathWater = 4;

class VHUnitClass : public UReferenceCounter
{
public:
    // A class of no record: every value neutral, unit type -1.
    VHUnitClass();
    // Builds the class from one record through the overridable complete-object constructor body.
    VHUnitClass(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model);
    VHUnitClass(const VHUnitClass&) = delete;
    VHUnitClass& operator=(const VHUnitClass&) = delete;

    // Slots 0 and 1: releases the graphic effects and the linked classes.
    ~VHUnitClass() override;

    // The virtual operations, in slot order (2 to 57). The bodies here are the base behaviour.
    virtual void GroundLocation(GE3DPoint& point);
    virtual void LocationToTile(const GE3DPoint& point, long& x, long& y);
    virtual void AdjustPath(VHComplexUnit* unit, std::vector<GE3DPoint>& points, bool flag);
    virtual bool CanAttackMove();
    virtual void CargoRemoved(VHComplexUnit* transport, VHComplexUnit* cargo);
    virtual void CargoAdded(VHComplexUnit* transport, VHComplexUnit* cargo);
    virtual void CargoAdded(VHComplexUnit* transport, VHComplexUnit* cargo, bool loading);
    virtual void CargoUnloaded(VHComplexUnit* transport, VHComplexUnit* cargo);
    virtual void GateReplaced(VHUnit* oldGate, VHUnit* newGate);
    virtual float GetHeightAt(VHComplexUnit* unit, const GE3DPoint& point);
    virtual void GetTerrainFlags(VHComplexUnit* unit, VHCPASGFlags& flags);
    virtual void GetSoundParameters(VHUnit* unit, VHSoundObject* sound, float* volume, float* pan,
                                    float* pitch);
    virtual VHUnit* CreateUnit(long x, long y, unsigned long player, bool mediaLoaded,
                               VHUnit* after);
    virtual VHUnit* CreateUnitAt(GETransformation& placement, unsigned long player,
                                 bool mediaLoaded, VHUnit* after);
    virtual VHUnit* CreateUnitAtTile(VHPlayer* player, long x, long y, VHMap* map, float yaw);
    virtual VHUnit* CreateUnitAtPoint(VHPlayer* player, float x, float y, VHMap* map, float yaw);
    virtual void Flee(VHComplexUnit* unit);
    virtual void GetSurroundingTiles(VHComplexUnit* unit, std::vector<U2DPoint<long>>& tiles,
                                     long ring, bool append);
    // The land continent beside the unit (0 for none): of the tiles of ring 1 around it, from the
    // last to the first, the first that is no cliff and lies on a land continent, which must be
    // the container's continent when a container is given. A building standing partly on water,
    // a dock, is so reached from the land it touches.
    uint16_t GetContainerContinent(VHComplexUnit* unit, VHComplexUnit* container);
    virtual bool IsBuilding();
    virtual bool Virtual4C(unsigned long value);
    virtual void Virtual50(unsigned long value);
    virtual bool IsLandBuilding();
    virtual bool IsPartLeftOut(VHComplexUnit* unit);
    virtual bool FliesOver();
    virtual bool IsPickable();
    virtual bool IsSelectable(VHUnit* unit);
    virtual bool CanBeAttacked();
    virtual int64_t GetPopulationCost();
    virtual long Virtual70();
    virtual void ActionChanged(VHComplexUnit* unit);
    virtual void UnitCreated(VHComplexUnit* unit);
    virtual void SimpleUnitCreated(VHUnit* unit);
    virtual void AddToRegion(VHUnit* unit);
    virtual void AddToTile(VHUnit* unit);
    virtual bool HasArrived(VHComplexUnit* unit, float distance);
    virtual void BadlyHurt(VHUnit* unit);
    virtual void UnitDamaged(VHComplexUnit* unit, VHComplexUnit* attacker, long damage);
    virtual void RemoveFromRegion(VHUnit* unit);
    virtual void RemoveFromTile(VHUnit* unit);
    virtual void FleeAttacker(VHComplexUnit* unit);
    virtual long EvaluateCondition(VHComplexUnit* unit, unsigned long condition);
    virtual void LoadButtons(VHPlayer* player);
    virtual void LoadMedia(VHPlayer* player);
    virtual bool LaunchProjectile(VHComplexUnit* unit, const GE3DPoint& target);
    virtual void UnloadButtons(VHPlayer* player);
    virtual void UnloadMedia(VHPlayer* player);
    virtual void Update(VHComplexUnit* unit);
    virtual void UpdateEffects(VHComplexUnit* unit);
    // Advances the unit's animation by the tick; the number of frames advanced (0 when none).
    virtual long Animate(VHComplexUnit* unit);
    virtual void UnitDied(VHComplexUnit* unit);
    virtual void FindSafeLocation(VHComplexUnit* unit);
    virtual void NextWaypoint(VHComplexUnit* unit);
    virtual void Heal(VHComplexUnit* unit);
    virtual void PathToGoal(VHComplexUnit* unit);
    virtual void FindPath(VHComplexUnit* unit);
    virtual void Attacked(VHComplexUnit* unit);

    // Unit creation, placement and death beside the slots (VHUnitClassCreation.cpp and
    // VHUnitClassPlacement.cpp). LevelGround levels a building's footprint on the mesh at the tile;
    // `height` is the ground height on entry and the unit's height on return.
    void LevelGround(GETerrainMesh* mesh, long x, long y, float* height);
    // The three runway pieces of an airport in the direction of its facing, linked in a chain.
    void CreateRunways(VHComplexUnit* airport, VHPlayer* player, bool mediaLoaded);
    void LevelRunwayPosX(VHComplexUnit* airport);
    void LevelRunwayNegX(VHComplexUnit* airport);
    void LevelRunwayPosY(VHComplexUnit* airport);
    void LevelRunwayNegY(VHComplexUnit* airport);
    // Overridable (simulation): farms on the free blocks around the unit.
    void ReplantFarm(VHComplexUnit* unit, VHPlayer* player);
    static void ReplantFarmBody(VHUnitClass& unitClass, VHComplexUnit* unit, VHPlayer* player);
    // Spawns the class's death-spawn unit where a unit was killed.
    void CreateDeathUnit(VHComplexUnit* unit);
    void PlayCreationEffect(VHUnit* unit);

    // The action that the script maps to an id; null without a script or such an action.
    VHUnitAction* FindAction(long id) const;

    // Predicates and small queries.
    bool IsAirBase();
    bool IsDropSite();
    bool IsTransport() const;
    bool IsPriest() const;
    bool IsCrusader() const;
    bool HasRole(long role) const { return role >= 0 && role < 64 && ((mRoles >> role) & 1) != 0; }
    // Whether the class of that unit type belongs to a kind this class counters; false for a type
    // without a class.
    bool IsCounteredBy(long unitType) const;
    unsigned long GetNumGoalQueues();
    bool CanEnter(const VHUnitClass* other) const;
    // The calamity flags 1, 2, 4, 8 and 16 name the calamity classes 7, 8, 10, 17 and 19.
    bool IsAffectedByCalamity(unsigned long calamity) const;
    // With a unit, bit (terrain mod 32) of its upgrade's movement mask; without, mCanMoveOn.
    bool CanMoveOnTerrain(VHUnit* unit, long terrain) const;
    bool SharesRallyPoint(unsigned long otherUnitType) const;
    bool SharesResearch(long otherUnitType) const; // overridable
    void UnitRemoved();
    // The base ActionChanged body through its overridable slot, not the virtual slot.
    void HandleActionChanged(VHComplexUnit* unit);

    // The default bodies of the overridable unit AI operations: the entry work of a new action,
    // the conditions of the base class (the unit's active goal is asked first) and the unit's
    // path request to its current goal.
    static void ActionChangedBody(VHUnitClass& unitClass, VHComplexUnit* unit);
    static long EvaluateConditionBody(VHUnitClass& unitClass, VHComplexUnit* unit,
                                      unsigned long condition);
    static void PathToGoalBody(VHUnitClass& unitClass, VHComplexUnit* unit);
    // Overridable (simulation), not virtual: looks for a target around the unit (or around its
    // initial contact location) once its target search timer has run out, or at once under an
    // attack-move; a target found becomes an attack goal at the front of queue 0. True when one
    // was found.
    bool AttackNearby(VHComplexUnit* unit, VHUnitGoal* goal);
    static bool AttackNearbyBody(VHUnitClass& unitClass, VHComplexUnit* unit, VHUnitGoal* goal);

    UString mAIScriptName;
    UString mName;
    int64_t mAirTrafficType{};
    std::vector<int64_t> mAttributes;
    int64_t mCommand[kVHUnitClassCommands]{};
    VHUnitScript* mScript{};
    VHGraphicEffect* mAttachedEffect{};
    VHGraphicEffect* mDeathEffect{};
    VHGraphicEffect* mDamageEffect{};
    VHGraphicEffect* mHealEffect{};
    VHGraphicEffect* mEffect616{};
    VHGraphicEffect* mTrailEffect{};
    VHGraphicEffect* mMuzzleFlashEffect{};
    VHGraphicEffect* mRippleEffect{};
    VHGraphicEffect* mSplashEffect{};
    VHGraphicEffect* mImpactSparksEffect{};
    VHGraphicEffect* mImpactBloodEffect{};
    VHGraphicEffect* mEffect632{};
    VHGraphicEffect* mCreationEffect{};
    VHGraphicEffect* mEffect640{};
    VHGraphicEffect* mEffect644{};
    VHGraphicEffect* mEffect648{};
    VHGraphicEffect* mEffect652{};
    VHGraphicEffect* mEffect656{};
    VHGraphicEffect* mSpecialAttackEffect{};
    VHGraphicEffect* mEffect664{};
    VHGraphicEffect* mShotEffect{};
    VHGraphicEffect* mLeprosyEffect{};
    VHGraphicEffect* mPlagueEffect{};
    VHGraphicEffect* mPulseCannonEffect{};
    VHGraphicEffect* mMoraleEffect{};
    VHGraphicEffect* mBattleCryEffect{};
    VHGraphicObject* mGraphic{};
    VHButtonObject* mButton{};
    VHSoundObject* mCreationSound{};
    VHSoundObject* mAcknowledgeSound1{};
    VHSoundObject* mAcknowledgeSound2{};
    VHSoundObject* mSelectionSound1{};
    VHSoundObject* mSelectionSound2{};
    VHSoundObject* mDeathSound{};
    VHUnitClass* mProjectileClass{};
    VHUnitClass* mScaffoldingClass{};
    VHUnitClass* mDeathClass{};
    VHUnitClass* mDeathSpawnClass{};
    VHUnitClass* mRemainsClass{};
    VHUnitClass* mPackedClass{};
    VHPhysicsModel* mPhysicsModel{};
    VHUCUpgradeTable* mUpgradeTable{};
    VHUnitBehavior* mBehavior{};
    float mCruiseAltitude{};
    float mMinRange{};
    float mRange{};
    float mAreaEffect{};
    float mUpgradeFactor1{};
    float mScale{};
    float mMaxVelocity{};
    float mAcceleration{};
    float mAngularAcceleration{};
    float mMaxAngularVelocity{};
    float mUpgradeCostFactor{};
    float mTurretMaxAngularVelocity{};
    float mUpgradeFactor2{};
    float mGarrisonBonus{};
    float mMaxRoll{};
    float mFacingOffset{};
    float mFiringArc{};
    float mLineOfSight{};
    float mSelectionSize{};
    float mShadowScale{};
    float mValue508{};
    float mOuterCollisionSphere{};
    float mInnerCollisionSphere{};
    float mLaunchPitch{};
    int64_t mValue544{};
    float mConversionResistance{};
    float mConversionRate{};
    float mSlopeSpeedPenalty{};
    float mBobHeight{};
    float mBobPitch{};
    float mFriendlyDamageFactor{};
    float mValue872{};
    float mHealThreshold{};
    float mHealRange{};
    float mHealDelay{};
    float mLoadRange{};
    float mUnloadRange{};
    int64_t mIsComplex{};
    int64_t mCategory{};
    int64_t mUnitType{};
    int64_t mCombatReaction{};
    int64_t mWeapon{};
    int64_t mFamily{};
    int64_t mAmmoType{};
    int64_t mAIKind{};
    int64_t mCounterKind1{};
    int64_t mCounterKind2{};
    int64_t mCounterKind3{};
    uint64_t mGroupFlags{};
    int64_t mTechnology{};
    int64_t mGarrisonTechnology{};
    int64_t mWaterKind{};
    int64_t mArmor[kVHUnitClassArmors]{}; // shock, arrow, pierce, gun, laser, missile
    int64_t mValue108{};
    int64_t mEpoch{};
    int64_t mReloadTime{}; // ms
    int64_t mAttack{};
    int64_t mWorkRate{};
    int64_t mGatherTime[kVHUnitClassGatherTimes]{}; // wood, stone, gold, iron, hunt, forage, farm
    int64_t mFlightTime{};                          // ms
    int64_t mLeadership{};
    int64_t mMaxObjectCarry{};
    int64_t mInfluence{};
    int64_t mRottingTime{}; // ms
    int64_t mTransportCapacity{};
    int64_t mGarrisonCapacity{};
    int64_t mRepairRate{};
    int64_t mTransportSize{};
    int64_t mHitPoints{};
    int64_t mNameStringID{};
    int64_t mTargetSearchInterval{};
    int64_t mResourceType{};
    int64_t mResourceAmount{};
    int64_t mCarryAmount{};
    int64_t mHealingPoints{};
    int64_t mRegeneration{};
    int64_t mPowerRegeneration{};
    int64_t mPower{};
    int64_t mValue540{};
    int64_t mMissileDelayTime{}; // ms
    int64_t mTileSize{};
    int64_t mCloakRadius{};
    int64_t mPopLimitBonus{};
    int64_t mValue812{};
    int64_t mOverlapUnitSet{};
    int64_t mAmmunition{};
    int64_t mLiveUnitCount{};
    // Wall-clock time of the last removal: for the media unloading of idle classes only, never
    // simulated state.
    uint32_t mLastRemovalTime{};
    int64_t mMiniMapColor{};
    int64_t mInitialGarrisonCount{};
    int64_t mWonderBonus{};
    int64_t mWonderUnitSet{};
    int64_t mMinConversionTime{};
    int64_t mAreaEffectTemplate0{};
    int64_t mAreaEffectTemplate1{};
    int64_t mAreaEffectTemplate2{};
    int64_t mAreaEffectTemplate3{};
    int64_t mAnimalValue{};
    uint8_t mPathFlags{};
    // The 17 movement bytes: may move on terrain type n.
    bool mCanMoveOn[kVHUnitClassMoveBytes]{};
    bool mIsAffectedByGravity{};
    bool mUsesAmmunition{};
    bool mShootsHigh{};
    bool mCanUpgradeAreaEffect{};
    bool mCanUpgradeRepair{};
    bool mCanUpgradeShockArmor{};
    bool mCanUpgradePierceArmor{};
    bool mCanUpgradeArrowArmor{};
    bool mCanUpgradeLaserArmor{};
    bool mCanUpgradeGunArmor{};
    bool mCanUpgradeMissileArmor{};
    bool mCanUpgradeRange{};
    bool mPitchesWithTerrain{};
    bool mRollsWithTerrain{};
    bool mFiresBroadside{};
    bool mCanAttackGround{};
    bool mCanFireOverWalls{};
    bool mIsScenarioSelectable{};
    bool mIsEnabled{};
    bool mFacesCamera{};
    bool mIsDecoration{};
    bool mFiresWhileMoving{};
    bool mCanFly{};
    bool mFlag793{};
    bool mBuildsOnElevation{};
    bool mBlocksTile{};
    bool mCanEnterAirTransports{};
    bool mCanEnterLandTransports{};
    bool mCanEnterSeaTransports{};
    bool mCanEnterSeaTransports2{};
    bool mCanEnterFortresses{};
    bool mCanGarrison{};
    bool mIsCollidable{};
    bool mCanSetRallyPoint{};
    bool mFlag521{};
    bool mIsGaiaPlaceable{};
    bool mConvertsBuildings{};
    bool mConvertsPriests{};
    bool mIsPlayerPlaceable{};
    bool mIsVital{};
    bool mIsCloakable{};
    bool mIsExpansionUnit{};
    bool mCanEnterAirports{};
    bool mCanEnterCarriers{};
    bool mEntersNavyYards{};
    bool mInSet9{};
    bool mIsDeletable{};
    bool mIsInactive{};
    bool mIsAttackUnit{};
    bool mIsDefenseUnit{};
    bool mCanCrossForest{};
    bool mIsObstacle{};
    bool mIsFarmResource{};
    bool mIsMelee{};
    bool mCanDisband{};
    bool mInSet113{};
    bool mInSet110{};
    bool mIsWallPiece{};
    bool mHasCalamityCommand{};
    bool mIsProjectileKind{};
    bool mHasCommand29{};
    bool mInSet56{};
    bool mHasAction8020Command{};
    bool mInSet129{};
    bool mInSet134{};
    bool mInSet138{};
    bool mInSet151{};
    bool mInSet150{};
    uint64_t mRoles{};
    // What builders read of the class they build: the build flags (bit 0: the site is paid for
    // when work starts, and its builders neither clear the site nor need a tile beside it), whether
    // its builders go on to tend farms, whether they go on to the nearest construction site (1)
    // unless the exception flag is set, and how many gatherers a resource of the class takes
    // (unlimited, or the user limit, where 1000 means the owner's limit per resource).
    uint8_t mBuildFlags{};
    bool mTendsFarms{};
    uint8_t mMovesOnAfterBuild{};
    bool mMoveOnException{};
    bool mUnlimitedUsers{};
    int64_t mUserLimit{};

    // The class table (VHUnitClassTable.cpp). CreateUnitClasses reads dbobjects from the data
    // path and makes one class for every enabled row; a missing or unreadable table stops the
    // program. BuildUnitClasses does the same over a loaded table.
    static void CreateUnitClasses(FSPath* dataPath);
    static void BuildUnitClasses(const VHDatabase& table);
    // Enters a class under its unit type (nothing for null), taking a counted reference; a class
    // already at that index is released.
    static void RegisterUnitClass(VHUnitClass* unitClass);
    // Releases every class; the table keeps its size.
    static void ReleaseUnitClasses();
    static void ReleaseUnitClass(unsigned long unitType);
    // Every class, in table order, whose unit type the unit set contains.
    static void GetClassesInSet(unsigned long unitSet, std::vector<VHUnitClass*>& classes);
    // The unit types of the registered classes, by display name after CreateUnitClasses.
    static std::vector<int64_t> sUnitTypes;

    // The constructor body: fills a class from its record. Kinds and mods call it through the
    // overridable slots of the two constructors.
    static void Construct(VHUnitClass& unitClass, long isComplex, const VHUnitClassRecord* record,
                          VHPhysicsModel* model);

    // Combat (VHUnitClassCombat.cpp). The weapon class of a hit is the attacker's launching class
    // when it has one, else this class; the numbers come from the attacking player's upgrade of
    // it. FireShot, FireOnAttackFrame, LaunchShot, ApplyHit and ApplyAreaDamage are overridable
    // (simulation) and go through their slots.
    void FireShot(VHComplexUnit* shooter);
    void FireOnAttackFrame(VHComplexUnit* shooter, long framesAdvanced, long previousFrame);
    void LaunchShot(VHComplexUnit* shooter, VHUnit* target, GE3DPoint& aim, VHComplexUnit* unused);
    void LaunchFromTurret(VHComplexUnit* shooter, VHUnit* target, GE3DPoint& aim);
    void ApplyHit(VHComplexUnit* attacker, VHUnit* target);
    void ApplyAreaDamage(VHComplexUnit* attacker, float radius, float attack, long ammoType,
                         long weapon, VHUnit* excluded);
    // The damage multiplier of height: above 1 from high ground, below 1 from low ground.
    float GetElevationFactor(VHComplexUnit* attacker, VHComplexUnit* target);
    // The unit a flying projectile strikes, or null.
    VHUnit* FindImpactUnit(VHComplexUnit* projectile);
    bool FacesTarget(VHComplexUnit* unit, VHUnit* target, bool withinArc);
    bool FacesPoint(VHComplexUnit* unit, const GE3DPoint& point, bool withinArc);
    bool TurretsFacePoint(VHComplexUnit* unit, const GE3DPoint& point, bool withinArc);
    // One tick of turret turning toward the current goal, or back to rest.
    void TurnTurrets(VHComplexUnit* unit);
    void TurnTurretsBack(VHComplexUnit* unit);
    static void FireShotBody(VHUnitClass& unitClass, VHComplexUnit* shooter);
    static void FireOnAttackFrameBody(VHUnitClass& unitClass, VHComplexUnit* shooter,
                                      long framesAdvanced, long previousFrame);
    static void LaunchShotBody(VHUnitClass& unitClass, VHComplexUnit* shooter, VHUnit* target,
                               GE3DPoint& aim, VHComplexUnit* unused);
    static void ApplyHitBody(VHUnitClass& unitClass, VHComplexUnit* attacker, VHUnit* target);
    static void ApplyAreaDamageBody(VHUnitClass& unitClass, VHComplexUnit* attacker, float radius,
                                    float attack, long ammoType, long weapon, VHUnit* excluded);
    static void AttackedBody(VHUnitClass& unitClass, VHComplexUnit* unit);

    // The per-tick land update shared by the land kinds (VHUnitClassUpdate.cpp); overridable
    // (simulation).
    void UpdateLand(VHComplexUnit* unit);
    static void UpdateLandBody(VHUnitClass& unitClass, VHComplexUnit* unit);

    // Movement beside the slots (VHUnitClassMovement.cpp). AddWaypointAt adds a waypoint at the
    // terrain height of (x, y); off the map only with `closest`, on the map's closest tile.
    // PathToward lays waypoints along the straight line from `from` to `to`.
    void AddWaypointAt(VHComplexUnit* unit, float x, float y, float z, bool closest);
    void PathToward(VHComplexUnit* unit, const GE3DPoint& from, const GE3DPoint& to, bool flag);
    // Brings the unit to its tile's centre: with a goal at once, facing the centre; without one
    // through a location goal there.
    void MoveToTileCentre(VHComplexUnit* unit);

    // Per-tick upkeep (VHUnitClassUpkeep.cpp). UpdateBuilding is a building's whole tick;
    // UpdateBuilding, UpdateCloakDetection and UpdateCamouflageTimer are overridable (simulation).
    void UpdateBuilding(VHComplexUnit* building);
    static void UpdateBuildingBody(VHUnitClass& unitClass, VHComplexUnit* building);
    void HealGarrison(VHComplexUnit* building);
    // A unit the healer can heal and reach within the radius (0: its line of sight).
    bool FindTargetNear(VHComplexUnit* healer, float radius, VHUnit** out);
    void Regenerate(VHComplexUnit* unit);
    void RegeneratePower(VHComplexUnit* unit);
    void UpdateCloakDetection(VHComplexUnit* unit);
    static void UpdateCloakDetectionBody(VHUnitClass& unitClass, VHComplexUnit* unit);
    void UpdateCamouflageTimer(VHComplexUnit* unit);
    static void UpdateCamouflageTimerBody(VHUnitClass& unitClass, VHComplexUnit* unit);
    void UpdateAnimal(VHComplexUnit* unit);
    void UpdateTrail(VHComplexUnit* unit);
    void UpdateRipples(VHComplexUnit* unit);
    void CreateRipples(VHComplexUnit* unit);
    // An empty hook of the kinds' ticks.
    void Fn157269(VHComplexUnit* unit);

    // Unit sound (VHUnitClassAnimation.cpp): keeps the playing frame sound's volume, pan and pitch
    // up to date, every third tick by unit id.
    void RefreshSound(VHComplexUnit* unit);

    // Class media (VHUnitClassMedia.cpp). LoadClassMedia loads the class's own sounds and model
    // and acquires its button; UnloadClassMedia frees what it loaded. The bodies of the media
    // slots: the per-player companions (the classes a unit of the class spawns or leaves, its
    // graphic effects) and the buttons and calamity media of its research and commands.
    void LoadClassMedia();
    void UnloadClassMedia();
    // The own sounds and the model, in field order, loaded or freed.
    void ChangeClassMedia(bool load);
    static void LoadMediaBody(VHUnitClass& unitClass, VHPlayer* player);
    static void UnloadMediaBody(VHUnitClass& unitClass, VHPlayer* player);
    static void ButtonsBody(VHUnitClass& unitClass, VHPlayer* player, bool load);
    // The 26 graphic effects in field order.
    void GetGraphicEffects(VHGraphicEffect* (&effects)[26]) const;
    // The button uses LoadClassMedia acquired (a button whose art did not load is not counted).
    int64_t mClassButtonUses{};

    // Chains of linked parts (gates, runways), walked by the previous-part links: the head of the
    // unit's chain, and the part after the head (null when either is missing).
    static VHComplexUnit* GetLastLinked(VHComplexUnit* unit);
    static VHComplexUnit* GetLastLinkedCarrier(VHComplexUnit* unit);
    // Drops the unit's path and adds the waypoint at the end of its home carrier's deck (run flag
    // set); nothing without a home base.
    void RouteDockWaypoint(VHComplexUnit* unit);

protected:
    // The base-object constructor used by the kinds (its own overridable slot).
    struct BaseObject
    {};
    VHUnitClass(BaseObject, long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model);
};

// The frame of an attack animation at which the shot leaves: the graphic object's attack frame
// (the last frame of slot 5, whose "attack" tag point the object keeps) when it lies within the
// animation's frames, else the animation's last frame; 0 without a graphic object.
long VHGetFireFrame(const VHGraphicObject* graphic, long animation);
// Whether an animation that moved from the previous frame to the current one passed the fire
// frame, wrapping included.
bool VHIsAttackFramePassed(long fireFrame, long previousFrame, long currentFrame);

// Record values of the derivation rules, for the table and the tests.
bool VHIsWallPieceType(int64_t unitType);
uint8_t VHPathFlagsOf(int64_t category, int64_t unitType, bool wallPiece);
uint64_t VHGroupFlagsOf(const VHUnitClass& unitClass);

// Whether goal queue 0 holds a location goal whose plain-move flag is clear: an attack-move order.
bool VHIsLocationGoalQueued(VHComplexUnit* unit);
// The scale of the wait of the obstacle condition (ms).
extern float gUnitAIWaitScale;
