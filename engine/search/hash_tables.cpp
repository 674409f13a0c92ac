/*
 * Holds the search caches: a transposition table of two-slot buckets, an evaluation cache and a
 * pawn cache, each a zeroed power-of-two array sized from its megabyte setting. A key picks its
 * bucket by its low half masked with count minus one. allocate must run before probe or store, and
 * a failed allocation ends the program.
 */
#include "hash_tables.h"

#include "engine_io.h"
#include "search_stats.h"
#include "settings.h"

#include <cstdlib>
#include <cstring>

TranspositionTable main_hash;
EvalHashTable eval_hash;
PawnHashTable pawn_hash;

// Doubles from one until the array's bytes exceed half the setting, so the total lies above half
// and at most the whole; e.g. 1 MB of 16-byte entries gives 65536. Below one entry's size the
// count stays 1.
uint32_t table_entry_count(uint32_t megabytes, uint32_t entry_size) {
    const uint64_t half = uint64_t(megabytes) << 19;
    uint64_t count = 1;
    if (half >= entry_size)
        while (count * entry_size <= half) count <<= 1;
    return uint32_t(count);
}

namespace {

// Releases old, then returns a zeroed array for the setting, or null.
template <typename Entry>
Entry *reallocate(Entry *old, int32_t megabytes, uint32_t &count) {
    std::free(old);
    count = table_entry_count(uint32_t(megabytes), sizeof(Entry));
    auto *fresh = static_cast<Entry *>(std::calloc(count, sizeof(Entry)));
    // old is already freed, so a failure leaves no table; the allocate methods then log and exit.
    if (!fresh) count = 0;
    return fresh;
}

bool same_key(uint32_t low, uint32_t high, uint64_t key) { return low == key_low(key) && high == key_high(key); }

// Mate distances are kept relative to the node that stores them.
int score_to_table(int score, int ply) {
    // A score of MATE_VALUE - 5 (above MATE_BOUND) stored at ply 3 is kept as MATE_VALUE - 2;
    // probed at ply 7 it comes back as MATE_VALUE - 9.
    if (score > MATE_BOUND) return score + ply;
    if (score < -MATE_BOUND) return score - ply;
    return score;
}
int score_from_table(int score, int ply) {
    if (score > MATE_BOUND) return score - ply;
    if (score < -MATE_BOUND) return score + ply;
    return score;
}

}  // namespace

// Transposition table

TranspositionTable::~TranspositionTable() { std::free(entries); }

void TranspositionTable::allocate() {
    entries = reallocate(entries, HashMB, bucket_count);
    if (!entries) {
        log_print("Problem creating main hash table!\n");
        exit_program(1);
    }
    second_slot_count = 0;
    std::memset(fill_by_age, 0, sizeof fill_by_age);
    // Each bucket holds two entries, hence twice the count.
    log_print("Allocated %u hash entries = %u bytes\n", 2 * bucket_count,
                           bucket_count * TT_BUCKET_SIZE);
}

void TranspositionTable::clear() {
    // The age is left as it is; only entries and fill counts are reset.
    if (entries) std::memset(entries, 0, std::size_t(bucket_count) * sizeof(TranspositionBucket));
    second_slot_count = 0;
    std::memset(fill_by_age, 0, sizeof fill_by_age);
}

// Ages run 1 to TABLE_AGES and wrap to 1, never 0, so age 0 marks an empty first slot and
// fill_by_age[age - 1] stays in range.
void TranspositionTable::next_age() { age = age >= TABLE_AGES ? 1 : age + 1; }

int TranspositionTable::probe(uint64_t key, int ply, int beta, int depth, Move &move, int &score,
                              bool &mate_threat, bool &allow_null) {
    ++search_stats.tt_probes;
    move = NO_MOVE;
    mate_threat = false;
    // The mask is a valid index only because bucket_count is a power of two.
    const TranspositionBucket &b = entries[key_low(key) & (bucket_count - 1)];
    int32_t data;
    // A first slot from an older age is ignored; the second slot is accepted at any age, since
    // store writes it with age 0.
    if (same_key(b.key1_low, b.key1_high, key) && tt_age(b.data1) == age) {
        data = b.data1;
        move = b.move1;
    } else if (same_key(b.key2_low, b.key2_high, key)) {
        data = b.data2;
        move = b.move2;
    } else {
        return 0;
    }
    ++search_stats.tt_hits;
    mate_threat = tt_mate_threat(data);
    const int bound = tt_bound(data);
    const int stored_depth = tt_depth(data);
    const int stored_score = tt_score(data);
    // A fail-low entry nearly deep enough says a null move would not reach beta.
    if (bound == BOUND_UPPER && stored_depth >= depth - NULL_HINT_DEPTH_MARGIN && stored_score < beta)
        allow_null = false;
    // move and mate_threat are already set, so a too-shallow hit still hands them back; score is
    // left untouched.
    if (stored_depth < depth) return PROBE_TOO_SHALLOW;
    score = score_from_table(stored_score, ply);
    return bound;
}

void TranspositionTable::store(uint64_t key, int ply, int score, int bound, Move move, bool mate_threat,
                               int depth) {
    score = score_to_table(score, ply);
    // A bound from the widest window (one past mate) has no place in the
    // 16-bit score field and says nothing: it is not kept.
    if (score > MATE_VALUE || score < -MATE_VALUE) return;
    ++search_stats.tt_stores;
    TranspositionBucket &b = entries[key_low(key) & (bucket_count - 1)];
    // A deeper first slot of the current age is kept and the new entry goes to the second slot;
    // second_slot_count rises only when that slot was empty.
    if (tt_depth(b.data1) > depth && tt_age(b.data1) == age) {
        if (b.key2_low == 0 && b.key2_high == 0) ++second_slot_count;
        b.key2_low = key_low(key);
        b.key2_high = key_high(key);
        b.move2 = move;
        b.data2 = pack_tt_data(bound, mate_threat, 0, depth, score);
        return;
    }
    // fill_by_age counts first slots by age: replacing one of another age moves it from the old
    // count (none if empty) to the current one.
    const uint32_t old_age = tt_age(b.data1);
    if (old_age != age) {
        if (old_age != 0) --fill_by_age[old_age - 1];
        ++fill_by_age[age - 1];
    }
    b.key1_low = key_low(key);
    b.key1_high = key_high(key);
    b.move1 = move;
    b.data1 = pack_tt_data(bound, mate_threat, age, depth, score);
}

Move TranspositionTable::best_move(const Board &board) const {
    if (!entries) return NO_MOVE;
    const uint64_t key = board.position_key;
    const TranspositionBucket &b = entries[key_low(key) & (bucket_count - 1)];
    Move move = NO_MOVE;
    if (same_key(b.key1_low, b.key1_high, key))
        move = b.move1;
    else if (same_key(b.key2_low, b.key2_high, key))
        move = b.move2;
    // Ignores ages, and yields NO_MOVE unless the move is pseudo-legal on this board.
    return move != NO_MOVE && board.is_pseudo_legal(move) ? move : NO_MOVE;
}

int TranspositionTable::second_slot_permille() const {
    return int(second_slot_count * 1000.0 / (bucket_count + 1.0));
}

int TranspositionTable::current_age_permille() const {
    return int(fill_by_age[age - 1] * 1000.0 / (bucket_count + 1.0));
}

// The mean of both shares: 200 and 600 per mille give 400.
int TranspositionTable::hashfull() const { return int((second_slot_permille() + current_age_permille()) * 0.5); }

// Evaluation and pawn caches

EvalHashTable::~EvalHashTable() { std::free(entries); }

void EvalHashTable::allocate() {
    entries = reallocate(entries, EHashMB, count);
    if (!entries) {
        log_print("Problem creating evaluation hash table!\n");
        exit_program(1);
    }
    log_print("Allocated %u ehash entries = %u bytes\n", count, count * EVAL_ENTRY_SIZE);
}

void EvalHashTable::clear() {
    if (entries) std::memset(entries, 0, std::size_t(count) * sizeof(EvalHashEntry));
}

PawnHashTable::~PawnHashTable() { std::free(entries); }

void PawnHashTable::allocate() {
    entries = reallocate(entries, PHashMB, count);
    if (!entries) {
        log_print("Problem creating pawn hash table!\n");
        exit_program(1);
    }
    log_print("Allocated %u phash entries = %u bytes\n", count, count * PAWN_ENTRY_SIZE);
}

void PawnHashTable::clear() {
    if (entries) std::memset(entries, 0, std::size_t(count) * sizeof(PawnHashEntry));
}
