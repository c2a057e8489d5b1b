. "$(dirname "$0")/lib.sh" "$@"
start_display
start_real ""
sleep 2
xwininfo -id $win | grep -E "Absolute|Width|Height"
keys alt+Return
sleep 1
xwininfo -id $win | grep -E "Absolute|Width|Height"
keys alt+Return
sleep 1
xwininfo -id $win | grep -E "Absolute|Width|Height"
cat $work/real/err.txt
last_keys k
