#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class GameObject;
class Component;

// What a field needs from its surroundings while it is read: objects referred to by name or path
// and assets by name. Set up by the scene and template loaders.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // The object a reference names: a path relative to the loading object first, then the scene.
    virtual GameObject* FindObject(const std::string& path) = 0;
};

// Reads and writes one field type from and to JSON. `error` says what was wrong; the member is left
// as it was on failure.
class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    virtual bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const = 0;
    virtual nlohmann::json Write(const void* member) const = 0;
};

// One designer-set field: its key in data, where it lives, and how it is read.
struct FieldInfo {
    std::string name;
    const FieldCodec* codec = nullptr;
    // From the owner (as passed to the table) to the member's address.
    std::function<void*(void* owner)> address;
};

// Types that describe their fields for records: `static void DescribeRecord(RecordBuilder<T>&)`.
template <class T>
class RecordBuilder;

template <class T>
concept DescribedRecord = requires(RecordBuilder<T>& b) {
    T::DescribeRecord(b);
};

template <class T>
const FieldCodec& CodecFor();

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};

bool ReadFloat(const nlohmann::json& j, float& out, std::string& error);
bool ReadFloats(const nlohmann::json& j, float* out, int count, std::string& error);
GameObject* ResolveObject(const nlohmann::json& j, FieldContext* ctx, std::string& error);
// The first component of the object that `match` accepts, or null.
Component* FindComponentMatching(GameObject* go, bool (*match)(Component*));
std::string ObjectPath(const GameObject* go);
std::string ComponentObjectPath(const Component* c);

template <class T>
class ScalarCodec final : public FieldCodec {
public:
    bool Read(const nlohmann::json& j, void* member, FieldContext*, std::string& error) const override {
        T& m = *static_cast<T*>(member);
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) {
                m = j.get<bool>();
                return true;
            }
            if (j.is_number_integer()) {
                m = j.get<int>() != 0;
                return true;
            }
            error = "expected true or false";
            return false;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_string()) {
                m = j.get<std::string>();
                return true;
            }
            error = "expected a text";
            return false;
        } else if constexpr (std::is_enum_v<T>) {
            if (j.is_number_integer()) {
                m = static_cast<T>(j.get<int>());
                return true;
            }
            error = "expected an enumeration number";
            return false;
        } else if constexpr (std::is_integral_v<T>) {
            if (j.is_number_integer()) {
                m = j.get<T>();
                return true;
            }
            if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<T>(j.get<double>()))) {
                m = static_cast<T>(j.get<double>());
                return true;
            }
            error = "expected a whole number";
            return false;
        } else {
            if (j.is_number()) {
                m = j.get<T>();
                return true;
            }
            error = "expected a number";
            return false;
        }
    }
    nlohmann::json Write(const void* member) const override {
        const T& m = *static_cast<const T*>(member);
        if constexpr (std::is_enum_v<T>) return static_cast<int>(m);
        else return m;
    }
};

template <class V, int N>
class FloatsCodec final : public FieldCodec {
public:
    bool Read(const nlohmann::json& j, void* member, FieldContext*, std::string& error) const override {
        float tmp[N];
        if (!ReadFloats(j, tmp, N, error)) return false;
        V& v = *static_cast<V*>(member);
        float* dst = reinterpret_cast<float*>(&v);
        for (int i = 0; i < N; ++i) dst[i] = tmp[i];
        return true;
    }
    nlohmann::json Write(const void* member) const override {
        const float* src = reinterpret_cast<const float*>(member);
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(src[i]);
        return a;
    }
};

class QuaternionCodec final : public FieldCodec {
public:
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const override;
    nlohmann::json Write(const void* member) const override;
};

class ColorCodec final : public FieldCodec {
public:
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const override;
    nlohmann::json Write(const void* member) const override;
};

class CurveCodec final : public FieldCodec {
public:
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const override;
    nlohmann::json Write(const void* member) const override;
};

template <class E>
class VectorCodec final : public FieldCodec {
public:
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const override {
        if (!j.is_array()) {
            error = "expected a list";
            return false;
        }
        std::vector<E> out;
        out.reserve(j.size());
        const FieldCodec& inner = CodecFor<E>();
        for (size_t i = 0; i < j.size(); ++i) {
            E e{};
            std::string err;
            if (!inner.Read(j[i], &e, ctx, err)) {
                error = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
            out.push_back(std::move(e));
        }
        *static_cast<std::vector<E>*>(member) = std::move(out);
        return true;
    }
    nlohmann::json Write(const void* member) const override {
        nlohmann::json a = nlohmann::json::array();
        const FieldCodec& inner = CodecFor<E>();
        for (const E& e : *static_cast<const std::vector<E>*>(member)) a.push_back(inner.Write(&e));
        return a;
    }
};

// A reference to a scene object (by name or path), or to one of its components.
template <class T>
class HandleCodec final : public FieldCodec {
public:
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const override {
        Handle<T>& h = *static_cast<Handle<T>*>(member);
        if (j.is_null()) {
            h.Reset();
            return true;
        }
        GameObject* go = ResolveObject(j, ctx, error);
        if (!go) return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            h = go;
            return true;
        } else {
            T* c =
                static_cast<T*>(FindComponentMatching(go, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }));
            if (!c) {
                error = "object '" + j.get<std::string>() + "' has no such component";
                return false;
            }
            h = c;
            return true;
        }
    }
    nlohmann::json Write(const void* member) const override {
        const Handle<T>& h = *static_cast<const Handle<T>*>(member);
        T* t = h.Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return ObjectPath(t);
        else return ComponentObjectPath(t);
    }
};

// An asset by name, loaded through the asset store.
template <class T>
class AssetCodec final : public FieldCodec {
public:
    bool Read(const nlohmann::json& j, void* member, FieldContext*, std::string& error) const override {
        auto& p = *static_cast<std::shared_ptr<T>*>(member);
        if (j.is_null()) {
            p.reset();
            return true;
        }
        if (!j.is_string()) {
            error = "expected an asset name";
            return false;
        }
        p = T::LoadAsset(j.get<std::string>(), error);
        return p != nullptr;
    }
    nlohmann::json Write(const void* member) const override {
        const auto& p = *static_cast<const std::shared_ptr<T>*>(member);
        if (!p) return nullptr;
        return p->AssetName();
    }
};

template <class R>
class RecordCodec final : public FieldCodec {
public:
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const override;
    nlohmann::json Write(const void* member) const override;
};

} // namespace detail

// A type that can stand in a data file as a field. Supported: bool, integers, enums (as numbers),
// float, double, text, Vector2/3/4, Quaternion (Euler degrees), Color, AnimationCurve, lists of any
// of these, handles to objects or components (by name or path), assets (shared_ptr of a type with
// static LoadAsset(name, error) and AssetName()), and records with DescribeRecord.
template <class T>
const FieldCodec& CodecFor() {
    if constexpr (std::is_same_v<T, Vector2>) {
        static detail::FloatsCodec<Vector2, 2> c;
        return c;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        static detail::FloatsCodec<Vector3, 3> c;
        return c;
    } else if constexpr (std::is_same_v<T, Vector4>) {
        static detail::FloatsCodec<Vector4, 4> c;
        return c;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        static detail::QuaternionCodec c;
        return c;
    } else if constexpr (std::is_same_v<T, Color>) {
        static detail::ColorCodec c;
        return c;
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        static detail::CurveCodec c;
        return c;
    } else if constexpr (detail::IsVector<T>::value) {
        static detail::VectorCodec<typename detail::IsVector<T>::Element> c;
        return c;
    } else if constexpr (detail::IsHandle<T>::value) {
        static detail::HandleCodec<typename detail::IsHandle<T>::Target> c;
        return c;
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        static detail::AssetCodec<typename detail::IsSharedPtr<T>::Target> c;
        return c;
    } else if constexpr (DescribedRecord<T>) {
        static detail::RecordCodec<T> c;
        return c;
    } else {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>,
                      "this type cannot be a designer-set field");
        static detail::ScalarCodec<T> c;
        return c;
    }
}

// Fields of one class, in declaration order. Owners are passed as void*: a component table is fed
// the Component*, a record table the record itself.
class FieldTable {
public:
    const std::vector<FieldInfo>& fields() const { return m_fields; }
    const FieldInfo* Find(std::string_view name) const;
    void Add(FieldInfo info);
    // Reads every key of an object: unknown keys and bad values are reported through `onError`
    // (key, message) and leave the default in place.
    void Read(const nlohmann::json& object, void* owner, FieldContext* ctx,
              const std::function<void(const std::string& key, const std::string& message)>& onError,
              const std::vector<std::string>& ignoredKeys = {}) const;
    nlohmann::json Write(const void* owner) const;

private:
    std::vector<FieldInfo> m_fields;
};

// Declares the fields of a plain record type R.
template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(FieldTable& table) : m_table(table) {}

    // A field: its key and its member; the member's initializer in R is the default.
    template <class M>
    RecordBuilder& Field(std::string name, M R::*member) {
        Add<M>(std::move(name), member);
        return *this;
    }

    static const FieldTable& Table() {
        static const FieldTable table = [] {
            FieldTable t;
            RecordBuilder<R> b(t);
            R::DescribeRecord(b);
            return t;
        }();
        return table;
    }

private:
    template <class M>
    void Add(std::string name, M R::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.codec = &CodecFor<M>();
        f.address = [member](void* owner) -> void* { return &(static_cast<R*>(owner)->*member); };
        m_table.Add(std::move(f));
    }
    FieldTable& m_table;
};

namespace detail {

template <class R>
bool RecordCodec<R>::Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const {
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    std::string firstError;
    RecordBuilder<R>::Table().Read(j, member, ctx, [&](const std::string& key, const std::string& msg) {
        if (firstError.empty()) firstError = key + ": " + msg;
    });
    if (!firstError.empty()) {
        error = firstError;
        return false;
    }
    return true;
}

template <class R>
nlohmann::json RecordCodec<R>::Write(const void* member) const {
    return RecordBuilder<R>::Table().Write(member);
}

} // namespace detail

// Reads a record from JSON; unknown keys and bad values are reported and keep their defaults.
template <DescribedRecord R>
bool ReadRecord(const nlohmann::json& j, R& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    bool ok = true;
    RecordBuilder<R>::Table().Read(j, &out, nullptr, [&](const std::string& key, const std::string& msg) {
        if (ok) error = key + ": " + msg;
        ok = false;
    });
    return ok;
}

template <DescribedRecord R>
nlohmann::json WriteRecord(const R& r) {
    return RecordBuilder<R>::Table().Write(&r);
}

} // namespace engine
