#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>
#include <algorithm>
#include <bit>
#include <array>
#include <iterator>
#include <limits>
#include <memory>
#include <cstring>
#include <type_traits>
#include <utility>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kReadChunk = 64 * 1024;
// nlohmann's id for a number that does not fit its type.
constexpr int kNumberOverflowId = 406;

// Room for a file's text that is not filled before the file is read into it (a std::string would
// write zeros over every byte first). Holds what it held when it grows.
class TextRoom {
public:
    void clear() { m_size = 0; }
    void resize(std::size_t size) {
        if (size > m_capacity) {
            const std::size_t capacity = std::max(size, m_capacity * 2);
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            if (m_size) std::memcpy(grown.get(), m_data.get(), m_size);
            m_data = std::move(grown);
            m_capacity = capacity;
        }
        m_size = size;
    }
    char* data() { return m_data.get(); }
    std::size_t size() const { return m_size; }
    std::string_view view() const { return {m_data.get(), m_size}; }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// A file's text is needed only while it is parsed: one buffer per thread serves every file, so that
// loading hundreds of files does not allocate and free a large block for each.
TextRoom& TextBuffer() {
    thread_local TextRoom text;
    return text;
}

// Read into text (not a list of bytes): the whole file at once, into room of its size.
template <typename Bytes>
constexpr bool kText = std::is_same_v<Bytes, std::string> || std::is_same_v<Bytes, TextRoom>;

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
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Opens a regular file of at most `maxBytes` (non-blocking, so a FIFO without a writer cannot hang
// the open; checked to be a regular file before a byte is read). -1 with `error` otherwise.
int OpenChecked(const char* path, std::uintmax_t maxBytes, struct stat& info, std::string& error) {
    FileDescriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        error = errno == ENOENT ? "no such file" : std::string("cannot be opened: ") + std::strerror(errno);
        return -1;
    }
    if (::fstat(fd.get(), &info) != 0) {
        error = std::string("cannot be examined: ") + std::strerror(errno);
        return -1;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder, not a file";
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return -1;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = TooLarge(maxBytes);
        return -1;
    }
    return fd.release();
}

// Reads the file, or only its first `headBytes` (then `fileBytes` tells how long it is).
template <typename Bytes>
bool ReadFile(const char* path, std::uintmax_t maxBytes, Bytes& out, std::string& error,
              std::uintmax_t headBytes = std::numeric_limits<std::uintmax_t>::max(),
              std::uintmax_t* fileBytes = nullptr, std::uintmax_t tailBytes = 0, std::string* tail = nullptr) {
    out.clear();
    struct stat info {};
    FileDescriptor fd(OpenChecked(path, maxBytes, info, error));
    if (fd.get() < 0) return false;
    if (fileBytes) *fileBytes = static_cast<std::uintmax_t>(info.st_size);
    const std::uintmax_t want = std::min<std::uintmax_t>(static_cast<std::uintmax_t>(info.st_size), headBytes);
    // A file is read up to the size it gave when it was opened (one written meanwhile gives at most
    // what it held then); only a file that gives no size is read until its end.
    const bool sized = info.st_size > 0;
    if constexpr (kText<Bytes>) {
        // Text is read straight into its buffer.
        out.resize(static_cast<std::size_t>(want));
    } else {
        // Binary assets are large, and a byte list cannot be sized without filling it first: they
        // are read in pieces behind what is kept.
        out.reserve(static_cast<std::size_t>(want));
    }
    char chunk[kReadChunk];
    std::size_t have = 0;
    while (have < headBytes && !(sized && have == want)) {
        char* into = chunk;
        std::size_t room =
            static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof chunk, (sized ? want : headBytes) - have));
        if constexpr (kText<Bytes>) {
            if (have == out.size()) // a file without a size: the buffer grows as it is read
                out.resize(
                    static_cast<std::size_t>(std::min<std::uintmax_t>(have + std::max(have, kReadChunk), headBytes)));
            into = out.data() + have;
            room = out.size() - have;
        }
        const ssize_t got = ::read(fd.get(), into, room);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (got == 0) break;
        if (have + static_cast<std::size_t>(got) > maxBytes) { // a file without a size, too long
            error = TooLarge(maxBytes);
            return false;
        }
        if constexpr (!kText<Bytes>) out.insert(out.end(), chunk, chunk + got);
        have += static_cast<std::size_t>(got);
    }
    out.resize(have);
    if (tail) {
        tail->clear();
        const auto size = static_cast<std::uintmax_t>(info.st_size);
        if (sized && size > have && tailBytes > 0) {
            const std::uintmax_t from = size - std::min(tailBytes, size);
            tail->resize(static_cast<std::size_t>(size - from));
            std::size_t got = 0;
            while (got < tail->size()) {
                const ssize_t n =
                    ::pread(fd.get(), tail->data() + got, tail->size() - got, static_cast<off_t>(from + got));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    error = std::string("cannot be read: ") + std::strerror(errno);
                    return false;
                }
                if (n == 0) break;
                got += static_cast<std::size_t>(n);
            }
            tail->resize(got);
        }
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

// The scanning half of the quick readers below: JSON the game's content is made of, accepted only
// when the reader is sure of it. Anything else (a syntax error, a \u escape, a number that does not
// fit, a byte-order mark) makes it give up, and the document is then read by the careful reader
// above, which decides and names the fault.
class JsonScanner {
protected:
    // The bytes that stand for themselves inside a JSON text: printable ASCII but the quote and the
    // backslash.
    static constexpr std::array<bool, 256> kPlainText = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
        return plain;
    }();

    static constexpr std::array<bool, 256> kSpace = [] {
        std::array<bool, 256> space{};
        for (const char c : {' ', '\n', '\r', '\t'}) space[static_cast<unsigned char>(c)] = true;
        return space;
    }();

    // A number as the careful reader types it.
    struct Number {
        enum class Type { Integer, Unsigned, Float } type = Type::Unsigned;
        std::int64_t integer = 0;
        std::uint64_t whole = 0;
        double real = 0.0;
    };

    explicit JsonScanner(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    void SkipSpace() {
        while (m_at != m_end && kSpace[static_cast<unsigned char>(*m_at)]) ++m_at;
    }

    // The end of the run of plain ASCII text from `at` (no quote, backslash, control character or
    // byte above 0x7F), looked at eight bytes at a time.
    static const char* PlainAsciiEnd(const char* at, const char* end) {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t kOnes = 0x0101010101010101ull;
            constexpr std::uint64_t kHigh = 0x8080808080808080ull;
            while (end - at >= 8) {
                std::uint64_t w = 0;
                std::memcpy(&w, at, 8);
                // The high bit of each byte that is below 0x20, a quote, a backslash or above 0x7F
                // (a byte after the first such may be marked wrongly; only the first is used).
                const std::uint64_t quote = w ^ (kOnes * '"');
                const std::uint64_t backslash = w ^ (kOnes * '\\');
                const std::uint64_t marked =
                    ((w - kOnes * 0x20) | ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | w) & kHigh;
                if (marked) return at + std::countr_zero(marked) / 8;
                at += 8;
            }
        }
        while (at != end && kPlainText[static_cast<unsigned char>(*at)]) ++at;
        return at;
    }
    bool Take(char c) {
        if (m_at == m_end || *m_at != c) return false;
        ++m_at;
        return true;
    }
    bool Word(std::string_view w) {
        if (static_cast<std::size_t>(m_end - m_at) < w.size() || std::string_view(m_at, w.size()) != w) return false;
        m_at += w.size();
        return true;
    }

    // The bytes after a lead byte of a multi-byte UTF-8 sequence, checked as the careful reader
    // checks them (no overlong forms, no surrogates, nothing above U+10FFFF).
    bool Utf8Tail(unsigned char lead) {
        auto in = [this](unsigned char lo, unsigned char hi) {
            if (m_at == m_end) return false;
            const auto c = static_cast<unsigned char>(*m_at);
            if (c < lo || c > hi) return false;
            ++m_at;
            return true;
        };
        if (lead >= 0xC2 && lead <= 0xDF) return in(0x80, 0xBF);
        if (lead == 0xE0) return in(0xA0, 0xBF) && in(0x80, 0xBF);
        if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) return in(0x80, 0xBF) && in(0x80, 0xBF);
        if (lead == 0xED) return in(0x80, 0x9F) && in(0x80, 0xBF);
        if (lead == 0xF0) return in(0x90, 0xBF) && in(0x80, 0xBF) && in(0x80, 0xBF);
        if (lead >= 0xF1 && lead <= 0xF3) return in(0x80, 0xBF) && in(0x80, 0xBF) && in(0x80, 0xBF);
        if (lead == 0xF4) return in(0x80, 0x8F) && in(0x80, 0xBF) && in(0x80, 0xBF);
        return false;
    }

    // Past plain characters and whole UTF-8 sequences; false at a malformed sequence.
    bool PlainRun() {
        for (;;) {
            m_at = PlainAsciiEnd(m_at, m_end);
            if (m_at == m_end) return true;
            const auto c = static_cast<unsigned char>(*m_at);
            if (c < 0x80) return true;
            ++m_at;
            if (!Utf8Tail(c)) return false;
        }
    }

    // At the opening quote of a text without escapes: the text, past its closing quote. False, with
    // nothing read, for any other text.
    bool PlainString(std::string_view& out) {
        const char* start = m_at + 1;
        m_at = start;
        if (PlainRun() && m_at != m_end && *m_at == '"') {
            out = std::string_view(start, static_cast<std::size_t>(m_at - start));
            ++m_at;
            return true;
        }
        m_at = start - 1;
        return false;
    }

    // At the opening quote: the text, unescaped, appended to `out`.
    bool String(std::string& out) {
        ++m_at; // '"'
        for (;;) {
            // A run of plain characters and whole UTF-8 sequences is copied at once.
            const char* run = m_at;
            if (!PlainRun()) return false;
            out.append(run, static_cast<std::size_t>(m_at - run));
            if (m_at == m_end) return false;
            const char c = *m_at++;
            if (c == '"') return true;
            if (c != '\\' || m_at == m_end) return false; // a control character
            switch (*m_at++) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: return false; // \u and anything unknown go to the careful reader
            }
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // A checked number with a fraction or an exponent whose digits fit a double exactly, and whose
    // power of ten does too: one multiplication or division then rounds it as a full conversion
    // would. NaN when the number is not of that kind.
    static double QuickDecimal(const char* at, const char* end) {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
        const bool negative = *at == '-';
        if (negative) ++at;
        std::uint64_t digits = 0;
        int scale = 0;
        for (; at != end && IsDigit(*at); ++at) {
            if (digits >= kExact / 10) return std::numeric_limits<double>::quiet_NaN();
            digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
        }
        if (at != end && *at == '.')
            for (++at; at != end && IsDigit(*at); ++at) {
                if (digits >= kExact / 10) return std::numeric_limits<double>::quiet_NaN();
                digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
                --scale;
            }
        if (at != end) { // an exponent
            ++at;
            const bool down = *at == '-';
            if (*at == '+' || *at == '-') ++at;
            int exponent = 0;
            for (; at != end; ++at) {
                if (exponent > 1000) return std::numeric_limits<double>::quiet_NaN();
                exponent = exponent * 10 + (*at - '0');
            }
            scale += down ? -exponent : exponent;
        }
        if (digits > kExact || scale < -22 || scale > 22) return std::numeric_limits<double>::quiet_NaN();
        double v = static_cast<double>(digits);
        v = scale < 0 ? v / kPowers[-scale] : v * kPowers[scale];
        return negative ? -v : v;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? as the careful reader types it: a whole number
    // without a sign is unsigned, with one signed, anything with a fraction or exponent a double.
    bool ScanNumber(Number& out) {
        const char* start = m_at;
        const bool negative = Take('-');
        if (m_at == m_end || !IsDigit(*m_at)) return false;
        if (*m_at == '0') ++m_at;
        else
            while (m_at != m_end && IsDigit(*m_at)) ++m_at;
        bool whole = true;
        if (m_at != m_end && *m_at == '.') {
            whole = false;
            ++m_at;
            if (m_at == m_end || !IsDigit(*m_at)) return false;
            while (m_at != m_end && IsDigit(*m_at)) ++m_at;
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            whole = false;
            ++m_at;
            if (m_at != m_end && (*m_at == '+' || *m_at == '-')) ++m_at;
            if (m_at == m_end || !IsDigit(*m_at)) return false;
            while (m_at != m_end && IsDigit(*m_at)) ++m_at;
        }
        if (whole && negative) {
            std::int64_t v = 0;
            const auto r = std::from_chars(start, m_at, v);
            if (r.ec != std::errc() || r.ptr != m_at) return false;
            out.type = Number::Type::Integer;
            out.integer = v;
            return true;
        }
        if (whole) {
            std::uint64_t v = 0;
            const auto r = std::from_chars(start, m_at, v);
            if (r.ec != std::errc() || r.ptr != m_at) return false;
            out.type = Number::Type::Unsigned;
            out.whole = v;
            return true;
        }
        if (const double quick = QuickDecimal(start, m_at); !std::isnan(quick)) {
            out.type = Number::Type::Float;
            out.real = quick;
            return true;
        }
        double v = 0.0;
        const auto r = std::from_chars(start, m_at, v);
        if (r.ec != std::errc() || r.ptr != m_at || !std::isfinite(v)) return false;
        out.type = Number::Type::Float;
        out.real = v;
        return true;
    }

    const char* m_at;
    const char* m_end;
};

// Builds exactly what DomBuilder would, from what the scanner is sure of.
class QuickReader : JsonScanner {
public:
    explicit QuickReader(std::string_view text) : JsonScanner(text) {}

    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return m_at == m_end;
    }

private:
    bool Value(Json& out, int depth) {
        if (m_at == m_end) return false;
        switch (*m_at) {
        case '{': return Object(out, depth + 1);
        case '[': return Array(out, depth + 1);
        case '"': {
            out = Json(Json::value_t::string);
            return String(out.get_ref<std::string&>());
        }
        case 't':
            if (!Word("true")) return false;
            out = true;
            return true;
        case 'f':
            if (!Word("false")) return false;
            out = false;
            return true;
        case 'n':
            if (!Word("null")) return false;
            out = nullptr;
            return true;
        default: return Number(out);
        }
    }

    bool Number(Json& out) {
        JsonScanner::Number n;
        if (!ScanNumber(n)) return false;
        switch (n.type) {
        case JsonScanner::Number::Type::Integer: out = Json(static_cast<Json::number_integer_t>(n.integer)); break;
        case JsonScanner::Number::Type::Unsigned: out = Json(static_cast<Json::number_unsigned_t>(n.whole)); break;
        case JsonScanner::Number::Type::Float: out = Json(static_cast<Json::number_float_t>(n.real)); break;
        }
        return true;
    }

    bool Object(Json& out, int depth) {
        if (depth > DataFile::kMaxJsonDepth) return false;
        ++m_at; // '{'
        out = Json(Json::value_t::object);
        auto& members = out.get_ref<Json::object_t&>();
        SkipSpace();
        if (Take('}')) return true;
        std::string key;
        for (;;) {
            if (m_at == m_end || *m_at != '"' || !String(key)) return false;
            SkipSpace();
            if (!Take(':')) return false;
            SkipSpace();
            auto [at, added] = members.try_emplace(std::move(key));
            if (!added || !Value(at->second, depth)) return false;
            key.clear();
            SkipSpace();
            if (Take('}')) return true;
            if (!Take(',')) return false;
            SkipSpace();
        }
    }

    bool Array(Json& out, int depth) {
        if (depth > DataFile::kMaxJsonDepth) return false;
        ++m_at; // '['
        out = Json(Json::value_t::array);
        SkipSpace();
        if (Take(']')) return true;
        // The items gather on the reader's own stack (an inner list above them, and gone before
        // the next item), and the list is then made at its size in one allocation.
        const std::size_t first = m_items.size();
        for (;;) {
            Json item;
            if (!Value(item, depth)) return false;
            m_items.push_back(std::move(item));
            SkipSpace();
            if (Take(']')) break;
            if (!Take(',')) return false;
            SkipSpace();
        }
        const auto from = m_items.begin() + static_cast<std::ptrdiff_t>(first);
        out.get_ref<Json::array_t&>().assign(std::make_move_iterator(from), std::make_move_iterator(m_items.end()));
        m_items.erase(from, m_items.end());
        return true;
    }

    std::vector<Json> m_items; // the items of the lists being read, innermost last
};

// Reads what the scanner is sure of into a JsonDocument: values on the reader's own stack until
// their list or object ends, then copied into the document at their count; an object's members
// sorted by key (a key twice makes the reader give up, for the careful reader to name).
class FlatReader : JsonScanner {
public:
    FlatReader(std::string_view text, JsonDocument& doc, std::vector<JsonValue>& items, std::string& scratch)
        : JsonScanner(text), m_doc(doc), m_items(items), m_text(scratch) {}

    bool Document() {
        m_items.clear();
        JsonValue root;
        SkipSpace();
        if (!Value(root, 0)) return false;
        SkipSpace();
        if (m_at != m_end) return false;
        m_doc.SetRoot(root);
        return true;
    }

private:
    bool Value(JsonValue& out, int depth) {
        if (m_at == m_end) return false;
        switch (*m_at) {
        case '{': return Container(out, depth + 1, '}');
        case '[': return Container(out, depth + 1, ']');
        case '"': {
            const char* text = nullptr;
            std::uint32_t size = 0;
            if (!Text(text, size)) return false;
            out = JsonValue::MakeString(text, size);
            return true;
        }
        case 't': out = JsonValue::MakeBoolean(true); return Word("true");
        case 'f': out = JsonValue::MakeBoolean(false); return Word("false");
        case 'n': out = JsonValue::MakeNull(); return Word("null");
        default: {
            Number n;
            if (!ScanNumber(n)) return false;
            switch (n.type) {
            case Number::Type::Integer: out = JsonValue::MakeInteger(n.integer); break;
            case Number::Type::Unsigned: out = JsonValue::MakeUnsigned(n.whole); break;
            case Number::Type::Float: out = JsonValue::MakeFloat(n.real); break;
            }
            return true;
        }
        }
    }

    // At the opening quote: the text, unescaped, copied into the document.
    bool Text(const char*& text, std::uint32_t& size) {
        std::string_view plain;
        if (!PlainString(plain)) {
            m_text.clear();
            if (!String(m_text)) return false;
            plain = m_text;
        }
        if (plain.size() > JsonValue::kMaxKeyBytes) return false;
        text = m_doc.Text(plain);
        size = static_cast<std::uint32_t>(plain.size());
        return true;
    }

    // A list (closing ']') or an object (closing '}').
    bool Container(JsonValue& out, int depth, char close) {
        if (depth > DataFile::kMaxJsonDepth) return false;
        const bool object = close == '}';
        ++m_at; // '{' or '['
        SkipSpace();
        const std::size_t first = m_items.size();
        if (!Take(close)) {
            for (;;) {
                const char* key = nullptr;
                std::uint32_t keySize = 0;
                if (object) {
                    if (m_at == m_end || *m_at != '"' || !Text(key, keySize)) return false;
                    SkipSpace();
                    if (!Take(':')) return false;
                    SkipSpace();
                }
                JsonValue item;
                if (!Value(item, depth)) return false;
                if (object) item.SetKey(key, keySize);
                m_items.push_back(item);
                SkipSpace();
                if (Take(close)) break;
                if (!Take(',')) return false;
                SkipSpace();
            }
        }
        const auto from = m_items.begin() + static_cast<std::ptrdiff_t>(first);
        const auto count = static_cast<std::size_t>(m_items.end() - from);
        if (object && !KeysAscend(from, m_items.end())) {
            std::sort(from, m_items.end(),
                      [](const JsonValue& a, const JsonValue& b) { return KeyLess(a.key(), b.key()); });
            if (!KeysAscend(from, m_items.end())) return false; // a key twice
        }
        JsonValue* items = count ? m_doc.Values(count) : nullptr;
        std::copy(from, m_items.end(), items);
        m_items.erase(from, m_items.end());
        out = JsonValue::MakeContainer(object ? JsonValue::Kind::Object : JsonValue::Kind::Array, items,
                                       static_cast<std::uint32_t>(count));
        return true;
    }

    // Keys in the order of std::string's comparison (byte by byte, as unsigned).
    static bool KeyLess(std::string_view a, std::string_view b) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        return a.size() < b.size();
    }
    // Each key is after the one before it (so also no key twice).
    static bool KeysAscend(std::vector<JsonValue>::const_iterator from, std::vector<JsonValue>::const_iterator to) {
        for (auto it = from; it != to && it + 1 != to; ++it)
            if (!KeyLess(it->key(), (it + 1)->key())) return false;
        return true;
    }

    JsonDocument& m_doc;
    std::vector<JsonValue>& m_items; // the values of the lists and objects being read, innermost last
    std::string& m_text;             // the text being read
};

} // namespace

bool DataFile::Read(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out, std::string& error) {
    return ReadFile(path.c_str(), maxBytes, out, error);
}

bool DataFile::Read(const std::filesystem::path& path, std::uintmax_t maxBytes, std::vector<unsigned char>& out,
                    std::string& error) {
    return ReadFile(path.c_str(), maxBytes, out, error);
}

bool DataFile::ReadHead(const std::filesystem::path& path, std::uintmax_t maxBytes, std::uintmax_t headBytes,
                        std::string& out, std::uintmax_t& fileBytes, std::string& error) {
    return ReadHead(path.c_str(), maxBytes, headBytes, out, fileBytes, error);
}

bool DataFile::ReadEnds(const std::filesystem::path& path, std::uintmax_t maxBytes, std::uintmax_t headBytes,
                        std::uintmax_t tailBytes, std::string& head, std::string& tail, std::uintmax_t& fileBytes,
                        std::string& error) {
    return ReadFile(path.c_str(), maxBytes, head, error, headBytes, &fileBytes, tailBytes, &tail);
}

int DataFile::Open(const std::filesystem::path& path, std::uintmax_t maxBytes, std::uintmax_t& fileBytes,
                   std::string& error) {
    struct stat info {};
    const int fd = OpenChecked(path.c_str(), maxBytes, info, error);
    fileBytes = fd < 0 ? 0 : static_cast<std::uintmax_t>(info.st_size);
    return fd;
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
    if (QuickReader(text).Document(root)) {
        out = std::move(root);
        return true;
    }
    root = Json();
    DomBuilder builder(text, root);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
    if (!ok) {
        error = builder.error().empty() ? "malformed JSON" : builder.error();
        return false;
    }
    out = std::move(root);
    return true;
}

bool DataFile::ParseJson(std::string_view text, JsonDocument& out, std::string& error) {
    // The reader's stacks are kept from document to document.
    thread_local std::vector<JsonValue> items;
    thread_local std::string scratch;
    JsonDocument doc = out.Sibling();
    // Content holds about one value in ten bytes of text.
    doc.Reset(text.size() * sizeof(JsonValue) / 8);
    if (FlatReader(text, doc, items, scratch).Document()) {
        out = std::move(doc);
        return true;
    }
    Json careful;
    if (!ParseJson(text, careful, error)) return false;
    out.Assign(careful);
    return true;
}

bool DataFile::ReadJson(const std::filesystem::path& path, JsonDocument& out, std::string& error) {
    return ReadJson(path.c_str(), out, error);
}

bool DataFile::ReadJson(const char* path, JsonDocument& out, std::string& error) {
    TextRoom& text = TextBuffer();
    return ReadFile(path, kMaxJsonBytes, text, error) && ParseJson(text.view(), out, error);
}

bool DataFile::ReadHead(const char* path, std::uintmax_t maxBytes, std::uintmax_t headBytes, std::string& out,
                        std::uintmax_t& fileBytes, std::string& error) {
    return ReadFile(path, maxBytes, out, error, headBytes, &fileBytes);
}

bool DataFile::ReadJson(std::istream& in, JsonDocument& out, std::string& error) {
    std::string text;
    return Read(in, kMaxJsonBytes, text, error) && ParseJson(text, out, error);
}

bool DataFile::ReadJson(const std::filesystem::path& path, nlohmann::json& out, std::string& error) {
    TextRoom& text = TextBuffer();
    return ReadFile(path.c_str(), kMaxJsonBytes, text, error) && ParseJson(text.view(), out, error);
}

bool DataFile::ReadJson(std::istream& in, nlohmann::json& out, std::string& error) {
    std::string text;
    return Read(in, kMaxJsonBytes, text, error) && ParseJson(text, out, error);
}

} // namespace engine
