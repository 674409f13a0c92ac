/*
 * Defines each setting with its starting value, along with the conversions the settings file and
 * the UCI options share: a range check for sizes, percent of a ply to sixteenths, and a
 * case-insensitive variant lookup.
 */
#include "settings.h"

#include <cctype>
#include <string>

int32_t HashMB = 1;
int32_t PHashMB = 1;
int32_t EHashMB = 1;

std::string OPNBookFile = "libro.bin";
std::string LogFolder = "logs\\";
std::string EGTBDir;
// 1 << 20 is 1048576 bytes, one megabyte, since this setting is held in bytes.
int32_t EGTBCacheMB = 1 << 20;

uint8_t Resign = 1;
int32_t ResignValue = -850;

uint8_t CreateLog = 0;
uint8_t LogInSingleFile = 0;
uint8_t UniqueLogPerGame = 0;

uint8_t OpeningsBook = 1;
uint8_t ExtraInfo = 1;
uint8_t LazyEval = 0;
uint8_t NullMove = 1;
uint8_t Futility = 0;
uint8_t DeltaPrune = 0;
uint8_t IID = 1;
int16_t AspirationWindow = 35;

int16_t NullMoveMin = 32;
int16_t NullMoveMax = 48;
int16_t CheckExtension = 16;
int16_t RecapExtension = 12;
int16_t SingleRepCheckExtension = 12;
int16_t MateThreatExtension = 12;
int16_t PawnPushExtension = 12;

int16_t PawnValue = 100;
int16_t KnightValue = 300;
int16_t BishopValue = 300;
int16_t RookValue = 500;
int16_t QueenValue = 900;

int32_t Variant = VARIANT_NORMAL;

// Example: with max 64, the values 0 and 65 give false, while 1 and 64 give true.
bool size_setting(long long megabytes, int32_t max) { return megabytes >= 1 && megabytes <= max; }

// Example: 150 gives 1 x 16 + 50 x 16 / 100 = 16 + 8 = 24, the same as 2400 / 100. For -150 both
// parts come out negative, giving -24.
int16_t percent_to_sixteenths(long long percent) {
    // Hundreds and the rest apart, so that no 64-bit value overflows; the
    // result is the truncated percent x 16 / 100 all the same.
    return int16_t(percent / 100 * 16 + percent % 100 * 16 / 100);
}

namespace {

std::string lower_case(std::string text) {
    for (char &c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

int32_t variant_from_word(const char *word) {
    // Lowering the word first lets "FRC" or "NoCastle" match as well.
    const std::string name = lower_case(word);
    if (name == "frc") return VARIANT_FRC;
    if (name == "nocastle") return VARIANT_NOCASTLE;
    return VARIANT_NORMAL;
}
