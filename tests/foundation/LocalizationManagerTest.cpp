/*
 * Checks the choice of language, the lookup of texts and pictures, the fitting of labels into
 * their boxes, and the reading of the text table. A LocalizationManager wakes with its rows and
 * the stored language; labels take their text from it by identifier and are updated when the
 * language changes. Most tests pass hand-made rows, while the last two use the shipped table and
 * the demo scene. The stored language has to be set before the manager wakes, because it is read
 * at that moment. Log captures confirm that bad data is reported and good data is not.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "foundation/LocalizationManager.h"
#include "foundation/LocalizationTextMesh.h"
#include "foundation/LocalizationTextMeshFont.h"
#include "foundation/LocalizationTextMeshNoResize.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "tests/foundation/AudioTextFixture.h"

namespace {

using audio_text_test::AudioTextTest;
using L = LocalizationManager;

// A row whose column c holds "c<c>", so the column a lookup took can be read off the text.
L::Row NumberedRow(const std::string& id) {
    L::Row row;
    row._Columns.push_back(id);
    // Column 0 is the identifier, so a language's text sits one column after its enum value.
    // ENGLISH therefore reads "c2" and INDONESIAN "c14".
    for (int c = 1; c < L::kNumColumns; ++c) row._Columns.push_back("c" + std::to_string(c));
    return row;
}

// The result is -1 when no language is stored, a value that matches no language.
int StoredLanguage() { return PlayerPrefsWrapper::GetInt(L::kSelectedLanguageKey, -1); }

// Builds managers and labels on inactive objects, fills in their fields, and activates them last.
// Waking reads those fields, so setting them after activation would be too late.
class LocalizationTest : public AudioTextTest {
protected:
    // A manager over the given rows only (no table file), waking with the stored language.
    L* MakeManager(std::vector<L::Row> rows, bool readFile = false, std::vector<L::TextureRow> pictures = {}) {
        managerObject = Inactive("Localization");
        L* manager = managerObject->AddComponent<L>();
        manager->_Text = std::move(rows);
        manager->_TextureText = std::move(pictures);
        // With an empty file name the manager keeps the rows given here. When readFile is true the
        // component's own default name stays in place and the shipped table is read.
        if (!readFile) manager->_TextFile.clear();
        managerObject->SetActive(true);
        return manager;
    }
    // A text object with a text mesh and the localizing component T.
    template <class T>
    T* MakeLabel(const std::string& name, const std::string& id) {
        engine::GameObject* go = Inactive(name);
        engine::TextMesh* mesh = go->AddComponent<engine::TextMesh>();
        // Gives the label a known character size before the localizing component is added, so the
        // fit has a defined size to start from.
        mesh->SetCharacterSize(0.5f);
        T* label = go->AddComponent<T>();
        label->_TextID = id;
        go->SetActive(true);
        return label;
    }
    // Refers to the object of the latest manager, so that a test which makes several can destroy
    // one before making the next.
    engine::GameObject* managerObject = nullptr;
};

TEST_F(LocalizationTest, GetTextTakesTheSelectedLanguagesColumnAndNamesWhatIsMissing) {
    PlayerPrefsWrapper::SetInt(L::kSelectedLanguageKey, L::ENGLISH);
    L::Row shortRow;
    // Three columns reach only as far as ENGLISH, at index 2. FRENCH would be index 3, past the
    // end of the row, and must be reported as missing instead of being read.
    shortRow._Columns = {"ID_SHORT", "notes", "english only"};
    L::TextureRow pictures({nullptr, nullptr}); // NOTES and ENGLISH entries only
    pictures._TextID = "ID_PIC";
    pictures.SetTexture(L::ENGLISH, engine::Texture::MakePlaceholder("english"), "english.png");
    L* manager = MakeManager({NumberedRow("ID_M_5"), shortRow}, false, {pictures});
    ASSERT_EQ(manager->SelectedLanguage(), L::ENGLISH);

    const struct {
        L::ELanguageID language;
        const char* id;
        const char* text; // "" expects the error
    } cases[] = {
        {L::ENGLISH, "ID_M_5", "c2"}, {L::INDONESIAN, "ID_M_5", "c14"},
        {L::POLISH, "ID_M_5", "c7"},  {L::ENGLISH, "ID_SHORT", "english only"},
        {L::FRENCH, "ID_SHORT", ""},  {L::ENGLISH, "ID_NONE", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(L::LanguageName(c.language)) + " " + c.id);
        // Two of the three lookups below use the current language, so it has to be switched before
        // them. The third names its language itself.
        manager->LoadLanguage(c.language);
        engine::LogCapture cap;
        EXPECT_EQ(manager->GetText(c.id), c.text);
        EXPECT_EQ((*manager)[c.id], c.text);
        EXPECT_EQ(manager->GetText(c.language, c.id), c.text);
        if (*c.text == '\0') {
            // A missing text is reported in two ways. The plain lookup and the index operator each
            // log the first message, hence 2, and the lookup with an explicit language logs the
            // second one once.
            EXPECT_EQ(cap.Count(engine::LogLevel::Error, std::string(" -> No Localized String ID -> ") + c.id), 2);
            EXPECT_EQ(cap.Count(engine::LogLevel::Error,
                                std::string("Nie znaleziono tekstu [") + L::LanguageName(c.language) + "]->" + c.id),
                      1);
        } else {
            EXPECT_EQ(cap.Errors(), 0);
        }
    }

    // A picture row with fewer entries than the language's value gives no picture.
    manager->LoadLanguage(L::ENGLISH);
    ASSERT_NE(manager->GetTextureText("ID_PIC"), nullptr);
    EXPECT_EQ(manager->GetTextureText("ID_PIC")->name(), "english");
    manager->LoadLanguage(L::INDONESIAN);
    EXPECT_EQ(manager->GetTextureText("ID_PIC"), nullptr);
}

// A valid stored language wins over the system's. With nothing stored, the system language is
// taken if the game has it, and English otherwise, as for Dutch or Traditional Chinese. A stored
// 99 is no language, so it is reported and the system's French is used.
TEST_F(LocalizationTest, FirstRunPicksTheSystemLanguageTheGameHasElseEnglish) {
    const struct {
        int stored; // -1: nothing stored
        engine::SystemLanguage system;
        L::ELanguageID selected;
        bool error;
    } cases[] = {
        {-1, engine::SystemLanguage::English, L::ENGLISH, false},
        {-1, engine::SystemLanguage::Unknown, L::ENGLISH, false},
        {-1, engine::SystemLanguage::Dutch, L::ENGLISH, false},
        {-1, engine::SystemLanguage::ChineseTraditional, L::ENGLISH, false},
        {-1, engine::SystemLanguage::Polish, L::POLISH, false},
        {-1, engine::SystemLanguage::Vietnamese, L::VIETNAMESE, false},
        {-1, engine::SystemLanguage::ChineseSimplified, L::CHINESE_SIMPLIFIED, false},
        {L::GERMAN, engine::SystemLanguage::Polish, L::GERMAN, false},
        {99, engine::SystemLanguage::French, L::FRENCH, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::SystemLanguageName(c.system)) + " stored " + std::to_string(c.stored));
        // Each row needs an empty store, because the manager stores the language it picked and the
        // next row would find it.
        engine::Preferences::Get().DeleteAll();
        if (c.stored >= 0) PlayerPrefsWrapper::SetInt(L::kSelectedLanguageKey, c.stored);
        engine::Platform::SetSystemLanguageOverride(c.system);
        engine::LogCapture cap;
        L* manager = MakeManager({});
        EXPECT_EQ(manager->SelectedLanguage(), c.selected);
        // The choice is written back too, so the next launch no longer depends on the system
        // language.
        EXPECT_EQ(StoredLanguage(), c.selected);
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, "\"SelectedLanguage\" holds 99"), c.error ? 1 : 0);
        World().DestroyImmediate(managerObject);
    }
}

TEST_F(LocalizationTest, ALanguageChangeReachesEveryLiveTextBeforeLoadLanguageReturns) {
    PlayerPrefsWrapper::SetInt(L::kSelectedLanguageKey, L::ENGLISH);
    L* manager = MakeManager({NumberedRow("ID_M_9")});
    LocalizationTextMesh* fitted = MakeLabel<LocalizationTextMesh>("Fitted", "ID_M_9");
    LocalizationTextMeshNoResize* plain = MakeLabel<LocalizationTextMeshNoResize>("Plain", "ID_M_9");
    LocalizationTextMesh* hidden = MakeLabel<LocalizationTextMesh>("Hidden", "ID_M_9");
    // This kind of label has its text set directly, and a language change must leave that text
    // alone.
    LocalizationTextMeshFont* kept = MakeLabel<LocalizationTextMeshFont>("Kept", "ID_M_9");
    kept->SetText("Kept text");
    Step();
    EXPECT_EQ(fitted->Text(), "c2");
    EXPECT_EQ(plain->Text(), "c2");
    EXPECT_EQ(hidden->Text(), "c2");
    // An inactive label still has to receive the new text, otherwise it would show the old
    // language when it is enabled again.
    hidden->gameObject()->SetActive(false);
    Recorder().writes.clear();

    int heard = 0;
    // The callback is kept in a variable so that the same one can be removed at the end. It refers
    // to locals of this test while the event is static, so leaving it attached would let a later
    // test call into a dead stack frame.
    const auto probe = engine::Callback<L::ELanguageID>::Bind(&heard, [&](L::ELanguageID) {
        ++heard;
        // The manager's choice is already in place for listeners.
        EXPECT_EQ(manager->SelectedLanguage(), L::RUSSIAN);
    });
    L::EventNewLanguageLoaded += probe;
    manager->LoadLanguage(L::RUSSIAN);
    EXPECT_EQ(fitted->Text(), "c9");
    EXPECT_EQ(plain->Text(), "c9");
    EXPECT_EQ(hidden->Text(), "c9");
    EXPECT_EQ(kept->Text(), "Kept text");
    EXPECT_EQ(fitted->CurrentLanguage(), L::RUSSIAN);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(StoredLanguage(), L::RUSSIAN);

    // The same language again: no event, nothing written.
    manager->LoadLanguage(L::RUSSIAN);
    EXPECT_EQ(heard, 1);
    int writesOfLanguage = 0;
    // Each write adds 1 if it contained the language key. The total of 1 covers both LoadLanguage
    // calls, so the repeated one wrote nothing.
    for (const auto& w : Recorder().writes) writesOfLanguage += static_cast<int>(w.keys.count(L::kSelectedLanguageKey));
    EXPECT_EQ(writesOfLanguage, 1);
    L::EventNewLanguageLoaded -= probe;
}

// The fit multiplies the size by the smaller of the two ratios of box to bounds, then applies the
// cap. For bounds of 4 by 1 in a 2 by 2 box the ratios are 0.5 and 2, so 0.5 becomes 0.25. Bounds
// with a zero side would mean dividing by zero and leave the size alone.
TEST_F(LocalizationTest, TheFitScalesTheTextIntoItsBoxUpToTheCap) {
    const engine::Vector3 box(2.0f, 2.0f, 0.0f);
    const struct {
        float size;
        engine::Vector3 bounds;
        float cap;
        float expected;
    } cases[] = {
        {0.5f, {4.0f, 1.0f, 0.0f}, 1.0f, 0.25f}, // too wide: shrinks by 2 / 4
        {0.5f, {1.0f, 0.5f, 0.0f}, 1.0f, 1.0f},  // grows by 2, capped at 1
        {0.5f, {1.0f, 0.5f, 0.0f}, 5.0f, 1.0f},  // grows by the smaller factor, 2
        {1.0f, {1.0f, 4.0f, 0.0f}, 5.0f, 0.5f},  // too tall
        {0.5f, {0.0f, 1.0f, 0.0f}, 1.0f, 0.5f},  // empty bounds: unchanged
        {0.5f, {3.0f, 0.0f, 0.0f}, 1.0f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(LocalizationTextMesh::FitCharacterSize(c.size, c.bounds, box, c.cap), c.expected)
            << c.bounds.x << " x " << c.bounds.y << " cap " << c.cap;

    // A real text fills its box on one side.
    PlayerPrefsWrapper::SetInt(L::kSelectedLanguageKey, L::ENGLISH);
    L::Row row;
    row._Columns = {"ID_LONG", "", "A rather long caption for a small box"};
    MakeManager({row});
    LocalizationTextMesh* label = MakeLabel<LocalizationTextMesh>("Label", "ID_LONG");
    // A high cap keeps it from ending the growth early, so the box alone decides the size.
    label->_MaxCharacterSize = 10.0f;
    label->_MaxSize = engine::Vector3(3.0f, 1.0f, 0.0f);
    Step();
    // The box and the cap were changed after the label woke, so the fit is asked for explicitly.
    label->UpdateCharacterSize();
    const engine::Vector3 size = label->Mesh()->bounds().size();
    // The side that limits the text must reach its edge. The larger ratio of size to box is
    // therefore 1, and the other may be less.
    EXPECT_NEAR(std::max(size.x / 3.0f, size.y / 1.0f), 1.0f, 1e-3f);
}

// A language change on an inactive label replaces the text at once but leaves the fit pending.
// Enabling the label then carries out the fit within SetActive, with no frame in between.
TEST_F(LocalizationTest, AFitOwedWhileInactiveHappensOnEnable) {
    PlayerPrefsWrapper::SetInt(L::kSelectedLanguageKey, L::ENGLISH);
    L::Row row;
    row._Columns.assign(L::kNumColumns, "");
    row._Columns[0] = "ID_M_10";
    row._Columns[2] = "Short";
    row._Columns[3] = "A much, much longer French caption";
    L* manager = MakeManager({row});
    LocalizationTextMesh* label = MakeLabel<LocalizationTextMesh>("Label", "ID_M_10");
    Step();
    const float englishSize = label->Mesh()->characterSize();

    label->gameObject()->SetActive(false);
    manager->LoadLanguage(L::FRENCH);
    EXPECT_EQ(label->Text(), row._Columns[3]);
    EXPECT_TRUE(label->FitOwed());
    // The size still belongs to the English caption, which shows that the fit was put off and not
    // done with outdated bounds.
    EXPECT_FLOAT_EQ(label->Mesh()->characterSize(), englishSize);

    label->gameObject()->SetActive(true);
    EXPECT_FALSE(label->FitOwed());
    EXPECT_LT(label->Mesh()->characterSize(), englishSize);
    const engine::Vector3 size = label->Mesh()->bounds().size();
    EXPECT_LE(size.x, label->_MaxSize.x + 1e-3f);
}

TEST_F(LocalizationTest, TheTableFileFallsBackToEnglishWithOneWarningPerLanguage) {
    const std::string file = R"({"format": 1, "texts": [
        {"id": "A", "NOTES": "n", "ENGLISH": "a", "FRENCH": "fa", "GERMAN": "da"},
        {"id": "B", "ENGLISH": "b", "FRENCH": "", "GERMAN": "db"},
        {"id": "C", "ENGLISH": "c"}
    ]})";
    std::istringstream in(file);
    // Of the three entries only A is complete in French and German. B has an empty French text,
    // which counts as missing just like an absent one, so the French warning names B and C and the
    // German one only C.
    std::vector<L::Row> rows;
    engine::LogCapture cap;
    ASSERT_TRUE(L::ReadTextTable(in, "T.json", rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]._Columns[L::FRENCH + 1], "b");
    EXPECT_EQ(rows[2]._Columns[L::GERMAN + 1], "c");
    EXPECT_EQ(rows[0]._Columns[L::NOTES + 1], "n");
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "no FRENCH text for 2 identifier(s) (B, C)"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "no GERMAN text for 1 identifier(s) (C)"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "no ITALIAN text for 3"), 1);
    // The languages that can fall back are those other than NOTES and ENGLISH, hence the 2 taken
    // off.
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning), L::kNumLanguages - 2); // every language after English
    EXPECT_EQ(cap.Errors(), 0);
}

// Damage to the file as a whole makes the read fail and leaves no rows. Damage to one entry is
// reported while reading goes on: an entry without an identifier is dropped, and one with a wrong
// or missing text is kept. The invalid byte is the 27th character of its line, which the message
// must say.
TEST_F(LocalizationTest, ABadTableFileIsReportedWhereItIsWrong) {
    const struct {
        const char* text;
        bool read;
        size_t rows;
        const char* error;
    } cases[] = {
        {"not json", false, 0, "T.json: malformed JSON: parse error at line 1, column 2"},
        {"{\"format\": 1, \"texts\": [\n {\"id\": \"B\", \"ENGLISH\": \"b\xff\"}]}", false, 0,
         "T.json: malformed JSON: parse error at line 2, column 27: syntax error while parsing value - invalid string: "
         "ill-formed UTF-8 byte"},
        {"[]", false, 0, "T.json is not a JSON object"},
        {R"({"format": 2, "texts": []})", false, 0, "T.json: \"format\" must be 1"},
        {R"({"format": 1, "texts": {}})", false, 0, "\"texts\" must be a list"},
        {R"({"format": 1, "texts": [{"ENGLISH": "x"}, {"id": "B", "ENGLISH": "b"}]})", true, 1,
         "T.json: texts[0] has no \"id\""},
        {R"({"format": 1, "texts": [{"id": "B", "ENGLISH": "b", "FRENCH": 3}]})", true, 1,
         "T.json: \"B\": \"FRENCH\" is not a text"},
        {R"({"format": 1, "texts": [{"id": "B", "FRENCH": "f"}]})", true, 1, "T.json: \"B\" has no ENGLISH text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        std::vector<L::Row> rows;
        engine::LogCapture cap;
        EXPECT_EQ(L::ReadTextTable(in, "T.json", rows), c.read);
        EXPECT_EQ(rows.size(), c.rows);
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, c.error), 1);
    }
}

TEST_F(LocalizationTest, TheShippedTableHasEveryTextTheGameNamesInEnglishAndItsFontDrawsThem) {
    // The capture starts before the manager wakes, so errors and fallback warnings from reading
    // the shipped table are counted as well.
    engine::LogCapture cap;
    L* manager = MakeManager({}, true);
    EXPECT_EQ(cap.Errors(), 0);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0) << "every language has every text";
    EXPECT_EQ(manager->GetText(L::JAPANESE, "ID_GUI_YES"), "はい");
    EXPECT_EQ(manager->GetText(L::CHINESE_SIMPLIFIED, "ID_M_18"), "总计");
    EXPECT_EQ(manager->GetText(L::KOREAN, "ID_GUI_NO"), "아니요");
    // These identifiers are listed by hand. One missing from the table would give an empty text
    // and a logged error, and both are checked.
    const char* ids[] = {"ID_M_5",  "ID_M_6",  "ID_M_7",  "ID_M_8",  "ID_M_9",      "ID_M_10",     "ID_M_11",
                         "ID_M_12", "ID_M_13", "ID_M_17", "ID_M_18", "ID_PLANET_5", "ID_PLANET_10"};
    for (const char* id : ids) EXPECT_FALSE(manager->GetText(L::ENGLISH, id).empty()) << id;
    EXPECT_EQ(cap.Errors(), 0);

    std::shared_ptr<engine::Font> font = engine::Font::Default();
    ASSERT_NE(font, nullptr);
    // Starts at ENGLISH to leave out the NOTES column, whose texts are not a language.
    for (int language = L::ENGLISH; language < L::kNumLanguages; ++language) {
        const auto lang = static_cast<L::ELanguageID>(language);
        for (uint32_t cp : engine::Font::DecodeUtf8(manager->GetUsedCharacters(lang))) {
            if (cp < 0x20) continue; // line breaks lay the text out; they are not drawn
            // On failure the message prints the code point in hexadecimal, since the character
            // itself may not be displayable.
            EXPECT_TRUE(font->HasCharacter(cp)) << L::LanguageName(lang) << " U+" << std::hex << cp;
        }
    }
}

TEST_F(LocalizationTest, TheDemoSceneShowsItsLabelsInTheChosenLanguage) {
    // The language is stored before the scene loads, so that the manager inside the scene wakes
    // with Polish.
    PlayerPrefsWrapper::SetInt(L::kSelectedLanguageKey, L::POLISH);
    engine::LogCapture cap;
    ASSERT_TRUE(World().LoadSceneNow("TextMusicDemo"));
    Step();
    const engine::GameObject* label = World().Find("Label_ID_M_9");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::TextMesh>()->text(), "Czas");
    LocalizationTextMesh* total = World().Find("Label_ID_M_18")->GetComponent<LocalizationTextMesh>();
    L::singleton()->LoadLanguage(L::GERMAN);
    // No frame runs between the change and these checks, so both the new text and its fit must be
    // finished when LoadLanguage returns.
    EXPECT_EQ(total->Text(), "Gesamt");
    const engine::Vector3 size = total->Mesh()->bounds().size();
    EXPECT_LE(size.x, total->_MaxSize.x + 1e-3f);
    EXPECT_LE(size.y, total->_MaxSize.y + 1e-3f);
    EXPECT_EQ(cap.Errors(), 0);
}

} // namespace
