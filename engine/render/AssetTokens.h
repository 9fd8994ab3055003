#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Names for assets made at run time (a generated texture, a material instance, a mesh built in
// code), so that a designer field holding one survives being written and read back, as copying a
// live object does. A token is "#asset:N"; it resolves while the asset is alive, to the same
// object (not a copy). Tokens of freed assets resolve to null.
class AssetTokens {
public:
    static constexpr const char* kPrefix = "#asset:";

    // The token for an asset owned by a shared_ptr (registered on first call; the same token
    // after that). An empty pointer gives an empty text.
    static std::string TokenFor(const std::shared_ptr<void>& asset, const void* typeKey);
    // The live asset of that token and type, or null.
    static std::shared_ptr<void> Resolve(const std::string& token, const void* typeKey);
    static bool IsToken(const std::string& name) { return name.rfind(kPrefix, 0) == 0; }

    // Typed conveniences.
    template <class T>
    static std::string TokenFor(const std::shared_ptr<T>& asset) {
        return TokenFor(std::const_pointer_cast<void>(std::static_pointer_cast<const void>(asset)), Key<T>());
    }
    template <class T>
    static std::shared_ptr<T> Resolve(const std::string& token) {
        return std::static_pointer_cast<T>(Resolve(token, Key<T>()));
    }

    // The name of an asset made at run time, as data holds it: its token, made on first call and
    // kept in `token`; `fallback` when the asset is not owned by a shared_ptr.
    template <class T>
    static const std::string& NameOf(const T& asset, std::string& token, const std::string& fallback) {
        if (token.empty()) {
            auto self = asset.weak_from_this().lock();
            if (!self) return fallback;
            token = TokenFor(std::const_pointer_cast<T>(self));
        }
        return token;
    }

private:
    template <class T>
    static const void* Key() {
        static const char k = 0;
        return &k;
    }
};

} // namespace engine
