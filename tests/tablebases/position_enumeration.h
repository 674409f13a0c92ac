// Positions of a material class for the exhaustive and sampled index checks:
// legality, symmetric images and calling a class side's index function.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "tablebases/index_scheme.h"
#include "tablebases/tablebase.h"

constexpr int MAX_SIDE_MEN = 3;   // men besides the king on one side

struct TestPosition {
    int king[2];
    int count[2];
    int kind[2][MAX_SIDE_MEN];     // TB_PAWN .. TB_QUEEN, class-name order
    int square[2][MAX_SIDE_MEN];
    int en_passant;                // TB_NO_EP_SQUARE or the target square
};

// The men of a class, kings on no square yet.
TestPosition class_men(const char *class_name);

// Kings apart, and the side not to move not attacked (lists as given, first
// list's pawns moving up).
bool is_legal(const TestPosition &p, int side_to_move);

// The smallest encoding among the position's images under the board symmetries
// that a class keeps: all eight without pawns, the file mirror with pawns.
uint64_t canonical_key(const TestPosition &p, bool pawns);

// The index of the position through the class table's function.
TablebaseIndex index_of_position(int id, int side, const TestPosition &p, int invert = 0);

// The en-passant targets open to the side to move (list 0's pawns moving up).
std::vector<int> en_passant_targets(const TestPosition &p, int side);

// The position turned upside down (a1 becomes a8), en-passant target included.
TestPosition flipped_vertically(const TestPosition &p);

// The position with the two lists exchanged.
TestPosition lists_exchanged(const TestPosition &p);

// A readable form of the position for failure messages.
std::string describe(const TestPosition &p);

// Every placement of the men (like men in increasing square order, pawns on
// a2..h7) with the kings fixed as in p, each with and without an open
// en-passant capture where one is possible for the side to move.
void for_each_placement(const TestPosition &kings, int side,
                        const std::function<void(const TestPosition &)> &visit);

// A random placement of the men with the kings as in p; false when the squares clash.
bool random_placement(TestPosition &p, std::mt19937_64 &random);

// Checks a set of positions of one class side: every index below the bound, and
// two positions sharing an index only when their canonical keys agree.
class IndexCollisionCheck {
public:
    IndexCollisionCheck(int id, int side, bool dense);
    // Returns an empty string, or a description of the first fault.
    std::string add(const TestPosition &p);
    uint64_t positions = 0;
    uint64_t bound = 0;                 // the count, or the index range when no count is known
    uint64_t without_en_passant = 0;
private:
    int id_, side_;
    bool pawns_, dense_;
    std::vector<uint64_t> table_;       // dense: key + 1 per index
    std::unordered_map<uint64_t, uint64_t> map_;
};
