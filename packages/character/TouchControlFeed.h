#pragma once
// Where the on-screen touch controls write: the input maps' touch controller. Before the maps
// have loaded there is no such controller and the writes go nowhere.
namespace inputmap {
class CustomController;
}

namespace character {

class TouchControlFeed {
public:
    static inputmap::CustomController* Controller();
    static void SetAxis(int id, float value);
    static void SetButton(int id, bool value);
};

}  // namespace character
