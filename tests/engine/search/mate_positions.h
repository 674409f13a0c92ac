// Mates for the search's tests, confirmed by an independent engine: the
// position and the number of moves to mate for the side to move.
#pragma once

struct MateCase {
    const char *fen;
    int moves;
};

inline constexpr MateCase QUICK_MATES[] = {
    {"6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", 1},
    {"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1", 2},
    {"5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - 0 1", 2},
    {"r3r2k/2R3pp/pp1q1p2/8/3P3R/7P/PP3PP1/3Q2K1 w - - 0 1", 4},
};
inline constexpr MateCase SLOW_MATES[] = {
    {"k4r2/1R4pb/1pQp1n1p/3P4/5p1P/3P2P1/r1q1R2K/8 w - - 0 1", 3},
    {"r2rb1k1/pp1q1p1p/2n1p1p1/2bp4/5P2/PP1BPR1Q/1BPN2PP/R5K1 w - - 0 1", 4},
    {"3q1rk1/p4pp1/2pb3p/3p4/6Pr/1PNQ4/P1PB1PP1/4RRK1 b - - 0 1", 5},
};

// The depth that finds a mate in this many moves.
constexpr int mate_search_depth(int moves) { return 2 * moves + 4; }
