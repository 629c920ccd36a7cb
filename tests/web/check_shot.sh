#!/usr/bin/env bash
# One of the desktop end-to-end runs' screen checks (tests/e2e_game/
# screen-checks.sh: the same pixel positions and rules) on one screenshot of
# the page, for the browser driver (play_in_browser.mjs).
#
#   check_shot.sh CHECK FILE [ARGS...]
#
# CHECK is a check or measure of screen-checks.sh and game-lib.sh
# (title_shown, countdown_shown, pause_shown, bars_lit, bars_dimmed,
# player_moved_left, find_player, brightest); START_LEFT and START_TOP in
# the environment give player_moved_left the player's first place. Exit 0
# when it passes, printing the player's box when one was found (brightest
# prints its measure); otherwise exit 1, printing why.
set -uo pipefail
e2e=$(cd "$(dirname "$0")/../e2e_game" && pwd)
source "$e2e/game-lib.sh"
source "$e2e/screen-checks.sh"

[ $# -ge 2 ] || { echo "usage: check_shot.sh CHECK FILE [ARGS...]"; exit 2; }
check=$1
shift
case $check in
  title_shown | countdown_shown | pause_shown | bars_lit | bars_dimmed | player_moved_left | find_player | brightest) ;;
  *) echo "unknown check $check"; exit 2 ;;
esac
start_left=${START_LEFT:-0} start_top=${START_TOP:-0}
player_box=""
if $check "$@"; then
  [ -n "$player_box" ] && echo "$player_box"
  exit 0
fi
echo "${why:-$check failed}"
exit 1
