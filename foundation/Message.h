#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MessageArg.h"

namespace engine {
class GameObject;
}

// A message bus by listener type: objects listen under a type text and a send calls a method by
// name on every live listener of that type (no receiver required). One bus is active: a bus that
// wakes while another lives switches itself off.
class Message : public engine::Component {
public:
    // The active bus; reads null once it is gone.
    static inline engine::Handle<Message> instance;

    void Awake() override;

    // Adds the object to the type's list (made on first use); an object already listed is not
    // added again.
    void Listen(const std::string& listenerType, engine::GameObject* go);
    // Removes the component's object from the type's list.
    void StopListen(const std::string& listenerType, const engine::Component* component);
    // Removes the object from the type's list.
    void RemoveListener(const std::string& listenerType, const engine::GameObject* objectListner);
    // Sends the method with the value to each live listener of the type, from the last listed to
    // the first; destroyed listeners are dropped from the list on the way.
    void Send(const std::string& listenerType, std::string_view methodName, engine::MessageArg value = {});

    // The listeners of a type, in the order they were added (a destroyed one reads null).
    std::vector<engine::GameObject*> Listeners(const std::string& listenerType) const;

private:
    std::map<std::string, std::vector<engine::Handle<engine::GameObject>>, std::less<>> listeners;
};
