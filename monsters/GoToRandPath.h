#pragma once
#include "monsters/RandPathSet.h"

// On a path object whose end forks: a monster reaching the end of this path walks on along one of
// the further paths, chosen at random. The crasher power-up also picks its path with it.
class GoToRandPath : public RandPathSet {
public:
    static void Describe(engine::TypeBuilder& b) { RandPathSet::Describe(b); }
};
