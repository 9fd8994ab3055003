#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

// Measures the screen's aspect when it wakes and every frame, publishes it in `_Aspect` for every
// AspectTransform, and applies its own presets (which can also set `_Camera`'s orthographic size)
// whenever the aspect differs from the one it last switched to. The aspects are AspectTransform's.
class CamAspectTransform : public engine::Component {
public:
    struct Data {
        engine::Vector3 origScale = engine::Vector3::One();
        engine::Vector3 origPosition;
        engine::Vector3 origRotation;
        float ortoSize = 5.0f;
        bool changeScale = false;
        bool changePosition = false;
        bool changeRotation = false;
        bool changeOrtoSize = false;

        static void DescribeRecord(engine::RecordBuilder<Data>& b);
    };

    // The present rounded screen aspect; kept across scene loads; 0 before any measurement.
    static inline float _Aspect = 0.0f;

    // ---- designer-set ----
    engine::Handle<engine::Camera> _Camera;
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

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    void SwitchTo(float pickedAspect);
    void SwitchTo(const Data& data);
    void SaveData(Data& data) const;
    void SaveAspectData() {}
    void SetAspectData() {}
    const Data* Find(float aspect) const;

private:
    void Measure();
    std::array<const Data*, 11> Table() const;
};
