/*
 * Reads just enough of a sound file to learn its channel count, sample rate and length, without
 * decoding any sound. The WAV reader walks the chunks from the front until it has both format and
 * data; the Ogg reader takes the format from the first packet, then jumps to the end for the
 * length. Both build fields from raw bytes with the same helpers and share one range check. `out`
 * is written only once everything has been accepted, so a failed read leaves it as it was.
 */
#include "engine/audio/AudioFileInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr int kMaxChannels = 32;
constexpr int kMaxFrequency = 768000;
constexpr int kMaxWavChunks = 4096; // chunks looked at before giving up on a header
constexpr uint16_t kWavPcm = 1;
constexpr uint16_t kWavFloat = 3;
constexpr uint16_t kWavExtensible = 0xFFFE;
constexpr size_t kWavFmtMinimum = 16;
constexpr size_t kOggPageHeader = 27;   // bytes before the segment table
constexpr size_t kOggTail = 2 * 65536;  // more than one largest page, so the last page starts inside
constexpr int kOpusGranuleRate = 48000; // Opus counts granules at 48 kHz whatever the input rate

// Built byte by byte, low byte first, so the result depends neither on the host's byte order nor
// on alignment: 0x44 0xAC gives 0xAC44, 44100.
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
// Collected unsigned from the highest byte down, then converted; eight 0xFF bytes come out as -1,
// which ReadOgg treats as no position.
int64_t I64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<int64_t>(v);
}

bool ReadBytes(std::istream& in, unsigned char* dst, size_t n) {
    in.read(reinterpret_cast<char*>(dst), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount()) == n;
}

// Bytes from the current position to the end, leaving the position where it was; -1 when unknown.
int64_t Remaining(std::istream& in) {
    const std::streampos here = in.tellg();
    if (here < 0) return -1;
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.seekg(here);
    if (end < 0) return -1;
    return static_cast<int64_t>(end - here);
}

bool CheckFormat(int channels, int frequency, std::string& error) {
    if (channels < 1 || channels > kMaxChannels) {
        error = "channel count " + std::to_string(channels) + " is out of range";
        return false;
    }
    if (frequency < 1 || frequency > kMaxFrequency) {
        error = "sample rate " + std::to_string(frequency) + " is out of range";
        return false;
    }
    return true;
}

} // namespace

bool AudioFileInfo::ReadWav(std::istream& in, AudioFileInfo& out, std::string& error, int64_t streamBytes) {
    unsigned char riff[12];
    if (!ReadBytes(in, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    bool haveData = false;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
    int64_t dataBytes = 0;
    // Stops as soon as both chunks are known, in whichever order they come.
    for (int i = 0; i < kMaxWavChunks && !(haveFormat && haveData); ++i) {
        unsigned char head[8];
        if (!ReadBytes(in, head, sizeof head)) break;
        const uint32_t size = U32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < kWavFmtMinimum) {
                error = "format chunk is too short";
                return false;
            }
            unsigned char fmt[kWavFmtMinimum];
            if (!ReadBytes(in, fmt, sizeof fmt)) {
                error = "format chunk is cut short";
                return false;
            }
            const uint16_t encoding = U16(fmt);
            if (encoding != kWavPcm && encoding != kWavFloat && encoding != kWavExtensible) {
                error = "unsupported encoding " + std::to_string(encoding);
                return false;
            }
            channels = U16(fmt + 2);
            // Limited while still unsigned: a rate above the int range could turn negative in the
            // cast, whereas here it becomes kMaxFrequency + 1 and CheckFormat refuses it.
            frequency = static_cast<int>(std::min<uint32_t>(U32(fmt + 4), static_cast<uint32_t>(kMaxFrequency) + 1));
            blockAlign = U16(fmt + 12);
            if (!CheckFormat(channels, frequency, error)) return false;
            if (blockAlign < 1) {
                error = "block size is 0";
                return false;
            }
            haveFormat = true;
            // Skips what is left of the chunk plus the pad byte that follows an odd size: a size
            // of 18 skips 2 bytes, 17 skips 1 + 1.
            in.seekg(static_cast<std::streamoff>(size - kWavFmtMinimum + (size & 1u)), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            const std::streampos here = in.tellg();
            const int64_t left = streamBytes < 0 ? Remaining(in)
                                 : here < 0      ? -1
                                                 : streamBytes - static_cast<int64_t>(here);
            // With 1000 bytes claimed but 600 present, 600 count; when the amount present is
            // unknown, the claimed size is taken.
            dataBytes = left < 0 ? size : std::min<int64_t>(size, left);
            haveData = true;
            in.seekg(static_cast<std::streamoff>(size) + (size & 1u), std::ios::cur);
        } else {
            in.seekg(static_cast<std::streamoff>(size) + (size & 1u), std::ios::cur);
        }
        if (!in) in.clear();
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    if (!haveData) {
        error = "no data chunk";
        return false;
    }
    out.channels = channels;
    out.frequency = frequency;
    // One block holds one sample of every channel, so the quotient is per channel: 600 bytes in
    // blocks of 4 give 150. A partial block at the end is dropped. The divisor is at least 1, as
    // checked with the format chunk.
    out.samples = dataBytes / blockAlign;
    return true;
}

bool AudioFileInfo::ReadOgg(std::istream& in, AudioFileInfo& out, std::string& error) {
    unsigned char page[kOggPageHeader];
    if (!ReadBytes(in, page, sizeof page) || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) {
        error = "not an Ogg stream";
        return false;
    }
    // Identifies the logical stream, so the search at the end can pass over pages of others.
    const uint32_t serial = U32(page + 14);
    const int segments = page[26];
    std::vector<unsigned char> table(static_cast<size_t>(segments));
    if (!ReadBytes(in, table.data(), table.size())) {
        error = "first page is cut short";
        return false;
    }
    unsigned char packet[19] = {};
    const size_t got = static_cast<size_t>(in.read(reinterpret_cast<char*>(packet), sizeof packet).gcount());
    // Reading fewer bytes than asked sets the fail bit, and the seeks below would then do nothing.
    in.clear();

    int channels = 0;
    int frequency = 0;
    int64_t preSkip = 0;
    if (got >= 16 && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
        channels = packet[11];
        frequency = static_cast<int>(std::min<uint32_t>(U32(packet + 12), static_cast<uint32_t>(kMaxFrequency) + 1));
    } else if (got >= 16 && std::memcmp(packet, "OpusHead", 8) == 0) {
        channels = packet[9];
        preSkip = U16(packet + 10);
        frequency = kOpusGranuleRate;
    } else {
        error = "the Ogg stream is neither Vorbis nor Opus";
        return false;
    }
    if (!CheckFormat(channels, frequency, error)) return false;

    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0) {
        error = "cannot find the end of the stream";
        return false;
    }
    const std::streamoff start = std::max<std::streamoff>(0, size - static_cast<std::streamoff>(kOggTail));
    std::vector<unsigned char> tail(static_cast<size_t>(size - start));
    in.seekg(start);
    if (!ReadBytes(in, tail.data(), tail.size())) {
        error = "cannot read the end of the stream";
        return false;
    }
    int64_t granule = -1;
    // Searches backwards. The first offset tried is the last one where a whole header fits: a tail
    // of 100 bytes starts at 73. A tail shorter than a header tries none.
    for (size_t i = tail.size() >= kOggPageHeader ? tail.size() - kOggPageHeader + 1 : 0; i-- > 0;) {
        const unsigned char* p = tail.data() + i;
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || U32(p + 14) != serial) continue;
        const int64_t g = I64(p + 6);
        // A position of -1 marks a page on which no packet ends, so the search goes on to an
        // earlier page.
        if (g >= 0) {
            granule = g;
            break;
        }
    }
    if (granule < 0) {
        error = "no page with a position at the end of the stream";
        return false;
    }
    out.channels = channels;
    out.frequency = frequency;
    // preSkip counts the samples an Opus decoder drops at the start and is 0 for Vorbis: 48312 -
    // 312 gives 48000, one second at 48 kHz. A position below preSkip gives length 0.
    out.samples = std::max<int64_t>(0, granule - preSkip);
    return true;
}

} // namespace engine
