#!/usr/bin/env bash
# Compiles the units of the game and of every test program as CMake makes them for other unit sizes
# (default: 3 and 13 sources to a unit), so sources meeting in units they never share in the
# everyday build show. Each size is configured in build-units-<size>/ and each of its units compiled
# with its own command, syntax only (a clash between two sources is the compiler's front end's
# error; code generation would add nothing but time). Fails with the compiler's messages.
#   scripts/build-unit-sizes.sh [size...]        JOBS=<n> for the parallel compiles (default: nproc)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(3 13)
jobs=${JOBS:-$(nproc)}
status=0
for size in "${sizes[@]}"; do
  dir="$ROOT/build-units-$size"
  echo "== units of $size ($dir) started $(date '+%F %T')"
  cmake -S "$ROOT" -B "$dir" -G Ninja -DBW_TESTS=ON -DBW_CLANG_CHECK=OFF -DBW_UNIT_SIZE="$size" >/dev/null
  python3 - "$dir/compile_commands.json" "$jobs" <<'PY' || status=1
import json, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

entries = [e for e in json.load(open(sys.argv[1])) if '/Unity/unity_' in e['file']]

def compile_unit(entry):
    words = shlex.split(entry['command'])
    # The unit's own command, less its output: -o <object> and -c <file> become a syntax check.
    kept, skip = [], False
    for w in words:
        if skip:
            skip = False
        elif w in ('-o', '-c'):
            skip = True
        else:
            kept.append(w)
    run = subprocess.run(kept + ['-fsyntax-only', entry['file']], cwd=entry['directory'],
                         capture_output=True, text=True)
    return entry['file'], run.returncode, run.stderr

failed = 0
with ThreadPoolExecutor(int(sys.argv[2])) as pool:
    for unit, code, err in pool.map(compile_unit, entries):
        if code:
            failed += 1
            print(f'-- {unit}:\n{err}')
print(f'{len(entries)} units, {failed} failed')
sys.exit(1 if failed else 0)
PY
done
echo "== finished $(date '+%F %T')"
exit $status
