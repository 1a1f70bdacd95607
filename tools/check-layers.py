#!/usr/bin/env python3
"""Fails when a component links a component of its own or a higher layer (README's layer table)."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
layers = {}
for line in (root / "README.md").read_text(encoding="utf-8").splitlines():
    m = re.match(r"\|\s*(\d+)\s*\|\s*`winutils/(\w+)`", line)
    if m:
        layers[m.group(2)] = int(m.group(1))
bad = []
for cmake in sorted((root / "winutils").glob("*/component.cmake")):
    name = cmake.parent.name
    if name not in layers:
        bad.append(f"{name}: not in the README's layer table")
        continue
    for m in re.finditer(r"target_link_libraries\(kv_(\w+)([^)]*)\)", cmake.read_text()):
        if m.group(1) != name:
            bad.append(f"{name}: links libraries to another component, kv_{m.group(1)}")
        for used in re.findall(r"\bkv_(\w+)", m.group(2)):
            if used in layers and layers[used] >= layers[name]:
                bad.append(f"{name} (layer {layers[name]}) links {used} (layer {layers[used]})")
for line in bad:
    print("check-layers:", line, file=sys.stderr)
sys.exit(1 if bad else 0)
