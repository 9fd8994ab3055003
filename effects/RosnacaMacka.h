#pragma once
#include <array>

#include "effects/SplineTube.h"

// A growing tentacle: a tube between two moving objects, `PunktA` and `PunktB`, through four
// control points evenly between them (the third one offset by a fixed random amount drawn at
// wake, within 0.5), covering the fraction `Grow` (0..1, set in the editor or by an animation) of
// the spine. The whole `Radius` profile is always shown, squeezed onto the covered part. Rebuilt
// every frame while enabled, texture coordinates included. The mesh's coordinates are world
// coordinates, so the object is expected at the origin with no rotation and unit scale.
class RosnacaMacka : public SplineTube {
public:
    static constexpr int kControlPoints = 4;
    static constexpr int kDefaultResolution = 7;
    static constexpr float kRandsRadius = 0.5f;

    RosnacaMacka() { Resolution = kDefaultResolution; }

    // ---- designer-set ----
    engine::Handle<engine::Transform> PunktB;
    float Grow = 0.0f;

    // ---- run time ----
    std::array<engine::Vector3, kControlPoints> Rands{};

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    // Hands the mesh over, makes the spine's four nodes and lays the control points.
    void Start() override;
    void Update() override;
    // Lays the control points from the two objects' current positions.
    void Losuj();

protected:
    float SpineScale() const override { return Grow; }
    bool RadiusFollowsSpine() const override { return false; }
    bool KeepsUpdatingUV() const override { return true; }
};
