#pragma once
#include "monsters/RandPathSet.h"

// On a path object whose start forks backwards: the crasher power-up, driving a path backwards,
// carries on along one of these further paths, chosen at random.
class ReturnToRandPath : public RandPathSet {
public:
    static void Describe(engine::TypeBuilder& b) { RandPathSet::Describe(b); }
};
