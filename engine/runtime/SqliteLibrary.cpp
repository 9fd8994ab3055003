/*
 * Maps SQLite on first use and hands out a table of its functions. Load and Get both read the one
 * static result of LoadOnce; Load reports a failure as null with a reason, while Get has no way to
 * report one and relies on an earlier successful Load.
 */
#include "engine/runtime/SqliteLibrary.h"

#include "engine/runtime/SharedLibrary.h"

#include <cassert>

namespace engine {

namespace {

constexpr const char* kLibraryName = "libsqlite3.so.0";

struct Loaded {
    SqliteLibrary::Api api{};
    bool ok = false;
    std::string error; // why it could not be loaded
};

const Loaded& LoadOnce() {
    // The language runs this initialiser once, even when threads arrive together. A failure is
    // stored too, so later calls repeat the same error without another try.
    static const Loaded loaded = [] {
        Loaded l;
        const SharedLibrary library = SharedLibrary::Open(kLibraryName, l.error);
        if (!library.IsOpen()) return l;
        SqliteLibrary::Api& a = l.api;
        std::string& e = l.error;
        // The chain stops at the first missing function, which is the one the error names; it and
        // those after it stay null from the api{} initialiser. That is why ok, and not a single
        // pointer, tells whether the table can be used.
        l.ok = library.Find("sqlite3_open_v2", a.open_v2, e) && library.Find("sqlite3_close", a.close, e) &&
               library.Find("sqlite3_exec", a.exec, e) && library.Find("sqlite3_prepare_v2", a.prepare_v2, e) &&
               library.Find("sqlite3_finalize", a.finalize, e) && library.Find("sqlite3_step", a.step, e) &&
               library.Find("sqlite3_reset", a.reset, e) &&
               library.Find("sqlite3_clear_bindings", a.clear_bindings, e) &&
               library.Find("sqlite3_bind_int64", a.bind_int64, e) &&
               library.Find("sqlite3_bind_double", a.bind_double, e) &&
               library.Find("sqlite3_bind_text64", a.bind_text64, e) &&
               library.Find("sqlite3_column_type", a.column_type, e) &&
               library.Find("sqlite3_column_int", a.column_int, e) &&
               library.Find("sqlite3_column_int64", a.column_int64, e) &&
               library.Find("sqlite3_column_double", a.column_double, e) &&
               library.Find("sqlite3_column_text", a.column_text, e) &&
               library.Find("sqlite3_column_bytes", a.column_bytes, e) && library.Find("sqlite3_errmsg", a.errmsg, e) &&
               library.Find("sqlite3_errstr", a.errstr, e) && library.Find("sqlite3_errcode", a.errcode, e) &&
               library.Find("sqlite3_extended_errcode", a.extended_errcode, e) &&
               library.Find("sqlite3_extended_result_codes", a.extended_result_codes, e) &&
               library.Find("sqlite3_busy_timeout", a.busy_timeout, e) &&
               library.Find("sqlite3_get_autocommit", a.get_autocommit, e);
        return l;
    }();
    return loaded;
}

} // namespace

const SqliteLibrary::Api* SqliteLibrary::Load(std::string& error) {
    const Loaded& l = LoadOnce();
    if (!l.ok) {
        error = l.error;
        return nullptr;
    }
    // Points into the static table, so it stays valid for the run and the caller must not free it.
    return &l.api;
}

const SqliteLibrary::Api& SqliteLibrary::Get() {
    const Loaded& l = LoadOnce();
    assert(l.ok && "SqliteLibrary::Get before a successful Load");
    return l.api;
}

} // namespace engine
