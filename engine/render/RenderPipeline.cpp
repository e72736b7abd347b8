/*
 * Reads pipeline settings from JSON and holds the process-wide choice of active settings and
 * quality level. Both loaders parse their input and hand it to FromDocument(), which applies
 * values through the same setters game code uses. The static RenderPipeline calls share one state
 * object. The active settings and the current level are separate: choosing a level replaces the
 * settings only if that level has its own.
 */
#include "engine/render/RenderPipeline.h"

#include "engine/content/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Textures.h"

namespace engine {
namespace {

struct PipelineState {
    std::shared_ptr<RenderPipelineSettings> defaults = std::make_shared<RenderPipelineSettings>();
    // Members are initialised in the order they are declared, so defaults must stay above active,
    // which starts out sharing the same object.
    std::shared_ptr<RenderPipelineSettings> active = defaults;
    std::vector<QualityLevel> levels;
    std::vector<std::string> names;
    int current = 0;

    PipelineState() { ResetLevels(); }
    // These levels carry no settings, so choosing one of them changes only the index.
    void ResetLevels() {
        levels = {{"Low", nullptr}, {"Medium", nullptr}, {"High", nullptr}};
        names = {"Low", "Medium", "High"};
        current = 2;
    }
};

// Built on the first call, so it is ready even if static initialisation elsewhere asks for it.
PipelineState& State() {
    static PipelineState state;
    return state;
}

// The first bad or unknown key rejects the whole document: the result is null and error holds the
// position and reason. Keys left out keep the class defaults, so an empty object is valid.
std::shared_ptr<RenderPipelineSettings> FromDocument(const JsonValue& doc, const std::string& file, std::string& error) {
    auto fail = [&](const JsonValue& at, const std::string& message) {
        error = FormatPos(file, at.Pos()) + ": " + message;
        // The lambda returns a plain nullptr, which converts to an empty shared_ptr, so one return
        // statement both records the error and leaves.
        return nullptr;
    };
    if (!doc.IsObject()) return fail(doc, "render pipeline settings are an object {\"hdr\", \"renderScale\", \"shadowDistance\", \"msaa\"}");
    auto s = std::make_shared<RenderPipelineSettings>();
    for (const auto& [key, value] : doc.Members()) {
        if (key == "hdr") {
            if (!value.IsBool()) return fail(value, "\"hdr\": expected true or false");
            s->SetHdr(value.AsBool());
        } else if (key == "renderScale") {
            if (!value.IsNumber()) return fail(value, "\"renderScale\": expected a number");
            const double scale = value.AsNumber();
            // The slack is needed because 0.1f widened to double is slightly more than 0.1, so a
            // written 0.1 would otherwise be refused. The setter then clamps exactly.
            if (scale < RenderPipelineSettings::MIN_RENDER_SCALE - 1e-6 || scale > RenderPipelineSettings::MAX_RENDER_SCALE + 1e-6)
                return fail(value, "\"renderScale\" must be from 0.1 to 2");
            s->SetRenderScale(static_cast<float>(scale));
        } else if (key == "shadowDistance") {
            if (!value.IsNumber() || value.AsNumber() < 0.0) return fail(value, "\"shadowDistance\": expected a distance of 0 or more");
            s->SetShadowDistance(static_cast<float>(value.AsNumber()));
        } else if (key == "msaa") {
            // A fraction or a non-number becomes -1 and fails the check below. 0 passes, and
            // SetMsaa() stores it as 1.
            const int64_t n = value.IsInteger() ? value.AsInt() : -1;
            if (n != 0 && n != 1 && n != 2 && n != 4 && n != 8) return fail(value, "\"msaa\": expected 1 (off), 2, 4 or 8 samples");
            s->SetMsaa(static_cast<int>(n));
        } else {
            return fail(value, "unknown render pipeline setting \"" + key + "\" (expected hdr, renderScale, shadowDistance, msaa)");
        }
    }
    return s;
}

}  // namespace

std::shared_ptr<RenderPipelineSettings> RenderPipelineSettings::LoadAsset(const std::filesystem::path& file, const std::string& contentPath,
                                                                          std::string& error) {
    JsonValue doc;
    if (!ParseJsonFileFor(file, contentPath, doc, error)) return nullptr;
    return FromDocument(doc, contentPath, error);
}

std::shared_ptr<RenderPipelineSettings> RenderPipelineSettings::FromText(std::string_view json, const std::string& name, std::string& error) {
    JsonValue doc;
    if (!ParseJsonFor(json, name, doc, error)) return nullptr;
    return FromDocument(doc, name, error);
}

// Like the other setters, it returns early when the stored value would not change, so Version()
// moves only on a real change.
void RenderPipelineSettings::SetHdr(bool hdr) {
    if (hdr == _hdr) return;
    _hdr = hdr;
    ++_version;
}

void RenderPipelineSettings::SetRenderScale(float scale) {
    // The test is negated because every comparison with NaN is false; a plain less-than would let
    // NaN through.
    if (!(scale >= MIN_RENDER_SCALE)) scale = MIN_RENDER_SCALE;  // NaN too
    if (scale > MAX_RENDER_SCALE) scale = MAX_RENDER_SCALE;
    if (scale == _renderScale) return;
    _renderScale = scale;
    ++_version;
}

void RenderPipelineSettings::SetShadowDistance(float distance) {
    // Negated for NaN as well, which becomes 0.
    if (!(distance >= 0.0f)) distance = 0.0f;
    if (distance == _shadowDistance) return;
    _shadowDistance = distance;
    ++_version;
}

void RenderPipelineSettings::SetMsaa(int samples) {
    // Rounds down: 3 gives 2, 6 gives 4, 100 gives 8, and 0 or less gives 1.
    const int msaa = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 1;
    if (msaa == _msaa) return;
    _msaa = msaa;
    ++_version;
}

// Leaves the current quality level as it is, even if that level names other settings.
void RenderPipeline::SetActive(std::shared_ptr<RenderPipelineSettings> settings) {
    PipelineState& s = State();
    s.active = settings ? std::move(settings) : s.defaults;
}

// The reference is to the shared slot itself, so it shows a different object after a switch. Copy
// the pointer to hold on to one set of settings.
const std::shared_ptr<RenderPipelineSettings>& RenderPipeline::Active() { return State().active; }

// Rebuilds the names in step with the levels. The active settings stay, even when the current
// index has to move: with level 2 current, a list of two makes it 1.
void RenderPipeline::SetQualityLevels(std::vector<QualityLevel> levels) {
    PipelineState& s = State();
    if (levels.empty()) levels.push_back({"Default", nullptr});
    s.levels = std::move(levels);
    s.names.clear();
    for (const QualityLevel& l : s.levels) s.names.push_back(l.name);
    if (s.current >= static_cast<int>(s.levels.size())) s.current = static_cast<int>(s.levels.size()) - 1;
}

const std::vector<QualityLevel>& RenderPipeline::QualityLevels() { return State().levels; }
const std::vector<std::string>& RenderPipeline::QualityLevelNames() { return State().names; }
int RenderPipeline::CurrentQualityLevel() { return State().current; }

void RenderPipeline::SetQualityLevel(int index) {
    PipelineState& s = State();
    if (index < 0 || index >= static_cast<int>(s.levels.size())) {
        Log::Warning("quality level " + std::to_string(index) + " does not exist (0 to " + std::to_string(s.levels.size() - 1) + ")",
                     "RenderPipeline");
        return;
    }
    s.current = index;
    // Moving from a level with settings to one without keeps the earlier level's settings in use.
    if (s.levels[static_cast<size_t>(index)].pipeline) s.active = s.levels[static_cast<size_t>(index)].pipeline;
}

void RenderPipeline::Reset() {
    PipelineState& s = State();
    // Makes a new object instead of reusing the old one, whose values callers may have changed
    // through Active(). Anyone still holding the old pointer keeps that object alive.
    s.defaults = std::make_shared<RenderPipelineSettings>();
    s.active = s.defaults;
    s.ResetLevels();
    Textures::SetGlobalMipmapLimit(0);
}

}  // namespace engine
