/*
 * Solves small endgame classes by retrograde analysis over every placement of their men and turns
 * the solutions into table files the library's index functions address. A SolvedClass numbers
 * positions by key, six bits of square per man in class-name order and a low bit for the side to
 * move. solve() marks the legal keys, values the moves that leave the class through solved_value,
 * which solves other classes on demand and caches them by material, then resolves wins and losses
 * level by level. table_bytes maps each key through get_index_function to one byte, and
 * write_values/read_values let the tests reuse a build's solution.
 */
#include "table_writer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "tablebases/class_table.h"
#include "tablebases/enumeration.h"
#include "tablebases/index_scheme.h"
#include "tablebases/tablebase.h"

namespace {

constexpr int KING_STEPS[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int KNIGHT_STEPS[8][2] = {{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
constexpr int ROOK_STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int BISHOP_STEPS[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int PROMOTIONS[4] = {TB_QUEEN, TB_ROOK, TB_BISHOP, TB_KNIGHT};
// States kept in legal_ for each key: not a legal position, legal but not yet valued, valued.
constexpr uint8_t ILLEGAL = 0, UNRESOLVED = 1, RESOLVED = 2;
// The capture byte of a position: the high bit when some move leaving the class does not lose, the
// low seven bits the longest loss among those moves.
constexpr uint8_t NOT_LOSING = 0x80, LOSS_MASK = 0x7F;
// A win or loss value is stored as a byte at this distance from zero: 32641 is stored as 1 and
// -32641 as -1, the byte 0xFF.
constexpr int BYTE_OFFSET = 32640;

// Square s is file s & 7 and rank s >> 3: square 19 is file 3, rank 2.
int file_of(int s) { return s & 7; }
int rank_of(int s) { return s >> 3; }
bool on_board(int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; }

int man_at(const SolverPosition &p, int square) {
    for (int i = 0; i < p.count; ++i)
        if (p.man[i].square == square) return i;
    return -1;
}

int king_of(const SolverPosition &p, int colour) {
    for (int i = 0; i < p.count; ++i)
        if (p.man[i].kind == TB_KING && p.man[i].colour == colour) return p.man[i].square;
    return -1;
}

uint64_t occupancy(const SolverPosition &p) {
    uint64_t occupied = 0;
    for (int i = 0; i < p.count; ++i) occupied |= uint64_t(1) << p.man[i].square;
    return occupied;
}

int sign(int x) { return (x > 0) - (x < 0); }

// Whether the squares strictly between two aligned squares are empty.
bool line_clear(int from, int to, uint64_t occupied) {
    // Squares must be on one line: from 0 to 18 the step is 1 + 8 = 9, so only square 9 is
    // checked.
    const int step = sign(file_of(to) - file_of(from)) + 8 * sign(rank_of(to) - rank_of(from));
    for (int s = from + step; s != to; s += step)
        if (occupied & (uint64_t(1) << s)) return false;
    return true;
}

bool attacks(const TestMan &m, int target, uint64_t occupied) {
    const int df = file_of(target) - file_of(m.square), dr = rank_of(target) - rank_of(m.square);
    // straight needs exactly one of df and dr to be zero; diagonal needs equal non-zero
    // magnitudes.
    const bool straight = (df == 0) != (dr == 0), diagonal = df != 0 && (df == dr || df == -dr);
    switch (m.kind) {
    // A pawn attacks one file aside and one rank forward, up the board for colour 0 and down for
    // colour 1.
    case TB_PAWN: return (df == 1 || df == -1) && dr == (m.colour == 0 ? 1 : -1);
    case TB_KNIGHT: return df * df + dr * dr == 5;
    case TB_KING: return std::max(std::abs(df), std::abs(dr)) == 1;
    case TB_BISHOP: return diagonal && line_clear(m.square, target, occupied);
    case TB_ROOK: return straight && line_clear(m.square, target, occupied);
    // The queen, as the remaining kind.
    default: return (straight || diagonal) && line_clear(m.square, target, occupied);
    }
}

bool attacked_by(const SolverPosition &p, int square, int colour) {
    const uint64_t occupied = occupancy(p);
    for (int i = 0; i < p.count; ++i)
        if (p.man[i].colour == colour && attacks(p.man[i], square, occupied)) return true;
    return false;
}

// Target squares of a man's moves by geometry, captures included.
template <typename Visit>
void for_each_target(const SolverPosition &p, const TestMan &m, Visit visit) {
    const int f0 = file_of(m.square), r0 = rank_of(m.square);
    auto steps = [&](const int (*table)[2], int n, bool slide) {
        for (int d = 0; d < n; ++d)
            for (int f = f0 + table[d][0], r = r0 + table[d][1]; on_board(f, r); f += table[d][0], r += table[d][1]) {
                visit(r * 8 + f);
                // Non-sliding kinds stop after the first step of each direction.
                if (!slide || man_at(p, r * 8 + f) >= 0) break;
            }
    };
    switch (m.kind) {
    case TB_KING: steps(KING_STEPS, 8, false); break;
    case TB_KNIGHT: steps(KNIGHT_STEPS, 8, false); break;
    case TB_BISHOP: steps(BISHOP_STEPS, 4, true); break;
    case TB_ROOK: steps(ROOK_STEPS, 4, true); break;
    case TB_QUEEN: steps(BISHOP_STEPS, 4, true), steps(ROOK_STEPS, 4, true); break;
    default: break;
    }
}

SolverPosition moved(const SolverPosition &p, int i, int to, int new_kind) {
    SolverPosition q = p;
    int captured = man_at(p, to);
    q.man[i].square = to;
    q.man[i].kind = new_kind;
    if (captured >= 0) {
        // The captured man is removed by shifting the later men down, so the others keep their
        // order.
        for (int k = captured; k + 1 < q.count; ++k) q.man[k] = q.man[k + 1];
        --q.count;
    }
    q.side_to_move = 1 - p.side_to_move;
    return q;
}

// The letter is picked by the kind's value from this string.
char letter_of(int kind) { return "?pnbrqk"[kind]; }
constexpr int NAME_ORDER[] = {TB_QUEEN, TB_ROOK, TB_BISHOP, TB_KNIGHT, TB_PAWN};

// The strong colour's king and men first, in the order q r b n p, then the other colour's: white
// king and queen against the black king and rook give "kqkr" with strong 0 and "krkq" with strong
// 1.
std::string class_name_of(const SolverPosition &p, int strong) {
    std::string name;
    for (int c : {strong, 1 - strong}) {
        name += 'k';
        for (int kind : NAME_ORDER)
            for (int i = 0; i < p.count; ++i)
                if (p.man[i].colour == c && p.man[i].kind == kind) name += letter_of(kind);
    }
    return name;
}

// A function-local static, so the map exists before the first lookup from any caller.
std::map<std::string, std::unique_ptr<SolvedClass>> &solved_classes() {
    static std::map<std::string, std::unique_ptr<SolvedClass>> classes;
    return classes;
}

TablebasePieceList list_of(const SolverPosition &p, int colour) {
    TablebasePieceList list{};
#if TB_CLASSIC_CONFIGURATION
    int slot = 1;
    for (int i = 0; i < p.count; ++i) {
        if (p.man[i].colour != colour) continue;
        int at = p.man[i].kind == TB_KING ? 0 : slot++;
        list.kind[at] = p.man[i].kind;
        list.square[at] = p.man[i].square;
    }
#else
    int used[TB_PIECE_KINDS] = {};
    for (int i = 0; i < p.count; ++i) {
        if (p.man[i].colour != colour) continue;
        if (p.man[i].kind == TB_KING)
            list.square[TB_SLOT_KING] = p.man[i].square;
        else
            list.square[tb_first_slot(p.man[i].kind) + used[p.man[i].kind - TB_PAWN]++] = p.man[i].square;
    }
#endif
    return list;
}

}  // namespace

bool in_check(const SolverPosition &p) {
    return attacked_by(p, king_of(p, p.side_to_move), 1 - p.side_to_move);
}

// Rejects pawns on the first or last rank, two men on one square, and the side not to move
// standing in check.
bool is_legal_position(const SolverPosition &p) {
    uint64_t occupied = 0;
    for (int i = 0; i < p.count; ++i) {
        if (p.man[i].kind == TB_PAWN && (rank_of(p.man[i].square) == 0 || rank_of(p.man[i].square) == 7))
            return false;
        if (occupied & (uint64_t(1) << p.man[i].square)) return false;
        occupied |= uint64_t(1) << p.man[i].square;
    }
    const int other = 1 - p.side_to_move;
    return !attacked_by(p, king_of(p, other), p.side_to_move);
}

void for_each_legal_move(const SolverPosition &p, const std::function<void(const SolverPosition &)> &visit) {
    auto emit = [&](int i, int to, int kind) {
        int target = man_at(p, to);
        // A move onto one's own man or onto a king is never made.
        if (target >= 0 && (p.man[target].colour == p.side_to_move || p.man[target].kind == TB_KING)) return;
        SolverPosition q = moved(p, i, to, kind);
        // is_legal_position of q checks that the mover did not leave its own king attacked.
        if (is_legal_position(q)) visit(q);
    };
    for (int i = 0; i < p.count; ++i) {
        const TestMan &m = p.man[i];
        if (m.colour != p.side_to_move) continue;
        if (m.kind != TB_PAWN) {
            for_each_target(p, m, [&](int to) { emit(i, to, m.kind); });
            continue;
        }
        const int dir = m.colour == 0 ? 8 : -8, last = m.colour == 0 ? 7 : 0, start = m.colour == 0 ? 1 : 6;
        auto pawn_to = [&](int to) {
            if (rank_of(to) == last)
                for (int kind : PROMOTIONS) emit(i, to, kind);
            else
                emit(i, to, TB_PAWN);
        };
        // A push needs an empty square; the double step also needs the start rank and the second
        // square empty.
        int one = m.square + dir;
        if (man_at(p, one) < 0) {
            pawn_to(one);
            if (rank_of(m.square) == start && man_at(p, one + dir) < 0) pawn_to(one + dir);
        }
        for (int df : {-1, 1}) {
            int f = file_of(m.square) + df;
            // The file bound keeps a capture from wrapping to the other edge of the board.
            if (f < 0 || f > 7) continue;
            int to = one + df;
            int target = man_at(p, to);
            // Pawns capture only the other colour's men, and emit still refuses a king.
            if (target >= 0 && p.man[target].colour != p.side_to_move) pawn_to(to);
        }
    }
}

SolvedClass::SolvedClass(const std::string &name) : name_(name) {
    int colour = -1;
    for (char c : name) {
        // Each 'k' starts the next colour: "kqkr" gives kinds K Q K R with colours 0 0 1 1; any
        // letter other than k q r b n counts as a pawn.
        if (c == 'k') ++colour;
        kind_[men_] = c == 'k' ? TB_KING : c == 'q' ? TB_QUEEN : c == 'r' ? TB_ROOK : c == 'b' ? TB_BISHOP
                    : c == 'n' ? TB_KNIGHT : TB_PAWN;
        colour_[men_++] = colour;
    }
}

uint64_t SolvedClass::key_of(const SolverPosition &p) const {
    uint64_t key = 0;
    bool taken[TEST_MAX_MEN] = {};
    // Each man of the class takes the first unused man of p with its kind and colour, so p's order
    // does not matter; material that does not fit the class throws.
    for (int k = 0; k < men_; ++k) {
        int found = -1;
        for (int i = 0; i < p.count && found < 0; ++i)
            if (!taken[i] && p.man[i].kind == kind_[k] && p.man[i].colour == colour_[k]) found = i;
        if (found < 0) throw std::logic_error("position not of class " + name_);
        taken[found] = true;
        // kqk with squares 4, 3, 60 and side 1 to move: ((4 * 64 + 3) * 64 + 60) * 2 + 1 = 33273.
        key = key * 64 + uint64_t(p.man[found].square);
    }
    return key * 2 + uint64_t(p.side_to_move);
}

SolverPosition SolvedClass::position_of(uint64_t key) const {
    SolverPosition p;
    p.side_to_move = int(key & 1);
    key >>= 1;
    p.count = men_;
    // The last man sits in the lowest six bits after the side bit, so the squares are taken back
    // from the end.
    for (int k = men_ - 1; k >= 0; --k) {
        p.man[k] = TestMan{kind_[k], colour_[k], int(key & 63)};
        key >>= 6;
    }
    return p;
}

int SolvedClass::value_of(const SolverPosition &p) const { return value_[key_of(p)]; }

void SolvedClass::for_each_position(const std::function<void(const SolverPosition &, int)> &visit) const {
    for (uint64_t key = 0; key < legal_.size(); ++key)
        if (legal_[key] != ILLEGAL) visit(position_of(key), value_[key]);
}

// Counts TEST_MATE - value over winning positions and keeps the largest.
int SolvedClass::longest_win() const {
    int longest = 0;
    for (uint64_t key = 0; key < legal_.size(); ++key)
        if (legal_[key] != ILLEGAL && value_[key] > 0) longest = std::max(longest, TEST_MATE - value_[key]);
    return longest;
}

uint64_t SolvedClass::key_count() const {
    // 64 squares a man and two sides to move: kqk has 2 * 64^3 = 524288 keys.
    uint64_t count = 2;
    for (int k = 0; k < men_; ++k) count *= 64;
    return count;
}

void SolvedClass::solve() {
    const uint64_t size = key_count();
    value_.assign(size, 0);
    legal_.assign(size, ILLEGAL);
    // remaining counts a position's moves inside the class not yet shown to lose; capture holds
    // its capture byte.
    std::vector<uint8_t> remaining(size, 0), capture(size, 0);
    // capture_wins[n] lists positions with a move leaving the class that wins in n;
    // pending_losses[n] lists positions whose every move loses, to be valued as lost at level n.
    std::vector<std::vector<uint32_t>> capture_wins, pending_losses;
    auto schedule = [](std::vector<std::vector<uint32_t>> &lists, int level, uint32_t key) {
        if (lists.size() <= size_t(level)) lists.resize(size_t(level) + 1);
        lists[size_t(level)].push_back(key);
    };
    // The positions lost at the level just finished; their predecessors win at the next level.
    std::vector<uint32_t> losses;

    // Every legal position: its moves within the class, and what the moves
    // that leave it (captures, promotions) are worth.
    for (uint64_t key = 0; key < size; ++key) {
        SolverPosition p = position_of(key);
        if (!is_legal_position(p)) continue;
        legal_[key] = UNRESOLVED;
        int inside = 0, moves = 0, best_win = 0, longest_loss = 0;
        bool not_losing = false;
        for_each_legal_move(p, [&](const SolverPosition &q) {
            ++moves;
            // A move stays in the class when the man count and each index's kind are unchanged;
            // captures drop a man and promotions change a kind.
            bool same = q.count == men_;
            for (int i = 0; same && i < q.count; ++i) same = q.man[i].kind == p.man[i].kind;
            if (same) return void(++inside);
            // v is seen from the side to move in q; a negative v is a loss for the opponent and so
            // a win here, and best_win keeps the shortest.
            int v = solved_value(q);
            if (v < 0) {
                int n = v - TEST_MATED + 1;
                best_win = best_win == 0 ? n : std::min(best_win, n);
            } else if (v == 0) {
                not_losing = true;
            } else {
                // A positive v wins for the opponent; longest_loss keeps the longest way to lose.
                longest_loss = std::max(longest_loss, TEST_MATE - v);
            }
        });
        // With no legal moves the position is mate (loss_in(0)) when in check and a draw
        // otherwise; mates seed the first wins.
        if (moves == 0) {
            legal_[key] = RESOLVED;
            value_[key] = int16_t(in_check(p) ? loss_in(0) : 0);
            if (in_check(p)) losses.push_back(uint32_t(key));
            continue;
        }
        remaining[key] = uint8_t(inside);
        capture[key] = uint8_t((not_losing || best_win > 0 ? NOT_LOSING : 0) | longest_loss);
        // Scheduled at its length; win() skips it there if a shorter in-class win came first.
        if (best_win > 0) schedule(capture_wins, best_win, uint32_t(key));
        // No moves inside the class and every exit loses: lost at the level of the longest exit
        // loss.
        if (inside == 0 && !not_losing && best_win == 0) schedule(pending_losses, longest_loss, uint32_t(key));
    }

    // The moves into a position, as the keys of the positions they come from.
    auto for_each_predecessor = [&](uint32_t key, const std::function<void(uint32_t)> &visit) {
        SolverPosition p = position_of(key);
        const int mover = 1 - p.side_to_move;
        for (int i = 0; i < p.count; ++i) {
            const TestMan &m = p.man[i];
            if (m.colour != mover) continue;
            auto from = [&](int square) {
                if (man_at(p, square) >= 0) return;
                SolverPosition q = p;
                q.man[i].square = square;
                q.side_to_move = mover;
                if (is_legal_position(q)) visit(uint32_t(key_of(q)));
            };
            if (m.kind != TB_PAWN) {
                for_each_target(p, m, [&](int square) { from(square); });
                continue;
            }
            const int back = m.colour == 0 ? -8 : 8, double_rank = m.colour == 0 ? 3 : 4;
            const int one = m.square + back;
            // A pawn cannot have come from the first or last rank or through an occupied square.
            if (one < 8 || one >= 56 || man_at(p, one) >= 0) continue;
            from(one);
            if (rank_of(m.square) == double_rank) from(one + back);
        }
    };

    // Taken before the loop; pending_losses may still grow, so the break also checks its current
    // size.
    const size_t last_scheduled = std::max(capture_wins.size(), pending_losses.size());
    // Level n: predecessors of positions lost at n - 1 win in n, as do the scheduled capture wins;
    // each new win then counts down its predecessors' remaining moves.
    for (int n = 1;; ++n) {
        std::vector<uint32_t> wins, next_losses;
        auto win = [&](uint32_t q) {
            if (legal_[q] != UNRESOLVED) return;
            legal_[q] = RESOLVED;
            value_[q] = int16_t(win_in(n));
            wins.push_back(q);
        };
        auto lose = [&](uint32_t q) {
            legal_[q] = RESOLVED;
            value_[q] = int16_t(loss_in(n));
            next_losses.push_back(q);
        };
        for (uint32_t key : losses) for_each_predecessor(key, win);
        if (size_t(n) < capture_wins.size())
            for (uint32_t key : capture_wins[size_t(n)]) win(key);
        for (uint32_t key : wins)
            for_each_predecessor(key, [&](uint32_t q) {
                // The countdown runs only for unresolved positions, and a position with a saving
                // exit never loses here.
                if (legal_[q] != UNRESOLVED || --remaining[q] != 0 || (capture[q] & NOT_LOSING)) return;
                // A position whose last in-class move loses at n but whose longest exit loss is 5
                // is deferred to level 5.
                int level = std::max(n, int(capture[q] & LOSS_MASK));
                if (level == n) lose(q); else schedule(pending_losses, level, q);
            });
        if (size_t(n) < pending_losses.size())
            for (uint32_t key : pending_losses[size_t(n)])
                if (legal_[key] == UNRESOLVED) lose(key);
        losses.swap(next_losses);
        if (wins.empty() && losses.empty() && size_t(n) >= last_scheduled &&
            size_t(n) >= pending_losses.size())
            break;
    }
    // Positions never resolved are draws; value_ already holds 0 for them.
    for (uint64_t key = 0; key < size; ++key)
        if (legal_[key] == UNRESOLVED) legal_[key] = RESOLVED;   // draws
}

std::vector<uint8_t> SolvedClass::table_bytes(int side) const {
    build_enumeration_tables();
    const int id = class_id_by_name(name_.c_str());
    if (id == 0) throw std::logic_error("no class " + name_);
    uint64_t length = uint64_t(tablebase_classes[id].count[side]);
    const uint64_t range = index_range(index_scheme_of_class(id, side)).total;
    // A class with no registered count takes the full range of its index scheme.
    if (length == 0) length = range;
    // Indices no position reaches stay TB_BYTE_NO_VALUE.
    std::vector<uint8_t> bytes(length, uint8_t(TB_BYTE_NO_VALUE));
    std::vector<uint8_t> written(length, 0);
    TablebaseIndexFunction index_function = get_index_function(id, side);
    // A key's low bit is the side to move, so stepping by two from side visits that side's
    // positions.
    for (uint64_t key = uint64_t(side); key < legal_.size(); key += 2) {
        if (legal_[key] == ILLEGAL) continue;
        SolverPosition p = position_of(key);
        TablebasePieceList first = list_of(p, 0), second = list_of(p, 1);
        uint64_t index = index_function(first, second, TB_NO_EP_SQUARE, 0);
        if (index >= length) throw std::logic_error(name_ + ": index beyond the table");
        int v = value_[key];
        // 32766 is stored as 126, and -32766 as -126, the byte 0x82.
        uint8_t stored = uint8_t(int8_t(v == 0 ? 0 : v > 0 ? v - BYTE_OFFSET : v + BYTE_OFFSET));
        // Positions that share an index must agree on their value, or writing stops with an
        // exception.
        if (written[index] && bytes[index] != stored)
            throw std::logic_error(name_ + ": two positions of one index differ in value");
        bytes[index] = stored;
        written[index] = 1;
    }
    return bytes;
}

void SolvedClass::write_values(const std::string &path) const {
    std::vector<uint8_t> bytes(legal_);
    // legal_ bytes first, then value_ as raw int16 in the machine's byte order: three bytes a key.
    bytes.resize(legal_.size() + value_.size() * sizeof(int16_t));
    std::memcpy(bytes.data() + legal_.size(), value_.data(), value_.size() * sizeof(int16_t));
    write_file(path, bytes);
}

void SolvedClass::read_values(const std::string &path) {
    const uint64_t size = key_count();
    const std::vector<uint8_t> bytes = read_file(path);
    // kqk must have 524288 * 3 = 1572864 bytes; a missing file reads as empty and fails here too.
    if (bytes.size() != size * (1 + sizeof(int16_t))) throw std::runtime_error(path + ": not the values of " + name_);
    legal_.assign(bytes.begin(), bytes.begin() + std::ptrdiff_t(size));
    value_.resize(size);
    std::memcpy(value_.data(), bytes.data() + size, size * sizeof(int16_t));
}

const SolvedClass *solved_class_for(const SolverPosition &p, bool *exchanged) {
    auto &classes = solved_classes();
    for (int strong = 0; strong < 2; ++strong) {
        // The class is looked up first with colour 0 as the strong side, then with colour 1, which
        // marks the position as exchanged.
        auto it = classes.find(class_name_of(p, strong));
        if (it != classes.end()) {
            *exchanged = strong == 1;
            return it->second.get();
        }
    }
    return nullptr;
}

int solved_value(const SolverPosition &p) {
    if (p.count == 2) return 0;
    // Captures and promotions ask this for every move: remember each material's class.
    struct Lookup {
        const SolvedClass *solved_class;
        bool exchanged;
    };
    static std::map<uint64_t, Lookup> by_material;
    uint64_t material = 0;
    // Four bits of count for each colour and kind, added per man.
    for (int i = 0; i < p.count; ++i) material += uint64_t(1) << (4 * (p.man[i].colour * 6 + p.man[i].kind - 1));
    auto found = by_material.find(material);
    if (found == by_material.end()) {
        Lookup lookup{nullptr, false};
        lookup.solved_class = solved_class_for(p, &lookup.exchanged);
        if (lookup.solved_class == nullptr) {
            std::string name = class_name_of(p, 0), other = class_name_of(p, 1);
            // The name the library knows is solved, whichever colour is strong in it.
            solved(class_id_by_name(name.c_str()) != 0 ? name : other);
            lookup.solved_class = solved_class_for(p, &lookup.exchanged);
        }
        found = by_material.emplace(material, lookup).first;
    }
    const Lookup &lookup = found->second;
    if (!lookup.exchanged) return lookup.solved_class->value_of(p);
    SolverPosition q = p;
    // Colours swap and ranks mirror (square ^ 56 takes square 4 to 60), with the other side to
    // move, so the stored class can value the position.
    for (int i = 0; i < q.count; ++i) q.man[i].colour ^= 1, q.man[i].square ^= 56;
    q.side_to_move ^= 1;
    return lookup.solved_class->value_of(q);
}

const SolvedClass &solved(const std::string &name) {
    auto &classes = solved_classes();
    auto it = classes.find(name);
    if (it != classes.end()) return *it->second;
    // Classes solved during solve() through solved_value go into the map first; references into a
    // std::map stay valid as it grows.
    auto solved_class = std::make_unique<SolvedClass>(name);
#ifdef TABLEBASE_FIXTURE_DIR
    // Solving under the sanitizers takes seconds a class: read what the build solved.
    const std::string prepared = std::string(TABLEBASE_FIXTURE_DIR) + "/" + values_file_name(name);
    if (std::filesystem::exists(prepared)) {
        solved_class->read_values(prepared);
        return *(classes[name] = std::move(solved_class));
    }
#endif
    solved_class->solve();
    return *(classes[name] = std::move(solved_class));
}

std::string values_file_name(const std::string &name) { return "values/" + name + ".values"; }

void write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
    // Truncates any existing file; a failed open or write throws.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> read_file(const std::string &path) {
    // In one read: a byte at a time takes seconds a megabyte in the debug build.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> bytes(size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
    if (!in) throw std::runtime_error("cannot read " + path);
    return bytes;
}
