#!/usr/bin/env bash
# Vérification manuelle de morvelle-cli sur de vrais exports de bases : MariaDB (mysqldump,
# mydumper), PostgreSQL (pg_dump) et SQLite (.dump). Hors de « make test » : il installe les paquets
# qui manquent et démarre ses propres serveurs dans son dossier de travail (sockets Unix seulement,
# aucun port), qu'il arrête à la fin.
#
# Pour chaque base : des tables aux dates piégeuses (29 février, fins de mois, fins d'année, NULL,
# dates zéro de MySQL, infinity de PostgreSQL) et aux textes retors (apostrophes, barres obliques
# inverses, parenthèses, « :( », virgules, points-virgules, sauts de ligne), quelques centaines de
# lignes ; chaque variante d'export passe dans l'outil avec plusieurs décalages, la sortie est
# rechargée dans une base neuve et comparée colonne par colonne à la source décalée par
# l'arithmétique de la base elle-même. Le texte de la sortie est de plus comparé à l'export de
# cette base décalée, à l'octet près (fins de ligne CR LF mises à part).
#
# Puis des bases qui portent du code : fonctions PL/pgSQL et BEGIN ATOMIC, procédure, déclencheurs,
# événement, tables partitionnées sur une date. Après décalage, la sortie se recharge entière
# (partitions comprises), les données valent celles de la base décalée par elle-même, les bornes
# des partitions ont suivi, et le code (pg_get_functiondef, SHOW CREATE …) est resté à l'octet
# près. mydumper : chaque fichier du dossier passe dans l'outil, les définitions de tous les
# fichiers « -schema.sql » données à part, puis le dossier se recharge par myloader.
#
# Chaque contrôle est dit « ok » ou « ÉCART » et la vérification continue ; le résumé final liste
# les écarts (code 1 s'il y en a).
#
# Usage : scripts/verifier-dumps.sh [--donnees] [--garder]
#   --donnees  régénère aussi les petits exports de tests/donnees et leurs sorties attendues
#   --garder   garde le dossier de travail et laisse tourner les serveurs démarrés ici
# Variables : NB_LIGNES (lignes générées par table, 300), MORVELLE_CLI (outil déjà construit),
#   CONSTRUCTION (dossier de construction de l'outil, par défaut un dossier neuf du dossier de
#   travail), JOBS (compilations en parallèle, nproc), SEULEMENT (motif des variantes à essayer).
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
chmod 755 "$TRAVAIL"  # les serveurs tournent sous les comptes mysql et postgres
NB_ECARTS=0
NB_CONTROLES=0
RESUME=()
MY_DOSSIER=$TRAVAIL/mariadb
MY_SOCKET=$MY_DOSSIER/mariadb.sock
PG_DOSSIER=$TRAVAIL/postgresql
PG_DEMARRE=0
MY_PID=""

arreter_serveurs() {
  if [ "$GARDER" -eq 1 ]; then
    echo "Serveurs laissés en marche : mariadb --socket=$MY_SOCKET ; psql -h $PG_DOSSIER -U postgres"
    return
  fi
  # Le serveur tourne sous un sous-shell (ou sudo) : c'est lui qu'on arrête, par sa socket.
  if [ -n "$MY_PID" ]; then
    en_root mariadb-admin --socket="$MY_SOCKET" shutdown 2>/dev/null
    wait "$MY_PID" 2>/dev/null
  fi
  [ "$PG_DEMARRE" -eq 1 ] && en_postgres "$PG_BIN/pg_ctl" -D "$PG_DOSSIER/donnees" -m fast -w stop >/dev/null
  rm -rf "$TRAVAIL"
}
trap arreter_serveurs EXIT

if [ "$(id -u)" -eq 0 ]; then
  en_root() { "$@"; }
  en_postgres() { runuser -u postgres -- env PGHOST="$PG_DOSSIER" "$@"; }
  en_mysql() { runuser -u mysql -- "$@"; }
else
  en_root() { sudo "$@"; }
  en_postgres() { sudo -u postgres env PGHOST="$PG_DOSSIER" "$@"; }
  en_mysql() { sudo -u mysql "$@"; }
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
# et un CR seul disparaît ; dans une chaîne, rien ne change. Les chaînes selon le dialecte :
# « mysql », apostrophes et guillemets où une barre oblique inverse échappe l'octet qui la suit ;
# « pg », apostrophes (barre oblique échappante après E seulement), chaînes entre dollars
# ($$…$$, $nom$…$nom$), et les lignes d'un bloc COPY sont des lignes. Les commentaires -- (et #
# pour mysql) vont jusqu'à la fin de ligne, /* … */ n'est pas une chaîne.
en_crlf_hors_chaines() {  # mysql|pg|autre
  DIALECTE=${1:-autre} perl -0777 -ne '
    my ($d, $o, $copie) = ($ENV{DIALECTE}, "", 0);
    while ((pos() // 0) < length) {
      if ($copie) {
        if (/\G([^\n]*?)\r?\n/gc) { $o .= "$1\r\n"; $copie = 0 if $1 eq "\\." }
        else { /\G(.*)/gcs; $o .= $1 }
        next;
      }
      if (/\G\r?\n/gc) { $o .= "\r\n" }
      elsif (/\G\r/gc) { }
      elsif (/\G(--[^\r\n]*)/gc || ($d eq "mysql" && /\G(#[^\r\n]*)/gc)) { $o .= $1 }
      elsif (/\G(\/\*.*?(?:\*\/|\z))/gcs) { my $c = $1; $c =~ s/\r(?!\n)//g; $c =~ s/\r?\n/\r\n/g; $o .= $c }
      elsif ($d eq "pg" && /\G(?<![\w\$])(\$(?:[A-Za-z_]\w*)?\$)/gc) {
        my $q = $1; /\G(.*?(?:\Q$q\E|\z))/gcs; $o .= $q . $1 }
      elsif ($d eq "mysql" && /\G(\x27(?:[^\x27\\]|\\.|\x27\x27)*(?:\x27|\z)|"(?:[^"\\]|\\.|"")*(?:"|\z))/gcs) { $o .= $1 }
      elsif ($d eq "pg" && /\G(?<=[Ee])(\x27(?:[^\x27\\]|\\.|\x27\x27)*(?:\x27|\z))/gcs) { $o .= $1 }
      elsif (/\G(\x27(?:[^\x27]|\x27\x27)*(?:\x27|\z)|"(?:[^"]|"")*(?:"|\z)|`(?:[^`]|``)*(?:`|\z))/gcs) { $o .= $1 }
      elsif (/\G;/gc) {
        $o .= ";";
        if ($d eq "pg" && substr($o, rindex($o, "\n") + 1) =~ /^COPY .* FROM stdin;$/ && /\G\r?\n/gc) {
          $o .= "\r\n"; $copie = 1 }
      }
      else { /\G([^\x27"`\$\r\n\/\-#;]+|.)/gcs; $o .= $1 }
    }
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
for p in mariadb-server mariadb-client postgresql sqlite3 mydumper cmake g++; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  echo "Installation : ${manquants[*]}"
  en_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  en_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${manquants[@]}" >/dev/null
fi

# Des serveurs à soi, dans le dossier de travail : ni ceux de la machine ni une autre vérification
# qui tournerait en même temps n'en sont touchés.
etape "Serveurs"
mkdir -p "$MY_DOSSIER" "$PG_DOSSIER"
en_root chown mysql:mysql "$MY_DOSSIER"
en_root chown postgres:postgres "$PG_DOSSIER"
en_mysql mariadb-install-db --no-defaults --datadir="$MY_DOSSIER/donnees" \
  --auth-root-authentication-method=socket >"$TRAVAIL/mariadb-install.txt" 2>&1 ||
  { echo "mariadb-install-db a échoué (voir $TRAVAIL/mariadb-install.txt)" >&2; exit 1; }
en_root mariadbd --no-defaults --user=mysql --datadir="$MY_DOSSIER/donnees" --socket="$MY_SOCKET" \
  --skip-networking --pid-file="$MY_DOSSIER/mariadb.pid" --log-error="$MY_DOSSIER/erreurs.log" \
  --event-scheduler=OFF &
MY_PID=$!
PG_BIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
en_postgres "$PG_BIN/initdb" -D "$PG_DOSSIER/donnees" -U postgres -A trust -E UTF8 --locale=C >/dev/null &&
  en_postgres "$PG_BIN/pg_ctl" -D "$PG_DOSSIER/donnees" -l "$PG_DOSSIER/journal.log" -w \
    -o "-c listen_addresses='' -c unix_socket_directories='$PG_DOSSIER'" start >/dev/null && PG_DEMARRE=1
[ "$PG_DEMARRE" -eq 1 ] || { echo "PostgreSQL ne démarre pas" >&2; exit 1; }
for _ in $(seq 30); do en_root mariadb-admin --socket="$MY_SOCKET" ping >/dev/null 2>&1 && break; sleep 1; done
en_root mariadb-admin --socket="$MY_SOCKET" ping >/dev/null || { echo "MariaDB ne répond pas" >&2; exit 1; }
echo "MariaDB $(en_root mariadb --socket="$MY_SOCKET" -N -e 'SELECT VERSION()'), PostgreSQL $(en_postgres psql -X -At -d postgres -c 'SHOW server_version'), SQLite $(sqlite3 --version | cut -d' ' -f1), $(mydumper --version 2>&1 | head -n 1)"


# ---------------------------------------------------------------------------------------------
# 2. L'outil, construit dans un dossier neuf (jamais un chemin fixe que d'autres pourraient
# préparer), et lancé de là.

etape "Construction de morvelle-cli"
if [ -z "${MORVELLE_CLI:-}" ]; then
  CONSTRUCTION=${CONSTRUCTION:-$(mktemp -d "$TRAVAIL/construction.XXXXXX")}
  cmake -S "$RACINE" -B "$CONSTRUCTION" -DCMAKE_BUILD_TYPE=Release -DMORVELLE_FENETRE=OFF -DMORVELLE_TESTS=OFF >/dev/null &&
    cmake --build "$CONSTRUCTION" -j "${JOBS:-$(nproc)}" --target morvelle-cli >/dev/null ||
    { echo "construction impossible" >&2; exit 1; }
  MORVELLE_CLI=$CONSTRUCTION/cli/morvelle-cli
fi
echo "$MORVELLE_CLI"

# ---------------------------------------------------------------------------------------------
# 3. Les bases. Chacune fournit : creer (source), exporter VARIANTE, charger (base neuve),
# decaler COLONNES N UNITE CONSERVER, contenu, intervalle TABLE COLONNE.
# AVEC_PIEGES=0 retire les valeurs que l'outil ne sait pas convertir ou dont il change les
# octets par ses règles de lignes (PostgreSQL et SQLite) : c'est le jeu des petits exports.

M_OPTS=(--default-character-set=utf8mb4 --socket="$MY_SOCKET")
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
# 6. Bases qui portent du code et des partitions : « po » (PostgreSQL), « mo » (MariaDB).
# Les dates du code (corps de fonctions, de procédures, de déclencheurs, d'événements) sont à
# l'écart de celles des données : la moindre qui serait décalée se voit au code comparé, la
# moindre qui entrerait au relevé en change l'intervalle.

po_creer() {  # BASE
  pg -d postgres -c "DROP DATABASE IF EXISTS $1" -c "CREATE DATABASE $1 ENCODING 'UTF8' TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C'" || return 1
  pg -d "$1" <<'EOF'
CREATE TABLE audit (
  id integer NOT NULL,
  quand date
);
CREATE TABLE commande (
  id integer PRIMARY KEY,
  libelle text,
  date_cde date NOT NULL,
  livraison timestamp without time zone,
  echeance date
);
COMMENT ON TABLE commande IS 'deux
lignes';
CREATE TABLE mesure (
  id integer NOT NULL,
  le date NOT NULL,
  valeur numeric(6,2),
  PRIMARY KEY (id, le)
) PARTITION BY RANGE (le);
CREATE TABLE mesure_2004_01 PARTITION OF mesure FOR VALUES FROM ('2004-01-01') TO ('2004-02-01');
CREATE TABLE mesure_2004_02 PARTITION OF mesure FOR VALUES FROM ('2004-02-01') TO ('2004-03-01');
CREATE TABLE mesure_2004_03 PARTITION OF mesure FOR VALUES FROM ('2004-03-01') TO ('2004-04-01');
CREATE TABLE mesure_autres PARTITION OF mesure DEFAULT;
INSERT INTO commande VALUES
 (1, 'l''été (bis', '2004-01-31', '2004-02-15 10:30:00', '2004-03-31'),
 (2, E'deux\nlignes;', '2004-02-29', NULL, NULL),
 (3, 'C:\', '2003-12-31', '2004-01-01 00:00:00', '2004-01-31'),
 (4, 'VALUES (1, ''2004-01-31'');', '2004-05-07', NULL, '2004-12-31');
INSERT INTO audit VALUES (1, '2004-01-31'), (2, '2004-02-29');
INSERT INTO mesure VALUES
 (1, '2004-01-01', 1.5), (2, '2004-01-31', 2.25), (3, '2004-02-01', 3),
 (4, '2004-02-29', 4), (5, '2004-03-31', 5.5), (6, '2003-06-15', 6), (7, '2005-01-31', 7);
CREATE FUNCTION trace_commande() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO audit VALUES (NEW.id, '2000-01-01');
  RETURN NEW;
END;
$$;
CREATE TRIGGER commande_trace AFTER INSERT ON commande FOR EACH ROW EXECUTE FUNCTION trace_commande();
CREATE FUNCTION commande_modele() RETURNS void LANGUAGE sql
BEGIN ATOMIC
  INSERT INTO commande VALUES (5000, 'modèle', '1999-12-31'::date, NULL, NULL);
END;
EOF
}

# Le décalage par la base : chaque colonne date des tables de public, et les bornes des
# partitions (détachées le temps de décaler leurs lignes, rattachées aux bornes décalées). Chaque
# table est réécrite dans l'ordre physique de ses lignes, que pg_dump suit et qu'un UPDATE
# changerait. Les déclencheurs ne partent pas.
po_decaler() {  # BASE N UNITE
  local unite
  case $3 in j) unite=day ;; m) unite=month ;; a) unite=year ;; esac
  pg -d "$1" -v decalage="$2 $unite" <<'EOF'
SET session_replication_role = replica;
SELECT set_config('morvelle.decalage', :'decalage', false) AS decalage \gset
CREATE TEMP TABLE bornes AS
  SELECT i.inhparent::regclass::text AS parent, c.oid::regclass::text AS partition,
         pg_get_expr(c.relpartbound, c.oid) AS borne
  FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid WHERE c.relkind = 'r' AND c.relispartition;
DO $$
DECLARE r record;
BEGIN
  FOR r IN SELECT * FROM bornes LOOP
    EXECUTE format('ALTER TABLE %s DETACH PARTITION %s', r.parent, r.partition);
  END LOOP;
END $$;
DO $$
DECLARE t record; d interval := current_setting('morvelle.decalage')::interval; cols text; exprs text;
BEGIN
  FOR t IN SELECT k.oid::regclass AS nom, k.oid FROM pg_class k JOIN pg_namespace s ON s.oid = k.relnamespace
           WHERE s.nspname = 'public' AND k.relkind = 'r'
             AND EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = k.oid AND a.atttypid = 'date'::regtype
                         AND a.attnum > 0 AND NOT a.attisdropped) LOOP
    SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum),
           string_agg(CASE WHEN a.atttypid = 'date'::regtype
                        THEN format('CASE WHEN isfinite(%1$I) THEN (%1$I + %2$L::interval)::date ELSE %1$I END', a.attname, d)
                        ELSE quote_ident(a.attname) END, ', ' ORDER BY a.attnum)
      INTO cols, exprs
      FROM pg_attribute a WHERE a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped;
    EXECUTE format('CREATE TEMP TABLE copie AS SELECT row_number() OVER (ORDER BY ctid) AS rang, %s FROM %s', exprs, t.nom);
    EXECUTE format('TRUNCATE %s', t.nom);
    EXECUTE format('INSERT INTO %s (%s) SELECT %s FROM copie ORDER BY rang', t.nom, cols, cols);
    DROP TABLE copie;
  END LOOP;
END $$;
DO $$
DECLARE r record; d interval := current_setting('morvelle.decalage')::interval; de text; a text;
BEGIN
  FOR r IN SELECT * FROM bornes ORDER BY borne = 'DEFAULT', partition LOOP
    IF r.borne = 'DEFAULT' THEN
      EXECUTE format('ALTER TABLE %s ATTACH PARTITION %s DEFAULT', r.parent, r.partition);
    ELSE
      de := substring(r.borne FROM 'FROM \(''([^'']*)''\)');
      a := substring(r.borne FROM 'TO \(''([^'']*)''\)');
      EXECUTE format('ALTER TABLE %s ATTACH PARTITION %s FOR VALUES FROM (%L) TO (%L)', r.parent, r.partition,
                     (de::date + d)::date, (a::date + d)::date);
    END IF;
  END LOOP;
END $$;
EOF
}
# Chaque rangée avec la partition qui la tient.
po_contenu() {
  pg -d "$1" -c "COPY (SELECT * FROM audit ORDER BY id, quand) TO STDOUT" \
    -c "COPY (SELECT * FROM commande ORDER BY id) TO STDOUT" \
    -c "COPY (SELECT tableoid::regclass, * FROM mesure ORDER BY id) TO STDOUT"
}
po_bornes() {
  pg -d "$1" -c "COPY (SELECT relname, pg_get_expr(relpartbound, oid) FROM pg_class WHERE relispartition AND relkind = 'r' ORDER BY 1) TO STDOUT"
}
po_code() {
  pg -d "$1" -c "COPY (SELECT p.proname, pg_get_functiondef(p.oid) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'public' ORDER BY 1) TO STDOUT" \
    -c "COPY (SELECT tgname, pg_get_triggerdef(oid) FROM pg_trigger WHERE NOT tgisinternal ORDER BY 1) TO STDOUT"
}
# « table.colonne	min	max » de chaque colonne date, la table mère sans ses partitions.
po_intervalles() {
  local t c
  pg -d "$1" -At -F ' ' -c "SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') AND a.atttypid = 'date'::regtype AND a.attnum > 0" |
    while read -r t c; do
      pg -d "$1" -At -F $'\t' -c "SELECT '$t.$c', COALESCE(MIN(\"$c\")::text, '-'), COALESCE(MAX(\"$c\")::text, '-') FROM ONLY \"$t\" WHERE isfinite(\"$c\")"
    done | LC_ALL=C sort
}
po_charger() { pg_charger "$@"; }
po_exporter() { pg_exporter "$@"; }

mo_creer() {  # BASE
  my -e "DROP DATABASE IF EXISTS $1; CREATE DATABASE $1 CHARACTER SET utf8mb4" || return 1
  my "$1" <<'EOF'
CREATE TABLE commande (
  id INT NOT NULL PRIMARY KEY,
  libelle VARCHAR(100),
  date_cde DATE NOT NULL,
  livraison DATETIME NULL,
  maj TIMESTAMP NULL DEFAULT NULL
) DEFAULT CHARSET=utf8mb4;
CREATE TABLE journal (
  jour DATE,
  message VARCHAR(100)
) DEFAULT CHARSET=utf8mb4;
CREATE TABLE vente (
  id INT NOT NULL,
  d DATE NOT NULL,
  montant DECIMAL(8,2),
  PRIMARY KEY (id, d)
) DEFAULT CHARSET=utf8mb4
PARTITION BY RANGE COLUMNS(d) (
  PARTITION p2004_01 VALUES LESS THAN ('2004-02-01'),
  PARTITION p2004_02 VALUES LESS THAN ('2004-03-01'),
  PARTITION pmax VALUES LESS THAN (MAXVALUE)
);
CREATE TABLE releve (
  id INT NOT NULL,
  d DATE NOT NULL,
  valeur INT,
  PRIMARY KEY (id, d)
) DEFAULT CHARSET=utf8mb4
PARTITION BY RANGE (to_days(d)) (
  PARTITION p2004_01 VALUES LESS THAN (to_days('2004-02-01')),
  PARTITION p2004_02 VALUES LESS THAN (to_days('2004-03-01')),
  PARTITION pmax VALUES LESS THAN MAXVALUE
);
INSERT INTO commande VALUES
 (1, 'l''été (bis', '2004-01-31', '2004-02-15 10:30:00', '2004-02-29 12:00:00'),
 (2, 'deux\nlignes;', '2004-02-29', NULL, NULL),
 (3, 'C:\\', '2003-12-31', '2004-01-01 00:00:00', NULL),
 (4, 'VALUES (1, ''2004-01-31'');', '2004-05-07', NULL, NULL);
INSERT INTO journal VALUES ('2004-01-31', 'ouverture'), ('2004-03-31', 'fin de mois');
INSERT INTO vente VALUES (1, '2004-01-01', 10), (2, '2004-01-31', 20.5), (3, '2004-02-29', 30), (4, '2004-03-31', 40), (5, '2003-06-15', 50);
INSERT INTO releve VALUES (1, '2004-01-31', 1), (2, '2004-02-01', 2), (3, '2004-02-29', 3), (4, '2005-01-31', 4);
DELIMITER ;;
CREATE PROCEDURE noter(IN m VARCHAR(100))
BEGIN
  INSERT INTO journal VALUES ('1999-12-31', m);
  IF m IS NULL THEN
    INSERT INTO journal VALUES ('2000-01-01', 'vide');
  END IF;
END ;;
CREATE TRIGGER commande_ai AFTER INSERT ON commande FOR EACH ROW
BEGIN
  INSERT INTO journal VALUES ('2000-01-01', CONCAT('commande ', NEW.id));
END ;;
DELIMITER ;
CREATE EVENT nettoyage ON SCHEDULE EVERY 1 DAY STARTS '2030-01-01 00:00:00' ON COMPLETION PRESERVE DISABLE
  DO INSERT INTO journal VALUES ('1999-12-31', 'nettoyage');
EOF
}
# Le décalage par la base : DATE_ADD sur chaque colonne DATE et DATETIME, dont le type commence
# par DATE (les dates zéro restent), puis les
# partitions refaites aux bornes décalées, RANGE COLUMNS sur la date ou RANGE (to_days(…)).
mo_decaler() {  # BASE N UNITE
  local base=$1 unite iv t c alter
  case $3 in j) unite=DAY ;; m) unite=MONTH ;; a) unite=YEAR ;; esac
  iv="INTERVAL $2 $unite"
  my -N -B -e "SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '$base' AND DATA_TYPE IN ('date', 'datetime')" |
    while read -r t c; do
      my "$base" -e "UPDATE \`$t\` SET \`$c\` = DATE_ADD(\`$c\`, $iv) WHERE YEAR(\`$c\`) <> 0" || return 1
    done || return 1
  my -N -B -e "SELECT CONCAT('ALTER TABLE \`', TABLE_NAME, '\` PARTITION BY ', PARTITION_METHOD,
      IF(PARTITION_METHOD = 'RANGE COLUMNS', CONCAT('(', PARTITION_EXPRESSION, ')'), CONCAT(' (', PARTITION_EXPRESSION, ')')), ' (',
      GROUP_CONCAT(CONCAT('PARTITION \`', PARTITION_NAME, '\` VALUES LESS THAN ',
        CASE WHEN PARTITION_DESCRIPTION = 'MAXVALUE' THEN IF(PARTITION_METHOD = 'RANGE COLUMNS', '(MAXVALUE)', 'MAXVALUE')
             WHEN PARTITION_METHOD = 'RANGE COLUMNS' THEN CONCAT('(', QUOTE(DATE_ADD(TRIM(BOTH '''' FROM PARTITION_DESCRIPTION), $iv)), ')')
             WHEN PARTITION_EXPRESSION = 'to_days(\`d\`)' THEN CONCAT('(', TO_DAYS(DATE_ADD(FROM_DAYS(PARTITION_DESCRIPTION), $iv)), ')')
             ELSE 'borne inconnue' END)
        ORDER BY PARTITION_ORDINAL_POSITION SEPARATOR ', '), ')')
    FROM information_schema.PARTITIONS WHERE TABLE_SCHEMA = '$base' AND PARTITION_METHOD LIKE 'RANGE%'
    GROUP BY TABLE_NAME, PARTITION_METHOD, PARTITION_EXPRESSION" |
    while read -r alter; do my "$base" -e "$alter" || return 1; done
}
# Chaque rangée avec la partition qui la tient.
mo_contenu() {
  local t p
  for t in commande journal; do
    echo "-- $t"
    my -N -B "$1" -e "SELECT * FROM \`$t\` ORDER BY 1, 2"
  done
  my -N -B -e "SELECT TABLE_NAME, PARTITION_NAME FROM information_schema.PARTITIONS WHERE TABLE_SCHEMA = '$1' AND PARTITION_NAME IS NOT NULL ORDER BY 1, PARTITION_ORDINAL_POSITION" |
    while read -r t p; do
      echo "-- $t $p"
      my -N -B "$1" -e "SELECT * FROM \`$t\` PARTITION (\`$p\`) ORDER BY id"
    done
}
mo_bornes() {
  my -N -B -e "SELECT TABLE_NAME, PARTITION_NAME, PARTITION_METHOD, PARTITION_EXPRESSION, PARTITION_DESCRIPTION FROM information_schema.PARTITIONS WHERE TABLE_SCHEMA = '$1' AND PARTITION_NAME IS NOT NULL ORDER BY 1, PARTITION_ORDINAL_POSITION"
}
# SHOW CREATE de chaque procédure, fonction, déclencheur et événement (sans la date de création
# du déclencheur, propre à chaque chargement).
mo_code() {
  local type nom
  my -N -B -e "SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '$1'
    UNION ALL SELECT 'TRIGGER', TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '$1'
    UNION ALL SELECT 'EVENT', EVENT_NAME FROM information_schema.EVENTS WHERE EVENT_SCHEMA = '$1' ORDER BY 1, 2" |
    while read -r type nom; do
      echo "-- $type $nom"
      my -N -B "$1" -e "SHOW CREATE $type \`$nom\`" | if [ "$type" = TRIGGER ]; then cut -f 1-6; else cat; fi
    done
}
mo_intervalles() {
  local t c
  my -N -B -e "SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '$1' AND DATA_TYPE IN ('date', 'datetime')" |
    while read -r t c; do
      my -N -B "$1" -e "SELECT '$t.$c', IFNULL(DATE(MIN(\`$c\`)), '-'), IFNULL(DATE(MAX(\`$c\`)), '-') FROM \`$t\` WHERE YEAR(\`$c\`) <> 0"
    done | LC_ALL=C sort
}
# Le nombre de rangées de chaque table.
mo_comptes() {
  local t
  my -N -B -e "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$1' ORDER BY 1" |
    while read -r t; do echo "$t $(my -N -B "$1" -e "SELECT COUNT(*) FROM \`$t\`")"; done
}
mo_charger() { my_charger "$@"; }
mo_exporter() { my_exporter "$@"; }

# mydumper : un dossier par export ; myloader le recharge dans la base nommée.
md_exporter() {  # BASE DOSSIER OPTIONS…
  rm -rf "$2"
  en_root mydumper -S "$MY_SOCKET" -u root -B "$1" -G -E -R -v 1 -o "$2" "${@:3}"
}
# myloader créerait la base au jeu de caractères par défaut du serveur : elle l'a déjà, comme la
# source.
md_charger() {  # BASE DOSSIER
  my -e "DROP DATABASE IF EXISTS $1; CREATE DATABASE $1 CHARACTER SET utf8mb4" && en_root myloader -S "$MY_SOCKET" -u root -B "$1" -d "$2" -o -v 1
}
# Un fichier du dossier, compressé ou non, en clair.
md_lire() { case $1 in *.gz) gzip -dc "$1" ;; *) cat "$1" ;; esac; }
# Les définitions de tout le dossier, pour chaque fichier passé à l'outil.
md_definitions() {  # DOSSIER SORTIE
  local f
  for f in "$1"/*-schema.sql*; do md_lire "$f"; echo; done >"$2"
}

# Les noms de champs de l'outil sans guillemets d'identifiant ni schéma public, triés.
intervalles_outil() {
  "$MORVELLE_CLI" "$@" 2>"$TRAVAIL/err.txt" | tr -d '`"' | sed 's/^public\.//' | LC_ALL=C sort
}

# Une sortie de l'outil rechargée contre la base décalée par elle-même et la source.
comparer_rechargement() {  # NOM B BASE-DU-CODE-AVANT
  local nom=$1 b=$2 source=$3
  "${b}_contenu" morvelle_attendu >"$TRAVAIL/contenu.attendu" 2>&1
  "${b}_contenu" morvelle_sortie >"$TRAVAIL/contenu.obtenu" 2>&1
  controler "$nom : données rechargées (partitions comprises) = décalage de la base" \
    differer "$TRAVAIL/contenu.attendu" "$TRAVAIL/contenu.obtenu"
  "${b}_bornes" morvelle_attendu >"$TRAVAIL/bornes.attendues" 2>&1
  "${b}_bornes" morvelle_sortie >"$TRAVAIL/bornes.obtenues" 2>&1
  controler "$nom : bornes des partitions décalées" differer "$TRAVAIL/bornes.attendues" "$TRAVAIL/bornes.obtenues"
  "${b}_code" "$source" >"$TRAVAIL/code.avant" 2>&1
  "${b}_code" morvelle_sortie >"$TRAVAIL/code.apres" 2>&1
  controler "$nom : code identique avant et après ($([ "$b" = po ] && echo pg_get_functiondef || echo 'SHOW CREATE'))" \
    differer "$TRAVAIL/code.avant" "$TRAVAIL/code.apres"
}

PASSES_CODE=("plus1mois +1m" "plus1jour +1j" "moins1an -1a")

verifier_variante_code() {  # NOM B OPTIONS…
  local variante=$1 b=$2 optExport="${*:3}" p nom decalage dump sortie code
  etape "$variante ($b${optExport:+ $optExport})"
  dump=$TRAVAIL/$variante.sql
  "${b}_exporter" morvelle_source "$optExport" >"$dump" || { controler "$variante : export" false; return; }
  echo "  $(wc -l <"$dump") lignes, $(wc -c <"$dump") octets"
  "${b}_intervalles" morvelle_source >"$TRAVAIL/intervalles.attendus"
  intervalles_outil "$dump" >"$TRAVAIL/intervalles.obtenus"
  controler "$variante : intervalles du relevé (sans les dates du code)" \
    differer "$TRAVAIL/intervalles.attendus" "$TRAVAIL/intervalles.obtenus"
  for p in "${PASSES_CODE[@]}"; do
    read -r nom decalage <<<"$p"
    sortie=$TRAVAIL/$variante.$nom.sql
    rm -f "$sortie"
    "$MORVELLE_CLI" --tous --decalage "$decalage" -o "$sortie" "$dump" 2>"$TRAVAIL/err.txt"
    code=$?
    controler "$variante $nom : code de sortie 0" test "$code" -eq 0 || sed -n '1,8p' "$TRAVAIL/err.txt" | sed 's/^/          /'
    controler "$variante $nom : sortie écrite" test -f "$sortie" || continue
    controler "$variante $nom : lignes et CR LF" verifier_lignes "$dump" "$sortie"
    "${b}_charger" morvelle_attendu "$dump" >"$TRAVAIL/attendu.txt" 2>&1 &&
      "${b}_decaler" morvelle_attendu "${decalage%?}" "${decalage: -1}" >>"$TRAVAIL/attendu.txt" 2>&1 ||
      { controler "$variante $nom : base attendue" false; sed -n "1,5p" "$TRAVAIL/attendu.txt" | sed "s/^/          /"; continue; }
    if ! "${b}_charger" morvelle_sortie "$sortie" >"$TRAVAIL/chargement.txt" 2>&1; then
      controler "$variante $nom : la sortie se recharge entière" false
      grep -v '^$' "$TRAVAIL/chargement.txt" | sed -n '1,5p' | sed 's/^/          /'
      continue
    fi
    controler "$variante $nom : la sortie se recharge entière" true
    comparer_rechargement "$variante $nom" "$b" morvelle_source
    # Le texte : l'export de la base décalée, à l'octet près hors CR LF (le nom de la base
    # apparaît dans les commentaires de mysqldump).
    "${b}_exporter" morvelle_attendu "$optExport" | filtrer_export | sed 's/morvelle_attendu/morvelle_source/g' |
      regles_de_lignes >"$TRAVAIL/texte.attendu"
    regles_de_lignes "$sortie" | filtrer_export >"$TRAVAIL/texte.obtenu"
    controler "$variante $nom : texte de la sortie" differer "$TRAVAIL/texte.attendu" "$TRAVAIL/texte.obtenu"
  done
}

# mydumper : chaque fichier « .sql » ou « .sql.gz » passe dans l'outil (le traitement d'un
# dossier entier viendra), avec pour définitions celles de tout le dossier ; le dossier de
# sortie garde les noms (un « .gz » s'écrit compressé) et son « metadata », puis se recharge par
# myloader.
verifier_variante_mydumper() {  # NOM OPTIONS…
  local variante=$1 p nom decalage source=$TRAVAIL/$1 sortie f n code echecs
  etape "$variante (mydumper${2:+ ${*:2}})"
  md_exporter morvelle_source "$source" "${@:2}" || { controler "$variante : export" false; return; }
  echo "  $(ls "$source" | wc -l) fichiers : $(cd "$source" && ls | tr '\n' ' ')"
  md_definitions "$source" "$TRAVAIL/$variante.definitions.sql"
  mo_intervalles morvelle_source >"$TRAVAIL/intervalles.attendus"
  # Le relevé de chaque fichier, réuni (routines et déclencheurs compris, dont les dates n'y
  # entrent pas) : la plus petite et la plus grande date.
  for f in "$source"/*.sql*; do
    intervalles_outil "$TRAVAIL/$variante.definitions.sql" "$f"
  done | awk -F '\t' '$2 != "-" { if (!($1 in a) || $2 < a[$1]) a[$1] = $2; if (!($1 in z) || $3 > z[$1]) z[$1] = $3 }
      { v[$1] = 1 } END { for (k in v) printf "%s\t%s\t%s\n", k, (k in a) ? a[k] : "-", (k in z) ? z[k] : "-" }' |
    LC_ALL=C sort >"$TRAVAIL/intervalles.obtenus"
  controler "$variante : intervalles du relevé, fichier par fichier" \
    differer "$TRAVAIL/intervalles.attendus" "$TRAVAIL/intervalles.obtenus"
  for p in "${PASSES_CODE[@]}"; do
    read -r nom decalage <<<"$p"
    sortie=$TRAVAIL/$variante.$nom
    rm -rf "$sortie" && mkdir "$sortie" && cp "$source/metadata" "$sortie/"
    echecs=""
    for f in "$source"/*.sql*; do
      n=$(basename "$f")
      "$MORVELLE_CLI" --tous --decalage "$decalage" -o "$sortie/$n" "$TRAVAIL/$variante.definitions.sql" "$f" 2>"$TRAVAIL/err.txt"
      code=$?
      [ "$code" -eq 0 ] || { echecs+=" $n:$code"; sed -n '1,3p' "$TRAVAIL/err.txt" | sed "s/^/          $n : /"; }
    done
    controler "$variante $nom : code de sortie 0 pour chaque fichier" test -z "$echecs" || echo "          $echecs"
    md_charger morvelle_attendu "$source" >"$TRAVAIL/attendu.txt" 2>&1 && mo_decaler morvelle_attendu "${decalage%?}" "${decalage: -1}" >>"$TRAVAIL/attendu.txt" 2>&1 ||
      { controler "$variante $nom : base attendue" false; sed -n "1,5p" "$TRAVAIL/attendu.txt" | sed "s/^/          /"; continue; }
    # myloader se tait sur ce qu'il ne sait pas lire (exit 0) : le compte des rangées le dit.
    md_charger morvelle_sortie "$sortie" >"$TRAVAIL/chargement.txt" 2>&1
    controler "$variante $nom : myloader recharge la sortie entière" \
      differer <(mo_comptes morvelle_source) <(mo_comptes morvelle_sortie) ||
      sed -n '1,5p' "$TRAVAIL/chargement.txt" | sed 's/^/          /'
    # Le code de référence : celui du dossier source passé par myloader, qui récrit à sa façon
    # (fuseau, blancs de fin de ligne, collation de la base).
    comparer_rechargement "$variante $nom" mo morvelle_attendu
    # La même sortie ramenée en fin de ligne LF : sépare ce que myloader ne lit pas en CR LF
    # de ce que l'outil aurait mal écrit.
    rm -rf "$sortie.lf" && mkdir "$sortie.lf" && cp "$sortie/metadata" "$sortie.lf/"
    for f in "$sortie"/*.sql*; do
      n=$(basename "$f")
      case $n in
        *.gz) md_lire "$f" | regles_de_lignes | gzip -n >"$sortie.lf/$n" ;;
        *) regles_de_lignes "$f" >"$sortie.lf/$n" ;;
      esac
    done
    md_charger morvelle_sortie "$sortie.lf" >"$TRAVAIL/chargement.txt" 2>&1
    controler "$variante $nom (ramenée en LF) : myloader la recharge entière" \
      differer <(mo_comptes morvelle_source) <(mo_comptes morvelle_sortie)
    comparer_rechargement "$variante $nom (ramenée en LF)" mo morvelle_attendu
    # Le texte, fichier par fichier : l'export de la base décalée par mydumper lui-même.
    md_exporter morvelle_attendu "$TRAVAIL/$variante.attendu" "${@:2}" >/dev/null
    echecs=""
    for f in "$sortie"/*.sql*; do
      n=$(basename "$f")
      case $n in *-schema-create.sql*) continue ;; esac
      cmp -s <(md_lire "$TRAVAIL/$variante.attendu/${n/morvelle_source/morvelle_attendu}" | regles_de_lignes) \
        <(md_lire "$f" | regles_de_lignes) || echecs+=" $n"
    done
    controler "$variante $nom : texte de chaque fichier" test -z "$echecs" || echo "          diffèrent :$echecs"
  done
}

etape "Bases avec fonctions, procédures, déclencheurs, événement et partitions"
po_creer morvelle_source >/dev/null && mo_creer morvelle_source ||
  { echo "création des bases avec code impossible" >&2; exit 1; }
VARIANTES_CODE=(
  "pgdump-code-inserts po --inserts"
  "pgdump-code-copie po"
  "pgdump-code-guillemets po --quote-all-identifiers"
  "pgdump-code-on-conflict po --inserts --on-conflict-do-nothing"
  "mysqldump-routines mo --routines --triggers --events"
)
for v in "${VARIANTES_CODE[@]}"; do
  [[ $v =~ ${SEULEMENT:-.} ]] || continue
  # shellcheck disable=SC2086
  verifier_variante_code $v
done
VARIANTES_MYDUMPER=(
  "mydumper"
  "mydumper-gz -c"
  "mydumper-lignes --rows 2"
  "mydumper-gz-lignes -c --rows 2"
)
for v in "${VARIANTES_MYDUMPER[@]}"; do
  [[ $v =~ ${SEULEMENT:-.} ]] || continue
  # shellcheck disable=SC2086
  verifier_variante_mydumper $v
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
    [[ $v =~ ${SEULEMENT:-.} ]] || continue
    # shellcheck disable=SC2086
    set -- $v
    nom=$1 b=$2 optExport="${*:3}"
    "${b}_exporter" morvelle_source "$optExport" | filtrer_export >"$DONNEES/$nom.sql"
    "${b}_charger" morvelle_attendu "$DONNEES/$nom.sql" >/dev/null &&
      "${b}_decaler" morvelle_attendu "$(parametre "$b" CHAMPS)" 1 m 0 >/dev/null
    "${b}_exporter" morvelle_attendu "$optExport" | filtrer_export |
      en_crlf_hors_chaines "$(case $b in my) echo mysql ;; pg) echo pg ;; *) echo autre ;; esac)" >"$DONNEES/$nom-plus1mois.attendu.sql"
    "$MORVELLE_CLI" --tous --decalage +1m -o "$TRAVAIL/$nom.obtenu.sql" "$DONNEES/$nom.sql" 2>/dev/null
    controler "tests/donnees/$nom.sql : +1m conforme à l'attendu (code $?)" \
      cmp -s "$DONNEES/$nom-plus1mois.attendu.sql" "$TRAVAIL/$nom.obtenu.sql"
    printf '          %s : %s octets, attendu %s octets\n' "$nom" "$(wc -c <"$DONNEES/$nom.sql")" \
      "$(wc -c <"$DONNEES/$nom-plus1mois.attendu.sql")"
  done

  # Les exports qui portent du code : la base est rechargée de l'export même, sous le même nom
  # (mysqldump l'écrit dans ses commentaires), décalée par elle-même et exportée de nouveau.
  etape "Exports avec code de tests/donnees/outils"
  mkdir -p "$DONNEES/outils"
  for v in "${VARIANTES_CODE[@]}"; do
    [[ $v =~ ${SEULEMENT:-.} ]] || continue
    # shellcheck disable=SC2086
    set -- $v
    nom=$1 b=$2 optExport="${*:3}" dialecte=$([ "$2" = po ] && echo pg || echo mysql)
    fixture=$DONNEES/outils/$nom.sql attendu=$DONNEES/outils/$nom-plus1mois.attendu.sql
    "${b}_creer" morvelle_outils >/dev/null || { controler "$nom : base" false; continue; }
    "${b}_exporter" morvelle_outils "$optExport" | filtrer_export >"$fixture"
    "${b}_charger" morvelle_outils "$fixture" >/dev/null && "${b}_decaler" morvelle_outils 1 m >/dev/null ||
      { controler "$nom : base décalée" false; continue; }
    "${b}_exporter" morvelle_outils "$optExport" | filtrer_export | en_crlf_hors_chaines "$dialecte" >"$attendu"
    "$MORVELLE_CLI" --tous --decalage +1m -o "$TRAVAIL/$nom.obtenu.sql" "$fixture" 2>/dev/null
    controler "tests/donnees/outils/$nom.sql : +1m conforme à l'attendu (code $?)" cmp -s "$attendu" "$TRAVAIL/$nom.obtenu.sql"
    printf '          %s : %s octets, attendu %s octets\n' "$nom" "$(wc -c <"$fixture")" "$(wc -c <"$attendu")"
  done

  # mydumper : le dossier tel quel, et l'attendu de chaque fichier passé seul dans l'outil (les
  # définitions de tout le dossier données à part), en clair même pour un « .gz ».
  etape "Dossiers mydumper de tests/donnees"
  for v in "mydumper" "mydumper-gz -c --rows 2"; do
    [[ $v =~ ${SEULEMENT:-.} ]] || continue
    # shellcheck disable=SC2086
    set -- $v
    nom=$1
    dossier=$DONNEES/$nom attendu=$DONNEES/$nom-plus1mois.attendu
    mo_creer morvelle_outils && md_exporter morvelle_outils "$TRAVAIL/$nom" "${@:2}" ||
      { controler "$nom : export" false; continue; }
    rm -rf "$dossier" "$attendu" && cp -r "$TRAVAIL/$nom" "$dossier" && chmod 755 "$dossier" && mkdir "$attendu"
    md_charger morvelle_outils "$dossier" >/dev/null 2>&1 && mo_decaler morvelle_outils 1 m >/dev/null &&
      md_exporter morvelle_outils "$TRAVAIL/$nom.attendu" "${@:2}" || { controler "$nom : base décalée" false; continue; }
    md_definitions "$dossier" "$TRAVAIL/$nom.definitions.sql"
    echecs=""
    for f in "$TRAVAIL/$nom.attendu"/*.sql*; do
      n=$(basename "$f" .gz)
      md_lire "$f" | en_crlf_hors_chaines mysql >"$attendu/$n"
      "$MORVELLE_CLI" --tous --decalage +1m -o "$TRAVAIL/$n" "$TRAVAIL/$nom.definitions.sql" "$dossier/$(basename "$f")" 2>/dev/null
      cmp -s "$attendu/$n" "$TRAVAIL/$n" || echecs+=" $n"
    done
    controler "tests/donnees/$nom : +1m conforme à l'attendu, fichier par fichier" test -z "$echecs" ||
      echo "          diffèrent :$echecs"
  done
fi

etape "Résumé"
echo "$NB_CONTROLES contrôles, $NB_ECARTS écarts"
for r in "${RESUME[@]}"; do echo "  - $r"; done
[ "$GARDER" -eq 1 ] && echo "Dossier de travail : $TRAVAIL"
[ "$NB_ECARTS" -eq 0 ]
