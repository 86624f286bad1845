#!/usr/bin/python3
"""Summary quality: ROUGE-1/2/L F1 of the classic and news methods and of the
Lead baseline against human summaries, at the length of each reference.

usage: bench/quality/evaluate.py [--cli PATH] [--data DIR] [--kit DIR] [--jobs N]

DIR holds en_cnn_dev.jsonl and zh_lcsts_dev.jsonl, which the evaluation kit
builds (see README, "Summary quality"); KIT is the kit's folder (its
common.py, score.py and lead.py score and give the Lead baseline). Missing
data or kit: the evaluation says so and exits 0, so it can sit in scripts.
Prints one Markdown table.
"""
import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SETS = [("en_cnn_dev", "English, 1,000 CNN stories"), ("zh_lcsts_dev", "Chinese, 1,000 LCSTS items")]


def records(rows, method, chars_of):
    """abrivo-cli --jsonl input: content = paragraphs joined by line breaks,
    chars = the reference's length in the CLI's unit"""
    out = []
    for r in rows:
        rec = {"id": r["id"], "content": "\n".join(r["paragraphs"]), "chars": chars_of(r),
               "method": method}
        if r.get("title"):
            rec["title"] = r["title"]
        out.append(json.dumps(rec, ensure_ascii=False))
    return "\n".join(out) + "\n"


def run_cli(cli, text, jobs):
    p = subprocess.run([cli, "--jsonl", "-j", str(jobs)], input=text.encode("utf-8"),
                       capture_output=True, check=True)
    return {o["id"]: o for o in (json.loads(l) for l in p.stdout.decode("utf-8").splitlines() if l)}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--cli", default=os.path.join(ROOT, "build", "release", "cli", "abrivo-cli"))
    ap.add_argument("--data", default=os.environ.get("ABRIVO_EVAL_DATA", ""))
    ap.add_argument("--kit", default=os.environ.get("ABRIVO_EVAL_KIT",
                                                    os.path.join(ROOT, "..", "shared", "eval")))
    ap.add_argument("--jobs", type=int, default=0)
    ap.add_argument("--methods", default="classic,news")
    a = ap.parse_args()

    missing = [s for s, _ in SETS if not (a.data and os.path.isfile(os.path.join(a.data, s + ".jsonl")))]
    if missing:
        print(f"skipped: no development sets ({', '.join(m + '.jsonl' for m in missing)}) "
              f"in --data '{a.data}' (or ABRIVO_EVAL_DATA)")
        return 0
    if not os.path.isfile(os.path.join(a.kit, "common.py")):
        print(f"skipped: no evaluation kit in --kit '{a.kit}' (or ABRIVO_EVAL_KIT)")
        return 0
    if not os.access(a.cli, os.X_OK):
        sys.exit(f"no abrivo-cli at {a.cli}: build it, or give --cli")
    sys.path.insert(0, a.kit)
    try:
        from common import budget_of, chars_of, fill_by_rank, read_jsonl, sents_of
        from score import evaluate
    except ImportError as e:
        print(f"skipped: the kit needs {e.name} (apt-get install python3-nltk)")
        return 0

    print("| set | system | R-1 | R-2 | R-L | words/chars | empty |")
    print("|---|---|---|---|---|---|---|")
    for name, label in SETS:
        rows = read_jsonl(os.path.join(a.data, name + ".jsonl"))
        systems = []
        lead = {}
        for r in rows:
            s = sents_of(r)
            lead[r["id"]] = {"sentences": fill_by_rank(s, range(len(s)), budget_of(r), r["lang"])}
        systems.append(("Lead", lead))
        for method in a.methods.split(","):
            systems.append((method, run_cli(a.cli, records(rows, method, chars_of), a.jobs)))
        for system, outs in systems:
            m = evaluate(rows, outs)
            print(f"| {label} | {system} | {m['r1']:.2f} | {m['r2']:.2f} | {m['rl']:.2f} | "
                  f"{m['len']:.1f} | {m['empty']} |", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
