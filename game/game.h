// SPDX-License-Identifier: GPL-3.0-or-later
// The whole state of one running program, in two layers: the match (Match: the definition
// in use, board, hand, turn, selection, markers, record, the opponent's scratch and the
// generator, what a saved game holds) and the session around it (Game: settings, menus,
// layout, log text, joystick, hint, timers).
//
// Member names are the game's own vocabulary. A short glossary of its words:
//   Ban      the board (BanKoma: the piece code of every cell; BanFR/BanBk: its pictures)
//   Koma     a piece; KomaInfo/KomaTable: the piece classes; KomaData: the definition file
//   Oki      placing: OkiList/OkiCount the hand of pieces still to place, OkiKoma its picture
//   Area     terrain (AreaMap); Move: reach (MoveMap: the cells the selection may go to)
//   Sel/Cur  the selected source cell and the cell under the pointer (or the move's target)
//   Mark     the three markers that follow the pieces that moved last
//   WL       the standings ("win/lose") window and its outcome table (Standings)
//   Think    the computer opponent; Cand: its table of candidate captures
//   Joy      the joystick's cursor
//   Hikouki  an aircraft that may fly a whole column; Tank: a two-row jumper
#pragma once

#include "board.h"
#include "menus.h"
#include "random.h"
#include "viewscale.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tv {

// The hand is shown in columns of HandRows pieces: entry i stands at column i / HandRows,
// row i % HandRows.
inline constexpr int HandRows = 7;

// The program's title: the section name of every settings and definition file and the
// caption of message boxes that have none of their own.
inline constexpr const char* AppTitle = "Taravelle";

// Pixel layout of the main window, derived from the board size.
struct Layout {
    int BanBkWidth = 0;
    int BanBkHeight = 0;
    int BanFRWidth = 0;
    int BanFRHeight = 0;
    int txtMsgLeft = 0;
    int OkiKomaLeft = 0;
    int clientHeight = 0; // the board frame, or the log and the hand where they are taller
    int width = 0;        // outer window width
    int height = 0;       // outer window height

    static constexpr int txtMsgTop = 0;
    static constexpr int txtMsgWidth = 191;
    static constexpr int txtMsgDesignHeight = 159;
    static constexpr int OkiKomaTop = 160;
    static constexpr int OkiKomaWidth = 190;
    static constexpr int OkiKomaHeight = 282;
    static constexpr int sideColumnHeight = OkiKomaTop + OkiKomaHeight; // the log with the hand below it
    static constexpr int frameWidth = 6;                                // outer width taken by the window frame
    static constexpr int frameHeight = 46; // outer height taken by frame, caption and menu bar

    static Layout compute(int maxX, int maxY, int xSize, int ySize);
    bool operator==(const Layout&) const = default;
};

// Everything a definition file sets: board geometry, terrain, banner, standings texts,
// picture names and the class table. Loaded whole into a fresh object and swapped into
// the game only when the file is sound.
struct KomaDefinition {
    std::string BanBitmap = "dbgkoma.bmp";
    std::string FieldBitmap = "field.jpg";
    std::string ThinkBitmap = "sikou.bmp";
    std::int32_t XSize = 40;
    std::int32_t YSize = 40;
    std::int32_t MaxX = 11;
    std::int32_t MaxY = 11;
    Grid AreaMap;
    std::int32_t Left = 0;
    std::int32_t Top = 207;
    std::int32_t Width = 440;
    std::int32_t Height = 27;
    std::int32_t ChangeTime = 10;
    std::int32_t ImageNumber = 2;
    bool Sprite = false;
    std::int32_t Class = 0;
    std::string StandingsDisp;
    std::array<std::string, 5> StandingsMark;
    std::vector<KomaInfo> KomaTable; // indexes 0..Class
};

// One computer piece and the player's pieces it could capture, as the opponent lists
// them. Slot 0 of TX/TY is never used; 0 marks an empty entry or slot.
struct CandInfo {
    std::int32_t KomaX = 0, KomaY = 0;
    std::array<std::int32_t, 31> TX{}, TY{};
    bool operator==(const CandInfo&) const = default;
};

// One board move of a game as it happened: who moved, from where to where, the two codes
// that met (the defender's is 0 for a move onto an empty cell) and the outcome read from
// the table. The record holds every class; what a side may know of it is for the reader
// to filter (a search engine sees the other side's pieces only as aircraft or ships).
struct MoveRecord {
    bool byPlayer = false;
    std::int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
    KomaCode mover = 0, defender = 0;
    std::int16_t outcome = 0;
    bool operator==(const MoveRecord&) const = default;
};

// The joystick's position record as the last query left it: axes 0..65535 with the
// centre at 32768 (a larger Y is further down), button bits 1 and 2.
struct JoyInfo {
    std::uint32_t X = 0, Y = 0, Buttons = 0;
};

// How a game ended: who won (nobody, for a draw or a game left unfinished) and why.
struct Ending {
    enum class Winner : std::uint8_t { Player, Computer, Nobody };
    enum class Reason : std::uint8_t {
        Landing,       // a transport ended a move on the other side's homeland
        NoMobilePiece, // a side had nothing left that moves
        DrawLine,      // both fleets' mobile pieces crossed into the other half
        NoLegalMove,   // a side had pieces that move, but none could go anywhere
        Resigned,      // the player resigned
        Abandoned,     // the game was left: back to placement, another set, another board loaded
    };
    Winner winner = Winner::Nobody;
    Reason reason = Reason::Abandoned;
    bool operator==(const Ending&) const = default;
};

// The steps of a match that whoever keeps the game is told of: the record and its save
// follow them.
enum class MatchEvent {
    PlacementEnded, // the hand was closed
    GameStarted,    // the computer's fleet is on the board (or a game's board was loaded)
    Moved,          // a board move of either side was made and the game goes on (a move that
                    // ends it is told by Ended alone, with the move in the record)
    Ended,          // the game ended, with its Ending
    TakenBack,      // the player took a move back
};

// The numbers of the computer opponent's phases, as ThinkPhase holds them (there are no
// phases 6 and 7). PhaseClear is where the machine rests between the computer's turns.
enum ThinkPhaseNumber : std::int32_t {
    PhaseAircraft = 0,
    PhaseCollect = 1,
    PhaseSafeCapture = 2,
    PhaseUnansweredCapture = 3,
    PhaseLandingVictim = 4,
    PhaseHunters = 5,
    PhaseAdvance = 8,
    PhaseClear = 9,
};

// The match: everything a saved game must hold to go on exactly as if it had never
// stopped. The definition in use is its base (a load replaces it whole, adoptDefinition,
// and its fields keep their own names: match.MaxX, match.KomaTable, ...); on it stand the
// board, the hand, whose turn and which phase, the selection, the markers, the starting
// board and the record of moves, the opponent's phase and scratch, and the generator. A
// value: copying it copies the game.
struct Match : KomaDefinition {
    std::string AppliedKomaData; // the definition file the definition in use was loaded from

    // --- the board in play: the pieces, the reach of the selection, the opponent's notes ---
    Grid BanKoma, MoveMap, MoveKeep;

    // --- the hand: the player's pieces still to place ---
    std::vector<std::int32_t> OkiList{0}; // an empty hand: just the 0 that ends the list
    std::int32_t OkiCount = 0;

    // --- modes and selection: whose turn, which phase, what is selected and pointed at ---
    bool PlacementMode = false;
    bool PlayerTurn = false;
    bool Selecting = false;
    std::int32_t CurX = 0, CurY = 0;
    std::int32_t HandX = 0, HandY = 0;
    std::int32_t SelX = 0, SelY = 0;
    std::int32_t GameCount = 0;

    // --- the last move: where it ended, the markers following pieces, its report ---
    std::int32_t LastX = 0, LastY = 0;
    std::array<std::int32_t, 4> MarkX{}, MarkY{}; // markers 1..3; index 0 unused
    std::array<bool, 4> MarkOn{};
    std::int16_t MovingCode = 0;
    std::int16_t LastResult = 0;
    std::string AreaText, OutcomeText, DetailText, ActionText;

    // --- the game in play: the board it began from and every board move since ---
    Grid StartBan;                   // the pieces as the game began (or as a placement file resumed it)
    std::vector<MoveRecord> History; // oldest first; emptied when a game ends or a board is loaded
    std::int32_t TakenBack = 0;      // how many times the player has taken a move back in this game

    // --- computer opponent: its phase and scratch between ticks ---
    std::int32_t ThinkPhase = 0;
    std::array<CandInfo, 31> Cand{}; // entries 1..30; entry 0 unused
    std::int32_t CandCount = 0, TargetCount = 0, ScanX = 0, ScanY = 0;
    std::int32_t FruitlessCycles = 0; // whole cycles of this computer turn that moved nothing

    // --- the game's one source of chance ---
    RandomSource Rnd = Lcg24{};

    // Replaces the definition in use, recreating the board's grids all zero.
    void adoptDefinition(KomaDefinition def);

    // The hand entry at an index: a class number, or 0 (an empty slot) for any index
    // outside the list.
    std::int32_t handEntry(std::int64_t index) const {
        if (index < 0 || index >= static_cast<std::int64_t>(OkiList.size())) return 0;
        return OkiList[static_cast<std::size_t>(index)];
    }

    // The class table entry for a code, or nullptr when its class has no entry.
    const KomaInfo* infoOf(KomaCode code) const;

    // The range (Move) of a code's class; 0 for a class without an entry.
    std::int32_t moveOf(KomaCode code) const {
        const KomaInfo* info = infoOf(code);
        return info == nullptr ? 0 : info->Move;
    }

    // Cell tests. They read the ring as empty sea and never read outside the grids.
    bool IsEnemy(int x, int y) const { return BanKoma(x, y) / 128 != 0; }
    bool IsMine(int x, int y) const {
        KomaCode c = BanKoma(x, y);
        return c > 0 && c < 128;
    }
    bool InBoard(int x, int y) const { return x >= 1 && x <= MaxX && y >= 1 && y <= MaxY; }
    bool IsLanding(int x, int y) const;
    bool IsFlying(int x, int y) const;
    bool IsUndersea(int x, int y) const;
    bool IsTank(int x, int y) const;
    bool IsHikouki(int x, int y) const;

    // Turns every piece on the playing cells over to the other side; applied in pairs.
    void SwapSides();

    // What must hold of a match between two moves: a hand list that ends in the 0 its
    // count points at, grids of the board's size, and only codes of known classes on the
    // board. Returns what is wrong, or an empty text when all is well.
    std::string inconsistency() const;
};

// The session: the match and what lives around it in the running program: the settings
// and the definition files on offer, the menu model, the window's layout, the log text,
// the joystick's cursor, the hint, the timers and the program's folder. There are no
// globals: the application creates one and hands it by reference to the rules, the
// loaders and the window, and every test starts from a fresh one.
struct Game : Match {
    // --- settings: the settings file's values and the definition files on offer ---
    std::string IniFile, KomaData;
    std::string ComDlgFile;           // the name the placement file dialogs propose
    std::vector<std::string> lstKoma; // the definition files offered in the menu, sorted
    bool MsgDisp = false, LogDisp = false, ApplyNow = false, EasySelect = false;
    std::int32_t Scale = AutoScale;                  // the display scale in percent, or AutoScale to follow the screen
    std::int32_t Strength = StrengthEntry::Standard; // who plays the computer's side: the phases, or the search engine

    // --- joystick: the cursor over board and hand, and the stick's last reading ---
    std::int32_t JoyX = 0, JoyY = 0, JoyKeepX = 0, JoyKeepY = 0;
    bool JoyInHand = false, JoyReady = false;
    std::array<bool, 2> JoyLatch{};
    JoyInfo JoyRecord;    // kept from one poll to the next
    bool JoyRead = false; // some query of the stick has succeeded

    // --- the search engine's hint for the player: asked for, then framed on the board ---
    bool HintWanted = false; // a hint was asked for on the player's turn and is being searched
    bool HintShown = false;  // the hint's move is framed until the player's next click
    std::int32_t HintFromX = 0, HintFromY = 0, HintToX = 0, HintToY = 0;

    // --- view state the rules change; the window mirrors it ---
    Layout layout;
    std::string txtMsg; // the log text, newest entry first
    int txtMsgHeight = Layout::txtMsgDesignHeight;
    bool OkiKomaVisible = true;
    bool tmrThinkEnabled = false;
    std::int32_t ShownKoma = 0;  // the code the standings window last drew for
    std::int32_t BannerTick = 0; // ticks into the thinking banner's animation cycle
    int handlerDepth = 0;        // handlers of the window currently running (see HandlerGuard)
    Menus menus = Menus::initial();

    // --- environment: where the program lives ---
    std::string programDir; // the folder holding the program, its definitions and pictures

    // --- whoever keeps the game (its record and save) is told of every step of the match ---
    std::function<void(Game&, MatchEvent, const Ending&)> onMatchEvent;
    void report(MatchEvent event, const Ending& ending = {}) {
        if (onMatchEvent) onMatchEvent(*this, event, ending);
    }

    // --- take-backs: the match as it stood before each of the player's moves of this game,
    // the move record left out (it only grows during a game: its first `moves` entries are
    // the record then) ---
    struct BeforeMove {
        Match match;
        std::size_t moves = 0;
    };
    std::vector<BeforeMove> takeBacks;

    // The player's next click, by pointer, keys or stick, ends a hint shown or searched.
    void dropHint() { HintWanted = HintShown = false; }

    // Switches the opponent's timer. While the computer thinks no placement file may be
    // loaded: the board would change under its feet, and a file of the player's pieces
    // alone would hand the placement to a side that never places.
    void setComputerThinking(bool thinking) {
        tmrThinkEnabled = thinking;
        refreshTurnEntries();
    }

    // The entries that depend on whose turn it is: a placement file loads, and a move is
    // taken back, only while the computer is not thinking.
    void refreshTurnEntries() {
        menus.MenuFile[FileEntry::LoadPlacement].enabled = !tmrThinkEnabled;
        menus.MenuConn[ConnEntry::TakeBack].enabled = !tmrThinkEnabled && canTakeBack();
        menus.MenuConf[ConfEntry::ReloadSet].enabled = !tmrThinkEnabled;
    }

    // Whether the player can take a move back: on his turn in a game, with a move of his
    // made in this game.
    bool canTakeBack() const { return !PlacementMode && PlayerTurn && !takeBacks.empty(); }

    // What every handler of the window must leave behind: no handler still running, and
    // a match that holds together (Match::inconsistency). Returns what is wrong, or an
    // empty text when all is well.
    std::string inconsistency() const;
};

// Switches the menu bar to the simple set (true) or the full set (false) and remembers
// the choice in EasySelect.
void setmode(Game& game, bool easy);

} // namespace tv
