#!/usr/bin/env bash
# Refait docs/fenetre.png : la fenêtre sur exemples/commandes.sql après une mise à jour d'un mois
# sur Commande.dateCde, rendue sur un serveur X sans écran (Xvfb, 96 points par pouce) comme sur
# un poste ; sans xvfb-run, par la plateforme Qt « offscreen ».
# Usage : scripts/capture-ecran.sh [dossier de construction]
set -euo pipefail
cd "$(dirname "$0")/.."
construction="${1:-build}"

cmake -S . -B "$construction" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$construction" -j "$(nproc 2>/dev/null || echo 2)" --target capture-fenetre

mkdir -p docs
capture=("$construction/tests/fenetre/capture-fenetre" exemples/commandes.sql docs/fenetre.png)
if command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "${capture[@]}"
else
  QT_QPA_PLATFORM=offscreen "${capture[@]}"
fi
echo "docs/fenetre.png refaite."
