#pragma once
// The main window answers another program's questions: the registered message named below, sent
// with an item (a status pane 0..5 or one of the items here), is answered with a global atom of
// '=' and the text. The demo and the end-to-end tests read kivro's figures this way; a program
// finds the main window by its title.

#include "resources/resource_ids.h"

namespace kivro {

inline constexpr char kMainWindowTitle[] = KIVRO_MAIN_WINDOW_TITLE;
inline constexpr char kQueryMessageName[] = "21Kivro.Query";
inline constexpr int kQueryAverage21s = 16;
inline constexpr int kQueryBest21s = 17;
inline constexpr int kQueryAutoPlayOn = 18;

}  // namespace kivro
