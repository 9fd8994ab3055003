#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: its name, length and format, and where the backend finds it (a file under
// content/sounds/) or, for a clip made in code, its samples. The core never decodes a file; it reads
// the header to know how long the clip lasts.
class AudioClip {
public:
    AudioClip(std::string name, int64_t samples, int channels, int frequency);

    // A clip made in code, `samples` long per channel, without sample data until SetData.
    static std::shared_ptr<AudioClip> Create(std::string name, int64_t samples, int channels, int frequency);

    // The clip content/sounds/NAME.wav, else content/sounds/NAME.ogg (a name ending in .wav or .ogg
    // names the file itself; names may hold sub-folders but no ".." and no absolute path). Clips are
    // shared: loading a name again while the clip is in use gives the same clip. Never null: a
    // missing or unreadable file gives a silent clip of length 0, with an error naming the clip and
    // file logged and also put in `error`.
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& name, std::string& error);
    // The same for a file anywhere, named `name`. Unshared.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path, std::string name, std::string& error);

    const std::string& name() const { return m_name; }
    const std::string& AssetName() const { return m_name; }
    // Seconds.
    float length() const;
    double lengthAsDouble() const;
    int64_t samples() const { return m_samples; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    // The sound file for the backend; empty for a clip made in code or a missing one.
    const std::filesystem::path& filePath() const { return m_path; }
    // Interleaved samples in [-1, 1] of a clip made in code; empty otherwise.
    const std::vector<float>& data() const { return m_data; }
    // Sets the samples of a clip made in code. False (nothing changes) unless `interleaved` holds
    // exactly samples() x channels() values.
    bool SetData(std::vector<float> interleaved);

private:
    // LoadFile of a path put together as text. With `noFile` given, a path that is no file to read
    // (nothing there, a folder) sets it and gives null, logging nothing.
    static std::shared_ptr<AudioClip> ReadClip(const std::string& path, std::string name, std::string& error,
                                               bool* noFile);

    std::string m_name;
    int64_t m_samples = 0;
    int m_channels = 0;
    int m_frequency = 0;
    std::filesystem::path m_path;
    std::vector<float> m_data;
};

} // namespace engine
