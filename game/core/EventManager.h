#pragma once
// Game-wide signals without arguments between behaviours that do not know each other.
#include <map>

#include "engine/core/Callbacks.h"

namespace game {

enum class Events { PauseGame, UnPauseGame, QuestUpdated, HqQuestAccepted };

class EventManager {
public:
    using Listener = engine::Callback<>;

    EventManager() = delete;

    static void StartListening(Events eventName, const Listener& listener);
    template <class T>
    static void StartListening(Events eventName, T* target, void (T::*method)()) {
        StartListening(eventName, Listener::Make(target, method));
    }
    static void StopListening(Events eventName, const Listener& listener);
    template <class T>
    static void StopListening(Events eventName, T* target, void (T::*method)()) {
        StopListening(eventName, Listener::Make(target, method));
    }
    static void Trigger(Events eventName);

    // Created on first use and kept for the whole run; an event keeps its list once heard.
    static std::map<Events, engine::Callbacks<>>& EventDictionary();
};

}  // namespace game
