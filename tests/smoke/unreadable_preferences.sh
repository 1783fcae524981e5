#!/usr/bin/env bash
# The real program in its own Xvfb server, started with a preferences file cut short that held
# saved devices and the theme: the original bytes are kept aside, the notification shows, a
# device added then is there after a restart, and the kept copy is untouched.
set -u
source "$(dirname "$0")/../../scripts/xvfb.sh"
program="$1"
close_window="$2"

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 0; }
done

work="$(mktemp -d)"
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 1600x1000x24 || { echo "FAIL"; exit 1; }

folder="$work/config/Zelk"
preferences="$folder/ZelkDeviceDiscovery.json"
mkdir -p "$folder"
# Five saved devices and the dark theme, then the file cut to two thirds of its length.
list='['
for i in 1 2 3 4 5; do
    [ "$i" -gt 1 ] && list+=','
    list+="{\\\"id\\\":\\\"171800000000$i\\\",\\\"customName\\\":\\\"Fonte $i\\\",\\\"host\\\":\\\"ZELK-$i\\\",\\\"mac\\\":\\\"A4:C1:38:10:00:0$i\\\",\\\"ip\\\":\\\"127.0.0.1\\\",\\\"porta\\\":\\\"1\\\",\\\"zelkOs\\\":\\\"3.2.7\\\",\\\"hardware\\\":\\\"HW 2.1\\\",\\\"modelo\\\":\\\"0042\\\",\\\"groupId\\\":\\\"1718000000000\\\",\\\"protocol\\\":\\\"http\\\",\\\"createdAt\\\":\\\"2024-03-05T14:07:09.123\\\",\\\"updatedAt\\\":\\\"2024-03-05T14:07:09.123\\\"}"
done
list+=']'
whole="{
    \"is_dark_mode\": true,
    \"saved_equipments_v1\": \"$list\",
    \"saved_groups_v1\": \"[{\\\"id\\\":\\\"1718000000000\\\",\\\"name\\\":\\\"Geral\\\"}]\"
}
"
printf '%s' "${whole:0:$((${#whole} * 2 / 3))}" >"$preferences"
cp "$preferences" "$work/original"

failures=0
check() { # description, command...
    local description="$1"; shift
    if "$@"; then echo "PASS: $description"; else echo "FAIL: $description"; failures=$((failures + 1)); fi
}

start_program() {
    HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb \
        "$program" >>"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for_window 30
}

stop_program() {
    "$close_window" "$window"
    for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill "$app_pid" 2>/dev/null
    # Gone before the next start, which would otherwise hand over to it.
    wait "$app_pid" 2>/dev/null
    app_pid=""
}

# until_true SECONDS command...: runs the command until it succeeds, for at most that long.
until_true() {
    local tenths=$(($1 * 10)); shift
    for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
    return 1
}

# Pixels of the error notification's red (AppTheme::errorFill) in screenshots taken over four seconds.
red_pixels() {
    local most=0 count shot
    for shot in 1 2 3 4 5 6 7 8; do
        import -window root "$work/shot.png" 2>/dev/null
        count="$(convert "$work/shot.png" -format %c histogram:info:- | awk 'tolower($0) ~ /#d32f2f/ {print $1+0}')"
        [ "${count:-0}" -gt "$most" ] && most="${count:-0}"
        sleep 0.5
    done
    echo "$most"
}

click() { # x y, relative to the window
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

check "the program starts with the unreadable file" start_program
[ -n "$window" ] || { cat "$work/app.log"; exit 1; }
kept=("$folder"/ZelkDeviceDiscovery.json.unreadable-*)
check "one copy is kept aside, named after why and when (${kept[*]##*/})" \
    test "${#kept[@]}" = 1 -a -f "${kept[0]}"
check "the copy holds the original bytes" cmp -s "${kept[0]}" "$work/original"
# The notification's red, looked for until it shows (a loaded machine shows it late).
red_shows() {
    local count
    for _ in $(seq 60); do
        import -window root "$work/shot.png" 2>/dev/null
        count="$(convert "$work/shot.png" -format %c histogram:info:- | awk 'tolower($0) ~ /#d32f2f/ {print $1+0}')"
        [ "${count:-0}" -gt 1000 ] && return 0
        sleep 0.2
    done
    return 1
}

check "the error notification shows" red_shows

# A device added by hand on "Meus Dispositivos".
click 585 40
sleep 1.5
click 870 126
sleep 1.5
xdotool type --delay 20 "Nobreak Novo"
xdotool key Tab
xdotool type --delay 20 "127.0.0.1"
sleep 0.5
click 645 471
sleep 1.5
check "the new device is stored" until_true 10 grep -q "Nobreak Novo" "$preferences"
stop_program

check "the program starts again" start_program
sleep 1
check "the new device is still stored" grep -q "Nobreak Novo" "$preferences"
check "no error notification on the second start" test "$(red_pixels)" -lt 100
kept_after=("$folder"/ZelkDeviceDiscovery.json.unreadable-*)
check "no further copy was made" test "${#kept_after[@]}" = 1
check "the kept copy is untouched" cmp -s "${kept[0]}" "$work/original"
stop_program

if [ "$failures" -ne 0 ]; then
    echo "--- program output"; cat "$work/app.log"
    exit 1
fi
exit 0
