#pragma once
// The ordered list of playable levels, a data asset ("data/GameSetup.json"):
//   {"_gameLevels": [{"levelName": "Foundry", "levelBuildIndex": 6}, ...]}
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"

namespace game {

struct LevelDefinition {
    std::string levelName;
    int levelBuildIndex = 0;
};

class GameSetup : public engine::Asset {
public:
    static std::shared_ptr<GameSetup> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);

    const std::vector<LevelDefinition>& GameLevels() const { return _gameLevels; }

private:
    std::vector<LevelDefinition> _gameLevels;
};

}  // namespace game
