// Counting tools for the move generator of tolvek-classic: perft (positions
// per ply below the current one), divide (the leaves under each root move)
// and the generator's speed test.
#pragma once

#include <cstdint>

#include "messages.h"

constexpr int MAX_PERFT_DEPTH = 16;
// Positions found at ply k + 1 below the root, for the last perft or divide.
extern uint64_t ply_counts[MAX_PERFT_DEPTH];

// Fills ply_counts for every legal line to depth (1..MAX_PERFT_DEPTH), quietly.
void count_perft(int depth);
// Counts every legal line to depth (1..MAX_PERFT_DEPTH, else a refusal line)
// and prints the count per ply with running sums, the leaves and the time.
void perft_report(int depth);
// As perft, with the leaves under each root move first, all on one line.
void divide_report(int depth);

// Generating the start position's moves a million times, then generating,
// making and unmaking them a million times: the time and the rate of each.
constexpr int32_t SPEED_TEST_ROUNDS = 1000000;
void move_speed_test(int32_t rounds = SPEED_TEST_ROUNDS);

namespace perft_messages {
inline constexpr Message BAD_DEPTH{"Error: the depth must be from 1 to %d.\n",
                                   "Error: la profundidad debe ser de 1 a %d.\n"};
inline constexpr Message PERFT_RESULT{"Result for perft %d\n", "Resultados de perft %d\n"};
inline constexpr Message DIVIDE_RESULT{"Result for divide %d\n", "Resultados de divide %d\n"};
inline constexpr Message NODES_AND_TIME{"telluser Nodes: %llu - Time: %.2f sec.\n",
                                        "telluser Nodos: %llu - Time: %.2f sec.\n"};
inline constexpr Message GENERATED{"Generated 20.000.000 movs.\n", "Generados 20.000.000 movs\n"};
inline constexpr Message GENERATED_MADE_UNMADE{"Generated/made/unmade 20.000.000 movs.\n",
                                               "Generados/hechos/deshechos 20.000.000 movs.\n"};
inline constexpr Message TIME_USED{"Time used: %.2f sec.\n", "Tiempo utilizado: %.2f sec.\n"};
inline constexpr Message GENERATION_RATE{"movs/sec.: %lld\n", "movs/seg.: %lld\n"};
inline constexpr Message MAKE_RATE{"movs/sec.: %lld\n", "movs/seg..: %lld\n"};
inline constexpr const Message *ALL[] = {&BAD_DEPTH, &PERFT_RESULT,          &DIVIDE_RESULT, &NODES_AND_TIME,
                                         &GENERATED, &GENERATED_MADE_UNMADE, &TIME_USED,     &GENERATION_RATE,
                                         &MAKE_RATE};
}  // namespace perft_messages
