// A model of the Dawn checks loaded from the bytes of a model file of the data root's generator,
// without a model manager.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FSMemoryFile.h"
#include "GEModel.h"

inline GEModel* DX7LoadModel(const std::string& bytes)
{
    unsigned char* const buffer = new unsigned char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), buffer);
    FSMemoryFile file(buffer, static_cast<unsigned long>(bytes.size()), 1000, true);
    GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
    GEModel::SharedFrameMap none;
    EXPECT_EQ(model->Load(file, none, true), keseOK);
    return model;
}
