#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <limits>
#include <cstring>
#include <utility>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kReadChunk = 64 * 1024;
// nlohmann's id for a number that does not fit its type.
constexpr int kNumberOverflowId = 406;

std::string TooLarge(std::uintmax_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

// Closes a descriptor when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads the file, or only its first `headBytes` (then `fileBytes` tells how long it is).
template <typename Bytes>
bool ReadFile(const std::filesystem::path& path, std::uintmax_t maxBytes, Bytes& out, std::string& error,
              std::uintmax_t headBytes = std::numeric_limits<std::uintmax_t>::max(),
              std::uintmax_t* fileBytes = nullptr) {
    out.clear();
    // Non-blocking, so a FIFO without a writer cannot hang the open; checked to be a regular file
    // before a byte is read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        error = errno == ENOENT ? "no such file" : std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        error = std::string("cannot be examined: ") + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = TooLarge(maxBytes);
        return false;
    }
    if (fileBytes) *fileBytes = static_cast<std::uintmax_t>(info.st_size);
    out.reserve(
        static_cast<std::size_t>(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(info.st_size), headBytes)));
    char chunk[kReadChunk];
    while (out.size() < headBytes) {
        const auto want = static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof chunk, headBytes - out.size()));
        const ssize_t got = ::read(fd.get(), chunk, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (got == 0) return true;
        if (out.size() + static_cast<std::size_t>(got) > maxBytes) { // it grew while being read
            error = TooLarge(maxBytes);
            return false;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
    return true;
}

// "line L, column C" of a byte offset into the text (both counted from 1).
std::string TextPlace(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart);
}

// Builds the document as the parser reads it, refusing too deep nesting and duplicate keys.
class DomBuilder final : public nlohmann::json_sax<Json> {
public:
    DomBuilder(std::string_view text, Json& root) : m_text(text), m_root(root) {}

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool value) override { return Put(Json(value)); }
    bool number_integer(number_integer_t value) override { return Put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Put(Json(value)); }
    bool string(string_t& value) override { return Put(Json(std::move(value))); }
    bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& key) override {
        Frame& top = m_stack.back();
        if (top.container->contains(key)) {
            top.key = key;
            m_error = "duplicate key '" + Path() + "'";
            return false;
        }
        top.key = std::move(key);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& ex) override {
        if (ex.id == kNumberOverflowId) {
            m_error = "number out of range at " + TextPlace(m_text, position) + ": '" + lastToken + "'";
        } else {
            std::string what = ex.what();
            if (const std::size_t end = what.find("] ");
                what.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
                what.erase(0, end + 2);
            m_error = "malformed JSON: " + what;
        }
        return false;
    }

    const std::string& error() const { return m_error; }

private:
    struct Frame {
        Json* container;
        std::string key;   // in an object: the key of the value being read
        std::size_t index; // in an array: the index of the value being read
    };

    // Where the value being read sits, as "a.b[2].c".
    std::string Path() const {
        std::string path;
        for (const Frame& f : m_stack) {
            if (f.container->is_object()) {
                if (!path.empty()) path += '.';
                path += f.key;
            } else {
                path += "[" + std::to_string(f.index) + "]";
            }
        }
        return path;
    }

    Json* Place(Json value) {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Frame& top = m_stack.back();
        if (top.container->is_array()) {
            top.container->push_back(std::move(value));
            return &top.container->back();
        }
        return &((*top.container)[top.key] = std::move(value));
    }
    bool Put(Json value) {
        Place(std::move(value));
        if (!m_stack.empty() && m_stack.back().container->is_array()) ++m_stack.back().index;
        return true;
    }
    bool Open(Json empty) {
        if (m_stack.size() >= static_cast<std::size_t>(DataFile::kMaxJsonDepth)) {
            m_error = "nested deeper than " + std::to_string(DataFile::kMaxJsonDepth) + " levels at '" + Path() + "'";
            return false;
        }
        Json* container = Place(std::move(empty));
        m_stack.push_back(Frame{container, {}, 0});
        return true;
    }
    bool Close() {
        m_stack.pop_back();
        if (!m_stack.empty() && m_stack.back().container->is_array()) ++m_stack.back().index;
        return true;
    }

    std::string_view m_text;
    Json& m_root;
    std::vector<Frame> m_stack;
    std::string m_error;
};

} // namespace

bool DataFile::Read(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out, std::string& error) {
    return ReadFile(path, maxBytes, out, error);
}

bool DataFile::Read(const std::filesystem::path& path, std::uintmax_t maxBytes, std::vector<unsigned char>& out,
                    std::string& error) {
    return ReadFile(path, maxBytes, out, error);
}

bool DataFile::ReadHead(const std::filesystem::path& path, std::uintmax_t maxBytes, std::uintmax_t headBytes,
                        std::string& out, std::uintmax_t& fileBytes, std::string& error) {
    return ReadFile(path, maxBytes, out, error, headBytes, &fileBytes);
}

bool DataFile::Read(std::istream& in, std::uintmax_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    char chunk[kReadChunk];
    while (in) {
        in.read(chunk, sizeof chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (out.size() + got > maxBytes) {
            error = TooLarge(maxBytes);
            return false;
        }
        out.append(chunk, got);
    }
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    return true;
}

bool DataFile::IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool DataFile::ParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
    Json root;
    DomBuilder builder(text, root);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
    if (!ok) {
        error = builder.error().empty() ? "malformed JSON" : builder.error();
        return false;
    }
    out = std::move(root);
    return true;
}

bool DataFile::ReadJson(const std::filesystem::path& path, nlohmann::json& out, std::string& error) {
    std::string text;
    return Read(path, kMaxJsonBytes, text, error) && ParseJson(text, out, error);
}

bool DataFile::ReadJson(std::istream& in, nlohmann::json& out, std::string& error) {
    std::string text;
    return Read(in, kMaxJsonBytes, text, error) && ParseJson(text, out, error);
}

} // namespace engine
