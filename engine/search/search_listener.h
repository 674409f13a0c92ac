// What a think tells the front end that asked for it: the search says what
// happened and with which numbers, the listener decides whether a line is
// written and what it says. Each event does nothing unless overridden.
#pragma once

#include "board.h"

class SearchListener {
public:
    virtual ~SearchListener() = default;

    // The book answered with move on board; no search follows.
    virtual void book_move(Board & /*board*/, Move /*move*/) {}
    // A ponder search plays the opponent's expected reply on board first.
    virtual void ponder_hint(Board & /*board*/, Move /*move*/) {}
    // The root search takes up a legal move, the first of this root search
    // or a later one: root stands at the root, the move not yet made.
    virtual void root_move_started(Board & /*root*/, Move /*move*/, bool /*first_move*/) {}
    // A root move raised alpha without reaching beta: a new best line.
    virtual void new_best(int /*score*/) {}
    // The root search failed high (BOUND_REPORT_LOWER) or low
    // (BOUND_REPORT_UPPER) and is searched again with a wider window.
    virtual void bound(int /*score*/, int /*bound*/) {}
    // An iteration ended without a stop; the branching factor is its nodes
    // over the last iteration's, 0 for the first.
    virtual void iteration_done(int /*score*/, double /*branching_factor*/) {}
    // The node count reached a multiple of NODES_TICK_INTERVAL.
    virtual void nodes_tick() {}
    // A think that searched is over (never after a book move, a single
    // legal reply or a root without moves).
    virtual void finished(Board & /*board*/) {}
};
