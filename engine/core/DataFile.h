#pragma once
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonDocument.h"

namespace engine {

// The one way the game reads a content or data file (a scene, a template, a texture, a table,
// settings) and parses JSON, so that no file on disk can hang, exhaust or crash the program.
//
// Reading opens only regular files (after following links), never blocking on a FIFO or a device,
// and reads at most a given number of bytes. Parsing JSON refuses what the game could not use or
// could not hold: nesting deeper than kMaxJsonDepth, a key twice in one object, a number too
// large for a double. Every failure comes back as a message that names the place in the text
// (line and column, or the key); callers add the file name.
class DataFile {
public:
    DataFile() = delete;

    // How many bytes a JSON file may hold, and how deep its arrays and objects may nest.
    static constexpr std::uintmax_t kMaxJsonBytes = 16u * 1024u * 1024u;
    static constexpr int kMaxJsonDepth = 128;
    // How many bytes a binary asset (a picture, a sound, a font) may hold.
    static constexpr std::uintmax_t kMaxAssetBytes = 64u * 1024u * 1024u;

    // The whole file. False, with `error` saying why (not a regular file, larger than `maxBytes`,
    // a failing read), when it cannot be read; `error` does not repeat the path.
    static bool Read(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out, std::string& error);
    static bool Read(const std::filesystem::path& path, std::uintmax_t maxBytes, std::vector<unsigned char>& out,
                     std::string& error);
    // The first `headBytes` of the file (all of it when shorter), with the same checks as Read;
    // `fileBytes` is the whole file's length.
    static bool ReadHead(const std::filesystem::path& path, std::uintmax_t maxBytes, std::uintmax_t headBytes,
                         std::string& out, std::uintmax_t& fileBytes, std::string& error);
    // The first `headBytes` and the last `tailBytes` of the file (the two may overlap), with the
    // same checks as Read; when the file is no longer than `headBytes` it is all in `head`, and
    // `tail` is empty.
    static bool ReadEnds(const std::filesystem::path& path, std::uintmax_t maxBytes, std::uintmax_t headBytes,
                         std::uintmax_t tailBytes, std::string& head, std::string& tail, std::uintmax_t& fileBytes,
                         std::string& error);
    // Opens the file for reading in place (a reader that takes parts of a large file as it needs
    // them), with the same checks as Read: the descriptor, or -1 with `error` saying why. The
    // caller closes it; `fileBytes` is the file's length.
    static int Open(const std::filesystem::path& path, std::uintmax_t maxBytes, std::uintmax_t& fileBytes,
                    std::string& error);
    // The rest of the stream, at most `maxBytes`.
    static bool Read(std::istream& in, std::uintmax_t maxBytes, std::string& out, std::string& error);

    // True when the path names a regular file (after following links); false for a folder, a
    // FIFO, a device or nothing.
    static bool IsRegularFile(const std::filesystem::path& path);

    // Parses one JSON document. False, with `error` ("malformed JSON at line L, column C: ...",
    // "number out of range at line L, column C: ...", "duplicate key 'a.b'", "nested deeper than
    // N levels at 'a.b'"), when the text is not JSON the game accepts.
    static bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);
    // Read() then ParseJson(), at most kMaxJsonBytes.
    static bool ReadJson(const std::filesystem::path& path, nlohmann::json& out, std::string& error);
    static bool ReadJson(std::istream& in, nlohmann::json& out, std::string& error);
    // The same into a JsonDocument (what scenes and templates are read into): the same documents are
    // accepted, with the same errors, and read to the same values; `out` is left as it was on failure.
    static bool ParseJson(std::string_view text, JsonDocument& out, std::string& error);
    static bool ReadJson(const std::filesystem::path& path, JsonDocument& out, std::string& error);
    static bool ReadJson(std::istream& in, JsonDocument& out, std::string& error);

    // The same reads of a path already put together as text: no std::filesystem::path is made of
    // it (splitting one into its parts costs more than a small file's read).
    static bool ReadHead(const char* path, std::uintmax_t maxBytes, std::uintmax_t headBytes, std::string& out,
                         std::uintmax_t& fileBytes, std::string& error);
    static bool ReadJson(const char* path, JsonDocument& out, std::string& error);
};

} // namespace engine
