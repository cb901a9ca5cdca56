/*
 * Loads graphic objects from a compiled table or a hand-made record and checks what they hold,
 * share and give back. Most tests follow one path: VHLoadGraphicObjectRecord fills an object,
 * SetName gives it file names, LoadMedia fetches models, textures and sounds from the fake
 * managers, and UnloadMedia returns them. The names must be set before LoadMedia, because they
 * decide what is fetched. The fakes count references, so a count that does not fall back to its
 * starting value shows a leak. The media table and the sound table are global and outlive a test
 * unless TearDown empties them.
 */
#include "VHGraphicObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "FSFileSpec.h"
#include "GEModel.h"
#include "VHDbMediaFakes.h"
#include "VHOrbital.h"
#include "VHSoundObject.h"
#include "VHTagPoint.h"
#include "VHWheel.h"

using VHDTRecords::VHGraphicObjectRecord;

namespace {

// A model with one identity frame, a bounding box top at `top`, and the given tag points (one
// position each) and materials.
GEModel* Model(const char* name, float top = 1.0f,
               std::vector<std::pair<const char*, GE3DPoint>> tags = {},
               std::vector<const char*> materials = {})
{
    // The new model carries one reference, which passes to the fake manager through Add or to a
    // parent through AddSubModel. Callers therefore do not dereference it themselves, and a count
    // of 1 after unloading means that only that owner is left.
    GEModel* model = new GEModel(name);
    // Only the z extent varies with `top`; x and y run from 0 to 1, so tests of the box height do
    // not change the wheel radius, which comes from y.
    model->AddFrame(GETransformation(), GEBoundingBox{GE3DPoint{0, 0, 0}, GE3DPoint{1, 1, top}});
    for (const auto& tag : tags)
        model->AddTagPoint(tag.first, {tag.second});
    for (const char* material : materials)
        model->AddMaterial(material);
    return model;
}

// All fields not set here are zero. That includes the sound indices, and 0 names the first row of
// a loaded sound table, so a test that loads sounds must set the slots it wants silent to
// 0xFFFFFFFF.
VHGraphicObjectRecord Record()
{
    VHGraphicObjectRecord record{};
    record.mMediaIndex = 1;
    record.mKind = 3;
    record.mMaxMipLevelsToDrop = 2;
    record.mCreateMipMaps = 1;
    return record;
}

// Replaces the string that the field owns. The old one is deleted, so the field must hold a heap
// string or null, and the new one then belongs to the object.
void SetName(UString*& field, const char* name)
{
    delete field;
    field = new UString(name);
}

// Gives each test new fake managers, so load lists and reference counts start from nothing.
class VHGraphicObjectTest : public ::testing::Test
{
protected:
    // Runs before the fake managers below are destroyed, so objects still in use can give their
    // media back to them. Graphic objects go first because their slots point at entries of the
    // sound table.
    void TearDown() override
    {
        VHDeleteMediaTable();
        VHSoundObject::UnloadTable();
    }

    VHDbFake::SoundManager mSounds;
    VHDbFake::TextureManager mTextures;
    VHDbFake::ModelManager mModels;
};

// Returns what the table dump writes, by sending it to a temporary file and reading that file
// back.
std::string Dump()
{
    FSFileSpec spec;
    spec.mStream = std::tmpfile();
    VHDumpGraphicObjectTable(spec);
    // The dump leaves the position at the end of the file, so without the rewind the loop below
    // would read nothing.
    std::rewind(spec.mStream);
    std::string text;
    char buffer[256];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, spec.mStream)) > 0)
        text.append(buffer, got);
    std::fclose(spec.mStream);
    // The stream is closed already; clearing the pointer keeps spec from going out of scope with a
    // stale one.
    spec.mStream = nullptr;
    return text;
}

} // namespace

TEST_F(VHGraphicObjectTest, TableFromItsTextFormNamesSlotsAndSounds)
{
    // The sounds must be in place first, since loading the graphic table turns sound indices into
    // pointers to sound objects. The two rows get indices 0 and 1.
    auto sounds =
        VHDbFake::File(VHDbFake::Compile("dbsounds", "label,mSampleName\na,a.wav\nb,b.wav\n"));
    ASSERT_EQ(VHSoundObject::LoadTable(sounds.get()), keseOK);
    const std::string text = "records:\n"
                             "- label: empty\n"
                             "- label: tank\n"
                             "  mFileName: tank\n"
                             "  mTextureName: tank.tga\n"
                             "  mModelNames: [tank_idle, '', tank_fire]\n"
                             "  mTextureNames: ['', other.tga]\n"
                             "  mShadowModelName: shadow\n"
                             "  mMediaIndex: 7\n"
                             "  mKind: 12\n"
                             "  mAlphaReference: 50\n"
                             "  mFirstFrame1: 10\n"
                             "  mLastFrame1: 19\n"
                             "  mHoldTime1: 250\n"
                             "  mSound1Index1: 1\n"
                             "  mSound1Frame1: 12\n"
                             "  mSound2Index1: 2\n"
                             "  mSound2Frame1: 13\n";
    auto file = VHDbFake::File(VHDbFake::Compile("dbgraphics", text));
    ASSERT_EQ(VHGraphicObject::LoadTable(file.get()), keseOK);
    // The row without a media index still takes its place in the table, so the tank stays at index
    // 1, its row number.
    ASSERT_EQ(VHMedia::GetCount(), 2u);
    EXPECT_EQ(VHMedia::Get(0), nullptr); // media index 0: no object
    const VHGraphicObject* tank = dynamic_cast<VHGraphicObject*>(VHMedia::Get(1));
    ASSERT_NE(tank, nullptr);
    EXPECT_STREQ(tank->mFileName->GetText(), "tank");
    EXPECT_STREQ(tank->mTextureName->GetText(), "tank.tga");
    EXPECT_STREQ(tank->mModelNames[0]->GetText(), "tank_idle");
    EXPECT_STREQ(tank->mModelNames[2]->GetText(), "tank_fire");
    EXPECT_STREQ(tank->mTextureNames[1]->GetText(), "other.tga");
    // Slot 13 is the last one. A slot that the row does not name holds an empty string, not a null
    // pointer.
    EXPECT_TRUE(tank->mModelNames[13]->IsEmpty());
    EXPECT_STREQ(tank->mShadowModelName->GetText(), "shadow");
    EXPECT_EQ(tank->mMediaIndex, 7);
    EXPECT_EQ(tank->mKind, 12);
    // The table gives the alpha reference in hundredths: 50 becomes 0.5.
    EXPECT_FLOAT_EQ(tank->mAlphaReference, 0.5f);
    // The row sets a hold time for slot 1 only; slot 0 comes out as 300000, not 0.
    EXPECT_EQ(tank->mHoldTime[0], 300000);
    EXPECT_EQ(tank->mHoldTime[1], 250);
    // Both ends of a frame range count: 19 - 10 + 1 = 10.
    EXPECT_EQ(tank->mFrameCount[1], 10);
    EXPECT_EQ(tank->mSound1[1], VHSoundObject::Get(1));
    EXPECT_EQ(tank->mSound1Frame[1], 12);
    // Index 2 equals the sound table's size: no sound.
    EXPECT_EQ(tank->mSound2[1], nullptr);
    // The row asks for frame 13, but a slot whose sound index finds no sound gets frame -1 as
    // well.
    EXPECT_EQ(tank->mSound2Frame[1], -1);
}

TEST_F(VHGraphicObjectTest, RecordCopyKeepsTheUnnamedValuesAndSlotsWithoutSoundFields)
{
    // Some values of the record are written by byte offset here, and the object must hand each one
    // back in the field that carries the same offset.
    VHGraphicObjectRecord record = Record();
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&record);
    const struct
    {
        size_t at;
        int32_t value;
    } values[] = {{112, -5}, {116, 6}, {652, 7}, {664, -8}, {668, 9}, {676, 10}};
    // Copying bytes avoids writing an int32_t through a pointer into a struct of another type.
    for (const auto& v : values)
        std::memcpy(bytes + v.at, &v.value, 4);
    // This value is a single byte. 200 is above 127, so reading it as a signed char would give -56
    // and fail the check below.
    bytes[656] = 200;
    record.mLastFrame4 = 3;
    VHGraphicObject object;
    VHLoadGraphicObjectRecord(&object, &record);
    // A null object has to be accepted; the call has no result to check, so passing means
    // returning without a crash.
    VHLoadGraphicObjectRecord(nullptr, &record);
    EXPECT_EQ(object.mValue112, -5);
    EXPECT_EQ(object.mValue116, 6);
    EXPECT_EQ(object.mValue652, 7);
    EXPECT_EQ(object.mValue664, -8);
    EXPECT_EQ(object.mValue668, 9);
    EXPECT_EQ(object.mValue676, 10);
    EXPECT_EQ(object.mValue656, 200);
    // Slots 4 and 5 have no sound fields in the record, so they must get the values for no sound,
    // whatever the record holds.
    EXPECT_EQ(object.mSound1[4], nullptr);
    EXPECT_EQ(object.mSound1Frame[5], -1);
    // The first frame is left at 0 and the last is 3, which makes 4 frames.
    EXPECT_EQ(object.mFrameCount[4], 4);
}

// Slot 3 names its own model and texture; the other 13 slots name none and take the main ones,
// each with a reference of its own.
TEST_F(VHGraphicObjectTest, SlotsShareTheMainModelAndTextureAndUnloadingGivesEveryReferenceBack)
{
    GEModel* main = Model("main");
    GEModel* fire = Model("fire");
    mModels.Add(main);
    mModels.Add(fire);
    VHGraphicObject object;
    const VHGraphicObjectRecord record = Record();
    VHLoadGraphicObjectRecord(&object, &record);
    SetName(object.mFileName, "main");
    SetName(object.mTextureName, "main.tga");
    SetName(object.mModelNames[3], "fire");
    SetName(object.mTextureNames[3], "fire.tga");

    EXPECT_EQ(object.LoadMedia(), 0);
    // The second load only raises the use count. The reference counts below are those of a single
    // load, so nothing is fetched or referenced twice.
    EXPECT_EQ(object.LoadMedia(), 0);
    EXPECT_EQ(object.GetUseCount(), 2);
    EXPECT_EQ(object.mModels[0], main);
    EXPECT_EQ(object.mModels[3], fire);
    EXPECT_EQ(object.mTextures[0], object.mMainTexture);
    EXPECT_EQ(object.mTextures[3], mTextures.mTextures["fire.tga"]);
    // The main model: the manager's, the object's own, 13 slots.
    EXPECT_EQ(main->GetReferenceCount(), 1 + 1 + 13);
    // UserReferences leaves out the manager's own share: one for the object's main texture and 13
    // for the slots, while slot 3 uses fire.tga.
    EXPECT_EQ(mTextures.UserReferences("main.tga"), 1 + 13);
    EXPECT_EQ(mTextures.mTextures["main.tga"]->mMinFilterMode, 1u);
    EXPECT_EQ(mTextures.mTextures["main.tga"]->mAddressingMode, 2u);

    object.UnloadMedia();
    // One user is left, so the first unload must not release anything: 1 + 1 + 13 is still 15.
    EXPECT_EQ(main->GetReferenceCount(), 15);
    object.UnloadMedia();
    EXPECT_EQ(object.GetUseCount(), 0);
    EXPECT_EQ(object.mMainModel, nullptr);
    EXPECT_EQ(main->GetReferenceCount(), 1);
    EXPECT_EQ(fire->GetReferenceCount(), 1);
    EXPECT_EQ(mTextures.UserReferences("main.tga"), 0);
    EXPECT_EQ(mTextures.UserReferences("fire.tga"), 0);
    // An unload without a matching load leaves the count at 0. If it went negative, the next load
    // would no longer be seen as the first.
    object.UnloadMedia();
    EXPECT_EQ(object.GetUseCount(), 0);
}

TEST_F(VHGraphicObjectTest, MissingSlotOrShadowModelAnswers9AndKeepsWhatLoaded)
{
    mModels.Add(Model("main"));
    VHGraphicObject object;
    const VHGraphicObjectRecord record = Record();
    VHLoadGraphicObjectRecord(&object, &record);
    SetName(object.mFileName, "main");
    SetName(object.mModelNames[2], "gone");
    // The failed load still counts its user, so it needs an UnloadMedia like a successful one to
    // release the main model that did load.
    EXPECT_EQ(object.LoadMedia(), 9);
    EXPECT_EQ(object.GetUseCount(), 1);
    EXPECT_NE(object.mMainModel, nullptr);
    // A slot that names a missing model stays empty; only slots without a name fall back to the
    // main model.
    EXPECT_EQ(object.mModels[2], nullptr);
    object.UnloadMedia();

    VHGraphicObject shadowless;
    VHLoadGraphicObjectRecord(&shadowless, &record);
    SetName(shadowless.mFileName, "missing main"); // a missing main model is not reported
    EXPECT_EQ(shadowless.LoadMedia(), 0);
    // The use count has to return to 0 first, as a load on an object already in use would only
    // count the user and never look for the shadow model.
    shadowless.UnloadMedia();
    SetName(shadowless.mShadowModelName, "no shadow");
    EXPECT_EQ(shadowless.LoadMedia(), 9);
    shadowless.UnloadMedia();
}

// BuildFrameMaps gives frames inside a shared range a mark of -1 or +1 and leaves the first and
// last frame of the range unmarked. Slots naming the same model add their marks to one common map,
// since the model is loaded once for all of them.
TEST_F(VHGraphicObjectTest, SharedFramesAreMarkedPerModelName)
{
    VHGraphicObject object;
    VHGraphicObjectRecord record = Record();
    record.mFirstFrame0 = 10; // 10 frames, even
    record.mLastFrame0 = 19;
    record.mSharesFrames0 = 1;
    record.mFirstFrame1 = 10; // 9 frames, odd, same model as slot 0
    record.mLastFrame1 = 18;
    record.mSharesFrames1 = 1;
    record.mFirstFrame2 = 0; // 4 frames: nothing
    record.mLastFrame2 = 3;
    record.mSharesFrames2 = 1;
    record.mFirstFrame3 = 0; // frames not shared
    record.mLastFrame3 = 9;
    record.mFirstFrame6 = 0; // no model name: the main model's map
    record.mLastFrame6 = 5;
    record.mSharesFrames6 = 1;
    VHLoadGraphicObjectRecord(&object, &record);
    SetName(object.mFileName, "main");
    SetName(object.mModelNames[0], "walk");
    SetName(object.mModelNames[1], "walk");
    SetName(object.mModelNames[2], "short");
    SetName(object.mModelNames[3], "plain");

    // One map more than there are slots, because the main model needs its own besides those for
    // the named slot models.
    VHGraphicObject::FrameMap maps[kVHGraphicSlotCount + 1];
    unsigned long slotMap[kVHGraphicSlotCount];
    object.BuildFrameMaps(maps, slotMap);
    // slotMap gives the index of each slot's map, or -1 for a slot that shares nothing. Slots 0
    // and 1 both name "walk" and so point at map 0, which leaves map 1 empty.
    EXPECT_EQ(slotMap[0], 0u);
    EXPECT_EQ(slotMap[1], 0u);
    EXPECT_EQ(slotMap[2], static_cast<unsigned long>(-1));
    EXPECT_EQ(slotMap[3], static_cast<unsigned long>(-1));
    EXPECT_EQ(slotMap[6], kVHMainFrameMap);
    // 10..19 marks 11, 13, 15, 17 with -1 and 18 with +1; 10..18 adds nothing new.
    const VHGraphicObject::FrameMap walk = {{11, -1}, {13, -1}, {15, -1}, {17, -1}, {18, 1}};
    EXPECT_EQ(maps[0], walk);
    // 0..5 (6 frames): 1, 3 with -1, 4 with +1.
    EXPECT_EQ(maps[kVHMainFrameMap], (VHGraphicObject::FrameMap{{1, -1}, {3, -1}, {4, 1}}));
    EXPECT_TRUE(maps[1].empty());

    // The models are added only now: the maps above were built from names and frame ranges alone,
    // before any model existed in the manager.
    for (const char* name : {"main", "walk", "short", "plain"})
        mModels.Add(Model(name));
    ASSERT_EQ(object.LoadMedia(), 0);
    std::map<std::string, VHGraphicObject::FrameMap> loaded;
    // The fake records each load as the model name and the frame map it was given, so this shows
    // that LoadMedia passes on the same maps that BuildFrameMaps makes.
    for (const auto& load : mModels.mLoads)
        loaded[load.first] = load.second;
    EXPECT_EQ(loaded["main"], maps[kVHMainFrameMap]);
    EXPECT_EQ(loaded["walk"], walk);
    EXPECT_TRUE(loaded["short"].empty());
    EXPECT_TRUE(loaded["plain"].empty());
    object.UnloadMedia();
}

// A damaged frame range (billions of frames) shares nothing instead of marking every other frame;
// the widest range that still shares spans 65536 frames.
TEST_F(VHGraphicObjectTest, HugeFrameRangesShareNoFrames)
{
    VHGraphicObject object;
    VHGraphicObjectRecord record = Record();
    record.mFirstFrame0 = 0;
    // From 0 to 0xFFFFFFFF there are 4294967296 frames, a count that wraps to 0 in 32 bits, so a
    // check on the wrapped count alone could not see how wide the range is.
    record.mLastFrame0 = 0xFFFFFFFFu;
    record.mSharesFrames0 = 1;
    record.mFirstFrame1 = 0;
    record.mLastFrame1 = 65535;
    record.mSharesFrames1 = 1;
    VHLoadGraphicObjectRecord(&object, &record);
    SetName(object.mModelNames[0], "huge");
    SetName(object.mModelNames[1], "long");
    VHGraphicObject::FrameMap maps[kVHGraphicSlotCount + 1];
    unsigned long slotMap[kVHGraphicSlotCount];
    object.BuildFrameMaps(maps, slotMap);
    EXPECT_EQ(slotMap[0], static_cast<unsigned long>(-1));
    // Maps are handed out in order of need, not by slot number: slot 0 shares nothing, so the
    // first map goes to slot 1.
    EXPECT_EQ(slotMap[1], 0u);
    // For 0..65535 the odd frames 1 to 65533 give 32767 marks of -1, and frame 65534 adds one of
    // +1, together 32768.
    EXPECT_EQ(maps[0].size(), 32768u);
}

// The first thread is held inside the model load while the second calls LoadMedia on the same
// object. The second must be counted at once but return only when the media are there.
TEST_F(VHGraphicObjectTest, TwoThreadsLoadingAtOnceLoadTheModelsOnce)
{
    mModels.Add(Model("main"));
    VHGraphicObject object;
    const VHGraphicObjectRecord record = Record();
    VHLoadGraphicObjectRecord(&object, &record);
    SetName(object.mFileName, "main");
    mModels.mGated = true;

    std::atomic<bool> secondReturned{false};
    std::thread first([&] { object.LoadMedia(); });
    // Waiting here makes sure the first thread is inside the load before the second starts;
    // otherwise either of them could become the loader.
    ASSERT_TRUE(mModels.mLoadStarted.Wait());
    std::thread second([&] {
        object.LoadMedia();
        secondReturned = true;
    });
    // A user is counted before the load has ended, so a use count of 2 shows that the second
    // thread has entered LoadMedia while the gate is still closed.
    while (object.GetUseCount() != 2)
        std::this_thread::yield();
    // Must be checked before mLoadMayEnd is set; after that the second thread may return at any
    // moment.
    EXPECT_FALSE(secondReturned.load());
    EXPECT_TRUE(object.IsLoading());
    mModels.mLoadMayEnd.Set();
    first.join();
    second.join();
    EXPECT_EQ(mModels.mLoads.size(), 1u);
    EXPECT_EQ(object.GetUseCount(), 2);
    // Both threads count as users, so the model survives the first unload and goes with the
    // second.
    object.UnloadMedia();
    EXPECT_NE(object.mMainModel, nullptr);
    object.UnloadMedia();
    EXPECT_EQ(object.mMainModel, nullptr);
}

TEST_F(VHGraphicObjectTest, PartsAreFoundByTheirNames)
{
    GEModel* main = Model("body");
    GEModel* turret = Model("turret_top");
    // This wheel lies two levels below the main model, so it is found only if the search goes down
    // through sub-models of sub-models.
    turret->AddSubModel(Model("wheel_inner", 4.0f));
    main->AddSubModel(turret);
    main->AddSubModel(Model("TURRET_big"));
    main->AddSubModel(Model("Wheel_left", 2.0f));
    main->AddSubModel(Model("ORBITAL_CW_90_ring"));
    main->AddSubModel(Model("orbital_ccw_45_x"));
    mModels.Add(main);
    VHGraphicObject object;
    const VHGraphicObjectRecord record = Record();
    VHLoadGraphicObjectRecord(&object, &record);
    SetName(object.mFileName, "body");
    ASSERT_EQ(object.LoadMedia(), 0);

    // Of the two turret names only turret_top is filed, not TURRET_big, whereas wheels and
    // orbitals are found in both spellings used here.
    ASSERT_EQ(object.mTurretParts.size(), 1u);
    EXPECT_EQ(object.mTurretParts[0]->mModel, turret);
    EXPECT_EQ(object.GetWheelCount(), 2u);
    // Half the y dimension of the part's first-frame box (1), whatever its height.
    EXPECT_FLOAT_EQ(object.mWheels[0]->mRadius, 0.5f);
    ASSERT_EQ(object.mOrbitals.size(), 2u);
    // The number in the name is an angle in degrees, and cw turns the negative way: -90 * pi / 180
    // = -1.5707963, while ccw 45 gives +0.7853982.
    EXPECT_NEAR(object.mOrbitals[0]->mSpeed, -1.5707963f, 1e-6);
    EXPECT_NEAR(object.mOrbitals[1]->mSpeed, 0.7853982f, 1e-6);
    // 99 is a marker: a lookup that finds nothing must answer keseNotFound and leave the caller's
    // index as it was.
    unsigned long index = 99;
    EXPECT_EQ(object.FindTurretPart(turret, index), keseOK);
    EXPECT_EQ(index, 0u);
    index = 99;
    EXPECT_EQ(object.FindTurretPart(main, index), keseNotFound);
    EXPECT_EQ(index, 99u);
    object.UnloadMedia();
    // The part lists refer to models of the loaded media, so they have to be emptied when the
    // media go.
    EXPECT_TRUE(object.mTurretParts.empty());
    EXPECT_EQ(object.GetWheelCount(), 0u);
}

TEST_F(VHGraphicObjectTest, TagPointsAreFiledByKindOncePerSharedModel)
{
    GEModel* main = Model("main", 3.0f,
                          {{"impact_a", GE3DPoint{1, 0, 0}},
                           {"weapon_mount_1", GE3DPoint{0, 1, 0}},
                           {"attack", GE3DPoint{0, 0, 1}}},
                          {"player color", "metal", "player color"});
    // The sub-model's box reaches z 7, above the main model's 3, so the status bar height below is
    // right only if sub-models are measured too.
    GEModel* sub = Model("gun", 7.0f);
    main->AddSubModel(sub);
    mModels.Add(main);
    GEModel* other =
        Model("other", 1.0f, {{"status bar", GE3DPoint{0, 0, 2}}, {"weapon_mount_2", GE3DPoint{}}});
    mModels.Add(other);

    VHGraphicObject object;
    const VHGraphicObjectRecord record = Record();
    VHLoadGraphicObjectRecord(&object, &record);
    SetName(object.mFileName, "main");
    SetName(object.mModelNames[2], "other");
    ASSERT_EQ(object.LoadMedia(), 0);

    for (long kind : {6L, 7L}) {
        ASSERT_NE(object.GetTagPoints(0, kind), nullptr) << kind;
        EXPECT_EQ(object.GetTagPoints(0, kind)->GetCount(), 1u)
            << kind; // once, though 13 slots share main
        // Slots that share a model also share one list, so the pointers themselves are equal, not
        // just the contents.
        EXPECT_EQ(object.GetTagPoints(1, kind), object.GetTagPoints(0, kind)) << kind;
    }
    for (long kind : {9L, 30L, 31L, 33L})
        EXPECT_EQ(object.GetTagPoints(0, kind)->GetCount(), 1u) << kind;
    EXPECT_EQ(object.GetTagPoints(2, 9)->GetCount(), 1u);
    // A kind for which the slot's model has no point answers null, not an empty list, so callers
    // have to test the pointer.
    EXPECT_EQ(object.GetTagPoints(2, 6), nullptr);
    EXPECT_EQ(object.GetTagPoints(0, 2), nullptr);
    // The slots run from 0 to 13, so 14 is the first index out of range.
    EXPECT_EQ(object.GetTagPoints(14, 6), nullptr);
    // Weapon mounts are filed for every slot, shared model or not.
    for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
        ASSERT_NE(object.mWeaponMounts[slot], nullptr) << slot;
        EXPECT_EQ(object.mWeaponMounts[slot]->GetCount(), 1u) << slot;
        // Slot 2 uses "other", which has no materials and therefore no colour group.
        EXPECT_EQ(object.mColorGroups[slot].size(), slot == 2 ? 0u : 1u) << slot;
    }
    // The group holds material indices. "player color" is at 0 and 2 with "metal" between them, so
    // the second entry is 2.
    ASSERT_EQ(object.mColorGroups[0][0]->mMaterials.size(), 2u);
    EXPECT_EQ(object.mColorGroups[0][0]->mMaterials[1], 2u);
    EXPECT_FLOAT_EQ(object.mAttackPoint.z, 1.0f);
    // Slot 2 names its status bar at z 2; the others fall back to the highest box top, 7.
    EXPECT_FLOAT_EQ(object.mStatusBarPoint.z, 7.0f);

    object.SetGroupColor(GEColor{0.25f, 0.5f, 0.75f}, 0);
    EXPECT_FLOAT_EQ(main->GetMaterialColor(0).green, 0.5f);
    EXPECT_FLOAT_EQ(main->GetMaterialColor(1).green, 1.0f); // not the player colour: white kept
    EXPECT_FLOAT_EQ(main->GetMaterialColor(2).blue, 0.75f);

    // The tag points hold references to the model besides those of the slots, so this compares
    // with the count before unloading rather than with a fixed sum.
    const long before = static_cast<long>(main->GetReferenceCount());
    object.UnloadMedia();
    EXPECT_LT(main->GetReferenceCount(), before);
    EXPECT_EQ(main->GetReferenceCount(), 1);
    EXPECT_EQ(other->GetReferenceCount(), 1);
    EXPECT_EQ(object.mWeaponMounts[0], nullptr);
    EXPECT_EQ(object.GetTagPoints(0, 6), nullptr);
}

TEST_F(VHGraphicObjectTest, SlotSoundsLoadAndUnloadWithTheObject)
{
    auto sounds = VHDbFake::File(VHDbFake::Compile("dbsounds", "label,mSampleName\na,a.wav\n"));
    ASSERT_EQ(VHSoundObject::LoadTable(sounds.get()), keseOK);
    VHGraphicObject object;
    VHGraphicObjectRecord record = Record();
    // The table has one row, so 0 is the only index that finds a sound. Slot 1 uses it twice,
    // while 5 lies beyond the table and 0xFFFFFFFF means none.
    record.mSound1Index1 = 0;
    record.mSound2Index1 = 0;
    record.mSound1Index2 = 5;
    record.mSound2Index2 = 0xFFFFFFFFu;
    // Record() leaves these at 0, which would add further users of sound 0 and spoil the use count
    // below. Slots 4 and 5 are absent because they have no sound fields.
    for (uint32_t* index : {&record.mSound1Index0, &record.mSound2Index0, &record.mSound1Index3,
                            &record.mSound2Index3})
        *index = 0xFFFFFFFFu;
    for (uint32_t* index : {&record.mSound1Index6, &record.mSound2Index6, &record.mSound1Index7,
                            &record.mSound2Index7, &record.mSound1Index8, &record.mSound2Index8,
                            &record.mSound1Index9, &record.mSound2Index9, &record.mSound1Index10,
                            &record.mSound2Index10, &record.mSound1Index11, &record.mSound2Index11,
                            &record.mSound1Index12, &record.mSound2Index12, &record.mSound1Index13,
                            &record.mSound2Index13})
        *index = 0xFFFFFFFFu;
    VHLoadGraphicObjectRecord(&object, &record);
    object.LoadMedia();
    // Both fields of slot 1 count as users of the sound object, but the object takes only one
    // reference to the sample from the manager.
    EXPECT_EQ(VHSoundObject::Get(0)->GetUseCount(), 2);
    EXPECT_EQ(mSounds.References("a.wav"), 1);
    SetName(object.mFileName, "tank");
    // The null entry stands for a row without an object, which the dump has to skip.
    gMediaTable = {nullptr, &object};
    EXPECT_EQ(Dump(), "\n\n**********Graphic Object Table*********\n\n\ttank (filename) has a "
                      "media count of 1\n");
    // The table points at a local object here, so it must be emptied before TearDown, whose
    // VHDeleteMediaTable deletes the entries.
    gMediaTable.clear();
    object.UnloadMedia();
    EXPECT_EQ(VHSoundObject::Get(0)->GetUseCount(), 0);
    EXPECT_EQ(mSounds.References("a.wav"), 0);
}

TEST_F(VHGraphicObjectTest, DestroyingAnObjectInUseReleasesEverything)
{
    GEModel* main = Model("main");
    mModels.Add(main);
    // Made with new because VHDeleteMediaTable takes over and deletes what the table holds.
    VHGraphicObject* object = new VHGraphicObject;
    const VHGraphicObjectRecord record = Record();
    VHLoadGraphicObjectRecord(object, &record);
    SetName(object->mFileName, "main");
    object->LoadMedia();
    object->LoadMedia();
    gMediaTable = {object};
    // Two users are still counted, yet destruction has to release the model completely instead of
    // undoing one load.
    VHDeleteMediaTable();
    EXPECT_EQ(main->GetReferenceCount(), 1);
    EXPECT_EQ(VHMedia::GetCount(), 0u);
}

TEST_F(VHGraphicObjectTest, RowCountBeyondTheFileIsRefused)
{
    std::vector<uint8_t> image =
        VHDbFake::Compile("dbgraphics", "records:\n- label: a\n  mMediaIndex: 1\n");
    // The image begins with its row count. It now claims 3 rows where one is stored, and the load
    // must refuse the whole table rather than keep the row that is there.
    VHDbFake::Put32(image, 0, 3);
    auto file = VHDbFake::File(image);
    EXPECT_EQ(VHGraphicObject::LoadTable(file.get()), keseBadData);
    EXPECT_EQ(VHMedia::GetCount(), 0u);
}
