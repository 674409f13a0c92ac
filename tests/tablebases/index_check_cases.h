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
