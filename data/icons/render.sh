#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the icon's PNGs from its SVG at the usual hicolor sizes (sizes,
# which the build reads too). The PNGs
# are kept in the repository, so building needs no SVG renderer; run this
# (it needs librsvg2-bin) after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in $(cat sizes); do
    rsvg-convert -w "$size" -h "$size" org.pelmora.Pelmora.svg -o "org.pelmora.Pelmora-$size.png"
done
