#!/bin/bash
# Screenshots of the main window and its owned windows at 120, 144 and 192
# DPI, each run in a Wine prefix of its own (RPGITEM_DPI) on a display large
# enough for 200 %: the whole windows in build/screenshots; in docs/screenshots
# the same region of each main window (the attributes group and its
# neighbours), the caption's buttons at 192 DPI and the servers dialog's fields
# at 144; and at 144 and 192 DPI the whole main window and each owned window.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/wine-env.sh"
export RPGITEM_SCREEN=${RPGITEM_SCREEN:-2600x1700x24}
shots=$root/build/screenshots
mkdir -p "$shots" "$root/docs/screenshots"
for dpi in 120 144 192; do
  RPGITEM_DPI=$dpi RPGITEM_SCREENSHOT_DIR=$shots \
    "$root/tools/wine-run.sh" "$RPGITEM_WINDOWS_BUILD/dpi_tests.exe" \
    --gtest_filter='*Screenshot:*ProgressWindowFollows*' >/dev/null
  # (300, 20) to (760, 320) at 96 DPI, scaled.
  geometry=$((460 * dpi / 96))x$((300 * dpi / 96))+$((300 * dpi / 96))+$((20 * dpi / 96))
  convert "$shots/main-window-dpi-$dpi.png" -crop "$geometry" +repage -colors 256 \
    "PNG8:$root/docs/screenshots/attributes-dpi-$dpi.png"
done
# The caption's buttons: the right 160 x 30 pixels at 96 DPI, scaled.
convert "$shots/main-window-dpi-192.png" -gravity NorthEast -crop 320x60+0+0 +repage -colors 256 \
  "PNG8:$root/docs/screenshots/caption-dpi-192.png"
# The servers dialog's fields: (244, 0) to (564, 250) at 96 DPI, scaled.
convert "$shots/servers-dialog-dpi-144.png" -crop 480x375+366+0 +repage -colors 64 \
  "PNG8:$root/docs/screenshots/servers-dialog-dpi-144.png"
for dpi in 144 192; do
  for window in main-window main-window-pictures servers-dialog run-results send-progress item-preview; do
    convert "$shots/$window-dpi-$dpi.png" -colors 256 "PNG8:$root/docs/screenshots/whole-$window-dpi-$dpi.png"
  done
done
ls -l "$root/docs/screenshots"
