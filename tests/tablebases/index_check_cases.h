// Which positions the sampled and exhaustive index checks visit.
#pragma once

#include <string>
#include <vector>

#include "position_enumeration.h"

struct ClassSide {
    int id;
    int side;
};

// Every class side with ids first..last.
std::vector<ClassSide> class_sides(int first, int last);
std::string class_side_name(const ClassSide &c);

// Visits every legal placement of the class side's men with the kings on every
// square pair (the whole class), and checks each.
std::string check_every_position(const ClassSide &c, uint64_t *positions);

// Visits every legal placement with the kings on a few pairs chosen from seed
// and on all their symmetric images, and checks each.
std::string check_king_pairs(const ClassSide &c, int pairs, uint64_t seed, uint64_t *positions);

// Checks random legal positions of the class side.
std::string check_random_positions(const ClassSide &c, int samples, uint64_t seed);

// Checks random legal positions of the class side, each also with every open
// en-passant capture: the index is below the count (or range) and in its
// section, a shared index means symmetric images, exchanging like men changes
// nothing, the invert flag is the same as turning the board upside down, and
// side 1 of a symmetric class is side 0 with the colours exchanged.
std::string check_sampled_properties(const ClassSide &c, int samples, uint64_t seed);

// From random legal positions, moves two of the men (kings stay) over every
// square they may take, and checks the indices of all legal results as above.
std::string check_neighbourhoods(const ClassSide &c, int rounds, uint64_t seed, uint64_t *positions);
