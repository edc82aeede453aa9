#!/usr/bin/env bash
# La sortie de morvelle-cli (+1 mois, --tous) se charge dans SQLite comme l'entrée ; les deux
# bases se confrontent en SQL : dates décalées (fins de mois ramenées au dernier jour, jours
# bissextiles), heures gardées, NULL gardés, chaque rangée des INSERT à plusieurs rangées, textes
# (sauts de ligne compris) et table sans date identiques.
#   base_chargee.sh MORVELLE_CLI SQLITE3
set -euo pipefail
cli="$1"
sqlite="$2"
dossier="$(mktemp -d "${TMPDIR:-/tmp}/morvelle-sqlite-XXXXXX")"
trap 'rm -rf "$dossier"' EXIT

# Les sauts de ligne de la chaîne de la rangée 3 sont des données : LF et CR LF.
printf '%s\n' \
  "CREATE TABLE evenement (id INTEGER PRIMARY KEY, jour DATE, moment DATETIME, libelle TEXT, note TEXT);" \
  "INSERT INTO evenement VALUES (1, '2004-01-31', '2004-01-31 23:59:59', 'fin de janvier', 'a');" \
  "INSERT INTO evenement VALUES (2, '2004-02-29', '2003-12-31 00:00:01', 'jour bissextile', NULL)," \
  "  (3, NULL, '2004-03-31 12:34:56.789', 'sur deux lignes," \
  "avec ''apostrophe'', (parenthèse et 2004-01-31$(printf '\r')" \
  "fin', 'b'), (4, '2003-01-29', NULL, 'x', 'c;d')," \
  "  (5, '2000-12-31', '1999-01-31 06:00:00', '', '2004-01-31');" \
  "CREATE TABLE journal (id INTEGER, texte TEXT);" \
  "INSERT INTO journal VALUES (1, '2004-01-31'), (2, 'rien');" >"$dossier/entree.sql"

"$cli" --tous --decalage +1m -o "$dossier/sortie.sql" "$dossier/entree.sql"
"$sqlite" -bail "$dossier/avant.db" <"$dossier/entree.sql"
"$sqlite" -bail "$dossier/apres.db" <"$dossier/sortie.sql"

# Date + 1 mois, ramenée au dernier jour du mois quand il n'y est pas (date(x, '+1 month') de
# SQLite déborde sur le mois suivant).
plus1mois() {
  local d="date($1)"
  local fin="date($d, 'start of month', '+2 months', '-1 day')"
  echo "min(date($d, '+1 month'), $fin)"
}

echecs=0
reussis=0
verifier() {
  local nom="$1" requete="$2" attendu="$3" obtenu
  obtenu="$("$sqlite" -bail -separator '|' "$dossier/apres.db" "ATTACH '$dossier/avant.db' AS avant;" "$requete")"
  if [ "$obtenu" = "$attendu" ]; then
    reussis=$((reussis + 1))
  else
    echecs=$((echecs + 1))
    printf 'ÉCHEC %s\n  requête : %s\n  attendu : %s\n  obtenu  : %s\n' "$nom" "$requete" "$attendu" "$obtenu"
  fi
}

j="JOIN avant.evenement b USING (id)"
verifier "valeurs attendues, rangée par rangée" \
  "SELECT group_concat(id || '=' || ifnull(jour, 'NULL') || '/' || ifnull(moment, 'NULL'), ' ') FROM (SELECT * FROM evenement ORDER BY id);" \
  "1=2004-02-29/2004-02-29 23:59:59 2=2004-03-29/2004-01-31 00:00:01 3=NULL/2004-04-30 12:34:56.789 4=2003-02-28/NULL 5=2001-01-31/1999-02-28 06:00:00"
verifier "chaque rangée des INSERT à plusieurs rangées" \
  "SELECT (SELECT count(*) FROM evenement) || ' ' || (SELECT count(*) FROM avant.evenement);" "5 5"
verifier "dates : un mois de plus, fin de mois ramenée (SQL)" \
  "SELECT count(*) FROM evenement a $j WHERE a.jour IS NOT $(plus1mois b.jour);" "0"
verifier "date-heures : la date d'un mois de plus (SQL)" \
  "SELECT count(*) FROM evenement a $j WHERE date(a.moment) IS NOT $(plus1mois b.moment);" "0"
verifier "heure du jour gardée, fractions comprises" \
  "SELECT count(*) FROM evenement a $j WHERE substr(a.moment, 11) IS NOT substr(b.moment, 11);" "0"
verifier "NULL gardés, aux mêmes rangées" \
  "SELECT group_concat(id) FROM evenement a $j WHERE (a.jour IS NULL) != (b.jour IS NULL) OR (a.moment IS NULL) != (b.moment IS NULL) OR (a.note IS NULL) != (b.note IS NULL);" ""
verifier "textes identiques, sauts de ligne compris" \
  "SELECT count(*) FROM evenement a $j WHERE a.libelle IS NOT b.libelle OR a.note IS NOT b.note;" "0"
verifier "saut de ligne dans la chaîne" \
  "SELECT instr(libelle, char(10)) > 0 FROM evenement WHERE id = 3;" "1"
verifier "table sans colonne date identique" \
  "SELECT count(*) FROM (SELECT * FROM journal EXCEPT SELECT * FROM avant.journal) ;" "0"

# Hors SQL, car le shell de SQLite écarte le CR d'un CR LF en lisant : une fin de ligne par ligne
# de l'entrée, toutes en CR LF sauf le LF de la chaîne, gardé comme son CR LF.
lf() { tr -cd '\n' <"$1" | wc -c; }
crlf() { grep -c $'\r$' "$1" || true; }
if [ "$(lf "$dossier/sortie.sql")" != "$(lf "$dossier/entree.sql")" ] ||
  [ "$(crlf "$dossier/sortie.sql")" != "$(($(lf "$dossier/entree.sql") - 1))" ] ||
  ! grep -q $'sur deux lignes,$' "$dossier/sortie.sql" ||
  ! grep -q $'parenthèse et 2004-01-31\r$' "$dossier/sortie.sql"; then
  echecs=$((echecs + 1))
  echo "ÉCHEC fins de ligne : une par ligne de l'entrée, en CR LF hors de la chaîne"
else
  reussis=$((reussis + 1))
fi

echo "sqlite: $reussis passed, $echecs failed"
[ "$echecs" -eq 0 ]
