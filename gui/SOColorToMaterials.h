#pragma once
#include <memory>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/render/Material.h"
#include "gui/SOColor.h"

// A data record that links a colour preset with the materials painted in it (a palette note for
// the artists; the game reads nothing of it).
struct SOColorToMaterials {
    std::shared_ptr<SOColor> _Color;
    std::vector<std::shared_ptr<engine::Material>> _ConnectedMaterials;

    static void DescribeRecord(engine::RecordBuilder<SOColorToMaterials>& b) {
        b.Field("_Color", &SOColorToMaterials::_Color);
        b.Field("_ConnectedMaterials", &SOColorToMaterials::_ConnectedMaterials);
    }
};
