// The engine's settings: one global value per key of tolvek.ini, named like
// the key without its colon, with the defaults the program starts with. The
// core reads them; the shell fills them from the file and the UCI options.
#pragma once

#include <cstdint>
#include <string>

// Hash sizes
extern int32_t HashMB;   // transposition table, megabytes
extern int32_t PHashMB;  // pawn cache, megabytes
extern int32_t EHashMB;  // evaluation cache, megabytes

// Files and folders
extern std::string OPNBookFile;  // opening book
extern std::string LogFolder;    // numbered logs; ends in a directory separator
extern std::string EGTBDir;      // tablebase directory list
extern int32_t EGTBCacheMB;      // tablebase cache, held in bytes despite the name

// Resignation
extern uint8_t Resign;
extern int32_t ResignValue;

// Logging
extern uint8_t CreateLog;
extern uint8_t LogInSingleFile;
extern uint8_t UniqueLogPerGame;

// Search and evaluation switches
extern uint8_t OpeningsBook;
extern uint8_t ExtraInfo;
extern uint8_t LazyEval;
extern uint8_t NullMove;
extern uint8_t Futility;
extern uint8_t DeltaPrune;
extern uint8_t IID;
extern int16_t AspirationWindow;

// Null move and extensions, in sixteenths of a ply
extern int16_t NullMoveMin;
extern int16_t NullMoveMax;
extern int16_t CheckExtension;
extern int16_t RecapExtension;
extern int16_t SingleRepCheckExtension;
extern int16_t MateThreatExtension;
extern int16_t PawnPushExtension;

// Piece values, centipawns
extern int16_t PawnValue;
extern int16_t KnightValue;
extern int16_t BishopValue;
extern int16_t RookValue;
extern int16_t QueenValue;

// Rules of the game
constexpr int32_t VARIANT_NORMAL = 0;
constexpr int32_t VARIANT_FRC = 1;
constexpr int32_t VARIANT_NOCASTLE = 2;
extern int32_t Variant;

// Ranges the size settings must keep (the same as their UCI options).
constexpr int32_t HASH_MB_MAX = 1024;
constexpr int32_t EHASH_MB_MAX = 512;
constexpr int32_t PHASH_MB_MAX = 64;
constexpr int32_t EGTB_CACHE_MB_MAX = 64;
constexpr int EGTB_CACHE_SHIFT = 20;  // megabytes to bytes

// Conversions shared with the UCI options.
// A size in megabytes within 1..max, or false (the setting then stays).
bool size_setting(long long megabytes, int32_t max);
// Percent of a ply as sixteenths of a ply, truncated toward zero.
int16_t percent_to_sixteenths(long long percent);
// The variant named by a word: "frc", "nocastle", anything else normal.
int32_t variant_from_word(const char *word);
