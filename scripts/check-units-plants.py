#!/usr/bin/env python3
"""The unit check against the compiler: each kind of name two sources can bring into one unit,
planted in a pair of small sources. For each pair, check-units.py must fail naming both files and the
name; each source must compile on its own; and the two compiled as one unit (as CMake writes a unit:
one file including both) must fail, or, where the compiler would say nothing, compute another value
(a static_assert in the planted source shows it, and the same unit without the assert compiles).
Exits non-zero on the first case that does not hold.
  scripts/check-units-plants.py
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CXX = os.environ.get('CXX', 'c++')

# (what is planted, the name, first source, second source, extra headers, what one unit does:
#  'error', or 'silent' when only the second source's static_assert notices)
CASES = [
    ('a constant in an unnamed namespace', 'kSize',
     'namespace {\nconst int kSize = 1;\n}\nint first() { return kSize; }\n',
     'namespace {\nconst int kSize = 2;\n}\nint second() { return kSize; }\n', {}, 'error'),
    ('a helper of the same signature in an unnamed namespace', 'clampTo',
     'namespace {\nfloat clampTo(float v, float limit) { return v > limit ? limit : v; }\n}\n'
     'float first(float v) { return clampTo(v, 1); }\n',
     'namespace {\nfloat clampTo(float v, float limit) { return v < -limit ? -limit : v; }\n}\n'
     'float second(float v) { return clampTo(v, 1); }\n', {}, 'error'),
    ('a helper of another signature, chosen over the source\'s own', 'pick',
     'namespace {\nconstexpr int pick(int) { return 1; }\n}\nint first() { return pick(1); }\n',
     'namespace {\nconstexpr int pick(double) { return 2; }\n}\n'
     'static_assert(pick(3) == 2, "the second source\'s own pick");\n', {}, 'silent'),
    ('a type in an unnamed namespace', 'Cell',
     'namespace {\nstruct Cell {\n    int x;\n};\n}\nint first() { return Cell{1}.x; }\n',
     'namespace {\nstruct Cell {\n    float y;\n};\n}\nfloat second() { return Cell{1}.y; }\n', {}, 'error'),
    ('an alias in an unnamed namespace', 'Steps',
     '#include <vector>\nnamespace {\nusing Steps = std::vector<int>;\n}\nint first() { return int(Steps{1}.size()); }\n',
     '#include <vector>\nnamespace {\nusing Steps = std::vector<float>;\n}\nint second() { return int(Steps{}.size()); }\n',
     {}, 'error'),
    ('an enumerator in an unnamed namespace', 'Walk',
     'namespace {\nenum { Stand, Walk };\n}\nint first() { return Walk; }\n',
     'namespace {\nenum Pose { Walk, Run };\n}\nint second() { return Run; }\n', {}, 'error'),
    ('a static variable at namespace scope', 'counter',
     'static int counter = 0;\nint first() { return ++counter; }\n',
     'static int counter = 5;\nint second() { return --counter; }\n', {}, 'error'),
    ('a static function at namespace scope, another signature', 'scaled',
     'static constexpr int scaled(int v) { return v * 2; }\nint first() { return scaled(1); }\n',
     'static constexpr long scaled(long v) { return v * 3; }\n'
     'static_assert(scaled(2) == 6, "the second source\'s own scaled");\n', {}, 'silent'),
    ('a const at namespace scope (file-local without a keyword)', 'kLimit',
     'const int kLimit = 3;\nint first() { return kLimit; }\n',
     'const int kLimit = 4;\nint second() { return kLimit; }\n', {}, 'error'),
    ('a function at namespace scope no header declares, another signature', 'total',
     'constexpr int total(int v) { return v + 1; }\nint first() { return total(1); }\n',
     'namespace {\nconstexpr int total(double v) { return int(v) + 2; }\n}\n'
     'static_assert(total(1) == 3, "the second source\'s own total");\n', {}, 'silent'),
    ('a macro left defined in a source', 'SCALE',
     '#define SCALE 2\nint first() { return SCALE; }\n',
     'namespace {\nconst int SCALE = 3;\n}\nint second() { return SCALE; }\n', {}, 'error'),
    ('a macro set before an include the other source reads too', 'PLANT_WIDE',
     '#define PLANT_WIDE\n#include "plant_width.h"\nstatic_assert(kWidth == 2, "the first source sets PLANT_WIDE");\n'
     '#undef PLANT_WIDE\n',
     '#include "plant_width.h"\nstatic_assert(kWidth == 1, "the second source does not");\n',
     {'plant_width.h': '#pragma once\n#ifdef PLANT_WIDE\nconstexpr int kWidth = 2;\n#else\n'
                       'constexpr int kWidth = 1;\n#endif\n'}, 'silent'),
    ('a using-directive at file scope that reaches the other source\'s lookup', 'side',
     '#include "plant_shapes.h"\nusing namespace shapes;\nint first() { return side(1); }\n',
     'namespace {\nconstexpr int side(long) { return 2; }\n}\n'
     'static_assert(side(3) == 2, "the second source\'s own side");\n',
     {'plant_shapes.h': '#pragma once\nnamespace shapes {\nconstexpr int side(int) { return 1; }\n}\n'},
     'silent'),
    ('a name of a header only one source includes', 'limit',
     '#include "plant_limits.h"\nint first() { return limit(); }\n',
     'namespace {\nint limit() { return 2; }\n}\nint second() { return limit(); }\n',
     {'plant_limits.h': '#pragma once\ninline int limit() { return 1; }\n'}, 'error'),
]


def compiles(folder, text, extra=()):
    path = os.path.join(folder, 'unit.cxx')
    with open(path, 'w') as f:
        f.write(text)
    run = subprocess.run([CXX, '-std=c++17', '-fsyntax-only', '-Wno-unused-function',
                          '-Wno-unused-variable', '-I', folder, *extra, path],
                         capture_output=True, text=True)
    return run.returncode == 0, run.stderr


def main():
    failed = 0
    for what, name, first, second, headers, unity in CASES:
        with tempfile.TemporaryDirectory() as folder:
            folder = os.path.realpath(folder)
            a, b = os.path.join(folder, 'First.cpp'), os.path.join(folder, 'Second.cpp')
            for path, text in [(a, first), (b, second)] + [(os.path.join(folder, h), t)
                                                           for h, t in headers.items()]:
                with open(path, 'w') as f:
                    f.write(text)
            units = os.path.join(folder, 'unit-sources.txt')
            with open(units, 'w') as f:
                f.write(f'target plants\ninclude {folder}\nsource {a}\nsource {b}\n')
            check = subprocess.run([sys.executable, os.path.join(HERE, 'check-units.py'), units, folder],
                                   capture_output=True, text=True)
            found = [line for line in check.stdout.splitlines()
                     if f'`{name}`' in line and 'First.cpp' in line and 'Second.cpp' in line]
            problems = []
            if check.returncode == 0 or not found:
                problems.append('the check did not name both files and the name:\n' + check.stdout + check.stderr)
            for path in (a, b):
                ok, err = compiles(folder, f'#include "{path}"\n')
                if not ok:
                    problems.append(f'{os.path.basename(path)} does not compile alone:\n{err}')
            # Both orders: which of two sources comes first in a unit is the order of the list.
            together = [f'#include "{a}"\n#include "{b}"\n', f'#include "{b}"\n#include "{a}"\n']
            results = [compiles(folder, t) for t in together]
            if not any(not ok for ok, _ in results):
                problems.append('the two compiled as one unit, in either order, with no error')
            if unity == 'silent':
                quiet = [compiles(folder, t, ['-Dstatic_assert(...)=']) for t in together]
                if not all(ok for ok, _ in quiet):
                    problems.append('without the assert the unit should compile: the change is silent')
            errors = next((err for ok, err in results if not ok), '')
            first_error = next((line for line in errors.splitlines() if 'error' in line), '')
            status = 'ok' if not problems else 'FAILED'
            print(f'{status}: {what}: check: {found[0] if found else "-"}')
            print(f'    one unit: {"compiles, but " if unity == "silent" else ""}'
                  f'{first_error.replace(folder + "/", "")}')
            for p in problems:
                print('    ' + p.replace('\n', '\n    '))
            failed += bool(problems)
    if failed:
        print(f'check-units-plants: {failed} case(s) did not hold', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
