#!/usr/bin/env bash
# Fails when a file in src/ includes a header of a folder above its own in the layer order, or when
# a folder of src/ has no place in the order. The order, bottom to top, is the one README.md's
# layout section gives; a folder may include its own headers and those of any folder below it.
#   scripts/check-layers.sh [repo-root]
set -euo pipefail
ROOT=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# Bottom to top. Folders not built yet keep their place so they land in the right spot.
ORDER="core audio input physics effects ui actors world objects player npcs enemies bosses events shell"

python3 - "$ROOT/src" $ORDER <<'PY'
import os, re, sys

src, order = sys.argv[1], sys.argv[2:]
rank = {name: i for i, name in enumerate(order)}
include = re.compile(r'^\s*#\s*include\s*"(([A-Za-z0-9_]+)/[^"]+)"')
bad = []
for folder in sorted(os.listdir(src)):
    path = os.path.join(src, folder)
    if not os.path.isdir(path):
        continue  # main.cpp and the CMake list sit on top of every layer
    if folder not in rank:
        bad.append(f"src/{folder}/: not in the layer order (scripts/check-layers.sh, README layout)")
        continue
    for d, _, files in os.walk(path):
        for f in sorted(files):
            if not f.endswith(('.h', '.cpp')):
                continue
            p = os.path.join(d, f)
            with open(p, encoding='utf-8', errors='replace') as text:
                for n, line in enumerate(text, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    header, target = m.group(1), m.group(2)
                    # Engine and stand-in headers ("base/...", "platform/...") are not game folders.
                    if not os.path.isdir(os.path.join(src, target)):
                        continue
                    if rank.get(target, len(order)) > rank[folder]:
                        bad.append(f"{os.path.relpath(p, os.path.dirname(src))}:{n}: {folder}/ includes "
                                   f"{header}, a layer above")
for line in bad:
    print(line)
if bad:
    print(f"check-layers: {len(bad)} include(s) against the order: " + " < ".join(order), file=sys.stderr)
    sys.exit(1)
PY
