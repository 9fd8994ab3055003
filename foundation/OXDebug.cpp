/*
 * Fills numbered placeholders in a format text with parameters that are already text, and logs an
 * error when a checked condition is false. The format is scanned once from left to right, so
 * braces inside an inserted parameter are not expanded again.
 */
#include "foundation/OXDebug.h"

#include <cctype>

void OXDebug::Assert(bool bCondition, std::string_view strAssetString, bool bPauseOnFail) {
    (void)bPauseOnFail;
    if (!bCondition) engine::Log::Error("assert failed! " + std::string(strAssetString));
}

std::string OXDebug::Format(std::string_view strFormat, const std::vector<std::string>& params) {
    std::string out;
    out.reserve(strFormat.size());
    for (size_t i = 0; i < strFormat.size(); ++i) {
        const char c = strFormat[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and not a
        // parameter.
        if ((c == '{' || c == '}') && i + 1 < strFormat.size() && strFormat[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            // {index} or {index:format}; the format part is not interpreted.
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            while (j < strFormat.size() && std::isdigit(static_cast<unsigned char>(strFormat[j]))) {
                index = index * 10 + static_cast<size_t>(strFormat[j] - '0');
                digits = true;
                ++j;
            }
            const size_t close = strFormat.find('}', j);
            // A found close is never before j, so reading strFormat[j] stays inside the text.
            if (digits && close != std::string_view::npos && (j == close || strFormat[j] == ':') &&
                index < params.size()) {
                out += params[index];
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}
