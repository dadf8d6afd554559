#pragma once
// The game's 26 screen elements. Position i of the screen-state text says whether element i is
// showing, element rectangle i is where it is clicked, and move code i clicks it: the values are
// fixed by all three. The engine, the screen reader, the move performer, the simulator and the
// tools all name the elements from this one table.

#include <cstddef>

namespace kivro {

enum class Element : int {
    SmallBar = 0,         // small grey bevelled bar on the play screen
    Play = 1,             // PLAY
    NextOnResults = 2,    // never set: where NEXT is on the results screen
    Continue = 3,         // CONTINUE on an overlay (its rectangle is re-centred)
    LobbyBar = 4,         // the lobby's long light-blue bar (the performer waits after it)
    Unused5 = 5,          // never set
    TitleBar = 6,         // the title screen's yellow bar
    LobbyPanelBar = 7,    // the lobby panel's vertical blue bar
    ContinueGame = 8,     // CONTINUE GAME / BACK TO GAME on an overlay (re-centred)
    Unused9 = 9,          // never set
    Ok = 10,              // OK
    Unused11 = 11,        // never set
    OkSecondPlace = 12,   // OK in its second place
    Unused13 = 13,        // never set
    Next = 14,            // NEXT: the end of a game
    DiscardBar = 15,      // the discard bar, clicked to decline a card
    Unused16 = 16,        // never set; fixed rectangle
    Star = 17,            // the lobby's gold star (decides Next on the lobby)
    EmptyBoardMark = 18,  // with four empty columns: a new game
    Unused19 = 19,        // never set
    CardPlaceable = 20,   // the card in hand may be placed
    NewGameA = 21,        // with NewGameB: a new game
    NewGameB = 22,
    Unused23 = 23,    // never set; fixed rectangle
    BonusBoard = 24,  // the bonus-round board is showing
    DropCard = 25,    // never set; fixed rectangle: its move code drops the hand card
};

inline constexpr int kElementCount = 26;
// The last element the engine answers with a click on itself (0..14).
inline constexpr Element kLastClickable = Element::Next;

constexpr int index(Element e) {
    return static_cast<int>(e);
}
constexpr size_t slot(Element e) {
    return static_cast<size_t>(e);
}

}  // namespace kivro
