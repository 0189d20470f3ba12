#!/usr/bin/env bash
# Builds and runs the example plug-in (needs only cmake, a C++17 compiler, make).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/check-prereqs.sh --example
cmake -S . -B build/example -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTC_BUILD_TESTS=OFF -DTC_BUILD_BENCHMARKS=OFF
cmake --build build/example --target composite_example editing_session_example -j"${JOBS:-$(nproc)}"
echo "---- running build/example/examples/composite_example ----"
# It writes its picture (composite.svg) and the cart as a mesh
# (composite.obj, its materials in composite.mtl) where it runs; the scene
# file it saves and loads there (composite_example.scene) it removes again.
cd build/example
examples/composite_example
echo "---- the picture: build/example/composite.svg, the mesh: build/example/composite.obj and .mtl ----"
echo "---- running build/example/examples/editing_session_example ----"
# A whole editing session in the command panel and the viewport; it writes
# the viewport and the panel before and after (session_*.svg).
examples/editing_session_example
echo "---- the pictures: build/example/session_viewport_after.svg and the others beside it ----"
