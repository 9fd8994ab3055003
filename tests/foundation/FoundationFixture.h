#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "foundation/FoundationTypes.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/Settings.h"
#include "services/AnalyticsService.h"
#include "services/OXCloudWrapper.h"
#include "services/ServicesTypes.h"
#include "support/GameStatics.h"

namespace foundation_test {

// A memory store that counts its saves and remembers what each one wrote; it can be told to fail.
class RecordingStore : public engine::PreferenceStore {
public:
    struct Write {
        bool deleteAll = false;
        std::set<std::string> keys; // written or deleted
    };
    std::vector<Write> writes;
    bool failSaves = false;

protected:
    bool WriteChanges(const ChangeSet& changes) override {
        Write w;
        w.deleteAll = changes.deleteAll;
        for (const Change& c : changes.changes) w.keys.insert(c.key);
        writes.push_back(std::move(w));
        return !failSaves;
    }
};

// A fresh world, an empty recording store, no settings, and the foundation's types registered.
class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = std::make_unique<RecordingStore>();
        m_store = store.get();
        engine::Preferences::Install(std::move(store));
        test_support::ResetGameStatics();
        OXCloudWrapper::SetDownloadedRecord({});
        engine::Platform::Reset();
        RegisterFoundationTypes();
        RegisterServicesTypes();
    }
    void TearDown() override {
        engine::Preferences::Install(nullptr);
        test_support::ResetGameStatics();
        engine::Platform::Reset();
    }

    engine::PreferenceStore& Store() { return engine::Preferences::Get(); }
    RecordingStore& Recorder() { return *m_store; }

    // Raw store keys of secure names and plain names, as they must appear in the store.
    static std::set<std::string> StoredKeys(const std::vector<std::string>& secure,
                                            const std::vector<std::string>& plain = {}) {
        std::set<std::string> out;
        for (const std::string& s : secure) out.insert(PlayerPrefsWrapper::SecurePrefs::StoredKey(s));
        for (const std::string& p : plain) out.insert(p);
        return out;
    }
    std::set<std::string> KeysInStore() {
        std::vector<std::string> k = Store().Keys();
        return {k.begin(), k.end()};
    }

    // Loads a scene from JSON text at once.
    bool LoadScene(const std::string& json, const std::string& name = "TestScene") {
        std::istringstream in(json);
        return world.LoadSceneFromStream(in, name, name + ".json");
    }

    engine::World world;

private:
    RecordingStore* m_store = nullptr;
};

// A fresh directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gemring-found-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace foundation_test
