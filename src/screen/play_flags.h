#pragma once
// The play-loop flags the move performer reads before every code. The application owns the one
// instance and keeps it current; the screen reader only reads it.

#include <functional>

namespace kivro {

struct PlayFlags {
    bool autoPlayOn = false;      // auto-play runs (Play Hint sets it too)
    bool playOneHint = false;     // Play Hint: one move list, NEXT allowed
    bool alwaysPlayAgain = true;  // NEXT may be clicked to start the next game
    int playSpeed = 3;            // the pause between codes is playSpeed x kPlaySpeedStepMs
    // Called before every code, ahead of the flags: the application's last chance to stop
    // auto-play (it clears autoPlayOn when the user has asked for an instant stop).
    std::function<void()> beforeEachCode;
    // Called after every code that was clicked, with the code: what the application watches
    // for clicks that change nothing.
    std::function<void(int code)> afterEachClick;
};

}  // namespace kivro
