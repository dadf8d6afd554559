#pragma once
// VirtualThinking: an engine worker that runs on the fake desktop's virtual clock. The engine's
// spawn hook hands it the thinking job; the job runs on the desktop's thread once `delayMs` of
// virtual time have passed, so a thinking run takes 250 ms as on the real machine, the 20-ms
// result polls are exercised, and a seed gives the same run everywhere.

#include <cstdint>
#include <functional>
#include <thread>
#include <utility>

#include "platform/fake/desktop.h"

namespace kivro::play {

class VirtualThinking : private fake::WindowHandler {
  public:
    explicit VirtualThinking(fake::Desktop& desktop, uint32_t delayMs = 250)
        : desktop_(desktop), delayMs_(delayMs) {
        // An invisible window only for the timer: no search ever takes it for a browser.
        window_ = desktop_.createWindow(
            {"KivroVirtualWorker", "", 0, Rect{0, 0, 1, 1}, rgb(0, 0, 0)}, this);
    }
    ~VirtualThinking() override { desktop_.destroyWindow(window_); }
    VirtualThinking(const VirtualThinking&) = delete;
    VirtualThinking& operator=(const VirtualThinking&) = delete;

    // The hook for EngineOptions::spawn. The thread it returns is empty: nothing to join.
    std::function<std::thread(std::function<void()>)> spawn() {
        return [this](std::function<void()> job) {
            job_ = std::move(job);
            ++runs_;
            desktop_.setTimer(window_, kTimerId, delayMs_);
            return std::thread();
        };
    }
    bool pending() const { return static_cast<bool>(job_); }
    int runs() const { return runs_; }

  private:
    static constexpr uintptr_t kTimerId = 1;
    void timer(WindowHandle, uintptr_t) override {
        desktop_.killTimer(window_, kTimerId);
        auto job = std::exchange(job_, nullptr);
        if (job) job();
    }

    fake::Desktop& desktop_;
    uint32_t delayMs_;
    WindowHandle window_{};
    std::function<void()> job_;
    int runs_ = 0;
};

}  // namespace kivro::play
