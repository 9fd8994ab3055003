/*
 * Draws one entry from a set of further paths at random and resolves it to a spline, either to
 * return that spline or to move a monster onto the entry. RandPath and onMonsterReachEndPath both
 * turn away an empty set before RandEntry indexes it, then share FindSpline for the search and
 * ReportNoSpline for the failure.
 */
#include "monsters/RandPathSet.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "monsters/Monster.h"
#include "monsters/RNS.h"

void RandPathSet::Describe(engine::TypeBuilder& b) { b.Field("PathsOut", &RandPathSet::PathsOut); }

RNS* RandPathSet::FindSpline(engine::GameObject* go) {
    if (!go) return nullptr;
    if (RNS* rns = go->GetComponent<RNS>()) return rns;
    return go->GetComponentInChildren<RNS>(true);
}

engine::GameObject* RandPathSet::RandEntry() const {
    // RandEntry has no check of its own: with no entries there is no valid index, so callers test
    // for empty first.
    const int index = engine::Random::Range(0, static_cast<int>(PathsOut.size()));
    return PathsOut[static_cast<size_t>(index)].Get();
}

void RandPathSet::ReportNoSpline(const engine::GameObject* entry) const {
    std::string msg = "RandPath " + gameObject()->Path() + ": the further path ";
    if (entry) msg.append("\"").append(entry->Path()).append("\" has no spline");
    else msg.append("is missing");
    engine::Log::Error(msg, gameObject());
}

RNS* RandPathSet::RandPath() const {
    if (PathsOut.empty()) return nullptr;
    engine::GameObject* entry = RandEntry();
    RNS* rns = FindSpline(entry);
    if (!rns) ReportNoSpline(entry);
    return rns;
}

void RandPathSet::onMonsterReachEndPath(Monster* monster) const {
    if (!monster || PathsOut.empty()) return;
    engine::GameObject* entry = RandEntry();
    if (!FindSpline(entry)) {
        ReportNoSpline(entry);
        return;
    }
    monster->SetPath(entry, true);
}
