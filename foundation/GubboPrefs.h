#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "foundation/TypeNames.h"

// Stores a whole record (a type that declares its fields with DescribeRecord) as its XML text in
// one secure entry (PlayerPrefsWrapper), "" standing for none.
//
// The XML: a root element named after the record's type with one child element per field, named
// after it, in declaration order (the fields of nested records follow their names' order). Texts
// are element text (UTF-8); other values carry their kind in an xsi:type attribute ("xsd:int",
// "xsd:long", "xsd:double", "xsd:boolean", "Array" whose items are "Item" elements, "Record"), and a
// null value is xsi:nil="true".
class GubboPrefs {
public:
    GubboPrefs() = delete;

    // Stores the record's XML text as the secure text under the name; "" when `value` is null.
    // False, with the reason logged and nothing stored, when the record cannot be written as XML.
    template <engine::DescribedRecord R>
    static bool SaveObject(const std::string& name, const R* value) {
        if (!value) {
            StoreText(name, "");
            return true;
        }
        std::string error;
        std::optional<std::string> xml = ToXml(*value, error);
        if (!xml) {
            engine::Log::Error("GubboPrefs: cannot store the record \"" + name + "\": " + error);
            return false;
        }
        StoreText(name, *xml);
        return true;
    }

    // The record stored under the name; none when the entry is absent or "". A text that does not
    // read back as a record of the type is logged as an error naming the key and gives none; the
    // stored entry is left as it is.
    template <engine::DescribedRecord R>
    static std::optional<R> LoadObject(const std::string& name) {
        const std::string text = LoadText(name);
        if (text.empty()) return std::nullopt;
        std::string error;
        std::optional<R> record = FromXml<R>(text, error);
        if (!record) engine::Log::Error("GubboPrefs: the record \"" + name + "\" cannot be read: " + error);
        return record;
    }

    // The XML text of a record; none (and the reason) when a field cannot be written.
    template <engine::DescribedRecord R>
    static std::optional<std::string> ToXml(const R& value, std::string& error) {
        return RecordToXml(TypeNames::Short<R>(), engine::RecordBuilder<R>::Table(), &value, error);
    }

    // A record read back from its XML text, starting from the record's defaults; none (and the
    // reason) when the text is not such a record.
    template <engine::DescribedRecord R>
    static std::optional<R> FromXml(const std::string& xml, std::string& error) {
        R record{};
        if (!RecordFromXml(xml, TypeNames::Short<R>(), engine::RecordBuilder<R>::Table(), &record, error))
            return std::nullopt;
        return record;
    }

    // The mid-stage snapshot flags and the service command text, over fixed secure keys.
    static int IsSaveGameTactical(); // "IsSaveGame0", default 0
    static void SetIsSaveGameTactical(int value);
    static int IsSaveGameSurvival(); // "IsSaveGame1", default 0
    static void SetIsSaveGameSurvival(int value);
    static std::string OpenFientCommand(); // "OFCommand", default ""
    static void SetOpenFientCommand(const std::string& value);

private:
    struct NamedValue; // a field's name and value
    static std::optional<std::string> RecordToXml(const std::string& rootName, const engine::FieldTable& table,
                                                  const void* record, std::string& error);
    static bool RecordFromXml(const std::string& xml, const std::string& rootName, const engine::FieldTable& table,
                              void* record, std::string& error);
    static void StoreText(const std::string& name, const std::string& text);
    static std::string LoadText(const std::string& name);
    static std::optional<std::string> WriteXml(const std::string& rootName, const std::vector<NamedValue>& fields,
                                               std::string& error);
    // Fills `out` with a JSON object of the root's fields.
    static bool ReadXml(const std::string& xml, const std::string& rootName, nlohmann::json& out, std::string& error);
};
