#!/usr/bin/env bash
# Banc de mesure de morvelle-cli tel qu'il est construit : sur chaque script, lu une fois pour
# être en cache, chronomètre à tour de rôle cat, le plancher (bench/plancher.cpp : la recopie
# ligne à ligne qu'aucun outil ne peut éviter), le relevé et la mise à jour ; donne la médiane,
# le débit, le débit rapporté à celui du plancher et la mémoire maximale de chaque commande.
#
#   bench/banc.sh [TAILLE...]            (ou make bench)
#
# Réglages, par l'environnement :
#   BANC_TAILLES      tailles des scripts de gen-dump, suffixes K M G en puissances de 1024
#                     (défaut « 256M 1G » ; les arguments, s'il y en a, les remplacent)
#   BANC_FORMES       formes de gen-dump (défaut « mysql rows multiline hostile »)
#   BANC_REPETITIONS  passages de chaque commande, la médiane est retenue (défaut 5)
#   BANC_UNE_LIGNE    taille du script d'une seule instruction INSERT sur une ligne (défaut 200M)
#   BANC_MEMOIRE      1 : ajoute une instruction de 1G sur une ligne et un script mysql de 2G,
#                     une passe chacun, pour la mémoire ; 0 : sans eux (défaut 1)
#   BANC_RAPIDE       1 : essai en 64M, 3 passages, instruction unique de 64M, sans BANC_MEMOIRE,
#                     dossier d'export de 16 fichiers de 16M
#   BANC_PARTIES      parties mesurées : « scripts » (chaque forme, compressés, instruction unique,
#                     mémoire) et « dossier » (un export en plusieurs fichiers, mis à jour avec -j 1
#                     puis avec le défaut) ; défaut « scripts dossier »
#   BANC_EXPORT_FICHIERS  fichiers de données du dossier d'export (défaut 16)
#   BANC_EXPORT_GZ        un fichier de données sur N compressé par gzip -1 (défaut 4 ; 1 : tous,
#                         0 : aucun)
#   BANC_EXPORT_TAILLE    taille de chacun (défaut 128M, 16M avec BANC_RAPIDE)
#   BANC_DOSSIER      dossier des fichiers produits (défaut : dossier neuf sous ${TMPDIR:-/tmp})
#   BANC_GARDER       1 : garde les scripts produits (dans BANC_DOSSIER, s'il est donné) et
#                     réutilise ceux qui y sont déjà (défaut 0 : tout est effacé à la fin)
#   MORVELLE_CLI      outil mesuré (défaut build/cli/morvelle-cli, construit s'il manque)
#   GEN_DUMP          générateur (défaut ../shared/bench/gen-dump à côté du projet)
#
# Mo = 10⁶ octets. Débit = octets du script (décompressé pour .gz et .zst) ÷ durée médiane.
set -euo pipefail
export LC_ALL=C

racine=$(cd "$(dirname "$0")/.." && pwd)
debutBanc=$(date +%s)

if [ "${1:-}" = -h ] || [ "${1:-}" = --aide ]; then
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
  exit 0
fi

if [ "${BANC_RAPIDE:-0}" = 1 ]; then
  tailles=${BANC_TAILLES:-64M}
  repetitions=${BANC_REPETITIONS:-3}
  uneLigne=${BANC_UNE_LIGNE:-64M}
  avecMemoire=${BANC_MEMOIRE:-0}
  tailleExport=${BANC_EXPORT_TAILLE:-16M}
else
  tailles=${BANC_TAILLES:-256M 1G}
  repetitions=${BANC_REPETITIONS:-5}
  uneLigne=${BANC_UNE_LIGNE:-200M}
  avecMemoire=${BANC_MEMOIRE:-1}
  tailleExport=${BANC_EXPORT_TAILLE:-128M}
fi
parties=${BANC_PARTIES:-scripts dossier}
nbExport=${BANC_EXPORT_FICHIERS:-16}
unSurGz=${BANC_EXPORT_GZ:-4}
[[ $unSurGz =~ ^[0-9]+$ ]] || { echo "BANC_EXPORT_GZ : nombre attendu" >&2; exit 2; }
[[ $nbExport =~ ^[1-9][0-9]*$ ]] || { echo "BANC_EXPORT_FICHIERS : nombre attendu" >&2; exit 2; }
[ $# -gt 0 ] && tailles="$*"
formes=${BANC_FORMES:-mysql rows multiline hostile}
garder=${BANC_GARDER:-0}
generateur=${GEN_DUMP:-$racine/../shared/bench/gen-dump}
cli=${MORVELLE_CLI:-build/cli/morvelle-cli}
case $cli in /*) ;; *) cli=$racine/$cli ;; esac
[[ $repetitions =~ ^[1-9][0-9]*$ ]] || { echo "BANC_REPETITIONS : nombre attendu" >&2; exit 2; }
[ -x "$generateur" ] || { echo "gen-dump introuvable : $generateur (GEN_DUMP=…)" >&2; exit 1; }

# --- outils ------------------------------------------------------------------------------------

# Commande → paquet Debian ; installés comme le fait scripts/installer-dependances.sh.
declare -A paquetDe=([/usr/bin/time]=time [gzip]=gzip [zstd]=zstd [python3]=python3 [g++]=g++)
manquants=()
for outil in "${!paquetDe[@]}"; do
  command -v "$outil" >/dev/null 2>&1 || manquants+=("${paquetDe[$outil]}")
done
if [ ${#manquants[@]} -gt 0 ]; then
  echo "Installation des paquets manquants : ${manquants[*]}"
  sudo_=()
  [ "$(id -u)" -ne 0 ] && sudo_=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_[@]}" apt-get update -qq
  "${sudo_[@]}" apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi

# L'outil n'est construit que s'il manque : le banc mesure ce qui est construit.
if [ ! -x "$cli" ]; then
  case $cli in
    */cli/morvelle-cli) make -C "$racine" construire CONSTRUCTION="${cli%/cli/morvelle-cli}" ;;
    *) echo "morvelle-cli introuvable : $cli" >&2; exit 1 ;;
  esac
fi

# --- dossiers ----------------------------------------------------------------------------------

if [ -n "${BANC_DOSSIER:-}" ]; then
  mkdir -p "$BANC_DOSSIER"
  dossier=$(cd "$BANC_DOSSIER" && pwd)
  dossierAEffacer=
else
  dossier=$(mktemp -d "${TMPDIR:-/tmp}/morvelle-banc.XXXXXX")
  dossierAEffacer=$dossier
fi
# Sorties, listes et programmes d'aide : toujours effacés. Les scripts n'y vont que s'ils ne
# sont pas gardés.
travail=$(mktemp -d "$dossier/travail.XXXXXX")
Nettoyer() {
  rm -rf "$travail"
  if [ "$garder" = 1 ]; then
    echo "Scripts gardés dans $dossier"
  elif [ -n "$dossierAEffacer" ]; then
    rm -rf "$dossierAEffacer"
  fi
}
trap Nettoyer EXIT
if [ "$garder" = 1 ]; then scripts=$dossier; else scripts=$travail; fi
sortie=$travail/sortie.sql
liste=$travail/liste.txt
sortieDossier=$travail/sortie-dossier

# Copie de l'outil : une construction faite pendant le banc ne change pas l'outil mesuré.
cp "$cli" "$travail/morvelle-cli"
cliMesure=$cli
cli=$travail/morvelle-cli

plancher=$travail/morvelle-plancher
chrono=$travail/chronometre
g++ -O2 -std=c++20 -Wall -Wextra -o "$plancher" "$racine/bench/plancher.cpp"
g++ -O2 -std=c++20 -Wall -Wextra -o "$chrono" "$racine/bench/chronometre.cpp"

# Le plancher doit suivre les règles de lignes, sinon ses rapports ne veulent rien dire.
ControlerPlancher() { # ENTREE ATTENDU (textes pour printf)
  printf "$1" > "$travail/controle.in"
  printf "$2" > "$travail/controle.attendu"
  "$plancher" "$travail/controle.in" "$travail/controle.out"
  cmp -s "$travail/controle.out" "$travail/controle.attendu" \
    || { echo "le plancher enfreint les règles de lignes sur « $1 »" >&2; exit 1; }
}
ControlerPlancher 'un\r\nde\rux\ntrois\n\032fin\n' 'un\r\ndeux\r\ntrois\r\n'
ControlerPlancher 'a\n\r\nb\032\rc' 'a\r\n\r\nb\032c\r\n'
ControlerPlancher '' ''

# --- mesure ------------------------------------------------------------------------------------

EnOctets() { # 256M → 268435456
  awk -v t="$1" 'BEGIN {
    m = 1; s = toupper(substr(t, length(t)))
    if (s == "K") m = 1024; else if (s == "M") m = 1048576; else if (s == "G") m = 1073741824
    if (m > 1) t = substr(t, 1, length(t) - 1)
    printf "%.0f", t * m }'
}

Virgule() { tr . ,; }

# Colonne de LARGEUR caractères, à gauche (ou à droite avec « d ») : printf compte des octets,
# et les libellés ont des lettres accentuées.
Aligner() { # TEXTE LARGEUR [d]
  local texte=$1 sansSuite
  sansSuite=${texte//[$'\x80'-$'\xbf']/}
  local blancs=$(($2 - ${#sansSuite}))
  ((blancs < 0)) && blancs=0
  if [ "${3:-}" = d ]; then printf '%*s%s' "$blancs" '' "$texte"; else printf '%s%*s' "$texte" "$blancs" ''; fi
}

declare -A libelle=(
  [cat]="cat IN > OUT" [plancher]="plancher"
  [gzip]="gzip -dc IN > OUT" [gzip-plancher]="gzip -dc IN | plancher"
  [zstd]="zstd -dc IN > OUT" [zstd-plancher]="zstd -dc IN | plancher"
  [releve]="relevé (IN > liste)" [maj]="mise à jour (-o OUT)"
  [remplacement]="remplacement (-o EXISTANT)"
  [cat-dossier]="cat IN/* > OUT" [maj-dossier-j1]="mise à jour -j 1" [maj-dossier]="mise à jour (défaut)"
)

# Une passe chronométrée de COMMANDE sur ENTREE ; laisse duree (ns), code et memoire (Ko).
Passer() { # COMMANDE ENTREE
  local commande=$1 entree=$2 versSortie=$travail/sortie-standard
  local -a argv
  case $commande in
    cat) argv=(cat "$entree"); versSortie=$sortie ;;
    plancher) argv=("$plancher" "$entree" "$sortie") ;;
    gzip | zstd) argv=("$commande" -dcq "$entree"); versSortie=$sortie ;;
    gzip-plancher | zstd-plancher)
      argv=(bash -c 'set -o pipefail; "$1" -dcq "$2" | "$3" - "$4"' banc
            "${commande%-plancher}" "$entree" "$plancher" "$sortie") ;;
    releve) argv=("$cli" "$entree"); versSortie=$liste ;;
    maj | remplacement) argv=("$cli" --tous --decalage +1m -o "$sortie" "$entree") ;;
    cat-dossier) argv=(bash -c 'cat "$1"/* > "$2"' banc "$entree" "$sortie") ;;
    maj-dossier-j1) argv=("$cli" --tous --decalage +1m -j 1 -o "$sortieDossier" "$entree") ;;
    maj-dossier) argv=("$cli" --tous --decalage +1m -o "$sortieDossier" "$entree") ;;
  esac
  # Chaque passe écrit un fichier neuf, sans écritures en retard d'une passe précédente ; le
  # remplacement, lui, remplace une cible existante (mise sur le disque avant le rename).
  rm -rf "$sortie" "$liste" "$sortieDossier"
  [ "$commande" = remplacement ] && echo ancien > "$sortie"
  sync
  "$chrono" "$travail/temps" /usr/bin/time -f %M -o "$travail/memoire" "${argv[@]}" \
    >"$versSortie" 2>"$travail/erreurs" || true
  read -r duree code < "$travail/temps"
  memoire=$(tail -n 1 "$travail/memoire")
}

CodeAdmis() { # COMMANDE CODE ; la mise à jour rend 3 quand des dates n'étaient pas des dates
  [ "$2" = 0 ] || { [[ $1 == maj* || $1 == remplacement ]] && [ "$2" = 3 ]; }
}

Mediane() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END {
  if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

resume=()            # lignes du tableau final
resumeDossier=()     # lignes du dossier d'export
nbEchecs=0
declare -A horsJeu   # commande → texte affiché à la place d'une mesure (« non pris en charge »)

# Mesure LIBELLE : COMMANDES sur ENTREE, REPETITIONS fois à tour de rôle ; la première commande
# dont le nom contient « plancher » (pour un dossier : la mise à jour à un fil) sert de référence
# aux rapports.
Mesurer() { # LIBELLE ENTREE OCTETS REPETITIONS COMMANDES...
  local nom=$1 entree=$2 octets=$3 n=$4 c i reference='' secondes debit
  shift 4
  local -a commandes=("$@")
  local -A temps=() memoireMax=() echec=()
  for c in "${commandes[@]}"; do
    [[ ($c == *plancher* || $c == *-j1) && -z $reference ]] && reference=$c
  done
  # Lecture à blanc : les passes trouvent le script (ou les fichiers du dossier) en cache.
  if [ -d "$entree" ]; then : "$(cat "$entree"/* | wc -c)"; else : "$(cat "$entree" | wc -c)"; fi
  for ((i = 1; i <= n; i++)); do
    for c in "${commandes[@]}"; do
      [ -n "${horsJeu[$c]:-}" ] || [ -n "${echec[$c]:-}" ] && continue
      Passer "$c" "$entree"
      if CodeAdmis "$c" "$code"; then
        temps[$c]+=" $duree"
        [ "$memoire" -gt "${memoireMax[$c]:-0}" ] && memoireMax[$c]=$memoire
      else
        echec[$c]="échec (code $code) : $(head -c 200 "$travail/erreurs" | head -n 1)"
        nbEchecs=$((nbEchecs + 1))
      fi
    done
  done
  rm -rf "$sortie" "$liste" "$sortieDossier"

  local passes="$n passages, médianes"
  [ "$n" = 1 ] && passes="1 passage"
  printf '\n%s — %s octets, %s\n' "$nom" "$octets" "$passes"
  local titreRapport="× plancher"
  [[ $reference == *-j1 ]] && titreRapport="× -j 1"
  printf '  %s %s %s %s %s\n' "$(Aligner commande 26)" "$(Aligner "durée (s)" 12 d)" \
    "$(Aligner Mo/s 9 d)" "$(Aligner "$titreRapport" 11 d)" "$(Aligner "mém. max (Mo)" 14 d)"
  local tRef='' t ligneResume="| $nom |"
  [ -n "$reference" ] && [ -n "${temps[$reference]:-}" ] && tRef=$(Mediane <<< "${temps[$reference]}")
  declare -A rapport=() memoireMo=()
  for c in "${commandes[@]}"; do
    if [ -n "${horsJeu[$c]:-}" ] || [ -n "${echec[$c]:-}" ]; then
      printf '  %s %s\n' "$(Aligner "${libelle[$c]}" 26)" "${horsJeu[$c]:-${echec[$c]}}"
      rapport[$c]=${horsJeu[$c]:-échec}
      [[ ${rapport[$c]} == échec* ]] && rapport[$c]=échec
      memoireMo[$c]=-
      continue
    fi
    t=$(Mediane <<< "${temps[$c]}")
    read -r secondes debit rapport[$c] memoireMo[$c] < <(awk -v t="$t" -v o="$octets" \
      -v r="${tRef:-0}" -v m="${memoireMax[$c]}" 'BEGIN {
        printf "%.3f %.0f %s %.1f\n", t / 1e9, (t > 0 ? o / t * 1e3 : 0),
               (t > 0 && r > 0 ? sprintf("%.2f", r / t) : "-"), m * 1024 / 1e6 }' | Virgule)
    printf '  %s %12s %9s %11s %14s\n' "$(Aligner "${libelle[$c]}" 26)" "$secondes" "$debit" \
      "${rapport[$c]}" "${memoireMo[$c]}"
  done
  if [[ $reference == *-j1 ]]; then
    resumeDossier+=("$nom : -j 1 ${memoireMo[maj-dossier-j1]:--} Mo au plus ; défaut ${rapport[maj-dossier]:--} × -j 1, ${memoireMo[maj-dossier]:--} Mo au plus")
    return
  fi
  local -a colonnes=(releve maj)
  for c in "${colonnes[@]}"; do ligneResume+=" ${rapport[$c]:--} |"; done
  for c in "${colonnes[@]}"; do ligneResume+=" ${memoireMo[$c]:--} |"; done
  resume+=("$ligneResume")
}

# Scripts : gen-dump, ou ceux déjà gardés dans BANC_DOSSIER.
Produire() { # FICHIER COMMANDE...
  local fichier=$1
  shift
  if [ "$garder" = 1 ] && [ -s "$fichier" ]; then return; fi
  echo "… production de $(basename "$fichier")"
  "$@" > "$fichier.partiel"
  mv "$fichier.partiel" "$fichier"
  sync
}
Effacer() { [ "$garder" = 1 ] || rm -f "$@"; }

# Une seule instruction INSERT sur une ligne, tirée des lignes de `commandes` d'un script mysql
# de gen-dump (à peu près 47 % de ses octets : on en demande un peu plus du double) ; les autres
# tables gardent leur CREATE TABLE mais perdent leurs insertions.
UneInstruction() { # TAILLE
  local cible
  cible=$(EnOctets "$1")
  "$generateur" --shape mysql --size "$((cible * 23 / 10))" - | awk -v cible="$cible" '
    BEGIN { tete = "INSERT INTO `commandes` VALUES " }
    index($0, tete) == 1 {
      if (ecrits >= cible) next
      v = substr($0, length(tete) + 1); sub(/;$/, "", v)
      if (!ouverte) { printf "%s", tete; ouverte = 1 } else printf ","
      printf "%s", v; ecrits += length(v) + 1
      next }
    /^INSERT INTO / { next }
    { if (ouverte && !fermee) { print ";"; fermee = 1 }; print }
    END { if (ouverte && !fermee) print ";" }'
}

# Compressé : le relevé d'un script .gz lu comme du texte ne trouve aucun champ, et la mise à jour
# n'écrit rien ; c'est ainsi qu'on sait que la construction ne décompresse pas encore.
MesurerCompresse() { # FICHIER_CLAIR OCTETS OUTIL NIVEAU LIBELLE
  local clair=$1 octets=$2 outil=$3 niveau=$4 comprime=$1.zst
  [ "$outil" = gzip ] && comprime=$clair.gz
  Produire "$comprime" "$outil" "$niveau" -q -c "$clair"
  horsJeu=()
  Passer releve "$comprime"
  if ! CodeAdmis releve "$code"; then
    horsJeu[releve]="échec (code $code) : $(head -n 1 "$travail/erreurs")"
    nbEchecs=$((nbEchecs + 1))
  elif [ ! -s "$liste" ]; then
    horsJeu[releve]="non pris en charge"
  elif ! cmp -s "$liste" "$travail/reference.liste"; then
    echo "attention : la liste du script $outil diffère de celle du script non compressé" >&2
  fi
  Passer maj "$comprime"
  if ! CodeAdmis maj "$code"; then
    horsJeu[maj]="échec (code $code) : $(head -n 1 "$travail/erreurs")"
    nbEchecs=$((nbEchecs + 1))
  elif [ ! -e "$sortie" ]; then
    horsJeu[maj]="non pris en charge"
  elif ! cmp -s "$sortie" "$travail/reference.sql"; then
    echo "attention : la mise à jour du script $outil diffère de celle du script non compressé" >&2
  fi
  Mesurer "$5 .${comprime##*.} ($outil $niveau)" "$comprime" "$octets" "$repetitions" \
    "$outil" "$outil-plancher" releve maj
  horsJeu=()
  Effacer "$comprime"
}

# --- déroulement -------------------------------------------------------------------------------

echo "Banc de morvelle-cli — $(date '+%Y-%m-%d %H:%M')"
echo "  outil     : $cliMesure ($(date -r "$cliMesure" '+construit le %Y-%m-%d %H:%M'))"
echo "  commit    : $(git -C "$racine" log -1 --format='%h %s' 2>/dev/null | cut -c1-80 || echo '?')"
echo "  machine   : $(nproc) cœurs, $(awk '/MemTotal/ { printf "%.0f Go", $2 / 1048576 }' /proc/meminfo)"
echo "  tailles   : $tailles ; formes : $formes ; $repetitions passages ; dossier : $dossier"

# Un export à la manière de mydumper, tiré d'un script mysql de gen-dump : les lignes qui ne
# sont pas des INSERT (définitions, commentaires, verrous) dans banc-schema.sql, lu d'abord, les
# INSERT répartis en NB fichiers de TAILLE octets environ (un sur BANC_EXPORT_GZ compressé par
# gzip -1), et un fichier metadata.
ProduireExport() { # DOSSIER NB TAILLE
  local cible=$1 nb=$2 octets
  octets=$(EnOctets "$3")
  if [ "$garder" = 1 ] && [ -s "$cible/metadata" ]; then return; fi
  echo "… production de l'export $(basename "$cible")"
  rm -rf "$cible.partiel"
  mkdir -p "$cible.partiel"
  "$generateur" --shape mysql --size "$((nb * octets))" - | awk -v d="$cible.partiel" -v t="$octets" -v nb="$nb" '
    index($0, "INSERT INTO ") == 1 {
      k = int(ecrits / t); if (k >= nb) k = nb - 1
      printf "%s\n", $0 > sprintf("%s/banc.donnees.%05d.sql", d, k)
      ecrits += length($0) + 1
      next }
    { print > (d "/banc-schema.sql") }'
  local f k=0
  for f in "$cible.partiel"/banc.donnees.*.sql; do
    [ "$unSurGz" -gt 0 ] && [ $((k % unSurGz)) = $((unSurGz - 1)) ] && gzip -1 "$f"
    k=$((k + 1))
  done
  echo "Started dump at: $(date '+%Y-%m-%d %H:%M:%S')" > "$cible.partiel/metadata"
  rm -rf "$cible"
  mv "$cible.partiel" "$cible"
  sync
}

if [[ " $parties " == *" scripts "* ]]; then
  premiereTaille=${tailles%% *}
  for taille in $tailles; do
    for forme in $formes; do
      fichier=$scripts/$forme-$taille.sql
      Produire "$fichier" "$generateur" --shape "$forme" --size "$taille" -
      octets=$(stat -c %s "$fichier")
      Mesurer "$forme $taille" "$fichier" "$octets" "$repetitions" cat plancher releve maj remplacement
      if [ "$forme" = mysql ] && [ "$taille" = "$premiereTaille" ]; then
        # Références des scripts compressés : ce que donne le même script en clair.
        Passer releve "$fichier"
        cp "$liste" "$travail/reference.liste"
        Passer maj "$fichier"
        if [ -e "$sortie" ]; then mv "$sortie" "$travail/reference.sql"; else : > "$travail/reference.sql"; fi
        MesurerCompresse "$fichier" "$octets" gzip -1 "$forme $taille"
        MesurerCompresse "$fichier" "$octets" zstd -3 "$forme $taille"
        rm -f "$travail/reference.liste" "$travail/reference.sql"
      fi
      Effacer "$fichier"
    done
  done

  fichier=$scripts/une-instruction-$uneLigne.sql
  Produire "$fichier" UneInstruction "$uneLigne"
  Mesurer "une instruction $uneLigne" "$fichier" "$(stat -c %s "$fichier")" "$repetitions" \
    cat plancher releve maj remplacement
  Effacer "$fichier"

  if [ "$avecMemoire" = 1 ]; then
    fichier=$scripts/une-instruction-1G.sql
    Produire "$fichier" UneInstruction 1G
    Mesurer "une instruction 1G" "$fichier" "$(stat -c %s "$fichier")" 1 plancher releve maj
    Effacer "$fichier"
    fichier=$scripts/mysql-2G.sql
    Produire "$fichier" "$generateur" --shape mysql --size 2G -
    Mesurer "mysql 2G" "$fichier" "$(stat -c %s "$fichier")" 1 plancher releve maj
    Effacer "$fichier"
  fi

fi

if [[ " $parties " == *" dossier "* ]]; then
  export_=$scripts/export-$nbExport-$tailleExport-gz$unSurGz
  ProduireExport "$export_" "$nbExport" "$tailleExport"
  # Débit sur le texte des fichiers, décompressé.
  octets=$(for f in "$export_"/*; do case $f in *.gz) gzip -dc "$f" ;; *) cat "$f" ;; esac; done | wc -c)
  compresses="1 fichier sur $unSurGz en .gz"
  [ "$unSurGz" = 0 ] && compresses="sans .gz"
  [ "$unSurGz" = 1 ] && compresses="tous en .gz"
  Mesurer "dossier $nbExport × $tailleExport, $compresses" "$export_" "$octets" "$repetitions" cat-dossier maj-dossier-j1 maj-dossier
  [ "$garder" = 1 ] || rm -rf "$export_"
fi

echo
echo "Résumé (débit rapporté à celui du plancher : 1 = aussi vite, 0,5 = deux fois moins vite ;"
echo ".gz et .zst : au plancher derrière le décompresseur)"
echo
echo "| script | relevé × plancher | mise à jour × plancher | mémoire relevé (Mo) | mémoire mise à jour (Mo) |"
echo "|---|---|---|---|---|"
printf '%s\n' "${resume[@]}"
if [ ${#resumeDossier[@]} -gt 0 ]; then
  echo
  printf '%s\n' "${resumeDossier[@]}"
fi
duree=$(($(date +%s) - debutBanc))
echo
echo "Durée du banc : $((duree / 60)) min $((duree % 60)) s"
# Un banc où une commande a échoué ne doit pas passer pour réussi.
[ "$nbEchecs" = 0 ] || { echo "$nbEchecs commande(s) en échec" >&2; exit 1; }
