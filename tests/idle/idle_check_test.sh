#!/usr/bin/env bash
# The idle check against a stand-in game whose rounds go as each case says: it must find a
# catch inside the 3 s after the release, counted from the release, a Seek round the idle
# player wins, and a run that ends before what it has to show.
#   tests/idle/idle_check_test.sh path/to/idle-check
set -euo pipefail

check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in takes the game's options and prints the --json exit line. Its round time runs
# as the game's does headless: the role is chosen as the level opens and the countdown starts
# on frame 126, after the level's interstitial; the round time at the last frame is what the
# run reached. FAKE_HIDE and FAKE_SEEK say how each role's round ends, RESULT@SECONDS of
# round time; a run too short to get there ends undecided. FAKE_STOP cuts every run at that
# round time whatever --frames says; FAKE_EXIT makes the game fail.
cat >"$work/game" <<'GAME'
#!/usr/bin/env bash
set -eu
while (( $# > 0 )); do
  case $1 in
    --role) role=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --level | --seed | --data-dir) shift 2 ;;
    *) shift ;;
  esac
done
if [[ -n ${FAKE_EXIT:-} ]]; then echo "hideout: broken" >&2; exit 1; fi
if [[ $role == hide ]]; then ends=$FAKE_HIDE; else ends=$FAKE_SEEK; fi
awk -v frames="$frames" -v at="${ends#*@}" -v result="${ends%@*}" -v role="$role" \
    -v stop="${FAKE_STOP:-}" 'BEGIN {
  reached = (frames - 125) / 60
  if (stop != "" && stop + 0 < reached) reached = stop + 0
  if (at + 0 > reached) { result = "none"; at = sprintf("%.3f", reached) }
  printf "{\"scene\":\"Level 1\",\"panel\":\"\",\"role\":\"%s\",\"result\":\"%s\",", role, result
  printf "\"catches\":0,\"seconds\":%s,\"ads\":{}}\n", at
}'
GAME
chmod +x "$work/game"

failed=0
# expect NAME SETTINGS HIDE SEEK WANT [VAR=VALUE...]: level 1 with SETTINGS (JSON members
# before the map, may be empty), the stand-in's rounds, and what the check must do: "pass",
# or a text its failure must print.
expect() {
  local name=$1 settings=$2 hide=$3 seek=$4 want=$5
  shift 5
  mkdir -p "$work/$name/levels"
  printf '{\n  "name": "Case",\n  "water": false,\n%b  "map": ["#"]\n}\n' "$settings" \
    >"$work/$name/levels/level_01.json"
  local out rc=0
  out=$(env HIDEOUT_DATA_DIR="$work/$name" FAKE_HIDE="$hide" FAKE_SEEK="$seek" "$@" \
          bash "$check" --game "$work/game" 1 2>&1) || rc=$?
  if [[ $want == pass && $rc -eq 0 ]]; then return; fi
  if [[ $want != pass && $rc -eq 1 && $out == *"$want"* ]]; then return; fi
  echo "FAIL $name: wanted $want, got exit $rc:"
  echo "$out"
  failed=1
}

# The default level: the seeker is let go at 5.017 s (5 s and a frame), the round is decided
# at 25.033 s.
expect never_caught         '' won@25.033 lost@25.033 pass
expect caught_at_3_s        '' lost@8.017 lost@25.033 pass
expect caught_a_frame_early '' lost@8.000 lost@25.033 'caught in Hide 2.98 s after'
expect idle_seeker_wins     '' won@25.033 won@12.500 'the idle player won Seek at 12.500 s'
# The level's own countdown and length: 8 s to hide ("8.0" is a whole number too), 45 s.
expect long_level  '  "timeToHide": 8.0,\n  "endAfterSeconds": 45,\n' won@53.033 lost@53.033 pass
expect long_hiding '  "timeToHide": 8,\n' lost@10.500 lost@28.033 'caught in Hide 2.48 s after'
# Runs that stop short prove nothing, whatever stopped them.
expect stops_short '' won@25.033 lost@25.033 'ended before 3 s of play' FAKE_STOP=6.5
expect seek_short  '' won@25.033 lost@25.033 'Seek run ended before the round' FAKE_STOP=20
expect game_fails  '' won@25.033 lost@25.033 'run failed (exit 1): hideout: broken' FAKE_EXIT=1

exit $failed
