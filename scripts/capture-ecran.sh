#!/usr/bin/env bash
# Refait docs/fenetre.png : la fenêtre sur exemples/commandes.sql, rendue sans écran (plateforme
# Qt « offscreen », 96 points par pouce), après une mise à jour d'un mois sur Commande.dateCde.
# Usage : scripts/capture-ecran.sh [dossier de construction]
set -euo pipefail
cd "$(dirname "$0")/.."
construction="${1:-build}"

cmake -S . -B "$construction" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$construction" -j "$(nproc 2>/dev/null || echo 2)" --target capture-fenetre

mkdir -p docs
QT_QPA_PLATFORM=offscreen "$construction/tests/fenetre/capture-fenetre" exemples/commandes.sql docs/fenetre.png
echo "docs/fenetre.png refaite."
