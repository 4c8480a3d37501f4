#!/usr/bin/env bash
# The layering check on small trees of its own: each case adds one file to a tree that keeps
# the rule and says whether the check must pass, and which line it must name when it fails.
#   tests/layering/check_layering_test.sh path/to/check-layering
set -euo pipefail

check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree that keeps every rule, the written exceptions included.
make_tree() {
  local src=$1
  mkdir -p "$src"/platform/{core,input,render,ui,app,services}
  mkdir -p "$src"/{framework/util,economy,services,world,round,player,ai,scenes}
  mkdir -p "$src"/{bot,tools,app}
  printf '#include <glm/glm.hpp>\n#include "platform/core/Math.h"\n' >"$src/platform/core/Time.cpp"
  printf '#include "platform/core/Time.h"\n#include "platform/input/Input.h"\n' \
    >"$src/platform/render/Window.cpp"
  printf '#include "platform/render/LabelLayout.h"\n' >"$src/platform/ui/UiRenderer.h"
  printf '#include "platform/render/Window.h"\n#include "platform/ui/EventSystem.h"\n' \
    >"$src/platform/app/Runtime.cpp"
  printf '#include "platform/app/MainThreadDispatcher.h"\n' >"$src/platform/services/LocalAds.cpp"
  printf '#include "platform/core/Time.h"\n' >"$src/framework/util/Helpers.h"
  printf '#include "framework/util/Helpers.h"\n#include "world/AudioManager.h"\n' \
    >"$src/economy/UserData.cpp"
  printf '#include "round/RoundState.h"\n' >"$src/economy/ScoreManager.cpp"
  printf '#include "ai/EnemyHider.h"\n#include "ai/EnemySeeker.h"\n' >"$src/world/Portal.cpp"
  printf '#include "round/GameManager.h"\n' >"$src/world/ItemBuff.cpp"
  printf '#include "round/RoundState.h"\n' >"$src/world/EnviromentControll.cpp"
  printf '#include "player/PlayerController.h"\n#include "ai/EnemyHider.h"\n' \
    >"$src/round/GameManager.cpp"
  printf '#include "round/GameManager.h"\n' >"$src/scenes/LevelRound.cpp"
  printf '#include "scenes/SceneList.h"\n#include "app/Game.h"\n' >"$src/bot/BotRound.cpp"
  printf '#include "bot/BotRound.h"\n#include "app/CommandLine.h"\n' >"$src/tools/BalanceReport.h"
  printf '#include "app/CommandLine.h"\n' >"$src/tools/HeatmapReport.h"
  printf '#include "app/CommandLine.h"\n' >"$src/tools/Replay.cpp"
  printf '#include "app/CommandLine.h"\n' >"$src/tools/SaveCommand.h"
  printf '#include "app/Game.h"\n' >"$src/tools/SaveCommand.cpp"
  printf '#include "scenes/SceneList.h"\n#include "bot/AutoplayBot.h"\n#include "tools/Replay.h"\n' \
    >"$src/app/Game.cpp"
}

failed=0
# expect NAME FILE LINES WANT [replace]: adds LINES to FILE (relative to src/; with
# "replace", LINES become the whole file) and runs the check. WANT is "pass", or the
# "file:line" the failure must name.
expect() {
  local name=$1 file=$2 lines=$3 want=$4 mode=${5:-add}
  local src="$work/$name/src"
  make_tree "$src"
  mkdir -p "$(dirname "$src/$file")"
  if [[ $mode == replace ]]; then : >"$src/$file"; fi
  printf '%b' "$lines" >>"$src/$file"
  local out rc=0
  out=$(bash "$check" "$src" 2>&1) || rc=$?
  if [[ $want == pass && $rc -eq 0 ]]; then return; fi
  if [[ $want != pass && $rc -eq 1 && $out == *"$want"* ]]; then return; fi
  echo "FAIL $name: wanted $want, got exit $rc:"
  echo "$out"
  failed=1
}

expect keeps_the_rules    round/Timer.cpp '#include "economy/UserData.h"\n#include <box2d/box2d.h>\n' pass
expect engine_knows_game  platform/core/Time.cpp '#include "economy/UserData.h"\n' platform/core/Time.cpp:3
expect data_knows_round   economy/UserData.cpp '  #  include <ai/EnemyHider.h>\n' economy/UserData.cpp:3
expect render_knows_app   platform/render/Window.cpp '#include "platform/app/Application.h"\n' \
  platform/render/Window.cpp:3
expect ui_knows_app       platform/ui/Text.cpp '#include "platform/app/Runtime.h"\n' \
  platform/ui/Text.cpp:1
expect core_knows_input   platform/core/Time.cpp '#include "platform/input/Input.h"\n' \
  platform/core/Time.cpp:3
expect engine_folder_needs_tier platform/network/Socket.cpp '#include "platform/core/Time.h"\n' \
  platform/network/
expect framework_is_base  framework/util/Helpers.h '#include "economy/UserData.h"\n' framework/util/Helpers.h:2
expect world_knows_player world/CameraManager.cpp '\n#include "player/Sight.h"\n' world/CameraManager.cpp:2
expect game_knows_scenes  ai/EnemySeeker.cpp '#include "scenes/LevelRound.h"\n' ai/EnemySeeker.cpp:1
expect scenes_know_app    scenes/LevelHud.cpp '#include "app/Game.h"\n' scenes/LevelHud.cpp:1
expect bot_knows_tools     bot/AutoplayBot.cpp '#include "tools/Replay.h"\n' bot/AutoplayBot.cpp:1
expect tools_know_the_run  tools/LevelValidation.cpp '#include "app/Game.h"\n' \
  tools/LevelValidation.cpp:1
expect folder_needs_tier  minigame/Board.cpp '#include "platform/core/Time.h"\n' minigame/
expect stale_exception    economy/ScoreManager.cpp '#include "world/AudioManager.h"\n' \
  "exception \"economy/ScoreManager.cpp round/RoundState.h\" no longer occurs" replace

exit $failed
