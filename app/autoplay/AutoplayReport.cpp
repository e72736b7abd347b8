/*
 * Gathers the milestones, counters and outcome of a run and turns them into text. SetClock has to
 * run before a line is added, because the stamp shows whatever frame and seconds were set last.
 * The first GiveUp or Finish settles the outcome, and later calls of either return without effect.
 * PrintSummary belongs at the end, since it turns a run that has no outcome yet into a failure.
 */
#include "app/autoplay/AutoplayReport.h"

namespace autoplay {

AutoplayReport::AutoplayReport(std::FILE* out, std::FILE* err) : _out(out), _err(err), _wallStart(std::chrono::steady_clock::now()) {}

std::string AutoplayReport::Stamp() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "[%7.2f s, frame %ld]", _seconds, _frame);
    return buffer;
}

void AutoplayReport::Milestone(const std::string& text) {
    _milestones.push_back(text);
    if (_out) {
        std::fprintf(_out, "autoplay: %s %s\n", Stamp().c_str(), text.c_str());
        // Flushed line by line, so progress shows at once through a pipe too.
        std::fflush(_out);
    }
}

const std::string& AutoplayReport::LastMilestone() const {
    // Static, so the returned reference outlives the call when there is no milestone yet.
    static const std::string none = "none";
    return _milestones.empty() ? none : _milestones.back();
}

void AutoplayReport::GiveUp(const std::string& stage, const std::string& reason) {
    if (_done) return;
    _done = true;
    _success = false;
    _reason = "gave up in " + stage + ": " + reason + " (last milestone: " + LastMilestone() + ")";
}

void AutoplayReport::Finish(const std::string& text) {
    if (_done) return;
    // Comes after the check of _done, so a Finish that follows a GiveUp adds no milestone.
    Milestone(text);
    _done = true;
    _success = true;
}

std::string AutoplayReport::Summary() const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%ld frames, %.1f s of game time, %.1f s of wall time, %d death%s, %.0f health lost, %d shot%s fired, %d hit",
                  _frame, _seconds, wall, _deaths, _deaths == 1 ? "" : "s", static_cast<double>(_healthLost), _shots, _shots == 1 ? "" : "s", _hits);
    return buffer;
}

void AutoplayReport::PrintSummary() {
    if (!_done) GiveUp("the game", "the run ended before the bot was done (the window was closed or the game quit)");
    if (_out) {
        std::fprintf(_out, "autoplay: %s\n", Summary().c_str());
        if (_success) std::fprintf(_out, "autoplay: passed\n");
        std::fflush(_out);
    }
    if (!_success && _err) std::fprintf(_err, "autoplay: %s\n", _reason.c_str());
}

}  // namespace autoplay
