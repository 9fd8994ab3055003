#pragma once
#include <string>

#include <sqlite3.h>

namespace engine {

// The system's SQLite, mapped when a preference file is first opened rather than when the program
// starts: a run that keeps its preferences in memory (a headless stage run, the tests) never needs
// it, and mapping it is a measurable part of a short run's start-up.
class SqliteLibrary {
public:
    SqliteLibrary() = delete;

    // The entry points the preference store uses.
    struct Api {
        decltype(&sqlite3_open_v2) open_v2;
        decltype(&sqlite3_close) close;
        decltype(&sqlite3_exec) exec;
        decltype(&sqlite3_prepare_v2) prepare_v2;
        decltype(&sqlite3_finalize) finalize;
        decltype(&sqlite3_step) step;
        decltype(&sqlite3_reset) reset;
        decltype(&sqlite3_clear_bindings) clear_bindings;
        decltype(&sqlite3_bind_int64) bind_int64;
        decltype(&sqlite3_bind_double) bind_double;
        decltype(&sqlite3_bind_text64) bind_text64;
        decltype(&sqlite3_column_type) column_type;
        decltype(&sqlite3_column_int) column_int;
        decltype(&sqlite3_column_int64) column_int64;
        decltype(&sqlite3_column_double) column_double;
        decltype(&sqlite3_column_text) column_text;
        decltype(&sqlite3_column_bytes) column_bytes;
        decltype(&sqlite3_errmsg) errmsg;
        decltype(&sqlite3_errstr) errstr;
        decltype(&sqlite3_errcode) errcode;
        decltype(&sqlite3_extended_errcode) extended_errcode;
        decltype(&sqlite3_extended_result_codes) extended_result_codes;
        decltype(&sqlite3_busy_timeout) busy_timeout;
        decltype(&sqlite3_get_autocommit) get_autocommit;
    };

    // The library's entry points, loaded on the first call (and kept for the rest of the run). Null,
    // with `error` saying why, when the library cannot be loaded or lacks one of them.
    static const Api* Load(std::string& error);
    // The entry points once Load has succeeded (a program error otherwise).
    static const Api& Get();
};

} // namespace engine
