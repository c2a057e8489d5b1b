#!/bin/sh
# The installed launcher: where it puts the player's game directory for each kind of
# XDG_DATA_HOME, what it copies there, and what an upgrade of the program leaves alone.
# The program is replaced by a stand-in that notes where and how it was started, so that no
# display is needed. Arguments: BUILD_DIR CMAKE
set -u
build=$(cd "$1" && pwd)
cmake=$2
work=$(mktemp -d /tmp/kvelin-launcher-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL (launcher): $*"; exit 1; }
ok() { echo "ok: $*"; }

root=$work/root
# A real install of the build under PREFIX in the temporary root, its program then replaced
# by stand-in VERSION.
install_as() {
  prefix=$1 version=$2
  DESTDIR=$root "$cmake" --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 ||
    fail "cmake --install into $prefix: $(tail -n 3 "$work/install.txt")"
  cat >"$root$prefix/libexec/kvelin/kvelin" <<STANDIN
#!/bin/sh
[ "\$1" = --version ] && { echo "$version"; exit 0; }
{ echo "$version"; pwd -P; readlink ./kvelin; echo "\$@"; } >run.txt
STANDIN
  chmod +x "$root$prefix/libexec/kvelin/kvelin"
}

# Runs the launcher of PREFIX with the environment given after it (env's NAME=VALUE words).
launch() {
  prefix=$1
  shift
  (cd "$work/cwd" && env "$@" "$root$prefix/bin/kvelin" /nolog) >"$work/out.txt" 2>&1
}

# The game directory DIR was made and the stand-in VERSION ran in it through its link to PREFIX's program.
expect_ran() {
  dir=$1 version=$2 prefix=$3
  [ -f "$dir/run.txt" ] || fail "nothing ran in $dir ($(cat "$work/out.txt"))"
  real=$(cd "$dir" && pwd -P)
  printf '%s\n%s\n%s\n%s\n' "$version" "$real" "$root$prefix/libexec/kvelin/kvelin" "/nolog" >"$work/expected"
  cmp -s "$work/expected" "$dir/run.txt" ||
    fail "in $dir the program noted $(tr '\n' '|' <"$dir/run.txt"), not $(tr '\n' '|' <"$work/expected")"
  for f in HELP.TXT credits.tex; do
    [ -f "$dir/$f" ] || fail "$dir lacks $f"
  done
}

install_as /usr/local v1
mkdir -p "$work/cwd"

# XDG_DATA_HOME: unset, empty or relative means ~/.local/share; absolute is used as it stands.
for case in "unset:" "empty:XDG_DATA_HOME=" "relative:XDG_DATA_HOME=games/data" \
            "dot:XDG_DATA_HOME=./data" "absolute:XDG_DATA_HOME=$work/xdg-$$/data"; do
  name=${case%%:*}
  setting=${case#*:}
  home=$work/home-$name
  mkdir -p "$home"
  if [ -n "$setting" ]; then
    launch /usr/local -u XDG_DATA_HOME HOME="$home" "$setting" || fail "$name: the launcher failed: $(cat "$work/out.txt")"
  else
    launch /usr/local -u XDG_DATA_HOME HOME="$home" || fail "$name: the launcher failed: $(cat "$work/out.txt")"
  fi
  if [ "$name" = absolute ]; then dir=$work/xdg-$$/data/kvelin; else dir=$home/.local/share/kvelin; fi
  expect_ran "$dir" v1 /usr/local
  cmp -s "$dir/HELP.TXT" "$root/usr/local/share/kvelin/HELP.TXT" || fail "$name: HELP.TXT was not copied whole"
  [ -z "$(ls -A "$work/cwd")" ] || fail "$name: the launcher made $(ls -A "$work/cwd") in the directory it was started from"
  ls -A "$dir" | grep -q '\.part$' && fail "$name: a copy's temporary file was left in $dir"
done
# A data directory that did not exist is the player's alone.
mode=$(stat -c %a "$work/xdg-$$/data")
[ "$mode" = 700 ] || fail "the data directory the launcher made has mode $mode, not 700"
ok "XDG_DATA_HOME unset, empty, relative (two forms) and absolute each put the game directory where it belongs"

# No HOME and no usable XDG_DATA_HOME: a clear message and nothing made.
launch /usr/local -u HOME XDG_DATA_HOME=relative && fail "the launcher ran with no HOME"
grep -q "HOME is not set" "$work/out.txt" || fail "no HOME gave: $(cat "$work/out.txt")"
[ -z "$(ls -A "$work/cwd")" ] || fail "no HOME: the launcher made $(ls -A "$work/cwd")"
ok "no HOME and a relative XDG_DATA_HOME: \"$(cat "$work/out.txt")\""

# --version and --help go to the program without touching the player's directory.
launch_info() { (cd "$work/cwd" && env -u XDG_DATA_HOME HOME="$work/home-info" "$root/usr/local/bin/kvelin" "$@") >"$work/out.txt" 2>&1; }
launch_info --version
[ "$(head -n 1 "$work/out.txt")" = v1 ] || fail "--version did not reach the program"
[ -e "$work/home-info" ] && fail "--version made the player's directory"
[ -z "$(ls -A "$work/cwd")" ] || fail "--version made $(ls -A "$work/cwd") where it was started"
ok "--version reaches the program and makes nothing"

# An upgrade: the player has played and changed the help text; the package then comes
# again, under another prefix and with another program and help text.
place=$work/home-empty/.local/share/kvelin
printf 'player notes\r\n' >"$place/HELP.TXT"
printf '1\r\n0\r\n' >"$place/kvelin.ini"
printf '4200\r\n' >"$place/record.dat"
printf 'old log\r\n' >"$place/kvelin.log"
(cd "$place" && md5sum HELP.TXT credits.tex kvelin.ini record.dat kvelin.log) >"$work/before.txt"
install_as /usr v2
printf 'new help\r\n' >"$root/usr/share/kvelin/HELP.TXT"
launch /usr -u XDG_DATA_HOME HOME="$work/home-empty" XDG_DATA_HOME= || fail "after the upgrade the launcher failed: $(cat "$work/out.txt")"
expect_ran "$place" v2 /usr
(cd "$place" && md5sum -c --quiet "$work/before.txt") >/dev/null 2>&1 ||
  fail "the upgrade changed the player's files: $(cd "$place" && md5sum -c "$work/before.txt" 2>&1 | grep -v ': OK$')"
# The same prefix again, its program replaced in place.
install_as /usr v3
launch /usr -u XDG_DATA_HOME HOME="$work/home-empty" || fail "after the second upgrade the launcher failed"
expect_ran "$place" v3 /usr
(cd "$place" && md5sum -c --quiet "$work/before.txt") >/dev/null 2>&1 || fail "the second upgrade changed the player's files"
ok "an upgrade (moved, then replaced in place) runs the new program through a fresh link and keeps every file of the player's"
