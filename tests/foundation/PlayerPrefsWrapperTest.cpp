/*
 * Checks the scrambled preference entries from the character tables up to the database file. A
 * name is scrambled into the stored key, which also yields the offset where the scrambling of the
 * value goes on, so a value can be read back only together with its name. The first tests work on
 * the scrambler alone. Those on the fixture go through the typed getters and setters and look into
 * Store() for the entries left behind, counting on an empty store at the start. The last test
 * installs its own SQLite store and searches the raw bytes of the file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "foundation/HelperClass.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "services/OXCloudWrapper.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::FoundationTest;
using foundation_test::TempDir;
using P = PlayerPrefsWrapper;
using SP = PlayerPrefsWrapper::SecurePrefs;

using PlayerPrefsWrapperTest = FoundationTest;

// The text stored under a name's scrambled key, unscrambled.
std::string StoredValueText(const std::string& name) {
    // StoredKey moves the seed on from 0 to the offset reached at the end of the key. Decrypt has
    // to start from there, because the value was scrambled from that offset.
    int seed = 0;
    const std::string key = SP::StoredKey(name, seed);
    // With no entry, the fallback text is run through Decrypt as well, so do not compare the
    // result with the literal.
    return P::Decrypt(engine::Preferences::Get().GetString(key, "<absent>"), seed);
}

// Every character maps into the range and back to itself, so no two can share a scrambled form.
// That is enough to make both tables permutations of START_CHAR to STOP_CHAR.
TEST(PlayerPrefsScramblerTest, TablesAreInversePermutations) {
    for (int c = P::START_CHAR; c <= P::STOP_CHAR; ++c) {
        const int e = P::s_EncryptKey[c];
        // The range checks are asserts because e is the index into s_DecryptKey just below.
        ASSERT_GE(e, P::START_CHAR);
        ASSERT_LE(e, P::STOP_CHAR);
        EXPECT_EQ(P::s_DecryptKey[e], c);
    }
}

TEST(PlayerPrefsScramblerTest, ScrambledFormsNeverChange) {
    // Stored files depend on these: a change to the tables or the offset rule breaks every save.
    EXPECT_EQ(P::Encrypt("LaunchFirstTime"), "L r5>c{8HEy(D23");
    // The repeated letters show the moving offset: the three t's become F, 6 and >, and the two
    // S's become q and a.
    EXPECT_EQ(P::Encrypt("Stage1.0State"), "qFyCDWPoa6i>?");
    // This pins the hand-over from key to value: "0" is scrambled at the offset that the ten
    // characters of the key leave in seed.
    int seed = 0;
    const std::string key = P::Encrypt("IsSaveGame", seed);
    EXPECT_EQ(P::Encrypt("0", seed), "Q");
}

TEST(PlayerPrefsScramblerTest, OffsetRunsOnAndSkipsUnscrambledBytes) {
    // Control characters and UTF-8 bytes pass through and do not move the offset.
    const std::string plain = P::Encrypt("ab");
    const std::string withTab = P::Encrypt("a\tb");
    // Had the tab moved the offset, the b after it would differ from the b in plain.
    EXPECT_EQ(withTab, std::string(1, plain[0]) + "\t" + plain[1]);
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    const std::string utf8 = P::Encrypt(
        "a\xC3\xB3"
        "b");
    EXPECT_EQ(utf8, std::string(1, plain[0]) + "\xC3\xB3" + plain[1]);

    // The same value scrambles differently under two names: the offset runs on from the key.
    int s1 = 0, s2 = 0;
    // Only the seeds matter here. Both names have seven characters, so differing seeds show that
    // the offset depends on which characters were scrambled, not just on how many.
    P::Encrypt("NameOne", s1);
    P::Encrypt("NameTwo", s2);
    ASSERT_NE(s1, s2);
    EXPECT_NE(P::Encrypt("12345", s1), P::Encrypt("12345", s2));

    std::string key = P::Encrypt("Key"), value;
    int seed = 0;
    // Run only to move seed to the end of the key, where the value starts.
    P::Encrypt("Key", seed);
    value = P::Encrypt("Value text", seed);
    // Both strings are unscrambled in place, with the value continuing from the offset the key
    // leaves.
    P::Decrypt(key, value);
    EXPECT_EQ(key, "Key");
    EXPECT_EQ(value, "Value text");
}

TEST_F(PlayerPrefsWrapperTest, SecureTextsRoundTrip) {
    std::string printable;
    // All 95 printable ASCII characters in one text, so the offset also runs on over a long value.
    for (int c = 32; c <= 126; ++c) printable += static_cast<char>(c);
    const std::string cases[] = {"", printable, "tab\tnew\nline\r", "Zażółć gęślą jaźń", "日本語 ✓ 😀", "1"};
    for (const std::string& v : cases) {
        SCOPED_TRACE(v);
        P::SetStringSecure("Text", v);
        EXPECT_EQ(P::GetStringSecure("Text", "def"), v);
    }
    EXPECT_EQ(P::GetStringSecure("Missing", "def"), "def");
    // The stored key depends on the name alone, so six writes leave one entry, and reading
    // "Missing" adds none.
    EXPECT_EQ(Store().Keys().size(), 1u); // one scrambled key, rewritten in place
    EXPECT_EQ(Store().Keys()[0], SP::StoredKey("Text"));
}

TEST_F(PlayerPrefsWrapperTest, NumbersAreStoredAsDecimalText) {
    struct Case {
        float value;
        const char* text;
    };
    P::SetIntSecure("Int", -123);
    EXPECT_EQ(StoredValueText("Int"), "-123");
    EXPECT_EQ(P::GetIntSecure("Int", 0), -123);
    // At most seven significant digits are kept, so 1.2345678 becomes 1.234568. Very large and
    // very small values take an exponent of at least two digits, as in 1E+07 and 1E-05.
    const Case floats[] = {{0.1f, "0.1"},       {-2.5f, "-2.5"},         {1e7f, "1E+07"}, {1.2345678f, "1.234568"},
                           {0.00001f, "1E-05"}, {168.3518f, "168.3518"}, {0.0f, "0"}};
    for (const Case& c : floats) {
        SCOPED_TRACE(c.text);
        P::SetFloatSecure("Float", c.value);
        EXPECT_EQ(StoredValueText("Float"), c.text);
        // Compared with the parsed text and not with c.value, since rounding to text can lose
        // digits.
        EXPECT_FLOAT_EQ(P::GetFloatSecure("Float", 99), P::ParseFloat(c.text, 99));
    }
    SP::SetBool("Flag", true);
    EXPECT_EQ(StoredValueText("Flag"), "1");
}

TEST_F(PlayerPrefsWrapperTest, AStoredTextThatDoesNotParseReadsAsTheDefault) {
    // The last text is one above the largest 32-bit int: it must give the default, not wrap round
    // to a negative number.
    for (const char* bad : {"abc", "", "12a", "1.5", "2147483648"}) {
        SCOPED_TRACE(bad);
        P::SetStringSecure("N", bad);
        EXPECT_EQ(P::GetIntSecure("N", 7), 7);
    }
    P::SetStringSecure("F", "1,5");
    EXPECT_FLOAT_EQ(P::GetFloatSecure("F", 2.5f), 2.5f);
    P::SetStringSecure("B", "2");
    // The default stands in for an absent entry only. A stored text other than "1" reads as false,
    // even when the default is true.
    EXPECT_FALSE(SP::GetBool("B", true)); // only "1" is true
    EXPECT_TRUE(SP::GetBool("Absent", true));
    SP::SetBool("B", true);
    EXPECT_TRUE(SP::GetBool("B", false));
}

TEST_F(PlayerPrefsWrapperTest, HasAndDeleteSecureAlsoCoverThePlainKey) {
    P::SetInt("OnlyPlain", 5);
    EXPECT_TRUE(P::HasKeySecure("OnlyPlain"));
    // The false argument limits the check to the scrambled entry, while HasKeySecure accepts
    // either form. A true from HasKeySecure therefore does not promise that GetIntSecure finds a
    // value.
    EXPECT_FALSE(SP::HasKey("OnlyPlain", false));
    EXPECT_EQ(P::GetIntSecure("OnlyPlain", -1), -1); // the plain entry is not read
    P::DeleteKeySecure("OnlyPlain");
    EXPECT_FALSE(P::HasKey("OnlyPlain"));

    P::SetIntSecure("Both", 1);
    P::SetInt("Both", 2);
    SP::DeleteKey("Both", false);
    EXPECT_FALSE(SP::HasKey("Both", false));
    EXPECT_TRUE(P::HasKey("Both"));
    // The scrambled entry was deleted above, so it is written again to have both forms present for
    // DeleteKeySecure.
    P::SetIntSecure("Both", 1);
    P::DeleteKeySecure("Both");
    EXPECT_TRUE(Store().Keys().empty());
    P::DeleteKeySecure("Never"); // nothing to delete is fine
}

TEST_F(PlayerPrefsWrapperTest, ParsingTable) {
    struct IntCase {
        const char* text;
        int expected;
    };
    // Spaces around the number and a single sign are accepted, but the whole text must be a
    // decimal integer that fits. Nothing is read from the front of "12a".
    const IntCase ints[] = {{"42", 42},   {" 42 ", 42}, {"+7", 7},   {"-0", 0},   {"-2147483648", INT32_MIN},
                            {"", -1},     {"12a", -1},  {"1.5", -1}, {"+-3", -1}, {"2147483648", -1},
                            {"0x10", -1}, {"-", -1}};
    for (const IntCase& c : ints) EXPECT_EQ(P::ParseInt(c.text, -1), c.expected) << '"' << c.text << '"';

    struct FloatCase {
        const char* text;
        float expected;
    };
    // Infinity must be spelled out. The C function strtof would accept "inf" and "0x1p3", so it
    // cannot simply replace this parser.
    const FloatCase floats[] = {{"1.5", 1.5f},  {" -2.25 ", -2.25f},    {"1E+07", 1e7f},          {"1e-3", 0.001f},
                                {"+3", 3.0f},   {"Infinity", INFINITY}, {"-Infinity", -INFINITY}, {"abc", -1.0f},
                                {"inf", -1.0f}, {"0x1p3", -1.0f},       {"1.5f", -1.0f},          {"", -1.0f},
                                {"1,5", -1.0f}};
    for (const FloatCase& c : floats) EXPECT_FLOAT_EQ(P::ParseFloat(c.text, -1.0f), c.expected) << '"' << c.text << '"';
    // NaN is not equal even to itself, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(P::ParseFloat("NaN", 0)));
    EXPECT_EQ(P::FloatToText(NAN), "NaN");
    EXPECT_EQ(P::FloatToText(-INFINITY), "-Infinity");
}

TEST_F(PlayerPrefsWrapperTest, ConversionsMoveAnEntryBetweenItsForms) {
    P::SetIntSecure("Moved", 12);
    auto plain = SP::FromEncryptedToUnencrypted("Moved", SP::KeyType::Int);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(std::get<int>(*plain), 12);
    EXPECT_EQ(P::GetInt("Moved", 0), 12);
    EXPECT_FALSE(SP::HasKey("Moved", false));
    // The first conversion removed the scrambled entry, so a second one finds nothing and returns
    // no value.
    EXPECT_FALSE(SP::FromEncryptedToUnencrypted("Moved", SP::KeyType::Int).has_value());

    auto secure = SP::FromUnencrypredToEncrypted("Moved", SP::KeyType::Int);
    ASSERT_TRUE(secure.has_value());
    EXPECT_FALSE(P::HasKey("Moved"));
    EXPECT_EQ(P::GetIntSecure("Moved", 0), 12);

    P::SetFloat("F", 0.5f);
    SP::FromUnencrypredToEncrypted("F", SP::KeyType::Float);
    EXPECT_EQ(StoredValueText("F"), "0.5");
    EXPECT_FALSE(SP::FromUnencrypredToEncrypted("Nothing", SP::KeyType::String).has_value());

    engine::LogCapture cap(true);
    EXPECT_TRUE(SP::Test("Round trip 123 ~!"));
    EXPECT_TRUE(cap.Contains("test: Round trip 123 ~!\nencoded: "));
}

TEST_F(PlayerPrefsWrapperTest, TheHelperValueFunctionsReadAndDelete) {
    HelperClass::SaveVectorToPrefs(engine::Vector3(1.5f, -2, 0.25f), "Pos");
    engine::Vector3 v;
    HelperClass::LoadVectorFromPrefs(v, "Pos", false);
    EXPECT_EQ(v, engine::Vector3(1.5f, -2, 0.25f));
    // One entry for each of the three components.
    EXPECT_EQ(Store().Keys().size(), 3u);
    HelperClass::LoadVectorFromPrefs(v, "Pos", true);
    EXPECT_TRUE(Store().Keys().empty());
    HelperClass::LoadVectorFromPrefs(v, "Pos", false);
    // Missing components read as 0 and overwrite what v held, so the caller's old vector is not
    // kept.
    EXPECT_EQ(v, engine::Vector3(0, 0, 0));

    HelperClass::SaveBooleanToPrefs(true, "Flag");
    bool b = false;
    HelperClass::LoadBooleanFromNoDelete(b, "Flag");
    EXPECT_TRUE(b);
    HelperClass::LoadBooleanFrom(b, "Flag");
    // This load still returns true but deletes the entry, which is why the same call after it
    // gives false.
    EXPECT_TRUE(b);
    HelperClass::LoadBooleanFrom(b, "Flag");
    EXPECT_FALSE(b);
    HelperClass::SaveStrToPrefs("txt", "S");
    EXPECT_EQ(HelperClass::LoadStrFromPrefs("S"), "txt");
    EXPECT_EQ(HelperClass::LoadStrFromPrefs("S"), "");
    HelperClass::SaveIntToPrefs(9, "I");
    EXPECT_EQ(HelperClass::LoadIntFromPrefs("I"), 9);
    EXPECT_EQ(HelperClass::LoadIntFromPrefs("I"), 0);
    HelperClass::SaveFloatToPrefs(2.5f, "F");
    EXPECT_FLOAT_EQ(HelperClass::LoadFloatFromPrefs("F"), 2.5f);
    EXPECT_TRUE(Store().Keys().empty());
}

TEST_F(PlayerPrefsWrapperTest, GetFloatCloudReadsTheDownloadedRecord) {
    OXCloudWrapper::SetDownloadedRecord({{"PlanetRotX", "0.25"}, {"Bad", "x"}});
    EXPECT_FLOAT_EQ(P::GetFloatCloud("PlanetRotX", 1), 0.25f);
    EXPECT_FLOAT_EQ(P::GetFloatCloud("Bad", 1), 1);
    EXPECT_FLOAT_EQ(P::GetFloatCloud("Absent", 3), 3);
}

TEST(PlayerPrefsSqliteTest, SecureKeysAndValuesNeverAppearInTheFile) {
    TempDir dir;
    const std::string path = (dir.Path() / "prefs.sqlite").string();
    const std::string name = "PlayerGoldAmountKey";
    const std::string value = "SecretValue-987654";
    {
        engine::Preferences::Install(std::make_unique<engine::SqlitePreferenceStore>(path));
        P::SetStringSecure(name, value);
        P::SetIntSecure("TotalGemHiScore", 178);
        ASSERT_TRUE(engine::Preferences::Get().Save());
        // The store is taken out before the file is read raw and opened again below.
        engine::Preferences::Install(nullptr);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(name), std::string::npos);
    EXPECT_EQ(bytes.find(value), std::string::npos);
    EXPECT_EQ(bytes.find("TotalGemHiScore"), std::string::npos);
    EXPECT_EQ(bytes.find("178"), std::string::npos);
    // Finding the scrambled key proves that the entries reached the file, so the failed searches
    // above mean something.
    EXPECT_NE(bytes.find(SP::StoredKey(name)), std::string::npos); // the scrambled key is there

    // Reopened, the entries read back.
    engine::Preferences::Install(std::make_unique<engine::SqlitePreferenceStore>(path));
    EXPECT_EQ(P::GetStringSecure(name, ""), value);
    EXPECT_EQ(P::GetIntSecure("TotalGemHiScore", 0), 178);
    // The installed store is global and this test has no fixture to reset it, so it must not
    // outlive the temporary folder.
    engine::Preferences::Install(nullptr);
}

} // namespace
