# Sourced by the scripts that drive veskConfig.exe under Wine on a display of their own.
#   source scripts/wine_gui_lib.sh
# The caller has an array `pids` (killed by its cleanup) and a folder `work`.

# A virtual display of its own, exported as DISPLAY.
start_xvfb() {
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  exec 3>&-
  export DISPLAY=:$(head -n 1 "$work/display")
}

# Waits until a window with this exact title is mapped; prints its id.
wait_window() {
  local id=""
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window \"$1\"" >&2
  return 1
}

# Clicks the centre of a control given in dialog units (x, y, width, height) of the window
# whose template is width_du x height_du: the window's pixel size gives the base units.
click_du() {
  local window=$1 wdu=$2 hdu=$3 x=$4 y=$5 w=$6 h=$7
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local px=$(( (2 * x + w) * WIDTH / (2 * wdu) )) py=$(( (2 * y + h) * HEIGHT / (2 * hdu) ))
  xdotool mousemove --window "$window" "$px" "$py" click 1
}

# Presses "Прочитать" in the main window and waits until the status line reads "чтение
# параметров завершено"; the program appends each status text to the file its
# VESK_STATUS_TRACE names, here TRACE_FILE (a Unix path). Prints the status lines seen; fails
# when the read did not end so.
#   read_in_main_window WINDOW TRACE_FILE
read_in_main_window() {
  local main=$1 trace=$2 done_text="чтение параметров завершено"
  # "Прочитать": 420, 180, 84 x 16 in the 516 x 234 main template.
  click_du "$main" 516 234 420 180 84 16
  for _ in $(seq 300); do
    grep -qx "$done_text" "$trace" 2>/dev/null && break
    sleep 0.1
  done
  echo "status line:"; sed 's/^/  /' "$trace" 2>/dev/null || true
  grep -qx "$done_text" "$trace" 2>/dev/null || { echo "the read did not end with \"$done_text\"" >&2; return 1; }
}
