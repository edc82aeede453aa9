#!/usr/bin/env bash
# Construit les cibles libFuzzer avec clang dans leur propre dossier, puis lance chacune
# FUZZ_SECONDES secondes (60 par défaut), FUZZ_PARALLELE à la fois (4 par défaut), en priorité
# basse. Les entrées trouvées s'ajoutent à un corpus de travail jetable ; le corpus du dépôt
# (tests/fuzz/corpus/<cible>) n'est que lu. Le fuzzer continue après une entrée qui fait tomber
# sa cible (invariant rompu, erreur d'AddressSanitizer ou d'UBSan) : chacune est gardée dans
# $FUZZ_CONSTRUCTION/artefacts/<cible>/, et le script échoue s'il y en a.
#   FUZZ_CIBLES="passe conversion" FUZZ_SECONDES=600 make fuzz
#   FUZZ_CIBLES=passe FUZZ_TRAVAUX=4 FUZZ_SECONDES=600 make fuzz
set -euo pipefail
cd "$(dirname "$0")/.."

construction="${FUZZ_CONSTRUCTION:-build-fuzz}"
secondes="${FUZZ_SECONDES:-60}"
parallele="${FUZZ_PARALLELE:-4}"
travaux="${FUZZ_TRAVAUX:-1}"  # processus de fuzzing par cible (-fork de libFuzzer)
read -r -a cibles <<<"${FUZZ_CIBLES:-lecteur catalogue passe conversion modele}"

cmake -S . -B "$construction" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DMORVELLE_FUZZ=ON -DMORVELLE_TESTS=OFF -DMORVELLE_FENETRE=OFF >/dev/null
cmake --build "$construction" -j "$(nproc 2>/dev/null || echo 2)" --target "${cibles[@]/#/fuzz-}"

travail="$(mktemp -d "${TMPDIR:-/tmp}/morvelle-fuzz-XXXXXX")"
trap 'rm -rf "$travail"' EXIT
journaux="$construction/journaux"
mkdir -p "$journaux"

lancer() {
  local cible="$1"
  rm -rf "$construction/artefacts/$cible"
  mkdir -p "$travail/$cible" "$construction/artefacts/$cible"
  # Le premier dossier reçoit les entrées nouvelles ; le second est le corpus du dépôt.
  nice -n 10 "./$construction/tests/fuzz/fuzz-$cible" -max_total_time="$secondes" -fork="$travaux" -ignore_crashes=1 \
    -ignore_timeouts=1 -ignore_ooms=1 -timeout=20 -rss_limit_mb=2048 -max_len=16384 -artifact_prefix="$construction/artefacts/$cible/" \
    "$travail/$cible" "tests/fuzz/corpus/$cible" >"$journaux/$cible.log" 2>&1
}

declare -A pids=()
echecs=0
for cible in "${cibles[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallele" ]; do wait -n || true; done
  lancer "$cible" &
  pids[$cible]=$!
done
for cible in "${cibles[@]}"; do
  wait "${pids[$cible]}" || true
  trouvees="$(find "$construction/artefacts/$cible" -type f | wc -l)"
  if [ "$trouvees" -eq 0 ]; then etat="sans faute"; else etat="ÉCHEC, $trouvees entrées"; echecs=$((echecs + 1)); fi
  # Dernier état tel que libFuzzer le donne : exécutions, couverture (cov, ft), corpus.
  derniere="$(grep -E '^#[0-9]+' "$journaux/$cible.log" | tail -n 1 || true)"
  echo "$cible : $etat ; $derniere"
  [ "$trouvees" -eq 0 ] || echo "  journal : $journaux/$cible.log ; entrées : $construction/artefacts/$cible/"
done
[ "$echecs" -eq 0 ]
