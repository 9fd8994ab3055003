/*
 * Turns bytes into padded Base64 text and back, three bytes to four characters at a time. Encoding
 * indexes the alphabet directly, while decoding looks characters up in a reverse table built from
 * that same alphabet at compile time, so the two directions agree. Decoding gives either the full
 * result or none, never a partial one.
 */
#include "foundation/Base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The marks are negative so that they cannot clash with the digit values 0 to 63.
constexpr int kInvalid = -1;
constexpr int kPad = -2;
constexpr int kSkip = -3;

constexpr std::array<int, 256> MakeReverse() {
    std::array<int, 256> t{};
    for (int& v : t) v = kInvalid;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
    t['='] = kPad;
    t[' '] = t['\t'] = t['\r'] = t['\n'] = kSkip;
    return t;
}
constexpr std::array<int, 256> kReverse = MakeReverse();

} // namespace

std::string Base64::Encode(const uint8_t* data, size_t size) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte fills two characters: 0x4D gives the indexes 19 and 16, so "TQ==".
    if (size - i == 1) {
        const uint32_t v = uint32_t(data[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        const uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    int group[4];
    int n = 0;
    int pads = 0;
    bool ended = false; // a padded group was read: nothing may follow
    for (char ch : text) {
        // The cast keeps bytes above 127 from becoming negative indexes.
        const int v = kReverse[static_cast<unsigned char>(ch)];
        if (v == kSkip) continue;
        if (v == kInvalid || ended) return std::nullopt;
        if (v == kPad) {
            // Padding only in the last two places of a group.
            if (n < 2) return std::nullopt;
            ++pads;
        } else if (pads > 0) {
            return std::nullopt;
        }
        group[n++] = v;
        if (n < 4) continue;
        // A pad sits in the group as kPad, so it is replaced by 0 before the bits are joined.
        const uint32_t bits = (uint32_t(group[0]) << 18) | (uint32_t(group[1]) << 12) |
                              (uint32_t(pads >= 2 ? 0 : group[2]) << 6) | uint32_t(pads >= 1 ? 0 : group[3]);
        out.push_back(static_cast<uint8_t>(bits >> 16));
        if (pads < 2) out.push_back(static_cast<uint8_t>(bits >> 8));
        if (pads < 1) out.push_back(static_cast<uint8_t>(bits));
        if (pads > 0) ended = true;
        n = 0;
        pads = 0;
    }
    // An unfinished group, such as "TQ" without its padding, is refused.
    if (n != 0) return std::nullopt;
    return out;
}
