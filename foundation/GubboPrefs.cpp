/*
 * Converts records to typed XML text and back, and keeps that text in secure preference entries.
 * Saving goes from the field table through JSON values to an XML tree and then to text; loading
 * runs the same path in reverse, with JSON as the middle form both ways. Each step reports failure
 * by returning false or none and filling in the error text, which is passed up unchanged. The
 * writer and the reader share the kind names below, so a change to one side needs the same change
 * on the other. A few plain entries with fixed keys sit beside the records.
 */
#include "foundation/GubboPrefs.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "foundation/ProgressKeys.h"
#include "foundation/PlayerPrefsWrapper.h"

namespace {

// Attribute names are compared as literal text, prefix included; the reader does not resolve XML
// namespaces. Stored entries contain these strings, so changing one changes how existing entries
// are read.
constexpr const char* kTypeAttr = "xsi:type";
constexpr const char* kNilAttr = "xsi:nil";
constexpr const char* kInt = "xsd:int";
constexpr const char* kLong = "xsd:long";
constexpr const char* kDouble = "xsd:double";
constexpr const char* kBoolean = "xsd:boolean";
constexpr const char* kArray = "Array";
constexpr const char* kRecord = "Record";
constexpr const char* kItem = "Item";
// Bounds the recursion of both writer and reader, so overly deep data ends in an error instead of
// exhausting the stack.
constexpr int kMaxDepth = 64;

// Stricter than XML itself: only ASCII letters, digits, "_", "-" and "." pass, and the first
// character must be a letter or "_". So "_x1" is accepted, while "1x", "my key" and "xmlData" are
// not.
bool IsXmlName(const std::string& s) {
    if (s.empty()) return false;
    auto start = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!start(s[0])) return false;
    for (char c : s)
        if (!start(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    // Names beginning with "xml" are reserved.
    return !(s.size() >= 3 && (s[0] == 'x' || s[0] == 'X') && (s[1] == 'm' || s[1] == 'M') &&
             (s[2] == 'l' || s[2] == 'L'));
}

// to_chars writes the shortest text that reads back as the same double, whatever the locale, so
// 0.1 becomes "0.1". The special values get fixed spellings, which ReadValue matches exactly.
std::string DoubleText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d < 0 ? "-INF" : "INF";
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, ec == std::errc() ? end : buf);
}

// Adds one element for the value and calls itself for array items and record members. A failure
// can leave a half-built tree behind, so the caller must drop the document, as WriteXml does.
bool AppendValue(pugi::xml_node parent, const std::string& name, const nlohmann::json& j, int depth,
                 std::string& error) {
    if (!IsXmlName(name)) {
        error = "\"" + name + "\" cannot be an XML element name";
        return false;
    }
    if (depth > kMaxDepth) {
        error = "nested too deeply at " + name;
        return false;
    }
    pugi::xml_node el = parent.append_child(name.c_str());
    switch (j.type()) {
    case nlohmann::json::value_t::null: el.append_attribute(kNilAttr) = "true"; return true;
    case nlohmann::json::value_t::boolean:
        el.append_attribute(kTypeAttr) = kBoolean;
        el.text() = j.get<bool>() ? "true" : "false";
        return true;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: {
        // The kind follows the size of the value: 2147483647 is written as "xsd:int" and
        // 2147483648 as "xsd:long". The reader parses both the same way.
        bool isInt = j.is_number_integer() && j.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                     j.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        el.append_attribute(kTypeAttr) = isInt ? kInt : kLong;
        el.text() = j.dump().c_str();
        return true;
    }
    case nlohmann::json::value_t::number_float:
        el.append_attribute(kTypeAttr) = kDouble;
        el.text() = DoubleText(j.get<double>()).c_str();
        return true;
    case nlohmann::json::value_t::string: {
        const std::string& s = j.get_ref<const std::string&>();
        // The text is handed over as a C string, which would be cut off at the first NUL, so such
        // a text is refused instead.
        if (s.find('\0') != std::string::npos) {
            error = name + " holds a NUL character";
            return false;
        }
        // Strings carry no kind attribute. An empty one gets no text node either, and reads back
        // as "" because TextOf then finds nothing to join.
        if (!s.empty()) el.append_child(pugi::node_pcdata).set_value(s.c_str());
        return true;
    }
    case nlohmann::json::value_t::array:
        el.append_attribute(kTypeAttr) = kArray;
        for (const auto& item : j)
            if (!AppendValue(el, kItem, item, depth + 1, error)) return false;
        return true;
    case nlohmann::json::value_t::object:
        el.append_attribute(kTypeAttr) = kRecord;
        // Member keys become element names, so a single key such as "1" makes the whole record
        // fail.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!AppendValue(el, it.key(), it.value(), depth + 1, error)) return false;
        return true;
    default: error = name + " holds a value XML cannot carry"; return false;
    }
}

// Joins the text and CDATA pieces directly under the element; text inside child elements is not
// included.
std::string TextOf(pugi::xml_node el) {
    std::string out;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

// Declared ahead because ReadChildren and ReadValue call each other.
bool ReadValue(pugi::xml_node el, nlohmann::json& out, int depth, std::string& error);

// Builds an array or an object from the child elements. For an array only the order counts and the
// element names are ignored; for an object the names become the keys, so a repeated name is an
// error rather than a silent overwrite.
bool ReadChildren(pugi::xml_node el, bool asArray, nlohmann::json& out, int depth, std::string& error) {
    out = asArray ? nlohmann::json::array() : nlohmann::json::object();
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        // The parser is told to keep blank text, so text between elements shows up here and has to
        // be passed over.
        if (c.type() != pugi::node_element) continue;
        nlohmann::json v;
        if (!ReadValue(c, v, depth + 1, error)) return false;
        if (asArray) {
            out.push_back(std::move(v));
        } else {
            if (out.contains(c.name())) {
                error = std::string(el.name()) + "." + c.name() + ": appears twice";
                return false;
            }
            out[c.name()] = std::move(v);
        }
    }
    return true;
}

bool ReadValue(pugi::xml_node el, nlohmann::json& out, int depth, std::string& error) {
    if (depth > kMaxDepth) {
        error = std::string(el.name()) + ": nested too deeply";
        return false;
    }
    // The null mark is checked first and wins over any kind attribute or content.
    if (std::string_view(el.attribute(kNilAttr).as_string()) == "true") {
        out = nullptr;
        return true;
    }
    const std::string type = el.attribute(kTypeAttr).as_string();
    const std::string text = TextOf(el);
    auto bad = [&](const char* what) {
        error = std::string(el.name()) + ": \"" + text + "\" is not " + what;
        return false;
    };
    // No kind means a string. Child elements are refused here because TextOf would silently lose
    // them.
    if (type.empty()) {
        if (el.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })) {
            error = std::string(el.name()) + ": a text element holds elements";
            return false;
        }
        out = text;
        return true;
    }
    if (type == kBoolean) {
        if (text == "true" || text == "1") out = true;
        else if (text == "false" || text == "0") out = false;
        else return bad("a flag");
        return true;
    }
    if (type == kInt || type == kLong) {
        int64_t v = 0;
        // The whole text must be used up: "12" is read, but "12a" stops at the "a" and is refused,
        // as are "+12" and " 12". Values beyond 64 bits fail through the error code.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return bad("a whole number");
        out = v;
        return true;
    }
    if (type == kDouble) {
        if (text == "NaN") out = std::numeric_limits<double>::quiet_NaN();
        else if (text == "INF") out = std::numeric_limits<double>::infinity();
        else if (text == "-INF") out = -std::numeric_limits<double>::infinity();
        else {
            double v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return bad("a number");
            out = v;
        }
        return true;
    }
    if (type == kArray) return ReadChildren(el, true, out, depth, error);
    if (type == kRecord) return ReadChildren(el, false, out, depth, error);
    error = std::string(el.name()) + ": unknown kind \"" + type + "\"";
    return false;
}

} // namespace

void GubboPrefs::StoreText(const std::string& name, const std::string& text) {
    PlayerPrefsWrapper::SetStringSecure(name, text);
}

std::string GubboPrefs::LoadText(const std::string& name) { return PlayerPrefsWrapper::GetStringSecure(name, ""); }

struct GubboPrefs::NamedValue {
    std::string name;
    nlohmann::json value;
};

// Reads each field through its codec in table order, which fixes the order of the elements. The
// const_cast is there because the address lookup takes a mutable pointer; the codec's Write turns
// the field into a JSON value.
std::optional<std::string> GubboPrefs::RecordToXml(const std::string& rootName, const engine::FieldTable& table,
                                                   const void* record, std::string& error) {
    std::vector<NamedValue> fields;
    for (const engine::FieldInfo& f : table.fields())
        fields.push_back({f.name, f.codec->Write(f.address(const_cast<void*>(record)))});
    return WriteXml(rootName, fields, error);
}

// The XML is parsed completely before the record is touched, so malformed text leaves the record
// as it was.
bool GubboPrefs::RecordFromXml(const std::string& xml, const std::string& rootName, const engine::FieldTable& table,
                               void* record, std::string& error) {
    nlohmann::json fields;
    if (!ReadXml(xml, rootName, fields, error)) return false;
    return table.ReadRecord(fields, record, error);
}

std::optional<std::string> GubboPrefs::WriteXml(const std::string& rootName, const std::vector<NamedValue>& fields,
                                                std::string& error) {
    if (!IsXmlName(rootName)) {
        error = "\"" + rootName + "\" cannot be an XML element name";
        return std::nullopt;
    }
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(rootName.c_str());
    // Declares the prefixes that the kind and null attributes use, which namespace-aware XML
    // readers require.
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    // The first field that cannot be written ends the job, and the local document is discarded, so
    // no partial text gets out.
    for (const NamedValue& f : fields)
        if (!AppendValue(root, f.name, f.value, 1, error)) return std::nullopt;
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

bool GubboPrefs::ReadXml(const std::string& xml, const std::string& rootName, nlohmann::json& out, std::string& error) {
    pugi::xml_document doc;
    // Keeps texts exactly: blank-only texts and carriage returns survive.
    const unsigned flags = (pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration) & ~pugi::parse_eol;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_utf8);
    if (!parsed) {
        error = std::string("not XML (") + parsed.description() + " at offset " + std::to_string(parsed.offset) + ")";
        return false;
    }
    // Picks the root element itself, since the parse flags also keep the XML declaration as a node
    // of the document.
    pugi::xml_node root = doc.document_element();
    if (rootName != root.name()) {
        error = "the root element is \"" + std::string(root.name()) + "\", not \"" + rootName + "\"";
        return false;
    }
    return ReadChildren(root, false, out, 1, error);
}

int GubboPrefs::IsSaveGameTactical() { return PlayerPrefsWrapper::GetIntSecure(ProgressKeys::kIsSaveGameTactical, 0); }
void GubboPrefs::SetIsSaveGameTactical(int value) {
    PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kIsSaveGameTactical, value);
}
int GubboPrefs::IsSaveGameSurvival() { return PlayerPrefsWrapper::GetIntSecure(ProgressKeys::kIsSaveGameSurvival, 0); }
void GubboPrefs::SetIsSaveGameSurvival(int value) {
    PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kIsSaveGameSurvival, value);
}
// Getter and setter each spell out the key, so both must change together.
std::string GubboPrefs::OpenFientCommand() { return PlayerPrefsWrapper::GetStringSecure("OFCommand", ""); }
void GubboPrefs::SetOpenFientCommand(const std::string& value) {
    PlayerPrefsWrapper::SetStringSecure("OFCommand", value);
}
