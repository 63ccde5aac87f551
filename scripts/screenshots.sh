#!/usr/bin/env bash
# Regenerates docs/screenshots/ and the README's gallery from seeded autoplay runs,
# one at each screen shape of the gallery: 9:16 (540x960) and a tall 9:19.5 phone
# (540x1170), so a layout that only works on one shape shows in the README.
#
# Each run writes a PNG at every change of game state and topmost panel
# (burl --screenshot-dir); this script keeps the first shot of each screen of
# the gallery, picked by the state and panel in its file name. A screen that
# this build does not reach (or does not have yet) is skipped with a message,
# and its old picture is removed so the gallery never shows a stale screen.
#
#   bash scripts/screenshots.sh [seconds of game time, default 330]
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_TO_PLAY="${1:-330}"
SEED=7
OUT=docs/screenshots
BURL="${BURL:-./build/default/burl}"

if [ ! -x "$BURL" ]; then
  bash scripts/build.sh default
fi

RUN_DIR="$(mktemp -d)"
trap 'rm -rf "$RUN_DIR"' EXIT

# shape name | window size | caption suffix
shapes=(
  "|540x960|"
  "-tall|540x1170| (9:19.5)"
)

draw() {  # the burl command line: drawn off screen
  # Without a display: Xvfb when it is there, otherwise burl draws through EGL without any window system.
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@" >/dev/null
  else
    "$@" >/dev/null
  fi
}

play() {  # $1 window size, $2 folder of the run
  draw "$BURL" --headless --autoplay --seed "$SEED" --seconds "$SECONDS_TO_PLAY" --window "$1" \
       --data-dir "$2/data" --screenshot-dir "$2/shots" --log-level warning
  # The bot answers the consent window at once; a fresh player's window held open is shot on its own.
  draw "$BURL" --headless --consent wait --seconds 2 --window "$1" \
       --data-dir "$2/consent-data" --screenshot-dir "$2/consent-shots" --log-level warning
}

# True when the draw list beside a shot says its screen had settled (no panel still moving or fading).
settled() { grep -q '"settled": *true' "${1%.png}.json" 2>/dev/null; }

mkdir -p "$OUT"
# name | caption | pattern of the shot's "State_Panel" part (extended regex; the first settled
# shot that matches wins, else the first that matches) | folder of the run's shots
gallery=(
  "menu|Menu|^Menu_MenuPanel$"
  "scrape|Scraping, half done|^Scrape-half_ScrapePanel$"
  "cut|Cutting|^Cut_CutPanel$"
  "paint|Painting|^Paint_PaintPanel$"
  "finish|Finished piece|^Finish_FinishPanel$"
  "offer|Offer screen|^Finish_OfferPanel$"
  "store|Store|_StorePanel$"
  "colour-shop|Colour shop|_ColorShopPanel$"
  "chest-room|Chest room|_ChestRoomPanel$"
  "order|Customer order|_ChallengePanel$"
  "settings|Settings|_Settings[A-Za-z]*$"
  "consent|Consent window|_[A-Za-z]*Consent[A-Za-z]*$|consent-shots"
)

table_rows=""
kept=0
for shape in "${shapes[@]}"; do
  IFS='|' read -r suffix size caption_suffix <<<"$shape"
  play "$size" "$RUN_DIR/run$suffix"
  table_images=""
  table_captions=""
  for entry in "${gallery[@]}"; do
    IFS='|' read -r name caption pattern folder <<<"$entry"
    caption="$caption$caption_suffix"
    shot=""
    first=""
    for file in "$RUN_DIR/run$suffix/${folder:-shots}"/*.png; do
      [ -e "$file" ] || continue
      base="$(basename "$file" .png)"
      key="${base#*_}"          # drop the frame number
      case "$key" in end_*) continue ;; esac
      [[ "$key" =~ $pattern ]] || continue
      [ -n "$first" ] || first="$file"
      if settled "$file"; then shot="$file"; break; fi
    done
    [ -n "$shot" ] || shot="$first"
    if [ -z "$shot" ]; then
      echo "screenshots: no shot of \"$caption\" in this run (that screen is not in this build or was not reached); skipped"
      rm -f "$OUT/$name$suffix.png"
      continue
    fi
    cp "$shot" "$OUT/$name$suffix.png"
    echo "screenshots: $caption <- $(basename "$shot")"
    table_images+="<td><img src=\"docs/screenshots/$name$suffix.png\" width=\"180\" alt=\"$caption\"></td>"
    table_captions+="<td align=\"center\">$caption</td>"
    kept=$((kept + 1))
  done
  table_rows+="<tr>$table_images</tr><tr>$table_captions</tr>"
done

# The README's gallery lies between two markers; everything else in the file stays as it is.
gallery_file="$RUN_DIR/gallery.md"
{
  echo "<!-- gallery: made by scripts/screenshots.sh; do not edit by hand -->"
  echo "<table>$table_rows</table>"
  echo "<!-- /gallery -->"
} >"$gallery_file"
if grep -q '^<!-- gallery' README.md; then
  awk -v file="$gallery_file" '
    /^<!-- gallery/ { while ((getline line < file) > 0) print line; skipping = 1; next }
    /^<!-- \/gallery -->/ { skipping = 0; next }
    !skipping { print }' README.md >"$RUN_DIR/README.md"
  cp "$RUN_DIR/README.md" README.md
else
  echo "screenshots: README.md has no gallery markers; the gallery was not written into it" >&2
fi
echo "screenshots: $kept of $(( ${#gallery[@]} * ${#shapes[@]} )) screens in $OUT"
