#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers, lowest first. A folder belongs to the first layer whose prefix it starts with
(longest prefix wins); a file may include its own layer and any layer below it. Programs,
tests, benchmarks and fuzz targets stand above every library and may include anything."""
import pathlib
import re
import sys

LAYERS = [
    ["platform/"],
    ["platform/desktop/"],
    ["core/domain/"],
    ["core/data/", "core/system/"],
    ["core/models/"],
    ["core/discovery/", "core/equipment/", "core/reachability/", "core/history/",
     "core/notifications/"],
    ["core/controllers/"],
    ["core/context/"],
    ["ui/theme/"],
    ["ui/kit/"],
    ["ui/widgets/"],
    ["ui/dialogs/"],
    ["ui/pages/"],
    ["ui/application/"],
    ["app/"],
    ["host/", "tools/", "tests/", "bench/", "fuzz/"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    best = None
    for rank, prefixes in enumerate(LAYERS):
        for prefix in prefixes:
            if path.startswith(prefix) and (best is None or len(prefix) > best[1]):
                best = (rank, len(prefix))
    return None if best is None else best[0]


def name_of(rank):
    return " ".join(LAYERS[rank])


def violations(root):
    found = []
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        relative = source.relative_to(root).as_posix()
        if relative.startswith(("build", ".")):
            continue
        own = layer_of(relative)
        if own is None:
            continue
        for included in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
            target = layer_of(included)
            if target is not None and target > own:
                found.append(f"{relative}: includes {included} "
                             f"({name_of(target)} is above {name_of(own)})")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = violations(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) from a lower layer to a higher one")
        return 1
    print("every include names its own layer or one below it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
