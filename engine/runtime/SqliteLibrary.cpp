#include "engine/runtime/SqliteLibrary.h"

#include <dlfcn.h>

#include <cassert>

namespace engine {

namespace {

constexpr const char* kLibraryName = "libsqlite3.so.0";

struct Loaded {
    SqliteLibrary::Api api{};
    bool ok = false;
    std::string error; // why it could not be loaded
};

template <class F>
bool Find(void* library, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(::dlsym(library, name));
    if (!out && error.empty()) error = std::string(kLibraryName) + " has no " + name;
    return out != nullptr;
}

const Loaded& LoadOnce() {
    static const Loaded loaded = [] {
        Loaded l;
        // Kept open for the rest of the run.
        void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = ::dlerror();
            l.error = std::string(kLibraryName) + " cannot be loaded" + (why ? std::string(" (") + why + ")" : "");
            return l;
        }
        SqliteLibrary::Api& a = l.api;
        std::string& e = l.error;
        l.ok = Find(library, "sqlite3_open_v2", a.open_v2, e) && Find(library, "sqlite3_close", a.close, e) &&
               Find(library, "sqlite3_exec", a.exec, e) && Find(library, "sqlite3_prepare_v2", a.prepare_v2, e) &&
               Find(library, "sqlite3_finalize", a.finalize, e) && Find(library, "sqlite3_step", a.step, e) &&
               Find(library, "sqlite3_reset", a.reset, e) &&
               Find(library, "sqlite3_clear_bindings", a.clear_bindings, e) &&
               Find(library, "sqlite3_bind_int64", a.bind_int64, e) &&
               Find(library, "sqlite3_bind_double", a.bind_double, e) &&
               Find(library, "sqlite3_bind_text64", a.bind_text64, e) &&
               Find(library, "sqlite3_column_type", a.column_type, e) &&
               Find(library, "sqlite3_column_int", a.column_int, e) &&
               Find(library, "sqlite3_column_int64", a.column_int64, e) &&
               Find(library, "sqlite3_column_double", a.column_double, e) &&
               Find(library, "sqlite3_column_text", a.column_text, e) &&
               Find(library, "sqlite3_column_bytes", a.column_bytes, e) &&
               Find(library, "sqlite3_errmsg", a.errmsg, e) && Find(library, "sqlite3_errstr", a.errstr, e) &&
               Find(library, "sqlite3_errcode", a.errcode, e) &&
               Find(library, "sqlite3_extended_errcode", a.extended_errcode, e) &&
               Find(library, "sqlite3_extended_result_codes", a.extended_result_codes, e) &&
               Find(library, "sqlite3_busy_timeout", a.busy_timeout, e) &&
               Find(library, "sqlite3_get_autocommit", a.get_autocommit, e);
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
    return &l.api;
}

const SqliteLibrary::Api& SqliteLibrary::Get() {
    const Loaded& l = LoadOnce();
    assert(l.ok && "SqliteLibrary::Get before a successful Load");
    return l.api;
}

} // namespace engine
