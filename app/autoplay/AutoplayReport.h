#pragma once
// What the bot tells whoever watches it: one line per milestone as it happens (a scene entered,
// the quest accepted, a robot cured with the count, the player's death, a level won), and at
// the end a summary (frames, game time, wall time, deaths, health lost, shots fired and hit) with the
// outcome: finished, or the stage it gave up in, the last milestone and why.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace autoplay {

class AutoplayReport {
public:
    // Lines go to `out` (milestones, summary) and `err` (the reason for giving up); null keeps
    // them (tests read Milestones()).
    explicit AutoplayReport(std::FILE* out = stdout, std::FILE* err = stderr);

    // Stamps the lines: the frame count and the game's unscaled clock.
    void SetClock(long frame, double seconds) {
        _frame = frame;
        _seconds = seconds;
    }

    void Milestone(const std::string& text);
    // Stops the run as a failure; only the first reason counts.
    void GiveUp(const std::string& stage, const std::string& reason);
    // Stops the run as a success.
    void Finish(const std::string& text);

    bool Done() const { return _done; }
    bool Succeeded() const { return _done && _success; }
    int ExitCode() const { return Succeeded() ? 0 : 1; }
    const std::vector<std::string>& Milestones() const { return _milestones; }
    const std::string& LastMilestone() const;
    const std::string& Reason() const { return _reason; }

    void CountDeath() { ++_deaths; }
    void CountShot(bool hit) {
        ++_shots;
        if (hit) ++_hits;
    }
    // Health the player lost to anything (shots, hazards, falls), as its health bar shows it.
    void CountHealthLost(float amount) { _healthLost += amount; }
    float HealthLost() const { return _healthLost; }
    int Deaths() const { return _deaths; }
    int Shots() const { return _shots; }
    int Hits() const { return _hits; }

    // The closing lines; a run that ended without an outcome (the window closed) is a failure.
    void PrintSummary();
    std::string Summary() const;

private:
    std::string Stamp() const;

    std::FILE* _out;
    std::FILE* _err;
    std::chrono::steady_clock::time_point _wallStart;
    long _frame = 0;
    double _seconds = 0.0;
    std::vector<std::string> _milestones;
    bool _done = false;
    bool _success = false;
    std::string _reason;
    int _deaths = 0, _shots = 0, _hits = 0;
    float _healthLost = 0.0f;
};

}  // namespace autoplay
