#include "engine/core/FieldCodec.h"

#include "engine/core/GameObject.h"

namespace engine {

const FieldInfo* FieldTable::Find(std::string_view n) const {
    for (const FieldInfo& f : m_fields)
        if (f.name == n) return &f;
    return nullptr;
}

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
    if (!object.is_object()) {
        onError("", "expected an object");
        return;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ignored = false;
        for (const std::string& k : ignoredKeys)
            if (k == it.key()) ignored = true;
        if (ignored) continue;
        const FieldInfo* f = Find(it.key());
        if (!f) {
            onError(it.key(), "unknown field");
            continue;
        }
        std::string error;
        if (!f->codec->Read(it.value(), f->address(owner), ctx, error)) onError(it.key(), error);
    }
}

nlohmann::json FieldTable::Write(const void* owner) const {
    nlohmann::json out = nlohmann::json::object();
    for (const FieldInfo& f : m_fields) out[f.name] = f.codec->Write(f.address(const_cast<void*>(owner)));
    return out;
}

namespace detail {

bool ReadFloat(const nlohmann::json& j, float& out, std::string& error) {
    if (!j.is_number()) {
        error = "expected a number";
        return false;
    }
    out = j.get<float>();
    return true;
}

bool ReadFloats(const nlohmann::json& j, float* out, int count, std::string& error) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) {
        error = "expected a list of " + std::to_string(count) + " numbers";
        return false;
    }
    for (int i = 0; i < count; ++i)
        if (!ReadFloat(j[static_cast<size_t>(i)], out[i], error)) return false;
    return true;
}

GameObject* ResolveObject(const nlohmann::json& j, FieldContext* ctx, std::string& error) {
    if (!j.is_string()) {
        error = "expected an object name or path";
        return nullptr;
    }
    GameObject* go = ctx ? ctx->FindObject(j.get<std::string>()) : nullptr;
    if (!go) error = "no object '" + j.get<std::string>() + "'";
    return go;
}

Component* FindComponentMatching(GameObject* go, bool (*match)(Component*)) {
    for (const auto& c : go->components())
        if (match(c.get())) return c.get();
    return nullptr;
}

std::string ObjectPath(const GameObject* go) { return go->Path(); }
std::string ComponentObjectPath(const Component* c) { return c->gameObject()->Path(); }

bool QuaternionCodec::Read(const nlohmann::json& j, void* member, FieldContext*, std::string& error) const {
    float v[4];
    if (j.is_array() && j.size() == 4) {
        if (!ReadFloats(j, v, 4, error)) return false;
        *static_cast<Quaternion*>(member) = Quaternion(v[0], v[1], v[2], v[3]).normalized();
        return true;
    }
    if (!ReadFloats(j, v, 3, error)) {
        error = "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]";
        return false;
    }
    *static_cast<Quaternion*>(member) = Quaternion::Euler(v[0], v[1], v[2]);
    return true;
}

nlohmann::json QuaternionCodec::Write(const void* member) const {
    const Quaternion& q = *static_cast<const Quaternion*>(member);
    return nlohmann::json::array({q.x, q.y, q.z, q.w});
}

bool ColorCodec::Read(const nlohmann::json& j, void* member, FieldContext*, std::string& error) const {
    Color& c = *static_cast<Color*>(member);
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            unsigned long v = 0;
            try {
                v = std::stoul(s.substr(1), nullptr, 16);
            } catch (const std::exception&) {
                error = "bad colour '" + s + "'";
                return false;
            }
            if (s.size() == 7) v = (v << 8) | 0xFF;
            c = Color(((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
                      (v & 0xFF) / 255.0f);
            return true;
        }
        error = "bad colour '" + s + "'";
        return false;
    }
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

nlohmann::json ColorCodec::Write(const void* member) const {
    const Color& c = *static_cast<const Color*>(member);
    return nlohmann::json::array({c.r, c.g, c.b, c.a});
}

namespace {
bool ReadWrap(const nlohmann::json& j, WrapMode& out) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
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
    default: return "Once";
    }
}
} // namespace

// A curve: {"keys": [[time, value, inTangent, outTangent], ...], "pre": "Loop", "post": "Clamp"} or
// just the list of keys; a key may be [time, value] with flat tangents.
bool CurveCodec::Read(const nlohmann::json& j, void* member, FieldContext*, std::string& error) const {
    const nlohmann::json* keys = &j;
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
    for (const auto& k : *keys) {
        float v[4] = {0, 0, 0, 0};
        if (k.is_array() && k.size() == 2) {
            if (!ReadFloats(k, v, 2, error)) return false;
        } else if (!ReadFloats(k, v, 4, error)) {
            error = "a key is [time, value] or [time, value, inTangent, outTangent]";
            return false;
        }
        ks.emplace_back(v[0], v[1], v[2], v[3]);
    }
    WrapMode pre = curve.preWrapMode, post = curve.postWrapMode;
    curve = AnimationCurve(std::move(ks));
    curve.preWrapMode = pre;
    curve.postWrapMode = post;
    *static_cast<AnimationCurve*>(member) = std::move(curve);
    return true;
}

nlohmann::json CurveCodec::Write(const void* member) const {
    const AnimationCurve& c = *static_cast<const AnimationCurve*>(member);
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : c.keys) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return {{"keys", keys}, {"pre", WrapName(c.preWrapMode)}, {"post", WrapName(c.postWrapMode)}};
}

} // namespace detail
} // namespace engine
