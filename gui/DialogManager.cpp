/*
 * Keeps dialogs in a map by object name, a list of open ones and one focus handle, and routes
 * touches and the back key through them. Giving a dialog the focus moves it to the end of the open
 * list, and that order also sets the depth order. Hiding only asks the dialog to go; its
 * end-of-hiding event later takes it off the list and passes the focus on.
 */
#include "gui/DialogManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "gui/DialogInOut.h"
#include "gui/GameInput.h"
#include "gui/TDialog.h"

void DialogManager::Describe(engine::TypeBuilder& b) {
    b.Field("_Camera", &DialogManager::_Camera);
    b.Field("_DialogLayer", &DialogManager::_DialogLayer);
    b.Field("_SortDialogs", &DialogManager::_SortDialogs);
    b.Field("_Dialogs", &DialogManager::_Dialogs);
}

void DialogManager::SingletonStart() {
    TSingleton<DialogManager>::SingletonStart();
    for (const auto& h : _Dialogs) {
        TDialog* d = h.Get();
        if (!d) continue;
        // The first dialog of a name wins; a later one with the same name is logged and left
        // unregistered.
        if (Find(d->name())) {
            engine::Log::Info("Istnieje juz dialog o nazwie = " + d->name(), d->gameObject());
            continue;
        }
        AddDialog(d);
        // A dialog without a transition that is already active counts as open from the start,
        // though it gets no focus here.
        if (!d->_DialogInOut && d->gameObject()->activeInHierarchy() && !IsOpen(d)) m_vOpenedDialogs.emplace_back(d);
    }
}

void DialogManager::OnDestroy() {
    for (auto& [name, h] : m_vDialogs)
        if (TDialog* d = h.Get()) {
            d->EvDialogEndHiding -= engine::Callback<const std::string&>(this, &DialogManager::EvDialogEndHiding);
            d->EvDialogDestroyed -= engine::Callback<const std::string&>(this, &DialogManager::RemoveDialog);
        }
    TSingleton<DialogManager>::OnDestroy();
}

// Gives null both for an unknown name and for a registered dialog that has since been destroyed.
TDialog* DialogManager::Find(const std::string& strDialogName) const {
    auto it = m_vDialogs.find(strDialogName);
    return it == m_vDialogs.end() ? nullptr : it->second.Get();
}

TDialog* DialogManager::FindOrReport(const std::string& strDialogName) const {
    TDialog* d = Find(strDialogName);
    if (!d) engine::Log::Info("Error - Nie ma dialogu o nazwie = " + strDialogName, gameObject());
    return d;
}

bool DialogManager::IsOpen(const TDialog* d) const {
    return std::any_of(m_vOpenedDialogs.begin(), m_vOpenedDialogs.end(), [d](const auto& h) { return h.Get() == d; });
}

void DialogManager::DropDead() {
    std::erase_if(m_vOpenedDialogs, [](const auto& h) { return !h.IsAlive(); });
}

const engine::Camera* DialogManager::CameraOrReport() const {
    const engine::Camera* cam = _Camera.Get();
    if (!cam && !m_bCameraReported) {
        // The flag is mutable so that this const method can log the error once rather than at each
        // touch or sort.
        m_bCameraReported = true;
        engine::Log::Error("DialogManager " + gameObject()->Path() + ": no _Camera, so no dialog can be touched",
                           gameObject());
    }
    return cam;
}

void DialogManager::AddDialog(TDialog* coNewDialog) {
    if (!coNewDialog) return;
    m_vDialogs[coNewDialog->name()] = coNewDialog;
    coNewDialog->EvDialogEndHiding += engine::Callback<const std::string&>(this, &DialogManager::EvDialogEndHiding);
    coNewDialog->EvDialogDestroyed += engine::Callback<const std::string&>(this, &DialogManager::RemoveDialog);
}

void DialogManager::RemoveDialog(const std::string& strDialogName) {
    auto it = m_vDialogs.find(strDialogName);
    if (it == m_vDialogs.end()) return;
    // Read before the erase, which invalidates the iterator. It is null if the dialog is already
    // dead; the IsAlive tests below then do the cleaning.
    const TDialog* d = it->second.Get();
    m_vDialogs.erase(it);
    std::erase_if(m_vOpenedDialogs, [d](const auto& h) { return !h.IsAlive() || h.Get() == d; });
    if (!m_coFocusDialog.IsAlive() || m_coFocusDialog.Get() == d) m_coFocusDialog.Reset();
}

void DialogManager::ShowDialog(const std::string& strDialogName) {
    TDialog* d = FindOrReport(strDialogName);
    if (!d) return;
    d->Visible(true);
    DropDead();
    if (!IsOpen(d)) m_vOpenedDialogs.emplace_back(d);
    // Takes the focus even from a modal dialog, unlike ShowDialogAt.
    SetFocusOn(d);
}

void DialogManager::ShowDialogAt(const std::string& strDialogName, const engine::Vector3& vPos) {
    TDialog* d = FindOrReport(strDialogName);
    if (!d) return;
    d->transform()->SetPosition(vPos);
    d->Visible(true);
    DropDead();
    if (!IsOpen(d)) {
        m_vOpenedDialogs.emplace_back(d);
        // Raised only on entry to the open list; a dialog that is already open is moved without an
        // event.
        EventDialogOpened.Invoke(d);
    }
    const TDialog* focus = m_coFocusDialog.Get();
    if (!focus || !focus->IsModal()) SetFocusOn(d);
}

void DialogManager::HideDialog(const std::string& strDialogName) {
    // Nothing leaves the open list here; EvDialogEndHiding does that when the hiding has ended.
    if (TDialog* d = FindOrReport(strDialogName)) d->Visible(false);
}

bool DialogManager::IsDialogVisible(const std::string& strDialogName) const {
    const TDialog* d = FindOrReport(strDialogName);
    return d && d->Visible();
}

bool DialogManager::HasFocus(const std::string& strDialogName) const {
    const TDialog* f = m_coFocusDialog.Get();
    return f && f->name() == strDialogName;
}

int DialogManager::NumOpenedDialogs() const {
    return static_cast<int>(
        std::count_if(m_vOpenedDialogs.begin(), m_vOpenedDialogs.end(), [](const auto& h) { return h.IsAlive(); }));
}

int DialogManager::NumDialogs() const {
    return static_cast<int>(
        std::count_if(m_vDialogs.begin(), m_vDialogs.end(), [](const auto& e) { return e.second.IsAlive(); }));
}

TDialog* DialogManager::FocusedDialog() const { return m_coFocusDialog.Get(); }

TDialog* DialogManager::operator[](const std::string& strDialogName) const { return Find(strDialogName); }

std::vector<TDialog*> DialogManager::OpenedDialogs() const {
    std::vector<TDialog*> out;
    for (const auto& h : m_vOpenedDialogs)
        if (TDialog* d = h.Get()) out.push_back(d);
    return out;
}

void DialogManager::EvDialogEndHiding(const std::string& strDialogName) {
    TDialog* d = Find(strDialogName);
    std::erase_if(m_vOpenedDialogs, [d](const auto& h) { return !h.IsAlive() || h.Get() == d; });
    if (d && m_coFocusDialog.Get() == d) {
        // Cleared before the focus moves on, so SetFocusOn finds no previous dialog and the hidden
        // one gets no EvLostFocus. With A, B, C open and C focused, the end of C's hiding leaves
        // A, B and focuses B.
        m_coFocusDialog.Reset();
        if (!m_vOpenedDialogs.empty()) SetFocusOn(m_vOpenedDialogs.back().Get());
    }
}

void DialogManager::SetFocusOn(TDialog* coDialog) {
    TDialog* previous = m_coFocusDialog.Get();
    if (coDialog && previous == coDialog) return;
    if (!coDialog && !previous) {
        m_coFocusDialog.Reset();
        return;
    }
    // The old dialog hears of its loss while the handle still points to it; the new one hears of
    // its gain after the handle has changed.
    if (previous) previous->EvLostFocus();
    m_coFocusDialog = coDialog;
    if (!coDialog) return;
    coDialog->EvGotFocus();
    DropDead();
    // Keeps the focused dialog last: A, B, C with A newly focused becomes B, C, A. A dialog not
    // yet in the list is added.
    if (m_vOpenedDialogs.empty() || m_vOpenedDialogs.back().Get() != coDialog) {
        std::erase_if(m_vOpenedDialogs, [coDialog](const auto& h) { return h.Get() == coDialog; });
        m_vOpenedDialogs.emplace_back(coDialog);
    }
    if (_SortDialogs && m_vOpenedDialogs.size() > 1) SimpleDialogSortZPlus();
}

void DialogManager::EvKeyBackPressed() {
    TDialog* f = m_coFocusDialog.Get();
    if (f && f->IsActive()) f->EvKeyESCPressed();
}

bool DialogManager::EvMouseButtonDown(int nID, const engine::Vector3& vPos) {
    TDialog* focus = m_coFocusDialog.Get();
    if (focus && focus->IsModal()) {
        focus->EvMouseButtonDown(nID, vPos, CameraOrReport());
        return true;
    }
    const engine::Camera* cam = CameraOrReport();
    if (!cam) return false;
    engine::RaycastHit hit;
    const engine::Ray ray = cam->ScreenPointToRay(GameInput::GetPosition(nID));
    // The shift turns the layer number into a mask: the default 8 gives 256, so colliders on other
    // layers do not block the ray.
    if (!engine::Physics::Raycast(ray, hit, engine::Mathf::Infinity, 1 << _DialogLayer)) return false;
    TDialog* d = hit.collider ? hit.collider->gameObject()->GetComponent<TDialog>() : nullptr;
    // Only the nearest hit is tried; if its dialog is not active, one behind it does not get the
    // touch either.
    if (!d || !d->IsActive()) return false;
    SetFocusOn(d);
    d->EvMouseButtonDown(nID, vPos, cam);
    return true;
}

bool DialogManager::EvMouseButtonUp(int nID, const engine::Vector3& vPos, bool bClicked) {
    TDialog* f = m_coFocusDialog.Get();
    if (!f) return false;
    // The click handler may destroy the dialog; the handle then gives null and the up is skipped.
    // The up goes to this dialog even if the click moved the focus.
    const engine::Handle<TDialog> hold(f);
    if (bClicked) f->EvMouseClick(nID, vPos, _Camera.Get());
    if (TDialog* still = hold.Get()) still->EvMouseButtonUp(nID, vPos, _Camera.Get());
    return true;
}

bool DialogManager::EvMouseButton(int nID, const engine::Vector3& vPos) {
    TDialog* f = m_coFocusDialog.Get();
    if (!f) return false;
    f->EvMouseButton(nID, vPos, _Camera.Get());
    return true;
}

float DialogManager::SortDistance(const engine::Camera& cam, size_t i, size_t n) const {
    // Divides the clip range so that the dialogs lie strictly between the planes. With near 1, far
    // 11 and three dialogs the step is 2 and the distances are 7, 5 and 3, the last in the list
    // being nearest.
    const float step = (cam.farClipPlane - cam.nearClipPlane) / static_cast<float>(n + 2);
    return cam.farClipPlane - step * static_cast<float>(i + 2);
}

void DialogManager::SimpleDialogSortZPlus() {
    const engine::Camera* cam = CameraOrReport();
    if (!cam) return;
    DropDead();
    const engine::Vector3 camPos = cam->transform()->position();
    const engine::Vector3 forward = cam->transform()->forward();
    const size_t n = m_vOpenedDialogs.size();
    for (size_t i = 0; i < n; ++i) {
        engine::Transform* t = m_vOpenedDialogs[i]->transform();
        engine::Vector3 p = t->position();
        // Changes z alone, so the full spacing needs a camera looking straight along the z axis.
        // At camera z -10 with forward.z 1, distances 7, 5 and 3 give z -3, -5 and -7.
        p.z = camPos.z + forward.z * SortDistance(*cam, i, n);
        t->SetPosition(p);
    }
}

void DialogManager::DialogSort() {
    const engine::Camera* cam = CameraOrReport();
    if (!cam) return;
    DropDead();
    const engine::Vector3 forward = cam->transform()->forward();
    const size_t n = m_vOpenedDialogs.size();
    for (size_t i = 0; i < n; ++i) {
        engine::Transform* t = m_vOpenedDialogs[i]->transform();
        engine::Vector3 screen = cam->WorldToScreenPoint(t->position());
        // Drops the old depth, so that the sorted distance alone decides how far along the forward
        // axis the dialog is put.
        screen.z = 0.0f;
        t->SetPosition(cam->ScreenToWorldPoint(screen) + forward * SortDistance(*cam, i, n));
    }
}
