#!/usr/bin/env bash
# Débit et mémoire de morvelle-cli sur de gros scripts produits par gen-dump (rien n'est gardé).
#   bench/mesurer.sh [TAILLE] [DOSSIER_CONSTRUCTION]     ex. : bench/mesurer.sh 1G build
set -euo pipefail
taille=${1:-256M}
construction=${2:-build}
racine=$(cd "$(dirname "$0")/.." && pwd)
generateur=${GEN_DUMP:-$racine/../shared/bench/gen-dump}
case $construction in /*) ;; *) construction=$racine/$construction ;; esac
cli=$construction/cli/morvelle-cli
[ -x "$cli" ] || { echo "morvelle-cli introuvable : lancer d'abord make" >&2; exit 1; }
[ -x "$generateur" ] || { echo "gen-dump introuvable (GEN_DUMP=…)" >&2; exit 1; }

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
printf '%-10s %-8s %10s %10s %10s\n' forme passe secondes "Mo/s" "mémoire Ko"
for forme in mysql rows multiline hostile; do
  "$generateur" --shape "$forme" --size "$taille" "$travail/$forme.sql"
  octets=$(stat -c %s "$travail/$forme.sql")
  for passe in releve maj; do
    if [ "$passe" = releve ]; then options=(); else options=(--tous --decalage +1m -o "$travail/sortie.sql"); fi
    /usr/bin/time -f '%e %M' -o "$travail/mesure" "$cli" --sans-progres "${options[@]}" "$travail/$forme.sql" \
      >/dev/null 2>&1 || true
    read -r secondes memoire < <(tail -n 1 "$travail/mesure")
    debit=$(awk -v o="$octets" -v s="$secondes" 'BEGIN { printf "%.0f", (s > 0 ? o / s / 1048576 : 0) }')
    printf '%-10s %-8s %10s %10s %10s\n' "$forme" "$passe" "$secondes" "$debit" "$memoire"
  done
  rm -f "$travail/$forme.sql" "$travail/sortie.sql"
done
