#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
"""Plants small faults in source files one at a time and sees whether the tests notice.

Each fault is one token: a comparison turned (< <=, > >=, == !=), && and || swapped, or a
whole number one higher. A sample of them, the same for the same seed, is tried in turn: the
file is changed, the given targets built, the given test commands run, the file put back.
A fault the tests fail on (or time out on) is caught; one they pass goes through; one that
does not build is left out of the count.

Never part of the test command: it rewrites sources in place, so run it on a copy of the tree
(--root), never in a checkout you commit from.

  tools/mutants/plant_faults.py --root /tmp/copy --build /tmp/copy/build \
      --targets sound_engine_tests,sound_mix_tests \
      --test 'build/tests/sound/sound_engine_tests --gtest_fail_fast' \
      --seed 7 --count 30 --record /tmp/sound.tsv 'sound/*.cpp' 'sound/*.h'

--only FILE tries again exactly the faults listed in an earlier record (e.g. those that went
through), so the figures before and after new tests are over the same faults. With
--every-test every command runs on each fault: give the old tests and the new ones as separate
commands (gtest filters) to have both figures from one build per fault.
"""
import argparse
import glob
import os
import random
import re
import subprocess
import sys

SWAPS = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "==", "&&": "||", "||": "&&"}
# Operators written with a space on each side, as the formatter leaves binary operators.
OPERATOR = re.compile(r"(?<= )(<=|>=|==|!=|&&|\|\||<|>)(?= )")
NUMBER = re.compile(r"(?<![\w.])(\d+)(?![\w.])")


def code_part(line):
    """The line without a trailing // comment and with string literals blanked (same length)."""
    out, quote, i = [], None, 0
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                out.append("  ")
                i += 2
                continue
            out.append(" " if c != quote else c)
            if c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            out.append(c)
        elif line.startswith("//", i):
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)


def sites(path):
    found = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    in_comment = False
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if in_comment:
            if "*/" in stripped:
                in_comment = False
            continue
        if stripped.startswith("/*"):
            in_comment = "*/" not in stripped
            continue
        if stripped.startswith("#") or stripped.startswith("//"):
            continue
        code = code_part(line)
        for m in OPERATOR.finditer(code):
            found.append((path, number, m.start(), m.group(1), SWAPS[m.group(1)]))
        for m in NUMBER.finditer(code):
            found.append((path, number, m.start(), m.group(1), str(int(m.group(1)) + 1)))
    return found


def apply(root, fault):
    path, number, column, old, new = fault
    full = os.path.join(root, path)
    with open(full, encoding="utf-8") as f:
        original = f.read()
    lines = original.split("\n")
    line = lines[number - 1]
    assert line[column:column + len(old)] == old, fault
    lines[number - 1] = line[:column] + new + line[column + len(old):]
    with open(full, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return full, original


def run(command, cwd, timeout):
    try:
        return subprocess.run(command, shell=True, cwd=cwd, timeout=timeout,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    except subprocess.TimeoutExpired:
        return "timeout"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True, help="the tree to change (a copy)")
    parser.add_argument("--build", required=True, help="its build directory")
    parser.add_argument("--targets", required=True, help="comma-separated targets to build")
    parser.add_argument("--test", action="append", required=True, help="a test command, run in --root")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--count", type=int, default=30)
    parser.add_argument("--timeout", type=int, default=600, help="seconds per test command")
    parser.add_argument("--jobs", type=int, default=2, help="parallel build jobs (1 on a shared machine)")
    parser.add_argument("--record", required=True, help="where each fault and its outcome go (TSV)")
    parser.add_argument("--only", help="a record of faults to try again instead of a sample")
    parser.add_argument("--every-test", action="store_true",
                        help="run every test command on each fault, to see which catch it (the record's "
                             "column after the outcome lists them by number)")
    parser.add_argument("files", nargs="*", help="globs relative to --root")
    args = parser.parse_args()

    if args.only:
        with open(args.only, encoding="utf-8") as f:
            faults = [(p, int(n), int(c), o, w) for p, n, c, o, w, *_ in
                      (line.rstrip("\n").split("\t") for line in f if line.strip())]
    else:
        candidates = []
        for pattern in args.files:
            for path in sorted(glob.glob(os.path.join(args.root, pattern))):
                candidates += sites(os.path.relpath(path, args.root))
        faults = random.Random(args.seed).sample(candidates, min(args.count, len(candidates)))
        faults.sort()

    build = "cmake --build %s -j%d --target %s" % (args.build, args.jobs, " ".join(args.targets.split(",")))
    if run(build, args.root, 3600) != 0:
        sys.exit("the unchanged tree does not build")
    tally = {"caught": 0, "through": 0, "no build": 0}
    with open(args.record, "w", encoding="utf-8") as record:
        for fault in faults:
            full, original = apply(args.root, fault)
            try:
                caught_by = []
                if run(build, args.root, 3600) != 0:
                    outcome = "no build"
                else:
                    for number, command in enumerate(args.test, 1):
                        if run(command, args.root, args.timeout) != 0:
                            caught_by.append(str(number))
                            if not args.every_test:
                                break
                    outcome = "caught" if caught_by else "through"
            finally:
                with open(full, "w", encoding="utf-8") as f:
                    f.write(original)
            tally[outcome] += 1
            path, number, column, old, new = fault
            line = original.split("\n")[number - 1].strip()
            by = ",".join(caught_by) or "-"
            record.write("%s\t%d\t%d\t%s\t%s\t%s\t%s\t%s\n" % (path, number, column, old, new, outcome, by, line))
            record.flush()
            print("%-8s %-5s %s:%d  %s -> %s   %s" % (outcome, by, path, number, old, new, line), flush=True)
    run(build, args.root, 3600)  # leaves the build as the tree is
    counted = tally["caught"] + tally["through"]
    print("caught %d of %d (%d did not build)" % (tally["caught"], counted, tally["no build"]))


if __name__ == "__main__":
    main()
