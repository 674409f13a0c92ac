#!/usr/bin/env python3
"""Measures Fairy-Max's nodes per second on the positions of the search
benchmarks (bench_positions.h), for comparison with the classic engine's
figure (classic-search-bench).

One engine searches every position, each set up through the xboard edit
mode (Fairy-Max has no setboard), to a fixed depth under a clock too long to
matter, with thinking output on. The nodes and the centiseconds of the last
thinking line of each search, the engine's own account, are added up.
Usage: fairymax_nps.py [depth] [path of fairymax]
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


def run(engine, fens, depth):
    """Nodes and centiseconds of the last thinking line of every search, added up."""
    proc = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(lines):
        proc.stdin.write("\n".join(lines) + "\n")
        proc.stdin.flush()

    send(["xboard", "protover 2"])
    total_nodes = total_centiseconds = 0
    for fen in fens:
        send(edit_commands(fen) + ["level 0 999 0", "post", "sd %d" % depth, "go"])
        nodes = centiseconds = 0
        for line in proc.stdout:
            fields = line.split()
            if len(fields) >= 4 and all(f.lstrip("-").isdigit() for f in fields[:4]):
                centiseconds, nodes = int(fields[2]), int(fields[3])
            if line.startswith("move "):
                break
        total_nodes += nodes
        total_centiseconds += centiseconds
    send(["quit"])
    proc.wait()
    return total_nodes, total_centiseconds


def main():
    depth = int(sys.argv[1]) if len(sys.argv) > 1 else 8
    engine = sys.argv[2] if len(sys.argv) > 2 else "/usr/games/fairymax"
    fens = positions()
    nodes, centiseconds = run(engine, fens, depth)
    print("Positions: %d  Depth: %d" % (len(fens), depth))
    print("Nodes: %d" % nodes)
    print("Time: %.2f s" % (centiseconds / 100))
    print("Nodes/second: %.0f" % (nodes / (centiseconds / 100) if centiseconds else 0))


if __name__ == "__main__":
    main()
