#!/bin/sh
# Rebuilds graphics.dll from the files in pictures/: each entry name is
# "<any>.<form>.<image control>.<extension>".
set -e
here=$(dirname "$0")
tool=${QUORIX_PICTURES:-$here/../../build/bin/quorix-pictures}
"$tool" build "$here/graphics.dll" \
  "$here/pictures/logo.png=1.frmMain.imgLogo.png" \
  "$here/pictures/banner.png=2.frmMain.imgBanner.png" \
  "$here/pictures/stamp.png=3.frmOrder.imgStamp.png"
