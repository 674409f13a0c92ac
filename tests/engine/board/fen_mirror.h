// FEN text with the colours exchanged: the position seen from the other side,
// which a symmetric evaluation scores alike (each from its own side to move).
#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

// Reverses the ranks, swaps letter case, the side to move and the castling
// letters, and moves an en-passant square to the other colour's rank.
inline std::string mirror_fen(const std::string &fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, ep, rest;
    in >> placement >> side >> castling >> ep;
    std::getline(in, rest);

    std::vector<std::string> ranks;
    std::string rank;
    for (char c : placement + "/") {
        if (c == '/') {
            ranks.push_back(rank);
            rank.clear();
        } else {
            rank += std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(static_cast<unsigned char>(c)))
                                                                : char(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    std::reverse(ranks.begin(), ranks.end());
    std::string mirrored;
    for (std::size_t i = 0; i < ranks.size(); ++i) mirrored += (i ? "/" : "") + ranks[i];

    std::string rights;
    for (char c : std::string("KQkq")) {
        const char twin = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
        if (castling.find(twin) != std::string::npos) rights += c;
    }
    if (rights.empty()) rights = "-";
    if (ep.size() == 2) ep[1] = char('1' + '8' - ep[1]);
    return mirrored + (side == "w" ? " b " : " w ") + rights + " " + ep + rest;
}
