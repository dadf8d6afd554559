#pragma once
// The event log of turbo21-sim: one line per simulator event, written and flushed as it
// happens, so that another program (a test) can follow the game while it runs. A line:
//
//   t=2600 kind=CardPlaced stage=Playing target=- point=-1,-1 element=-1 index=2 count=0 card=KH
//
// t: the simulator's time in ms; kind, stage, target: the names below; point: the page point of
// a click; element, index, count: as the simulator logged them (-1 / 0 when not set); card: rank
// and suit letters, ".." when none. GameEnded lines add
// "figures=<21s>/<five-card clears>/<busts>/<discards>/<cards placed>".

#include <cstdio>
#include <string>

#include "sim/simulator.h"

namespace kivro::sim {

const char* eventKindName(SimEventKind kind);
const char* stageName(Stage stage);
const char* clickTargetName(ClickTarget target);  // "-" for ClickTarget::None

// One line, without its line break.
std::string formatEvent(const SimEvent& event);

class EventLogFile {
  public:
    EventLogFile() = default;
    ~EventLogFile();
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

    // Creates (or empties) the file; false when it cannot be opened for writing.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    // Appends the event's line and flushes it; nothing when no file is open.
    void write(const SimEvent& event);
    void close();

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace kivro::sim
