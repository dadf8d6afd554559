#pragma once
// Faults on a schedule: the desktop's and the user's troubles, injected into a PlayWorld while
// the assistant plays, and what became of each.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "play_world.h"

namespace kivro::play {

struct FaultOutcome {
    std::string name;
    uint32_t at = 0;                 // virtual ms since the run began
    bool stopped = false;            // auto-play went off during the fault
    int32_t stoppedAfterMs = -1;     // after the fault began
    bool userRestarted = false;      // the user pressed AutoPlay after the fault
    int32_t resumedAfterMs = -1;     // first click of the assistant after the fault ended
    int32_t frontAgainAfterMs = -1;  // covered: the game in front again, after the fault began
    long wrongClicks = 0;            // during the fault and the 30 s after it
    long misreads = 0;
    std::string status;  // the status pane while the fault lasted
};

class FaultInjector {
  public:
    // Faults begin `firstMs` after the start and then every `everyMs` (once the previous one
    // has been watched to its end), in the order of the list from `firstFault` on.
    FaultInjector(PlayWorld& world, int firstFault = 0, uint32_t firstMs = 20'000,
                  uint32_t everyMs = 45'000);
    // Called every 100 ms of virtual time.
    void tick();
    const std::vector<FaultOutcome>& outcomes() const { return outcomes_; }
    static const std::vector<std::string>& names();

  private:
    void begin(int which);
    void end();
    void watch();

    PlayWorld& world_;
    int first_ = 0;
    uint32_t start_;
    uint32_t firstMs_;
    uint32_t everyMs_;
    int next_ = 0;
    // The fault under way.
    int active_ = -1;
    uint32_t beganAt_ = 0;
    uint32_t endAt_ = 0;
    uint32_t endedAt_ = 0;
    bool ended_ = true;
    uint32_t watchUntil_ = 0;
    long clicksAtEnd_ = 0;
    long wrongAtBegin_ = 0;
    long misreadsAtBegin_ = 0;
    uint32_t userActionAt_ = 0;
    WindowHandle cover_{};
    Rect shrunkFrom_;
    int savedSpeed_ = 0;
    uint32_t jitter_ = 12345;
    std::vector<FaultOutcome> outcomes_;
};

}  // namespace kivro::play
