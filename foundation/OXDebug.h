#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"

// The logging front: texts and formats with placeholders "{0}", "{1}" ... filled with the
// parameters in order ("{{" and "}}" stand for braces; a placeholder without a parameter is kept
// as written).
class OXDebug {
public:
    OXDebug() = delete;

    // The text, as it is, at information level.
    static void log(std::string_view strText) { engine::Log::Info(strText); }
    template <class... A>
    static void log(std::string_view strFormat, const A&... paramList) {
        engine::Log::Info(Format(strFormat, {ToText(paramList)...}));
    }
    template <class... A>
    static void warn(std::string_view strFormat, const A&... paramList) {
        engine::Log::Warning(Format(strFormat, {ToText(paramList)...}));
    }
    template <class... A>
    static void error(std::string_view strFormat, const A&... paramList) {
        engine::Log::Error(Format(strFormat, {ToText(paramList)...}));
    }
    // These two do nothing.
    static void Assert(bool bCondition) { (void)bCondition; }
    static void Assert(bool bCondition, std::string_view strAssetString) {
        (void)bCondition;
        (void)strAssetString;
    }
    // When the condition is false: the error "assert failed! " + the text. There is no editor to
    // pause, so bPauseOnFail changes nothing.
    static void Assert(bool bCondition, std::string_view strAssetString, bool bPauseOnFail);

    // The format with its placeholders filled.
    static std::string Format(std::string_view strFormat, const std::vector<std::string>& params);

    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }
};
