#pragma once
#include <string>

namespace engine {

// A system library mapped at run time and kept for the rest of the run: for libraries most runs
// never call, so that start-up does not pay for mapping them.
class SharedLibrary {
public:
    // Maps the library by its file name. On failure the result is not open and `error` names the
    // library and says why.
    static SharedLibrary Open(const char* name, std::string& error);

    bool IsOpen() const { return m_handle != nullptr; }

    // Finds an entry point. On a miss `out` is null and, unless it already holds an earlier fault,
    // `error` names the library and the missing entry.
    template <class F>
    bool Find(const char* symbol, F& out, std::string& error) const {
        out = reinterpret_cast<F>(Symbol(symbol));
        if (!out && error.empty()) error = m_name + " has no " + symbol;
        return out != nullptr;
    }

private:
    void* Symbol(const char* symbol) const;

    void* m_handle = nullptr;
    std::string m_name;
};

} // namespace engine
