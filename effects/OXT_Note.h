#pragma once
#include <string>

#include "effects/OXT_Enums.h"
#include "engine/core/Component.h"

// A designer's note on an object. It has no behaviour.
class OXT_Note : public engine::Component {
public:
    std::string _Text;
    OXT_Enums::ENoteType _Type = OXT_Enums::ENoteType::NONE;

    static void Describe(engine::TypeBuilder& b) {
        b.Field("_Text", &OXT_Note::_Text);
        b.Field("_Type", &OXT_Note::_Type);
    }
};
