#!/bin/sh
# Plays every class through the real client's window under Xvfb, as the playtest does headless in CI, and keeps a
# picture of every screen change:
#   tools/playtest/run.sh [BUILD_DIR] [OUT_DIR]
# BUILD_DIR defaults to build/dev, OUT_DIR to build/playtest; the pictures go to OUT_DIR/pictures as
# CLASS-NN-Screen.png, each class's logs to OUT_DIR/CLASS/.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/dev}
out=${2:-$root/build/playtest}
mkdir -p "$out/pictures"
rm -f "$out"/pictures/*.png
failed=0
for class in wizard shaman priest warlock sorcerer; do
    # One X server per class, so that each client's window is the only one on its screen.
    if xvfb-run -a -s "-screen 0 1280x720x24" python3 "$here/playtest.py" --window --class "$class" \
        --client "$build/src/app/vornith" --server "$build/server/vornith-server" --out "$out/$class"; then :; else
        failed=1
    fi
    for picture in "$out/$class"/pictures/*.png; do
        [ -e "$picture" ] && cp "$picture" "$out/pictures/$class-$(basename "$picture")"
    done
done
echo "pictures in $out/pictures"
exit $failed
