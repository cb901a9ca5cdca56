// One of the generated data root's models (its ".cem" bytes from the root's generator, loaded
// headless as the program loads them) shown by a player's upgrade of a class for the length of a
// test: every animation shows it, and its tag points are collected as the media loading collects
// them. The upgrade's graphic is put back at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FSMemoryFile.h"
#include "GEModel.h"
#include "VHDemoModels.h"
#include "VHGraphicObject.h"
#include "VHTagPoint.h"
#include "VHUnitClassUpgrade.h"

class VHTestModelGraphic
{
public:
    // With a scale the upgrade also shows the model at that scale until the end (units made
    // afterwards take it).
    VHTestModelGraphic(VHUnitClassUpgrade* upgrade, const std::string& file, float scale = 0.0f)
        : mUpgrade(upgrade), mModel(Load(file)), mSavedScale(upgrade->mScale)
    {
        if (scale > 0.0f)
            mUpgrade->mScale = scale;
        mSaved = mUpgrade->mGraphic;
        mUpgrade->mGraphic = &mObject;
        if (mModel == nullptr)
            return;
        mObject.mMainModel = mModel;
        const GETransformation identity;
        for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
            mObject.mModels[slot] = mModel;
            mObject.CollectTagPoints(slot, mModel, identity);
        }
    }
    ~VHTestModelGraphic()
    {
        mUpgrade->mGraphic = mSaved;
        mUpgrade->mScale = mSavedScale;
        for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
            delete mObject.mWeaponMounts[slot];
            mObject.mWeaponMounts[slot] = nullptr;
            mObject.mModels[slot] = nullptr;
        }
        for (auto& byKind : mObject.mTagPoints) {
            for (auto& byModel : *byKind.second)
                delete byModel.second;
            delete byKind.second;
        }
        mObject.mTagPoints.clear();
        mObject.mMainModel = nullptr;
        if (mModel != nullptr)
            mModel->Dereference();
    }
    VHTestModelGraphic(const VHTestModelGraphic&) = delete;
    VHTestModelGraphic& operator=(const VHTestModelGraphic&) = delete;

    // The root's model of that file name, loaded; null (and a test failure) when there is none.
    static GEModel* Load(const std::string& file)
    {
        for (const auto& [name, bytes] : VHDemoRoot::DemoModels()) {
            if (name != file)
                continue;
            unsigned char* const buffer = new unsigned char[bytes.size()];
            std::memcpy(buffer, bytes.data(), bytes.size());
            FSMemoryFile memory(buffer, static_cast<unsigned long>(bytes.size()), 1000, true);
            GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
            GEModel::SharedFrameMap none;
            if (model->Load(memory, none, true) == keseOK)
                return model;
            model->Dereference();
            ADD_FAILURE() << file << " does not load";
            return nullptr;
        }
        ADD_FAILURE() << "the data root has no model " << file;
        return nullptr;
    }

    VHUnitClassUpgrade* mUpgrade;
    GEModel* mModel;
    float mSavedScale;
    VHGraphicObject* mSaved = nullptr;
    VHGraphicObject mObject;
};
