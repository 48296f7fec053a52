#!/bin/sh
# Renders the real editor to PNG at 1x and 2x under a virtual X server and refreshes the
# README's screenshot, docs/panel.png.
#
#   tools/screenshot/render-panel.sh [build folder] [output folder]
#
# The build folder must be configured already (any configuration of this repository); the
# other pictures (2x, and the panel with tape 2 off, reverse and Freeze on) go to the output
# folder, <build folder>/screenshots by default.
# The panel picture test's references are rendered the same way by update-panel-references.sh.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build_dir=${1:-"$source_dir/build/tests"}
out_dir=${2:-"$build_dir/screenshots"}

cmake --build "$build_dir" --target drellow_render_panel --parallel "${DRELLOW_JOBS:-3}"
renderer=$(find "$build_dir" -name drellow_render_panel -type f -perm -u+x | head -n 1)
mkdir -p "$out_dir"

# The renderer writes session files under HOME: keep them out of the user's folders.
scratch_home=$(mktemp -d)
trap 'rm -rf "$scratch_home"' EXIT
HOME="$scratch_home" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$renderer" "$out_dir" --states

cp "$out_dir/panel.png" "$source_dir/docs/panel.png"
echo "docs/panel.png updated"
