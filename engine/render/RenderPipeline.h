#pragma once
// Render pipeline settings (an asset per quality setup), the active one, and quality levels.
//
// Content JSON, every key optional:
//   {"hdr": true, "renderScale": 1.0, "shadowDistance": 50, "msaa": 4}
// renderScale is the fraction of the screen resolution drawn at (0.1..2); msaa is the sample
// count (1 = off, 2, 4 or 8).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"

namespace engine {

class RenderPipelineSettings : public Asset {
public:
    static constexpr float MIN_RENDER_SCALE = 0.1f;
    static constexpr float MAX_RENDER_SCALE = 2.0f;

    static std::shared_ptr<RenderPipelineSettings> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
    static std::shared_ptr<RenderPipelineSettings> FromText(std::string_view json, const std::string& name, std::string& error);

    bool Hdr() const { return _hdr; }
    void SetHdr(bool hdr);
    float RenderScale() const { return _renderScale; }
    // Clamped to MIN_RENDER_SCALE..MAX_RENDER_SCALE.
    void SetRenderScale(float scale);
    float ShadowDistance() const { return _shadowDistance; }
    void SetShadowDistance(float distance);  // negative taken as 0
    int Msaa() const { return _msaa; }
    // Rounded down to 1, 2, 4 or 8.
    void SetMsaa(int samples);

    // Bumped on every change.
    uint64_t Version() const { return _version; }

private:
    bool _hdr = false;
    float _renderScale = 1.0f;
    float _shadowDistance = 50.0f;
    int _msaa = 1;
    uint64_t _version = 1;
};

struct QualityLevel {
    std::string name;
    // Made active when the level is chosen; none keeps the active pipeline.
    std::shared_ptr<RenderPipelineSettings> pipeline;
};

class RenderPipeline {
public:
    // nullptr goes back to the built-in defaults.
    static void SetActive(std::shared_ptr<RenderPipelineSettings> settings);
    // Never null.
    static const std::shared_ptr<RenderPipelineSettings>& Active();

    // Levels from lowest to highest; the current level is kept when still in range, else the
    // highest. An empty list leaves one level, "Default".
    static void SetQualityLevels(std::vector<QualityLevel> levels);
    static const std::vector<QualityLevel>& QualityLevels();
    static const std::vector<std::string>& QualityLevelNames();
    static int CurrentQualityLevel();
    // Out of range: a warning, nothing changes.
    static void SetQualityLevel(int index);

    // Default pipeline, the levels Low, Medium, High (High current) and no texture limit.
    static void Reset();
};

}  // namespace engine
