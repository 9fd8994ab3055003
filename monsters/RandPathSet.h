#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class Monster;
class RNS;

// The common part of the path-fork components (GoToRandPath, ReturnToRandPath): a path object's
// set of further paths, `PathsOut`, each an object carrying a path spline.
class RandPathSet : public engine::Component {
public:
    // ---- designer-set ----
    std::vector<engine::Handle<engine::GameObject>> PathsOut;

    static void Describe(engine::TypeBuilder& b);

    // The spline of an entry chosen uniformly at random (found on the entry's object or, failing
    // that, its first descendant that has one); none for an empty set or an entry without a
    // spline, which is logged.
    RNS* RandPath() const;
    // Moves the monster to the start of a randomly chosen further path (its path position 0, its
    // position the path's first point). An empty set does nothing; an entry without a spline is
    // logged and leaves the monster on its path.
    void onMonsterReachEndPath(Monster* monster) const;

    // The spline on the object or its first descendant that has one; null for none.
    static RNS* FindSpline(engine::GameObject* go);

private:
    engine::GameObject* RandEntry() const;
    void ReportNoSpline(const engine::GameObject* entry) const;
};
