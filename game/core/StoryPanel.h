#pragma once
// The story text that opens a new game in the headquarters (panel StoryPanel, the first panel the
// panels manager shows in "HQ"). The text waits, fades in, stays and fades out on the scaled
// frame time (the phases of FadePhases.h); then the HUD takes over. With the defaults the text
// starts to show at 0.5 s, is fully visible at about 2.5 s, starts to go at about 6.5 s and the
// HUD shows at about 8.5 s.
//
// Ambient and effects sound are silent while the story runs, so the words and the music carry
// the moment. Before its first frame the panel remembers both levels from the player's current
// settings (OptionsMenuPanel::CurrentGameSettings) and sets them to 0; the end of the story, or
// SkipSplash (the skip button), sets them back and shows the HUD.
//
// The levels also come back whenever the panel goes away before its end: another panel shown
// over it, a scene change (a debug jump, a load of the main menu). The sound manager lives for
// the whole run, and without this the rest of the game would stay silent. Shown again before
// its end, the story silences them again and goes on where it was.
#include "engine/core/EngineObject.h"
#include "game/ui/panels/Panel.h"

namespace engine {
template <class T>
class TypeBuilder;
class CanvasGroup;
}  // namespace engine

namespace game {

class StoryPanel : public Panel {
public:
    enum class Phase { StartWait, FadeIn, Wait, FadeOut };

    static void Reflect(engine::TypeBuilder<StoryPanel>& t);

    // Ends the story now: the levels back, then the HUD.
    void SkipSplash();

    Phase CurrentPhase() const { return _phase; }
    // The text's alpha as the phases set it (also without a group to show it on).
    float Alpha() const { return _alpha; }
    bool Ended() const { return _ended; }

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    void SetAlpha(float alpha);
    void SilenceAmbientAndEffects();
    void RestoreAmbientAndEffects();

    float _startWaitTime = 0.5f;
    float _fadeTime = 2.0f;
    float _splashScreenTime = 4.0f;
    engine::Ref<engine::CanvasGroup> _textCg;
    Phase _phase = Phase::StartWait;
    float waitTimer = 0.0f;
    float _prevAmbientVol = 1.0f;
    float _prevSfxVol = 1.0f;

    float _alpha = 0.0f;
    bool _started = false;   // the first-frame step has run
    bool _silenced = false;  // the levels are at 0 and ours to give back
    bool _ended = false;
};

void RegisterStoryPanelEnums();

}  // namespace game
