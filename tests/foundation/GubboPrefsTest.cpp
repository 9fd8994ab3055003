/*
 * Checks that records survive being stored as XML text in the preference store, and that bad
 * stored text is refused. Two sample record types hand the codec their fields through
 * DescribeRecord. GubboPrefs writes a record under a name and reads it back as an optional, while
 * PlayerPrefsWrapper reads or plants the same entry as raw text, so the tests see both ends. The
 * fixture installs an empty store before each test, so keys can be counted from zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "foundation/GubboPrefs.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::FoundationTest;

struct WaveState {
    int m_nWave = 0;
    std::vector<float> m_vTimes;
    // The strings given here become the XML element names and the order of the calls becomes their
    // order, so renaming a field changes the stored text.
    static void DescribeRecord(engine::RecordBuilder<WaveState>& b) {
        b.Field("m_nWave", &WaveState::m_nWave);
        b.Field("m_vTimes", &WaveState::m_vTimes);
    }
    // Compares floats exactly, so a round trip passes only if the written digits give back the
    // same value.
    bool operator==(const WaveState&) const = default;
};

struct TowerSnapshot {
    std::string m_strName = "tower";
    int m_nLevel = 1;
    float m_fHealth = 1.0f;
    bool m_bSold = false;
    long long m_lScore = 0;
    std::vector<int> m_vCosts;
    std::vector<std::string> m_vLabels;
    WaveState m_Wave;
    std::vector<WaveState> m_vWaves;
    std::vector<std::vector<int>> m_vGrid;
    static void DescribeRecord(engine::RecordBuilder<TowerSnapshot>& b) {
        b.Field("m_strName", &TowerSnapshot::m_strName);
        b.Field("m_nLevel", &TowerSnapshot::m_nLevel);
        b.Field("m_fHealth", &TowerSnapshot::m_fHealth);
        b.Field("m_bSold", &TowerSnapshot::m_bSold);
        b.Field("m_lScore", &TowerSnapshot::m_lScore);
        b.Field("m_vCosts", &TowerSnapshot::m_vCosts);
        b.Field("m_vLabels", &TowerSnapshot::m_vLabels);
        b.Field("m_Wave", &TowerSnapshot::m_Wave);
        b.Field("m_vWaves", &TowerSnapshot::m_vWaves);
        b.Field("m_vGrid", &TowerSnapshot::m_vGrid);
    }
    bool operator==(const TowerSnapshot&) const = default;
};

using GubboPrefsTest = FoundationTest;

// Values picked to strain the text form: markup characters and quotes, a score above the 32-bit
// limit of 2,147,483,647, 0.1f with no exact binary form, blank labels, a carriage return that XML
// parsers would fold into a newline if left unescaped, and empty inner lists.
TowerSnapshot Sample() {
    TowerSnapshot t;
    t.m_strName = "Wieża <Łódź> & \"ogień\" 'x' 日本";
    t.m_nLevel = -3;
    t.m_fHealth = 0.1f;
    t.m_bSold = true;
    t.m_lScore = 9'000'000'000LL;
    t.m_vCosts = {100, 250, 0};
    t.m_vLabels = {"", "  ", "a\r\nb\tc", "zażółć"};
    t.m_Wave = {7, {0.5f, 1.25f}};
    t.m_vWaves = {{1, {}}, {2, {3.5f}}};
    t.m_vGrid = {{1, 2}, {}, {3}};
    return t;
}

TEST_F(GubboPrefsTest, ARecordWithNestedListsAndNonAsciiTextRoundTrips) {
    const TowerSnapshot t = Sample();
    ASSERT_TRUE(GubboPrefs::SaveObject("SaveTower0", &t));
    std::optional<TowerSnapshot> back = GubboPrefs::LoadObject<TowerSnapshot>("SaveTower0");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, t);

    // One secure text entry holding the XML.
    ASSERT_EQ(Store().Keys().size(), 1u);
    const std::string xml = PlayerPrefsWrapper::GetStringSecure("SaveTower0", "");
    EXPECT_EQ(xml.find("?"), xml.find("?xml")); // no character lost to "?"
    // Finding the letters themselves shows that they are stored as UTF-8, not as numeric character
    // references.
    EXPECT_NE(xml.find("Łódź"), std::string::npos);
    // The root is named after the type; the fields follow in declaration order.
    EXPECT_NE(xml.find("<TowerSnapshot"), std::string::npos);
    // Zero works as the start because the text opens with other markup, so even the first field
    // lies at a later offset.
    size_t last = 0;
    for (const char* field : {"<m_strName", "<m_nLevel", "<m_fHealth", "<m_bSold", "<m_lScore", "<m_vCosts",
                              "<m_vLabels", "<m_Wave", "<m_vWaves", "<m_vGrid"}) {
        const size_t at = xml.find(field);
        ASSERT_NE(at, std::string::npos) << field;
        EXPECT_GT(at, last) << field;
        last = at;
    }
}

TEST_F(GubboPrefsTest, NoneAndMissingRecordsReadAsNone) {
    EXPECT_FALSE(GubboPrefs::LoadObject<TowerSnapshot>("NeverSaved").has_value());
    ASSERT_TRUE(GubboPrefs::SaveObject<TowerSnapshot>("Empty", nullptr));
    // The fallback "x" tells a stored empty text from a missing entry: saving null leaves an entry
    // behind, and it still loads as none.
    EXPECT_EQ(PlayerPrefsWrapper::GetStringSecure("Empty", "x"), "");
    EXPECT_FALSE(GubboPrefs::LoadObject<TowerSnapshot>("Empty").has_value());
}

TEST_F(GubboPrefsTest, ABadStoredRecordIsReportedAndLeftInPlace) {
    // The fourth case holds a readable 10 but lacks the xsi:type attribute, and that alone gets it
    // refused.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not XML", "<TowerSnapshot><m_nLevel>"},
        {"another record", "<WaveState><m_nWave xsi:type=\"xsd:int\">1</m_nWave></WaveState>"},
        {"a bad number", "<TowerSnapshot><m_nLevel xsi:type=\"xsd:int\">ten</m_nLevel></TowerSnapshot>"},
        {"a text where a number belongs", "<TowerSnapshot><m_nLevel>10</m_nLevel></TowerSnapshot>"},
        {"an unknown field", "<TowerSnapshot><m_nGhost xsi:type=\"xsd:int\">1</m_nGhost></TowerSnapshot>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefsWrapper::SetStringSecure("SaveTower1", c.text);
        // Created inside the loop and after the write, so the count of one covers just this load.
        engine::LogCapture cap;
        EXPECT_FALSE(GubboPrefs::LoadObject<TowerSnapshot>("SaveTower1").has_value());
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, "\"SaveTower1\""), 1);
        EXPECT_EQ(PlayerPrefsWrapper::GetStringSecure("SaveTower1", ""), c.text);
    }
}

TEST_F(GubboPrefsTest, TheFixedKeys) {
    GubboPrefs::SetIsSaveGameTactical(1);
    GubboPrefs::SetOpenFientCommand("cmd");
    EXPECT_EQ(PlayerPrefsWrapper::GetIntSecure("IsSaveGame0", 0), 1);
    // Setting the tactical flag must leave the survival flag at 0, so the two can't share a key.
    EXPECT_EQ(GubboPrefs::IsSaveGameSurvival(), 0);
    EXPECT_EQ(GubboPrefs::OpenFientCommand(), "cmd");
}

} // namespace
