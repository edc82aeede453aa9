#!/usr/bin/env bash
# Refait les PNG de l'icône (16 à 256 pixels) depuis interface/icones/morvelle.svg, avec
# rsvg-convert (paquet Debian librsvg2-bin). Les PNG produits sont versionnés : ce script ne sert
# qu'après une retouche du SVG.
# Usage : scripts/generer-icone.sh
set -euo pipefail
cd "$(dirname "$0")/../interface/icones"

if ! command -v rsvg-convert >/dev/null; then
  echo "rsvg-convert manque : apt-get install librsvg2-bin" >&2
  exit 1
fi
for taille in 16 32 48 64 128 256; do
  rsvg-convert --width "$taille" --height "$taille" morvelle.svg --output "morvelle-$taille.png"
done
echo "Icônes refaites dans interface/icones."
