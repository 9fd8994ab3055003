/*
 * Forwards to the global SHA1 functions, giving the salted digest this class's own salt setting.
 */
#include "foundation/UtilSHA1.h"

#include "foundation/SHA1.h"

namespace OXUtils {

std::string UtilSHA1::Encode(std::string_view unhashed) { return ::SHA1::Encode(unhashed); }

std::optional<std::string> UtilSHA1::Hash(std::string_view data) {
    return ::SHA1::SaltedHash(kSaltSetting, "UtilSHA1", data);
}

} // namespace OXUtils
