#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OXUtils {

// Files in the application's persistent data folder (engine::Platform::persistentDataPath()).
// Every operation takes a plain file name in that folder: a name that is empty, holds a path
// separator ("/" or "\"), ".." or a control character is refused, so no name reaches outside the
// folder. Texts are UTF-8.
class UtilFile {
public:
    UtilFile() = delete;

    // The file's lines (split at "\n", "\r\n" or "\r"). On any failure, a refused name included,
    // logs the error "Exception -> ReadAllLines -> Path = " + path + "-> \n" + the reason and
    // returns no lines.
    static std::vector<std::string> ReadAllLines(const std::string& path);
    // Replaces the file's content with the lines, each ended by "\n". The old content stays whole
    // until the new one is complete. Throws std::runtime_error (std::invalid_argument for a
    // refused name) on failure.
    static void WriteAllLines(const std::string& path, const std::vector<std::string>& vAllLines);
    // The whole file as text; the encoding comes from a byte order mark (UTF-8, UTF-16 and UTF-32
    // in either byte order), UTF-8 otherwise. Throws on failure.
    static std::string ReadAllText(const std::string& filename);
    // Replaces the file's content with the text (UTF-8, no byte order mark), whole or not at all.
    // Throws on failure.
    static void WriteAllText(const std::string& filename, const std::string& contents);
    // The name with a leading "Assets/Resources/" dropped and then everything from the last "."
    // on. An empty name logs "Error -> GetFileDir -> String is Null or Empty !" and is returned.
    static std::string GetResourceFilePath(const std::string& strFileName);
    // As Util::GetCRC and Util::CompareCRC: the MD5 digest, and equality of two digests.
    static std::vector<uint8_t> GetCRC(const std::vector<uint8_t>& tData);
    static bool CompareCRC(const std::vector<uint8_t>* tData1, const std::vector<uint8_t>* tData2);
    // Deletes the file of that name in the data folder when it exists; an empty name does nothing,
    // a refused name is logged.
    static void DeleteFile(const std::string& strFile);
    // Does nothing.
    static void OpenScriptInScriptEditor(const std::string& strAbsolutePath, int nLine) {
        (void)strAbsolutePath;
        (void)nLine;
    }

    // True for a name the operations accept (see above).
    static bool IsSafeFileName(std::string_view name);
    // The file of that name in the data folder; none for a refused name.
    static std::optional<std::filesystem::path> DataFilePath(std::string_view name);
};

} // namespace OXUtils
