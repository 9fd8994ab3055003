/*
 * Moves values between JSON and the members of C++ objects through type-erased pointers. A field
 * table matches the keys of an object to its fields, works out each member's address and hands the
 * value to that field's codec, which checks it, stores it or explains in `error` why it can't.
 * List and record codecs call other codecs in turn, so errors gain a prefix at each level on the
 * way out. The reading code is written once as templates over the document type, so nlohmann's
 * tree and JsonValue follow the same rules. The codecs from the accessor functions are shared
 * objects without state, while the others keep their ranges or operations in members.
 */
#include "engine/core/FieldCodec.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValue.h"

#include "engine/core/GameObject.h"

namespace engine {

// Names match exactly, case included. The result points into m_fields, so a later Add may change
// what it refers to.
const FieldInfo* FieldTable::Find(std::string_view n) const {
    for (const FieldInfo& f : m_fields)
        if (f.name == n) return &f;
    return nullptr;
}

// Keeps names unique in the table, which is what lets Find stop at the first match.
void FieldTable::Add(FieldInfo info) {
    for (FieldInfo& f : m_fields)
        if (f.name == info.name) {
            f = std::move(info); // a derived class re-declaring a base field replaces it
            return;
        }
    m_fields.push_back(std::move(info));
}

void FieldTable::Read(const nlohmann::json& object, void* owner, FieldContext* ctx,
                      const std::function<void(const std::string&, const std::string&)>& onError,
                      const std::vector<std::string>& ignoredKeys) const {
    ReadFrom(object, owner, ctx, onError, ignoredKeys);
}

void FieldTable::Read(const JsonValue& object, void* owner, FieldContext* ctx,
                      const std::function<void(const std::string&, const std::string&)>& onError,
                      const std::vector<std::string>& ignoredKeys) const {
    ReadFrom(object, owner, ctx, onError, ignoredKeys);
}

// Walks the keys of the document, not the fields of the table, so a field the document leaves out
// keeps the value it already had. A bad key is reported through onError and the walk goes on, so
// one call can report several errors while the good fields are still stored.
template <class J>
void FieldTable::ReadFrom(const J& object, void* owner, FieldContext* ctx,
                          const std::function<void(const std::string&, const std::string&)>& onError,
                          const std::vector<std::string>& ignoredKeys) const {
    if (!object.is_object()) {
        // The empty key tells the receiver that the error concerns the whole value and not one
        // field.
        onError("", "expected an object");
        return;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ignored = false;
        // Ignored keys are dropped before the lookup, so they raise no "unknown field" error, and
        // one that does name a field is not read into it.
        for (const std::string& k : ignoredKeys)
            if (k == it.key()) ignored = true;
        if (ignored) continue;
        const FieldInfo* f = Find(it.key());
        if (!f) {
            onError(std::string(it.key()), "unknown field");
            continue;
        }
        std::string error;
        if (!f->codec->Read(it.value(), f->address(owner), ctx, error)) onError(std::string(it.key()), error);
    }
}

// Starting from object() makes an empty table write {} and not null. The const_cast is there
// because address takes a mutable pointer; the codecs' Write receives the member as const again.
// Fields that refer to objects are written too, unlike in CopyValues.
nlohmann::json FieldTable::Write(const void* owner) const {
    nlohmann::json out = nlohmann::json::object();
    for (const FieldInfo& f : m_fields) out[f.name] = f.codec->Write(f.address(const_cast<void*>(owner)));
    return out;
}

// Fields that refer to an object are left out, so `to` keeps its own references and does not end
// up pointing at the objects `from` refers to.
void FieldTable::CopyValues(const void* from, void* to) const {
    for (const FieldInfo& f : m_fields)
        if (!f.refersToObject) f.copy(from, to);
}

// Reads with no FieldContext, so a handle field accepts only null here: a name has nothing to be
// looked up in and fails with "no object". Fields that read well are stored even when the result
// is false.
bool FieldTable::ReadRecord(const nlohmann::json& object, void* owner, std::string& error) const {
    if (!object.is_object()) {
        error = "expected an object";
        return false;
    }
    bool ok = true;
    Read(object, owner, nullptr, [&](const std::string& key, const std::string& msg) {
        // Later errors are dropped, so `error` names the first bad key in the order the document
        // is walked.
        if (ok) error = key + ": " + msg;
        ok = false;
    });
    return ok;
}

namespace detail {

namespace {

// Goes through double so that the size can be checked before narrowing: 1e39 is a valid double but
// exceeds the largest float, about 3.4e38, and converting it would be undefined behaviour. On
// failure `out` is not touched.
template <class J>
bool ReadFloat(const J& j, float& out, std::string& error) {
    if (!j.is_number()) {
        error = "expected a number";
        return false;
    }
    const double v = j.template get<double>();
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
        error = "number out of range";
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// The length must match exactly. When an element fails, the ones before it are already in `out`,
// so callers pass a local array and copy to the member only on success.
template <class J>
bool ReadFloats(const J& j, float* out, int count, std::string& error) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) {
        error = "expected a list of " + std::to_string(count) + " numbers";
        return false;
    }
    for (int i = 0; i < count; ++i)
        if (!ReadFloat(j[static_cast<size_t>(i)], out[i], error)) return false;
    return true;
}

// A null ctx gives the same "no object" error as a name that is not found. A non-null result
// implies that j is a string, which HandleCodec relies on when it builds its own message.
template <class J>
GameObject* ResolveObject(const J& j, FieldContext* ctx, std::string& error) {
    if (!j.is_string()) {
        error = "expected an object name or path";
        return nullptr;
    }
    GameObject* go = ctx ? ctx->FindObject(j.template get<std::string>()) : nullptr;
    if (!go) error = "no object '" + j.template get<std::string>() + "'";
    return go;
}

// A codec whose reading is one `ReadFrom` template, instantiated for nlohmann's tree and for the
// flat document.
template <class Impl>
class ReadsBothDocuments : public FieldCodec {
public:
    // The cast picks Impl's template at compile time, since a template can't be virtual. Impl must
    // derive from this class with itself as the argument, and befriend it where its ReadFrom is
    // private.
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const final {
        return static_cast<const Impl*>(this)->ReadFrom(j, member, ctx, error);
    }
    bool Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const final {
        return static_cast<const Impl*>(this)->ReadFrom(j, member, ctx, error);
    }
};

class BoolCodecImpl final : public ReadsBothDocuments<BoolCodecImpl> {
    friend ReadsBothDocuments<BoolCodecImpl>;

    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext*, std::string& error) const {
        bool& m = *static_cast<bool*>(member);
        if (j.is_boolean()) {
            m = j.template get<bool>();
            return true;
        }
        // Whole numbers count as flags: 0 is false, and 1 or -5 is true. A number with a fraction
        // part in the text, such as 1.0, is a float to the parser and is refused.
        if (j.is_number_integer()) {
            m = j.template get<int64_t>() != 0;
            return true;
        }
        error = "expected true or false";
        return false;
    }
    nlohmann::json Write(const void* member) const override { return *static_cast<const bool*>(member); }
};

// std::vector<bool> packs its elements into bits, so there is no bool whose address an element
// codec could be given. That is why this list has its own codec and does not go through ListCodec.
class BoolListCodecImpl final : public ReadsBothDocuments<BoolListCodecImpl> {
    friend ReadsBothDocuments<BoolListCodecImpl>;

    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const {
        if (!j.is_array()) {
            error = "expected a list";
            return false;
        }
        std::vector<bool> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // A real bool stands in for the packed element while BoolCodec reads it. A failure at
            // the third element comes out as "[2]: expected true or false", and the member keeps
            // its old list.
            bool b = false;
            if (!BoolCodec().Read(j[i], &b, ctx, error)) {
                error = "[" + std::to_string(i) + "]: " + error;
                return false;
            }
            out[i] = b;
        }
        *static_cast<std::vector<bool>*>(member) = std::move(out);
        return true;
    }
    nlohmann::json Write(const void* member) const override {
        nlohmann::json out = nlohmann::json::array();
        for (bool b : *static_cast<const std::vector<bool>*>(member)) out.push_back(b);
        return out;
    }
};

class TextCodecImpl final : public ReadsBothDocuments<TextCodecImpl> {
    friend ReadsBothDocuments<TextCodecImpl>;

    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext*, std::string& error) const {
        if (!j.is_string()) {
            error = "expected a text";
            return false;
        }
        *static_cast<std::string*>(member) = j.template get<std::string>();
        return true;
    }
    nlohmann::json Write(const void* member) const override { return *static_cast<const std::string*>(member); }
};

class FloatCodecImpl final : public ReadsBothDocuments<FloatCodecImpl> {
    friend ReadsBothDocuments<FloatCodecImpl>;

    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext*, std::string& error) const {
        return ReadFloat(j, *static_cast<float*>(member), error);
    }
    nlohmann::json Write(const void* member) const override { return *static_cast<const float*>(member); }
};

// Takes whole numbers as well, but those beyond 2^53 may be rounded: 9007199254740993 is stored as
// 9007199254740992.
class DoubleCodecImpl final : public ReadsBothDocuments<DoubleCodecImpl> {
    friend ReadsBothDocuments<DoubleCodecImpl>;

    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext*, std::string& error) const {
        if (!j.is_number()) {
            error = "expected a number";
            return false;
        }
        *static_cast<double*>(member) = j.template get<double>();
        return true;
    }
    nlohmann::json Write(const void* member) const override { return *static_cast<const double*>(member); }
};

// A value type made of N floats laid out one after another.
template <class V, int N>
class FloatsCodecImpl final : public ReadsBothDocuments<FloatsCodecImpl<V, N>> {
    friend ReadsBothDocuments<FloatsCodecImpl<V, N>>;

    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext*, std::string& error) const {
        // The temporary keeps a failed read from changing part of the member: [1, "x", 3] fails at
        // the second element and leaves all the floats as they were.
        float tmp[N];
        if (!ReadFloats(j, tmp, N, error)) return false;
        // Needs V to begin with N floats and no padding between them. Adding another member in
        // front, or changing the component type, would break both this and Write.
        float* dst = reinterpret_cast<float*>(static_cast<V*>(member));
        for (int i = 0; i < N; ++i) dst[i] = tmp[i];
        return true;
    }
    nlohmann::json Write(const void* member) const override {
        const float* src = reinterpret_cast<const float*>(static_cast<const V*>(member));
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(src[i]);
        return a;
    }
};

// Reads two forms, told apart by the length of the list: four numbers are x, y, z, w and three are
// Euler angles. Write uses the four-number form, which skips the conversion from angles when read
// back.
class QuaternionCodecImpl final : public ReadsBothDocuments<QuaternionCodecImpl> {
    friend ReadsBothDocuments<QuaternionCodecImpl>;

public:
    nlohmann::json Write(const void* member) const override;

private:
    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const;
};

// Accepts hex text or a list of three or four floats, and writes a list of four. List components
// are stored as given, without clamping, so values above 1 survive a write and a read.
class ColorCodecImpl final : public ReadsBothDocuments<ColorCodecImpl> {
    friend ReadsBothDocuments<ColorCodecImpl>;

public:
    nlohmann::json Write(const void* member) const override;

private:
    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const;
};

// Builds the whole curve in a local and moves it into the member last, so a bad key or wrap mode
// leaves the old curve in place.
class CurveCodecImpl final : public ReadsBothDocuments<CurveCodecImpl> {
    friend ReadsBothDocuments<CurveCodecImpl>;

public:
    nlohmann::json Write(const void* member) const override;

private:
    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const;
};

template <class J>
bool QuaternionCodecImpl::ReadFrom(const J& j, void* member, FieldContext*, std::string& error) const {
    float v[4];
    if (j.is_array() && j.size() == 4) {
        // Hand-written components need not have length one, hence the normalizing: [0, 0, 0, 2] is
        // stored as [0, 0, 0, 1].
        if (!ReadFloats(j, v, 4, error)) return false;
        *static_cast<Quaternion*>(member) = Quaternion(v[0], v[1], v[2], v[3]).normalized();
        return true;
    }
    // Everything but a list of four arrives here, including values that are not lists, so the
    // message from ReadFloats about three numbers is replaced by one that names both forms.
    if (!ReadFloats(j, v, 3, error)) {
        error = "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]";
        return false;
    }
    *static_cast<Quaternion*>(member) = Quaternion::Euler(v[0], v[1], v[2]);
    return true;
}

nlohmann::json QuaternionCodecImpl::Write(const void* member) const {
    const Quaternion& q = *static_cast<const Quaternion*>(member);
    return nlohmann::json::array({q.x, q.y, q.z, q.w});
}

template <class J>
bool ColorCodecImpl::ReadFrom(const J& j, void* member, FieldContext*, std::string& error) const {
    Color& c = *static_cast<Color*>(member);
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        std::string s = j.template get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            unsigned long v = 0;
            try {
                v = std::stoul(s.substr(1), nullptr, 16);
            } catch (const std::exception&) {
                error = "bad colour '" + s + "'";
                return false;
            }
            // Six digits carry no alpha, so an opaque one is appended and both lengths unpack
            // alike. "#FF8000" becomes 0xFF8000FF, which gives red 255/255 = 1, green 128/255 =
            // about 0.502, blue 0 and alpha 1.
            if (s.size() == 7) v = (v << 8) | 0xFF;
            c = Color(((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
                      (v & 0xFF) / 255.0f);
            return true;
        }
        error = "bad colour '" + s + "'";
        return false;
    }
    // The preset 1 is the alpha of a three-number list, which fills only the first three places.
    float v[4] = {0, 0, 0, 1};
    if (j.is_array() && j.size() == 3) {
        if (!ReadFloats(j, v, 3, error)) return false;
    } else if (!ReadFloats(j, v, 4, error)) {
        error = "expected [r, g, b] or [r, g, b, a] or \"#RRGGBB\"";
        return false;
    }
    c = Color(v[0], v[1], v[2], v[3]);
    return true;
}

nlohmann::json ColorCodecImpl::Write(const void* member) const {
    const Color& c = *static_cast<const Color*>(member);
    return nlohmann::json::array({c.r, c.g, c.b, c.a});
}

namespace {
// Three spellings share WrapMode::Once, so "Clamp" or "Default" in a document is written back as
// "Once". An unknown name leaves `out` unchanged.
template <class J>
bool ReadWrap(const J& j, WrapMode& out) {
    if (!j.is_string()) return false;
    const std::string s = j.template get<std::string>();
    if (s == "Once" || s == "Clamp" || s == "Default") out = WrapMode::Once;
    else if (s == "Loop") out = WrapMode::Loop;
    else if (s == "PingPong") out = WrapMode::PingPong;
    else if (s == "ClampForever") out = WrapMode::ClampForever;
    else return false;
    return true;
}
const char* WrapName(WrapMode m) {
    switch (m) {
    case WrapMode::Loop: return "Loop";
    case WrapMode::PingPong: return "PingPong";
    case WrapMode::ClampForever: return "ClampForever";
    // Covers Once and any value without a case of its own, so Write produces a name that ReadWrap
    // accepts.
    default: return "Once";
    }
}
} // namespace

// A curve: {"keys": [[time, value, inTangent, outTangent], ...], "pre": "Loop", "post": "Clamp"} or
// just the list of keys; a key may be [time, value] with flat tangents.
template <class J>
bool CurveCodecImpl::ReadFrom(const J& j, void* member, FieldContext*, std::string& error) const {
    // Points at the list of keys in either form: the document value itself, or its "keys" member
    // once the object form is recognised.
    const J* keys = &j;
    AnimationCurve curve;
    if (j.is_object()) {
        if (!j.contains("keys")) {
            error = "a curve needs \"keys\"";
            return false;
        }
        keys = &j["keys"];
        if (j.contains("pre") && !ReadWrap(j["pre"], curve.preWrapMode)) {
            error = "bad wrap mode in \"pre\"";
            return false;
        }
        if (j.contains("post") && !ReadWrap(j["post"], curve.postWrapMode)) {
            error = "bad wrap mode in \"post\"";
            return false;
        }
    }
    if (!keys->is_array()) {
        error = "expected a list of keys";
        return false;
    }
    std::vector<Keyframe> ks;
    // Keys are passed on in document order; nothing here sorts them or checks their times.
    for (const auto& k : *keys) {
        // The zeros are the flat tangents of the short form: [0.5, 2] becomes time 0.5, value 2
        // and both tangents 0.
        float v[4] = {0, 0, 0, 0};
        if (k.is_array() && k.size() == 2) {
            if (!ReadFloats(k, v, 2, error)) return false;
        } else if (!ReadFloats(k, v, 4, error)) {
            error = "a key is [time, value] or [time, value, inTangent, outTangent]";
            return false;
        }
        ks.emplace_back(v[0], v[1], v[2], v[3]);
    }
    // The wrap modes were read into `curve` before the keys, and the assignment below replaces the
    // whole object. Without saving and restoring them, "pre" and "post" would be lost.
    WrapMode pre = curve.preWrapMode, post = curve.postWrapMode;
    curve = AnimationCurve(std::move(ks));
    curve.preWrapMode = pre;
    curve.postWrapMode = post;
    *static_cast<AnimationCurve*>(member) = std::move(curve);
    return true;
}

nlohmann::json CurveCodecImpl::Write(const void* member) const {
    const AnimationCurve& c = *static_cast<const AnimationCurve*>(member);
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : c.keys) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    // nlohmann turns a braced list of pairs that each start with a string into an object, so this
    // yields the keyed form and not a list of lists.
    return {{"keys", keys}, {"pre", WrapName(c.preWrapMode)}, {"post", WrapName(c.postWrapMode)}};
}

// A JSON number read as a whole number: its sign and magnitude, and whether it lies beyond 64 bits.
struct Whole {
    bool negative = false;
    bool beyond = false;
    int64_t s = 0;  // when negative
    uint64_t u = 0; // when not
};

// False when the number is not whole (or not a number).
template <class J>
bool ReadWhole(const J& j, Whole& w) {
    w = Whole{};
    // This test has to come first: nlohmann's is_number_integer is true for unsigned numbers too,
    // and reading 18446744073709551615 as int64_t would make it -1.
    if (j.is_number_unsigned()) {
        w.u = j.template get<uint64_t>();
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t v = j.template get<int64_t>();
        w.negative = v < 0;
        if (w.negative) w.s = v;
        else w.u = static_cast<uint64_t>(v);
        return true;
    }
    if (!j.is_number_float()) return false;
    const double d = j.template get<double>();
    // Floats with a whole value are welcome, so 3.0 and 1e3 pass while 3.5 does not. Infinity and
    // NaN are refused here.
    if (!std::isfinite(d) || d != std::floor(d)) return false;
    // The limits are powers of two because a double holds those exactly, while the largest 64-bit
    // integers would be rounded. -2^63 itself still fits int64_t, hence the strict `<` below, and
    // 2^64 is the first value too large for uint64_t, hence `>=`. The casts run only inside these
    // limits, since outside them they are undefined.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (d < 0) {
        w.negative = true;
        w.beyond = d < -kTwoTo63;
        if (!w.beyond) w.s = static_cast<int64_t>(d);
    } else {
        w.beyond = d >= 2.0 * kTwoTo63;
        if (!w.beyond) w.u = static_cast<uint64_t>(d);
    }
    return true;
}

// Each side is compared in its own type, so a negative number is never converted to a huge
// unsigned one. A negative value is checked only against min and any other only against max, so
// the range must include zero: for 0..255, -1 fails on min and 256 on max.
bool InRange(const Whole& w, int64_t min, uint64_t max) {
    if (w.beyond) return false;
    return w.negative ? w.s >= min : w.u <= max;
}

} // namespace

// Each accessor here builds its codec on the first call, which C++ makes safe across threads, and
// then returns the same object for the rest of the run. Code that runs during static
// initialization can therefore call it without depending on the order of source files.
const FieldCodec& BoolCodec() {
    static const BoolCodecImpl c;
    return c;
}
const FieldCodec& BoolListCodec() {
    static const BoolListCodecImpl c;
    return c;
}
const FieldCodec& TextCodec() {
    static const TextCodecImpl c;
    return c;
}
const FieldCodec& FloatCodec() {
    static const FloatCodecImpl c;
    return c;
}
const FieldCodec& DoubleCodec() {
    static const DoubleCodecImpl c;
    return c;
}
const FieldCodec& Vector2Codec() {
    static const FloatsCodecImpl<Vector2, 2> c;
    return c;
}
const FieldCodec& Vector3Codec() {
    static const FloatsCodecImpl<Vector3, 3> c;
    return c;
}
const FieldCodec& Vector4Codec() {
    static const FloatsCodecImpl<Vector4, 4> c;
    return c;
}
const FieldCodec& QuaternionCodec() {
    static const QuaternionCodecImpl c;
    return c;
}
const FieldCodec& ColorCodec() {
    static const ColorCodecImpl c;
    return c;
}
const FieldCodec& CurveCodec() {
    static const CurveCodecImpl c;
    return c;
}

// Range checking comes before any narrowing, so the casts below keep the value as long as m_min
// and m_max lie within what the member's type can hold. With 0..255, the number 300 is refused and
// does not wrap to 44.
template <class J>
bool WholeCodec::ReadFrom(const J& j, void* member, FieldContext*, std::string& error) const {
    Whole w;
    if (!ReadWhole(j, w)) {
        error = "expected a whole number";
        return false;
    }
    if (!InRange(w, m_min, m_max)) {
        error = "whole number out of range " + std::to_string(m_min) + ".." + std::to_string(m_max);
        return false;
    }
    if (m_signed) {
        const int64_t v = w.negative ? w.s : static_cast<int64_t>(w.u);
        // The store uses the member's own width, because a wider one would overwrite the bytes
        // after it. Sizes other than 1, 2 and 4 are treated as 8 bytes.
        switch (m_size) {
        case 1: *static_cast<int8_t*>(member) = static_cast<int8_t>(v); break;
        case 2: *static_cast<int16_t*>(member) = static_cast<int16_t>(v); break;
        case 4: *static_cast<int32_t*>(member) = static_cast<int32_t>(v); break;
        default: *static_cast<int64_t*>(member) = v; break;
        }
    } else {
        switch (m_size) {
        case 1: *static_cast<uint8_t*>(member) = static_cast<uint8_t>(w.u); break;
        case 2: *static_cast<uint16_t*>(member) = static_cast<uint16_t>(w.u); break;
        case 4: *static_cast<uint32_t*>(member) = static_cast<uint32_t>(w.u); break;
        default: *static_cast<uint64_t*>(member) = w.u; break;
        }
    }
    return true;
}

bool WholeCodec::Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const {
    return ReadFrom(j, member, ctx, error);
}
bool WholeCodec::Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const {
    return ReadFrom(j, member, ctx, error);
}

// Signedness matters as much as width when loading: the byte 0xFF is -1 in an int8_t but 255 in a
// uint8_t.
nlohmann::json WholeCodec::Write(const void* member) const {
    if (m_signed) {
        switch (m_size) {
        case 1: return *static_cast<const int8_t*>(member);
        case 2: return *static_cast<const int16_t*>(member);
        case 4: return *static_cast<const int32_t*>(member);
        default: return *static_cast<const int64_t*>(member);
        }
    }
    switch (m_size) {
    case 1: return *static_cast<const uint8_t*>(member);
    case 2: return *static_cast<const uint16_t*>(member);
    case 4: return *static_cast<const uint32_t*>(member);
    default: return *static_cast<const uint64_t*>(member);
    }
}

// Takes a name from the table or a number. With an empty table only numbers can succeed, and they
// are checked against the range alone.
template <class J>
bool EnumCodec::ReadFrom(const J& j, void* member, FieldContext*, std::string& error) const {
    if (j.is_string()) {
        const std::string name = j.template get<std::string>();
        // The first row with the name wins, and case counts. Two names may share one value.
        for (const EnumName& n : m_ops.names)
            if (name == n.name) {
                m_ops.set(member, n.value);
                return true;
            }
        if (m_ops.names.empty()) {
            error = "expected an enumeration number";
        } else {
            error = "'" + name + "' is not one of";
            for (const EnumName& n : m_ops.names) error += std::string(" ") + n.name;
        }
        return false;
    }
    Whole w;
    // m_ops.max must not be negative, as the cast would turn it into a huge bound.
    if (!ReadWhole(j, w) || !InRange(w, m_ops.min, static_cast<uint64_t>(m_ops.max))) {
        error = m_ops.names.empty() ? "expected an enumeration number" : "expected an enumeration name";
        return false;
    }
    const int64_t v = w.negative ? w.s : static_cast<int64_t>(w.u);
    // When names are declared, a number must equal one of their values. With 1 and 2 listed, 3 is
    // refused even though it lies in range, so combined flags need an enumerator of their own.
    if (!m_ops.names.empty()) {
        bool known = false;
        for (const EnumName& n : m_ops.names) known = known || n.value == v;
        if (!known) {
            error = std::to_string(v) + " is not a value of this enumeration";
            return false;
        }
    }
    m_ops.set(member, v);
    return true;
}

bool EnumCodec::Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const {
    return ReadFrom(j, member, ctx, error);
}
bool EnumCodec::Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const {
    return ReadFrom(j, member, ctx, error);
}

nlohmann::json EnumCodec::Write(const void* member) const { return m_ops.get(member); }

// A document refers to an object by text, even when the member holds a component: the object is
// found first, then searched for a component that fits. Null clears the handle and needs no ctx.
template <class J>
bool HandleCodec::ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const {
    if (j.is_null()) {
        m_ops.assign(member, nullptr);
        return true;
    }
    GameObject* go = ResolveObject(j, ctx, error);
    if (!go) return false;
    if (m_ops.toObject) {
        m_ops.assign(member, go);
        return true;
    }
    // The first accepted component in the object's order is taken, so a document can't choose
    // between two that both fit.
    for (const auto& c : go->components())
        if (m_ops.accepts(c.get())) {
            m_ops.assign(member, c.get());
            return true;
        }
    error = "object '" + j.template get<std::string>() + "' has no such component";
    return false;
}

bool HandleCodec::Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const {
    return ReadFrom(j, member, ctx, error);
}
bool HandleCodec::Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const {
    return ReadFrom(j, member, ctx, error);
}

// toObject decides which type the stored Object is cast to, so it must agree with what the member
// holds. For a component the path of its owner is written, and reading that path back searches the
// owner's components again.
nlohmann::json HandleCodec::Write(const void* member) const {
    Object* o = m_ops.get(member);
    if (!o) return nullptr;
    if (m_ops.toObject) return static_cast<GameObject*>(o)->Path();
    return static_cast<Component*>(o)->gameObject()->Path();
}

// Null resets the member, and text is left to m_ops.load, which reports its own failure through
// `error`.
template <class J>
bool AssetCodec::ReadFrom(const J& j, void* member, FieldContext*, std::string& error) const {
    if (j.is_null()) {
        m_ops.reset(member);
        return true;
    }
    if (!j.is_string()) {
        error = "expected an asset name";
        return false;
    }
    return m_ops.load(member, j.template get<std::string>(), error);
}

bool AssetCodec::Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const {
    return ReadFrom(j, member, ctx, error);
}
bool AssetCodec::Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const {
    return ReadFrom(j, member, ctx, error);
}

nlohmann::json AssetCodec::Write(const void* member) const {
    // A null name is written as JSON null, which ReadFrom takes as a reset, so a member without an
    // asset reads back the same way.
    const std::string* name = m_ops.name(member);
    if (!name) return nullptr;
    return *name;
}

// Fills a separate list and moves it into the member only once every element has been read, so a
// bad element leaves the old list whole. An empty JSON list replaces the member with an empty one.
template <class J>
bool ListCodec::ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const {
    if (!j.is_array()) {
        error = "expected a list";
        return false;
    }
    // The concrete list type is known only to m_ops, so its destroy function is the deleter. It
    // runs on the early return as well as after moveInto, which leaves the emptied list to be
    // freed.
    std::unique_ptr<void, void (*)(void*)> list(m_ops.create(), m_ops.destroy);
    // Sizing once up front means no element moves while its codec is writing through the address
    // from `at`.
    m_ops.resize(list.get(), j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        std::string err;
        if (!m_ops.element->Read(j[i], m_ops.at(list.get(), i), ctx, err)) {
            error = "[" + std::to_string(i) + "]: " + err;
            return false;
        }
    }
    m_ops.moveInto(member, list.get());
    return true;
}

bool ListCodec::Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const {
    return ReadFrom(j, member, ctx, error);
}
bool ListCodec::Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const {
    return ReadFrom(j, member, ctx, error);
}

nlohmann::json ListCodec::Write(const void* member) const {
    nlohmann::json a = nlohmann::json::array();
    // `at` takes a mutable pointer; the elements are only read here.
    void* list = const_cast<void*>(member);
    for (size_t i = 0; i < m_ops.size(member); ++i) a.push_back(m_ops.element->Write(m_ops.at(list, i)));
    return a;
}

// Unlike a list, a record is read straight into the member: when one field fails, the others that
// read well have been stored. Inside a list this does no harm, as ListCodec then drops its
// temporary list.
template <class J>
bool RecordCodec::ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const {
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    std::string firstError;
    m_table().Read(j, member, ctx, [&](const std::string& key, const std::string& msg) {
        // Prefixes build up from the inside out: a bad "speed" in the second record of a list
        // gives "speed: expected a number" here, and ListCodec turns it into "[1]: speed: expected
        // a number".
        if (firstError.empty()) firstError = key + ": " + msg;
    });
    if (!firstError.empty()) {
        error = firstError;
        return false;
    }
    return true;
}

bool RecordCodec::Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const {
    return ReadFrom(j, member, ctx, error);
}
bool RecordCodec::Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const {
    return ReadFrom(j, member, ctx, error);
}

nlohmann::json RecordCodec::Write(const void* member) const { return m_table().Write(member); }

// Splits the list text at its commas and pairs the names with the values by position. Every call
// adds a table that stays, so a caller should keep the span, as ENGINE_ENUM_NAMES does with its
// static `rows`, and not ask again.
std::span<const EnumName> EnumNameRows(const char* list, std::span<const int> values) {
    struct Table {
        std::vector<std::string> names;
        std::vector<EnumName> rows;
    };
    static std::mutex mutex;
    static std::deque<Table> tables; // rows point into their table's names: tables never move
    // Different enumerations may be asked for their names on different threads at once, and they
    // all add to the same deque. A finished table is not changed again, so the returned span can
    // be read without the lock.
    std::lock_guard lock(mutex);
    Table& t = tables.emplace_back();
    std::string_view rest(list);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        // "A, B" gives "A" and leaves " B", whose space is trimmed below. After the last item the
        // rest is empty and the loop ends; an empty item, as after a trailing comma, adds no name.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front()))) item.remove_prefix(1);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.remove_suffix(1);
        if (!item.empty()) t.names.emplace_back(item);
    }
    // Pairs only as far as both lists reach, so differing lengths can't index past the end of
    // either.
    const size_t n = std::min(t.names.size(), values.size());
    t.rows.reserve(n);
    // The c_str() pointers are taken only now that every name is in place. A vector that grows
    // moves its strings, and a short string keeps its characters inside itself, so pointers taken
    // earlier would dangle.
    for (size_t i = 0; i < n; ++i) t.rows.push_back({t.names[i].c_str(), values[i]});
    return t.rows;
}

} // namespace detail
} // namespace engine
