#!/usr/bin/env python3
"""Measures Fairy-Max's nodes per second on the positions of the search
benchmarks (bench_positions.h), for comparison with the classic engine's
figure (classic-search-bench).

Each position is set up through the xboard edit mode (Fairy-Max has no
setboard) and searched for a fixed time with thinking output on; the nodes
and centiseconds of the last thinking line of each search are added up.
Usage: fairymax_nps.py [seconds per position] [path of fairymax]
"""
import re
import subprocess
import sys

BENCH = __file__.replace("fairymax_nps.py", "bench_positions.h")


def positions():
    with open(BENCH) as source:
        return re.findall(r'^\s+"([^"]+ [wb] [^"]*)",$', source.read(), re.M)


def edit_commands(fen):
    placement, side = fen.split()[:2]
    white, black = [], []
    for row, rank_text in enumerate(placement.split("/")):
        file = 0
        for c in rank_text:
            if c.isdigit():
                file += int(c)
                continue
            square = "abcdefgh"[file] + str(8 - row)
            (white if c.isupper() else black).append(c.upper() + square)
            file += 1
    lines = ["new", "force", "edit", "#"] + white + ["c"] + black + ["."]
    # Black to move: the old "black" command, which Fairy-Max still reads.
    if side == "b":
        lines.append("black")
    return lines


def search(engine, fen, seconds):
    lines = ["xboard", "protover 2"] + edit_commands(fen) + ["post", "st %d" % seconds, "go"]
    proc = subprocess.run([engine], input="\n".join(lines) + "\n", capture_output=True, text=True,
                          timeout=seconds * 4 + 10)
    nodes = centiseconds = 0
    for line in proc.stdout.splitlines():
        fields = line.split()
        if len(fields) >= 4 and all(f.lstrip("-").isdigit() for f in fields[:4]):
            centiseconds, nodes = int(fields[2]), int(fields[3])
    return nodes, centiseconds


def main():
    seconds = int(sys.argv[1]) if len(sys.argv) > 1 else 2
    engine = sys.argv[2] if len(sys.argv) > 2 else "/usr/games/fairymax"
    total_nodes = total_cs = 0
    fens = positions()
    for fen in fens:
        nodes, cs = search(engine, fen, seconds)
        total_nodes += nodes
        total_cs += cs
    print("Positions: %d  Seconds each: %d" % (len(fens), seconds))
    print("Nodes: %d" % total_nodes)
    print("Time: %.2f s" % (total_cs / 100))
    print("Nodes/second: %.0f" % (total_nodes / (total_cs / 100) if total_cs else 0))


if __name__ == "__main__":
    main()
