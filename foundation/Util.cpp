/*
 * Implements the lookups that throw instead of returning null, so callers can use the result
 * unchecked, and the digest helpers, which report failure by value. Component lookups go through
 * the GetComponent template in the header, and object lookups ask the current world at each call.
 */
#include "foundation/Util.h"

#include <cmath>

#include "engine/runtime/CryptoLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

engine::TextMesh* Util::TextMesh(const engine::Component& comp) { return GetComponent<engine::TextMesh>(comp); }

engine::MeshRenderer* Util::MeshRenderer(const engine::Component& comp) {
    return GetComponent<engine::MeshRenderer>(comp);
}

engine::Transform* Util::FindChild(const engine::Transform& tr, std::string_view name) {
    if (engine::Transform* child = tr.Find(name)) return child;
    throw MissingComponentException("Brakuje dziecka: " + tr.gameObject()->name() + "." + std::string(name));
}

engine::GameObject* Util::Find(std::string_view name) {
    if (engine::GameObject* go = engine::World::Current().Find(name)) return go;
    // This is a plain runtime_error, so a handler for MissingComponentException does not catch it,
    // unlike the errors of FindChild and FindObjectWithTag.
    throw std::runtime_error("Brakuje obiektu: " + std::string(name));
}

engine::GameObject* Util::FindObjectWithTag(std::string_view tag) {
    if (engine::GameObject* go = engine::World::Current().FindWithTag(tag)) return go;
    throw MissingComponentException("Brakuje obiektu o tagu " + std::string(tag));
}

// The comparison is strict: an epsilon of 0 gives false even for equal values, and so does a NaN.
bool Util::Approximately(float a, float b, float epsilon) { return std::fabs(a - b) < epsilon; }

std::vector<uint8_t> Util::GetCRC(const std::vector<uint8_t>& tData) {
    std::vector<uint8_t> digest;
    if (std::string why;
        !engine::CryptoLibrary::Hash(engine::CryptoLibrary::Digest::Md5, tData.data(), tData.size(), digest, why)) {
        engine::Log::Error("Util.GetCRC: the MD5 digest failed (" + why + ")");
        return {};
    }
    return digest;
}

bool Util::CompareCRC(const std::vector<uint8_t>* tData1, const std::vector<uint8_t>* tData2) {
    // The null checks come first, so two null pointers are not equal, while two empty vectors are.
    return tData1 && tData2 && *tData1 == *tData2;
}
