#pragma once

namespace engine {

// The language the device's user interface is set to. Chinese is reported as ChineseSimplified or
// ChineseTraditional when the region or script says which; plain Chinese is kept for data that
// names it.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

// The English name of the language as written in the enumeration: "Polish", "ChineseSimplified",
// "Unknown".
const char* SystemLanguageName(SystemLanguage language);

} // namespace engine
