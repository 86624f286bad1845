#!/usr/bin/env python3
"""Two builds of abrivo-cli side by side: a baseline ("before") and this one
("after"), each measure run alternately (before, after, before, after, ...)
so that both see the same machine, with the median of the rounds kept.

Measures, all of whole abrivo-cli processes:

- per-article cost on 4 KiB articles (--jsonl, -j 1): microseconds of CPU
  time per record and records per second of wall time, Chinese and English;
- records per second with -j 2, and its ratio to -j 1;
- single texts of 1 and 10 MiB (GBK, -e gbk): MiB per second of wall time
  and peak memory (resident set) per input byte;
- start-up: the wall time of a process that summarises a one-line text
  (beside that of /bin/true, which is what starting any process costs here).

    bench/compare_bench.py --before OLD/abrivo-cli --after NEW/abrivo-cli \\
        --corpus zh=zh.jsonl --corpus en=en.jsonl \\
        --text "zh 1 MiB=zh-1MiB.txt" --text "zh 10 MiB=zh-10MiB.txt" [--rounds 5]

Prints Markdown tables: the measures, and the targets.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(command, stdin_path=None):
    """Wall seconds, CPU seconds and peak resident KiB of one process."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        start = time.perf_counter()
        process = subprocess.Popen(command, stdin=stdin, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
    finally:
        if stdin_path:
            stdin.close()
    if os.waitstatus_to_exitcode(status) not in (0, 3):  # 3: nothing to summarise
        sys.exit(f"failed: {' '.join(command)}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def alternate(rounds, commands):
    """Runs each (name, before, after, stdin) measure alternately; returns
    {name: (before samples, after samples)}, each sample (wall, cpu, kib)."""
    samples = {name: ([], []) for name, *_ in commands}
    for _ in range(rounds):
        for name, before, after, stdin in commands:
            samples[name][0].append(run(before, stdin))
            samples[name][1].append(run(after, stdin))
    return samples


def median(values):
    return statistics.median(values)


def count_records(path):
    with open(path, "rb") as f:
        return sum(1 for line in f if line.strip())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--before", required=True, help="the baseline abrivo-cli")
    parser.add_argument("--after", required=True, help="the abrivo-cli measured against it")
    parser.add_argument("--corpus", action="append", default=[], metavar="LANG=FILE")
    parser.add_argument("--text", action="append", default=[], metavar="LABEL=FILE")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    commands = []
    corpora = {}
    for item in args.corpus:
        lang, _, path = item.partition("=")
        corpora[lang] = (path, count_records(path))
        for jobs in (1, 2):
            commands.append((f"{lang} -j {jobs}",
                             [args.before, "--jsonl", "-j", str(jobs)],
                             [args.after, "--jsonl", "-j", str(jobs)], path))
    texts = {}
    for item in args.text:
        label, _, path = item.partition("=")
        texts[label] = os.path.getsize(path)
        options = ["-e", "gbk", "-l", "1", path]
        commands.append((label, [args.before, *options], [args.after, *options], None))
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as tiny:
        tiny.write("One line of text.\n")
    commands.append(("start-up", [args.before, tiny.name], [args.after, tiny.name], None))
    # The start of a process that does nothing, for scale.
    commands.append(("true", ["/bin/true"], ["/bin/true"], None))

    samples = alternate(args.rounds, commands)
    os.unlink(tiny.name)

    rows = []  # (measure, before, after, unit); ratio after / before

    def add(measure, before, after, unit):
        rows.append((measure, before, after, unit))

    for lang, (_, count) in corpora.items():
        for jobs in (1, 2):
            before, after = samples[f"{lang} -j {jobs}"]
            if jobs == 1:
                add(f"{lang} 4 KiB: CPU time per article", median(s[1] for s in before) / count * 1e6,
                    median(s[1] for s in after) / count * 1e6, "µs")
            add(f"{lang} 4 KiB: records per second, -j {jobs}",
                count / median(s[0] for s in before), count / median(s[0] for s in after), "/s")
        one, two = samples[f"{lang} -j 1"], samples[f"{lang} -j 2"]
        add(f"{lang} 4 KiB: -j 2 / -j 1", median(s[0] for s in one[0]) / median(s[0] for s in two[0]),
            median(s[0] for s in one[1]) / median(s[0] for s in two[1]), "x")
    for label, size in texts.items():
        before, after = samples[label]
        mib = size / 1048576
        add(f"{label}: MiB per second", mib / median(s[0] for s in before),
            mib / median(s[0] for s in after), "MiB/s")
        add(f"{label}: wall time", median(s[0] for s in before) * 1e3,
            median(s[0] for s in after) * 1e3, "ms")
        add(f"{label}: peak memory per input byte", median(s[2] for s in before) * 1024 / size,
            median(s[2] for s in after) * 1024 / size, "B/B")
    before, after = samples["start-up"]
    add("start-up (one-line text)", median(s[0] for s in before) * 1e3,
        median(s[0] for s in after) * 1e3, "ms")
    before, after = samples["true"]
    add("start-up of /bin/true, for scale", median(s[0] for s in before) * 1e3,
        median(s[0] for s in after) * 1e3, "ms")

    def shown(value, unit):
        if unit == "x":
            return f"{value:.2f}x"
        if unit == "B/B":
            return f"{value:.1f} bytes"
        if unit == "/s":
            return f"{value:,.0f}/s"
        if unit == "ms" and value < 10:
            return f"{value:.2f} ms"
        return f"{value:,.1f} {unit}" if value < 100 else f"{value:,.0f} {unit}"

    print(f"Medians of {args.rounds} alternate rounds; before: {args.before}; after: {args.after}")
    print()
    print("| Measure | Before | After | After / before |")
    print("|---|---:|---:|---:|")
    for measure, b, a, unit in rows:
        print(f"| {measure} | {shown(b, unit)} | {shown(a, unit)} | {a / b:.2f} |")

    found = {measure: (b, a) for measure, b, a, _ in rows}
    print()
    print("| Target | Measured | Met |")
    print("|---|---:|---|")

    def target(label, value, met, unit):
        print(f"| {label} | {shown(value, unit)} | {'yes' if met else '**no**'} |")

    for lang in corpora:
        b, a = found[f"{lang} 4 KiB: records per second, -j 1"]
        target(f"{lang} 4 KiB: at least 4 times the records per second of before, -j 1",
               a / b, a / b >= 4, "x")
        target(f"{lang} 4 KiB: -j 2 at least 1.8 times -j 1",
               found[f"{lang} 4 KiB: -j 2 / -j 1"][1], found[f"{lang} 4 KiB: -j 2 / -j 1"][1] >= 1.8,
               "x")
    for label in texts:
        if label.startswith("zh 10"):
            b, a = found[f"{label}: wall time"]
            target(f"{label} in a quarter of the time of before", b / a, b / a >= 4, "x")
        per_byte = found[f"{label}: peak memory per input byte"][1]
        target(f"{label}: at most 20 bytes of memory per input byte", per_byte, per_byte <= 20, "B/B")
    start = found["start-up (one-line text)"][1]
    target("start-up under 1 ms", start, start < 1, "ms")


if __name__ == "__main__":
    main()
