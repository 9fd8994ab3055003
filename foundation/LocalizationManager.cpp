/*
 * Keeps a table of texts with one row per identifier and one column per language, and hands out
 * the entry for the selected language; textures and fonts are looked up in a similar way. Awake
 * picks the language, appends the rows of the JSON file to those of the scene, and then indexes
 * the rows by identifier. The indexes hold positions in the row lists, so any change to the order
 * or number of rows must be followed by RebuildTables. The whole-table tools scan the rows
 * directly and don't need the indexes.
 */
#include "foundation/LocalizationManager.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <unordered_set>

#include "engine/core/ComponentType.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/ContentFiles.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "foundation/PlayerPrefsWrapper.h"

namespace {

// A name's position is its ELanguageID value. LanguageName and LanguageFromName both rely on that,
// and the same names are the keys in the JSON file, so a changed order would put texts into the
// wrong columns.
constexpr std::array<const char*, LocalizationManager::kNumLanguages> kLanguageNames = {"NOTES",
                                                                                        "ENGLISH",
                                                                                        "FRENCH",
                                                                                        "ITALIAN",
                                                                                        "GERMAN",
                                                                                        "SPANISH",
                                                                                        "POLISH",
                                                                                        "PORTUGUESE",
                                                                                        "RUSSIAN",
                                                                                        "JAPANESE",
                                                                                        "CHINESE_SIMPLIFIED",
                                                                                        "KOREAN",
                                                                                        "VIETNAMESE",
                                                                                        "INDONESIAN"};

// How many identifiers a fallback warning lists before it only counts.
constexpr size_t kListedIDs = 5;

// The identifier stands ahead of the languages in a row, hence the shift by one: NOTES (0) is in
// column 1 and ENGLISH (1) in column 2.
int Column(LocalizationManager::ELanguageID language) { return static_cast<int>(language) + 1; }

int LanguageFromName(std::string_view name) {
    // The names as views, measured once: every key of every text is looked up here.
    static const auto kViews = [] {
        std::array<std::string_view, LocalizationManager::kNumLanguages> views;
        for (size_t i = 0; i < views.size(); ++i) views[i] = kLanguageNames[i];
        return views;
    }();
    // The match is exact, case included: "English" gives -1, and the table reader then reports an
    // unknown key.
    for (size_t i = 0; i < kViews.size(); ++i)
        if (name == kViews[i]) return static_cast<int>(i);
    return -1;
}

// The length of the UTF-8 sequence starting with this byte (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    // Lead byte 0xC3 gives 2, 0xE3 gives 3 and 0xF0 gives 4. Continuation bytes (0x80 to 0xBF) and
    // bytes from 0xF8 up give 1, so a caller stepping by the result moves on even through broken
    // text.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace

// ---- records ----

void LocalizationManager::Row::DescribeRecord(engine::RecordBuilder<Row>& b) { b.Field("_Columns", &Row::_Columns); }

void LocalizationManager::LocalizedTexture::DescribeRecord(engine::RecordBuilder<LocalizedTexture>& b) {
    b.Field("_TextureResourcePath", &LocalizedTexture::_TextureResourcePath);
    b.Field("m_COTexture", &LocalizedTexture::m_COTexture);
}

LocalizationManager::TextureRow::TextureRow(const std::vector<std::shared_ptr<engine::Texture>>& textures)
    : _LocalizedTextures(textures.size()) {}

void LocalizationManager::TextureRow::DescribeRecord(engine::RecordBuilder<TextureRow>& b) {
    b.Field("_TextID", &TextureRow::_TextID);
    b.Field("_LocalizedTextures", &TextureRow::_LocalizedTextures);
}

// An index outside the row gives null, which is why the methods below can take an unchecked index
// and do nothing, or return null, when it doesn't fit. The pointer goes stale when RemoveColumn
// changes the list.
LocalizationManager::LocalizedTexture* LocalizationManager::TextureRow::operator[](int nIndex) {
    if (nIndex < 0 || nIndex >= NumTextures()) return nullptr;
    return &_LocalizedTextures[static_cast<size_t>(nIndex)];
}

const LocalizationManager::LocalizedTexture* LocalizationManager::TextureRow::operator[](int nIndex) const {
    if (nIndex < 0 || nIndex >= NumTextures()) return nullptr;
    return &_LocalizedTextures[static_cast<size_t>(nIndex)];
}

void LocalizationManager::TextureRow::SetTexture(int nIndex, std::shared_ptr<engine::Texture> coTexture,
                                                 const std::string& strTexturePath) {
    if (LocalizedTexture* entry = (*this)[nIndex]) {
        entry->SetTexture(std::move(coTexture));
        entry->_TextureResourcePath = strTexturePath;
    }
}

std::shared_ptr<engine::Texture> LocalizationManager::TextureRow::LoadTexture(int nIndex) const {
    const LocalizedTexture* entry = (*this)[nIndex];
    // Asks the entry for its Texture() instead of calling the entry's LoadTexture, as LoadTextures
    // does for the whole row.
    return entry ? entry->Texture() : nullptr;
}

void LocalizationManager::TextureRow::LoadTextures() {
    for (LocalizedTexture& entry : _LocalizedTextures) entry.LoadTexture();
}

void LocalizationManager::TextureRow::UnloadTexture(int nIndex) {
    if (LocalizedTexture* entry = (*this)[nIndex]) entry->UnloadTexture();
}

void LocalizationManager::TextureRow::UnloadTextures() {
    for (LocalizedTexture& entry : _LocalizedTextures) entry.UnloadTexture();
}

void LocalizationManager::TextureRow::RemoveColumn(int nIndex) {
    // Later entries move down by one: after removing index 2, the former entry 3 answers to 2.
    // GetTextureText uses the language number as the index, so the rows must keep matching the
    // language order.
    if (nIndex >= 0 && nIndex < NumTextures()) _LocalizedTextures.erase(_LocalizedTextures.begin() + nIndex);
}

void LocalizationManager::LanguageData::DescribeRecord(engine::RecordBuilder<LanguageData>& b) {
    b.Field("_LanguageID", &LanguageData::_LanguageID);
    b.Field("_Font", &LanguageData::_Font);
}

// ---- the manager ----

void LocalizationManager::Describe(engine::TypeBuilder& b) {
    // The lookup maps and the selected language are not among the described fields; Awake sets
    // them up on each start.
    b.Field("_Text", &LocalizationManager::_Text);
    b.Field("_TextureText", &LocalizationManager::_TextureText);
    b.Field("_LanguagesData", &LocalizationManager::_LanguagesData);
    b.Field("_TextFile", &LocalizationManager::_TextFile);
}

void LocalizationManager::Awake() {
    TSingleton<LocalizationManager>::Awake();
    // When another object holds the singleton, this one stops here, with no language read and no
    // tables built.
    if (ms_Singleton.Get() != this) return;
    ReadSelectedLanguage();
    // Has to run before RebuildTables, or the rows from the file would be missing from the index
    // and GetText would not find them.
    LoadTextFile();
    RebuildTables();
    engine::World::Current().DontDestroyOnLoad(gameObject());
}

void LocalizationManager::ReadSelectedLanguage() {
    const int stored = PlayerPrefsWrapper::GetInt(kSelectedLanguageKey, 0);
    // NOTES is number 0, the default for an absent preference, so it stands for "nothing chosen
    // yet" and not for a usable choice.
    if (stored != NOTES && IsLanguage(stored)) {
        m_eSelectedLanguage = static_cast<ELanguageID>(stored);
        return;
    }
    // An absent choice is the normal first run and passes silently; only a number outside the
    // languages is reported.
    if (stored != NOTES)
        engine::Log::Error(std::string("LocalizationManager: the preference \"") + kSelectedLanguageKey + "\" holds " +
                               std::to_string(stored) + ", which is no language; choosing again",
                           gameObject());
    m_eSelectedLanguage = FirstRunLanguage(engine::Platform::systemLanguage());
    // Stored at once, so the next start reads this choice and no longer asks for the system
    // language.
    StoreLanguage(m_eSelectedLanguage);
}

LocalizationManager::ELanguageID LocalizationManager::FirstRunLanguage(engine::SystemLanguage systemLanguage) {
    using engine::SystemLanguage;
    switch (systemLanguage) {
    case SystemLanguage::French: return FRENCH;
    case SystemLanguage::German: return GERMAN;
    case SystemLanguage::Indonesian: return INDONESIAN;
    case SystemLanguage::Italian: return ITALIAN;
    case SystemLanguage::Japanese: return JAPANESE;
    case SystemLanguage::Korean: return KOREAN;
    case SystemLanguage::Polish: return POLISH;
    case SystemLanguage::Portuguese: return PORTUGUESE;
    case SystemLanguage::Russian: return RUSSIAN;
    case SystemLanguage::Spanish: return SPANISH;
    case SystemLanguage::Vietnamese: return VIETNAMESE;
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return CHINESE_SIMPLIFIED;
    // A system language without a case of its own falls back to ENGLISH.
    default: return ENGLISH;
    }
}

void LocalizationManager::StoreLanguage(ELanguageID language) {
    PlayerPrefsWrapper::SetInt(kSelectedLanguageKey, static_cast<int>(language));
    engine::Preferences::Get().Save();
}

void LocalizationManager::LoadTextFile() {
    // No file name means the manager works with the rows of the scene alone.
    if (_TextFile.empty()) return;
    const std::filesystem::path path = engine::ContentFiles::Path(kTextFolder, _TextFile, ".json");
    if (path.empty()) {
        engine::Log::Error("LocalizationManager: the table file name \"" + _TextFile + "\" is not a file name",
                           gameObject());
        return;
    }
    std::string text;
    if (std::string why; !engine::DataFile::Read(path, engine::DataFile::kMaxJsonBytes, text, why)) {
        engine::Log::Error("LocalizationManager: cannot open the text table " + path.string() + " (" + why + ")",
                           gameObject());
        return;
    }
    std::vector<Row> rows;
    // On failure _Text stays as the scene gave it, without even the header row being added.
    if (!ReadTextTable(std::string_view(text), path.string(), rows)) return;
    Row header;
    header._Columns.push_back(kHeaderRowID);
    for (const char* name : kLanguageNames) header._Columns.push_back(name);
    // GetWholeText takes row 0 for the header and skips it. Without a header here, the first text
    // of the file would be left out there.
    if (_Text.empty()) _Text.push_back(std::move(header));
    // File rows go behind the scene's rows, and RebuildTables keeps the first row of an
    // identifier, so a scene row wins over a file row with the same identifier.
    for (Row& row : rows) _Text.push_back(std::move(row));
}

// Reads the whole stream under the same size limit as LoadTextFile and passes it to the overload
// below, so both routes follow the same parsing rules.
bool LocalizationManager::ReadTextTable(std::istream& in, const std::string& fileName, std::vector<Row>& out) {
    std::string text;
    if (std::string why; !engine::DataFile::Read(in, engine::DataFile::kMaxJsonBytes, text, why)) {
        engine::Log::Error("LocalizationManager: " + fileName + ": " + why + "; no texts read");
        return false;
    }
    return ReadTextTable(std::string_view(text), fileName, out);
}

// A fault in the file as a whole returns false and adds no rows to the list. A fault in a single
// text is logged and that text or column is skipped, yet the result is still true, so true doesn't
// mean that every entry was taken.
bool LocalizationManager::ReadTextTable(std::string_view fileText, const std::string& fileName, std::vector<Row>& out) {
    engine::JsonDocument document;
    if (std::string why; !engine::DataFile::ParseJson(fileText, document, why)) {
        engine::Log::Error("LocalizationManager: " + fileName + ": " + why + "; no texts read");
        return false;
    }
    const engine::JsonValue& doc = document.root();
    if (!doc.is_object()) {
        engine::Log::Error("LocalizationManager: " + fileName + " is not a JSON object; no texts read");
        return false;
    }
    const auto format = doc.find("format");
    // The order of the tests matters: the number is read only once the key is known to exist and
    // to hold an integer.
    if (format == doc.end() || !format->is_number_integer() || format->get<int>() != kTextTableFormat) {
        engine::Log::Error("LocalizationManager: " + fileName + ": \"format\" must be " +
                           std::to_string(kTextTableFormat) + "; no texts read");
        return false;
    }
    const auto texts = doc.find("texts");
    out.reserve(out.size() + (texts != doc.end() && texts->is_array() ? texts->size() : 0));
    if (texts == doc.end() || !texts->is_array()) {
        engine::Log::Error("LocalizationManager: " + fileName + ": \"texts\" must be a list; no texts read");
        return false;
    }

    std::array<std::vector<std::string>, kNumLanguages> lacking; // identifiers per language
    size_t index = 0;
    for (const engine::JsonValue& text : *texts) {
        // Counted before any skip, so messages give the position in the file: the third entry is
        // texts[2] even if texts[1] was rejected.
        const size_t at = index++;
        const auto where = [&] { return fileName + ": texts[" + std::to_string(at) + "]"; };
        if (!text.is_object()) {
            engine::Log::Error("LocalizationManager: " + where() + " is not an object; skipped");
            continue;
        }
        const auto id = text.find("id");
        if (id == text.end() || !id->is_string() || id->text().empty()) {
            engine::Log::Error("LocalizationManager: " + where() + " has no \"id\"; skipped");
            continue;
        }
        Row row;
        // The row gets its full width at the start. A language the file leaves out is then an
        // empty column, which the fallback below can fill, and not a missing one.
        row._Columns.assign(kNumColumns, std::string());
        row._Columns[kIDColumn] = id->text();
        // Reads the identifier out of the row at the moment of the call, so it must not be used
        // after the row has been moved into the list.
        const auto named = [&] { return fileName + ": \"" + row._Columns[kIDColumn] + "\""; };
        for (auto it = text.begin(); it != text.end(); ++it) {
            // The identifier was taken above; without this test its key would be reported as an
            // unknown language.
            if (it == id) continue;
            const int language = LanguageFromName(it.key());
            if (language < 0) {
                engine::Log::Warning("LocalizationManager: " + named() + ": unknown key \"" + std::string(it.key()) +
                                     "\"");
                continue;
            }
            if (!it->is_string()) {
                engine::Log::Error("LocalizationManager: " + named() + ": \"" + std::string(it.key()) +
                                   "\" is not a text; skipped");
                continue;
            }
            row._Columns[static_cast<size_t>(Column(static_cast<ELanguageID>(language)))] = it->text();
        }
        // A text without ENGLISH is reported but its row stays. The fallback then copies an empty
        // string, so the other empty columns remain empty and still count as lacking.
        const std::string& english = row._Columns[static_cast<size_t>(Column(ENGLISH))];
        if (english.empty()) engine::Log::Error("LocalizationManager: " + named() + " has no ENGLISH text");
        // Starts behind ENGLISH, so an empty NOTES column stays empty. With ENGLISH "Play" and no
        // POLISH, the Polish column becomes "Play" and the identifier joins the Polish list.
        for (int language = ENGLISH + 1; language < kNumLanguages; ++language) {
            std::string& column = row._Columns[static_cast<size_t>(Column(static_cast<ELanguageID>(language)))];
            if (!column.empty()) continue;
            column = english;
            lacking[static_cast<size_t>(language)].push_back(row._Columns[kIDColumn]);
        }
        out.push_back(std::move(row));
    }

    // One warning per language instead of one per text. With 7 identifiers lacking, it lists the
    // first five, adds ", ..." and gives the count 7.
    for (int language = ENGLISH + 1; language < kNumLanguages; ++language) {
        const std::vector<std::string>& ids = lacking[static_cast<size_t>(language)];
        if (ids.empty()) continue;
        std::string list;
        for (size_t i = 0; i < ids.size() && i < kListedIDs; ++i) list += (i ? ", " : "") + ids[i];
        if (ids.size() > kListedIDs) list += ", ...";
        engine::Log::Warning("LocalizationManager: " + fileName + " has no " +
                             kLanguageNames[static_cast<size_t>(language)] + " text for " + std::to_string(ids.size()) +
                             " identifier(s) (" + list + "); English is shown for them");
    }
    return true;
}

void LocalizationManager::RebuildTables() {
    // Emptied first because this runs again after SetLocalizationFromEditor, and try_emplace would
    // keep the old positions.
    m_vText.clear();
    m_vTextureText.clear();
    m_vData.clear();
    // The first record of a language wins, and later ones for it are dropped without a message.
    for (size_t i = 0; i < _LanguagesData.size(); ++i)
        m_vData.try_emplace(static_cast<int>(_LanguagesData[i]._LanguageID), i);
    for (size_t i = 0; i < _Text.size(); ++i) {
        const std::vector<std::string>& columns = _Text[i]._Columns;
        // A row without columns has no identifier to index. It still uses up a position, so the
        // stored numbers keep matching _Text.
        if (columns.empty()) continue;
        if (!m_vText.try_emplace(columns[kIDColumn], i).second)
            engine::Log::Warning("LocalizationManager: the text identifier \"" + columns[kIDColumn] +
                                     "\" appears again; the first row is kept",
                                 gameObject());
    }
    for (size_t i = 0; i < _TextureText.size(); ++i)
        if (!m_vTextureText.try_emplace(_TextureText[i]._TextID, i).second)
            engine::Log::Warning("LocalizationManager: the texture identifier \"" + _TextureText[i]._TextID +
                                     "\" appears again; the first row is kept",
                                 gameObject());
}

const LocalizationManager::Row* LocalizationManager::FindRow(std::string_view strID) const {
    const auto it = m_vText.find(std::string(strID));
    // The pointer leads into _Text and holds until the rows change.
    return it == m_vText.end() ? nullptr : &_Text[it->second];
}

std::string LocalizationManager::GetText(std::string_view strID) const {
    const Row* row = FindRow(strID);
    const size_t column = static_cast<size_t>(Column(m_eSelectedLanguage));
    // An empty column counts as found and is returned without a message; the error below is for a
    // missing row or a row too short for the language.
    if (row && column < row->_Columns.size()) return row->_Columns[column];
    const std::string failure = row ? std::string("LocalizationManager.GetText: the row has no ") +
                                          LanguageName(m_eSelectedLanguage) + " column"
                                    : std::string("LocalizationManager.GetText: no row for the identifier");
    engine::Log::Error(failure + " -> No Localized String ID -> " + std::string(strID));
    return {};
}

std::string LocalizationManager::GetText(ELanguageID elanguageID, std::string_view strID) const {
    const Row* row = FindRow(strID);
    // The language is checked before it becomes a column number, because here it comes from the
    // caller and may be out of range.
    if (row && IsLanguage(elanguageID)) {
        const size_t column = static_cast<size_t>(Column(elanguageID));
        if (column < row->_Columns.size()) return row->_Columns[column];
    }
    const char* name = LanguageName(elanguageID);
    // LanguageName gives an empty name for an invalid language, in which case its number is
    // printed. The temporary string behind c_str() lives until the whole call is done.
    engine::Log::Error(std::string("Nie znaleziono tekstu [") + (*name ? name : std::to_string(elanguageID).c_str()) +
                       "]->" + std::string(strID));
    return {};
}

std::shared_ptr<engine::Texture> LocalizationManager::GetTextureText(std::string_view strID) const {
    const auto it = m_vTextureText.find(std::string(strID));
    if (it == m_vTextureText.end()) {
        engine::Log::Error("LocalizationManager.GetTextureText: no texture row for the identifier " +
                           std::string(strID));
        return nullptr;
    }
    // The language number is used without the shift of Column, since a texture row keeps its
    // identifier in a field of its own.
    return _TextureText[it->second].LoadTexture(static_cast<int>(m_eSelectedLanguage));
}

void LocalizationManager::LoadLanguage(ELanguageID eLanguageID) {
    // Choosing the current language again neither saves nor raises the event.
    if (eLanguageID == m_eSelectedLanguage) return;
    if (!IsLanguage(eLanguageID)) {
        engine::Log::Error("LocalizationManager.LoadLanguage: " + std::to_string(eLanguageID) + " is no language",
                           gameObject());
        return;
    }
    // The new language is set and stored before the event, so a listener that calls GetText during
    // it already gets the new texts.
    m_eSelectedLanguage = eLanguageID;
    StoreLanguage(eLanguageID);
    EventNewLanguageLoaded.FastInvoke(eLanguageID);
}

const LocalizationManager::LanguageData* LocalizationManager::GetFontData(ELanguageID language) const {
    const auto it = m_vData.find(static_cast<int>(language));
    return it == m_vData.end() ? nullptr : &_LanguagesData[it->second];
}

const LocalizationManager::LanguageData* LocalizationManager::GetFontDataFromTable(ELanguageID language) const {
    // Scans the records themselves, so it works before RebuildTables has run. It returns the first
    // match, the same record that GetFontData finds through the index.
    for (const LanguageData& data : _LanguagesData)
        if (data._LanguageID == language) return &data;
    return nullptr;
}

// ---- whole-table tools ----

LocalizationManager::Row* LocalizationManager::FindTableRow(std::string_view strID) {
    // Returns the first match, in line with the index, which also keeps the first row of an
    // identifier.
    for (Row& row : _Text)
        if (!row._Columns.empty() && row._Columns[kIDColumn] == strID) return &row;
    return nullptr;
}

std::string LocalizationManager::GetTextFromTable(ELanguageID language, std::string_view strID) const {
    const size_t column = static_cast<size_t>(Column(language));
    for (const Row& row : _Text)
        if (!row._Columns.empty() && row._Columns[kIDColumn] == strID)
            return column < row._Columns.size() ? row._Columns[column] : std::string();
    return {};
}

void LocalizationManager::SetTextToTable(ELanguageID language, std::string_view strID, const std::string& value) {
    if (!IsLanguage(language)) return;
    Row* row = FindTableRow(strID);
    // Unknown identifiers are ignored; no row is added.
    if (!row) return;
    const size_t column = static_cast<size_t>(Column(language));
    // A row may be shorter than the language needs; the columns added in between stay empty. The
    // identifier column isn't touched, so the index remains valid.
    if (row->_Columns.size() <= column) row->_Columns.resize(column + 1);
    row->_Columns[column] = value;
}

// Looks up in reverse, from a text to its identifier. Both numbers are raw column numbers, not
// language numbers: ENGLISH texts are in column 2. If several rows hold the same text, the first
// one decides.
std::string LocalizationManager::GetTextID(std::string_view strText, int nIDColum, int nLanguageCoumn) const {
    if (nIDColum < 0 || nLanguageCoumn < 0) return {};
    for (const Row& row : _Text) {
        const std::vector<std::string>& c = row._Columns;
        if (static_cast<size_t>(nLanguageCoumn) < c.size() && c[static_cast<size_t>(nLanguageCoumn)] == strText)
            return static_cast<size_t>(nIDColum) < c.size() ? c[static_cast<size_t>(nIDColum)] : std::string();
    }
    return {};
}

std::string LocalizationManager::GetUsedCharacters(ELanguageID language) const {
    const std::string whole = GetWholeText(language);
    std::string out;
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < whole.size();) {
        // Cut to the bytes that are left, so a sequence broken off at the end is taken as it is.
        // The length is at least 1, so the loop ends.
        const size_t n = std::min(SequenceLength(static_cast<unsigned char>(whole[i])), whole.size() - i);
        std::string character = whole.substr(i, n);
        // Characters are added at their first appearance: "abca" gives "abc".
        if (seen.insert(character).second) out += character;
        i += n;
    }
    return out;
}

std::string LocalizationManager::GetWholeText(ELanguageID language) const {
    const size_t column = static_cast<size_t>(Column(language));
    std::string out;
    // Row 0 is the header, whose columns hold language names and not texts.
    for (size_t i = 1; i < _Text.size(); ++i)
        if (column < _Text[i]._Columns.size()) out += _Text[i]._Columns[column];
    return out;
}

void LocalizationManager::SetLocalizationFromEditor(const std::vector<std::vector<std::string>>& rows,
                                                    const std::vector<TextureRow>& textureRows) {
    // An empty list means "leave this table alone", so the texts can be replaced without the
    // textures and the other way round, but neither table can be emptied this way.
    if (!rows.empty()) {
        _Text.clear();
        for (const std::vector<std::string>& columns : rows) _Text.push_back(Row{columns});
    }
    if (!textureRows.empty()) {
        _TextureText.clear();
        for (const TextureRow& source : textureRows) {
            TextureRow row;
            row._TextID = source._TextID;
            for (const LocalizedTexture& entry : source._LocalizedTextures) {
                // Just the path is carried over; the copy starts without the texture that the
                // source entry may hold.
                LocalizedTexture copy;
                copy._TextureResourcePath = entry._TextureResourcePath;
                row._LocalizedTextures.push_back(std::move(copy));
            }
            _TextureText.push_back(std::move(row));
        }
    }
    // The row positions may have changed, so the old indexes could lead to wrong rows or past the
    // end.
    RebuildTables();
}

std::vector<std::vector<std::string>> LocalizationManager::GetLocalizationForEditor() const {
    std::vector<std::vector<std::string>> out;
    out.reserve(_Text.size());
    // Copies every row, header included, in the form that SetLocalizationFromEditor takes back.
    for (const Row& row : _Text) out.push_back(row._Columns);
    return out;
}

const char* LocalizationManager::LanguageName(ELanguageID language) {
    // Gives an empty string and not null for an invalid number, so callers can print the result or
    // test its first character.
    return IsLanguage(language) ? kLanguageNames[static_cast<size_t>(language)] : "";
}
