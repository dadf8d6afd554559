#pragma once
// The game's templates by name. The values are the resource ids the templates are stored under
// (templates/<id>.bmp natively, bitmap resources in the exe), so they never change; code names
// a template only through this table. "Lit" is the look with the mouse over the button.

namespace kivro {

enum class TemplateId : int {
    None = 0,  // ends a list of templates

    // Anchors: where a screen is and which one.
    PlayRing = 157,     // play screen: the ring left of the board
    PanelCentre = 222,  // lobby: the mark at its origin
    PanelBadge = 225,   // lobby: the striped badge, far from the origin
    CircleDisc = 228,   // title: the disc in its three looks
    CircleDiscGlintA = 235,
    CircleDiscGlintB = 237,
    StarAnchor = 243,  // results: the star in its two looks
    StarAnchorGlint = 244,
    HomeIcon = 988,  // the page's home icon (pages without the game, overlays)

    // Elements.
    SmallBar = 172,  // the tip's close bar
    SmallBarLit = 175,
    NewGamePatchA = 180,  // the two marks of a fresh game
    NewGamePatchB = 181,
    BonusMark = 216,  // the bonus round's board
    Ok = 217,
    DiscardBar = 218,
    ReadyMark = 219,       // the card in hand may be placed
    EmptyBoardIcon = 221,  // the board's four columns are empty
    PanelBar = 223,        // the lobby panel's vertical bar
    PanelBarLit = 224,
    LobbyStar = 226,
    DiscardBarLit = 227,
    TitleBarLeft = 229,  // the title's bar, its left end
    TitleBarLeftLit = 230,
    TitleBarRight = 238,  // and its right end
    TitleBarRightLit = 239,
    LobbyBar = 240,
    LobbyBarLit = 241,
    OkLit = 242,
    Next = 245,
    NextLit = 246,
    Play = 247,
    PlayLit = 248,
    ContinueLit = 986,  // CONTINUE lit: only its lower part
    Continue = 987,
    BackToGame = 989,
    BackToGameLit = 990,
    ContinueGame = 991,
    ContinueGameLit = 992,
};

// The resource id the template is stored under.
constexpr int resourceId(TemplateId t) {
    return static_cast<int>(t);
}

}  // namespace kivro
