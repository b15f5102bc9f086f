#!/usr/bin/env bash
# Runs the fuzz targets of the loaders of outside data, each for SECONDS (default 600), in the clang
# build build-fuzz/ (configured and built here). Corpora grow in build-fuzz/corpus/NAME; inputs that
# fail are kept as build-fuzz/NAME-crash-*, -leak-*, -timeout-*, -oom-*.
# usage: tools/fuzz/run-long.sh [SECONDS] [NAME...]
#   NAME: scene template device material animator obj png photo archive flow catalogue (default: all)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
shift || true
all=(scene template device material animator obj png photo archive flow catalogue)
names=("$@")
[ ${#names[@]} -eq 0 ] && names=("${all[@]}")

cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDOORSIGHT_FUZZ=ON -DDOORSIGHT_BENCH=OFF >/dev/null
cmake --build build-fuzz --target doorsight-fuzz

# NAME: seed folders, dictionary, largest input (bigger where a defect needs room: nesting, bombs)
settings() {
  case "$1" in
    scene)    echo "tests/fixtures/scene|scene|131072" ;;
    template) echo "assets/templates tools/fuzz/seeds/template|scene|65536" ;;
    device)   echo "assets/devices tools/fuzz/seeds/device|device|8192" ;;
    material) echo "assets/materials tools/fuzz/seeds/material|material|8192" ;;
    animator) echo "assets/animations tools/fuzz/seeds/animator|animator|16384" ;;
    obj)      echo "assets/meshes tools/fuzz/seeds/obj|obj|65536" ;;
    png)      echo "assets/textures tools/fuzz/seeds/png|png|262144" ;;
    photo)    echo "tools/fuzz/seeds/photo|photo|262144" ;;
    archive)  echo "tools/fuzz/seeds/archive|archive|262144" ;;
    flow)     echo "tests/flows tools/fuzz/seeds/flow|flow|16384" ;;
    catalogue) echo "tools/fuzz/seeds/catalogue|catalogue|65536" ;;
    *) echo "run-long.sh: no fuzz target '$1' (${all[*]})" >&2; exit 2 ;;
  esac
}

failed=()
for name in "${names[@]}"; do
  IFS='|' read -r seeds dict maxlen <<<"$(settings "$name")"
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  log=build-fuzz/$name-fuzz.log
  # shellcheck disable=SC2086 # the seed folders are a list
  if ./build-fuzz/doorsight-$name-fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$maxlen" -dict=tools/fuzz/$dict.dict -artifact_prefix=build-fuzz/$name- \
      "$corpus" $seeds >"$log" 2>&1; then
    echo "fuzz $name: $(grep -E '^(#[0-9]+|Done)' "$log" | tail -n 1)"
  else
    failed+=("$name")
    tail -n 40 "$log"
    echo "fuzz $name: FAILED; the input is in build-fuzz/$name-*"
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: failed: ${failed[*]}"; exit 1; }
