#!/usr/bin/env python3
"""The repository's own checks (scripts/check-docs, scripts/check-layers) pass
on a small sound tree and fail on each kind of breach they exist to catch.

Each case copies tests/fixtures/repository_checks into a scratch folder,
changes one thing, runs the check on it and expects its verdict and the
fault's words in what it prints.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
FIXTURE = os.path.join(REPO, "tests", "fixtures", "repository_checks")


def append(path, text):
    def change(root):
        with open(os.path.join(root, path), "a", encoding="utf-8") as f:
            f.write(text)
    return change


def replace(path, old, new):
    def change(root):
        full = os.path.join(root, path)
        with open(full, encoding="utf-8") as f:
            text = f.read()
        assert old in text, f"{old!r} not in {path}"
        with open(full, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new))
    return change


def unchanged(root):
    pass


# (case, check, change, expected exit code, words the output must hold)
CASES = [
    ("the sound tree's docs", "check-docs", unchanged, 0, "name only what the tree has"),
    ("the sound tree's layers", "check-layers", unchanged, 0, "its own layer or one below"),
    ("a stale path", "check-docs", append("README.md", "\nSee `engine/model/gone.cpp`.\n"), 1,
     "no such path `engine/model/gone.cpp`"),
    ("a stale file name", "check-docs", append("docs/architecture.md", "\nAlso `gone.h`.\n"), 1,
     "no file named `gone.h`"),
    ("a stale function", "check-docs", replace("README.md", "`TThing::Count`", "`TThing::Total`"), 1,
     "`Total` is not defined in `engine/model/thing.cpp`"),
    ("a function only called in the file named", "check-docs",
     append("README.md", "\n`TThing::Count` (`host/form/thing_view.h`) shows it.\n"), 1,
     "`Count` is not defined in `host/form/thing_view.h`"),
    ("a stale test name", "check-docs", replace("docs/architecture.md", "`Thing.CountsItsParts`", "`Thing.CountsNothing`"),
     1, "no test `Thing.CountsNothing`"),
    ("a stale name in the map", "check-docs", append("docs/architecture.md", "\nThen `TThingGone` draws it.\n"), 1,
     "no source file has `TThingGone`"),
    ("a lower layer including a higher one", "check-layers",
     replace("engine/model/thing.cpp", '#include "engine/model/thing.h"',
             '#include "engine/model/thing.h"\n#include "host/form/thing_view.h"'), 1,
     "engine/model/thing.cpp:2: engine includes `host/form/thing_view.h` of the higher layer host"),
    ("the platform's core including its windows", "check-layers",
     append("platform/core/units.h", '#include "platform/ui/control.h"\n'), 1, "of the higher layer platform/ui"),
]


def main():
    failures = 0
    for name, check, change, code, words in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            root = os.path.join(scratch, "tree")
            shutil.copytree(FIXTURE, root)
            change(root)
            run = subprocess.run([sys.executable, os.path.join(REPO, "scripts", check), "--root", root],
                                 capture_output=True, text=True)
            output = run.stdout + run.stderr
            if run.returncode != code or words not in output:
                failures += 1
                print(f"FAILED {name}: {check} exited {run.returncode} (expected {code}), "
                      f"expected the words {words!r} in:\n{output}")
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
