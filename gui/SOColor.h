#pragma once
#include <memory>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/math/Color.h"

// A shared colour preset: one named colour that several texts and pictures take, so a palette
// change is one file. As a designer field it is named: content/colors/NAME.json holds
// {"_Color": [r, g, b, a], "_Description": "..."}.
class SOColor {
public:
    engine::Color _Color = engine::Color::White();
    std::string _Description;

    static void DescribeRecord(engine::RecordBuilder<SOColor>& b) {
        b.Field("_Color", &SOColor::_Color);
        b.Field("_Description", &SOColor::_Description);
    }

    // The preset of that name, read once and shared; null with `error` naming the file and key for
    // a missing or bad file.
    static std::shared_ptr<SOColor> LoadAsset(const std::string& name, std::string& error);
    const std::string& AssetName() const { return m_strName; }
    static void ClearCache();

private:
    std::string m_strName;
};
