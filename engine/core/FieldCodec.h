#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/EnumNames.h"
#include "engine/core/Handle.h"
#include "engine/core/JsonValue.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

// Designer-set fields: how a member of a component or record is read from data and written back.
// This header names JSON only by its forward declaration: the codecs' JSON work is done in
// FieldCodec.cpp, so declaring fields (Describe, DescribeRecord) costs a translation unit nothing
// of the JSON library. Code that calls a codec's Read or Write includes <nlohmann/json.hpp>.
// Fields are read from either kind of document: nlohmann's, or a JsonDocument's values (scenes and
// templates), with the same outcome and the same errors.
namespace engine {

class GameObject;
class Component;
class Object;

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
    virtual bool Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const = 0;
    virtual nlohmann::json Write(const void* member) const = 0;
};

// One designer-set field: its key in data, where it lives, and how it is read.
struct FieldInfo {
    std::string name;
    const FieldCodec* codec = nullptr;
    // From the owner (as passed to the table) to the member's address.
    std::function<void*(void* owner)> address;
    // Sets the member of `to` to the member of `from` (owners as for `address`), as its type assigns.
    std::function<void(const void* from, void* to)> copy;
    // The member refers to a scene object or component.
    bool refersToObject = false;
};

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
    void Read(const JsonValue& object, void* owner, FieldContext* ctx,
              const std::function<void(const std::string& key, const std::string& message)>& onError,
              const std::vector<std::string>& ignoredKeys = {}) const;
    nlohmann::json Write(const void* owner) const;
    // Reads a record's object; false with the first bad key and what was wrong.
    bool ReadRecord(const nlohmann::json& object, void* owner, std::string& error) const;
    // Sets every field of `to` to its value in `from`, both of this table's class, without going
    // through data (no allocation for fields of fixed size). Fields that refer to objects keep
    // what `to` has: `from`'s would name `from`'s objects.
    void CopyValues(const void* from, void* to) const;

private:
    template <class J>
    void ReadFrom(const J& object, void* owner, FieldContext* ctx,
                  const std::function<void(const std::string& key, const std::string& message)>& onError,
                  const std::vector<std::string>& ignoredKeys) const;

    std::vector<FieldInfo> m_fields;
};

// Types that describe their fields for records: `static void DescribeRecord(RecordBuilder<T>&)`.
template <class T>
class RecordBuilder;

template <class T>
concept DescribedRecord = requires(RecordBuilder<T>& b) {
    T::DescribeRecord(b);
};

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

// A handle, or a list of handles.
template <class T>
inline constexpr bool kRefersToObject = IsHandle<T>::value;
template <class T, class A>
inline constexpr bool kRefersToObject<std::vector<T, A>> = IsHandle<T>::value;

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};

// The codecs of the fixed types, made in FieldCodec.cpp.
const FieldCodec& BoolCodec();
// std::vector<bool>, whose elements have no address of their own.
const FieldCodec& BoolListCodec();
const FieldCodec& TextCodec();
const FieldCodec& FloatCodec();
const FieldCodec& DoubleCodec();
const FieldCodec& Vector2Codec();
const FieldCodec& Vector3Codec();
const FieldCodec& Vector4Codec();
const FieldCodec& QuaternionCodec();
const FieldCodec& ColorCodec();
const FieldCodec& CurveCodec();

// A whole number stored in `size` bytes: a value outside [min, max] is refused, never cast.
class WholeCodec final : public FieldCodec {
public:
    WholeCodec(size_t size, bool isSigned, int64_t min, uint64_t max)
        : m_size(size), m_signed(isSigned), m_min(min), m_max(max) {}
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const override;
    bool Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const override;
    nlohmann::json Write(const void* member) const override;

private:
    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const;
    size_t m_size;
    bool m_signed;
    int64_t m_min;
    uint64_t m_max;
};

// An enumeration: a name from its table, or a number. With a table, a number must be one of its
// values; without one, it must fit the underlying type. Anything else is refused, never cast.
class EnumCodec final : public FieldCodec {
public:
    struct Ops {
        std::vector<EnumName> names;
        int64_t min;
        int64_t max;
        void (*set)(void* member, int64_t value);
        int64_t (*get)(const void* member);
    };
    explicit EnumCodec(Ops ops) : m_ops(std::move(ops)) {}
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const override;
    bool Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const override;
    nlohmann::json Write(const void* member) const override;

private:
    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const;
    Ops m_ops;
};

// A reference to a scene object (by name or path), or to one of its components.
class HandleCodec final : public FieldCodec {
public:
    struct Ops {
        bool toObject;               // Handle<GameObject>
        bool (*accepts)(Component*); // for component handles: the component's class
        void (*assign)(void* member, Object* target);
        Object* (*get)(const void* member);
    };
    explicit HandleCodec(Ops ops) : m_ops(ops) {}
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const override;
    bool Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const override;
    nlohmann::json Write(const void* member) const override;

private:
    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const;
    Ops m_ops;
};

// An asset by name, loaded through the asset store (a shared_ptr of a type with
// `static LoadAsset(name, error)` and `AssetName()`).
class AssetCodec final : public FieldCodec {
public:
    struct Ops {
        bool (*load)(void* member, const std::string& name, std::string& error);
        const std::string* (*name)(const void* member); // null when empty
        void (*reset)(void* member);
    };
    explicit AssetCodec(Ops ops) : m_ops(ops) {}
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const override;
    bool Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const override;
    nlohmann::json Write(const void* member) const override;

private:
    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const;
    Ops m_ops;
};

// A list; its elements are read into a fresh list (elements start from their defaults), which
// replaces the member only when every element reads.
class ListCodec final : public FieldCodec {
public:
    struct Ops {
        const FieldCodec* element;
        void* (*create)();
        void (*destroy)(void* list);
        void (*resize)(void* list, size_t n);
        void* (*at)(void* list, size_t i);
        size_t (*size)(const void* list);
        void (*moveInto)(void* member, void* list);
    };
    explicit ListCodec(Ops ops) : m_ops(ops) {}
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const override;
    bool Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const override;
    nlohmann::json Write(const void* member) const override;

private:
    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const;
    Ops m_ops;
};

// A record with DescribeRecord, as a JSON object of its fields.
class RecordCodec final : public FieldCodec {
public:
    explicit RecordCodec(const FieldTable& (*table)()) : m_table(table) {}
    bool Read(const nlohmann::json& j, void* member, FieldContext* ctx, std::string& error) const override;
    bool Read(const JsonValue& j, void* member, FieldContext* ctx, std::string& error) const override;
    nlohmann::json Write(const void* member) const override;

private:
    template <class J>
    bool ReadFrom(const J& j, void* member, FieldContext* ctx, std::string& error) const;
    const FieldTable& (*m_table)();
};

} // namespace detail

// The codec of a type that can stand in a data file as a field. Supported: bool, whole numbers
// (range-checked), enums (as names from their table, or numbers), float, double, text,
// Vector2/3/4, Quaternion (Euler degrees), Color, AnimationCurve, lists of any of these, handles
// to objects or components (by name or path), assets, and records with DescribeRecord.
template <class T>
const FieldCodec& CodecFor();

// Declares the fields of a plain record type R. The member's initializer in R is each field's
// default.
template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(FieldTable& table) : m_table(table) {}

    template <class M>
    RecordBuilder& Field(std::string name, M R::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.codec = &CodecFor<M>();
        f.address = [member](void* owner) -> void* { return &(static_cast<R*>(owner)->*member); };
        f.copy = [member](const void* from, void* to) {
            static_cast<R*>(to)->*member = static_cast<const R*>(from)->*member;
        };
        f.refersToObject = detail::kRefersToObject<M>;
        m_table.Add(std::move(f));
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
    FieldTable& m_table;
};

template <class T>
const FieldCodec& CodecFor() {
    if constexpr (std::is_same_v<T, bool>) return detail::BoolCodec();
    else if constexpr (std::is_same_v<T, std::vector<bool>>) return detail::BoolListCodec();
    else if constexpr (std::is_same_v<T, std::string>) return detail::TextCodec();
    else if constexpr (std::is_same_v<T, float>) return detail::FloatCodec();
    else if constexpr (std::is_same_v<T, double>) return detail::DoubleCodec();
    else if constexpr (std::is_same_v<T, Vector2>) return detail::Vector2Codec();
    else if constexpr (std::is_same_v<T, Vector3>) return detail::Vector3Codec();
    else if constexpr (std::is_same_v<T, Vector4>) return detail::Vector4Codec();
    else if constexpr (std::is_same_v<T, Quaternion>) return detail::QuaternionCodec();
    else if constexpr (std::is_same_v<T, Color>) return detail::ColorCodec();
    else if constexpr (std::is_same_v<T, AnimationCurve>) return detail::CurveCodec();
    else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        static_assert(sizeof(U) <= sizeof(int32_t), "an enumeration field has at most 32 bits");
        static const detail::EnumCodec c = [] {
            detail::EnumCodec::Ops ops{{},
                                       static_cast<int64_t>(std::numeric_limits<U>::min()),
                                       static_cast<int64_t>(std::numeric_limits<U>::max()),
                                       [](void* m, int64_t v) { *static_cast<T*>(m) = static_cast<T>(v); },
                                       [](const void* m) { return static_cast<int64_t>(*static_cast<const T*>(m)); }};
            if constexpr (NamedEnum<T>)
                for (const EnumName& n : EnumNames(T{})) ops.names.push_back(n);
            return detail::EnumCodec(std::move(ops));
        }();
        return c;
    } else if constexpr (std::is_integral_v<T>) {
        static const detail::WholeCodec c(sizeof(T), std::is_signed_v<T>,
                                          static_cast<int64_t>(std::numeric_limits<T>::min()),
                                          static_cast<uint64_t>(std::numeric_limits<T>::max()));
        return c;
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename detail::IsVector<T>::Element;
        static const detail::ListCodec c({
            &CodecFor<E>(),
            [] { return static_cast<void*>(new T()); },
            [](void* l) { delete static_cast<T*>(l); },
            [](void* l, size_t n) { static_cast<T*>(l)->resize(n); },
            [](void* l, size_t i) { return static_cast<void*>(&(*static_cast<T*>(l))[i]); },
            [](const void* l) { return static_cast<const T*>(l)->size(); },
            [](void* m, void* l) { *static_cast<T*>(m) = std::move(*static_cast<T*>(l)); },
        });
        return c;
    } else if constexpr (detail::IsHandle<T>::value) {
        using Target = typename detail::IsHandle<T>::Target;
        static const detail::HandleCodec c({
            std::is_same_v<Target, GameObject>,
            [](Component* x) {
                if constexpr (std::is_same_v<Target, GameObject>) return false;
                else return dynamic_cast<Target*>(x) != nullptr;
            },
            [](void* m, Object* o) { *static_cast<T*>(m) = static_cast<Target*>(o); },
            [](const void* m) -> Object* { return static_cast<const T*>(m)->Get(); },
        });
        return c;
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        using A = typename detail::IsSharedPtr<T>::Target;
        static const detail::AssetCodec c({
            [](void* m, const std::string& name, std::string& error) {
                auto& p = *static_cast<T*>(m);
                p = A::LoadAsset(name, error);
                return p != nullptr;
            },
            [](const void* m) -> const std::string* {
                const auto& p = *static_cast<const T*>(m);
                return p ? &p->AssetName() : nullptr;
            },
            [](void* m) { static_cast<T*>(m)->reset(); },
        });
        return c;
    } else if constexpr (DescribedRecord<T>) {
        static const detail::RecordCodec c(&RecordBuilder<T>::Table);
        return c;
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a designer-set field");
    }
}

// Reads a record from JSON (an object of its fields): false with the first bad key and what was
// wrong; the other fields are read.
template <DescribedRecord R>
bool ReadRecord(const nlohmann::json& j, R& out, std::string& error) {
    return RecordBuilder<R>::Table().ReadRecord(j, &out, error);
}

} // namespace engine
