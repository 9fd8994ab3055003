/*
 * Answers questions about the machine the program runs on (language, network, host name, a lasting
 * device id, data folders) and opens web and mail addresses. Settings and cached results sit in
 * one process-wide PlatformState that the setters write and the getters read without locking. The
 * device id file and the cache folder both live under persistentDataPath, so the folder settings
 * belong before the first call that needs a path.
 */
#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

// POSIX leaves this declaration to the program; Launch passes it on so the opener inherits the
// environment.
extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDeviceIdFile = "device-id";
constexpr const char* kCacheFolder = "cache";
constexpr const char* kUrlOpener = "xdg-open";
constexpr size_t kDeviceIdDigits = 32;
// More than an id and its line end: a file that big holds no id.
constexpr std::uintmax_t kMaxDeviceIdFileBytes = 256;
constexpr size_t kHostNameMax = 256;

struct PlatformState {
    // Empty means the language is taken from the environment.
    std::optional<SystemLanguage> language;
    // Nothing here probes the network: this is simply the value last set.
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string dataDir;
    std::string appFolder = "app";
    std::string deviceIdDir; // the data folder the cached id belongs to
    std::string deviceId;
    std::vector<std::string> urls;
    bool openExternally = false;
    bool keepAwake = false;
};

// A function-local static is built on first use, so even a call made during static initialisation
// finds it ready.
PlatformState& P() {
    static PlatformState s;
    return s;
}

struct LanguageCode {
    const char* code;
    SystemLanguage language;
};

// Searched front to back against a lower-case code. Old and new ISO codes both appear, such as iw
// and he. Chinese is absent because LanguageFromLocale has to read its script or region first.
constexpr std::array kLanguageCodes = {
    LanguageCode{"af", SystemLanguage::Afrikaans},     LanguageCode{"ar", SystemLanguage::Arabic},
    LanguageCode{"eu", SystemLanguage::Basque},        LanguageCode{"be", SystemLanguage::Belarusian},
    LanguageCode{"bg", SystemLanguage::Bulgarian},     LanguageCode{"ca", SystemLanguage::Catalan},
    LanguageCode{"cs", SystemLanguage::Czech},         LanguageCode{"da", SystemLanguage::Danish},
    LanguageCode{"nl", SystemLanguage::Dutch},         LanguageCode{"en", SystemLanguage::English},
    LanguageCode{"et", SystemLanguage::Estonian},      LanguageCode{"fo", SystemLanguage::Faroese},
    LanguageCode{"fi", SystemLanguage::Finnish},       LanguageCode{"fr", SystemLanguage::French},
    LanguageCode{"de", SystemLanguage::German},        LanguageCode{"el", SystemLanguage::Greek},
    LanguageCode{"he", SystemLanguage::Hebrew},        LanguageCode{"iw", SystemLanguage::Hebrew},
    LanguageCode{"hu", SystemLanguage::Hungarian},     LanguageCode{"is", SystemLanguage::Icelandic},
    LanguageCode{"id", SystemLanguage::Indonesian},    LanguageCode{"in", SystemLanguage::Indonesian},
    LanguageCode{"it", SystemLanguage::Italian},       LanguageCode{"ja", SystemLanguage::Japanese},
    LanguageCode{"ko", SystemLanguage::Korean},        LanguageCode{"lv", SystemLanguage::Latvian},
    LanguageCode{"lt", SystemLanguage::Lithuanian},    LanguageCode{"no", SystemLanguage::Norwegian},
    LanguageCode{"nb", SystemLanguage::Norwegian},     LanguageCode{"nn", SystemLanguage::Norwegian},
    LanguageCode{"pl", SystemLanguage::Polish},        LanguageCode{"pt", SystemLanguage::Portuguese},
    LanguageCode{"ro", SystemLanguage::Romanian},      LanguageCode{"ru", SystemLanguage::Russian},
    LanguageCode{"sr", SystemLanguage::SerboCroatian}, LanguageCode{"hr", SystemLanguage::SerboCroatian},
    LanguageCode{"bs", SystemLanguage::SerboCroatian}, LanguageCode{"sh", SystemLanguage::SerboCroatian},
    LanguageCode{"sk", SystemLanguage::Slovak},        LanguageCode{"sl", SystemLanguage::Slovenian},
    LanguageCode{"es", SystemLanguage::Spanish},       LanguageCode{"sv", SystemLanguage::Swedish},
    LanguageCode{"th", SystemLanguage::Thai},          LanguageCode{"tr", SystemLanguage::Turkish},
    LanguageCode{"uk", SystemLanguage::Ukrainian},     LanguageCode{"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsControl(char c) {
    constexpr unsigned char kSpace = 0x20;
    constexpr unsigned char kDel = 0x7f;
    // Without the cast, UTF-8 bytes from 0x80 up could be negative and count as below 0x20.
    const auto u = static_cast<unsigned char>(c);
    return u < kSpace || u == kDel;
}

// Only s is lowered, so the prefix must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && Lower(s.substr(0, prefix.size())) == prefix;
}

bool IsDeviceId(const std::string& s) {
    return s.size() == kDeviceIdDigits &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string NewDeviceId() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    constexpr int kBitsPerDigit = 4;
    constexpr unsigned kDigitMask = 0xF;
    std::string id;
    while (id.size() < kDeviceIdDigits) {
        // With a 32-bit unsigned, one draw yields 8 digits, so four draws make the 32; the inner
        // size check stops a wider draw from overshooting.
        unsigned v = rd();
        for (size_t i = 0; i < sizeof(unsigned) * 2 && id.size() < kDeviceIdDigits; ++i, v >>= kBitsPerDigit)
            id += kHex[v & kDigitMask];
    }
    return id;
}

// Writes the id next to its final place and renames it over, so a crash never leaves half an id.
bool StoreDeviceId(const fs::path& file, const std::string& id, std::string& why) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // The temporary file shares the target's folder, which keeps the rename within one file
    // system.
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << id << '\n';
        // Output is buffered, so a full disk may only show at the flush; the stream is tested
        // after it. The enclosing block closes the file before the rename.
        out.flush();
        if (!out) {
            why = "cannot write " + tmp.string();
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        // The message must be taken before the cleanup below, which reuses ec.
        why = ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// Starts the opener directly, with no shell between, so characters such as & or ; in the address
// stay part of one argument.
void Launch(const std::string& url) {
    std::string program = kUrlOpener;
    // argv needs writable strings, hence the local copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, so rc goes to strerror.
    const int rc = posix_spawnp(&pid, kUrlOpener, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error(std::string("OpenURL: cannot start ") + kUrlOpener + ": " + std::strerror(rc));
        return;
    }
    // Reap the opener when it is done, without holding up the frame.
    try {
        // The pid is captured by value because Launch returns before the thread ends. Without the
        // wait, each finished opener would stay behind as a zombie process.
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
    } catch (const std::system_error& e) {
        // The thread could not be started, but the opener is already running, so this is only a
        // warning.
        Log::Warning(std::string("OpenURL: cannot watch ") + kUrlOpener + ": " + e.what());
    }
}

} // namespace

SystemLanguage Platform::LanguageFromLocale(std::string_view locale) {
    if (locale.empty()) return SystemLanguage::Unknown;
    // Cuts off region, encoding and modifier: de_AT.UTF-8 becomes de. With no separator the whole
    // string is used.
    const size_t end = locale.find_first_of("_-.@");
    const std::string lang = Lower(locale.substr(0, end));
    if (lang == "c" || lang == "posix") return SystemLanguage::English;
    if (lang == "zh") {
        // Script or region after the language: zh_TW, zh-Hant, zh-Hant-HK are traditional.
        const size_t stop = locale.find_first_of(".@");
        std::string_view tags = locale.substr(0, stop);
        bool traditional = false;
        // Each round, at stands on a separator and the tag runs to the next one or the end. For
        // zh_TW.UTF-8 the tags are zh_TW, at is 2, next is npos and the tag tw selects
        // traditional. With no such tag, plain zh gives simplified.
        for (size_t at = tags.find_first_of("_-"); at != std::string_view::npos;) {
            const size_t next = tags.find_first_of("_-", at + 1);
            const std::string tag = Lower(tags.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
            traditional = traditional || tag == "hant" || tag == "tw" || tag == "hk" || tag == "mo";
            at = next;
        }
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    for (const LanguageCode& c : kLanguageCodes)
        if (lang == c.code) return c.language;
    return SystemLanguage::Unknown;
}

SystemLanguage Platform::systemLanguage() {
    if (P().language) return *P().language;
    // This is the POSIX order of precedence. The first variable that is not empty decides, even
    // when its language comes out as Unknown.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && v[0]) return LanguageFromLocale(v);
    return SystemLanguage::English;
}

void Platform::SetSystemLanguageOverride(std::optional<SystemLanguage> language) { P().language = language; }

NetworkReachability Platform::internetReachability() { return P().reachability; }
void Platform::SetInternetReachability(NetworkReachability reachability) { P().reachability = reachability; }

std::string Platform::deviceName() {
    char name[kHostNameMax] = {};
    // One byte is held back from gethostname, so the zero-filled buffer stays terminated even if a
    // long name is cut.
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown";
    return name;
}

std::string Platform::deviceUniqueIdentifier() {
    PlatformState& s = P();
    const std::string dir = persistentDataPath();
    // The cached id counts only for the folder it came from; after SetDataDir names another
    // folder, that folder's id is looked up instead.
    if (!s.deviceId.empty() && s.deviceIdDir == dir) return s.deviceId;

    const fs::path file = fs::path(dir) / kDeviceIdFile;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::string text;
        std::string why;
        std::string stored;
        // A failed read leaves stored empty, which IsDeviceId rejects, so it ends in a new id as
        // bad content does. The >> drops the line end.
        if (DataFile::Read(file, kMaxDeviceIdFileBytes, text, why)) std::istringstream(text) >> stored;
        if (IsDeviceId(stored)) {
            s.deviceIdDir = dir;
            s.deviceId = Lower(stored);
            return s.deviceId;
        }
        Log::Error("Platform: " + file.string() + " does not hold a device id; making a new one");
    }
    std::string id = NewDeviceId();
    std::string why;
    if (!StoreDeviceId(file, id, why))
        Log::Warning("Platform: cannot store the device id in " + file.string() + " (" + why +
                     "); it lasts for this run only");
    // Cached even when storing failed, so later calls in this run still agree on the id.
    s.deviceIdDir = dir;
    s.deviceId = id;
    return id;
}

void Platform::SetDataDir(std::string path) { P().dataDir = std::move(path); }

void Platform::SetAppFolder(std::string name) { P().appFolder = std::move(name); }

std::string Platform::persistentDataPath() {
    // The default is worked out once and kept, so SetAppFolder has no effect after this until the
    // data folder is emptied or Reset is called.
    if (P().dataDir.empty()) P().dataDir = SqlitePreferenceStore::DefaultDataDir(P().appFolder);
    return P().dataDir;
}

std::string Platform::temporaryCachePath() {
    const std::string path = persistentDataPath() + "/" + kCacheFolder;
    std::error_code ec;
    fs::create_directories(path, ec);
    // The path is returned even on failure, so callers must be ready for file errors there.
    if (ec) Log::Warning("Platform: cannot make the cache folder " + path + ": " + ec.message());
    return path;
}

bool Platform::IsOpenableURL(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), IsControl)) return false;
    for (std::string_view scheme :
         {std::string_view("http://"), std::string_view("https://"), std::string_view("mailto:")})
        if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
    return false;
}

bool Platform::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        std::string shown = url;
        // Control characters are masked so that a refused address cannot break up the log line.
        std::replace_if(shown.begin(), shown.end(), IsControl, '?');
        Log::Error("OpenURL: refused '" + shown + "': only http, https and mailto addresses are opened");
        return false;
    }
    // Recorded before any launch, and with external opening off this is all that happens. True
    // means the address was accepted, not that an opener started.
    P().urls.push_back(url);
    if (P().openExternally) Launch(url);
    return true;
}

const std::vector<std::string>& Platform::openedURLs() { return P().urls; }
void Platform::SetOpenURLsExternally(bool on) { P().openExternally = on; }

void Platform::SetKeepScreenAwake(bool on) { P().keepAwake = on; }
bool Platform::keepScreenAwake() { return P().keepAwake; }

// Also forgets the cached device id, but files stay on disk, so a stored id is read again when the
// same folder is used.
void Platform::Reset() { P() = PlatformState{}; }

} // namespace engine
