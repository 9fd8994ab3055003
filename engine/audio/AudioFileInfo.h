#pragma once
#include <cstdint>
#include <istream>
#include <string>

namespace engine {

// What the headers of a sound file tell: channel count, sample rate and length. The sound itself is
// decoded by the backend; the core only needs to know how long a clip lasts.
struct AudioFileInfo {
    int channels = 0;
    int frequency = 0;   // samples per second
    int64_t samples = 0; // per channel

    double length() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0.0; }

    // Reads a RIFF WAVE header (PCM or float samples). False, with the reason, for anything else or
    // a header whose fields are out of range. A data chunk that claims more bytes than the file
    // holds counts only the bytes present. `streamBytes`, when not negative, is the length of the
    // whole file the stream holds the head of (the stream's own length otherwise).
    static bool ReadWav(std::istream& in, AudioFileInfo& out, std::string& error, int64_t streamBytes = -1);
    // Reads an Ogg Vorbis or Ogg Opus stream: the rate from the first packet, the length from the
    // last page's granule position. False, with the reason, when it is not such a stream.
    static bool ReadOgg(std::istream& in, AudioFileInfo& out, std::string& error);
};

} // namespace engine
