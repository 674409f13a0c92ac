// EPD test suites of tolvek-classic: whether a move solves an EPD line, the
// suite runner with its result file, and the built-in benchmark over the 35
// positions of the LCT II suite. Both are console tools: their searches read
// no input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board.h"
#include "messages.h"

// Limits of the runner
constexpr std::size_t EPD_FILE_NAME_SIZE = 260;  // a suite's name of at most 259 characters
constexpr std::size_t EPD_LINE_SIZE = 2000;      // suite lines of at most 1999 characters; the rest is dropped
constexpr int32_t MIN_SECONDS_PER_POSITION = 1;
constexpr int EPD_RULE_WIDTH = 80;  // the dashes and equal signs of the result file

// The LCT II suite in the order of its ids: 14 positional (LCTII.POS.01-14),
// 12 combination (LCTII.CMB.01-12) and 9 endgame (LCTII.FIN.01-09) positions,
// each with its best move in English SAN and its id.
constexpr int LCT2_POSITIONS = 35;
extern const char *const LCT2_SUITE[LCT2_POSITIONS];
constexpr int32_t MAX_BENCHMARK_DEPTH = 40;

// Whether move (of the line's position, set up and not yet made) solves the
// EPD line: its SAN in English is one of the moves of the bm operation, or,
// without one, none of the moves of the am operation; false when the line
// has neither. A "+" or "#" at the end of either text does not count.
bool epd_solution_found(const char *line, const MoveRecord &move);

// The console's testepd: asks for a suite and the seconds per position,
// searches every position, and appends the report to the suite's result file.
void run_epd_suite();

// The console's test: asks for a depth and searches the LCT II positions to
// it, without the book; prints the search figures, the time and the score.
void cmd_test(const char *line);

namespace epd_messages {
inline constexpr Message FILE_NAME_QUESTION{"EPD Filename: ", "Nombre del archivo EPD: "};
inline constexpr Message SECONDS_QUESTION{"Seconds per position: ", "Segundos por posici\242n: "};
inline constexpr Message TIME_TOO_SHORT{"The time must be >= 1 sec.\n", "El tiempo debe ser >= 1 seg.\n"};
inline constexpr Message CANNOT_OPEN_SUITE{"I can't open the file %s!\n", "\255No puedo abrir el archivo %s!\n"};
inline constexpr Message CANNOT_OPEN_RESULTS{
    "I can't open the file %s for printing the results!\n",
    "\255No puedo abrir el archivo %s para imprimir los resultados!\n"};
inline constexpr Message RESULTS_SUFFIX{"-results.txt", "-resultados.txt"};
// The result file's header line; its Spanish text is stored in Windows-1252.
inline constexpr Message FILE_SECONDS{"Seconds per position: %d\n", "Segundos por posici\363n: %d\n"};
inline constexpr Message POSITION_HEADER{"Position # %d:\n%s\n", "Posici\242n N\247 %d:\n%s\n"};
inline constexpr Message FILE_MOVE{"Tolvek's move: %s   Eval: %4.2f   Depth: %d   Time: %.2fs   Nodes: %llu\n",
                                   "Mov. Tolvek: %s   Eval: %4.2f   Prof: %d   Tiempo: %.2fs   Nodos: %llu\n"};
inline constexpr Message SOLUTION_FOUND{"Solution FOUND\n", "Soluci\242n ENCONTRADA\n"};
inline constexpr Message SOLUTION_NOT_FOUND{"Solution NOT FOUND\n", "Soluci\242n NO ENCONTRADA\n"};
inline constexpr Message FILE_FOUND{"Result: FOUND\n", "Resultado: ENCONTRADO\n"};
inline constexpr Message FILE_NOT_FOUND{"Result: NOT FOUND\n", "Resultado: NO ENCONTRADO\n"};
inline constexpr Message PARTIAL_RESULTS{"Partial results: %d / %d\n", "Resultados parciales: %d / %d\n"};
// The summary on the screen.
inline constexpr Message FINAL_TITLE{"\nFINAL RESULTS:\n", "\nRESULTADOS FINALES:\n"};
inline constexpr Message FINAL_RULE{"---------------\n\n", "--------------------\n\n"};
inline constexpr Message FOUND_POSITIONS{"Found positions     -> %d (%.2f%%)\n",
                                         "Posiciones encontradas     -> %d (%.2f%%)\n"};
inline constexpr Message NOT_FOUND_POSITIONS{"Not found positions -> %d (%.2f%%)\n",
                                             "Posiciones no encontradas  -> %d (%.2f%%)\n"};
inline constexpr Message TOTAL_RULE{"----------------------\n", "-----------------------------\n"};
inline constexpr Message TOTAL_POSITIONS{"Total positions     -> %d (100.00%%)\n",
                                         "Posiciones totales         -> %d (100.00%%)\n"};
inline constexpr Message TOTAL_TIME{"Total time          -> %.2f sec\n", "Tiempo total               -> %.2f seg\n"};
// The summary in the result file.
inline constexpr Message FILE_POSITIONS{"POSITIONS:   %d\n", "POSICIONES:     %d\n"};
inline constexpr Message FILE_FOUND_COUNT{"FOUND:       %d (%.2f%%)\n", "ENCONTRADAS:    %d (%.2f%%)\n"};
inline constexpr Message FILE_NOT_FOUND_COUNT{"NOT FOUND:   %d (%.2f%%)\n", "NO ENCONTRADAS: %d (%.2f%%)\n"};
inline constexpr Message FILE_TOTAL_TIME{"TOTAL TIME:  %.2f seg\n", "TIEMPO TOTAL:   %.2f seg\n"};
inline constexpr Message FILE_TOTAL_NODES{"TOTAL NODES: %llu\n", "NODOS TOTALES:  %llu\n"};
inline constexpr Message FILE_NPS{"NPS:         %lld\n", "NPS:            %lld\n"};
// The benchmark.
inline constexpr Message DEPTH_QUESTION{"Input the search depth: ", "Ingrese la prof. de b\243squeda: "};
inline constexpr Message BAD_DEPTH{"You must input a valid search depth (1-%d)!\n",
                                   "\255Debe ingresar una profundidad de b\243squeda v\240lida (1-%d)!\n"};
inline constexpr Message BENCHMARK_POSITION{"Position #%d\n", "Posici\242n #%d\n"};
inline constexpr Message ELAPSED_TIME{"Elapsed time: %.2f sec\n", "Tiempo transcurrido: %.2f seg\n"};
inline constexpr Message SCORE{"Found: %d of 35\n", "Resueltas: %d de 35\n"};
inline constexpr const Message *ALL[] = {
    &FILE_NAME_QUESTION, &SECONDS_QUESTION,  &TIME_TOO_SHORT,   &CANNOT_OPEN_SUITE,    &CANNOT_OPEN_RESULTS,
    &RESULTS_SUFFIX,     &FILE_SECONDS,      &POSITION_HEADER,  &FILE_MOVE,            &SOLUTION_FOUND,
    &SOLUTION_NOT_FOUND, &FILE_FOUND,        &FILE_NOT_FOUND,   &PARTIAL_RESULTS,      &FINAL_TITLE,
    &FINAL_RULE,         &FOUND_POSITIONS,   &NOT_FOUND_POSITIONS, &TOTAL_RULE,        &TOTAL_POSITIONS,
    &TOTAL_TIME,         &FILE_POSITIONS,    &FILE_FOUND_COUNT, &FILE_NOT_FOUND_COUNT, &FILE_TOTAL_TIME,
    &FILE_TOTAL_NODES,   &FILE_NPS,          &DEPTH_QUESTION,   &BAD_DEPTH,            &BENCHMARK_POSITION,
    &ELAPSED_TIME,       &SCORE};
}  // namespace epd_messages
