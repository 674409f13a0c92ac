#include "hash.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "attacks.h"
#include "configuration.h"
#include "make_move.h"
#include "notation.h"
#include "output.h"
#include "search_stats.h"

HashEntry *hash_table = nullptr;
uint64_t hash_entries = 0;
int32_t hash_age = 0;

namespace {

// Flag bits of a HashEntry.
constexpr uint32_t MATE_THREAT_A = 1u << 0;
constexpr int BOUND_A_SHIFT = 1;
constexpr uint32_t MATE_THREAT_B = 1u << 3;
constexpr int BOUND_B_SHIFT = 4;
constexpr int AGE_A_SHIFT = 6;
constexpr uint32_t BOUND_BITS = 3;
constexpr uint32_t AGE_BITS = 7;
constexpr uint32_t SLOT_A_FLAGS = MATE_THREAT_A | BOUND_BITS << BOUND_A_SHIFT | AGE_BITS << AGE_A_SHIFT;
constexpr uint32_t SLOT_B_FLAGS = MATE_THREAT_B | BOUND_BITS << BOUND_B_SHIFT;

bool reports_table_changes() { return (winboard_mode && extra_info) || uci_mode; }

HashEntry &entry_of_position() { return hash_table[position_key % hash_entries]; }

// Mate scores travel in the table relative to the node that stored them.
int32_t score_to_table(int32_t score) {
    if (score > MATE_SCORE_LIMIT) return score + search_ply;
    if (score < -MATE_SCORE_LIMIT) return score - search_ply;
    return score;
}

int32_t score_from_table(int32_t score) {
    if (score > MATE_SCORE_LIMIT) return score - search_ply;
    if (score < -MATE_SCORE_LIMIT) return score + search_ply;
    return score;
}

}  // namespace

void tt_allocate() {
    // Step 1. The size: the configured bytes, 16 MB when none are.
    int64_t bytes = hash_size_bytes > 0 ? hash_size_bytes : DEFAULT_HASH_BYTES;
    // Step 2. Replace the old table; a size below one entry still gets one.
    tt_free();
    uint64_t entries = static_cast<uint64_t>(bytes) / HASH_ENTRY_BYTES;
    if (entries == 0) entries = 1;
    hash_table = static_cast<HashEntry *>(std::malloc(entries * HASH_ENTRY_BYTES));
    // Step 3. No memory: the program cannot play without its table.
    if (!hash_table) {
        std::fputs(say(hash_messages::NO_MEMORY), stderr);
        exit_engine(1);
    }
    hash_entries = entries;
    // Step 4. Report, then step 5: start from an empty table.
    if (extra_info || uci_mode)
        print_out(say(hash_messages::ALLOCATED), static_cast<long long>(hash_entries),
                  static_cast<long long>(hash_entries * HASH_ENTRY_BYTES));
    tt_clear();
}

void tt_free() {
    if (!hash_table) return;
    if (reports_table_changes()) print_out("%s", say(hash_messages::FREED));
    std::free(hash_table);
    hash_table = nullptr;
    hash_entries = 0;
}

void tt_clear() {
    if (hash_table) std::memset(static_cast<void *>(hash_table), 0, hash_entries * HASH_ENTRY_BYTES);
    if (reports_table_changes()) print_out("%s", say(hash_messages::CLEARED));
}

void next_hash_age() { hash_age = hash_age >= MAX_HASH_AGE ? 1 : hash_age + 1; }

void tt_store(int32_t depth, int32_t score, bool mate_threat, const MoveRecord &move, int32_t bound) {
    if (!hash_entries) return;
    ++search_counters.hash_stores;
    HashEntry &entry = entry_of_position();
    const int32_t stored_score = score_to_table(score);
    const uint32_t age_a = (entry.flags >> AGE_A_SHIFT) & AGE_BITS;
    const uint32_t bound_bits = static_cast<uint32_t>(bound) & BOUND_BITS;
    if (entry.depth_a > depth && age_a == static_cast<uint32_t>(hash_age)) {
        // A deeper result of this search holds slot A: keep it.
        entry.key_b = position_key;
        entry.depth_b = static_cast<int16_t>(depth);
        entry.score_b = stored_score;
        entry.move_b = move;
        entry.flags = (entry.flags & ~SLOT_B_FLAGS) | (mate_threat ? MATE_THREAT_B : 0) | bound_bits << BOUND_B_SHIFT;
        return;
    }
    entry.key_a = position_key;
    entry.depth_a = static_cast<int16_t>(depth);
    entry.score_a = stored_score;
    entry.move_a = move;
    entry.flags = (entry.flags & ~SLOT_A_FLAGS) | (mate_threat ? MATE_THREAT_A : 0) |
                  bound_bits << BOUND_A_SHIFT | (static_cast<uint32_t>(hash_age) & AGE_BITS) << AGE_A_SHIFT;
}

int32_t tt_probe(int32_t beta, int32_t depth, HashProbe *probe, bool *null_hint) {
    // Step 1. Defaults; the null-move permission stays as the caller gave it.
    probe->move = NULL_MOVE;
    if (!hash_entries) return BOUND_NOT_FOUND;
    ++search_counters.hash_probes;
    const HashEntry &entry = entry_of_position();

    // Step 2. Slot A answers for its own age only; slot B for any.
    int32_t slot_depth, slot_score, slot_bound;
    bool slot_threat;
    const MoveRecord *slot_move;
    if (entry.key_a == position_key && ((entry.flags >> AGE_A_SHIFT) & AGE_BITS) == static_cast<uint32_t>(hash_age)) {
        slot_depth = entry.depth_a;
        slot_score = entry.score_a;
        slot_bound = (entry.flags >> BOUND_A_SHIFT) & BOUND_BITS;
        slot_threat = entry.flags & MATE_THREAT_A;
        slot_move = &entry.move_a;
    } else if (entry.key_b == position_key) {
        slot_depth = entry.depth_b;
        slot_score = entry.score_b;
        slot_bound = (entry.flags >> BOUND_B_SHIFT) & BOUND_BITS;
        slot_threat = entry.flags & MATE_THREAT_B;
        slot_move = &entry.move_b;
    } else {
        return BOUND_NOT_FOUND;
    }
    ++search_counters.hash_hits;

    // Step 3. A fail-low nearly as deep says a null move would fail too.
    if (slot_bound == BOUND_UPPER && slot_depth >= depth - NULL_HINT_DEPTH_MARGIN && slot_score < beta)
        *null_hint = false;

    // Steps 4 and 5. Too shallow an entry still gives its move for ordering.
    probe->mate_threat = slot_threat;
    probe->move = *slot_move;
    if (slot_depth < depth) return BOUND_TOO_SHALLOW;
    probe->score = score_from_table(slot_score);
    return slot_bound;
}

void print_hash_pv(int count, char *text, std::size_t size, bool mark) {
    // Step 1. The count runs out, or no table.
    if (count <= 1 || !hash_entries) return;
    // Step 2. Slot A of this very position, whatever its age.
    const HashEntry &entry = entry_of_position();
    if (entry.key_a != position_key) return;
    // Step 3. Only a move that is legal here is followed.
    char coordinates[MOVE_TEXT_SIZE];
    move_text(entry.move_a, coordinates);
    MoveRecord move;
    if (!parse_move_text(coordinates, &move)) return;
    // Step 4. Write it and go on from the position after it.
    char san[SAN_TEXT_SIZE];
    san_text(move, san);
    const bool was_in_check = in_check();
    make_move(move);
    if (move_was_legal(move, was_in_check)) {
        char piece[SAN_TEXT_SIZE + 32];
        int length = 0;
        if (side_to_move == BLACK) length = std::snprintf(piece, sizeof piece, "%d. ", game_ply / 2 + 1);
        // Unmarked moves are followed by a blank too: without it the moves of
        // the continuation ran together ("e4e52. Nf3").
        std::snprintf(piece + length, sizeof piece - length, "%s%s%s", mark ? "<" : "", san, mark ? "> " : " ");
        const std::size_t used = std::strlen(text);
        if (used < size) std::snprintf(text + used, size - used, "%s", piece);
        print_hash_pv(count - 1, text, size, mark);
    }
    unmake_move(move);
}
