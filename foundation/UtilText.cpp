/*
 * Converts text to packed Base64 or UTF-16 bytes and back, and lays out numbers by a format text.
 * Packing checks size and UTF-8, compresses, then encodes; unpacking reverses these steps and
 * checks size and UTF-8 again on the result. NextCodePoint is the UTF-8 reader behind both IsUtf8
 * and GetBytes, so they accept the same texts. FormatScore tries StandardFormat first and falls
 * back to CustomFormat. No state is kept between calls.
 */
#include "foundation/UtilText.h"

#include <bzlib.h>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "foundation/Base64.h"

namespace OXUtils {

namespace {

constexpr unsigned kChunk = 64 * 1024;
constexpr int kDefaultWorkFactor = 0;
constexpr int kDefaultDecimals = 2;

// Decodes one code point at `i`; false for a malformed sequence.
bool NextCodePoint(std::string_view s, size_t& i, uint32_t& cp) {
    // The caller keeps `i` inside the text. It moves past the sequence on success and stays put on
    // failure, which lets GetBytes report where the bad sequence starts.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    int len = 0;
    uint32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        // `min` is the smallest value that needs this length. For E2 82 AC, cp starts as 0x2,
        // becomes 0x82, then 0x20AC, which passes the three-byte minimum of 0x800.
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else return false;
    if (i + len > s.size()) return false;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0, below 0x80), values past the last Unicode code
    // point, and surrogates, which UTF-8 may not hold.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
    return true;
}

// Owns a decompression stream.
struct Decompressor {
    bz_stream stream{};
    bool open = false;
    // `open` makes the destructor end the stream only if it was really started.
    Decompressor() { open = BZ2_bzDecompressInit(&stream, 0, 0) == BZ_OK; }
    ~Decompressor() {
        if (open) BZ2_bzDecompressEnd(&stream);
    }
    // BZip2's internal state points back to this bz_stream, so the object must stay at one
    // address.
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

// A comma follows a digit when the count of digits still to come is a nonzero multiple of three:
// 1234567 has 6 left after the 1 and 3 after the 4, giving 1,234,567. Expects digits without a
// sign.
std::string Grouped(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out += digits[i];
        if (i + 1 < n && (n - i - 1) % 3 == 0) out += ',';
    }
    return out;
}

std::string Padded(std::string digits, size_t minDigits) {
    if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return digits;
}

// The standard numeric formats ("D5", "N0", ...); false when the format is not one of them.
bool StandardFormat(unsigned long long magnitude, bool negative, std::string_view format, std::string& out) {
    // A letter with at most two digits fits here; longer texts such as "#,##0" are left to
    // CustomFormat.
    if (format.empty() || format.size() > 3) return false;
    const char kind = static_cast<char>(format[0] & ~0x20); // upper case
    // -1 means no precision was given, which differs from 0: 1234 comes out as 1,234.00 with "N"
    // but as 1,234 with "N0".
    int precision = -1;
    if (format.size() > 1) {
        precision = 0;
        for (char c : format.substr(1)) {
            if (c < '0' || c > '9') return false;
            precision = precision * 10 + (c - '0');
        }
    }
    const std::string digits = std::to_string(magnitude);
    const std::string sign = negative ? "-" : "";
    switch (kind) {
    // The sign does not count towards the padding: -42 with "D5" gives -00042.
    case 'D': out = sign + Padded(digits, precision < 0 ? 0 : static_cast<size_t>(precision)); return true;
    case 'G': out = sign + digits; return true;
    case 'N':
    case 'F': {
        const int decimals = precision < 0 ? kDefaultDecimals : precision;
        out = sign + (kind == 'N' ? Grouped(digits) : digits);
        if (decimals > 0) out += "." + std::string(static_cast<size_t>(decimals), '0');
        return true;
    }
    case 'X': {
        static constexpr char kHex[] = "0123456789ABCDEF";
        static constexpr char kHexLower[] = "0123456789abcdef";
        const char* table = (format[0] == 'x') ? kHexLower : kHex;
        // Negative numbers show their 32-bit two's complement, as an int would.
        unsigned long long v = negative ? static_cast<uint32_t>(-static_cast<long long>(magnitude)) : magnitude;
        std::string hex;
        do {
            hex.insert(hex.begin(), table[v & 0xF]);
            v >>= 4;
        } while (v);
        out = Padded(hex, precision < 0 ? 0 : static_cast<size_t>(precision));
        return true;
    }
    default: return false;
    }
}

// A custom pattern: literal text around one run of "0", "#", "," and ".".
std::string CustomFormat(unsigned long long magnitude, bool negative, std::string_view format) {
    // `part` moves forward only, so the first literal after the pattern ends it and later
    // placeholders are copied as text: 5 with "0-0" gives 5-0.
    auto isPlaceholder = [](char c) { return c == '0' || c == '#' || c == ',' || c == '.'; };
    std::string prefix, suffix, pattern;
    int part = 0; // 0 prefix, 1 pattern, 2 suffix
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\\' && i + 1 < format.size()) {
            (part == 0 ? prefix : suffix) += format[++i];
            if (part == 1) part = 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            if (end == std::string_view::npos) end = format.size();
            if (part == 1) part = 2;
            (part == 0 ? prefix : suffix) += format.substr(i + 1, end - i - 1);
            i = end;
            continue;
        }
        if (isPlaceholder(c) && part < 2) {
            part = 1;
            pattern += c;
        } else {
            if (part == 1) part = 2;
            (part == 0 ? prefix : suffix) += c;
        }
    }
    const size_t dot = pattern.find('.');
    const std::string whole = pattern.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : pattern.substr(dot + 1);
    // Digit places from the first "0" rightwards must be filled, "#" included: "#,##0" asks for
    // one digit, "0##" for three.
    size_t minDigits = 0;
    const size_t firstZero = whole.find('0');
    if (firstZero != std::string::npos)
        for (size_t i = firstZero; i < whole.size(); ++i)
            if (whole[i] == '0' || whole[i] == '#') ++minDigits;
    const size_t lastDigit = whole.find_last_of("0#");
    const size_t firstDigit = whole.find_first_of("0#");
    // A comma groups the digits when it lies between the first and last digit places, as at index
    // 1 of "#,##0". With no comma, find returns npos and the test fails.
    const bool group = whole.find(',', firstDigit == std::string::npos ? 0 : firstDigit) <
                       (lastDigit == std::string::npos ? 0 : lastDigit);
    // With no "0" in the whole part, a zero shows no digits. Padding comes before grouping so that
    // added zeros are grouped too: 1234 with "000,000" gives 001,234.
    std::string digits = magnitude == 0 && minDigits == 0 ? "" : Padded(std::to_string(magnitude), minDigits);
    if (group) digits = Grouped(digits);
    size_t fractionZeros = 0;
    for (char c : fraction)
        if (c == '0') ++fractionZeros;
    std::string number = digits;
    if (fractionZeros > 0) number += "." + std::string(fractionZeros, '0');
    // The minus goes ahead of the prefix: -5 with "$0" gives -$5.
    return (negative && magnitude != 0 ? "-" : "") + prefix + number + suffix;
}

} // namespace

bool UtilText::IsUtf8(std::string_view text) {
    size_t i = 0;
    uint32_t cp = 0;
    while (i < text.size())
        if (!NextCodePoint(text, i, cp)) return false;
    return true;
}

std::string UtilText::CompressString(std::string_view input) {
    // Checked first, which also keeps the casts to `unsigned` below within range.
    if (input.size() > kMaxTextBytes) {
        engine::Log::Exception("CompressString: the text is " + std::to_string(input.size()) +
                               " bytes, over the limit of " + std::to_string(kMaxTextBytes));
        return {};
    }
    if (!IsUtf8(input)) {
        engine::Log::Exception("CompressString: the text is not UTF-8");
        return {};
    }
    // Worst case of BZip2: 1 % larger plus 600 bytes.
    unsigned destLength = static_cast<unsigned>(input.size() + input.size() / 100 + 600);
    std::vector<char> packed(destLength);
    // `destLength` goes in as the buffer's capacity and comes back as the bytes used, so it, not
    // packed.size(), sets how much is encoded.
    const int rc = BZ2_bzBuffToBuffCompress(packed.data(), &destLength, const_cast<char*>(input.data()),
                                            static_cast<unsigned>(input.size()), kBlockSize100k, 0, kDefaultWorkFactor);
    if (rc != BZ_OK) {
        engine::Log::Exception("CompressString: BZip2 failed with code " + std::to_string(rc));
        return {};
    }
    return Base64::Encode(reinterpret_cast<const uint8_t*>(packed.data()), destLength);
}

std::string UtilText::DecompressString(std::string_view input) {
    if (input.empty()) return {};
    std::optional<std::vector<uint8_t>> bytes = Base64::Decode(input);
    if (!bytes) {
        engine::Log::Exception("DecompressString: the text is not Base64");
        return {};
    }
    if (bytes->empty()) {
        engine::Log::Exception("DecompressString: the packed text is empty");
        return {};
    }
    Decompressor d;
    if (!d.open) {
        engine::Log::Exception("DecompressString: BZip2 could not start");
        return {};
    }
    // The stream reads straight from `bytes`, so the vector must stay unchanged until the loop
    // ends.
    d.stream.next_in = reinterpret_cast<char*>(bytes->data());
    d.stream.avail_in = static_cast<unsigned>(bytes->size());
    std::string out;
    char chunk[kChunk];
    for (;;) {
        d.stream.next_out = chunk;
        d.stream.avail_out = kChunk;
        const int rc = BZ2_bzDecompress(&d.stream);
        const size_t produced = kChunk - d.stream.avail_out;
        // Tested before appending, so `out` stays within kMaxTextBytes however far a small input
        // expands.
        if (out.size() + produced > kMaxTextBytes) {
            engine::Log::Exception("DecompressString: the text unpacks to more than " + std::to_string(kMaxTextBytes) +
                                   " bytes");
            return {};
        }
        out.append(chunk, produced);
        // The end code differs from BZ_OK, so it must be tested before the error check, yet after
        // the append that keeps the last chunk.
        if (rc == BZ_STREAM_END) break;
        if (rc != BZ_OK) {
            engine::Log::Exception("DecompressString: the BZip2 stream is damaged (code " + std::to_string(rc) + ")");
            return {};
        }
        // BZip2 returns BZ_OK when it merely runs out of input, so without this test a truncated
        // stream would loop forever. Input used up while output still comes is normal.
        if (d.stream.avail_in == 0 && produced == 0) {
            engine::Log::Exception("DecompressString: the BZip2 stream is cut short");
            return {};
        }
    }
    if (!IsUtf8(out)) {
        engine::Log::Exception("DecompressString: the unpacked text is not UTF-8");
        return {};
    }
    return out;
}

std::optional<std::vector<uint8_t>> UtilText::GetBytes(std::string_view strText) {
    std::vector<uint8_t> out;
    out.reserve(strText.size() * 2);
    size_t i = 0;
    uint32_t cp = 0;
    auto put = [&](uint32_t unit) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    };
    while (i < strText.size()) {
        if (!NextCodePoint(strText, i, cp)) {
            engine::Log::Exception("GetBytes: the text is not UTF-8 (byte " + std::to_string(i) + ")");
            return std::nullopt;
        }
        if (cp >= 0x10000) {
            // Splits the value into ten high and ten low bits. U+1F600 leaves 0xF600, giving D83D
            // and DE00, stored as the bytes 3D D8 00 DE.
            cp -= 0x10000;
            put(0xD800 | (cp >> 10));
            put(0xDC00 | (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

std::string UtilText::GetString(const std::vector<uint8_t>& strBytes) {
    if (strBytes.size() % 2 != 0) {
        engine::Log::Exception("GetString: " + std::to_string(strBytes.size()) + " bytes are not whole UTF-16 units");
        return {};
    }
    std::string out;
    out.reserve(strBytes.size());
    for (size_t i = 0; i < strBytes.size(); i += 2) {
        uint32_t unit = strBytes[i] | (uint32_t(strBytes[i + 1]) << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 >= strBytes.size()) {
                engine::Log::Exception("GetString: a surrogate pair is cut short");
                return {};
            }
            const uint32_t low = strBytes[i + 2] | (uint32_t(strBytes[i + 3]) << 8);
            if (low < 0xDC00 || low > 0xDFFF) {
                engine::Log::Exception("GetString: a broken surrogate pair at byte " + std::to_string(i));
                return {};
            }
            // Reverses the split in GetBytes: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step of two then skips the low half.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            engine::Log::Exception("GetString: a lone surrogate at byte " + std::to_string(i));
            return {};
        }
        engine::Utf8::Append(out, unit);
    }
    return out;
}

std::string UtilText::FormatScore(long long nScore, std::string_view strFormat,
                                  std::string_view strInsertSpecialCharacter, const std::vector<int>* tInsertIndexes) {
    const bool negative = nScore < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude does
    // not fit the signed type.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(nScore) : static_cast<unsigned long long>(nScore);
    std::string text;
    if (strFormat.empty()) text = std::to_string(nScore);
    else if (!StandardFormat(magnitude, negative, strFormat, text)) text = CustomFormat(magnitude, negative, strFormat);

    if (tInsertIndexes && !strFormat.empty()) {
        // For 1234567 with "G", a blank and positions 1 and 5, the text becomes "1 234567", then
        // "1 234 567". A position equal to the length appends.
        for (int pos : *tInsertIndexes) {
            if (pos < 0 || static_cast<size_t>(pos) > text.size()) {
                engine::Log::Error("FormatScore: position " + std::to_string(pos) + " is outside \"" + text + "\"");
                continue;
            }
            text.insert(static_cast<size_t>(pos), strInsertSpecialCharacter);
        }
    }
    return text;
}

std::string UtilText::ReduceTextSize(std::string_view strText, float, char) {
    const size_t blank = strText.find(' ');
    return std::string(blank == std::string_view::npos ? strText : strText.substr(0, blank));
}

} // namespace OXUtils
