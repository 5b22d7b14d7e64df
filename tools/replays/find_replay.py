#!/usr/bin/env python3
"""Finds a recorded input that wins a room level, shot by shot, by playing the real game headless.

For each shot it tries every aim point of a grid (in parallel), keeps the one that leaves the fewest monsters
alive (the earliest on a tie), and goes on until the level is won. The script it writes is what a player's mouse
would have done: press at the point, release two frames later, one shot every SPACING frames.

  tools/replays/find_replay.py --binary build/release/grumblenook --level 1-4 --out content/replays/1-4.json
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

FIRST_FRAME = 40     # the cannon unlocks 0.3 s after the level starts
SPACING = 200        # frames between shots: flight, fuse and blast settle


def script_for(shots):
    events = []
    for i, (x, y) in enumerate(shots):
        f = FIRST_FRAME + i * SPACING
        events.append({"frame": f, "type": "down", "world": [x, y]})
        events.append({"frame": f + 2, "type": "up", "world": [x, y]})
    return {"events": events}


def play(binary, content, level, shots, seed):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "input.json")
        with open(path, "w") as f:
            json.dump(script_for(shots), f)
        args = [binary, "--headless", "--debug", "--data-dir", os.path.join(tmp, "data"), "--scene", level,
                "--input", path, "--summary", "--seed", str(seed)]
        if content:
            args += ["--content", content]
        out = subprocess.run(args, capture_output=True, text=True, timeout=600).stdout
    summary = {}
    for line in out.splitlines():
        try:
            j = json.loads(line)
            if isinstance(j, dict):
                summary = j
        except ValueError:
            pass
    return summary


def frange(a, b, step):
    v = a
    while v <= b + 1e-9:
        yield round(v, 2)
        v += step


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--binary", required=True)
    p.add_argument("--content")
    p.add_argument("--level", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--max-shots", type=int, default=6)
    p.add_argument("--x", default="-5,8,0.5")
    p.add_argument("--y", default="-3.4,4,0.4")
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    xs = list(frange(*map(float, a.x.split(","))))
    ys = list(frange(*map(float, a.y.split(","))))
    grid = [(x, y) for y in ys for x in xs]
    shots = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for _ in range(a.max_shots):
            results = list(pool.map(lambda c: play(a.binary, a.content, a.level, shots + [c], a.seed), grid))
            best = min(range(len(grid)),
                       key=lambda i: (0 if results[i].get("won") else 1, results[i].get("monstersLeft", 99)))
            shots.append(grid[best])
            print(f"shot {len(shots)} at {grid[best]}: {results[best]}", flush=True)
            if results[best].get("won"):
                with open(a.out, "w") as f:
                    json.dump(script_for(shots), f, indent=1)
                    f.write("\n")
                return 0
    print("no win within", a.max_shots, "shots", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
