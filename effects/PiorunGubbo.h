#pragma once
#include <vector>

#include "effects/SplineTube.h"

// A lightning bolt: once switched on (SetEnable(true)) it lays a jagged bolt from `PunktA`'s
// position to `PunktB` through `IloscZgiec` control points (3..1000), lets the inner points drift
// sideways every frame, and after a random `RandomTimeMin`..`RandomTimeMax` seconds switches
// itself and its renderer off. With `Resolution` below 2 (the default 1) each section is a flat
// two-vertex ribbon in the horizontal plane instead of a ring. At wake the object is detached
// and put at the origin with no rotation and unit scale, so that mesh coordinates are world
// coordinates. A new bolt's renderer comes on only in the frame that built its mesh, so a stale
// bolt is never shown.
class PiorunGubbo : public SplineTube {
public:
    static constexpr int kMinControlPoints = 3;
    static constexpr int kMaxControlPoints = 1000;
    // Per-frame drift factor of the inner control points.
    static constexpr float kDriftPerFrame = 0.03f;

    // ---- designer-set ----
    engine::Vector3 PunktB;
    float RandomTimeMin = 0.2f;
    float RandomTimeMax = 0.6f;
    float RandomMoveSpeed = 1.0f;

    // ---- run time ----
    float spine_step = 0.0f;
    std::vector<engine::Vector3> bujaki;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    // Hands the mesh over, makes the spine's nodes and switches off.
    void Start() override;
    void Update() override;

    // Whether the component runs.
    bool Enable() const { return enabled(); }
    // true: switches on, lays a new bolt and draws its duration; false: switches the component
    // and its renderer off.
    void SetEnable(bool bEnable);
    // Lays out the control points evenly from PunktA to PunktB and draws new drift directions.
    void Losuj();

protected:
    bool UsesRibbon() const override { return true; }
};
