// The published perft counts of tests/data/perft.txt, one position a line:
// "fen ;D1 20 ;D2 400 ...". Both engines' move generators are held to them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct PerftLine {
    std::string fen;
    std::vector<std::pair<int, uint64_t>> counts;  // depth, leaves
};

inline std::vector<PerftLine> read_perft_file(const std::string &path) {
    std::vector<PerftLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        std::stringstream fields(text);
        PerftLine line;
        std::string field;
        std::getline(fields, line.fen, ';');
        while (std::getline(fields, field, ';')) {
            int depth;
            unsigned long long leaves;
            if (std::sscanf(field.c_str(), " D%d %llu", &depth, &leaves) == 2) line.counts.push_back({depth, leaves});
        }
        lines.push_back(line);
    }
    return lines;
}
