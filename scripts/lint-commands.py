#!/usr/bin/env python3
"""Writes the compile commands of clang-tidy's two passes (scripts/lint) from a build's own:
<out>/batches holds the program's batches (unity sources) and its unbatched sources, <out>/sources
every source of the program on its own, compiled with its batch's command.
Usage: lint-commands.py <build folder> <out folder>"""
import json
import os
import re
import sys

build, out = sys.argv[1], sys.argv[2]
program = os.path.join(os.getcwd(), "src") + os.sep
batches, sources = [], []
with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
    entries = json.load(f)
for entry in entries:
    path = entry["file"]
    if "/Unity/unity_" in path:
        with open(path, encoding="utf-8") as f:
            included = [p for p in re.findall(r'#include "([^"]+)"', f.read()) if p.startswith(program)]
        if included:
            batches.append(entry)
            sources += [dict(entry, file=p, command=entry["command"].replace(path, p)) for p in included]
    elif path.startswith(program):
        batches.append(entry)
        sources.append(entry)
if not sources:
    sys.exit("no sources of the program in " + build)
for name, commands in (("batches", batches), ("sources", sources)):
    os.makedirs(os.path.join(out, name), exist_ok=True)
    with open(os.path.join(out, name, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(commands, f, indent=1)
print(f"clang-tidy: {len(batches)} batches and {len(sources)} sources")
