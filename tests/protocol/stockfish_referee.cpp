/*
 * Each referee keeps its base position and the moves played. After every change, look() sends the
 * whole position to the single shared stockfish and caches the results. From "d" it takes the FEN,
 * the position key and the checkers; from "go perft 1" it takes the legal moves. Every query then
 * reads these cached fields without asking stockfish again. Repetitions are counted as equal keys
 * over the game, and from_san matches SAN text against the cached moves using the piece placement
 * decoded from the FEN.
 */
#include "stockfish_referee.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "child_process.h"

namespace {

// Each read from stockfish waits at most 10 seconds before throwing.
constexpr int ORACLE_TIMEOUT_MS = 10000;

// The one stockfish of the test process, started on first use.
ChildProcess &oracle() {
    // The static pointer keeps one process for the whole test process. It is started on the first
    // call, and the uci handshake must end in uciok.
    static std::unique_ptr<ChildProcess> process;
    if (!process) {
        process = std::make_unique<ChildProcess>(STOCKFISH);
        process->write_line("uci");
        if (!process->read_until("uciok", ORACLE_TIMEOUT_MS)) throw std::runtime_error("stockfish does not answer");
    }
    return *process;
}

// The lines up to the one that starts with prefix, that one included.
std::vector<std::string> lines_through(const std::string &prefix) {
    ChildProcess &process = oracle();
    auto lines = process.read_until_prefix(prefix, ORACLE_TIMEOUT_MS);
    if (!lines) throw std::runtime_error("stockfish sent no \"" + prefix + "\" line");
    // read_until_prefix returns only the lines before the match, so the matching line is added
    // here; look needs the "Checkers:" line itself.
    lines->push_back(process.last_line());
    return *lines;
}

std::string after_prefix(const std::vector<std::string> &lines, const std::string &prefix) {
    for (const std::string &line : lines)
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return "";
}

// The FEN field at index (0 placement, 1 side, ...).
std::string fen_field(const std::string &fen, int index) {
    std::istringstream fields(fen);
    std::string field;
    // Returns "" when the FEN has too few fields; std::stoi then throws in fifty_counter.
    for (int i = 0; i <= index; ++i)
        if (!(fields >> field)) return "";
    return field;
}

}  // namespace

StockfishReferee::StockfishReferee() { set_uci_position("position startpos"); }

bool StockfishReferee::set_uci_position(const std::string &line) {
    std::istringstream words(line);
    std::string word;
    words >> word >> word;
    // base_ becomes "startpos", or "fen" followed by the FEN fields gathered below.
    base_ = word == "startpos" ? "startpos" : "fen";
    if (word == "fen")
        while (words >> word && word != "moves") base_ += " " + word;
    else
        words >> word;
    played_.clear();
    // Cleared so that repetitions count from the new base; look pushes the base position's key.
    keys_.clear();
    look();
    bool all_legal = true;
    while (words >> word) all_legal = play(word) && all_legal;
    return all_legal;
}

bool StockfishReferee::play(const std::string &move) {
    // Only moves that perft listed for the current position are accepted, and nothing changes on a
    // refusal.
    if (!is_legal(move)) return false;
    played_.push_back(move);
    look();
    return true;
}

bool StockfishReferee::is_legal(const std::string &move) const {
    return std::find(moves_.begin(), moves_.end(), move) != moves_.end();
}

bool StockfishReferee::white_to_move() const { return fen_field(fen_, 1) == "w"; }

int StockfishReferee::fifty_counter() const { return std::stoi(fen_field(fen_, 4)); }

// The current key is last; with keys A B A B A, A counts 3. keys_ is never empty here, because
// every look pushes a key.
int StockfishReferee::repetitions() const { return int(std::count(keys_.begin(), keys_.end(), keys_.back())); }

bool StockfishReferee::insufficient_material() const {
    int minors = 0;
    for (const char c : fen_field(fen_, 0)) {
        // Any pawn, rook or queen means enough material; otherwise at most one knight or bishop,
        // of either colour, counts as insufficient.
        if (std::string("PpRrQq").find(c) != std::string::npos) return false;
        if (std::string("NnBb").find(c) != std::string::npos) ++minors;
    }
    return minors <= 1;
}

bool StockfishReferee::game_over(std::string *why) const {
    std::string reason;
    // Checked in this order: no legal move, then 100 half-moves, then threefold repetition, then
    // material.
    if (moves_.empty()) reason = "no legal move";
    else if (fifty_counter() >= 100) reason = "fifty moves";
    else if (repetitions() >= 3) reason = "threefold repetition";
    else if (insufficient_material()) reason = "insufficient material";
    if (why) *why = reason;
    return !reason.empty();
}

std::string StockfishReferee::from_san(const std::string &text) const {
    std::string san = text;
    while (!san.empty() && std::string("+#!?").find(san.back()) != std::string::npos) san.pop_back();
    // The men of the placement by square name ("e4" -> 'P').
    std::map<std::string, char> men;
    // Walks the placement from a8: digits skip empty squares and "/" drops a rank, so
    // "rnbqkbnr/..." maps a8 to 'r' and b8 to 'n'.
    int rank = 8, file = 0;
    for (const char c : fen_field(fen_, 0)) {
        if (c == '/') {
            --rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else {
            men[std::string(1, char('a' + file)) + char('0' + rank)] = c;
            ++file;
        }
    }
    auto man_on = [&](const std::string &square) {
        const auto found = men.find(square);
        // Uppercased so that the piece type matches either colour; an empty square gives ' '.
        return found == men.end() ? ' ' : char(std::toupper(static_cast<unsigned char>(found->second)));
    };
    // Castling is the king's move of two files.
    std::string wanted_from, wanted_to, from_hint;
    char piece = 'K', promotion = 0;
    if (san == "O-O" || san == "O-O-O") {
        wanted_to = san == "O-O" ? "g" : "c";
    } else {
        // Only uppercase piece letters count, so "exd5" is a pawn move.
        piece = std::string("KQRBN").find(san[0]) != std::string::npos ? san[0] : 'P';
        std::string rest = piece == 'P' ? san : san.substr(1);
        if (const std::size_t equals = rest.find('='); equals != std::string::npos) {
            // Lowercased to match the fifth character of a coordinate move such as "e7e8q".
            promotion = char(std::tolower(static_cast<unsigned char>(rest[equals + 1])));
            rest.erase(equals);
        }
        // With captures removed, "exd5" becomes "ed5": target "d5", hint "e"; "Nbd7" gives hint
        // "b".
        rest.erase(std::remove(rest.begin(), rest.end(), 'x'), rest.end());
        if (rest.size() < 2) return "";
        wanted_to = rest.substr(rest.size() - 2);
        from_hint = rest.substr(0, rest.size() - 2);
    }
    std::string found;
    for (const std::string &move : moves_) {
        const std::string from = move.substr(0, 2), to = move.substr(2, 2);
        if (man_on(from) != piece) continue;
        if (wanted_to.size() == 1) {
            // Castling: the king's file moves by two towards g or c.
            if (to[0] != wanted_to[0] || std::abs(to[0] - from[0]) != 2) continue;
        } else if (to != wanted_to) {
            continue;
        }
        // Every hint character must be the source's file or rank.
        if (!std::all_of(from_hint.begin(), from_hint.end(), [&](char c) { return c == from[0] || c == from[1]; }))
            continue;
        // A move without a fifth character compares as 0, so it matches only SAN with no
        // promotion.
        if ((move.size() == 5 ? move[4] : 0) != promotion) continue;
        // A second match makes the SAN ambiguous, so "" is returned.
        if (!found.empty()) return "";
        found = move;
    }
    return found;
}

void StockfishReferee::look() {
    ChildProcess &process = oracle();
    std::string position = "position " + base_;
    // " moves" is added only when there are moves to list.
    if (!played_.empty()) position += " moves";
    for (const std::string &move : played_) position += " " + move;
    process.write_line(position);
    process.write_line("d");
    const std::vector<std::string> board = lines_through("Checkers:");
    fen_ = after_prefix(board, "Fen: ");
    keys_.push_back(after_prefix(board, "Key: "));
    // Anything other than blanks after "Checkers:" means the side to move is in check.
    in_check_ = after_prefix(board, "Checkers:").find_first_not_of(' ') != std::string::npos;
    process.write_line("go perft 1");
    moves_.clear();
    for (const std::string &line : lines_through("Nodes searched:")) {
        const std::size_t colon = line.find(": ");
        // Perft lines look like "e2e4: 1"; the text before the colon is the move, and the "Nodes
        // searched" total is left out.
        if (colon != std::string::npos && line.rfind("Nodes", 0) != 0) moves_.push_back(line.substr(0, colon));
    }
}
