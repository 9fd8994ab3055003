/*
 * Delivers named method calls to groups of objects. Listen fills a list of handles per type, and
 * Send walks that list and calls SendMessage on each live object. Handles don't keep listeners
 * alive, so a destroyed one stays listed as null until a Send of its type removes it.
 */
#include "foundation/Message.h"

#include <algorithm>

#include "engine/core/GameObject.h"

void Message::Awake() {
    Message* current = instance.Get();
    if (current && current != this && instance.IsAlive()) {
        // The losing bus leaves instance alone, so users of the static handle keep reaching the
        // first one.
        SetEnabled(false);
        return;
    }
    instance = this;
}

void Message::Listen(const std::string& listenerType, engine::GameObject* go) {
    if (!go) return;
    std::vector<engine::Handle<engine::GameObject>>& list = listeners[listenerType];
    for (const auto& h : list)
        if (h.Get() == go) return;
    list.emplace_back(go);
}

void Message::StopListen(const std::string& listenerType, const engine::Component* component) {
    if (component) RemoveListener(listenerType, component->gameObject());
}

void Message::RemoveListener(const std::string& listenerType, const engine::GameObject* objectListner) {
    const auto it = listeners.find(listenerType);
    // The null check matters because destroyed listeners also read null and would otherwise match.
    if (it == listeners.end() || !objectListner) return;
    std::erase_if(it->second, [&](const engine::Handle<engine::GameObject>& h) { return h.Get() == objectListner; });
}

void Message::Send(const std::string& listenerType, std::string_view methodName, engine::MessageArg value) {
    const auto it = listeners.find(listenerType);
    if (it == listeners.end()) return;
    // This reference survives receivers that listen under new types, because map entries don't
    // move and no method erases one.
    std::vector<engine::Handle<engine::GameObject>>& list = it->second;
    // Walking backwards lets a dead entry be erased without shifting the ones still to visit. The
    // size is checked again on each pass: if the receiver at index 2 empties the list, indexes 1
    // and 0 are skipped.
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue; // a receiver removed listeners
        engine::GameObject* go = list[i].Get();
        if (!go) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        go->SendMessage(methodName, value);
    }
}

std::vector<engine::GameObject*> Message::Listeners(const std::string& listenerType) const {
    std::vector<engine::GameObject*> out;
    const auto it = listeners.find(listenerType);
    if (it != listeners.end())
        for (const auto& h : it->second) out.push_back(h.Get());
    return out;
}
