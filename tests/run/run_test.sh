#!/usr/bin/env bash
# scripts/run on a copy of itself with stand-ins for setup, cmake and the game: the build's
# progress reaches the terminal, a failed build shows the compiler's errors and stops with
# exit 1 before any game starts, and a good build hands the game its arguments.
#   tests/run/run_test.sh path/to/scripts/run
set -euo pipefail

run=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/tree/build/release" "$work/bin"
cp "$run" "$work/tree/scripts/run"
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/tree/scripts/setup"
printf '#!/usr/bin/env bash\necho "game: $*"\n' >"$work/tree/build/release/hideout"
# The stand-in compiler fails when asked to, the way ninja reports it: on stdout.
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
if [[ $1 == --build ]]; then
  echo "[1/2] Building CXX object src/app/Game.cpp.o"
  if [[ -n ${FAIL_BUILD:-} ]]; then
    echo "src/app/Game.cpp:7:1: error: expected ';' before '}' token"
    echo "ninja: build stopped: subcommand failed."
    exit 1
  fi
  echo "[2/2] Linking CXX executable hideout"
fi
STUB
chmod +x "$work/tree/scripts/"* "$work/tree/build/release/hideout" "$work/bin/cmake"

failed=0
fail() {
  echo "FAIL: $1" >&2
  failed=1
}

set +e
out=$(PATH="$work/bin:$PATH" DISPLAY=:0 "$work/tree/scripts/run" --level 3 2>"$work/err")
code=$?
set -e
[[ $code -eq 0 ]] || fail "a good build exits $code"
grep -q '\[2/2\] Linking' "$work/err" || fail "a good build shows no progress: $(cat "$work/err")"
[[ $out == "game: --level 3" ]] || fail "the game's stdout is not its own: $out"

set +e
out=$(PATH="$work/bin:$PATH" FAIL_BUILD=1 DISPLAY=:0 "$work/tree/scripts/run" 2>"$work/err")
code=$?
set -e
[[ $code -eq 1 ]] || fail "a failed build exits $code"
grep -q "Game.cpp:7:1: error: expected" "$work/err" || fail "a failed build hides the error"
grep -q "run: the build failed" "$work/err" || fail "a failed build is not said"
[[ -z $out ]] || fail "a failed build started the game: $out"

[[ $failed -eq 0 ]] && echo "run script: ok"
exit "$failed"
