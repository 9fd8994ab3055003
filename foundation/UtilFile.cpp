/*
 * Reads and writes whole files in the persistent data folder. Each public read or write turns its
 * name into a path through RequirePath, which throws on a refused name before the disk is touched.
 * Reads then go through ReadBytes and Decode to become UTF-8, and writes go through WriteBytes.
 * ReadAllLines catches these exceptions and logs them, while the other text calls let them reach
 * the caller. DeleteFile logs instead of throwing.
 */
#include "foundation/UtilFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Platform.h"
#include "foundation/Util.h"
#include "foundation/UtilText.h"

namespace OXUtils {

namespace {

constexpr std::string_view kResourcesPrefix = "Assets/Resources/";
constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;

// The throwing form of DataFilePath, for callers that cannot go on without a path.
std::filesystem::path RequirePath(const std::string& name) {
    std::optional<std::filesystem::path> path = UtilFile::DataFilePath(name);
    if (!path)
        throw std::invalid_argument("the file name \"" + name +
                                    "\" is refused: only a plain file name in the data folder is allowed");
    return *path;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::string bytes;
    // The read is given kMaxAssetBytes as its size limit, and a failure becomes an exception that
    // carries the reason.
    if (std::string why; !engine::DataFile::Read(path, engine::DataFile::kMaxAssetBytes, bytes, why))
        throw std::runtime_error("cannot read " + path.string() + " (" + why + ")");
    return bytes;
}

// Writes next to the file and renames over it, so the old content stays whole until the new one is.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    // The error code is not checked here, because a folder that could not be made shows up when
    // the temporary file fails to open.
    std::filesystem::create_directories(path.parent_path(), ec);
    // The temporary file sits in the same folder, so the rename stays within one file system.
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + temp.string());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes buffered bytes out, so that a failed write shows in the check below
        // while the old file is still untouched.
        out.flush();
        if (!out) {
            // The stream is closed before the removal because some platforms refuse to delete an
            // open file.
            out.close();
            std::filesystem::remove(temp, ec);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    // The block above has ended, so the stream is closed by the time the file is renamed.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot replace " + path.string());
    }
}

std::string FromUtf32(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 4 != 0) throw std::runtime_error("a UTF-32 text of " + std::to_string(bytes.size()) + " bytes");
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        char32_t cp = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Takes the most significant byte first in either order: little-endian 41 00 00 00 is
            // read from index 3 down to 0 and gives 0x41. The unsigned cast keeps bytes from 0x80
            // up from setting the higher bits.
            const auto b = static_cast<unsigned char>(bytes[i + (bigEndian ? k : 3 - k)]);
            cp = (cp << 8) | b;
        }
        // Surrogates are halves of UTF-16 pairs and not characters, so they are refused like
        // values above 0x10FFFF. The reported offset does not count the byte order mark.
        if (cp > kMaxCodePoint || (cp >= kSurrogateFirst && cp <= kSurrogateLast))
            throw std::runtime_error("a UTF-32 text holding no character at byte " + std::to_string(i));
        engine::Utf8::Append(out, cp);
    }
    return out;
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::vector<uint8_t> le(bytes.begin(), bytes.end());
    if (le.size() % 2 != 0) throw std::runtime_error("a UTF-16 text of " + std::to_string(le.size()) + " bytes");
    // Swaps each pair into little-endian order, so 00 41 becomes 41 00.
    if (bigEndian)
        for (size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
    // Empty input must leave here, because an empty result from GetString is taken as a broken
    // text below.
    if (le.empty()) return {};
    std::string text = UtilText::GetString(le);
    if (text.empty()) throw std::runtime_error("a broken UTF-16 text");
    return text;
}

std::string Decode(const std::string& bytes) {
    const std::string_view b(bytes);
    // The UTF-32 little-endian mark begins with the UTF-16 one, FF FE, so it must be tested first.
    // The explicit length of 4 keeps the zero bytes, where a plain literal would end.
    if (b.starts_with(std::string_view("\xFF\xFE\x00\x00", 4))) return FromUtf32(b.substr(4), false);
    if (b.starts_with(std::string_view("\x00\x00\xFE\xFF", 4))) return FromUtf32(b.substr(4), true);
    if (b.starts_with("\xEF\xBB\xBF")) return std::string(b.substr(3));
    if (b.starts_with("\xFF\xFE")) return FromUtf16(b.substr(2), false);
    if (b.starts_with("\xFE\xFF")) return FromUtf16(b.substr(2), true);
    return bytes;
}

} // namespace

bool UtilFile::IsSafeFileName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    // Refuses ".." anywhere in the name, so "a..b" is turned down as well.
    if (name.find("..") != std::string_view::npos) return false;
    // Without the unsigned cast, the bytes of non-ASCII UTF-8 letters could be negative where char
    // is signed and be refused as control characters.
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

std::optional<std::filesystem::path> UtilFile::DataFilePath(std::string_view name) {
    if (!IsSafeFileName(name)) return std::nullopt;
    return std::filesystem::path(engine::Platform::persistentDataPath()) / std::string(name);
}

std::vector<std::string> UtilFile::ReadAllLines(const std::string& path) {
    try {
        const std::string text = ReadAllText(path);
        std::vector<std::string> lines;
        std::string line;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\r' || c == '\n') {
                lines.push_back(std::move(line));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // line is gathered.
                line.clear();
                // Skips the second half of "\r\n", which would otherwise add an empty line.
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                line += c;
            }
        }
        // Keeps a last line that has no line break. "a\n\nb\n" gives "a", an empty line and "b",
        // with nothing added for the final break.
        if (!line.empty()) lines.push_back(std::move(line));
        return lines;
    } catch (const std::exception& e) {
        engine::Log::Error("Exception -> ReadAllLines -> Path = " + path + "-> \n" + e.what());
        return {};
    }
}

void UtilFile::WriteAllLines(const std::string& path, const std::vector<std::string>& vAllLines) {
    std::string text;
    for (const std::string& line : vAllLines) text += line + "\n";
    WriteBytes(RequirePath(path), text);
}

std::string UtilFile::ReadAllText(const std::string& filename) { return Decode(ReadBytes(RequirePath(filename))); }

void UtilFile::WriteAllText(const std::string& filename, const std::string& contents) {
    WriteBytes(RequirePath(filename), contents);
}

std::string UtilFile::GetResourceFilePath(const std::string& strFileName) {
    if (strFileName.empty()) {
        engine::Log::Error("Error -> GetFileDir -> String is Null or Empty !");
        return strFileName;
    }
    std::string name = strFileName;
    // Both cuts together turn "Assets/Resources/UI/Icon.png" into "UI/Icon"; a name without the
    // prefix or a dot passes through unchanged.
    if (name.starts_with(kResourcesPrefix)) name.erase(0, kResourcesPrefix.size());
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::vector<uint8_t> UtilFile::GetCRC(const std::vector<uint8_t>& tData) { return Util::GetCRC(tData); }

bool UtilFile::CompareCRC(const std::vector<uint8_t>* tData1, const std::vector<uint8_t>* tData2) {
    return Util::CompareCRC(tData1, tData2);
}

void UtilFile::DeleteFile(const std::string& strFile) {
    if (strFile.empty()) return;
    const std::optional<std::filesystem::path> path = DataFilePath(strFile);
    if (!path) {
        engine::Log::Error("UtilFile.DeleteFile: the file name \"" + strFile + "\" is refused; nothing deleted");
        return;
    }
    std::error_code ec;
    // Only a regular file is removed, so a folder of that name stays. The error-code overloads
    // report a file system failure through `ec` instead of throwing.
    if (std::filesystem::is_regular_file(*path, ec)) std::filesystem::remove(*path, ec);
    if (ec) engine::Log::Error("UtilFile.DeleteFile: cannot delete " + path->string() + ": " + ec.message());
}

} // namespace OXUtils
