#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class MeshRenderer;
}

// One tower place of a stage: a child of the TowerPlaceManager with a trigger collider and the tag
// "TowerPlace". A place is visible and free, or hidden and taken: a tower can only be dropped on a
// free place. Tutorials add a text to it, tint it and lock it (free flag alone). When it starts it
// finds its mesh and moves to the height its depth gives.
class TowerPlace : public engine::Component {
public:
    void Start() override;

    bool IsFree() const { return m_bIsFree; }
    void SetIsFree(bool b) { m_bIsFree = b; }
    // Activates or deactivates the place's object and sets the free flag to the same value.
    void SetVisible(bool bVisible);
    // A tower landed here: the place hides (taken).
    virtual void OnDropTower();
    void OnSellTower() { SetVisible(true); }
    // A tutorial's text: an instance of the template as a child at the local offset.
    void AddText(const std::shared_ptr<engine::Template>& goInitText, const engine::Vector3& vOffset);
    void RemoveText();
    // "_Color" of the place's mesh / of the added text.
    void SetBlend(const engine::Color& coColor);
    void SetTextBlend(const engine::Color& coColor);
    // The free flag under the secure integer key strName + "Free" (1 free, 0 taken); Load reads it
    // (default 0) into SetVisible and deletes the key.
    void Save(const std::string& strName) const;
    void Load(const std::string& strName);

    engine::MeshRenderer* MeshRenderer() const;
    engine::GameObject* TextObject() const { return m_GOText.Get(); }

protected:
    bool m_bIsFree = true;
    engine::Handle<engine::MeshRenderer> m_MeshRenderer;
    engine::Handle<engine::MeshRenderer> m_TextMeshRenderer;
    engine::Handle<engine::GameObject> m_GOText;
};
