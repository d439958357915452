#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the real-window tests type: for scenarios 1..N of a run started with --seed S, the
answer a student types into every field, a borderline and a wrong answer, written as bash
assignments to source.

The reference values are the tool's expected answers (kalvoren-tool scenario --format json),
so the answers follow the model of the same build. A student types a value rounded half up
to 2 decimals, the mean main-road headway (tag 10, checked a thousand times more finely) to
5 decimals. The program's own check (e2e_answer_check) judges every text before it is used.
A rounded value that the check does not accept, while the full value is accepted, means the
reference is not what a careful student computes: it is reported on standard error as a
NOTE line and the full value is typed instead.

  answer_plan.py TOOL CHECKER SEED COUNT > plan.sh

plan.sh sets, for scenario k and tag t:
  ANSWER[k,t]      the text to type for a correct answer
  BORDERLINE[k,t]  a text exactly half a unit below the reference (judged borderline);
                   missing where no such text is judged borderline
  WRONG[k,t]       a plainly wrong number
  REFERENCE[k,t]   the reference value as the tool writes it
"""

import json
import subprocess
import sys
from decimal import ROUND_HALF_UP, Decimal


def text_of(value):
    """A decimal as a student writes it: no exponent, no trailing zeros."""
    text = format(value, "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def judge(checker, rows):
    """The program's verdict on every (tag, reference text, typed text)."""
    lines = "".join(f"{tag} {reference} {typed}\n" for tag, reference, typed in rows)
    result = subprocess.run([checker], input=lines, capture_output=True, text=True, check=True)
    verdicts = result.stdout.splitlines()
    if len(verdicts) != len(rows) or any(v.startswith("error") for v in verdicts):
        sys.exit(f"answer_plan: the answer check failed: {result.stdout!r}")
    return verdicts


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    tool, checker, seed, count = sys.argv[1:]
    output = subprocess.run(
        [tool, "scenario", "--seed", seed, "--count", count, "--format", "json"],
        capture_output=True, text=True, check=True).stdout
    scenarios = [json.loads(line, parse_float=Decimal) for line in output.splitlines() if line]

    rows, keys = [], []
    for scenario in scenarios:
        k = scenario["index"]
        for tag_text, reference in scenario["expectedAnswers"].items():
            tag = int(tag_text)
            reference = Decimal(reference)
            unit = Decimal("0.00001") if tag == 10 else Decimal("0.01")
            rounded = text_of(reference.quantize(unit, ROUND_HALF_UP))
            full = text_of(reference)
            borderline = text_of(reference - unit / 2)
            wrong = text_of(reference.quantize(unit, ROUND_HALF_UP) + 1)
            for kind, typed in (("rounded", rounded), ("full", full),
                                ("borderline", borderline), ("wrong", wrong)):
                rows.append((tag, reference, typed))
                keys.append((k, tag, kind, typed))
    verdicts = dict(((k, tag, kind), (typed, verdict))
                    for (k, tag, kind, typed), verdict in zip(keys, judge(checker, rows)))

    print("declare -gA ANSWER BORDERLINE WRONG REFERENCE")
    for scenario in scenarios:
        k = scenario["index"]
        for tag_text, reference in scenario["expectedAnswers"].items():
            tag = int(tag_text)
            rounded, rounded_verdict = verdicts[k, tag, "rounded"]
            full, full_verdict = verdicts[k, tag, "full"]
            if rounded_verdict == "correct":
                answer = rounded
            elif full_verdict == "correct":
                answer = full
                print(f"NOTE: seed {seed} scenario {k} tag {tag}: reference {reference}, the "
                      f"rounded {rounded} is judged {rounded_verdict}; typing {full}",
                      file=sys.stderr)
            else:
                sys.exit(f"answer_plan: seed {seed} scenario {k} tag {tag}: neither {rounded} "
                         f"nor {full} is judged correct against {reference}")
            print(f"ANSWER[{k},{tag}]='{answer}'")
            borderline, borderline_verdict = verdicts[k, tag, "borderline"]
            if borderline_verdict == "borderline":
                print(f"BORDERLINE[{k},{tag}]='{borderline}'")
            wrong, wrong_verdict = verdicts[k, tag, "wrong"]
            if wrong_verdict != "wrong":
                sys.exit(f"answer_plan: {wrong} is not wrong against {reference}")
            print(f"WRONG[{k},{tag}]='{wrong}'")
            print(f"REFERENCE[{k},{tag}]='{reference}'")


if __name__ == "__main__":
    main()
