/*
 * Keeps one listener list per event in a shared map and raises that list when the event is
 * triggered.
 */
#include "game/core/EventManager.h"

namespace game {

std::map<Events, engine::Callbacks<>>& EventManager::EventDictionary() {
    static std::map<Events, engine::Callbacks<>> dictionary;
    return dictionary;
}

void EventManager::StartListening(Events eventName, const Listener& listener) { EventDictionary()[eventName].AddListener(listener); }

void EventManager::StopListening(Events eventName, const Listener& listener) {
    auto& dictionary = EventDictionary();
    // Uses find because indexing would add an empty list for an event that has never been listened
    // to.
    auto it = dictionary.find(eventName);
    if (it != dictionary.end()) it->second.RemoveListener(listener);
}

void EventManager::Trigger(Events eventName) {
    auto& dictionary = EventDictionary();
    auto it = dictionary.find(eventName);
    if (it != dictionary.end()) it->second.Raise();
}

}  // namespace game
