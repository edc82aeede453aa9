#!/usr/bin/env bash
# Vérification manuelle de morvelle-cli sur de vrais exports de bases : MariaDB (mysqldump),
# PostgreSQL (pg_dump) et SQLite (.dump). Hors de « make test » : il installe et démarre des
# serveurs sur cette machine (boucle locale et sockets Unix seulement).
#
# Pour chaque base : des tables aux dates piégeuses (29 février, fins de mois, fins d'année, NULL,
# dates zéro de MySQL, infinity de PostgreSQL) et aux textes retors (apostrophes, barres obliques
# inverses, parenthèses, « :( », virgules, points-virgules, sauts de ligne), quelques centaines de
# lignes ; chaque variante d'export passe dans l'outil avec plusieurs décalages, la sortie est
# rechargée dans une base neuve et comparée colonne par colonne à la source décalée par
# l'arithmétique de la base elle-même. Le texte de la sortie est de plus comparé à l'export de
# cette base décalée, à l'octet près (fins de ligne CR LF mises à part).
#
# Usage : scripts/verifier-dumps.sh [--donnees] [--garder]
#   --donnees  régénère aussi les petits exports de tests/donnees et leurs sorties attendues
#   --garder   garde le dossier de travail et laisse tourner les serveurs démarrés ici
# Variables : NB_LIGNES (lignes générées par table, 300), MORVELLE_CLI (outil déjà construit),
#   CONSTRUCTION (dossier de construction de l'outil), SEULEMENT (motif des variantes à essayer).
set -uo pipefail

RACINE=$(cd "$(dirname "$0")/.." && pwd)
NB_LIGNES=${NB_LIGNES:-300}
REGENERER=0
GARDER=0
for a in "$@"; do
  case "$a" in
    --donnees) REGENERER=1 ;;
    --garder) GARDER=1 ;;
    *) echo "option inconnue : $a" >&2; exit 2 ;;
  esac
done

TRAVAIL=$(mktemp -d "${TMPDIR:-/tmp}/verifier-dumps.XXXXXX")
chmod 755 "$TRAVAIL"  # pg_dump et psql tournent sous le compte postgres
NB_ECARTS=0
NB_CONTROLES=0
RESUME=()
DEMARRE_MARIADB=0
DEMARRE_PG=0

# Ne s'arrête que ce qui a été démarré ici ; les bases de la vérification sont effacées.
BASES="morvelle_source morvelle_attendu morvelle_sortie"
arreter_serveurs() {
  [ "$GARDER" -eq 1 ] && return
  local base
  for base in $BASES; do
    en_root mariadb -e "DROP DATABASE IF EXISTS $base" 2>/dev/null
    en_postgres psql -X -q -d postgres -c "DROP DATABASE IF EXISTS $base" 2>/dev/null
  done
  [ "$DEMARRE_MARIADB" -eq 1 ] && en_root service mariadb stop >/dev/null
  [ "$DEMARRE_PG" -eq 1 ] && en_root pg_ctlcluster "$PG_VERSION" "$PG_GRAPPE" stop
  rm -rf "$TRAVAIL"
}
trap arreter_serveurs EXIT

if [ "$(id -u)" -eq 0 ]; then
  en_root() { "$@"; }
  en_postgres() { runuser -u postgres -- "$@"; }
else
  en_root() { sudo "$@"; }
  en_postgres() { sudo -u postgres "$@"; }
fi

etape() { printf '\n== %s\n' "$*"; }

# Un contrôle : son nom, puis la commande ; en cas d'échec, le détail est déjà affiché.
controler() {
  local nom=$1
  shift
  NB_CONTROLES=$((NB_CONTROLES + 1))
  if "$@"; then
    printf '  ok      %s\n' "$nom"
    return 0
  fi
  printf '  ÉCART   %s\n' "$nom"
  NB_ECARTS=$((NB_ECARTS + 1))
  RESUME+=("$nom")
  return 1
}

# Diff limité, pour que le rapport reste lisible.
differer() {
  if diff -u "$1" "$2" >"$TRAVAIL/diff.txt"; then return 0; fi
  sed -n '3,40p' "$TRAVAIL/diff.txt" | sed 's/^/          /'
  [ "$(wc -l <"$TRAVAIL/diff.txt")" -gt 40 ] && echo "          […] ($(wc -l <"$TRAVAIL/diff.txt") lignes de diff)"
  return 1
}

# Ce qui change d'un export à l'autre sans rien dire des données : hôte, date de l'export,
# clé aléatoire des \restrict de pg_dump.
filtrer_export() {
  grep -av -e '^-- Host: ' -e '^-- Dump completed' -e '^\\restrict ' -e '^\\unrestrict '
}

# Les règles de lignes de l'outil pour un export : hors chaîne, chaque fin de ligne devient CR LF
# et un CR seul disparaît ; dans une chaîne, rien ne change. Avec « antislash » (mysqldump), une
# barre oblique inverse échappe l'octet qui la suit.
en_crlf_hors_chaines() {  # [antislash]
  ANTISLASH=$([ "${1:-}" = antislash ] && echo 1 || echo 0) perl -0777 -ne '
    my ($d, $o, $e) = (0, "", $ENV{ANTISLASH});
    while (/\G(?:(\\.)|(\x27)|(\r?\n)|(\r)|([^\x27\r\n\\]+|\\))/gcs) {
      if (defined $1) { if ($e && $d) { $o .= $1 } else { pos() -= 1; $o .= "\\" } }
      elsif (defined $2) { $d = !$d; $o .= $2 } elsif (defined $3) { $o .= $d ? $3 : "\r\n" }
      elsif (defined $4) { $o .= "\r" if $d } else { $o .= $5 } }
    $o .= "\r\n" if length($o) && substr($o, -2) ne "\r\n";
    print $o'
}
# Textes comparés aux fins de ligne près : LF partout, un CR seul ôté (l'outil le garde dans une
# chaîne, où c'est une donnée ; le rechargement des données le vérifie).
regles_de_lignes() { perl -pe 's/\r\n\z/\n/; s/\r(?!\n)//g' "$@"; }

# ---------------------------------------------------------------------------------------------
# 1. Paquets et serveurs

etape "Paquets"
manquants=()
for p in mariadb-server mariadb-client postgresql sqlite3 cmake g++; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  echo "Installation : ${manquants[*]}"
  en_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  en_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${manquants[@]}" >/dev/null
fi

etape "Serveurs"
if ! en_root mariadb-admin ping >/dev/null 2>&1; then
  en_root service mariadb start >/dev/null && DEMARRE_MARIADB=1
fi
en_root mariadb-admin ping >/dev/null || { echo "MariaDB ne répond pas" >&2; exit 1; }
read -r PG_VERSION PG_GRAPPE < <(pg_lsclusters -h | awk 'NR == 1 { print $1, $2 }')
pg_en_ligne() { pg_lsclusters -h | awk 'NR == 1 { exit $4 != "online" }'; }
if ! pg_en_ligne; then
  # pg_ctlcluster dit parfois « failed to start » d'un serveur qui démarre : on juge sur l'état.
  en_root pg_ctlcluster "$PG_VERSION" "$PG_GRAPPE" start >/dev/null 2>&1
  for _ in $(seq 30); do pg_en_ligne && break; sleep 1; done
  pg_en_ligne && DEMARRE_PG=1
fi
pg_en_ligne || { echo "PostgreSQL ne démarre pas" >&2; exit 1; }
echo "MariaDB $(en_root mariadb -N -e 'SELECT VERSION()'), PostgreSQL $PG_VERSION, SQLite $(sqlite3 --version | cut -d' ' -f1)"


# ---------------------------------------------------------------------------------------------
# 2. L'outil

etape "Construction de morvelle-cli"
if [ -z "${MORVELLE_CLI:-}" ]; then
  CONSTRUCTION=${CONSTRUCTION:-${TMPDIR:-/tmp}/morvelle-verifier-dumps}
  cmake -S "$RACINE" -B "$CONSTRUCTION" -DMORVELLE_FENETRE=OFF -DMORVELLE_TESTS=OFF >/dev/null &&
    cmake --build "$CONSTRUCTION" -j "$(nproc)" --target morvelle-cli >/dev/null ||
    { echo "construction impossible" >&2; exit 1; }
  MORVELLE_CLI=$CONSTRUCTION/cli/morvelle-cli
fi
echo "$MORVELLE_CLI"

# ---------------------------------------------------------------------------------------------
# 3. Les bases. Chacune fournit : creer (source), exporter VARIANTE, charger (base neuve),
# decaler COLONNES N UNITE CONSERVER, contenu, intervalle TABLE COLONNE.
# AVEC_PIEGES=0 retire les valeurs que l'outil ne sait pas convertir ou dont il change les
# octets par ses règles de lignes (PostgreSQL et SQLite) : c'est le jeu des petits exports.

M_OPTS=(--default-character-set=utf8mb4)
my() { en_root mariadb "${M_OPTS[@]}" "$@"; }

my_creer() {  # BASE NB
  my -e "DROP DATABASE IF EXISTS $1; CREATE DATABASE $1 CHARACTER SET utf8mb4"
  my "$1" <<EOF
CREATE TABLE commande (
  id INT NOT NULL,
  libelle VARCHAR(200) DEFAULT 'sans titre, (vide)' COMMENT 'texte libre : virgules, (parenthèses) ; etc.',
  date_cde DATE NOT NULL,
  livraison DATETIME NULL,
  montant DECIMAL(10,2),
  dateFin DATE NULL,
  maj TIMESTAMP NULL DEFAULT NULL,
  note TEXT,
  PRIMARY KEY (id),
  KEY idx_cde (date_cde, id),
  CONSTRAINT chk_fin CHECK (dateFin IS NULL OR dateFin > '1800-01-01')
) DEFAULT CHARSET=utf8mb4;
CREATE TABLE evenement (
  id INT NOT NULL PRIMARY KEY,
  jour DATE,
  debut DATETIME(3),
  titre VARCHAR(100)
) DEFAULT CHARSET=utf8mb4;
CREATE TABLE journal (
  id INT NOT NULL PRIMARY KEY,
  message TEXT,
  instant TIMESTAMP NULL
) DEFAULT CHARSET=utf8mb4;
INSERT INTO commande VALUES
 (1, 'L''apostrophe et "guillemets"', '2004-02-29', '2004-02-29 23:59:59', 12.50, '2000-02-29', '2004-02-29 12:00:00', 'bissextile'),
 (2, 'smiley :( sans fin', '2004-01-31', '2003-01-31 00:00:00', 0.00, '2004-03-31', NULL, 'fin de mois'),
 (3, 'C:\\\\ et fin\\\\', '1999-12-31', '2004-12-31 23:59:59', NULL, '2004-12-31', '1999-12-31 23:59:59', 'fin d''année'),
 (4, 'ligne 1\\nligne 2\\r\\nligne 3,', '2000-02-29', NULL, -1.5, NULL, NULL, NULL),
 (5, 'fin;', '2003-01-31', '2003-03-31 08:00:00', 3.14, '2003-01-31', NULL, ');'),
 (6, 'VALUES (1, ''2004-01-31'');', '1850-06-01', '2004-05-17 10:30:00', 99.99, '1999-12-31', NULL, 'livrée le 2004-01-31'),
 (7, ')(', '2004-12-31', '2000-01-31 12:34:56', 1, '2004-02-29', NULL, '(((('),
 (8, 'été à Noël — ☃ 😀', '2001-01-01', '2001-01-01 00:00:00', 2, '2100-12-31', NULL, 'tab\\tici'),
 (9, '', '2004-05-07', '2004-05-07 07:07:07', NULL, '2004-05-07', NULL, ''),
 (10, 'a, b; c (d) ''e''', '2024-01-31', '2024-02-29 00:00:01', 7, '2023-02-28', NULL, 'INSERT INTO commande VALUES (0);');
INSERT INTO commande
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $2)
SELECT 100 + i,
       CONCAT('Commande n°', i, ELT(1 + i % 6, ' l''apostrophe', ' (ouverte', ' :(', ', virgule; point-virgule', ' \\\\ barre', CONCAT(' ligne', CHAR(10), 'suite'))),
       DATE '1999-12-31' + INTERVAL (i * 17) DAY,
       TIMESTAMP(LAST_DAY(DATE '2000-01-01' + INTERVAL i MONTH), SEC_TO_TIME(i * 997 % 86400)),
       i * 1.25,
       IF(i % 7 = 0, NULL, DATE '2000-01-31' + INTERVAL i MONTH),
       NULL,
       IF(i % 4 = 0, NULL, CONCAT('livrée le ', DATE '1999-12-31' + INTERVAL (i * 17) DAY))
FROM n;
INSERT INTO evenement VALUES
 (1, '0000-00-00', '2004-02-29 23:59:59.999', 'date zéro'),
 (2, '2004-01-31', '0000-00-00 00:00:00.000', 'heure zéro'),
 (3, NULL, NULL, NULL),
 (4, '2000-02-29', '2000-02-29 00:00:00.001', 'bissextile');
INSERT INTO journal VALUES (1, 'démarrage le 2004-02-29', '2004-02-29 10:00:00'), (2, 'C:\\\\', NULL);
EOF
}
my_exporter() { en_root mysqldump "${M_OPTS[@]}" $2 "$1"; }  # BASE VARIANTE
my_charger() {  # BASE FICHIER
  my -e "DROP DATABASE IF EXISTS $1; CREATE DATABASE $1 CHARACTER SET utf8mb4" && my "$1" <"$2"
}
my_decaler() {  # BASE "t.c …" N UNITE CONSERVER
  local base=$1 n=$3 conserver=$5 unite tc t c expr
  case $4 in j) unite=DAY ;; m) unite=MONTH ;; a) unite=YEAR ;; esac
  for tc in $2; do
    t=${tc%%.*} c=${tc#*.}
    expr="DATE_ADD(\`$c\`, INTERVAL $n $unite)"
    [ "$conserver" -eq 1 ] && expr="DATE_ADD($expr, INTERVAL MOD(DAYOFWEEK(\`$c\`) - DAYOFWEEK($expr) + 7, 7) DAY)"
    # Les dates zéro ne sont pas des dates : l'outil les laisse telles quelles.
    my "$base" -e "UPDATE \`$t\` SET \`$c\` = $expr WHERE YEAR(\`$c\`) <> 0" || return 1
  done
}
my_contenu() {
  local t
  for t in commande evenement journal; do
    echo "-- $t"
    my -N -B "$1" -e "SELECT * FROM \`$t\` ORDER BY id"
  done
}
my_intervalle() {  # BASE TABLE COLONNE
  my -N -B "$1" -e "SELECT IFNULL(DATE(MIN(\`$3\`)), '-'), IFNULL(DATE(MAX(\`$3\`)), '-') FROM \`$2\` WHERE YEAR(\`$3\`) <> 0"
}
MY_CHAMPS="commande.date_cde commande.livraison commande.dateFin evenement.jour evenement.debut"
MY_SELECTION="commande.livraison commande.dateFin"
MY_INVALIDES="evenement.jour evenement.debut"

pg() { en_postgres env PGOPTIONS='-c client_min_messages=warning' psql -X -q -v ON_ERROR_STOP=1 "$@"; }

pg_creer() {  # BASE NB
  pg -d postgres -c "DROP DATABASE IF EXISTS $1" -c "CREATE DATABASE $1 ENCODING 'UTF8' TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C'" || return 1
  local pieges=""
  if [ "$AVEC_PIEGES" -eq 1 ]; then
    pieges="INSERT INTO evenement VALUES
 (5, 'infinity', '2004-02-29 10:00:00+00', 'sans fin'),
 (6, '-infinity', NULL, 'sans début');
INSERT INTO journal VALUES (3, E'retour chariot seul : a\\rb', NULL), (4, E'saut de ligne\\n', NULL);"
  fi
  pg -d "$1" <<EOF
CREATE TABLE commande (
  id integer PRIMARY KEY,
  libelle text DEFAULT 'sans titre, (vide)',
  date_cde date NOT NULL,
  livraison timestamp without time zone,
  montant numeric(10,2),
  "dateFin" date,
  maj timestamp with time zone,
  note text
);
COMMENT ON COLUMN commande.libelle IS 'texte libre : virgules, (parenthèses) ; etc.';
CREATE TABLE evenement (
  id integer PRIMARY KEY,
  jour date,
  debut timestamptz,
  titre varchar(100)
);
CREATE TABLE journal (
  id integer PRIMARY KEY,
  message text,
  instant timestamp
);
INSERT INTO commande VALUES
 (1, 'L''apostrophe et "guillemets"', '2004-02-29', '2004-02-29 23:59:59', 12.50, '2000-02-29', '2004-02-29 12:00:00+00', 'bissextile'),
 (2, 'smiley :( sans fin', '2004-01-31', '2003-01-31 00:00:00', 0.00, '2004-03-31', NULL, 'fin de mois'),
 (3, 'C:\\', '1999-12-31', '2004-12-31 23:59:59', NULL, '2004-12-31', '1999-12-31 23:59:59+01', 'fin d''année'),
 (4, E'ligne 1\\nligne 2\\r\\nligne 3,', '2000-02-29', NULL, -1.5, NULL, NULL, NULL),
 (5, 'fin;', '2003-01-31', '2003-03-31 08:00:00', 3.14, '2003-01-31', NULL, ');'),
 (6, 'VALUES (1, ''2004-01-31'');', '1850-06-01', '2004-05-17 10:30:00', 99.99, '1999-12-31', NULL, 'livrée le 2004-01-31'),
 (7, ')(', '2004-12-31', '2000-01-31 12:34:56', 1, '2004-02-29', NULL, '(((('),
 (8, 'été à Noël — ☃ 😀', '2001-01-01', '2001-01-01 00:00:00', 2, '2100-12-31', NULL, E'tab\\tici'),
 (9, '', '2004-05-07', '2004-05-07 07:07:07', NULL, '2004-05-07', NULL, ''),
 (10, E'a, b; c (d) ''e''\\nINSERT INTO commande VALUES (0,', '2024-01-31', '2024-02-29 00:00:01', 7, '2023-02-28', NULL, E'fin (\\n);');
INSERT INTO commande
SELECT 100 + i,
       'Commande n°' || i || (ARRAY[' l''apostrophe', ' (ouverte', ' :(', ', virgule; point-virgule', ' \\ barre', E' ligne\\nsuite'])[1 + i % 6],
       DATE '1999-12-31' + i * 17,
       date_trunc('month', DATE '2000-01-01' + (i + 1) * INTERVAL '1 month') - INTERVAL '1 day' + (i * 997 % 86400) * INTERVAL '1 second',
       i * 1.25,
       CASE WHEN i % 7 = 0 THEN NULL ELSE (DATE '2000-01-31' + i * INTERVAL '1 month')::date END,
       NULL,
       CASE WHEN i % 4 = 0 THEN NULL ELSE 'livrée le ' || (DATE '1999-12-31' + i * 17) END
FROM generate_series(1, $2) AS i;
INSERT INTO evenement VALUES
 (2, '2004-01-31', '2004-01-31 23:59:59.999+00', 'fin de janvier'),
 (3, NULL, NULL, NULL),
 (4, '2000-02-29', '2000-02-29 00:00:00.001+00', 'bissextile');
INSERT INTO journal VALUES (1, 'démarrage le 2004-02-29', '2004-02-29 10:00:00'), (2, 'C:\\', NULL);
$pieges
EOF
  pg_ordonner "$1"
}
pg_exporter() { en_postgres pg_dump $2 "$1"; }
pg_charger() {
  pg -d postgres -c "DROP DATABASE IF EXISTS $1" -c "CREATE DATABASE $1 ENCODING 'UTF8' TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C'" &&
    pg -d "$1" <"$2" >/dev/null
}
pg_decaler() {
  local base=$1 n=$3 conserver=$5 unite tc t c expr
  case $4 in j) unite=day ;; m) unite=month ;; a) unite=year ;; esac
  for tc in $2; do
    t=${tc%%.*} c=${tc#*.}
    expr="(\"$c\" + interval '$n $unite')::date"
    [ "$conserver" -eq 1 ] && expr="$expr + (extract(dow from \"$c\")::int - extract(dow from $expr)::int + 7) % 7"
    pg -d "$base" -c "UPDATE $t SET \"$c\" = $expr WHERE isfinite(\"$c\")" || return 1
  done
  pg_ordonner "$base"
}
# pg_dump écrit les lignes dans l'ordre physique, que l'UPDATE change et que l'insertion même ne
# suit pas toujours (une petite ligne peut prendre la place libre d'une page précédente) : la
# source et la base décalée sont rangées par clé.
pg_ordonner() {
  local t
  for t in commande evenement journal; do
    pg -d "$1" -c "CLUSTER $t USING ${t}_pkey" -c "ALTER TABLE $t SET WITHOUT CLUSTER" || return 1
  done
}
pg_contenu() {
  local t
  for t in commande evenement journal; do
    echo "-- $t"
    pg -d "$1" -c "COPY (SELECT * FROM $t ORDER BY id) TO STDOUT"
  done
}
pg_intervalle() {
  pg -d "$1" -At -F $'\t' -c "SELECT COALESCE(MIN(\"$3\")::text, '-'), COALESCE(MAX(\"$3\")::text, '-') FROM $2 WHERE isfinite(\"$3\")"
}
PG_CHAMPS="commande.date_cde commande.dateFin evenement.jour"
PG_SELECTION="commande.dateFin"
PG_INVALIDES="evenement.jour"

lt_fichier() { echo "$TRAVAIL/$1.sqlite"; }
lt() { sqlite3 -bail "$(lt_fichier "$1")" "${@:2}"; }

lt_creer() {
  rm -f "$(lt_fichier "$1")"
  local pieges=""
  if [ "$AVEC_PIEGES" -eq 1 ]; then
    pieges="INSERT INTO evenement VALUES (5, 'inconnue', '2004-02-29T10:00:00', 'pas une date'), (6, '', NULL, 'vide');"
  fi
  lt "$1" <<EOF
CREATE TABLE commande (
  id INTEGER PRIMARY KEY,
  libelle TEXT DEFAULT 'sans titre, (vide)',
  date_cde DATE NOT NULL,
  livraison DATETIME,
  montant NUMERIC(10,2),
  "dateFin" DATE,
  maj TIMESTAMP,
  note TEXT
);
CREATE TABLE evenement (
  id INTEGER PRIMARY KEY,
  jour DATE,
  debut DATETIME,
  titre VARCHAR(100)
);
CREATE TABLE journal (
  id INTEGER PRIMARY KEY,
  message TEXT,
  instant TIMESTAMP
);
INSERT INTO commande VALUES
 (1, 'L''apostrophe et "guillemets"', '2004-02-29', '2004-02-29 23:59:59', 12.50, '2000-02-29', '2004-02-29 12:00:00', 'bissextile'),
 (2, 'smiley :( sans fin', '2004-01-31', '2003-01-31 00:00:00', 0.00, '2004-03-31', NULL, 'fin de mois'),
 (3, 'C:\\', '1999-12-31', '2004-12-31 23:59:59', NULL, '2004-12-31', '1999-12-31 23:59:59', 'fin d''année'),
 (4, 'ligne 1' || char(10) || 'ligne 2' || char(13, 10) || 'ligne 3,', '2000-02-29', NULL, -1.5, NULL, NULL, NULL),
 (5, 'fin;', '2003-01-31', '2003-03-31 08:00:00', 3.14, '2003-01-31', NULL, ');'),
 (6, 'VALUES (1, ''2004-01-31'');', '1850-06-01', '2004-05-17 10:30:00', 99.99, '1999-12-31', NULL, 'livrée le 2004-01-31'),
 (7, ')(', '2004-12-31', '2000-01-31 12:34:56', 1, '2004-02-29', NULL, '(((('),
 (8, 'été à Noël — ☃ 😀', '2001-01-01', '2001-01-01 00:00:00', 2, '2100-12-31', NULL, 'tab' || char(9) || 'ici'),
 (9, '', '2004-05-07', '2004-05-07 07:07:07', NULL, '2004-05-07', NULL, ''),
 (10, 'a, b; c (d) ''e''', '2024-01-31', '2024-02-29 00:00:01', 7, '2023-02-28', NULL, 'INSERT INTO commande VALUES (0);');
INSERT INTO commande
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $2)
SELECT 100 + i,
       'Commande n°' || i || CASE i % 6 WHEN 0 THEN ' l''apostrophe' WHEN 1 THEN ' (ouverte' WHEN 2 THEN ' :('
         WHEN 3 THEN ', virgule; point-virgule' WHEN 4 THEN ' \\ barre' ELSE ' ligne' || char(10) || 'suite' END,
       date('1999-12-31', '+' || (i * 17) || ' days'),
       date('2000-01-01', '+' || (i + 1) || ' months', '-1 days') || ' ' || time(i * 997 % 86400, 'unixepoch'),
       i * 1.25,
       CASE WHEN i % 7 = 0 THEN NULL ELSE min(date('2000-01-31', '+' || i || ' months'), date('2000-01-01', '+' || (i + 1) || ' months', '-1 days')) END,
       NULL,
       CASE WHEN i % 4 = 0 THEN NULL ELSE 'livrée le ' || date('1999-12-31', '+' || (i * 17) || ' days') END
FROM n;
INSERT INTO evenement VALUES
 (2, '2004-01-31', '2004-01-31 23:59:59.999', 'fin de janvier'),
 (3, NULL, NULL, NULL),
 (4, '2000-02-29', '2000-02-29 00:00:00', 'bissextile');
INSERT INTO journal VALUES (1, 'démarrage le 2004-02-29', '2004-02-29 10:00:00'), (2, 'C:\\', NULL);
$pieges
EOF
}
lt_exporter() { lt "$1" .dump; }
lt_charger() { rm -f "$(lt_fichier "$1")" && lt "$1" <"$2"; }
lt_decaler() {
  local base=$1 n=$3 conserver=$5 tc t c x s mois
  for tc in $2; do
    t=${tc%%.*} c=${tc#*.}
    x="substr(\"$c\", 1, 10)"
    case $4 in
      j) s="date($x, '$(printf '%+d' "$n") days')" ;;
      m | a)
        mois=$n
        [ "$4" = a ] && mois=$((12 * n))
        # date(…, '+1 months') déborde sur le mois suivant (31 janvier → 2 ou 3 mars) ; l'outil
        # ramène au dernier jour du mois visé : on prend le plus petit des deux.
        s="min(date($x, '$(printf '%+d' "$mois") months'), date($x, 'start of month', '$(printf '%+d' $((mois + 1))) months', '-1 days'))"
        ;;
    esac
    [ "$conserver" -eq 1 ] && s="date($s, '+' || ((strftime('%w', $x) - strftime('%w', $s) + 7) % 7) || ' days')"
    lt "$base" "UPDATE $t SET \"$c\" = $s || substr(\"$c\", 11) WHERE \"$c\" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'" || return 1
  done
}
lt_contenu() {
  local t
  for t in commande evenement journal; do
    echo "-- $t"
    lt "$1" -cmd '.mode quote' "SELECT * FROM $t ORDER BY id"
  done
}
lt_intervalle() {
  lt "$1" -separator $'\t' "SELECT ifnull(min(substr(\"$3\", 1, 10)), '-'), ifnull(max(substr(\"$3\", 1, 10)), '-') FROM $2 WHERE \"$3\" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'"
}
LT_CHAMPS="commande.date_cde commande.livraison commande.dateFin evenement.jour evenement.debut"
LT_SELECTION="commande.livraison commande.dateFin"
LT_INVALIDES="evenement.jour"

# Les réglages ci-dessus d'une base : parametre my CHAMPS donne MY_CHAMPS.
parametre() {
  local nom="${1^^}_$2"
  echo "${!nom}"
}

# Variantes d'export : nom, base, options.
VARIANTES=(
  "mysqldump-etendu my"
  "mysqldump-simple my --skip-extended-insert"
  "mysqldump-complet my --complete-insert"
  "pgdump-inserts pg --inserts"
  "pgdump-colonnes pg --column-inserts"
  "pgdump-lignes-multiples pg --inserts --rows-per-insert=40"
  "mysqldump-replace my --replace"
  "mysqldump-insert-ignore my --insert-ignore"
  "pgdump-copie pg"
  "sqlite-dump lt"
)
# Décalages essayés : nom, décalage, champs (TOUS ou SELECTION), options en plus.
PASSES=(
  "plus0jour +0j TOUS"
  "plus1mois +1m TOUS"
  "plus1jour +1j SELECTION"
  "moins1an -1a TOUS"
  "moins1mois-conserver -1m TOUS --conserver-jour"
  "plus13mois-conserver +13m SELECTION --conserver-jour"
)

# ---------------------------------------------------------------------------------------------
# 4 et 5. Passage dans l'outil, rechargement, comparaison.

# Sans -o : les intervalles de l'outil contre MIN et MAX de la base.
verifier_intervalles() {  # BASE-PREFIXE SOURCE EXPORT
  local b=$1 source=$2 export=$3 champs tc
  champs=$(parametre "$b" CHAMPS)
  "$MORVELLE_CLI" "$export" 2>"$TRAVAIL/err.txt" | tr -d '`"' | sed 's/^public\.//' >"$TRAVAIL/intervalles.obtenus"
  for tc in $champs; do
    printf '%s\t%s\n' "$tc" "$("${b}_intervalle" "$source" "${tc%%.*}" "${tc#*.}")"
  done >"$TRAVAIL/intervalles.attendus"
  differer "$TRAVAIL/intervalles.attendus" "$TRAVAIL/intervalles.obtenus"
}

# Autant de lignes qu'en entrée, la dernière en CR LF ; seuls les sauts de ligne tombés dans une
# chaîne (des données) restent tels qu'ils étaient lus, ce que le rechargement des données vérifie.
verifier_lignes() {  # ENTREE SORTIE
  local nbEntree nbSortie nbSansCr
  nbEntree=$(perl -ne 'END { print $. + 0 }' "$1")
  nbSortie=$(perl -ne 'END { print $. + 0 }' "$2")
  nbSansCr=$(perl -ne '$n++ unless /\r\n\z/; END { print $n + 0 }' "$2")
  [ "$nbEntree" -eq "$nbSortie" ] && tail -c 2 "$2" | cmp -s - <(printf '\r\n') && return 0
  echo "          lignes en entrée $nbEntree, en sortie $nbSortie, dont $nbSansCr sans CR LF"
  return 1
}

# Les données rechargées contre la base décalée par elle-même. pg_dump écrit tels quels les
# sauts de ligne et les CR des chaînes ; l'outil doit les rendre tels quels. Un écart de ce seul
# genre est compté à part, pour que les autres restent visibles.
fins_de_ligne_neutres() { sed 's/\\r\\n/\\n/g; s/\\r//g' "$1"; }
comparer_donnees() {  # NOM BASE
  local a=$TRAVAIL/contenu.attendu o=$TRAVAIL/contenu.obtenu
  if cmp -s "$a" "$o"; then
    controler "$1 : données rechargées" true
    return
  fi
  if [ "$2" != pg ]; then
    controler "$1 : données rechargées" differer "$a" "$o"
    return
  fi
  fins_de_ligne_neutres "$a" >"$a.neutre"
  fins_de_ligne_neutres "$o" >"$o.neutre"
  controler "$1 : données rechargées, fins de ligne des chaînes mises à part" differer "$a.neutre" "$o.neutre"
  echo "          fins de ligne des chaînes changées dans $(diff "$a" "$o" | grep -c '^>') lignes de table"
  controler "$1 : fins de ligne des chaînes" false
}

code_attendu() {  # CHAMPS-DECALES INVALIDES
  local tc
  for tc in $1; do
    case " $2 " in *" $tc "*) echo 3; return ;; esac
  done
  echo 0
}

verifier_passe() {  # VARIANTE BASE OPTIONS-EXPORT PASSE…
  local variante=$1 b=$2 optExport=$3 nom=$4 decalage=$5 quoi=$6 plus=${7:-}
  local export=$TRAVAIL/$variante.sql sortie=$TRAVAIL/$variante.$nom.sql champs args=() tc code attendu
  local n=${decalage%?} unite=${decalage: -1} conserver=0 invalides=""
  [ -n "$plus" ] && conserver=1
  [ "$AVEC_PIEGES" -eq 1 ] || [ "$b" = my ] && invalides=$(parametre "$b" INVALIDES)
  if [ "$quoi" = TOUS ]; then
    champs=$(parametre "$b" CHAMPS)
    args=(--tous)
  else
    champs=$(parametre "$b" SELECTION)
    for tc in $champs; do
      [ "$b" = pg ] && args+=(--champ "public.$tc") || args+=(--champ "$tc")
    done
  fi
  "$MORVELLE_CLI" "${args[@]}" --decalage "$decalage" $plus -o "$sortie" "$export" 2>"$TRAVAIL/err.txt"
  code=$?
  attendu=$(code_attendu "$champs" "$invalides")
  controler "$variante $nom : code de sortie $attendu" test "$code" -eq "$attendu" ||
    sed 's/^/          /' "$TRAVAIL/err.txt"
  [ -f "$sortie" ] || return
  controler "$variante $nom : lignes et CR LF" verifier_lignes "$export" "$sortie"

  # La base décalée par elle-même, et la sortie de l'outil rechargée.
  "${b}_charger" morvelle_attendu "$export" >/dev/null &&
    "${b}_decaler" morvelle_attendu "$champs" "$n" "$unite" "$conserver" >/dev/null ||
    { controler "$variante $nom : base attendue" false; return; }
  if ! "${b}_charger" morvelle_sortie "$sortie" >"$TRAVAIL/chargement.txt" 2>&1; then
    controler "$variante $nom : rechargement de la sortie" false
    sed -n '1,5p' "$TRAVAIL/chargement.txt" | sed 's/^/          /'
    return
  fi
  "${b}_contenu" morvelle_attendu >"$TRAVAIL/contenu.attendu"
  "${b}_contenu" morvelle_sortie >"$TRAVAIL/contenu.obtenu"
  comparer_donnees "$variante $nom" "$b"

  # Le texte : l'export de la base décalée, à l'octet près hors CR LF.
  "${b}_exporter" morvelle_attendu "$optExport" | filtrer_export >"$TRAVAIL/texte.attendu"
  regles_de_lignes "$sortie" | filtrer_export >"$TRAVAIL/texte.obtenu"
  regles_de_lignes -i "$TRAVAIL/texte.attendu"
  controler "$variante $nom : texte de la sortie" differer "$TRAVAIL/texte.attendu" "$TRAVAIL/texte.obtenu"
}

verifier_variante() {  # NOM BASE OPTIONS…
  local variante=$1 b=$2 optExport="${*:3}" p
  etape "$variante ($b${optExport:+ $optExport})"
  "${b}_exporter" morvelle_source "$optExport" >"$TRAVAIL/$variante.sql" || { controler "$variante : export" false; return; }
  echo "  $(wc -l <"$TRAVAIL/$variante.sql") lignes, $(wc -c <"$TRAVAIL/$variante.sql") octets"
  controler "$variante : intervalles" verifier_intervalles "$b" morvelle_source "$TRAVAIL/$variante.sql"
  for p in "${PASSES[@]}"; do
    # shellcheck disable=SC2086
    verifier_passe "$variante" "$b" "$optExport" $p
  done
  controler "$variante plus0jour : sortie identique à l'entrée" \
    differer <(regles_de_lignes "$TRAVAIL/$variante.sql") <(regles_de_lignes "$TRAVAIL/$variante.plus0jour.sql")
}

AVEC_PIEGES=1
etape "Bases sources ($NB_LIGNES lignes générées par table)"
my_creer morvelle_source "$NB_LIGNES" && pg_creer morvelle_source "$NB_LIGNES" >/dev/null &&
  lt_creer morvelle_source "$NB_LIGNES" || { echo "création des bases impossible" >&2; exit 1; }
for v in "${VARIANTES[@]}"; do
  [[ $v =~ ${SEULEMENT:-.} ]] || continue
  # shellcheck disable=SC2086
  verifier_variante $v
done

# ---------------------------------------------------------------------------------------------
# Petits exports de tests/donnees et leurs sorties attendues pour +1 mois sur tous les champs :
# l'export de la base après UPDATE … + 1 mois par la base elle-même, en CR LF hors des chaînes.

if [ "$REGENERER" -eq 1 ]; then
  DONNEES=$RACINE/tests/donnees
  mkdir -p "$DONNEES"
  AVEC_PIEGES=0
  etape "Petits exports de tests/donnees"
  my_creer morvelle_source 4 && pg_creer morvelle_source 4 >/dev/null && lt_creer morvelle_source 4 ||
    { echo "création des bases impossible" >&2; exit 1; }
  for v in "mysqldump-etendu my" "mysqldump-simple my --skip-extended-insert" \
    "mysqldump-complet my --complete-insert" "pgdump-inserts pg --inserts" \
    "pgdump-colonnes pg --column-inserts" "sqlite-dump lt"; do
    # shellcheck disable=SC2086
    set -- $v
    nom=$1 b=$2 optExport="${*:3}"
    "${b}_exporter" morvelle_source "$optExport" | filtrer_export >"$DONNEES/$nom.sql"
    "${b}_charger" morvelle_attendu "$DONNEES/$nom.sql" >/dev/null &&
      "${b}_decaler" morvelle_attendu "$(parametre "$b" CHAMPS)" 1 m 0 >/dev/null
    "${b}_exporter" morvelle_attendu "$optExport" | filtrer_export |
      en_crlf_hors_chaines "$([ "$b" = my ] && echo antislash)" >"$DONNEES/$nom-plus1mois.attendu.sql"
    "$MORVELLE_CLI" --tous --decalage +1m -o "$TRAVAIL/$nom.obtenu.sql" "$DONNEES/$nom.sql" 2>/dev/null
    controler "tests/donnees/$nom.sql : +1m conforme à l'attendu (code $?)" \
      cmp -s "$DONNEES/$nom-plus1mois.attendu.sql" "$TRAVAIL/$nom.obtenu.sql"
    printf '          %s : %s octets, attendu %s octets\n' "$nom" "$(wc -c <"$DONNEES/$nom.sql")" \
      "$(wc -c <"$DONNEES/$nom-plus1mois.attendu.sql")"
  done
fi

etape "Résumé"
echo "$NB_CONTROLES contrôles, $NB_ECARTS écarts"
for r in "${RESUME[@]}"; do echo "  - $r"; done
[ "$GARDER" -eq 1 ] && echo "Dossier de travail : $TRAVAIL"
[ "$NB_ECARTS" -eq 0 ]
