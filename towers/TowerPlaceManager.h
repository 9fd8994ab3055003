#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "foundation/Delegate.h"

class TowerPlace;

// The stage's tower places: every child of this object carries a TowerPlace, taken in child order
// when the manager wakes. When the camera's opening move ends (unless a tutorial took over the
// timing, AutoEnablePopUp false) the places pop up one after another in engine frame time, each
// growing in over _TimeSinglePopUp seconds while the stage is in MODE_NORMAL; a place that has not
// popped up yet is hidden and cannot take a tower. The last one raises EventEndPopUpTowerPlaces,
// once. With a saved game ("IsSaveGame" non-zero) or _TimeSinglePopUp 0 or less the places stay as
// the scene has them and nothing is raised; a restart during the pop-up shows every place at once
// and raises nothing.
class TowerPlaceManager : public engine::Component {
public:
    using delegateVoid = Delegate<>;

    static constexpr const char* kTextName = "TowerPlaceText(Clone)";
    static constexpr float kMinPopUpPitch = 0.5f;
    static constexpr float kMaxPopUpPitch = 1.5f;

    // The tower-place manager of the running stage; reads null once it is gone.
    static inline engine::Handle<TowerPlaceManager> instance;
    // Raised once when the last place has popped up.
    static inline delegateVoid EventEndPopUpTowerPlaces;

    // ---- designer-set ----
    float _TimeSinglePopUp = 0.2f;

    static void Describe(engine::TypeBuilder& b);

    // Takes over the instance, collects the places, reads "IsSaveGame", listens for the end of the
    // camera's opening move.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The pop-up's step, while switched on.
    void Update() override;

    int NumFreePlaces() const;
    // The free place with that index counted among free places only; none past their number.
    TowerPlace* GetFreeTowerPlace(int nIndex) const;
    // The first place with that object name; none when none has it.
    TowerPlace* GetTowerPlace(const std::string& strTowerPlaceName) const;
    bool AutoEnablePopUp() const { return m_bAutoEnablePopUp; }
    void SetAutoEnablePopUp(bool b) { m_bAutoEnablePopUp = b; }
    // Prepares the pop-up: without a saved game and with a positive time every place is hidden but
    // the first (free, scale 0); the step is off.
    void Init();
    // Without a saved game and with a positive time: the step on and the pop-up sound.
    void ActivatePopUp();
    void LockAllPlaces(bool isFree);
    void SetAllTowerPlacesVisible(bool bVisible);
    // Ends a running pop-up at once (no end event), then every place visible and free.
    virtual void RestartStage();
    void AddTextToTowerPlace(TowerPlace* coTowerPlace, const std::shared_ptr<engine::Template>& initText,
                             const engine::Vector3& vOffset);
    void AddTextToTowerPlaces(const std::shared_ptr<engine::Template>& initText, const engine::Vector3& vOffset);
    void SetBlendToAllPlaces(const engine::Color& coColor);
    void SetBlendToAllTextPlaces(const engine::Color& coColor);
    void HideTextInAllPlaces();
    // Renames the children "TowerPlace" + child index.
    void EnumerateTowerPlaces();

    const std::vector<engine::Handle<TowerPlace>>& Places() const { return m_vPlaces; }
    int IndexPlacePopUp() const { return m_nIndexPlacePopUp; }
    bool PopUpRunning() const { return enabled(); }

private:
    void EvCameraZoomOutEnded();
    bool PopUpAllowed() const { return m_bIsSaveGame == 0 && _TimeSinglePopUp > 0.0f; }

    std::vector<engine::Handle<TowerPlace>> m_vPlaces;
    int m_bIsSaveGame = 0;
    int m_nIndexPlacePopUp = 0;
    float m_fTimeShowUp = 1.0f;
    float m_fTimer = 0.0f;
    bool m_bAutoEnablePopUp = true;
};
