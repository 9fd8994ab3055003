#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/NetworkReachability.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {

// What the game asks of the device it runs on. One state for the whole run; Reset() returns to the
// start (tests).
class Platform {
public:
    // From the override when set, else the first set of LC_ALL, LC_MESSAGES, LANG; English when
    // none is set (the C locale).
    static SystemLanguage systemLanguage();
    static void SetSystemLanguageOverride(std::optional<SystemLanguage> language);
    // A locale name such as "pl_PL.UTF-8", "pt-BR", "zh_TW" or "C" to its language; Unknown for a
    // language not in the list or an empty name.
    static SystemLanguage LanguageFromLocale(std::string_view locale);

    // Not probed: a desktop reports what was set, LAN by default.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // The host name; "unknown" when the system does not tell.
    static std::string deviceName();
    // A random id made once and kept in the data folder's file "device-id" (32 hex digits), so it
    // stays the same across runs with that folder. When the file cannot be written the id lasts for
    // this run (a warning); a file that does not hold an id is replaced (an error naming it).
    static std::string deviceUniqueIdentifier();

    // The folder for progress, settings and caches. Until set: the app folder (SetAppFolder, "app"
    // until the program names it) under $XDG_DATA_HOME, else under ~/.local/share.
    static void SetDataDir(std::string path);
    static void SetAppFolder(std::string name);
    static std::string persistentDataPath();
    // persistentDataPath() + "/cache", made when missing.
    static std::string temporaryCachePath();

    // Opens an http, https or mailto address. Anything else (other schemes, control characters,
    // nothing after the scheme) is refused with an error and false. Accepted addresses are recorded
    // (openedURLs); with external opening on (a desktop run) they are also handed to xdg-open as
    // one argument, never through a shell.
    static bool OpenURL(const std::string& url);
    static const std::vector<std::string>& openedURLs();
    // Off by default, so tests and headless runs only record.
    static void SetOpenURLsExternally(bool on);
    // True for an address OpenURL accepts.
    static bool IsOpenableURL(std::string_view url);

    static void SetKeepScreenAwake(bool on);
    static bool keepScreenAwake();

    static std::string platformName() { return "Linux"; }
    static bool isEditor() { return false; }
    // A desktop computer (mouse and keyboard), as opposed to a phone or tablet.
    static bool isDesktop() { return true; }

    static void Reset();
};

} // namespace engine
