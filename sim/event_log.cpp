/*
 * Turns simulator events into lines of text and appends them to a file. The three name functions
 * supply the words, formatEvent joins them with the numbers in a fixed order, and
 * EventLogFile::write adds the line break and pushes the line out at once. A file has to be opened
 * first; until then, and after close, write drops its events.
 */
#include "sim/event_log.h"

namespace kivro::sim {

// The switch has no default, so compilers can warn when a new kind is missing here. A value
// outside the enumeration falls through to "Unknown".
const char* eventKindName(SimEventKind kind) {
    switch (kind) {
        case SimEventKind::StageShown:
            return "StageShown";
        case SimEventKind::Click:
            return "Click";
        case SimEventKind::CardPlaced:
            return "CardPlaced";
        case SimEventKind::TwentyOne:
            return "TwentyOne";
        case SimEventKind::FiveCardClear:
            return "FiveCardClear";
        case SimEventKind::Bust:
            return "Bust";
        case SimEventKind::Discard:
            return "Discard";
        case SimEventKind::GameStarted:
            return "GameStarted";
        case SimEventKind::GameEnded:
            return "GameEnded";
        case SimEventKind::BonusStarted:
            return "BonusStarted";
        case SimEventKind::BonusCollected:
            return "BonusCollected";
        case SimEventKind::BonusMissed:
            return "BonusMissed";
        case SimEventKind::BonusEnded:
            return "BonusEnded";
        case SimEventKind::TipShown:
            return "TipShown";
        case SimEventKind::MessageShown:
            return "MessageShown";
        case SimEventKind::ZoomChanged:
            return "ZoomChanged";
    }
    return "Unknown";
}

const char* stageName(Stage stage) {
    switch (stage) {
        case Stage::PageLoading:
            return "PageLoading";
        case Stage::Intermission:
            return "Intermission";
        case Stage::Title:
            return "Title";
        case Stage::Lobby:
            return "Lobby";
        case Stage::LobbyLoading:
            return "LobbyLoading";
        case Stage::LobbyReturn:
            return "LobbyReturn";
        case Stage::PlayIdle:
            return "PlayIdle";
        case Stage::Playing:
            return "Playing";
        case Stage::Bonus:
            return "Bonus";
        case Stage::Results:
            return "Results";
        case Stage::Transition:
            return "Transition";
        case Stage::ReturnOverlay:
            return "ReturnOverlay";
    }
    return "Unknown";
}

const char* clickTargetName(ClickTarget target) {
    switch (target) {
        case ClickTarget::None:
            return "-";
        case ClickTarget::Nothing:
            return "Nothing";
        case ClickTarget::Element:
            return "Element";
        case ClickTarget::Column:
            return "Column";
        case ClickTarget::BonusRow:
            return "BonusRow";
        case ClickTarget::Ignored:
            return "Ignored";
    }
    return "Unknown";
}

std::string formatEvent(const SimEvent& e) {
    std::string line;
    line += "t=" + std::to_string(e.timeMs);
    line += " kind=";
    line += eventKindName(e.kind);
    line += " stage=";
    line += stageName(e.stage);
    line += " target=";
    line += clickTargetName(e.target);
    line += " point=" + std::to_string(e.point.x) + "," + std::to_string(e.point.y);
    line += " element=" + std::to_string(e.element);
    line += " index=" + std::to_string(e.index);
    line += " count=" + std::to_string(e.count);
    line += " card=";
    // Rank and suit are appended as characters, not as numbers, so a king of hearts reads KH.
    line += e.which.rank;
    line += e.which.suit;
    // The other kinds leave this field out, so a reader of the log cannot count on it. Twelve 21s,
    // one five-card clear, three busts, two discards and 50 cards placed give figures=12/1/3/2/50.
    if (e.kind == SimEventKind::GameEnded) {
        const GameFigures& f = e.figures;
        line += " figures=" + std::to_string(f.twentyOnes) + "/" +
                std::to_string(f.fiveCardClears) + "/" + std::to_string(f.busts) + "/" +
                std::to_string(f.discards) + "/" + std::to_string(f.cardsPlaced);
    }
    return line;
}

EventLogFile::~EventLogFile() {
    close();
}

// A file still open is closed first, so opening twice does not leak the first handle. Binary mode
// keeps the line break a single byte on Windows too.
bool EventLogFile::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

void EventLogFile::write(const SimEvent& event) {
    if (!file_) return;
    // The break is joined to the line so that both go out in one fwrite.
    const std::string line = formatEvent(event) + "\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

// Clearing the pointer lets close be called again, as the destructor does after an explicit close.
void EventLogFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace kivro::sim
