#!/bin/sh
# Renders the notification views' reference pictures again, into tests/notifications/references,
# after an intended change of the views' look. Look at every changed picture before committing it
# (git diff --stat tests/notifications/references, then open them): the test trusts them.
#
#   tools/screenshot/update-notification-references.sh [build folder]
#
# The build folder (build/tests by default, as scripts/run-tests.sh makes it) must be configured
# already; the references come from its plain (not sanitizer) test executable. The panel's
# references are rendered by update-panel-references.sh.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build_dir=${1:-"$source_dir/build/tests"}

cmake --build "$build_dir" --target drellow_notifications_tests --parallel "${DRELLOW_JOBS:-3}"
tests=$(find "$build_dir" -name drellow_notifications_tests -type f -perm -u+x | head -n 1)

# The test executable makes its own temporary home; the display is virtual.
DRELLOW_WRITE_NOTIFICATION_REFERENCES=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    "$tests" --gtest_filter='NotificationLooks.*'

git -C "$source_dir" status --short tests/notifications/references
