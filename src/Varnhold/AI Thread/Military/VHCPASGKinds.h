// The attack subgroup kinds. The least form
// collects the enemy units inside the scan rectangle and asks the path service for a plain route
// with the subgroup's movement mask. The land kind (and the helicopter kind derived from it) has
// its own routes, filter and state machine (VHCPASGLand.h), and so have the fleets
// and the sea transports (VHCPASGSea.h, VHCPASGSeaTransport.h).
#pragma once

#include "VHCPASGAir.h"
#include "VHCPASGAirTransport.h"
#include "VHCPASGHelicopter.h"
#include "VHCPASGLand.h"
#include "VHCPASGLeastKind.h"
#include "VHCPASGSea.h"
#include "VHCPASGSeaTransport.h"
