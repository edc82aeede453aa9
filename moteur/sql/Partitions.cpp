/*
 * Follows partitioned tables through CREATE TABLE and ALTER TABLE, shifts the date bounds of their
 * partitions, and reports rows that fall outside their partition. Lire takes the tokens one at a
 * time and feeds Traiter, a state machine over etape_. Bounds go from AjouterABorne through
 * FinirElement and LireBorne into partition_, which is then added to tables_. Two styles share
 * this path: FOR VALUES on a child table, and definitions in parentheses inside the mother. Output
 * is held by Retenir while bounds may still be replaced, until Finir releases it.
 */
#include "moteur/sql/Partitions.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <optional>

#include "moteur/dates/Calendrier.h"
#include "moteur/dates/HeureDuJour.h"
#include "moteur/sql/Catalogue.h"
#include "moteur/sql/LexeurCommentaireVersion.h"
#include "moteur/sql/LexeurNoms.h"
#include "moteur/sql/RapportPasse.h"
#include "moteur/texte/TamponSortie.h"
#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

using Instant = TablesPartitionnees::Instant;
using Cle = TablesPartitionnees::Cle;
using Forme = TablesPartitionnees::Forme;
using Genre = TablesPartitionnees::Genre;
using Methode = TablesPartitionnees::Methode;

// Au-delà, la sortie n'est plus retenue pour une définition : la mémoire reste bornée.
constexpr std::uint64_t retenueMax = std::uint64_t{16} << 20;
// TO_DAYS('1970-01-01') : MySQL compte les jours depuis l'an 0.
constexpr std::int64_t joursAvant1970 = 719528;

bool EstPonctuation(const Jeton& j, char c) { return j.type == TypeJeton::ponctuation && j.octet == c; }

// Only a bare word can be a keyword: a quoted "PARTITION" has another token type and stays a name.
bool EstMot(const Jeton& j, std::string_view texte, std::string_view mot) {
  return j.type == TypeJeton::mot && EgalSansCasse(texte, mot);
}

bool MotParmi(const Jeton& j, std::string_view texte, std::initializer_list<std::string_view> mots) {
  return j.type == TypeJeton::mot &&
         std::any_of(mots.begin(), mots.end(), [&](std::string_view m) { return EgalSansCasse(texte, m); });
}

bool EstNom(const Jeton& j) {
  return j.type == TypeJeton::mot || j.type == TypeJeton::cite || j.type == TypeJeton::crochet;
}

// The empty test is needed because all_of is true on an empty text, which would then pass for a
// number.
bool QueDesChiffres(std::string_view texte) {
  return !texte.empty() && std::all_of(texte.begin(), texte.end(), EstChiffre);
}

// The days are widened to 64 bits before the product, since a single day is already 86,400,000,000
// microseconds.
Instant MomentDe(Jours jours, std::int64_t micro) { return std::int64_t{jours} * microsecondesParJour + micro; }

}  // namespace

Partitions::Partitions(Catalogue& catalogue, TamponSortie* sortie, const ReglagesDates& dates, RapportPasse& rapport,
                       bool cataloguer, bool ecrire)
    : catalogue_(catalogue),
      sortie_(sortie),
      dates_(dates),
      convertisseur_(dates),
      rapport_(rapport),
      cataloguer_(cataloguer),
      ecrire_(ecrire),
      tables_(catalogue) {}

// ---------------------------------------------------------------------------------------------
// Instructions

bool Partitions::Lire(const Jeton& j, std::string_view texte, bool debut) {
  if (etape_ == Etape::hors) {
    // Entre les définitions (les INSERT d'un export) : seul un CREATE ou un ALTER compte.
    if (debut && (cataloguer_ || ecrire_) && j.type == TypeJeton::mot && !texte.empty() &&
        (Majuscule(texte[0]) == 'C' || Majuscule(texte[0]) == 'A'))
      Commencer(j, texte);
    return false;
  }
  // The result holds for this token only. TerminerNomMere sets it again when a mother table is
  // recognised, and Lire then returns true.
  mereACataloguer_ = -1;
  if (defautEnAttente_) {
    defautEnAttente_ = false;
    CommencerPartitionPg();
    partition_.genre = Genre::defaut;
    FinirPartitionPg();
  }
  // Le relevé ne décale rien : seules les partitions à cataloguer s'y lisent.
  if (!cataloguer_ && !ecrire_) return false;
  // Giving up lets the held output go and sets abandon_ until the next statement. From then on
  // Remplacer refuses, so bounds that needed shifting are reported instead of rewritten.
  if (retenu_ && j.fin - debutRetenue_ > retenueMax) {
    Relacher();
    abandon_ = true;
  }
  switch (j.type) {
    case TypeJeton::finLigne:
      return false;
    case TypeJeton::commentaire:
      LireCommentaire(j, texte);
      return false;
    case TypeJeton::mot:
    case TypeJeton::chaine:
    case TypeJeton::cite:
    case TypeJeton::crochet:
      break;
    case TypeJeton::ponctuation:
      if (j.octet != ';') break;
      [[fallthrough]];
    default:
      // « ; », fin du texte, et tout ce qui finit une instruction pour le client.
      Finir();
      return mereACataloguer_ >= 0;
  }
  // A new statement may start without any terminator before it. The old one is finished first,
  // then the same token opens the new one. Finir can name a mother table to catalogue, so that
  // value is kept and returned on this token.
  if (debut && !Continue(j, texte)) {
    Finir();
    const int mere = mereACataloguer_;
    Commencer(j, texte);
    mereACataloguer_ = mere;
    return mereACataloguer_ >= 0;
  }
  Traiter(j, texte);
  return mereACataloguer_ >= 0;
}

// Expects the previous statement to have gone through Finir: enPartitionPg_, enDefinition_ and
// retenu_ are not reset here. Any word other than CREATE or ALTER leaves etape_ at hors, so the
// tokens that follow are ignored.
void Partitions::Commencer(const Jeton& j, std::string_view texte) {
  etape_ = Etape::hors;
  alter_ = false;
  profondeur_ = 0;
  motsASauter_ = 0;
  modification_ = false;
  nom_.clear();
  nomTable_.clear();
  table_ = mere_ = enfant_ = -1;
  listeVue_ = enfantLu_ = partitionDe_ = sousPartition_ = defautEnAttente_ = false;
  abandon_ = false;
  attente_ = Attente::rien;
  if (EstMot(j, texte, "CREATE")) {
    etape_ = Etape::createTete;
  } else if (EstMot(j, texte, "ALTER")) {
    etape_ = Etape::alterTete;
    alter_ = true;
  }
}

// Une ligne qui commence au milieu d'une définition la poursuit : le lecteur finit CREATE TABLE
// à la fin de ligne où ses parenthèses s'équilibrent, avant « PARTITION BY » à la ligne.
bool Partitions::Continue(const Jeton& j, std::string_view texte) const {
  switch (etape_) {
    case Etape::hors:
    case Etape::createTete:
    case Etape::alterTete:
    case Etape::avantNom:
      return false;
    case Etape::corps:
    case Etape::apresCles:
    case Etape::spec:
      // Inside parentheses a line start means nothing, so the definition goes on. At depth 0, only
      // the words that can open a partition clause continue it; anything else is taken as a new
      // statement.
      if (profondeur_ > 0) return true;
      if (etape_ == Etape::apresCles && EstPonctuation(j, '(')) return true;
      if (alter_ && MotParmi(j, texte, {"ATTACH", "ADD", "REORGANIZE"})) return true;
      return MotParmi(
          j, texte,
          {"PARTITION", "PARTITIONS", "SUBPARTITION", "SUBPARTITIONS", "FOR", "DEFAULT", "IN", "FROM", "TO", "WITH"});
    default:
      return true;
  }
}

// The order matters. A pending mother name is resolved first, because LireNom sees the end of a
// name only at the next token. An open bound is then stored in partition_ before the partition is
// added. The output is released last, since Remplacer can no longer change bytes that have been
// copied.
void Partitions::Finir() {
  if (etape_ == Etape::nomMere && !nom_.empty()) TerminerNomMere();
  if (etape_ == Etape::bornes) FinirElement();
  FinirPartitionPg();
  FinirDefinition();
  Relacher();
  etape_ = Etape::hors;
}

// Builds the name over successive calls. For public.t, "public" opens it, then "." and "t" are
// appended because each touches finNom_. False means the token is not part of the name, and the
// caller must treat it itself. nom_ has to be cleared before a new name, otherwise the first token
// would be compared with the end of the old one.
bool Partitions::LireNom(const Jeton& j, std::string_view texte) {
  if (nom_.empty()) {
    if (!EstNom(j)) return false;
    nom_.assign(texte);
    finNom_ = j.fin;
    return true;
  }
  // Un nom qualifié : ses jetons collés (« public.t », « "a"."b" », « `b`.`t` »).
  if (j.colle && j.debut == finNom_ && (EstNom(j) || EstPonctuation(j, '.'))) {
    nom_.append(texte);
    finNom_ = j.fin;
    return true;
  }
  return false;
}

// The pointer returned by the catalogue becomes an index into tables, or -1 for an empty or
// unknown name. An index stays usable if the array is reallocated, which a pointer would not.
int Partitions::Resoudre(const std::string& nom) const {
  if (nom.empty()) return -1;
  const TableDate* t = catalogue_.ChercherNom(nom);
  return t == nullptr ? -1 : static_cast<int>(t - catalogue_.tables.data());
}

int Partitions::TableCourante() {
  // Cherchée à chaque fois : une lecture qui catalogue en route n'a la table qu'après sa
  // première colonne date, et jusque-là son nom court peut désigner une autre table.
  table_ = Resoudre(nomTable_);
  return table_;
}

// In the loop, `return` consumes the token, while `continue` presents the same token again to the
// state just set. That is how a token that ends one clause can open the next: the PARTITION after
// a table name closes the name, then is read by the corps state.
void Partitions::Traiter(const Jeton& j, std::string_view texte) {
  // Skips tokens whose content must not be read as keywords, such as a partition's name or the
  // count after PARTITIONS.
  if (motsASauter_ > 0 && j.type != TypeJeton::finLigne) {
    --motsASauter_;
    return;
  }
  for (;;) {
    switch (etape_) {
      case Etape::hors:
        return;
      case Etape::createTete:
        if (EstMot(j, texte, "TABLE")) {
          etape_ = Etape::avantNom;
        } else if (!MotParmi(j, texte,
                             {"OR", "REPLACE", "TEMPORARY", "TEMP", "UNLOGGED", "GLOBAL", "LOCAL", "FOREIGN"})) {
          etape_ = Etape::hors;
        }
        return;
      case Etape::alterTete:
        etape_ = EstMot(j, texte, "TABLE") ? Etape::avantNom : Etape::hors;
        return;
      case Etape::avantNom:
        // Optional words before the name, as in IF NOT EXISTS or ONLY, leave the state unchanged.
        if (MotParmi(j, texte, {"IF", "NOT", "EXISTS", "ONLY"})) return;
        nom_.clear();
        if (!LireNom(j, texte)) {
          etape_ = Etape::hors;
          return;
        }
        etape_ = Etape::nom;
        return;
      case Etape::nom:
        if (LireNom(j, texte)) return;
        nomTable_ = nom_;
        etape_ = Etape::corps;
        continue;
      case Etape::corps:
        if (EstPonctuation(j, '(')) {
          ++profondeur_;
          // Only the first parenthesis of a CREATE is its column list. Later ones, and those met
          // here in an ALTER, are skipped up to their match, then the reading resumes in corps.
          if (!alter_ && !listeVue_) {
            listeVue_ = true;
            etape_ = Etape::colonnes;
          } else {
            profondeurRetour_ = profondeur_ - 1;
            retour_ = Etape::corps;
            etape_ = Etape::sauter;
          }
        } else if (EstPonctuation(j, ')')) {
          if (profondeur_ > 0) --profondeur_;
        } else if (EstMot(j, texte, "PARTITION")) {
          etape_ = Etape::partition;
        } else if (enfantLu_ && EstMot(j, texte, "FOR")) {
          etape_ = Etape::forValues;
        } else if (enfantLu_ && EstMot(j, texte, "DEFAULT")) {
          // PARTITION OF mère DEFAULT : la partition entre au catalogue avant d'être décrite.
          defautEnAttente_ = true;
        } else if (alter_ && EstMot(j, texte, "ATTACH")) {
          etape_ = Etape::attach;
        } else if (alter_ && EstMot(j, texte, "ADD")) {
          etape_ = Etape::ajout;
        } else if (alter_ && EstMot(j, texte, "REORGANIZE")) {
          tables_.Desordonner(TableCourante());
          etape_ = Etape::reorganise;
        } else if (alter_) {
          // Recomputed on each ordinary word, so it is true only if the word just before PARTITION
          // was one of these. In DROP PARTITION p, DROP sets it and p reaches the partition state,
          // which calls Desordonner. In DROP COLUMN c, the word COLUMN clears it.
          modification_ = MotParmi(j, texte, {"DROP", "COALESCE", "EXCHANGE", "REMOVE", "DETACH", "TRUNCATE"});
        }
        return;
      case Etape::colonnes:
      case Etape::sauter:
        if (EstPonctuation(j, '(')) {
          ++profondeur_;
        } else if (EstPonctuation(j, ')')) {
          --profondeur_;
          // Back at depth 0 the column list is complete, and this is the point from which the
          // output may be held for a PARTITION BY still to come.
          if (etape_ == Etape::colonnes && profondeur_ == 0) {
            etape_ = Etape::corps;
            ListeFermee(j);
          } else if (etape_ == Etape::sauter && profondeur_ <= profondeurRetour_) {
            etape_ = retour_;
          }
        }
        return;
      case Etape::partition:
        if (EstMot(j, texte, "OF")) {
          etape_ = Etape::nomMere;
          nom_.clear();
          return;
        }
        if (EstMot(j, texte, "BY")) {
          // The keys of an earlier clause are dropped here, since FinirCle appends to cles_.
          etape_ = Etape::methode;
          methode_ = Methode::intervalle;
          cles_.clear();
          sousPartition_ = false;
          return;
        }
        // ALTER TABLE … DROP PARTITION p : les partitions ne sont plus celles qu'on a lues.
        if (modification_) tables_.Desordonner(TableCourante());
        etape_ = Etape::corps;
        continue;
      case Etape::nomMere:
        if (LireNom(j, texte)) return;
        TerminerNomMere();
        continue;
      case Etape::attach:
        if (EstMot(j, texte, "PARTITION")) {
          etape_ = Etape::nomEnfant;
          nom_.clear();
          return;
        }
        etape_ = Etape::corps;
        continue;
      case Etape::nomEnfant:
        if (LireNom(j, texte)) return;
        // Here ALTER names the mother and ATTACH names the child, the reverse of PARTITION OF,
        // where nomTable_ is the child and the name read afterwards is the mother.
        mere_ = TableCourante();
        enfant_ = Resoudre(nom_);
        enfantLu_ = true;
        etape_ = Etape::corps;
        continue;
      case Etape::methode:
        if (MotParmi(j, texte, {"RANGE"})) {
          methode_ = Methode::intervalle;
        } else if (MotParmi(j, texte, {"LIST"})) {
          methode_ = Methode::liste;
        } else if (MotParmi(j, texte, {"HASH", "KEY"})) {
          methode_ = Methode::hachage;
        } else if (MotParmi(j, texte, {"LINEAR", "COLUMNS"})) {
        } else if (EstPonctuation(j, '(')) {
          ++profondeur_;
          profondeurCles_ = profondeur_;
          element_ = Element{};
          etape_ = Etape::cles;
        } else {
          etape_ = Etape::corps;
          continue;
        }
        return;
      case Etape::cles:
        // Only commas at the depth of the key list separate keys. In (f(a, b), c), the comma after
        // a is one level deeper and belongs to the first key, so two keys result.
        if (profondeur_ == profondeurCles_ && (EstPonctuation(j, ',') || EstPonctuation(j, ')'))) {
          FinirCle();
          if (EstPonctuation(j, ')')) {
            --profondeur_;
            DefinirMere();
            etape_ = Etape::apresCles;
          }
          return;
        }
        if (EstPonctuation(j, '(')) ++profondeur_;
        if (EstPonctuation(j, ')')) --profondeur_;
        // Inner parentheses count as tokens of the key. FinirCle depends on it: TO_DAYS(d) must
        // come to exactly 4 tokens.
        AjouterACle(j, texte);
        return;
      case Etape::apresCles:
        if (MotParmi(j, texte, {"PARTITIONS", "SUBPARTITIONS"})) {
          motsASauter_ = 1;
        } else if (MotParmi(j, texte, {"SUBPARTITION"})) {
          // Remembers that the next parenthesis holds the subpartition expression. Without this
          // flag it would be taken for the list of partition definitions.
          sousPartition_ = true;
        } else if (sousPartition_ && MotParmi(j, texte, {"BY", "LINEAR", "HASH", "KEY", "RANGE", "LIST", "COLUMNS"})) {
        } else if (EstPonctuation(j, '(') && sousPartition_) {
          // L'expression des sous-partitions.
          sousPartition_ = false;
          ++profondeur_;
          profondeurRetour_ = profondeur_ - 1;
          retour_ = Etape::apresCles;
          etape_ = Etape::sauter;
        } else if (EstPonctuation(j, '(')) {
          tables_.PartitionsDansLaTable(TableCourante());
          // The first partition has no lower neighbour, so the list starts from a default Borne.
          // Each interval's upper bound then becomes the next one's lower bound.
          CommencerDefinitions(Borne{});
        } else {
          etape_ = Etape::corps;
          continue;
        }
        return;
      case Etape::ajout:
        if (EstMot(j, texte, "PARTITION")) {
          etape_ = Etape::ajoutPartition;
          return;
        }
        etape_ = Etape::corps;
        continue;
      case Etape::ajoutPartition:
        if (EstPonctuation(j, '(')) {
          // Added partitions continue the existing list, so the first one starts at the last known
          // upper bound rather than at a default one.
          CommencerDefinitions(tables_.DernierHaut(TableCourante()));
          return;
        }
        etape_ = Etape::corps;
        continue;
      case Etape::reorganise:
        // REORGANIZE PARTITION p, q INTO ( définitions ) : les bornes se décalent, la liste ne se
        // vérifie plus.
        if (EstPonctuation(j, '(')) CommencerDefinitions(Borne{});
        return;
      case Etape::definitions:
        // At this depth, attente_ records how far a VALUES clause has got: VALUES, then LESS or
        // IN, then the parenthesis with the bounds. THAN has an empty branch so that it does not
        // fall into the last one, which would reset attente_ and make the bounds look like
        // subpartitions.
        if (profondeur_ == profondeurDefinitions_) {
          if (EstMot(j, texte, "PARTITION")) {
            FinirDefinition();
            CommencerDefinition();
            motsASauter_ = 1;  // son nom
          } else if (EstMot(j, texte, "VALUES")) {
            attente_ = Attente::valeurs;
          } else if (attente_ == Attente::valeurs && EstMot(j, texte, "LESS")) {
            attente_ = Attente::moinsQue;
          } else if (attente_ == Attente::valeurs && EstMot(j, texte, "IN")) {
            attente_ = Attente::dans;
            partition_.genre = Genre::liste;
          } else if (attente_ == Attente::moinsQue && EstMot(j, texte, "THAN")) {
          } else if (attente_ == Attente::moinsQue && EstMot(j, texte, "MAXVALUE")) {
            partition_.genre = Genre::intervalle;
            partition_.haut = Borne{Borne::Genre::maximum};
            attente_ = Attente::rien;
          } else if (enDefinition_ && EstMot(j, texte, "DEFAULT")) {
            partition_.genre = Genre::defaut;
          } else if (EstPonctuation(j, '(')) {
            // Only a parenthesis after LESS THAN or IN holds bounds. Any other at this level is
            // skipped as a whole.
            if (attente_ == Attente::moinsQue || attente_ == Attente::dans) {
              if (attente_ == Attente::moinsQue) partition_.genre = Genre::intervalle;
              CommencerBornes(attente_, j, Etape::definitions);
            } else {
              // Les sous-partitions de la partition.
              ++profondeur_;
              profondeurRetour_ = profondeur_ - 1;
              retour_ = Etape::definitions;
              etape_ = Etape::sauter;
            }
            attente_ = Attente::rien;
          } else if (EstPonctuation(j, ',')) {
            FinirDefinition();
          } else if (EstPonctuation(j, ')')) {
            // The last partition has no comma after it, so the closing parenthesis must add it.
            // After a comma there is nothing left to add and FinirDefinition returns at once.
            FinirDefinition();
            --profondeur_;
            etape_ = Etape::corps;
          } else if (attente_ != Attente::valeurs) {
            attente_ = Attente::rien;  // ENGINE = InnoDB, COMMENT '…'
          }
          return;
        }
        if (EstPonctuation(j, '(')) ++profondeur_;
        if (EstPonctuation(j, ')')) --profondeur_;
        return;
      case Etape::forValues:
        if (EstMot(j, texte, "VALUES")) {
          etape_ = Etape::spec;
          CommencerPartitionPg();
          attente_ = Attente::rien;
          return;
        }
        etape_ = Etape::corps;
        continue;
      case Etape::spec:
        // FROM (…) TO (…) fills bas, then haut, of one partition_. TO does not set the genre
        // again, so a lower bound that made it unknown keeps it unknown.
        if (EstMot(j, texte, "IN")) {
          attente_ = Attente::dans;
          partition_.genre = Genre::liste;
        } else if (EstMot(j, texte, "FROM")) {
          attente_ = Attente::de;
          partition_.genre = Genre::intervalle;
        } else if (EstMot(j, texte, "TO")) {
          attente_ = Attente::a;
        } else if (EstMot(j, texte, "WITH")) {
          attente_ = Attente::hachage;
          partition_.genre = Genre::inconnue;
        } else if (EstPonctuation(j, '(') && attente_ == Attente::hachage) {
          // MODULUS n, REMAINDER r : une rangée décalée peut changer de partition, ce que rien
          // ne décale.
          for (std::size_t k = 0; k < cles_.size() && !signalee_; ++k) {
            const int champ = ChampDeCle(k);
            if (!Choisi(champ)) continue;
            SignalerNonDecalee(tableBornes_, champ, j.ligne);
            signalee_ = true;
          }
          ++profondeur_;
          profondeurRetour_ = profondeur_ - 1;
          retour_ = Etape::spec;
          etape_ = Etape::sauter;
          attente_ = Attente::rien;
        } else if (EstPonctuation(j, '(') && attente_ != Attente::rien) {
          CommencerBornes(attente_, j, Etape::spec);
          attente_ = Attente::rien;
        } else {
          // The child is added before the token is read again in corps. If that token opens a
          // PARTITION BY of its own, cles_ will be cleared, and the child's bounds must already
          // have been read with the mother's keys.
          FinirPartitionPg();
          etape_ = Etape::corps;
          continue;
        }
        return;
      case Etape::bornes:
        AjouterABorne(j, texte);
        return;
    }
  }
}

void Partitions::LireCommentaire(const Jeton& j, std::string_view texte) {
  // MySQL écrit PARTITION BY … dans un commentaire exécutable après la définition ; tout autre
  // commentaire, et ceux-là hors d'une définition, restent opaques.
  if (!ecrire_ || etape_ != Etape::corps || alter_ || profondeur_ != 0 || texte.empty()) return;
  // Tokens from this lexer carry script positions, so a bound found inside the comment can be
  // replaced in the output just like one outside it.
  LexeurCommentaireVersion contenu(texte, j.debut, j.ligne);
  if (!contenu.executable()) return;
  bool premier = true;
  for (;;) {
    const Jeton t = contenu.Suivant();
    if (t.type == TypeJeton::finTexte) break;
    if (t.type == TypeJeton::finLigne || t.type == TypeJeton::commentaire) continue;
    const std::string_view mot = contenu.Texte(t);
    // A comment that does not open with PARTITION is left before Traiter has seen anything, so the
    // state of the definition is untouched.
    if (premier && !EstMot(t, mot, "PARTITION")) return;
    premier = false;
    Traiter(t, mot);
  }
  // Le commentaire refermé, la clause l'est aussi.
  if (etape_ == Etape::bornes) FinirElement();
  // The closing of the comment stands for any missing parenthesis: the last definition is added,
  // and the depth returns to 0 so that the rest of the statement is read at the top level.
  FinirDefinition();
  if (etape_ != Etape::hors) etape_ = Etape::corps;
  profondeur_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Table mère et clé

void Partitions::ListeFermee(const Jeton& j) {
  // Les bornes peuvent venir dans un commentaire qui s'étend sur plusieurs lignes : elles ne se
  // remplacent que si la sortie les attend depuis avant lui.
  if (!ecrire_ || TableCourante() < 0) return;
  const TableDate& table = catalogue_.tables[static_cast<std::size_t>(table_)];
  // Bounds are rewritten only for chosen fields, so a table with none of them does not hold the
  // output here.
  if (std::any_of(table.champs.begin(), table.champs.end(), [](const ChampDate& c) { return c.champChoisi; }))
    Retenir(j.fin);
}

// The child may not be in the catalogue yet. partitionDe_ makes CommencerPartitionPg look it up
// again when its bounds start. With cataloguer_ set, the mother's index goes back through
// mereACataloguer_ and the result of Lire.
void Partitions::TerminerNomMere() {
  mere_ = Resoudre(nom_);
  enfant_ = TableCourante();
  enfantLu_ = partitionDe_ = true;
  etape_ = Etape::corps;
  if (cataloguer_ && mere_ >= 0) mereACataloguer_ = mere_;
}

// Gathers what FinirCle needs to classify the key. A second token "(" marks a call, and
// identifiants collects the function's name as well as the columns: TO_DAYS(d) gives TO_DAYS, then
// D.
void Partitions::AjouterACle(const Jeton& j, std::string_view texte) {
  Element& e = element_;
  if (e.nbJetons == 0) {
    e.premier = j;
    e.textePremier.assign(texte);
  } else if (e.nbJetons == 1 && EstPonctuation(j, '(')) {
    e.appel = true;
  }
  ++e.nbJetons;
  if (EstNom(j)) e.identifiants.push_back(CleNom(texte));
}

// Sorts a key into three cases. A leading name that is not called is a column; TO_DAYS around a
// single name is a day count on identifiants[1]; everything else, such as YEAR(d), keeps its
// identifiers for ChampDeCle to search. An empty key is not stored, as cles_ is indexed by the
// position of the bounds.
void Partitions::FinirCle() {
  const Element& e = element_;
  Cle cle;
  if (e.nbJetons > 0) {
    if (EstNom(e.premier) && !e.appel) {
      // La colonne, suivie au besoin de COLLATE ou d'une classe d'opérateurs.
      cle.forme = Forme::colonne;
      cle.colonne = CleNom(e.textePremier);
    } else if (e.appel && e.nbJetons == 4 && EgalSansCasse(e.textePremier, "TO_DAYS") && e.identifiants.size() == 2) {
      cle.forme = Forme::jours;
      cle.colonne = e.identifiants[1];
    } else {
      cle.colonnes = e.identifiants;
    }
    cles_.push_back(std::move(cle));
  }
  element_ = Element{};
}

void Partitions::DefinirMere() {
  if (TableCourante() < 0) return;
  tables_.DefinirMere(table_, methode_, cles_);
  actives_ = ecrire_;
}

// ---------------------------------------------------------------------------------------------
// Partitions et bornes

void Partitions::CommencerPartitionPg() {
  // La partition que crée PARTITION OF vient d'entrer au catalogue, avec les colonnes de sa mère.
  if (partitionDe_) enfant_ = TableCourante();
  partition_ = TablesPartitionnees::Partition{};
  partition_.table = enfant_;
  mereBornes_ = mere_;
  // The keys come from the mother, but their columns are looked up in the child, whose fields also
  // decide whether a bound is shifted. For definitions inside a table, both indices are the same.
  tableBornes_ = enfant_;
  signalee_ = false;
  enPartitionPg_ = true;
  if (const TablesPartitionnees::Mere* m = tables_.MereDe(mere_))
    cles_ = m->cles;
  else
    cles_.clear();
}

// Does nothing unless a partition is open, so both the spec state and Finir may call it. Ajouter
// hands back rows already met that do not fit the new bounds, and these are reported against the
// child.
void Partitions::FinirPartitionPg() {
  if (!enPartitionPg_) return;
  enPartitionPg_ = false;
  if (mere_ < 0 || enfant_ < 0) return;
  for (const TablesPartitionnees::RangeeHors& r : tables_.Ajouter(mere_, partition_))
    SignalerHors(enfant_, r.champ, r.ligne, r.texte);
}

void Partitions::CommencerDefinitions(const Borne& bas) {
  ++profondeur_;
  profondeurDefinitions_ = profondeur_;
  dernierHaut_ = bas;
  etape_ = Etape::definitions;
}

void Partitions::CommencerDefinition() {
  partition_ = TablesPartitionnees::Partition{};
  // With p0 LESS THAN (A) and p1 LESS THAN (B), p1 starts with bas = A, and its own clause
  // supplies only haut = B.
  partition_.bas = dernierHaut_;
  mereBornes_ = tableBornes_ = TableCourante();
  if (const TablesPartitionnees::Mere* m = tables_.MereDe(mereBornes_)) cles_ = m->cles;
  signalee_ = false;
  enDefinition_ = true;
  attente_ = Attente::rien;
}

void Partitions::FinirDefinition() {
  if (!enDefinition_) return;
  enDefinition_ = false;
  // Only an interval moves the running bound; a list, default or unknown partition leaves it where
  // it was.
  if (partition_.genre == Genre::intervalle) dernierHaut_ = partition_.haut;
  if (mereBornes_ >= 0) tables_.Ajouter(mereBornes_, partition_);
}

void Partitions::CommencerBornes(Attente sorte, const Jeton& parenthese, Etape retour) {
  // Jusqu'à la fin de l'instruction, la sortie attend : une borne suivie d'un transtypage
  // (« '2004-01-01'::date ») se remplace après le jeton qui la finit.
  Retenir(parenthese.fin);
  ++profondeur_;
  sorte_ = sorte;
  retour_ = retour;
  profondeurBornes_ = profondeur_;
  // IN ((a, b), …) : une valeur par parenthèse quand la clé a plusieurs colonnes.
  profondeurElement_ = sorte == Attente::dans && cles_.size() > 1 ? profondeur_ + 1 : profondeur_;
  position_ = 0;
  element_ = Element{};
  etape_ = Etape::bornes;
}

// Cuts the bounds into elements at depth profondeurElement_. For IN (('a', 5), ('b', 6)) with two
// keys, each inner parenthesis restarts at position 0, its comma moves to position 1, and the
// comma between the pairs is ignored. Deeper parentheses, as in TO_DAYS('2004-01-01'), stay part
// of the element. The parenthesis that goes below profondeurBornes_ returns to retour_.
void Partitions::AjouterABorne(const Jeton& j, std::string_view texte) {
  if (EstPonctuation(j, '(')) {
    ++profondeur_;
    if (profondeur_ == profondeurElement_ && profondeurElement_ > profondeurBornes_) {
      position_ = 0;
      element_ = Element{};
      return;
    }
  } else if (EstPonctuation(j, ')')) {
    if (profondeur_ == profondeurElement_) FinirElement();
    --profondeur_;
    if (profondeur_ < profondeurBornes_) etape_ = retour_;
    if (profondeur_ < profondeurElement_) return;
  } else if (EstPonctuation(j, ',') && profondeur_ == profondeurElement_) {
    FinirElement();
    // IN ('a', 'b') d'une clé d'une colonne : chaque valeur est à la première place.
    if (sorte_ != Attente::dans || profondeurElement_ > profondeurBornes_) ++position_;
    return;
  } else if (EstPonctuation(j, ',') && profondeur_ < profondeurElement_) {
    return;
  }
  Element& e = element_;
  if (e.nbJetons == 0) {
    e.premier = j;
    e.textePremier.assign(texte);
    e.ligne = j.ligne;
  }
  ++e.nbJetons;
  // The first string is kept with its token for replacement, but all are counted: LireBorne
  // accepts exactly one.
  if (j.type == TypeJeton::chaine && e.nbChaines++ == 0) {
    e.chaine = j;
    e.texteChaine.assign(texte);
  }
}

// Closes one bound. An empty element is ignored, which also makes a second call harmless.
void Partitions::FinirElement() {
  const Element e = std::move(element_);
  element_ = Element{};
  if (e.nbJetons == 0) return;
  Borne borne;
  const bool lue = LireBorne(e, position_, borne);
  // Bounds at later positions are still read, since they may hold dates to shift, but only the
  // first key column defines the partition's limits. If that one cannot be read, the whole
  // partition becomes unknown.
  if (position_ != 0 || partition_.genre == Genre::defaut) return;
  if (!lue) {
    partition_.genre = Genre::inconnue;
    return;
  }
  switch (sorte_) {
    case Attente::de:
      partition_.bas = borne;
      break;
    case Attente::a:
    case Attente::moinsQue:
      partition_.haut = borne;
      break;
    case Attente::dans:
      // NULL : aucune date n'y va.
      if (borne.genre == Borne::Genre::valeur) partition_.valeurs.push_back(borne);
      break;
    default:
      break;
  }
}

int Partitions::ChampDeCle(std::size_t k) const {
  if (tableBornes_ < 0 || k >= cles_.size()) return -1;
  const TableDate& table = catalogue_.tables[static_cast<std::size_t>(tableBornes_)];
  const Cle& cle = cles_[k];
  if (cle.forme != Forme::expression) return table.ChercherChamp(cle.colonne);
  // Une expression : la première colonne date qu'elle cite, choisie de préférence.
  int trouve = -1;
  // The list also holds function names. For YEAR(d), YEAR is tried first, and D answers if no date
  // field bears that name.
  for (const std::string& nom : cle.colonnes) {
    const int c = table.ChercherChamp(nom);
    if (c >= 0 && Choisi(c)) return c;
    if (trouve < 0) trouve = c;
  }
  return trouve;
}

// A non-negative field from ChampDeCle implies a valid tableBornes_, so the indexing below stays
// in range.
bool Partitions::Choisi(int champ) const {
  return ecrire_ && champ >= 0 &&
         catalogue_.tables[static_cast<std::size_t>(tableBornes_)].champs[static_cast<std::size_t>(champ)].champChoisi;
}

// Reads one bound against key k and replaces its text if the field is chosen. `lue` keeps the
// moment as found in the script and `ecrite` the moment as it appears in the output; they differ
// only after a successful replacement. False means the bound cannot be compared.
bool Partitions::LireBorne(const Element& e, std::size_t k, Borne& borne) {
  const int champ = ChampDeCle(k);
  if (champ < 0) return false;  // pas une colonne date : rien à décaler ni à vérifier
  const bool decaler = Choisi(champ);
  // Reports a chosen field whose bound stays unshifted, once per partition thanks to signalee_,
  // and returns false so that callers can return it directly. For a field that is not chosen it
  // reports nothing.
  const auto nonDecalee = [&] {
    if (decaler && !signalee_) SignalerNonDecalee(tableBornes_, champ, e.ligne);
    signalee_ = signalee_ || decaler;
    return false;
  };
  if (e.nbJetons == 1 && e.premier.type == TypeJeton::mot) {
    if (EgalSansCasse(e.textePremier, "MINVALUE")) {
      borne.genre = Borne::Genre::minimum;
      return true;
    }
    if (EgalSansCasse(e.textePremier, "MAXVALUE")) {
      borne.genre = Borne::Genre::maximum;
      return true;
    }
    // NULL borrows the minimum genre. In a list, FinirElement keeps only bounds of genre valeur,
    // so it adds nothing there.
    if (EgalSansCasse(e.textePremier, "NULL")) {
      borne.genre = Borne::Genre::minimum;
      return true;
    }
  }
  const Cle& cle = cles_[k];
  if (cle.forme == Forme::expression) return nonDecalee();
  borne.genre = Borne::Genre::valeur;
  // For example 731946 is 2004-01-01: 731946 - 719528 = 12418 days after 1970-01-01. If the shift
  // leads to 2004-01-11, 12428 + 719528 = 731956 is written.
  if (cle.forme == Forme::jours && e.nbJetons == 1 && QueDesChiffres(e.textePremier)) {
    // TO_DAYS : le nombre de jours depuis l'an 0, décalé comme la date qu'il représente.
    std::int64_t n = 0;
    std::from_chars(e.textePremier.data(), e.textePremier.data() + e.textePremier.size(), n);
    const std::int64_t jours = n - joursAvant1970;
    // The length test also catches numbers too large for from_chars, which would leave n at 0. The
    // range test comes before the cast to Jours.
    if (e.textePremier.size() > 8 || jours < premierJourCalendrier || jours > dernierJourCalendrier)
      return nonDecalee();
    borne.lue = borne.ecrite = MomentDe(static_cast<Jours>(jours), 0);
    if (!decaler || dates_.Decalage() == 0) return true;
    const std::optional<Jours> decalee = DateDecalee(dates_, static_cast<Jours>(jours));
    if (!decalee) return nonDecalee();
    if (!Remplacer(e.premier, std::to_string(*decalee + joursAvant1970))) return nonDecalee();
    borne.ecrite = MomentDe(*decalee, 0);
    return true;
  }
  // Une date entre quotes, au besoin dans son enveloppe (DATE '…', '…'::date, TO_DAYS('…')).
  if (e.nbChaines != 1) return nonDecalee();
  // TO_DAYS ignores the time of day, so it counts only for a key on the column itself.
  const std::int64_t micro = cle.forme == Forme::jours ? 0 : MicrosecondesDuJour(e.texteChaine);
  const LectureDate r = decaler ? convertisseur_.Decaler(e.texteChaine, nouveau_) : convertisseur_.Lire(e.texteChaine);
  if (r.etat != LectureDate::Etat::valide) return nonDecalee();
  borne.lue = borne.ecrite = MomentDe(r.jours, micro);
  if (!r.change) return true;
  // The rewritten text is read back to get the shifted day; the time of day is carried over from
  // the original.
  const Jours decalee = convertisseur_.Lire(nouveau_).jours;
  if (!Remplacer(e.chaine, nouveau_)) {
    nonDecalee();
    return true;  // la borne reste telle quelle
  }
  borne.ecrite = MomentDe(decalee, micro);
  return true;
}

// Without an output there is nothing to rewrite, and the bound still counts as shifted. Otherwise
// the replacement fails once the output has been copied past the start of the token, or after the
// holding was abandoned.
bool Partitions::Remplacer(const Jeton& j, std::string_view texte) {
  if (sortie_ == nullptr) return true;
  if (abandon_ || sortie_->copie() > j.debut) return false;
  sortie_->Remplacer(j.debut, j.fin, texte);
  return true;
}

// The first call fixes where the holding starts. Later calls change nothing until Relacher, so
// several bounds in one statement share one held stretch, measured from debutRetenue_.
void Partitions::Retenir(std::uint64_t depuis) {
  if (sortie_ == nullptr || !ecrire_ || retenu_ || abandon_) return;
  sortie_->Retenir(depuis);
  retenu_ = true;
  debutRetenue_ = depuis;
}

// retenu_ becomes true only in Retenir, after its null test, so sortie_ can be used here without
// another one.
void Partitions::Relacher() {
  if (!retenu_) return;
  retenu_ = false;
  sortie_->Relacher();
}

// ---------------------------------------------------------------------------------------------
// Rangées

void Partitions::VerifierRangee(int table, int champ, std::string_view valeur, Jours lue, long ligne) {
  if (!tables_.Concernee(table)) return;
  // Le décalage même de la conversion : la date écrite est celle-là.
  const Jours ecrite = dates_.Decalage() == 0 ? lue : DateDecalee(dates_, lue).value_or(lue);
  const std::int64_t micro = MicrosecondesDuJour(valeur);
  // Both moments are passed because each bound also has two, one read and one written, and they
  // may differ.
  if (!tables_.Verifier(table, champ, MomentDe(lue, micro), MomentDe(ecrite, micro), ligne, valeur))
    SignalerHors(table, champ, ligne, valeur);
}

void Partitions::Noter(int table, int champ, long ligne, std::string_view texte, Raison raison) {
  const std::size_t avant = rapport_.nonConverties.size();
  rapport_.NoterNonConvertie(
      catalogue_.tables[static_cast<std::size_t>(table)].champs[static_cast<std::size_t>(champ)].entree, ligne, texte,
      raison);
  // An unchanged size means that the report stored no new entry, so there is nothing to put in
  // order.
  if (rapport_.nonConverties.size() == avant) return;
  // Une rangée vérifiée au rattachement de sa table est signalée après des lignes plus loin :
  // la liste garde l'ordre des lignes.
  auto& liste = rapport_.nonConverties;
  const auto place = std::upper_bound(liste.begin(), liste.end() - 1, ligne,
                                      [](long l, const ValeurNonConvertie& x) { return l < x.ligne; });
  std::rotate(place, liste.end() - 1, liste.end());
}

// The bound's own text is not passed in, so the reason in parentheses is noted where a value would
// stand.
void Partitions::SignalerNonDecalee(int table, int champ, long ligne) {
  Noter(table, champ, ligne, std::string("(") + TexteRaison(Raison::partitionNonDecalee) + ")",
        Raison::partitionNonDecalee);
}

void Partitions::SignalerHors(int table, int champ, long ligne, std::string_view texte) {
  Noter(table, champ, ligne, texte, Raison::horsDeSaPartition);
}

}  // namespace morvelle
