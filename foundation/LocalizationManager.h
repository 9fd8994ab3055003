#pragma once
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/EnumNames.h"
#include "foundation/ProgressKeys.h"
#include "engine/core/FieldCodec.h"
#include "engine/platform/SystemLanguage.h"
#include "foundation/OXEvent.h"
#include "foundation/TSingleton.h"

namespace engine {
class Font;
class Texture;
class TypeBuilder;
} // namespace engine

// Every text of the game, and every picture that carries text, in all languages: answers what the
// text of an identifier is in the selected language.
//
// The text table is `_Text` (rows set in the scene) followed by the rows of the table file
// content/text/<_TextFile>.json, read when the manager wakes (see ReadTextTable). A row's column 0
// is the identifier, column 1 the notes and column L + 1 the text in language L. When the first
// identifier appears twice, the first row wins (a warning names it).
//
// The selected language is the plain preference "SelectedLanguage" (an ELanguageID value). On a
// store without one (or with a value that is no language, logged as an error) the first run picks
// the system language when the game has it and English otherwise, and stores the choice.
//
// One manager for the whole run: its object is kept across scene loads and a duplicate gives way
// (TSingleton). Main thread only.
class LocalizationManager : public TSingleton<LocalizationManager> {
public:
    // Value = language; its text is in column value + 1.
    enum ELanguageID {
        NOTES = 0,
        ENGLISH = 1,
        FRENCH = 2,
        ITALIAN = 3,
        GERMAN = 4,
        SPANISH = 5,
        POLISH = 6,
        PORTUGUESE = 7,
        RUSSIAN = 8,
        JAPANESE = 9,
        CHINESE_SIMPLIFIED = 10,
        KOREAN = 11,
        VIETNAMESE = 12,
        INDONESIAN = 13
    };
    ENGINE_ENUM_NAMES(friend, ELanguageID, NOTES, ENGLISH, FRENCH, ITALIAN, GERMAN, SPANISH, POLISH, PORTUGUESE,
                      RUSSIAN, JAPANESE, CHINESE_SIMPLIFIED, KOREAN, VIETNAMESE, INDONESIAN)
    static constexpr int kNumLanguages = 14;
    static constexpr int kIDColumn = 0;
    static constexpr int kNumColumns = kNumLanguages + 1;
    static constexpr const char* kSelectedLanguageKey = ProgressKeys::kSelectedLanguage;
    static constexpr const char* kDefaultTextFile = "Localization";
    static constexpr const char* kTextFolder = "text";
    static constexpr int kTextTableFormat = 1;
    // The identifier of the header row the table file's rows start after (row 0, which the
    // whole-table tools leave out).
    static constexpr const char* kHeaderRowID = "TextID";

    // One text: column 0 the identifier, column 1 the notes, column L + 1 language L.
    struct Row {
        std::vector<std::string> _Columns;
        static void DescribeRecord(engine::RecordBuilder<Row>& b);
    };

    // One language's picture of a texture row.
    struct LocalizedTexture {
        std::string _TextureResourcePath;
        std::shared_ptr<engine::Texture> m_COTexture;

        static void DescribeRecord(engine::RecordBuilder<LocalizedTexture>& b);
        const std::shared_ptr<engine::Texture>& Texture() const { return m_COTexture; }
        void SetTexture(std::shared_ptr<engine::Texture> texture) { m_COTexture = std::move(texture); }
        // Textures come assigned: nothing to load.
        void LoadTexture() {}
        // Lets go of the texture.
        void UnloadTexture() { m_COTexture.reset(); }
    };

    // The pictures of one identifier, indexed by the ELanguageID value itself (entry 0 is NOTES).
    struct TextureRow {
        std::string _TextID;
        std::vector<LocalizedTexture> _LocalizedTextures;

        TextureRow() = default;
        // As many empty entries as there are textures in the list.
        explicit TextureRow(const std::vector<std::shared_ptr<engine::Texture>>& textures);
        static void DescribeRecord(engine::RecordBuilder<TextureRow>& b);

        int NumTextures() const { return static_cast<int>(_LocalizedTextures.size()); }
        // The entry, or null past either end.
        LocalizedTexture* operator[](int nIndex);
        const LocalizedTexture* operator[](int nIndex) const;
        // Sets the entry's texture and path when the index is in range.
        void SetTexture(int nIndex, std::shared_ptr<engine::Texture> coTexture, const std::string& strTexturePath);
        // The entry's texture, or null past either end.
        std::shared_ptr<engine::Texture> LoadTexture(int nIndex) const;
        void LoadTextures();
        void UnloadTexture(int nIndex);
        void UnloadTextures();
        void AddColumn() { _LocalizedTextures.emplace_back(); }
        void RemoveColumn(int nIndex);
    };

    // The font of one language.
    struct LanguageData {
        ELanguageID _LanguageID = NOTES;
        std::shared_ptr<engine::Font> _Font;
        static void DescribeRecord(engine::RecordBuilder<LanguageData>& b);
        void Init() {}
    };

    std::vector<Row> _Text;
    std::vector<TextureRow> _TextureText;
    std::vector<LanguageData> _LanguagesData;
    // The table file under content/text/ (no extension); "" reads none.
    std::string _TextFile = kDefaultTextFile;

    // Raised with the new language when the selected language changes, before LoadLanguage returns.
    static inline OXEvent<ELanguageID> EventNewLanguageLoaded;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

    ELanguageID SelectedLanguage() const { return m_eSelectedLanguage; }

    // The identifier's text in the selected language. "" when the identifier has no row or the row
    // no such column, with an error ending in " -> No Localized String ID -> " and the identifier.
    std::string GetText(std::string_view strID) const;
    std::string operator[](std::string_view strID) const { return GetText(strID); }
    // The text in the given language; "" with the error "Nie znaleziono tekstu [<LANGUAGE>]-><id>".
    std::string GetText(ELanguageID elanguageID, std::string_view strID) const;
    // The identifier's picture for the selected language; null when the identifier has no texture
    // row (an error) or the row no entry for the language.
    std::shared_ptr<engine::Texture> GetTextureText(std::string_view strID) const;

    // Selects the language: stores it as "SelectedLanguage" (and saves the store) and raises
    // EventNewLanguageLoaded. Nothing when it is already selected; a value that is no language is
    // refused with an error.
    void LoadLanguage(ELanguageID eLanguageID);
    void LoadLanguage() {}

    // The font entry of the language; null when it has none.
    const LanguageData* GetFontData(ELanguageID language) const;
    // The first `_LanguagesData` entry of the language; null when there is none.
    const LanguageData* GetFontDataFromTable(ELanguageID language) const;

    // ---- whole-table tools ----
    // The text of the first row whose identifier matches; "" when there is none.
    std::string GetTextFromTable(ELanguageID language, std::string_view strID) const;
    // Writes that text (the row grows to the column when short); nothing when there is no row.
    void SetTextToTable(ELanguageID language, std::string_view strID, const std::string& value);
    // Column nIDColum of the first row whose column nLanguageCoumn equals the text; "" when none.
    std::string GetTextID(std::string_view strText, int nIDColum, int nLanguageCoumn) const;
    // The distinct characters (UTF-8 sequences) of the language's column over rows 1 to the end, in
    // order of first appearance.
    std::string GetUsedCharacters(ELanguageID language) const;
    // The language's column of rows 1 to the end joined without separators.
    std::string GetWholeText(ELanguageID language) const;
    // Rebuilds `_Text` from rows of column texts and `_TextureText` from texture rows (their
    // identifiers and texture paths only), each only when its list is not empty.
    void SetLocalizationFromEditor(const std::vector<std::vector<std::string>>& rows,
                                   const std::vector<TextureRow>& textureRows);
    std::vector<std::vector<std::string>> GetLocalizationForEditor() const;
    std::vector<TextureRow> GetLocalizationTextureForEditor() const { return _TextureText; }

    // ---- the table file ----
    // Reads a table file: {"format": 1, "texts": [{"id": "ID_M_5", "NOTES": "...", "ENGLISH": "...",
    // "FRENCH": "...", ...}, ...]}, keys being ELanguageID names. Appends one row per text to `out`
    // and returns true. A text a language lacks (absent or "") shows the English one; each such
    // language is warned about once, with the count. A text without an identifier, a value that is
    // not a text, and an unknown key are logged naming the file and the text, and skipped. False,
    // with an error naming the file, when it is not such a table (nothing appended).
    static bool ReadTextTable(std::istream& in, const std::string& fileName, std::vector<Row>& out);
    static bool ReadTextTable(std::string_view text, const std::string& fileName, std::vector<Row>& out);

    // "ENGLISH" and so on; "" for a value that is no language.
    static const char* LanguageName(ELanguageID language);
    static bool IsLanguage(int value) { return value >= 0 && value < kNumLanguages; }
    // The language a first run selects on a device set to that system language.
    static ELanguageID FirstRunLanguage(engine::SystemLanguage systemLanguage);

private:
    void ReadSelectedLanguage();
    void LoadTextFile();
    void RebuildTables();
    const Row* FindRow(std::string_view strID) const;
    Row* FindTableRow(std::string_view strID);
    static void StoreLanguage(ELanguageID language);

    ELanguageID m_eSelectedLanguage = NOTES;
    std::unordered_map<std::string, size_t> m_vText;        // identifier -> index in _Text
    std::unordered_map<std::string, size_t> m_vTextureText; // identifier -> index in _TextureText
    std::unordered_map<int, size_t> m_vData;                // language -> index in _LanguagesData
};
