#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OXUtils {

// Text functions: packing a text as Base64 of its BZip2-compressed UTF-8 bytes (the cloud-save
// text), UTF-16 conversion and score formatting. Texts are UTF-8.
class UtilText {
public:
    UtilText() = delete;

    // The largest text CompressString packs and DecompressString unpacks.
    static constexpr size_t kMaxTextBytes = size_t{16} * 1024 * 1024;
    static constexpr int kBlockSize100k = 9;

    // Base64 (standard alphabet, padded, no line breaks) of the BZip2 stream (block size 900 k) of
    // the text's bytes. "" with an exception entry logged when the text is not UTF-8 or larger
    // than kMaxTextBytes.
    static std::string CompressString(std::string_view input);
    // The text whose packed form the input is. "" for an empty input (nothing logged), and "" with
    // an exception entry logged when the input is not Base64, not one whole BZip2 stream, unpacks
    // to more than kMaxTextBytes or is not UTF-8.
    static std::string DecompressString(std::string_view input);

    // The text's UTF-16 little-endian bytes; none (logged) when the text is not UTF-8.
    static std::optional<std::vector<uint8_t>> GetBytes(std::string_view strText);
    // The text the UTF-16 little-endian bytes hold; "" (logged) for an odd byte count or a broken
    // surrogate pair.
    static std::string GetString(const std::vector<uint8_t>& strBytes);

    // True when the bytes are well-formed UTF-8.
    static bool IsUtf8(std::string_view text);

    // The number formatted with the format text ("" plain; "D<n>", "N<n>", "F<n>", "G", "X<n>"; or
    // a pattern of "0", "#", "," and "." with literal text around it, as in "#,##0"); then, when
    // `tInsertIndexes` is given and the format is not empty, `strInsertSpecialCharacter` inserted
    // at each position in turn, each counted in the text as left by the previous insertions (a
    // position outside the text is logged and skipped).
    static std::string FormatScore(long long nScore, std::string_view strFormat,
                                   std::string_view strInsertSpecialCharacter, const std::vector<int>* tInsertIndexes);

    // The part of the text before its first blank (the whole text when it has none). The width and
    // the end mark are not consulted.
    static std::string ReduceTextSize(std::string_view strText, float fWidth, char cFinish);
};

} // namespace OXUtils
