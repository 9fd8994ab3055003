#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <sstream>
#include <map>
#include <string_view>

#include "engine/audio/AudioFileInfo.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr const char* kSoundsFolder = "sounds";
constexpr int kSilentChannels = 1;
constexpr int kSilentFrequency = 44100;
// How much of a sound file is read for its header at first (the whole file is read when the
// header runs on past it).
constexpr std::uintmax_t kHeaderBytes = 4u * 1024u;

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    // No part of the path may be "..".
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (std::string_view(name).substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

const std::filesystem::path& ContentRoot() {
    if (World* w = World::CurrentOrNull()) return w->ContentRoot();
    return World::DefaultContentRoot();
}

std::shared_ptr<AudioClip> Silent(const std::string& name) {
    return std::make_shared<AudioClip>(name, 0, kSilentChannels, kSilentFrequency);
}

// Clips in use, by file, so every source playing one sound shares one clip.
std::map<std::string, std::weak_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::weak_ptr<AudioClip>> cache;
    return cache;
}

// The clips found by name under a content folder, so a name asked for again (each source made from
// a template names its clip) is answered without looking at the disk.
struct NamedClip {
    std::filesystem::path root;
    std::weak_ptr<AudioClip> clip;
};
std::map<std::string, NamedClip, std::less<>>& ByName() {
    static std::map<std::string, NamedClip, std::less<>> byName;
    return byName;
}

} // namespace

AudioClip::AudioClip(std::string name, int64_t samples, int channels, int frequency)
    : m_name(std::move(name)),
      m_samples(std::max<int64_t>(0, samples)),
      m_channels(std::max(0, channels)),
      m_frequency(std::max(0, frequency)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int64_t samples, int channels, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), samples, channels, frequency);
}

double AudioClip::lengthAsDouble() const {
    return m_frequency > 0 ? static_cast<double>(m_samples) / m_frequency : 0.0;
}

float AudioClip::length() const { return static_cast<float>(lengthAsDouble()); }

bool AudioClip::SetData(std::vector<float> interleaved) {
    if (static_cast<int64_t>(interleaved.size()) != m_samples * m_channels) return false;
    m_data = std::move(interleaved);
    return true;
}

namespace {
// What DataFile says of a path that is no file to read (nothing there, a folder, a device).
bool NoFileThere(const std::string& why) {
    return why == "no such file" || why == "is a folder, not a file" || why == "is not a regular file";
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path, std::string name,
                                               std::string& error) {
    return ReadClip(path.string(), std::move(name), error, nullptr);
}

std::shared_ptr<AudioClip> AudioClip::ReadClip(const std::string& path, std::string name, std::string& error,
                                               bool* noFile) {
    // Only the header is needed here (the samples are read by whoever plays the file): of a WAVE
    // file the head is read first, and the whole file only when its header reaches past the head.
    // An Ogg stream's length is in its last page, so all of it is read.
    const bool ogg = EndsWith(path, ".ogg");
    std::string bytes;
    std::string why;
    std::uintmax_t fileBytes = 0;
    const std::uintmax_t head = ogg ? DataFile::kMaxAssetBytes : kHeaderBytes;
    if (!DataFile::ReadHead(path.c_str(), DataFile::kMaxAssetBytes, head, bytes, fileBytes, why)) {
        if (noFile && NoFileThere(why)) {
            *noFile = true;
            return nullptr;
        }
        error = "sound '" + name + "': cannot open " + path + " (" + why + ")";
        Log::Error(error);
        return Silent(name);
    }
    AudioFileInfo info;
    const auto readInfo = [&](std::string text) {
        std::istringstream in(std::move(text));
        return ogg ? AudioFileInfo::ReadOgg(in, info, why)
                   : AudioFileInfo::ReadWav(in, info, why, static_cast<int64_t>(fileBytes));
    };
    bool read = readInfo(std::move(bytes));
    if (!read && fileBytes > head) {
        if (!DataFile::Read(std::filesystem::path(path), DataFile::kMaxAssetBytes, bytes, why)) {
            error = "sound '" + name + "': cannot open " + path + " (" + why + ")";
            Log::Error(error);
            return Silent(name);
        }
        read = readInfo(std::move(bytes));
    }
    if (!read) {
        error = "sound '" + name + "': " + path + ": " + why;
        Log::Error(error);
        return Silent(name);
    }
    auto clip = std::make_shared<AudioClip>(std::move(name), info.samples, info.channels, info.frequency);
    clip->m_path = path;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& name, std::string& error) {
    if (!SafeName(name)) {
        error = "sound '" + name + "': not a valid sound name";
        Log::Error(error);
        return Silent(name);
    }
    const std::filesystem::path& root = ContentRoot();
    if (auto known = ByName().find(name); known != ByName().end() && known->second.root.native() == root.native())
        if (auto shared = known->second.clip.lock()) return shared;
    // The files it may be, put together as text (root/sounds/NAME.wav, then .ogg): each is read
    // at once, and one that is not there leads to the next.
    std::string folder = root.native();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    folder.append(kSoundsFolder).append(1, '/');
    std::string candidates[2];
    std::size_t count = 0;
    if (EndsWith(name, ".wav") || EndsWith(name, ".ogg")) {
        candidates[count++] = folder + name;
    } else {
        candidates[count++] = folder + name + ".wav";
        candidates[count++] = folder + name + ".ogg";
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& path = candidates[i];
        auto& slot = Cache()[path];
        auto clip = slot.lock();
        if (!clip) {
            bool noFile = false;
            clip = ReadClip(path, name, error, &noFile);
            if (noFile) {
                Cache().erase(path);
                continue;
            }
            slot = clip;
        }
        ByName()[name] = NamedClip{root, clip};
        return clip;
    }
    error =
        "sound '" + name + "' not found: no " + candidates[0] + (count > 1 ? " or " + candidates[1] : std::string());
    Log::Error(error);
    return Silent(name);
}

} // namespace engine
