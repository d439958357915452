#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen reader's view of a classroom run's first block, through the real accessibility
tree (AT-SPI over D-Bus, read with pyatspi as Orca reads it).

For each of the three tasks of block 1 it finds every answer field of the task by the name
a screen reader says, composed here from the catalogue's headings, gives it the keyboard
focus through AT-SPI, types a wrong answer with real key events (xdotool) and reads the
field's mark from its description, then the right answer and reads the mark again (a
borderline answer too where the plan has one); it reads the countdown's name, its time and
its state, and presses the Next button found by its name.

  accessibility.py CAPTIONS PLAN OUT

CAPTIONS is the run's catalogue file, PLAN the answers of scenario 1 (answer_plan.py), OUT
the folder for the log of what was read. Exits non-zero with a message naming what it
waited for when anything is missing or wrong.
"""

import re
import subprocess
import sys
import time

import pyatspi

DEADLINE = 10.0  # seconds any one wait may take


def fail(message):
    print(f"FAIL: {message}", flush=True)
    sys.exit(1)


def catalogue(path):
    with open(path, "rb") as f:
        return f.read().decode("cp1250").splitlines()


def phrase(lines, *numbers):
    """Heading cells read as one phrase, as the program composes them."""
    text, run_on = "", False
    for n in numbers:
        part = lines[n].strip()
        if not part:
            continue
        if text and not run_on:
            text += " "
        run_on = part.endswith("-")
        text += part[:-1] if run_on else part
    return text.rstrip(": ")


def field_names(lines):
    """The name of every answer field by tag, from the headings of its table."""
    task = [None] + [lines[21].replace("#", str(k)) for k in (1, 2, 3)]
    names = {}
    for tag, column, row in ((10, (32, 33, 34), 24), (11, (32, 33, 34), 25),
                             (12, (35, 36, 37), 24), (13, (35, 36, 37), 25)):
        names[tag] = ", ".join([task[1], phrase(lines, *column), phrase(lines, row)])
    headings = [phrase(lines, 39, 40), phrase(lines, 41, 42), phrase(lines, 43)]
    for c in range(3):
        for r in range(5):
            vehicle = lines[89].strip().replace("#", str(r + 1))
            names[20 + 5 * c + r] = ", ".join([task[2], vehicle, headings[c]])
    names[35] = ", ".join([task[2], phrase(lines, 44)])
    names[36] = ", ".join([task[2], phrase(lines, 44), phrase(lines, 45)])
    names[37] = ", ".join([task[2], phrase(lines, 46)])
    names[38] = ", ".join([task[2], phrase(lines, 46), phrase(lines, 47)])
    for tag in (40, 41, 42):
        names[tag] = ", ".join([task[3], phrase(lines, 53 + tag - 40)])
    return names


def plan(path, scenario):
    answers = {"ANSWER": {}, "WRONG": {}, "BORDERLINE": {}}
    pattern = re.compile(r"^(ANSWER|WRONG|BORDERLINE)\[(\d+),(\d+)\]='(.*)'$")
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = pattern.match(line.strip())
            if m and int(m.group(2)) == scenario:
                answers[m.group(1)][int(m.group(3))] = m.group(4)
    return answers


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name and "kalvoren" in app.name:
            return app
    return None


def descendants(node, depth=0):
    if node is None or depth > 12:
        return
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child, depth + 1)


def showing(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def find(role, name, what):
    """The shown control of the role with exactly that name, waited for."""
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        app = program()
        for node in descendants(app):
            try:
                if node.getRoleName() == role and node.name == name and showing(node):
                    return node
            except Exception:  # a node that went away while being read
                continue
        time.sleep(0.1)
    fail(f"no shown {role} named {name!r} ({what}) in the accessibility tree")


def wait_for(read, expected, what):
    end = time.monotonic() + DEADLINE
    value = None
    while time.monotonic() < end:
        value = read()
        if value == expected:
            return value
        time.sleep(0.05)
    fail(f"{what}: {value!r}, not {expected!r}")


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def focus(node, name):
    node.queryComponent().grabFocus()
    wait_for(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), True,
             f"the focus on {name!r}")


def type_answer(text):
    subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
    if text:
        subprocess.run(["xdotool", "type", "--delay", "8", "--", text], check=True)
    subprocess.run(["xdotool", "key", "Return"], check=True)


def main():
    if len(sys.argv) != 4:
        fail("usage: accessibility.py CAPTIONS PLAN OUT")
    lines = catalogue(sys.argv[1])
    if len(lines) < 96:
        fail(f"the catalogue has {len(lines)} lines, not the 96 with the screen reader's words")
    answers = plan(sys.argv[2], 1)
    names = field_names(lines)
    if len(set(names.values())) != 26:
        fail("two answer fields share a name")
    marks = {"wrong": lines[93].strip(), "borderline": lines[94].strip(),
             "correct": lines[95].strip()}
    log = open(f"{sys.argv[3]}/accessibility.txt", "w", encoding="utf-8")

    def said(line):
        print(line, flush=True)
        log.write(line + "\n")

    # The countdown of a classroom run: named, its time as text, its state described.
    countdown = find("text", lines[90].strip(), "the countdown")
    first = text_of(countdown)
    if not re.fullmatch(r"-00:3[45]:\d\d", first):
        fail(f"the countdown reads {first!r}")
    wait_for(lambda: countdown.description, lines[91].strip(), "the countdown's state")
    said(f"countdown {countdown.name!r}: {first} ({countdown.description})")

    kinds = {1: range(10, 14), 2: range(20, 39), 3: range(40, 43)}
    limits = {1: 10, 2: 16, 3: 6}
    next_name = lines[76].strip()
    for kind, tags in kinds.items():
        # Every field of the task, found by its name before any is answered.
        fields = {tag: find("text", names[tag], f"answer field {tag}") for tag in tags}
        said(f"task {kind}: {len(fields)} answer fields found by name")
        mistakes = 0
        borderline_done = False
        for tag in tags:
            field = fields[tag]
            wait_for(lambda f=field: f.getState().contains(pyatspi.STATE_ENABLED), True,
                     f"field {tag} open")
            if field.description != "":
                fail(f"field {tag} has the description {field.description!r} before an answer")
            focus(field, names[tag])
            # A wrong answer, while it does not reach the task's mistake limit.
            if mistakes + 1 < limits[kind]:
                type_answer(answers["WRONG"][tag])
                wait_for(lambda f=field: f.description, marks["wrong"], f"the mark of {tag}")
                mistakes += 1
                said(f"{names[tag]}: {field.description}")
            if not borderline_done and tag in answers["BORDERLINE"] and mistakes + 1 < limits[kind]:
                type_answer(answers["BORDERLINE"][tag])
                wait_for(lambda f=field: f.description, marks["borderline"],
                         f"the mark of {tag}")
                mistakes += 1
                borderline_done = True
                said(f"{names[tag]}: {field.description}")
            type_answer(answers["ANSWER"][tag])
            wait_for(lambda f=field: f.description, marks["correct"], f"the mark of {tag}")
            said(f"{names[tag]}: {field.description}")
        subprocess.run(["import", "-window", "root", f"{sys.argv[3]}/accessibility_task{kind}.png"],
                       check=True)
        if kind < 3:
            button = find("push button", next_name, "the Next button")
            wait_for(lambda: button.getState().contains(pyatspi.STATE_ENABLED), True,
                     "the Next button enabled")
            button.queryAction().doAction(0)

    later = text_of(countdown)
    if later == first:
        fail(f"the countdown did not move from {first}")
    said(f"countdown {countdown.name!r}: {later} ({countdown.description})")
    print("accessibility: every answer field of the three kinds found by name, marks read",
          flush=True)


if __name__ == "__main__":
    main()
