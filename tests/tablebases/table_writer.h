// Test-only table writer: a small retrograde solver for a few classes (KQK,
// KRK, KBK, KNK, KPK, KQKR) with its own move generator, and the writing of
// each side's table through the library's index functions under the file
// names the registry looks for. Unreachable entries hold the "no value" byte.
// A test binary built with TABLEBASE_FIXTURE_DIR reads the values of the
// classes the build has solved from there instead of solving them again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Men of a test position; colour 0 is white. White pawns move up.
constexpr int TEST_MAX_MEN = 4;
struct TestMan {
    int kind;     // TB_PAWN .. TB_KING
    int colour;
    int square;   // 0..63, a1 = 0
};
struct SolverPosition {
    int count = 0;
    TestMan man[TEST_MAX_MEN];
    int side_to_move = 0;
};

// Distances: the library's value of a position (0 draw, 32767 - n a win in n,
// n - 32766 a loss in n).
constexpr int TEST_MATE = 32767;
constexpr int TEST_MATED = -32766;
inline int win_in(int moves) { return TEST_MATE - moves; }
inline int loss_in(int moves) { return TEST_MATED + moves; }

// The moves of the side to move that leave its king safe, as resulting positions.
void for_each_legal_move(const SolverPosition &p, const std::function<void(const SolverPosition &)> &visit);
bool in_check(const SolverPosition &p);
// Kings apart and the side not to move not in check; pawns off the end ranks.
bool is_legal_position(const SolverPosition &p);

// A solved class: one value per legal position.
class SolvedClass {
public:
    // name: a class name such as "kqkr"; white has the first side's men.
    explicit SolvedClass(const std::string &name);
    const std::string &name() const { return name_; }
    // Visits every legal position of the class with its value.
    void for_each_position(const std::function<void(const SolverPosition &, int)> &visit) const;
    int value_of(const SolverPosition &p) const;   // p must be of this class, white strong
    int longest_win() const;                       // in moves, over both sides to move
    // Solves it, with the values of the classes that captures and promotions reach.
    void solve();
    // The plain 8-bit bytes of one side's table, indexed by the library.
    std::vector<uint8_t> table_bytes(int side) const;
    // The solved values as a file, and back: one legality byte per key, then
    // one 16-bit value per key in the machine's byte order.
    void write_values(const std::string &path) const;
    void read_values(const std::string &path);

private:
    uint64_t key_count() const;   // a square per man and the side to move
    uint64_t key_of(const SolverPosition &p) const;
    SolverPosition position_of(uint64_t key) const;
    std::string name_;
    int men_ = 0;
    int kind_[TEST_MAX_MEN];
    int colour_[TEST_MAX_MEN];
    std::vector<int16_t> value_;
    std::vector<uint8_t> legal_;
};

// The solved class of these men (the colours may be exchanged), null when not
// solved; KK has no class.
const SolvedClass *solved_class_for(const SolverPosition &p, bool *exchanged);
// The value of any position of the solved classes (bare kings: draw).
int solved_value(const SolverPosition &p);
// Solves the class once per process (with what it needs first), or reads the
// values the build solved, and returns it.
const SolvedClass &solved(const std::string &name);
// Where the build writes the solved values of a class under its fixture directory.
std::string values_file_name(const std::string &name);

// Writes the side's bytes to directory/name.nbw or .nbb.
void write_file(const std::string &path, const std::vector<uint8_t> &bytes);
std::vector<uint8_t> read_file(const std::string &path);
