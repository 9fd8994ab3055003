#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

// Array editing; every operation returns a new array and leaves the given one alone.
class ArrayUtil {
public:
    ArrayUtil() = delete;

    // One element longer, `value` at nIdx and the elements from nIdx on shifted up. An index
    // outside 0..size is logged and gives an unchanged copy.
    template <class T>
    static std::vector<T> Insert(const std::vector<T>& arr, const T& value, int nIdx) {
        std::vector<T> out = arr;
        if (nIdx < 0 || static_cast<size_t>(nIdx) > arr.size()) {
            engine::Log::Error("ArrayUtil.Insert: index " + std::to_string(nIdx) + " outside 0.." +
                               std::to_string(arr.size()));
            return out;
        }
        out.insert(out.begin() + nIdx, value);
        return out;
    }
    // `value` appended.
    template <class T>
    static std::vector<T> Add(const std::vector<T>& arr, const T& value) {
        std::vector<T> out = arr;
        out.push_back(value);
        return out;
    }
    // Without the first element equal to `value`; an unchanged copy when there is none.
    template <class T>
    static std::vector<T> Remove(const std::vector<T>& arr, const T& value) {
        std::vector<T> out = arr;
        const auto it = std::find(out.begin(), out.end(), value);
        if (it != out.end()) out.erase(it);
        return out;
    }
    // Without the element at nIdx. An index outside the array is logged and gives an unchanged copy.
    template <class T>
    static std::vector<T> RemoveAt(const std::vector<T>& arr, int nIdx) {
        std::vector<T> out = arr;
        if (nIdx < 0 || static_cast<size_t>(nIdx) >= arr.size()) {
            engine::Log::Error("ArrayUtil.Remove: index " + std::to_string(nIdx) + " outside the array of " +
                               std::to_string(arr.size()));
            return out;
        }
        out.erase(out.begin() + nIdx);
        return out;
    }
};
