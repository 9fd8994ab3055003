/*
 * Checks the engine's platform layer: locale names turned into languages, the system language,
 * which addresses may be opened, and the device id kept in a folder. The fixture resets Platform
 * around each test because its override, data folder and record of opened addresses outlive a
 * single test. The environment is shared by the whole process too, so tests change it through a
 * guard that restores it at scope end. The last test runs a script as a real child process to see
 * which arguments arrive.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using test_support::TempDir;

// Sets an environment variable for the test's lifetime and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : m_name(name) {
        // The old value is copied because setenv may invalidate the pointer getenv returned. An
        // unset variable leaves m_old empty, which differs from one set to "".
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Just the pointer is kept, so the name must outlive the guard; string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

struct PlatformTest : ::testing::Test {
    PlatformTest() { Platform::Reset(); }
    ~PlatformTest() override { Platform::Reset(); }
};

} // namespace

TEST_F(PlatformTest, LanguageFromLocaleNames) {
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"pl_PL.UTF-8", SystemLanguage::Polish},
        {"de_DE", SystemLanguage::German},
        {"pt-BR", SystemLanguage::Portuguese},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"xx_XX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    // Comparing names instead of enum values makes a failure print readable languages.
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(SystemLanguageName(Platform::LanguageFromLocale(locale)), std::string(SystemLanguageName(language)))
            << locale;
}

TEST_F(PlatformTest, SystemLanguageFollowsLocaleVariablesThenOverride) {
    // LC_ALL is set but empty, and the French result below shows that an empty value is passed
    // over.
    EnvVar all("LC_ALL", "");
    EnvVar messages("LC_MESSAGES", "fr_FR.UTF-8");
    EnvVar lang("LANG", "pl_PL.UTF-8");
    EXPECT_EQ(Platform::systemLanguage(), SystemLanguage::French);
    {
        EnvVar noMessages("LC_MESSAGES", nullptr);
        EXPECT_EQ(Platform::systemLanguage(), SystemLanguage::Polish);
        // Both inner guards end with this block, so French is what the environment says again when
        // the override is tried.
        EnvVar noLang("LANG", nullptr);
        EXPECT_EQ(Platform::systemLanguage(), SystemLanguage::English);
    }
    Platform::SetSystemLanguageOverride(SystemLanguage::German);
    EXPECT_EQ(Platform::systemLanguage(), SystemLanguage::German);
}

TEST_F(PlatformTest, OpenURLTakesOnlyWebAndMailAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/page?a=1&b=2", true},
        {"HTTP://example.com", true},
        {"mailto:someone@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-o http://example.com", false},
        {"http://", false},
        {"http://example.com/\nrm", false},
        {"", false},
    };
    LogCapture cap;
    int refused = 0;
    std::vector<std::string> opened;
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(Platform::OpenURL(url), ok) << url;
        if (ok) opened.push_back(url);
        else ++refused;
    }
    EXPECT_EQ(Platform::openedURLs(), opened);
    EXPECT_EQ(cap.Count(LogLevel::Error, "refused"), refused);
}

TEST_F(PlatformTest, DeviceIdIsKeptInTheDataFolder) {
    TempDir a, b, c;
    Platform::SetDataDir(a.str());
    const std::string id = Platform::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Platform::deviceUniqueIdentifier(), id);

    // A later run with the same folder reads it back; another folder has its own.
    Platform::Reset();
    // The folder is set again after the reset, and the equal id must then come from its file.
    Platform::SetDataDir(a.str());
    EXPECT_EQ(Platform::deviceUniqueIdentifier(), id);
    Platform::SetDataDir(b.str());
    EXPECT_NE(Platform::deviceUniqueIdentifier(), id);

    // A file that holds no id is reported and replaced by a good one that then stays.
    std::ofstream(fs::path(c.str()) / "device-id") << "garbage";
    Platform::SetDataDir(c.str());
    LogCapture cap;
    const std::string fresh = Platform::deviceUniqueIdentifier();
    EXPECT_EQ(cap.Count(LogLevel::Error, "device-id"), 1);
    EXPECT_EQ(fresh.size(), 32u);
    Platform::Reset();
    Platform::SetDataDir(c.str());
    EXPECT_EQ(Platform::deviceUniqueIdentifier(), fresh);
}

TEST_F(PlatformTest, OpenURLHandsTheAddressToTheOpenerAsOneArgument) {
    // A stand-in opener on PATH that writes its arguments one per line.
    TempDir bin;
    const fs::path out = fs::path(bin.str()) / "args.txt";
    const fs::path opener = fs::path(bin.str()) / "xdg-open";
    // The script writes to args.txt.part and renames it when done, so the polling below cannot
    // read a half-written list.
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out.string()
                          << ".part'; done\nmv '" << out.string() << ".part' '" << out.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The old PATH stays behind the new folder because the script itself needs mv.
    EnvVar pathVar("PATH", (bin.str() + ":" + (path ? path : "/usr/bin:/bin")).c_str());

    Platform::SetOpenURLsExternally(true);
    // A shell would split this at the space and act on the semicolon, dollar and backticks. One
    // identical line in the output shows that none did.
    const std::string url = "https://example.com/a b;touch $HOME/x`id`";
    ASSERT_TRUE(Platform::OpenURL(url));
    constexpr int kPolls = 500;
    constexpr auto kPoll = std::chrono::milliseconds(10);
    // Waits at most 500 * 10 ms = 5 s. If the file never appears, args stays empty and the
    // comparison fails.
    for (int i = 0; i < kPolls && !fs::exists(out); ++i) std::this_thread::sleep_for(kPoll);
    std::ifstream in(out);
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    EXPECT_EQ(args, std::vector<std::string>{url});
}
