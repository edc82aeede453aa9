#!/usr/bin/env bash
# Garde des règles lexicales : seul le lexeur (moteur/sql/Lexeur*) parcourt les octets du texte SQL.
#
#   tests/couches/regles-lexicales.sh RACINE     (RACINE contient moteur/)
#
# Échoue, en citant chaque ligne fautive, quand hors de moteur/sql/Lexeur* :
#  1. une recherche d'octets apparaît n'importe où dans moteur/ : memchr, ProchainParmi, ProchainLF,
#     OctetsCherches, ou Disponible( (les octets de la fenêtre à partir d'une position) ;
#     moteur/texte/RechercheOctets.h, qui les définit, en est exempté ;
#  2. un fichier qui peut atteindre la fenêtre de lecture (il inclut Lexeur.h, LecteurScript.h ou
#     TamponLecture.h ; la fenêtre et le tampon de sortie eux-mêmes mis à part) prend l'adresse de
#     ses octets (Adresse() ou contient une boucle sur des octets. Une boucle sur des octets, c'est ici : un
#     for dont l'en-tête déclare un char ou un char* (« for (char c : …) », « for (const char* p
#     = … ») ; un for ou un while dont la condition déréférence un pointeur (« while (*p … »,
#     « while (p < fin && *p … ») ; un for ou un while dont la condition compare un octet indexé à
#     un caractère littéral (« while (i < n && t[i] == ' ') »). Lire le texte d'un jeton par
#     Texte(j) pour le comparer à un mot reste permis : c'est le jeton, non la fenêtre, qui est lu.
set -euo pipefail
export LC_ALL=C

racine=${1:?RACINE attendue}
cd "$racine"
[ -d moteur ] || { echo "pas de dossier moteur/ dans $racine" >&2; exit 2; }

ecarts=0
# Lignes « fichier:numéro:texte » lues sur l'entrée, chacune un écart de la sorte `$1`.
signaler() {
  while IFS= read -r ligne; do
    echo "$ligne : $1"
    ecarts=$((ecarts + 1))
  done
}

sources=$(find moteur -type f \( -name '*.cpp' -o -name '*.h' \) ! -path 'moteur/sql/Lexeur*' | sort)

for f in $sources; do
  [ "$f" = moteur/texte/RechercheOctets.h ] && continue
  signaler "recherche d'octets hors du lexeur" < <(grep -nE 'memchr|ProchainParmi|ProchainLF|OctetsCherches|Disponible\(' "$f" | sed "s|^|$f:|")
done

boucle='(for[[:space:]]*\([[:space:]]*(const[[:space:]]+)?(unsigned[[:space:]]+)?char\b)'
boucle+='|((for|while)[[:space:]]*\([^;{]*[(&|!=<>][[:space:]]*\*[A-Za-z_])'
boucle+="|((for|while)[[:space:]]*\\([^{]*\\[[^]]*\\][[:space:]]*[=!]=[[:space:]]*')"
for f in $sources; do
  case $f in moteur/texte/TamponLecture.* | moteur/texte/TamponSortie.*) continue ;; esac
  grep -qE '#include "moteur/(sql/Lexeur|sql/LecteurScript|texte/TamponLecture)\.h"' "$f" || continue
  signaler "adresse d'octets de la fenêtre hors du lexeur" < <(grep -nE 'Adresse\(' "$f" | sed "s|^|$f:|")
  signaler "boucle sur des octets hors du lexeur" < <(grep -nE "$boucle" "$f" | sed "s|^|$f:|")
done

echo "règles lexicales : $ecarts écart(s)"
[ "$ecarts" -eq 0 ]
