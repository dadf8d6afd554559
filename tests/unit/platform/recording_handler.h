/*
 * Stands in for a window's owner on the fake desktop: the mouse, key, timer and hot key callbacks
 * each build a Received and hand it to record, which stores it and then calls onReceive. Painting
 * leaves no record. The tick is read from the desktop at delivery, so a test can check times as
 * well as order.
 */
#pragma once
// A window owner for tests: paints the window in one colour and records what it receives.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/fake/desktop.h"

namespace kivro::test {

// One flat record serves the four kinds, so check kind before the other fields: a Key record also
// has a message value, but it is only the default passed in.
struct Received {
    enum class Kind { Mouse, Key, Timer, HotKey } kind;
    MouseMessage message = MouseMessage::Move;
    Point point;
    uint16_t virtualKey = 0;
    bool up = false;
    uintptr_t timerId = 0;
    uint32_t tick = 0;
};

class RecordingHandler : public fake::WindowHandler {
  public:
    explicit RecordingHandler(const fake::Desktop& desktop, ColorRef color = rgb(255, 255, 255))
        : desktop_(desktop), color_(color) {}

    std::vector<Received> received;
    // Runs on every message, after it is recorded (to act inside a handler).
    std::function<void(const Received&)> onReceive;

    // Mouse messages other than moves.
    std::vector<Received> clicks() const {
        std::vector<Received> out;
        for (const Received& r : received)
            if (r.kind == Received::Kind::Mouse && r.message != MouseMessage::Move)
                out.push_back(r);
        return out;
    }

    void paint(WindowHandle, Bitmap& image) override { image.fill(color_); }
    void mouse(WindowHandle, MouseMessage message, Point point) override {
        record(Received{Received::Kind::Mouse, message, point, 0, false, 0, desktop_.tickCount()});
    }
    void key(WindowHandle, uint16_t virtualKey, bool up) override {
        record(Received{Received::Kind::Key, {}, {}, virtualKey, up, 0, desktop_.tickCount()});
    }
    void timer(WindowHandle, uintptr_t id) override {
        record(Received{Received::Kind::Timer, {}, {}, 0, false, id, desktop_.tickCount()});
    }
    // The id goes into timerId, so compare that field with the hot key's id; a negative id would
    // wrap to a large unsigned value.
    void hotKey(WindowHandle, int id) override {
        record(Received{Received::Kind::HotKey,
                        {},
                        {},
                        0,
                        false,
                        static_cast<uintptr_t>(id),
                        desktop_.tickCount()});
    }

  private:
    // The record is stored first, so onReceive already finds it at the end of received.
    void record(const Received& r) {
        received.push_back(r);
        if (onReceive) onReceive(r);
    }
    // Held by reference and read on each recorded message, so the desktop must outlive the
    // deliveries.
    const fake::Desktop& desktop_;
    ColorRef color_;
};

}  // namespace kivro::test
