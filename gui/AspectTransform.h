#pragma once
#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Vector3.h"
#include "foundation/Delegate.h"

// Lays an object out by hand-made presets, one per supported screen shape (the aspect: height
// divided by width, rounded to two decimals): a local position, a local scale and a world rotation,
// each applied only when its flag is set. It follows CamAspectTransform::_Aspect every frame and
// switches on any change; at start it measures the screen itself. An aspect without a preset
// applies nothing (the object keeps its place), but still counts as switched to.
//
// Aspects: 0.42 (the 21:9 desktop monitors), 0.56 (16:9), 0.62 (16:10), 0.67 (3:2), 0.75 (4:3) and
// the portrait shapes 1.33, 1.50, 1.60, 1.67, 1.71, 1.78.
class AspectTransform : public engine::Component {
public:
    struct Data {
        engine::Vector3 origScale = engine::Vector3::One();
        engine::Vector3 origPosition;
        engine::Vector3 origRotation;
        bool changeScale = false;
        bool changePosition = false;
        bool changeRotation = false;

        static void DescribeRecord(engine::RecordBuilder<Data>& b);
    };

    // ---- designer-set ----
    float current_aspect = 0.0f;
    Data Aspect_0_42;
    Data Aspect_0_56;
    Data Aspect_0_62;
    Data Aspect_0_67;
    Data Aspect_0_75;
    Data Aspect_1_33;
    Data Aspect_1_50;
    Data Aspect_1_60;
    Data Aspect_1_67;
    Data Aspect_1_71;
    Data Aspect_1_78;

    // Called with the new aspect after every switch.
    Delegate<float> EvAspectChanged;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Update() override;

    // Applies the preset of that aspect (none: nothing) and remembers the aspect.
    void SwitchTo(float pickedAspect);
    virtual void SwitchTo(const Data& data);
    // Fills the record from the object's present local position, scale and rotation.
    void SaveData(Data& data) const;
    // The position of the preset of current_aspect, or zero.
    engine::Vector3 getLocalPos() const;
    void SaveAspectData() {}
    void SetAspectData() {}

    // The preset for that aspect, compared as single-precision floats, or null.
    const Data* Find(float aspect) const;

    // Every supported aspect with its data name, in matching order.
    static const std::array<std::pair<float, const char*>, 11>& Aspects();
    // height / width as single-precision floats, rounded to two decimals (a half to the even
    // neighbour) in double precision.
    static float MeasureAspect(int width, int height);
    static float MeasureScreenAspect();

private:
    std::array<const Data*, 11> Table() const;
};
