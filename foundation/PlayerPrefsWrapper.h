#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The one storage layer over the key-value preferences (engine::Preferences). Plain entries are
// stored as they are (device settings); secure entries (progress, scores, counters, scene routing)
// are stored under a scrambled form of the key, with the value's text scrambled as well. Every
// secure entry is a text entry in the store: integers as decimal text, floats as decimal text in
// the general format with at most seven significant digits, flags as "1" or "0".
//
// The scrambling is obfuscation against casual editing, not encryption: a substitution table and
// a running offset that carries on from the key into the value. Stored files depend on the exact
// tables and rules, so they never change. Bytes outside the printable ASCII range (control
// characters and the bytes of UTF-8 sequences) pass through unchanged and do not move the offset,
// so any UTF-8 text survives.
//
// Absent keys read as the caller's default; a secure number whose stored text does not parse reads
// as the default too. Main thread only.
class PlayerPrefsWrapper {
public:
    PlayerPrefsWrapper() = delete;

    static constexpr uint8_t START_CHAR = 32;
    static constexpr uint8_t STOP_CHAR = 126;
    static constexpr uint8_t CHARS_COUNT = 95;
    static constexpr size_t kTableSize = 127;
    using KeyTable = std::array<uint8_t, kTableSize>;

    // The substitution table (entries 32..126 a permutation of 32..126; 0..31 unused) and its
    // inverse.
    static const KeyTable s_EncryptKey;
    static const KeyTable s_DecryptKey;

    // A plain value as the type-generic conversions hand it over.
    using Value = std::variant<float, int, std::string>;

    // ---- plain entries ----
    static bool HasKey(const std::string& strKey);
    static void DeleteKey(const std::string& strKey);
    static void SetInt(const std::string& strKey, int nValue);
    static void SetFloat(const std::string& strKey, float fValue);
    static void SetString(const std::string& strKey, const std::string& strValue);
    static int GetInt(const std::string& strKey, int nDefaultValue = 0);
    static float GetFloat(const std::string& strKey, float fDefaultValue = 0);
    static std::string GetString(const std::string& strKey, const std::string& strDefaultValue = "");
    // Deletes that plain key when it exists.
    static void DeleteRepository(const std::string& repository_name);
    // Kept for callers; they do nothing.
    static void LoadRepository(const std::string& repository_name);
    static void SaveRepository(const std::string& repository_name);
    static void SaveRepositoryCloud(const std::string& repository_name);
    static void Log(std::string_view text);
    // The plain entry under the key whatever its type; none when absent or unreadable.
    static std::optional<Value> GetPlainEntry(const std::string& strKey);
    // Stores a plain entry of the value's type.
    static void SetPlainEntry(const std::string& strKey, const Value& value);
    // The float under the key in the downloaded cloud record, or the default (a failure on the
    // way is logged as "GetFloatCloud Failed -> " + key + " -> " + reason).
    static float GetFloatCloud(const std::string& strKey, float fDefaultValue);

    // ---- secure entries ----
    static void SetIntSecure(const std::string& strKey, int nValue);
    static void SetFloatSecure(const std::string& strKey, float fValue);
    static void SetStringSecure(const std::string& strKey, const std::string& strValue);
    static int GetIntSecure(const std::string& strKey, int nDefaultValue = 0);
    static float GetFloatSecure(const std::string& strKey, float fDefaultValue = 0);
    static std::string GetStringSecure(const std::string& strKey, const std::string& strDefaultValue = "");
    // True when the scrambled key exists, or else when a plain key of the same name exists.
    static bool HasKeySecure(const std::string& strKey);
    // Deletes the scrambled key and a plain key of the same name, each when present.
    static void DeleteKeySecure(const std::string& strKey);

    // ---- parsing and the scrambler ----
    // The decimal 32-bit integer the text holds (blanks around it and a sign allowed), or the
    // default.
    static int ParseInt(std::string_view strValue, int nDefaultValue);
    // The float the text holds (decimal point, optional exponent, "NaN", "Infinity"), or the
    // default.
    static float ParseFloat(std::string_view strValue, float fDefaultValue);
    // The text of a float as secure entries store it: general format, at most seven significant
    // digits, "." as the decimal point.
    static std::string FloatToText(float fValue);
    // Scrambles / unscrambles, carrying the running offset in and out.
    static std::string Encrypt(std::string_view str, int& seed);
    static std::string Encrypt(std::string_view str);
    static std::string Decrypt(std::string_view str, int& seed);
    static std::string Decrypt(std::string_view str);
    // Unscrambles a stored key and then its value with one running offset starting at 0.
    static void Decrypt(std::string& strKey, std::string& value);

    // The secure entries by their plain type.
    class SecurePrefs {
    public:
        SecurePrefs() = delete;

        enum class KeyType { Float = 0, Int = 1, String = 2 };

        static void SetInt(const std::string& name, int value);
        static int GetInt(const std::string& name, int defaultValue = 0);
        static void SetFloat(const std::string& name, float value);
        static float GetFloat(const std::string& name, float defaultValue = 0);
        static void SetString(const std::string& name, const std::string& value);
        static std::string GetString(const std::string& name, const std::string& defaultValue = "");
        // The type is not consulted.
        static void SetString(const std::string& name, const std::string& value, KeyType type);
        static std::string GetString(const std::string& name, const std::string& defaultValue, KeyType type);
        static void SetBool(const std::string& name, bool value);
        // True exactly when the stored text is "1"; the default when absent.
        static bool GetBool(const std::string& name, bool defaultValue = false);
        // The scrambled key exists, or the plain key too when `allowUncrypted`.
        static bool HasKey(const std::string& name, bool allowUncrypted = true);
        static void DeleteKey(const std::string& name, bool allowUncrypted = true);

        // Moves an entry from its secure form to a plain entry of the type; the stored value, or
        // none when there was no secure entry. The secure key is deleted, a plain one is not.
        static std::optional<Value> FromEncryptedToUnencrypted(const std::string& name, KeyType type);
        // Moves a plain entry of the type to its secure form; the value, or none when there was no
        // plain entry.
        static std::optional<Value> FromUnencrypredToEncrypted(const std::string& name, KeyType type);

        // Scrambles and unscrambles the text, logs the three texts and says whether they agree.
        static bool Test(const std::string& toEncode);
        // Logs a newly drawn table pair as source text (a development aid).
        static void GenerateKey();

        // The stored (scrambled) key of a name, and the offset after it.
        static std::string StoredKey(const std::string& name, int& seed);
        static std::string StoredKey(const std::string& name);

    private:
        // The plain readers and writers by type (text in, value out).
        static Value GetPlain(KeyType type, const std::string& name, const std::string& defaultText);
        static Value SetPlain(KeyType type, const std::string& name, const std::string& valueText);
        static std::string ValueText(const Value& value);
    };
};
