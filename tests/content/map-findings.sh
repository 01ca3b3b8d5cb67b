#!/bin/sh
# Prints every finding of the content check on the built demo tree, one line each as the check
# words it (the known-faults list of MapCheckTest.cpp takes these lines as they stand), and whether
# the check passes. Run from the source root after a build: tests/content/map-findings.sh [build dir]
build="${1:-build}"
cd "$build/run" || exit 1
../tests/content/content_check_tests --gtest_filter='MapCheckTest.TheDemoWorldIsCleanAndWalkableFromANewGame' 2>&1 |
    sed -n -e 's/^known map fault: //p' -e 's/^mended, take it off the known list: /mended: /p' \
        -e '/^[^ ]*MapCheckTest.cpp:[0-9]*: Failure$/{n;n;p;}' \
        -e 's/^\[       OK \] MapCheckTest\..*/the check passes/p' -e 's/^\[  FAILED  \] MapCheckTest\.[A-Za-z]* (.*/the check fails/p'
