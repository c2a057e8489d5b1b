# Sourced by the tests of the tree's checks: a fresh copy of src/ and tools/ to plant a breach in.
# Sets top (the source tree given as $1), work (removed at exit), status (0) and fresh.
top=$(cd "${1:?usage: $0 SOURCE_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# A clean copy of the tree in $work/tree.
fresh() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  cp -r "$top/src" "$top/tools" "$work/tree/"
}
