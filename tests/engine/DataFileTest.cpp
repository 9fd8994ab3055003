/*
 * Checks that DataFile reads JSON exactly as nlohmann's parser does, refuses bad text with a
 * useful message, and reads files within set limits. ParseJson has two targets, an nlohmann value
 * and a JsonDocument, and the tests give both the same text; the two SameJson overloads then
 * compare each result with nlohmann's own, strictly by type. Refusals are checked for leaving the
 * caller's value as it was. Tests on real files use the DataFileTest fixture, which gives each
 * test a temporary folder of its own.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DataFile.h"
#include "engine/core/JsonDocument.h"

using engine::DataFile;
using engine::JsonDocument;
using engine::JsonValue;

namespace {

namespace fs = std::filesystem;

// Nested("[", "]", 2, "0") gives "[[0]]". It loops instead of recursing, so a depth of 200000
// costs no stack here.
std::string Nested(const std::string& open, const std::string& close, int depth, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

class DataFileTest : public ::testing::Test {
protected:
    DataFileTest() {
        // mkdtemp writes the chosen name over the X characters, so it needs a string it can
        // change, and the result is read back from the same string.
        std::string pattern = (fs::temp_directory_path() / "gemring-datafile-XXXXXX").string();
        // The fatal ASSERT macros return from the function and don't compile in a constructor,
        // hence ADD_FAILURE.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        m_dir = pattern;
    }
    ~DataFileTest() override {
        // With an error code remove_all reports trouble without a filesystem exception, which must
        // not escape a destructor.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

} // namespace

// What the parser refuses, and where it says the fault is.
TEST(DataFileJson, RefusesWhatTheGameCannotHoldAndSaysWhere) {
    struct Case {
        const char* name;
        std::string text;
        const char* expect; // in the error
    };
    // Positions point to where the parser stopped: in the first case the second line is a space
    // and 1e999, so column 6 is the number's last character. 129 objects are one more than the
    // limit, while 200000 arrays would overflow the stack of a parser that recursed without a
    // limit.
    const Case cases[] = {
        {"number too large for a double", "{\"a\": [1,\n 1e999]}", "number out of range at line 2, column 6: '1e999'"},
        {"negative number too large", "{\"a\": -1e400}", "number out of range"},
        {"arrays nested without end", Nested("[", "]", 200000, "0"), "nested deeper than 128 levels at '[0][0]"},
        {"objects nested too deep", Nested("{\"k\":", "}", 129, "1"), "nested deeper than 128 levels at 'k.k"},
        {"a key twice", "{\"objects\": [{\"name\": \"a\", \"layer\": 1, \"name\": \"b\"}]}",
         "duplicate key 'objects[0].name'"},
        {"text that is not UTF-8", "{\n  \"a\": \"\xff\"\n}", "line 2, column"},
        {"not JSON", "{nope", "malformed JSON: parse error at line 1, column 3"},
        {"nothing", "", "malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value that none of the texts contain, so any write to it before the refusal shows.
        nlohmann::json out = 7;
        std::string error;
        EXPECT_FALSE(DataFile::ParseJson(c.text, out, error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        EXPECT_EQ(out, 7) << "the caller's value is left as it was";
        JsonDocument doc;
        // `error` still holds the first refusal and is compared with docError below, so this
        // successful parse must leave it unchanged.
        ASSERT_TRUE(DataFile::ParseJson("[7]", doc, error));
        std::string docError;
        EXPECT_FALSE(DataFile::ParseJson(c.text, doc, docError));
        EXPECT_EQ(docError, error) << "the same error reading into a document";
        EXPECT_EQ(doc.root()[0].get<int>(), 7) << "the caller's document is left as it was";
    }
}

TEST(DataFileJson, ReadsWhatTheGameWrites) {
    nlohmann::json out;
    std::string error;
    const std::string text =
        "{\"format\": 1, \"objects\": [{\"name\": \"A\", \"position\": [1.5, -2, 3e10],"
        " \"children\": [{\"name\": \"A\"}]}], \"big\": 18446744073709551615, \"n\": null}";
    ASSERT_TRUE(DataFile::ParseJson(text, out, error)) << error;
    EXPECT_EQ(out, nlohmann::json::parse(text));
    // Exactly the limit is fine.
    EXPECT_TRUE(DataFile::ParseJson(Nested("[", "]", DataFile::kMaxJsonDepth, ""), out, error)) << error;
}

namespace {
// The same document, value for value and type for type (nlohmann's == takes 1 and 1u as equal).
::testing::AssertionResult SameJson(const nlohmann::json& a, const nlohmann::json& b, const std::string& at = "") {
    // Types are compared first, as 1 and 1u would otherwise pass. Equal sizes let the loops below
    // walk both sides in step without running past the end of b.
    if (a.type() != b.type() || a.size() != b.size())
        return ::testing::AssertionFailure() << "at '" << at << "': " << a.dump() << " vs " << b.dump();
    if (a.is_object()) {
        // nlohmann keeps an object's keys sorted, so equal objects give their keys in the same
        // order.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return ::testing::AssertionFailure() << "at '" << at << "': keys differ";
            // The path grows on the way down, for example ".objects[0].name", so a failure deep in
            // a document says where it is.
            if (auto r = SameJson(*ia, *ib, at + "." + ia.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = SameJson(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    // -0.0 == 0.0 holds, so a lost minus sign would slip through the comparison below.
    if (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>()))
        return ::testing::AssertionFailure() << "at '" << at << "': signs differ";
    return a == b ? ::testing::AssertionSuccess()
                  : ::testing::AssertionFailure() << "at '" << at << "': " << a.dump() << " vs " << b.dump();
}
// A JsonDocument's value and nlohmann's, the same value for value, type for type and key for key.
::testing::AssertionResult SameJson(const JsonValue& a, const nlohmann::json& b, const std::string& at = "") {
    auto fail = [&] { return ::testing::AssertionFailure() << "at '" << at << "': " << b.dump(); };
    // With sizes equal, the loops over b's elements stay within a as well.
    if (a.size() != b.size()) return fail() << " (size)";
    switch (b.type()) {
    case nlohmann::json::value_t::null: return a.is_null() ? ::testing::AssertionSuccess() : fail();
    case nlohmann::json::value_t::boolean:
        return a.is_boolean() && a.get<bool>() == b.get<bool>() ? ::testing::AssertionSuccess() : fail();
    case nlohmann::json::value_t::number_integer:
        // nlohmann reads an integer with a minus sign as signed and one without as unsigned, so 5
        // goes to the next case and -5 comes here. Each must have the matching kind in the
        // document.
        return a.kind() == JsonValue::Kind::Integer && a.get<std::int64_t>() == b.get<std::int64_t>()
                   ? ::testing::AssertionSuccess()
                   : fail();
    case nlohmann::json::value_t::number_unsigned:
        return a.is_number_unsigned() && a.get<std::uint64_t>() == b.get<std::uint64_t>()
                   ? ::testing::AssertionSuccess()
                   : fail();
    case nlohmann::json::value_t::number_float: {
        const double x = a.get<double>(), y = b.get<double>();
        return a.is_number_float() && x == y && std::signbit(x) == std::signbit(y) ? ::testing::AssertionSuccess()
                                                                                   : fail();
    }
    case nlohmann::json::value_t::string:
        return a.is_string() && a.text() == b.get_ref<const std::string&>() ? ::testing::AssertionSuccess() : fail();
    case nlohmann::json::value_t::array: {
        if (!a.is_array()) return fail();
        for (size_t i = 0; i < b.size(); ++i)
            if (auto r = SameJson(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    case nlohmann::json::value_t::object: {
        if (!a.is_object()) return fail();
        // Both sides are walked together, so a document has to give its keys in nlohmann's sorted
        // order, whatever order the text had.
        auto ia = a.begin();
        for (auto ib = b.begin(); ib != b.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return fail() << " (keys differ or are in another order)";
            // Comparing addresses proves that lookup by name reaches the very element the walk is
            // on, not just one with an equal value.
            if (!a.contains(ib.key()) || &a[ib.key()] != &*ia) return fail() << " (key not found by name)";
            if (auto r = SameJson(*ia, *ib, at + "." + ib.key()); !r) return r;
        }
        // Without this, a contains that said yes to any name would pass.
        return a.contains("no such key") ? fail() : ::testing::AssertionSuccess();
    }
    default: return fail();
    }
}

} // namespace

// Every document reads to what nlohmann's own parser makes of it, number types included, also
// at the edges of the number types, in every escape and in multi-byte text.
TEST(DataFileJson, ReadsEveryDocumentAsTheJsonLibraryDoes) {
    // Several numbers sit just past an edge: 18446744073709551616 is one more than 64 unsigned
    // bits hold and -9223372036854775809 one less than 64 signed bits hold, so both become
    // floating point. 9007199254740993.0 is 2^53 + 1, which a double can't hold and must round.
    // 1e-400 is too small for a double but is still read, unlike 1e999, which is refused as too
    // large.
    const std::string texts[] = {
        "0",
        "-0",
        "-0.0",
        "1.5E-3",
        "2e+2",
        "3E2",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "1e-400",
        "5e-324",
        "123456789012345678901234567890",
        "0.1",
        "9007199254740993.0",
        "900719925474099.9",
        "1.5e22",
        "1.5e23",
        "-1.5e-22",
        "4.9e-324",
        "123456789012345678e-5",
        "-0.000001",
        "7e-10",
        "[-28.0, 20.0, 0.15, 1E+2]",
        "1.7976931348623157e308",
        "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"",
        "\"\\u00e9\\ud83d\\ude00\"",
        "\"z\xc3\xb3\xc5\x82w \xe2\x82\xac \xf0\x9f\x98\x80 \xed\x9f\xbf \xee\x80\x80 \xf4\x8f\xbf\xbf\x7f\"",
        "\xef\xbb\xbf{\"bom\": 1}",
        " \t\r\n[ true , false , null , [ ] , { } ] \n",
        "{\"\": \"\", \"b\": {\"a\": [1]}}",
        "{\"a\": 1, \"A\": 2, \"a b\": 3, \"long key that is not short\": \"and a text that is not short either\"}",
        "{\"z\": {\"\xc3\xa9\": 1, \"e\": [{}, []], \"ab\": 2, \"a\": 3}, \"\\u0041\": 4, \"y\": -1, \"x\": 2.5}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        nlohmann::json out;
        std::string error;
        ASSERT_TRUE(DataFile::ParseJson(text, out, error)) << error;
        EXPECT_TRUE(SameJson(out, nlohmann::json::parse(text)));
        JsonDocument doc;
        ASSERT_TRUE(DataFile::ParseJson(text, doc, error)) << error;
        EXPECT_TRUE(SameJson(doc.root(), nlohmann::json::parse(text)));
    }
}

// A document's values stay where they are when the document moves, and an object finds each of its
// keys whatever order the text gave them in.
TEST(DataFileJson, ADocumentKeepsItsValuesWhenItMoves) {
    std::string text = "{";
    // The keys go in from k99 down to k0, so the text order differs from the sorted one. Each key
    // holds a list with its own number: "k7" is [7].
    for (int i = 99; i >= 0; --i) text += "\"k" + std::to_string(i) + "\": [" + std::to_string(i) + "],";
    // Turns the comma after the last member into the closing brace, as JSON allows no trailing
    // comma.
    text.back() = '}';
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(DataFile::ParseJson(text, doc, error)) << error;
    // Taken before the move; the same address afterwards shows that the storage was handed over
    // and not copied.
    const JsonValue* seven = &doc.root()["k7"];
    JsonDocument moved = std::move(doc);
    EXPECT_EQ(&moved.root()["k7"], seven);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(moved.root()["k" + std::to_string(i)][0].get<int>(), i);
    // A missing key, a name asked of a list and an index past the end each give a null value. k7
    // has one element, so index 1 is the first one past it.
    EXPECT_TRUE(moved.root()["k100"].is_null());
    EXPECT_TRUE(moved.root()["k7"]["not an object"].is_null());
    EXPECT_TRUE(moved.root()["k7"][1].is_null());
    // items() walks the keys in nlohmann's (sorted) order, with their values.
    std::vector<std::string> keys;
    for (const auto& [key, value] : moved.root().items()) {
        // Dropping the leading "k" gives the number the list must hold, so a key paired with
        // another key's value shows.
        EXPECT_EQ(value[0].get<int>(), std::stoi(key.substr(1)));
        keys.push_back(key);
    }
    EXPECT_EQ(keys.size(), 100u);
    // The order is that of text, not of numbers: "k10" comes before "k2".
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    const auto listMembers = moved.root()["k7"].items();
    EXPECT_FALSE(listMembers.begin() != listMembers.end()) << "a list has no members";
}

// Documents that share an arena each keep their values, also after a failed read into one of them.
TEST(DataFileJson, DocumentsSharingAnArenaKeepTheirValues) {
    // Declared before the documents, so it is destroyed after them.
    engine::JsonArena arena;
    std::vector<JsonDocument> docs;
    std::string error;
    for (int i = 0; i < 50; ++i) {
        JsonDocument doc(arena);
        ASSERT_TRUE(DataFile::ParseJson(
            "{\"n\": " + std::to_string(i) + ", \"name\": \"document number " + std::to_string(i) + "\"}", doc, error))
            << error;
        // The document moves into the vector, whose growth relocates the ones before it, so values
        // must survive this too.
        docs.push_back(std::move(doc));
    }
    // The fault comes at the second "n", after 99 has been read. docs[7] must still say 7, and the
    // loop below also checks the other documents in the arena.
    EXPECT_FALSE(DataFile::ParseJson("{\"n\": 99, \"n\": 100}", docs[7], error));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(docs[static_cast<size_t>(i)].root()["n"].get<int>(), i);
        EXPECT_EQ(docs[static_cast<size_t>(i)].root()["name"].text(), "document number " + std::to_string(i));
    }
}

// What is not JSON is refused, however near it comes.
TEST(DataFileJson, RefusesNearMisses) {
    // Each entry breaks one rule of the grammar: the form of numbers, commas and colons, literals,
    // brackets left open, text after the end, a raw control character, ill-formed UTF-8, or a bad
    // escape.
    const std::string texts[] = {
        "[01]",
        "[1.]",
        "[.5]",
        "[-]",
        "[1e]",
        "[1e+]",
        "[+1]",
        "[0x10]",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a: 1}",
        "{\"a\":}",
        "tru",
        "nulls",
        "[] []",
        "[",
        "{\"a\": 1",
        "\"open",
        "\"tab\there\"",
        "\"\xc0\x80\"",
        "\"\xc3\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xf8\x88\x80\x80\x80\"",
        "\"\\x\"",
        "\"\\u12\"",
        "['a']",
        "[NaN]",
        "[Infinity]",
        "[-Infinity]",
        "{\"a\":1}}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        nlohmann::json out;
        std::string error;
        EXPECT_FALSE(DataFile::ParseJson(text, out, error));
        JsonDocument doc;
        EXPECT_FALSE(DataFile::ParseJson(text, doc, error));
        // Guards the table itself: an entry that nlohmann accepts is no near miss.
        EXPECT_FALSE(nlohmann::json::accept(text)) << "the case itself is wrong";
    }
}

// Every content file reads as the JSON library reads it.
TEST(DataFileJson, ReadsTheGamesContentAsTheJsonLibraryDoes) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(GEMRING_CONTENT_DIR)) {
        // The walk also yields folders and files of other kinds, which are passed over.
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        std::string text;
        std::string error;
        // Reads with the JSON size limit, so a content file that grew beyond it fails here.
        ASSERT_TRUE(DataFile::Read(entry.path(), DataFile::kMaxJsonBytes, text, error)) << error;
        nlohmann::json out;
        ASSERT_TRUE(DataFile::ParseJson(text, out, error)) << error;
        EXPECT_TRUE(SameJson(out, nlohmann::json::parse(text)));
        JsonDocument doc;
        ASSERT_TRUE(DataFile::ParseJson(text, doc, error)) << error;
        EXPECT_TRUE(SameJson(doc.root(), nlohmann::json::parse(text)));
        ++files;
    }
    // Without a minimum, an empty or wrong folder would pass with nothing compared.
    EXPECT_GT(files, 100);
}

// Only regular files are read, at most the given size; nothing else can hang or exhaust the program.
TEST_F(DataFileTest, ReadsOnlyRegularFilesOfBoundedSize) {
    // `make` puts something at the path it is given, and `expect` is the whole error text, not a
    // part of it.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::uintmax_t maxBytes;
        const char* expect; // empty: read fine
    };
    // A link is judged by what it leads to: one to a file is read, one to a device is refused. A
    // plain open of the pipe for reading would wait for a writer, and the device never reaches an
    // end, so both must be refused before any reading. 17 bytes are one over the limit of 16.
    const Case cases[] = {
        {"a file", [](const fs::path& p) { std::ofstream(p) << "{}"; }, 16, ""},
        {"a link to a file",
         [this](const fs::path& p) {
             std::ofstream(m_dir / "real") << "{}";
             fs::create_symlink(m_dir / "real", p);
         },
         16, ""},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, 16, "is a folder, not a file"},
        {"a pipe without a writer", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, 16,
         "is not a regular file"},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, 16,
         "is not a regular file"},
        {"a file over the limit", [](const fs::path& p) { std::ofstream(p) << std::string(17, 'x'); }, 16,
         "larger than 16 bytes"},
        {"nothing there", [](const fs::path&) {}, 16, "no such file"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new name for each case, so nothing made by an earlier one is in the way.
        const fs::path path = m_dir / ("case" + std::to_string(n++));
        c.make(path);
        std::string out;
        std::string error;
        const bool ok = DataFile::Read(path, c.maxBytes, out, error);
        if (*c.expect == '\0') {
            EXPECT_TRUE(ok) << error;
            // Both cases that succeed write the same two bytes, one of them behind the link.
            EXPECT_EQ(out, "{}");
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, c.expect);
        }
    }
}

// A whole file, or its head, comes back byte for byte, at every size round the read's pieces.
TEST_F(DataFileTest, ReadsWholeFilesAndHeadsExactly) {
    // Covers the empty file, one smaller than a 65536-byte block, one of exactly a block, one 5
    // bytes longer, and one of three blocks and 3393 bytes.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{5}, std::size_t{65536}, std::size_t{65541}, std::size_t{200001}}) {
        std::string bytes(size, '\0');
        // Neighbouring bytes differ, so a lost or doubled byte shows. For i = 1, 7919 >> 3 is 989,
        // of which the low byte, 221, is kept.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919u) >> 3);
        const fs::path path = m_dir / ("file" + std::to_string(size));
        std::ofstream(path, std::ios::binary) << bytes;
        SCOPED_TRACE(size);
        std::string text;
        std::vector<unsigned char> raw;
        std::string error;
        // The limit equals the file's size, so a file exactly at the limit must be read.
        ASSERT_TRUE(DataFile::Read(path, size, text, error)) << error;
        EXPECT_EQ(text, bytes);
        ASSERT_TRUE(DataFile::Read(path, size, raw, error)) << error;
        EXPECT_EQ(std::string(raw.begin(), raw.end()), bytes);
        // The last head, 1 MiB, is longer than any file here and must give the whole file without
        // an error.
        for (const std::uintmax_t head : {std::uintmax_t{4}, std::uintmax_t{65536}, std::uintmax_t{1} << 20}) {
            std::uintmax_t fileBytes = 0;
            // `text` still holds the previous read and must be replaced, not added to. fileBytes
            // reports the full size however short the head is.
            ASSERT_TRUE(DataFile::ReadHead(path, size, head, text, fileBytes, error)) << error;
            EXPECT_EQ(text, bytes.substr(0, static_cast<std::size_t>(head)));
            EXPECT_EQ(fileBytes, size);
            std::string tail;
            ASSERT_TRUE(DataFile::ReadEnds(path, size, head, 12, text, tail, fileBytes, error)) << error;
            EXPECT_EQ(text, bytes.substr(0, static_cast<std::size_t>(head)));
            // The tail is filled only when the head doesn't hold the whole file, and it may
            // overlap the head. With 65541 bytes and a head of 65536 it starts at 65529, so 7
            // bytes are in both. With 5 bytes and a head of 4, fewer than 12 exist and the tail is
            // the whole file.
            EXPECT_EQ(tail, size > head ? bytes.substr(size - std::min<std::size_t>(12, size)) : "");
        }
    }
}
