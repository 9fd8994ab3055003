#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DataFile.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/JsonDocument.h"

using namespace engine;
using nlohmann::json;

namespace {

enum class EPlain { A = 0, B = 1, C = 2 };

enum class ENamed { FIRST = 0, SECOND = 1, FIFTH = 5 };
ENGINE_ENUM_NAMES(inline, ENamed, FIRST, SECOND, FIFTH)

// A class's own enumeration, unscoped, as the game's components declare theirs.
struct Holder {
    enum EKind { KIND_A = 2, KIND_B = 7 };
    ENGINE_ENUM_NAMES(friend, EKind, KIND_A, KIND_B)
};

// Reads `text` (JSON) into a member that holds `before`; the member after, or the error. The text
// is read both from nlohmann's document and from a JsonDocument, which must come to the same.
template <class T>
std::pair<T, std::string> ReadInto(const char* text, T before) {
    T member = before;
    std::string error;
    if (!CodecFor<T>().Read(json::parse(text), &member, nullptr, error)) error = error.empty() ? "?" : error;
    T fromDocument = before;
    std::string documentError;
    JsonDocument doc;
    EXPECT_TRUE(DataFile::ParseJson(text, doc, documentError)) << documentError;
    if (!CodecFor<T>().Read(doc.root(), &fromDocument, nullptr, documentError))
        documentError = documentError.empty() ? "?" : documentError;
    EXPECT_EQ(fromDocument, member) << "read from a JsonDocument";
    EXPECT_EQ(documentError, error) << "read from a JsonDocument";
    return {member, error};
}

} // namespace

// Whole numbers are range-checked before they are stored: a value the member cannot hold is an
// error and leaves the member as it was (no wrap, no undefined float-to-int cast).
TEST(FieldCodec, WholeNumbersOutsideTheirTypeAreRefusedAndKeepTheValue) {
    struct Row {
        const char* text;
        int expect;
        const char* error; // a part of the message, or "" for success
    };
    const Row rows[] = {
        {"7", 7, ""},
        {"-2147483648", -2147483647 - 1, ""},
        {"3.0", 3, ""},
        {"2147483648", 42, "out of range"},
        {"-2147483649", 42, "out of range"},
        {"4294967306", 42, "out of range"},
        {"18446744073709551615", 42, "out of range"},
        {"1e300", 42, "out of range"},
        {"-1e300", 42, "out of range"},
        {"3.5", 42, "whole number"},
        {"\"7\"", 42, "whole number"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        auto [value, error] = ReadInto<int>(r.text, 42);
        EXPECT_EQ(value, r.expect);
        if (*r.error) EXPECT_NE(error.find(r.error), std::string::npos) << error;
        else EXPECT_EQ(error, "");
    }
    EXPECT_EQ(ReadInto<uint8_t>("255", 1).first, 255);
    EXPECT_NE(ReadInto<uint8_t>("256", 1).second, "");
    EXPECT_NE(ReadInto<uint8_t>("-1", 1).second, "");
    EXPECT_EQ(ReadInto<int64_t>("-9223372036854775808", 1).first, INT64_MIN);
    EXPECT_NE(ReadInto<int64_t>("9223372036854775808", 1).second, "");
    EXPECT_EQ(ReadInto<uint64_t>("18446744073709551615", 1).first, UINT64_MAX);
}

TEST(FieldCodec, FloatsBeyondTheFloatRangeAreRefused) {
    EXPECT_FLOAT_EQ(ReadInto<float>("2.5", 1.0f).first, 2.5f);
    auto [value, error] = ReadInto<float>("1e300", 1.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_NE(error.find("out of range"), std::string::npos);
    EXPECT_DOUBLE_EQ(ReadInto<double>("1e300", 1.0).first, 1e300);
}

// An enumeration with a name table takes its names (and only its values as numbers); one
// without takes numbers that fit its type.
TEST(FieldCodec, EnumerationsTakeTheirNamesOrNumbers) {
    EXPECT_EQ(ReadInto<ENamed>("\"FIFTH\"", ENamed::FIRST).first, ENamed::FIFTH);
    EXPECT_EQ(ReadInto<ENamed>("1", ENamed::FIRST).first, ENamed::SECOND);
    auto [unknown, error] = ReadInto<ENamed>("\"SIXTH\"", ENamed::SECOND);
    EXPECT_EQ(unknown, ENamed::SECOND);
    EXPECT_NE(error.find("'SIXTH' is not one of FIRST SECOND FIFTH"), std::string::npos) << error;
    EXPECT_NE(ReadInto<ENamed>("3", ENamed::FIRST).second, "");
    EXPECT_EQ(ReadInto<Holder::EKind>("\"KIND_B\"", Holder::KIND_A).first, Holder::KIND_B);
    EXPECT_EQ(ReadInto<Holder::EKind>("2", Holder::KIND_B).first, Holder::KIND_A);
    EXPECT_NE(ReadInto<Holder::EKind>("\"KIND_C\"", Holder::KIND_A).second, "");
    EXPECT_EQ(ReadInto<EPlain>("2", EPlain::A).first, EPlain::C);
    EXPECT_NE(ReadInto<EPlain>("\"C\"", EPlain::A).second, "");
    EXPECT_NE(ReadInto<EPlain>("4294967296", EPlain::A).second, "");
}

// std::vector<bool> packs its elements, so it has a codec of its own.
TEST(FieldCodec, ListsOfBoolsReadAndWrite) {
    EXPECT_EQ(ReadInto<std::vector<bool>>("[true, false, 1]", {}).first, (std::vector<bool>{true, false, true}));
    auto [kept, error] = ReadInto<std::vector<bool>>("[true, \"no\"]", {false});
    EXPECT_EQ(kept, std::vector<bool>{false});
    EXPECT_NE(error.find("[1]"), std::string::npos) << error;
    const std::vector<bool> v{false, true};
    EXPECT_EQ(CodecFor<std::vector<bool>>().Write(&v), json::parse("[false, true]"));
}

// A table finds each field by name whatever order they were declared in, keeps declaration order
// for walking them, and a name declared again replaces the first in its place.
TEST(FieldTable, FindsEveryFieldByNameAndARedeclaredOneReplacesTheFirst) {
    struct Owner {
        float a = 0, b = 0, c = 0;
    };
    const auto field = [](const char* name, float Owner::*member) {
        FieldInfo f;
        f.name = name;
        f.codec = &CodecFor<float>();
        f.address = [member](void* owner) -> void* { return &(static_cast<Owner*>(owner)->*member); };
        return f;
    };
    FieldTable table;
    for (const char* name : {"zeta", "alpha", "mid", "alphabet", "Zed", "m"}) table.Add(field(name, &Owner::a));
    table.Add(field("mid", &Owner::b)); // declared again: the new member, the old place
    std::vector<std::string> order;
    for (const FieldInfo& f : table.fields()) order.push_back(f.name);
    EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha", "mid", "alphabet", "Zed", "m"}));
    for (const std::string& name : order) {
        const FieldInfo* f = table.Find(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->name, name);
    }
    for (const char* missing : {"", "a", "alph", "mi", "zz", "zeta2"})
        EXPECT_EQ(table.Find(missing), nullptr) << missing;
    // A large table (searched through its index) finds the same way, the re-declared one included.
    FieldTable large;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back((i % 3 ? "f" : "long_field_") + std::to_string((i * 17) % 40));
    for (const std::string& name : names) large.Add(field(name.c_str(), &Owner::a));
    large.Add(field(names[5].c_str(), &Owner::c));
    ASSERT_EQ(large.fields().size(), names.size());
    EXPECT_EQ(large.fields()[5].name, names[5]);
    for (const std::string& name : names) EXPECT_NE(large.Find(name), nullptr) << name;
    for (const char* missing : {"f", "f40", "long_field_", "g1"}) EXPECT_EQ(large.Find(missing), nullptr) << missing;
    Owner redeclared;
    EXPECT_EQ(large.Find(names[5])->address(&redeclared), &redeclared.c);
    Owner o;
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(DataFile::ParseJson(R"({"mid": 2, "zeta": 3})", doc, error));
    table.Read(doc.root(), &o, nullptr, [&](const std::string& k, const std::string& m) { error += k + ": " + m; });
    EXPECT_EQ(error, "");
    EXPECT_EQ(o.a, 3.0f);
    EXPECT_EQ(o.b, 2.0f);
}
