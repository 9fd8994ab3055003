#pragma once
#include "monsters/RNSData.h"

// One node of an editor spline (OXT_RNS): the same record as a path-spline node (control point,
// tangent, length of the segment starting at it, that segment's cubic coefficients).
using OXT_RNSData = RNSData;
