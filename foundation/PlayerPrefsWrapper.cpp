/*
 * Reads and writes entries of a key-value store, either typed and plain or as text whose key and
 * value are both scrambled. A secure write turns the value into text, scrambles the name from
 * offset 0, then scrambles the text from the offset the name left. A read repeats the name step,
 * which both finds the entry and recovers that offset, and then reverses the value. The secure
 * calls of the wrapper hand over to SecurePrefs, whose number and flag methods build on its
 * SetString and GetString. Beyond its constant tables the class keeps no state of its own.
 */
#include "foundation/PlayerPrefsWrapper.h"

#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/Preferences.h"
#include "services/OXCloudWrapper.h"

namespace {

using KeyTable = PlayerPrefsWrapper::KeyTable;

constexpr int kStart = PlayerPrefsWrapper::START_CHAR;
constexpr int kStop = PlayerPrefsWrapper::STOP_CHAR;
constexpr int kCount = PlayerPrefsWrapper::CHARS_COUNT;

// The substitution of every printable code, 32..126 in order. Fixed for good: every stored secure
// entry was written with it.
constexpr std::array<uint8_t, kCount> kSubstitution = {
    0x6F, 0x43, 0x24, 0x28, 0x48, 0x51, 0x5C, 0x2C, 0x70, 0x58, 0x4F, 0x76, 0x67, 0x26, 0x78, 0x5B, 0x3F, 0x33, 0x74,
    0x23, 0x40, 0x6C, 0x4E, 0x47, 0x5E, 0x65, 0x2A, 0x6B, 0x7A, 0x32, 0x35, 0x31, 0x36, 0x3D, 0x75, 0x6A, 0x34, 0x4D,
    0x38, 0x3A, 0x57, 0x66, 0x39, 0x3E, 0x4C, 0x77, 0x7D, 0x69, 0x2F, 0x52, 0x44, 0x71, 0x2E, 0x56, 0x25, 0x7E, 0x73,
    0x68, 0x20, 0x2B, 0x46, 0x62, 0x59, 0x27, 0x60, 0x53, 0x6E, 0x29, 0x50, 0x21, 0x5A, 0x49, 0x45, 0x3C, 0x55, 0x63,
    0x37, 0x6D, 0x42, 0x22, 0x64, 0x79, 0x30, 0x7C, 0x54, 0x72, 0x4B, 0x41, 0x2D, 0x61, 0x4A, 0x5F, 0x3B, 0x5D, 0x7B,
};

// Shifts the substitutes up so that a character code indexes the table directly: slot 32 takes the
// first one and slot 126 the last. Slots 0..31 stay 0.
constexpr KeyTable MakeEncryptKey() {
    KeyTable t{};
    for (int c = kStart; c <= kStop; ++c) t[c] = kSubstitution[c - kStart];
    return t;
}

// Inverts the table by writing c into slot enc[c]. The input must be a permutation: with a
// duplicate the later c would overwrite the earlier one, and a code above 126 would index past the
// array.
constexpr KeyTable MakeDecryptKey(const KeyTable& enc) {
    KeyTable t{};
    for (int c = kStart; c <= kStop; ++c) t[enc[c]] = static_cast<uint8_t>(c);
    return t;
}

// Range and uniqueness are enough, because 95 distinct values within 95 codes must cover them all.
// The range tests stand first in the condition, so seen is never indexed out of bounds.
constexpr bool IsPermutation(const KeyTable& enc) {
    bool seen[PlayerPrefsWrapper::kTableSize] = {};
    for (int c = kStart; c <= kStop; ++c) {
        if (enc[c] < kStart || enc[c] > kStop || seen[enc[c]]) return false;
        seen[enc[c]] = true;
    }
    return true;
}

constexpr KeyTable kEncryptKey = MakeEncryptKey();
// Checked at build time, so a mistyped table stops the build before it can write entries that do
// not read back.
static_assert(IsPermutation(kEncryptKey), "the substitution must be a permutation of 32..126");

// Decides which bytes the scrambler changes. Both tables map 32..126 onto itself, so a scrambled
// byte still passes this test and Decrypt skips exactly the bytes that Encrypt skipped.
bool IsPrintable(unsigned char c) { return c >= kStart && c <= kStop; }

constexpr std::string_view kBlanks = " \t\n\r\v\f";

// The result is a view into the caller's text and lives no longer than that text. Blank or empty
// input has to return early, since substr throws when its start lies beyond the end.
std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

engine::PreferenceStore& Store() { return engine::Preferences::Get(); }

} // namespace

// Both initialisers are constant expressions, so the tables are ready before any dynamic
// initialisation runs.
const PlayerPrefsWrapper::KeyTable PlayerPrefsWrapper::s_EncryptKey = kEncryptKey;
const PlayerPrefsWrapper::KeyTable PlayerPrefsWrapper::s_DecryptKey = MakeDecryptKey(kEncryptKey);

// ---- plain entries ----

bool PlayerPrefsWrapper::HasKey(const std::string& strKey) { return Store().HasKey(strKey); }
void PlayerPrefsWrapper::DeleteKey(const std::string& strKey) { Store().DeleteKey(strKey); }
void PlayerPrefsWrapper::SetInt(const std::string& strKey, int nValue) { Store().SetInt(strKey, nValue); }
void PlayerPrefsWrapper::SetFloat(const std::string& strKey, float fValue) { Store().SetFloat(strKey, fValue); }
void PlayerPrefsWrapper::SetString(const std::string& strKey, const std::string& strValue) {
    Store().SetString(strKey, strValue);
}
int PlayerPrefsWrapper::GetInt(const std::string& strKey, int nDefaultValue) {
    return Store().GetInt(strKey, nDefaultValue);
}
float PlayerPrefsWrapper::GetFloat(const std::string& strKey, float fDefaultValue) {
    return Store().GetFloat(strKey, fDefaultValue);
}
std::string PlayerPrefsWrapper::GetString(const std::string& strKey, const std::string& strDefaultValue) {
    return Store().GetString(strKey, strDefaultValue);
}

void PlayerPrefsWrapper::DeleteRepository(const std::string& repository_name) {
    if (HasKey(repository_name)) DeleteKey(repository_name);
}
void PlayerPrefsWrapper::LoadRepository(const std::string&) {}
void PlayerPrefsWrapper::SaveRepository(const std::string&) {}
void PlayerPrefsWrapper::SaveRepositoryCloud(const std::string&) {}
void PlayerPrefsWrapper::Log(std::string_view) {}

std::optional<PlayerPrefsWrapper::Value> PlayerPrefsWrapper::GetPlainEntry(const std::string& strKey) {
    engine::PreferenceStore& store = Store();
    if (!store.IsReadable(strKey)) return std::nullopt;
    // The store answers a read of another type with the default: two different defaults that
    // come back unchanged tell the type apart.
    constexpr int kIntProbeA = 0;
    constexpr int kIntProbeB = 1;
    // A stored int 5 answers 5 to both probes, while an entry of another type answers 0 and then 1
    // and falls through. A single probe could not tell a stored 0 from the default.
    if (store.GetInt(strKey, kIntProbeA) == store.GetInt(strKey, kIntProbeB)) return store.GetInt(strKey, kIntProbeA);
    constexpr float kFloatProbeA = 0.0f;
    constexpr float kFloatProbeB = 1.0f;
    const float fa = store.GetFloat(strKey, kFloatProbeA);
    const float fb = store.GetFloat(strKey, kFloatProbeB);
    // The bit patterns are compared because a stored NaN is unequal to itself under == and would
    // be taken for text.
    if (std::bit_cast<uint32_t>(fa) == std::bit_cast<uint32_t>(fb)) return fa;
    return store.GetString(strKey, "");
}

void PlayerPrefsWrapper::SetPlainEntry(const std::string& strKey, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) Store().SetInt(strKey, *i);
    else if (const float* f = std::get_if<float>(&value)) Store().SetFloat(strKey, *f);
    else Store().SetString(strKey, std::get<std::string>(value));
}

// Exceptions derived from std::exception end here with the default; others reach the caller.
float PlayerPrefsWrapper::GetFloatCloud(const std::string& strKey, float fDefaultValue) {
    try {
        return OXCloudWrapper::GetFloat(strKey, fDefaultValue);
    } catch (const std::exception& e) {
        engine::Log::Error("GetFloatCloud Failed -> " + strKey + " -> " + e.what());
        return fDefaultValue;
    }
}

// ---- secure entries ----

void PlayerPrefsWrapper::SetIntSecure(const std::string& strKey, int nValue) { SecurePrefs::SetInt(strKey, nValue); }
void PlayerPrefsWrapper::SetFloatSecure(const std::string& strKey, float fValue) {
    SecurePrefs::SetFloat(strKey, fValue);
}
void PlayerPrefsWrapper::SetStringSecure(const std::string& strKey, const std::string& strValue) {
    SecurePrefs::SetString(strKey, strValue);
}
int PlayerPrefsWrapper::GetIntSecure(const std::string& strKey, int nDefaultValue) {
    return SecurePrefs::GetInt(strKey, nDefaultValue);
}
float PlayerPrefsWrapper::GetFloatSecure(const std::string& strKey, float fDefaultValue) {
    return SecurePrefs::GetFloat(strKey, fDefaultValue);
}
std::string PlayerPrefsWrapper::GetStringSecure(const std::string& strKey, const std::string& strDefaultValue) {
    return SecurePrefs::GetString(strKey, strDefaultValue);
}
bool PlayerPrefsWrapper::HasKeySecure(const std::string& strKey) { return SecurePrefs::HasKey(strKey); }
void PlayerPrefsWrapper::DeleteKeySecure(const std::string& strKey) { SecurePrefs::DeleteKey(strKey); }

// ---- parsing ----

int PlayerPrefsWrapper::ParseInt(std::string_view strValue, int nDefaultValue) {
    std::string_view s = Trim(strValue);
    // from_chars accepts a minus but no plus, so the plus is removed here. The check after it
    // refuses "+-5", which would otherwise read as -5.
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s[0] == '-') return nDefaultValue;
    }
    if (s.empty()) return nDefaultValue;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    // Both tests are needed: "12x" converts to 12 without an error but stops before the end, while
    // "3000000000" is consumed whole and reports out of range.
    if (ec != std::errc() || end != s.data() + s.size()) return nDefaultValue;
    return value;
}

float PlayerPrefsWrapper::ParseFloat(std::string_view strValue, float fDefaultValue) {
    std::string_view s = Trim(strValue);
    bool negative = false;
    // The sign is set aside and applied at the end, so "+2.5" and "-Infinity" pass through the
    // same steps as unsigned text. A lone sign or a second one, as in "-+2", gives the default.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s[0] == '+' || s[0] == '-') return fDefaultValue;
    if (s == "NaN") return std::nanf("");
    if (s == "Infinity") return negative ? -INFINITY : INFINITY;
    // Only plain decimal text: no "inf"/"nan" spellings, no hexadecimal.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return fDefaultValue;
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // A number too large for a float, such as "1e99", reports an error, and "1.2.3" leaves text
    // over; both give the default.
    if (ec != std::errc() || end != s.data() + s.size()) return fDefaultValue;
    return negative ? -value : value;
}

// Rounds to seven significant digits, so the text may not restore the exact float: 16777216
// becomes "1.677722E+07", which reads back as 16777220. The special values are spelt the way
// ParseFloat expects them.
std::string PlayerPrefsWrapper::FloatToText(float fValue) {
    constexpr int kSignificantDigits = 7;
    if (std::isnan(fValue)) return "NaN";
    if (std::isinf(fValue)) return fValue < 0 ? "-Infinity" : "Infinity";
    // The longest results, such as "-1.234567e-38", have 13 characters, so the buffer has room to
    // spare.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, fValue, std::chars_format::general, kSignificantDigits);
    std::string out(buf, ec == std::errc() ? end : buf);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

// ---- the scrambler ----

std::string PlayerPrefsWrapper::Encrypt(std::string_view str, int& seed) {
    std::string out(str);
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (!IsPrintable(c)) continue;
        const int s = s_EncryptKey[c];
        // With s = 120 and seed = 10 this is 32 + (88 + 10) % 95 = 35. The seed must not be
        // negative on entry, or the remainder could be negative and the result fall below 32.
        const int scrambled = kStart + ((s - kStart + seed) % kCount);
        ch = static_cast<char>(scrambled);
        // The offset follows the scrambled byte and not the plain one, because that is the byte
        // Decrypt has at hand; in the example it becomes 3.
        seed = scrambled - kStart;
    }
    return out;
}

std::string PlayerPrefsWrapper::Encrypt(std::string_view str) {
    int seed = 0;
    return Encrypt(str, seed);
}

std::string PlayerPrefsWrapper::Decrypt(std::string_view str, int& seed) {
    std::string out(str);
    for (char& ch : out) {
        const auto a = static_cast<unsigned char>(ch);
        if (!IsPrintable(a)) continue;
        // Reverses the step in Encrypt: a = 35 with seed = 10 gives (3 - 10) % 95 = -7, as C++
        // keeps the sign, and adding 95 makes it 88, so s = 120 again.
        const int s = kStart + (((a - kStart - seed) % kCount) + kCount) % kCount;
        ch = static_cast<char>(s_DecryptKey[s]);
        // This is the offset Encrypt left after the same byte, which keeps the two in step through
        // the rest of the text.
        seed = a - kStart;
    }
    return out;
}

std::string PlayerPrefsWrapper::Decrypt(std::string_view str) {
    int seed = 0;
    return Decrypt(str, seed);
}

void PlayerPrefsWrapper::Decrypt(std::string& strKey, std::string& value) {
    int seed = 0;
    // The key must be done first, since the offset it leaves is the one the value was scrambled
    // from.
    strKey = Decrypt(strKey, seed);
    value = Decrypt(value, seed);
}

// ---- SecurePrefs ----

std::string PlayerPrefsWrapper::SecurePrefs::StoredKey(const std::string& name, int& seed) {
    // An incoming seed is discarded so that a name always maps to the same stored key. On return
    // the seed is the offset for the value; an empty name leaves it at 0.
    seed = 0;
    return Encrypt(name, seed);
}

std::string PlayerPrefsWrapper::SecurePrefs::StoredKey(const std::string& name) {
    int seed = 0;
    return StoredKey(name, seed);
}

void PlayerPrefsWrapper::SecurePrefs::SetString(const std::string& name, const std::string& value) {
    int seed = 0;
    // StoredKey must run before the value is scrambled, as it sets the seed. The scrambled value
    // thus depends on the name, and generally cannot be moved under another key as it stands.
    const std::string key = StoredKey(name, seed);
    Store().SetString(key, Encrypt(value, seed));
}

std::string PlayerPrefsWrapper::SecurePrefs::GetString(const std::string& name, const std::string& defaultValue) {
    int seed = 0;
    const std::string key = StoredKey(name, seed);
    // Checking for the key first returns the default as given, without passing it through Decrypt.
    if (!Store().HasKey(key)) return defaultValue;
    return Decrypt(Store().GetString(key, ""), seed);
}

void PlayerPrefsWrapper::SecurePrefs::SetString(const std::string& name, const std::string& value, KeyType) {
    SetString(name, value);
}

std::string PlayerPrefsWrapper::SecurePrefs::GetString(const std::string& name, const std::string& defaultValue,
                                                       KeyType) {
    return GetString(name, defaultValue);
}

void PlayerPrefsWrapper::SecurePrefs::SetInt(const std::string& name, int value) {
    SetString(name, std::to_string(value));
}

// For an absent entry the default's own text comes back and is parsed to the default again. The
// second use of the default covers stored text that is not an int.
int PlayerPrefsWrapper::SecurePrefs::GetInt(const std::string& name, int defaultValue) {
    return ParseInt(GetString(name, std::to_string(defaultValue)), defaultValue);
}

void PlayerPrefsWrapper::SecurePrefs::SetFloat(const std::string& name, float value) {
    SetString(name, FloatToText(value));
}

float PlayerPrefsWrapper::SecurePrefs::GetFloat(const std::string& name, float defaultValue) {
    // The default passes through its text form too, as the stored values do.
    const std::string defaultText = FloatToText(defaultValue);
    // With a default of 16777216, an absent entry and unparsable text both give 16777220, the
    // value its seven-digit text stands for.
    return ParseFloat(GetString(name, defaultText), ParseFloat(defaultText, defaultValue));
}

void PlayerPrefsWrapper::SecurePrefs::SetBool(const std::string& name, bool value) {
    SetString(name, value ? "1" : "0");
}

bool PlayerPrefsWrapper::SecurePrefs::GetBool(const std::string& name, bool defaultValue) {
    const std::string key = StoredKey(name);
    // Asked separately because an absent entry gives the default, while a present one with text
    // other than "1" gives false.
    if (!Store().HasKey(key)) return defaultValue;
    return GetString(name, "") == "1";
}

// A true result may come from the plain key alone, whereas GetString looks only under the
// scrambled key.
bool PlayerPrefsWrapper::SecurePrefs::HasKey(const std::string& name, bool allowUncrypted) {
    return Store().HasKey(StoredKey(name)) || (allowUncrypted && Store().HasKey(name));
}

void PlayerPrefsWrapper::SecurePrefs::DeleteKey(const std::string& name, bool allowUncrypted) {
    const std::string key = StoredKey(name);
    if (Store().HasKey(key)) Store().DeleteKey(key);
    if (allowUncrypted && Store().HasKey(name)) Store().DeleteKey(name);
}

PlayerPrefsWrapper::Value PlayerPrefsWrapper::SecurePrefs::GetPlain(KeyType type, const std::string& name,
                                                                    const std::string& defaultText) {
    // String leaves the switch for the shared return below, which also covers a value outside the
    // enum.
    switch (type) {
    case KeyType::Int: return Store().GetInt(name, defaultText.empty() ? 0 : ParseInt(defaultText, 0));
    case KeyType::Float: return Store().GetFloat(name, defaultText.empty() ? 0.0f : ParseFloat(defaultText, 0.0f));
    case KeyType::String: break;
    }
    return Store().GetString(name, defaultText);
}

PlayerPrefsWrapper::Value PlayerPrefsWrapper::SecurePrefs::SetPlain(KeyType type, const std::string& name,
                                                                    const std::string& valueText) {
    switch (type) {
    case KeyType::Int: {
        // Text that does not parse is stored as 0, and the caller gets back what was stored: "12x"
        // as Int stores and returns 0.
        const int v = ParseInt(valueText, 0);
        Store().SetInt(name, v);
        return v;
    }
    case KeyType::Float: {
        const float v = ParseFloat(valueText, 0.0f);
        Store().SetFloat(name, v);
        return v;
    }
    case KeyType::String: break;
    }
    Store().SetString(name, valueText);
    return valueText;
}

// Gives the same text forms as SetInt and SetFloat, so a converted entry reads back through GetInt
// and GetFloat.
std::string PlayerPrefsWrapper::SecurePrefs::ValueText(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return FloatToText(*f);
    return std::get<std::string>(value);
}

std::optional<PlayerPrefsWrapper::Value> PlayerPrefsWrapper::SecurePrefs::FromEncryptedToUnencrypted(
    const std::string& name, KeyType type) {
    // Passing false keeps a plain entry of the same name from counting as a secure one.
    if (!HasKey(name, false)) return std::nullopt;
    const std::string text = GetString(name, "");
    Value stored = SetPlain(type, name, text);
    // The default allowUncrypted = true would also delete the plain entry just written. Deleting
    // last means the value is handed to the store in its new form before the old one goes.
    DeleteKey(name, false);
    return stored;
}

std::optional<PlayerPrefsWrapper::Value> PlayerPrefsWrapper::SecurePrefs::FromUnencrypredToEncrypted(
    const std::string& name, KeyType type) {
    if (!Store().HasKey(name)) return std::nullopt;
    // The type must be the one the entry was stored with: a read of another type answers with the
    // default, here 0 or empty text, and that would replace the value. The read has to come before
    // the delete.
    Value value = GetPlain(type, name, "");
    Store().DeleteKey(name);
    SetString(name, ValueText(value));
    return value;
}

bool PlayerPrefsWrapper::SecurePrefs::Test(const std::string& toEncode) {
    const std::string encoded = Encrypt(toEncode);
    const std::string decoded = Decrypt(encoded);
    engine::Log::Info("test: " + toEncode + "\nencoded: " + encoded + "\ndecoded: " + decoded);
    return decoded == toEncode;
}

// Shuffles the printable codes, which yields a permutation that MakeDecryptKey can invert, and
// logs both tables. The tables in use are not changed.
void PlayerPrefsWrapper::SecurePrefs::GenerateKey() {
    constexpr int kPerLine = 8;
    KeyTable enc{};
    std::array<uint8_t, kCount> codes{};
    for (int i = 0; i < kCount; ++i) codes[i] = static_cast<uint8_t>(kStart + i);
    // Slot i swaps with a slot from 0..i, itself included. The upper bound of Range has to be
    // exclusive: at i = 94 an index of 95 would lie past the end.
    for (int i = kCount - 1; i > 0; --i) std::swap(codes[i], codes[engine::Random::Range(0, i + 1)]);
    for (int c = kStart; c <= kStop; ++c) enc[c] = codes[c - kStart];
    const KeyTable dec = MakeDecryptKey(enc);

    char host[256] = "unknown";
    // One byte less than the size is passed, so the zero in the last byte ends the text even if
    // the name is cut short.
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    const char* user = std::getenv("USER");
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char date[64] = "";
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", std::localtime(&now));

    auto table = [&](const char* name, const KeyTable& t) {
        std::string out = std::string("static const uint8_t ") + name + "[" + std::to_string(kTableSize) + "] = {\n";
        for (size_t i = 0; i < kTableSize; ++i) {
            char cell[8];
            std::snprintf(cell, sizeof cell, "0x%02X,", t[i]);
            out += (i % kPerLine == 0 ? "    " : " ") + std::string(cell);
            // The 127 entries make 15 full rows and one of 7, so the second test is what ends the
            // last row.
            if (i % kPerLine == kPerLine - 1 || i + 1 == kTableSize) out += "\n";
        }
        return out + "};\n";
    };
    engine::Log::Info(std::string("// Generated ") + date + " by " + (user ? user : "unknown") + " on " + host + "\n" +
                      table("s_EncryptKey", enc) + table("s_DecryptKey", dec));
}
