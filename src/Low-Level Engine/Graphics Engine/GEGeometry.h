// All geometry value types of the graphics engine in one include.
#pragma once

#include "GE2DPoint.h"
#include "GE3DLine.h"
#include "GE3DPlane.h"
#include "GE3DPoint.h"
#include "GEBoundingBox.h"
#include "GEColor.h"
#include "GEOrientation.h"
#include "GEQuaternion.h"
#include "GERectangle.h"
#include "GETextureCoordinate.h"
#include "GETransformation.h"
#include "GEVector.h"
