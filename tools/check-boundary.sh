#!/bin/sh
# Fails when SDL, a backend header or the platform's inner headers are included outside the platform layer,
# or SDL outside the real backend.
top=${1:-.}
cd "$top" || exit 2
status=0
inner='"platform/(backend|machine|graph_state|textscreen|keytable)\.h"|"platform/(sim|sdl|host)/'
hits=$(grep -rnE "#include *($inner|<SDL)" src/app src/settings src/scores src/help src/ui 2>/dev/null)
if [ -n "$hits" ]; then
  echo "program code includes platform internals or SDL:"; echo "$hits"; status=1
fi
hits=$(grep -rnE '#include *[<"]SDL' src tools --include='*.cpp' --include='*.h' | grep -v '^src/platform/sdl/')
if [ -n "$hits" ]; then
  echo "SDL included outside the real backend:"; echo "$hits"; status=1
fi
hits=$(grep -rnE '#include *"platform/(sim|sdl)/' src/platform --include='*.cpp' --include='*.h' | grep -vE '^src/platform/(sim|sdl)/')
if [ -n "$hits" ]; then
  echo "shared platform code includes a backend header:"; echo "$hits"; status=1
fi
[ $status -eq 0 ] && echo "platform boundary clean"
exit $status
