#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "foundation/TSingleton.h"
#include "foundation/Delegate.h"

namespace engine {
class Camera;
}
class TDialog;

// The scene's registry of dialogs by object name. It shows and hides them by name, keeps the open
// dialogs in a list with the focused one last, lets a modal dialog that has the focus take every
// touch down, hands the touches that GameInput offers it to the dialogs, and can lay the open
// dialogs out in depth.
//
// The dialogs of `_Dialogs` are registered when the manager starts; a dialog is open from
// ShowDialog until its hiding has ended. Dialogs are held by handles: one that is destroyed drops
// out of the registry, the open list and the focus, and is never touched again.
//
// Touch down: a focused modal dialog takes it wherever it lands; otherwise a ray from `_Camera`
// through the touch, on the dialog layer only, finds the nearest dialog, which takes the down
// (and the focus) when it is fully shown. Held and up go to the focused dialog only, wherever the
// touch went down (an up that was a click is preceded by EvMouseClick). The back key goes to the
// focused dialog when it is fully shown.
class DialogManager : public TSingleton<DialogManager> {
public:
    // ---- designer-set ----
    engine::Handle<engine::Camera> _Camera;
    int _DialogLayer = 8;
    bool _SortDialogs = false;
    std::vector<engine::Handle<TDialog>> _Dialogs;

    // Raised by ShowDialogAt when a dialog enters the open list.
    static inline Delegate<TDialog*> EventDialogOpened;

    static void Describe(engine::TypeBuilder& b);
    void SingletonStart() override;
    void OnDestroy() override;

    void ShowDialog(const std::string& strDialogName);
    // Places the dialog at vPos, then shows it; takes the focus only from no dialog or a modeless one.
    void ShowDialogAt(const std::string& strDialogName, const engine::Vector3& vPos);
    void HideDialog(const std::string& strDialogName);
    bool IsDialogVisible(const std::string& strDialogName) const;
    bool HasFocus(const std::string& strDialogName) const;
    int NumOpenedDialogs() const;
    int NumDialogs() const;
    // The registered dialog of that name, or none.
    TDialog* operator[](const std::string& strDialogName) const;
    TDialog* FocusedDialog() const;
    // The open dialogs, the focused one last (live ones only).
    std::vector<TDialog*> OpenedDialogs() const;

    void AddDialog(TDialog* coNewDialog);
    // Drops the name from the registry, and that dialog from the open list and the focus.
    void RemoveDialog(const std::string& strDialogName);
    void SetFocusOn(TDialog* coDialog);

    void EvKeyBackPressed();
    bool EvMouseButtonDown(int nID, const engine::Vector3& vPos);
    bool EvMouseButtonUp(int nID, const engine::Vector3& vPos, bool bClicked);
    bool EvMouseButton(int nID, const engine::Vector3& vPos);
    void EvDialogEndHiding(const std::string& strDialogName);

    // Lays the open dialogs out along the camera's forward axis, the focused one nearest.
    void SimpleDialogSortZPlus();
    // The same distances, each dialog kept under its screen position.
    void DialogSort();

private:
    TDialog* Find(const std::string& strDialogName) const;
    TDialog* FindOrReport(const std::string& strDialogName) const;
    bool IsOpen(const TDialog* d) const;
    void DropDead();
    // The camera, or an error naming the manager (once) when it is missing.
    const engine::Camera* CameraOrReport() const;
    // The distance of the open dialog at list position i, and the camera's forward.
    float SortDistance(const engine::Camera& cam, size_t i, size_t n) const;

    std::map<std::string, engine::Handle<TDialog>, std::less<>> m_vDialogs;
    std::vector<engine::Handle<TDialog>> m_vOpenedDialogs;
    engine::Handle<TDialog> m_coFocusDialog;
    mutable bool m_bCameraReported = false;
};
