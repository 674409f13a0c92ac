#!/usr/bin/env python3
"""Measures both engines beside the two reference engines in one run and
prints the ratios the speed work is judged by:

- perft: the start position to depth 6, each engine's perft bench against
  Stockfish's bulk-counted "go perft 6" (time over Stockfish's time);
- search: each engine's search bench in nodes per second against Fairy-Max's
  on the same positions (fairymax_nps.py).

Every figure is the best of several runs, as the machine may be busy.
Usage: speed_report.py [build directory] [runs]
"""
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STOCKFISH = "/usr/games/stockfish"
START_LEAVES_6 = 119060324


def stockfish_perft_seconds():
    proc = subprocess.Popen([STOCKFISH], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    proc.stdin.write("uci\nisready\n")
    proc.stdin.flush()
    for line in proc.stdout:
        if line.strip() == "readyok":
            break
    start = time.monotonic()
    proc.stdin.write("position startpos\ngo perft 6\n")
    proc.stdin.flush()
    for line in proc.stdout:
        if line.startswith("Nodes searched"):
            seconds = time.monotonic() - start
            if int(line.split(":")[1]) != START_LEAVES_6:
                sys.exit("stockfish counted " + line.strip())
            break
    proc.stdin.write("quit\n")
    proc.stdin.flush()
    proc.wait()
    return seconds


def perft_bench_seconds(program):
    output = subprocess.run([program], capture_output=True, text=True, check=True).stdout
    found = re.search(r"^start\s+depth 6\s+leaves\s+(\d+)\s+([\d.]+) s", output, re.M)
    if not found or int(found.group(1)) != START_LEAVES_6:
        sys.exit(program + " printed:\n" + output)
    return float(found.group(2))


def search_bench(program):
    output = subprocess.run([program], capture_output=True, text=True, check=True).stdout
    nodes = int(re.search(r"^Nodes: (\d+)", output, re.M).group(1))
    nps = float(re.search(r"^Nodes/second: ([\d.]+)", output, re.M).group(1))
    return nodes, nps


def fairymax_nps():
    output = subprocess.run([sys.executable, os.path.join(HERE, "fairymax_nps.py")], capture_output=True,
                            text=True, check=True).stdout
    return float(re.search(r"^Nodes/second: ([\d.]+)", output, re.M).group(1))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "build", "release")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    tools = os.path.join(build, "tools")

    stockfish = min(stockfish_perft_seconds() for _ in range(runs))
    perft = {name: min(perft_bench_seconds(os.path.join(tools, program)) for _ in range(runs))
             for name, program in (("tolvek", "perft-bench"), ("tolvek-classic", "classic-perft-bench"))}
    fairymax = max(fairymax_nps() for _ in range(runs))
    search = {}
    for name, program in (("tolvek", "search-bench"), ("tolvek-classic", "classic-search-bench")):
        results = [search_bench(os.path.join(tools, program)) for _ in range(runs)]
        search[name] = (results[0][0], max(nps for _, nps in results))

    print("perft, start position depth 6 (%d leaves)" % START_LEAVES_6)
    print("  %-16s %8.3f s" % ("stockfish", stockfish))
    for name, seconds in perft.items():
        print("  %-16s %8.3f s  %6.2f M leaves/s  %5.2f x stockfish's time" %
              (name, seconds, START_LEAVES_6 / seconds / 1e6, seconds / stockfish))
    print("search, bench positions")
    print("  %-16s %12.0f nodes/s" % ("fairymax", fairymax))
    for name, (nodes, nps) in search.items():
        print("  %-16s %12.0f nodes/s  %5.2f x fairymax's  (signature %d)" % (name, nps, nps / fairymax, nodes))


if __name__ == "__main__":
    main()
