#include "moteur/sql/LecteurScript.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "moteur/sql/LexeurNoms.h"
#include "moteur/sql/RapportPasse.h"
#include "moteur/sql/Selection.h"
#include "moteur/texte/TamponSortie.h"
#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

// Au-delà, le texte d'une valeur non convertie est coupé dans le compte rendu.
constexpr std::size_t longueurRapportMax = RapportPasse::longueurGardee;

bool EstPonctuation(const Jeton& j, char c) { return j.type == TypeJeton::ponctuation && j.octet == c; }

bool EstTerminateur(const Jeton& j) { return j.type == TypeJeton::terminateur; }

ReglagesDates Ordonnes(ReglagesDates dates, bool ordreAmj) {
  dates.ordreAmj = ordreAmj;
  return dates;
}

}  // namespace

LecteurScript::LecteurScript(Lexeur& lexeur, TamponSortie* sortie, Catalogue& catalogue,
                             const ParametresLecture& parametres, const ReglagesDates& dates, RapportPasse& rapport)
    : lex_(lexeur),
      sortie_(sortie),
      catalogue_(catalogue),
      param_(parametres),
      dates_(dates),
      convertisseur_(dates),
      convertisseurAmj_(Ordonnes(dates, true)),
      convertisseurJma_(Ordonnes(dates, false)),
      rapport_(rapport),
      partitions_(catalogue, sortie, dates, rapport, parametres.cataloguer, parametres.ecrire) {
  nouveau_.reserve(64);
  lex_.SuivreInstructions(this);
}

LecteurScript::~LecteurScript() { lex_.SuivreInstructions(nullptr); }

bool LecteurScript::Avancer() {
  const bool rapides = param_.cheminsRapides;
  for (;;) {
    // Valeurs qui ne prennent pas part au parcours : leurs octets ordinaires, leurs virgules et
    // les « ),( » entre rangées passent d'un coup ; une date entre quotes sans rien d'autre se lit
    // sur place, et la suite reprend au séparateur qui la suit.
    while (rapides && etat_ == Etat::insertRangee) {
      if (champValeur_ < 0) {
        // Arrêté devant une valeur date qui commence : elle est la valeur en cours ; sinon la
        // valeur en cours reste sans intérêt et le jeton ordinaire prend la suite.
        if (!lex_.SauterValeurs(lienVal_.data(), lienVal_.size(), numValeur_, profondeurValeur_, nbOuvr_, nbFerm_,
                                dernier_))
          break;
        valeurCommencee_ = false;
        champValeur_ = ChampDeValeur(numValeur_);
      } else if (valeurEpinglee_ || !ValeurRapide()) {
        break;
      }
    }
    if (champValeur_ >= 0 && !valeurEpinglee_ && (etat_ == Etat::insertRangee || etat_ == Etat::insertSetValeur))
      EpinglerValeur();
    const Jeton j = lex_.Suivant();
    if (j.type == TypeJeton::attente) {
      BornerRetenues();
      return false;
    }
    if (j.type == TypeJeton::finTexte) NoterFinTexte();
    Traiter(j);
    if (j.type == TypeJeton::finTexte) return true;
  }
}

void LecteurScript::Compter(const Jeton& j) {
  switch (j.type) {
    case TypeJeton::ponctuation:
      if (j.octet == '(') {
        ++nbOuvr_;
        if (valuesVu_) parentheseApresValues_ = true;
      } else if (j.octet == ')') {
        ++nbFerm_;
      }
      dernier_ = j.octet;
      break;
    case TypeJeton::commentaire:
      if (j.octet == '*') dernier_ = '/';
      break;
    case TypeJeton::terminateur:
      dernier_ = ';';
      break;
    case TypeJeton::finLigne:
    case TypeJeton::finTexte:
      break;
    default:
      dernier_ = 'x';
      break;
  }
}

// Fin d'une instruction INSERT : un « ; » hors des parenthèses (tout autre terminateur où qu'il
// soit), ou une fin de ligne hors chaîne après « ; », ou après des parenthèses équilibrées dont
// une est venue après VALUES, sauf si la ligne finit par une virgule (une rangée par ligne).
bool LecteurScript::FinInsert(const Jeton& j) const {
  if (j.type == TypeJeton::finTexte) return true;
  if (EstTerminateur(j)) return nbOuvr_ <= nbFerm_ || !lex_.terminateurOrdinaire();
  if (j.type != TypeJeton::finLigne) return false;
  if (dernier_ == ';') return true;
  return nbOuvr_ == nbFerm_ && parentheseApresValues_ && dernier_ != ',';
}

// Fin d'une définition : un terminateur, ou une fin de ligne où les parenthèses s'équilibrent.
bool LecteurScript::FinCreate(const Jeton& j) const {
  if (j.type == TypeJeton::finTexte) return true;
  if (EstTerminateur(j)) return true;
  if (j.type != TypeJeton::finLigne) return false;
  return (nbOuvr_ > 0 && nbOuvr_ == nbFerm_) || dernier_ == ';';
}

void LecteurScript::Terminer() {
  if (champValeur_ >= 0) FinirValeur(false);
  if (!rangeeLue_ && !sansRangees_ && TablePrendPart()) SignalerNonLue();
  if (enteteSimple_) {
    // Une tête sans VALUES (INSERT … SELECT) ne se retient pas.
    enteteSimple_ = false;
    lex_.Liberer();
  }
  etat_ = Etat::entre;
}

void LecteurScript::NoterFinTexte() {
  long ligne = lex_.ligneJetonOuvert();
  if (ligne == 0 && InstructionOuverte()) ligne = ligneInstruction_;
  if (ligne == 0) return;
  // Un script tronqué (un tube fermé trop tôt) : ce qui manque n'a pas été converti.
  rapport_.datesValides = false;
  rapport_.finDansInstruction = ligne;
}

bool LecteurScript::InstructionOuverte() const {
  switch (etat_) {
    case Etat::insertListe:
    case Etat::insertAvantRangee:
    case Etat::insertRangee:
    case Etat::insertEntreRangees:
    case Etat::copieListe:
    case Etat::copieAvantDonnees:
    case Etat::copieDonnees:
      return true;
    case Etat::insertTete:
    case Etat::insertApresRangee:
    case Etat::insertReste:
    case Etat::createItems:
      return nbOuvr_ > nbFerm_;
    case Etat::copieTete:
      return etapeCopie_ == 3;
    default:
      return false;
  }
}

void LecteurScript::TraiterCommande() {
  // GO, « / », DELIMITER, SET TERM : l'instruction en cours est finie, et le terminateur a pu
  // changer (une tête d'INSERT retenue ne se reconnaît plus à ses octets).
  if (EnInsert()) Terminer();
  etat_ = Etat::entre;
  OublierEntetes();
}

void LecteurScript::Traiter(const Jeton& j) {
  if (j.type == TypeJeton::commande) return TraiterCommande();
  switch (etat_) {
    case Etat::entre:
      // Une définition qui se poursuit (PARTITION BY … à la ligne, commentaire exécutable) ; un
      // CREATE ou un ALTER en commence une dans Commencer.
      if (partitions_.enInstruction()) [[unlikely]]
        SuivrePartitions(j, j.type != TypeJeton::commentaire);
      if (j.type == TypeJeton::finLigne || j.type == TypeJeton::commentaire || j.type == TypeJeton::finTexte ||
          EstTerminateur(j))
        return;
      Commencer(j);
      return;
    case Etat::autre:
      if (partitions_.enInstruction()) [[unlikely]]
        SuivrePartitions(j, false);
      // Avec un autre terminateur que « ; », seul lui finit l'instruction, comme pour le client.
      if ((j.type == TypeJeton::finLigne && lex_.terminateurOrdinaire()) || EstTerminateur(j)) etat_ = Etat::entre;
      return;
    case Etat::reglage:
      TraiterReglage(j);
      return;
    case Etat::createTete:
    case Etat::createNom:
    case Etat::createItems:
    case Etat::code:
      TraiterCreate(j);
      return;
    case Etat::copieTete:
    case Etat::copieListe:
    case Etat::copieAvantDonnees:
    case Etat::copieDonnees:
      TraiterCopie(j);
      return;
    default:
      TraiterInsert(j);
      return;
  }
}

void LecteurScript::Commencer(const Jeton& j) {
  nbOuvr_ = nbFerm_ = 0;
  valuesVu_ = parentheseApresValues_ = false;
  etat_ = Etat::autre;
  ligneInstruction_ = j.ligne;
  dernier_ = 'x';
  if (j.type != TypeJeton::mot) {
    Compter(j);
    return;
  }
  const std::string_view mot = Mot(j);
  if (mot.empty()) return;
  const char c = Majuscule(mot[0]);
  if (c == 'I' && CommencePar(mot, "INSERT")) {
    etat_ = Etat::insertTete;
  } else if (c == 'R' && EgalSansCasse(mot, "REPLACE")) {
    etat_ = Etat::insertTete;
  } else if ((c == 'C' && CommencePar(mot, "CREATE")) || (c == 'R' && EgalSansCasse(mot, "RECREATE")) ||
             (c == 'A' && EgalSansCasse(mot, "ALTER"))) {
    // ALTER n'est suivi que d'une routine (ALTER PROCEDURE) : ALTER TABLE ne définit rien.
    etat_ = Etat::createTete;
    if (!partitions_.enInstruction()) SuivrePartitions(j, true);  // CREATE TABLE, ALTER TABLE : des bornes
    alter_ = c == 'A';
    routinePossible_ = true;
    apresType_ = false;
    etapeDefiner_ = 0;
    return;
  } else if (c == 'C' && EgalSansCasse(mot, "COPY")) {
    etat_ = Etat::copieTete;
    etapeCopie_ = 0;
    OublierTable();
    return;
  } else if (c == 'S' && EgalSansCasse(mot, "SET")) {
    etat_ = Etat::reglage;
    cleReglageVue_ = false;
    return;
  } else if (c == 'P' && EgalSansCasse(mot, "PRAGMA")) {
    // sqlite3 : une barre oblique inverse est un caractère ordinaire.
    lex_.FixerAntislash(false);
    return;
  } else {
    return;
  }
  // INSERT ou REPLACE
  insertTrouve_ = true;
  ligneInstruction_ = j.ligne;
  rangeeLue_ = sansRangees_ = false;
  tete_ = Tete::avantNom;
  motsASauter_ = 0;
  groupeASauter_ = apresWith_ = false;
  if (param_.cheminsRapides && EssayerEnteteConnue(j)) return;
  enteteSimple_ = true;
  debutEntete_ = j.debut;
  octetsEntete_ = 0;
  lex_.Epingler(j.debut);
  profondeur_ = 0;
  OublierTable();
}

void LecteurScript::OublierTable() {
  groupe_.clear();
  table_ = -1;
  liste_ = listeVue_ = false;
  lienVal_.assign(1, -1);
}

namespace {

// Au-delà, un nom n'en est pas un : l'instruction qui le porte n'est pas lue.
constexpr std::size_t longueurNomMax = std::size_t{1} << 16;
// Au-delà, une tête d'INSERT n'est plus retenue pour être reconnue, et une tête dont les jetons
// passent cette taille (une liste de colonnes sans fin) n'est pas lue.
constexpr std::size_t longueurEnteteMax = std::size_t{1} << 20;
constexpr std::size_t nbEntetesMax = 256;
constexpr std::size_t octetsEntetesMax = std::size_t{8} << 20;
// Fins de ligne et CR qui peuvent attendre la fin d'une valeur date (des suites consécutives
// n'en font qu'un) ; au-delà la valeur n'en est pas une.
constexpr std::size_t nbEnAttenteMax = std::size_t{1} << 16;

}  // namespace

void LecteurScript::BornerRetenues() {
  if (enteteSimple_ && lex_.position() - debutEntete_ > longueurEnteteMax) {
    enteteSimple_ = false;
    lex_.Liberer();
  }
  if (valeurEpinglee_ && sortie_ != nullptr && sortie_->nbEnAttente() > nbEnAttenteMax) AbandonnerValeur();
}

void LecteurScript::VerifierEntete(const Jeton& j) {
  if (etat_ != Etat::insertTete && etat_ != Etat::insertListe) return;
  if (j.type != TypeJeton::mot && j.type != TypeJeton::cite && j.type != TypeJeton::crochet &&
      j.type != TypeJeton::ponctuation)
    return;
  octetsEntete_ += j.fin - j.debut;
  if (octetsEntete_ <= longueurEnteteMax && j.fin - j.debut <= longueurNomMax && groupe_.size() <= longueurNomMax &&
      element_.size() <= longueurNomMax)
    return;
  rapport_.NoterInstructionNonLue("Table?", ligneInstruction_, "en-tête trop long");
  if (enteteSimple_) {
    enteteSimple_ = false;
    lex_.Liberer();
  }
  OublierTable();
  element_.clear();
  element_.shrink_to_fit();
  etat_ = Etat::insertReste;
}

void LecteurScript::AvancerEpingle() {
  if (!valeurEpinglee_ || valeurCommencee_) return;
  lex_.Epingler();
  if (sortie_ != nullptr) sortie_->RetenirDepuis(lex_.position());
}

bool LecteurScript::EssayerEnteteConnue(const Jeton& j) {
  // Les dernières têtes reconnues sont essayées les premières : un export répète la même
  // longtemps, ou en alterne quelques-unes ; les autres se trouvent par l'empreinte de leur forme.
  std::size_t k = entetes_.size();
  for (const std::size_t r : recentes_)
    if (lex_.PasserEntete(j.debut, entetes_[r].tete)) {
      k = r;
      break;
    }
  if (k == entetes_.size()) {
    if (entetes_.empty()) return false;
    const int trouvee = lex_.ChercherEntete(
        j.debut, longueurEnteteMax,
        [this](std::uint64_t empreinte) {
          const auto it = indexEntetes_.find(empreinte);
          return it == indexEntetes_.end() ? -1 : static_cast<int>(it->second);
        },
        [this](int n) -> const FormeEntete& { return entetes_[static_cast<std::size_t>(n)].tete; });
    if (trouvee < 0) return false;
    k = static_cast<std::size_t>(trouvee);
  }
  if (recentes_.empty() || recentes_.front() != k) Recente(k);
  const EnteteConnue& e = entetes_[k];
  entetes_[k].vue = ++horloge_;
  table_ = e.table;
  liste_ = listeVue_ = e.liste;
  lienVal_ = e.lienVal;
  nbOuvr_ = e.nbOuvr;
  nbFerm_ = e.nbFerm;
  valuesVu_ = parentheseApresValues_ = true;
  dernier_ = '(';
  enteteSimple_ = false;
  CommencerRangee();
  return true;
}

void LecteurScript::RetenirEntete(const Jeton& parenthese) {
  if (!enteteSimple_) return;
  enteteSimple_ = false;
  lex_.Liberer();
  // La tête se passe d'un coup seulement si la relire n'aurait d'autre effet que ses fins de
  // ligne et ses CR : ni chaîne, ni commentaire, ni saut de ligne dans un nom cité. Sa forme
  // (les mêmes jetons mis en page autrement : les exports coupent les lignes où ils veulent) la
  // reconnaît aussi.
  if (!param_.cheminsRapides || parenthese.fin - debutEntete_ > longueurEnteteMax) return;
  EnteteConnue e;
  if (!lex_.DecrireEntete(debutEntete_, parenthese.fin, e.tete)) return;
  e.table = table_;
  e.liste = liste_;
  e.lienVal = lienVal_;
  e.nbOuvr = nbOuvr_;
  e.nbFerm = nbFerm_;
  e.vue = ++horloge_;
  // Une forme déjà connue (une empreinte commune à deux formes) : la nouvelle prend sa place.
  if (const auto it = indexEntetes_.find(e.tete.empreinte); it != indexEntetes_.end()) OublierEntete(it->second);
  // Les moins récemment vues font la place.
  while (!entetes_.empty() && (entetes_.size() >= nbEntetesMax || octetsEntetes_ + e.Octets() > octetsEntetesMax)) {
    std::size_t ancienne = 0;
    for (std::size_t n = 1; n < entetes_.size(); ++n)
      if (entetes_[n].vue < entetes_[ancienne].vue) ancienne = n;
    OublierEntete(ancienne);
  }
  octetsEntetes_ += e.Octets();
  indexEntetes_[e.tete.empreinte] = entetes_.size();
  entetes_.push_back(std::move(e));
  Recente(entetes_.size() - 1);
}

void LecteurScript::Recente(std::size_t k) {
  constexpr std::size_t nbRecentes = 8;
  const auto it = std::find(recentes_.begin(), recentes_.end(), k);
  if (it == recentes_.begin() && it != recentes_.end()) return;
  if (it != recentes_.end())
    recentes_.erase(it);
  else if (recentes_.size() >= nbRecentes)
    recentes_.pop_back();
  recentes_.insert(recentes_.begin(), k);
}

void LecteurScript::OublierEntete(std::size_t k) {
  // La dernière prend sa place dans la liste.
  octetsEntetes_ -= entetes_[k].Octets();
  indexEntetes_.erase(entetes_[k].tete.empreinte);
  const std::size_t derniere = entetes_.size() - 1;
  recentes_.erase(std::remove(recentes_.begin(), recentes_.end(), k), recentes_.end());
  if (k != derniere) {
    entetes_[k] = std::move(entetes_[derniere]);
    indexEntetes_[entetes_[k].tete.empreinte] = k;
    std::replace(recentes_.begin(), recentes_.end(), derniere, k);
  }
  entetes_.pop_back();
}

void LecteurScript::OublierEntetes() {
  entetes_.clear();
  indexEntetes_.clear();
  octetsEntetes_ = 0;
  recentes_.clear();
}

std::string_view LecteurScript::Mot(const Jeton& j) { return lex_.TexteLu(j, motSansCR_); }

void LecteurScript::Grouper(const Jeton& j, std::string& groupe) {
  const std::string_view texte = Mot(j);
  // Un groupe plus long qu'un nom n'en est pas un : il n'en garde que de quoi le savoir.
  if (j.colle && j.debut == finGroupe_ && !groupe.empty())
    groupe.append(texte.substr(0, longueurNomMax + 1 - std::min(groupe.size(), longueurNomMax + 1)));
  else
    groupe.assign(texte);
  finGroupe_ = j.fin;
}

void LecteurScript::ChercherTable(const std::string& nom) {
  table_ = -1;
  if (nom.empty()) return;
  const std::string cle = CleNom(nom);
  const TableDate* t = catalogue_.ChercherTable(cle, CleCourte(nom));
  if (t != nullptr) {
    table_ = static_cast<int>(t - catalogue_.tables.data());
    return;
  }
  if (param_.cataloguer && std::find(tablesInconnues_.begin(), tablesInconnues_.end(), nom) == tablesInconnues_.end())
    tablesInconnues_.push_back(nom);
}

bool LecteurScript::LireListeColonnes(const Jeton& j) {
  if (profondeur_ == 1 && (EstPonctuation(j, ',') || EstPonctuation(j, ')'))) {
    AjouterColonne(element_);
    element_.clear();
    if (!EstPonctuation(j, ')')) return false;
    profondeur_ = 0;
    return true;
  }
  if (EstPonctuation(j, '(')) ++profondeur_;
  if (EstPonctuation(j, ')')) --profondeur_;
  AjouterAElement(j);
  return false;
}

void LecteurScript::AjouterAElement(const Jeton& j) {
  // Les éléments gardent les blancs qui séparent leurs jetons : « "date cde" » et « date cde ».
  if (!element_.empty() && !j.colle) element_.push_back(' ');
  element_.append(Mot(j));
}

bool LecteurScript::PrendPart(const TableDate& table, int c) const {
  // En mise à jour, seuls les champs choisis ; au relevé, tous.
  return c >= 0 && (!param_.ecrire || table.champs[static_cast<std::size_t>(c)].champChoisi);
}

int LecteurScript::ChampPrenantPart(const std::string& element) const {
  if (table_ < 0) return -1;
  const TableDate& table = catalogue_.tables[static_cast<std::size_t>(table_)];
  const int c = table.ChercherChamp(CleNom(element));
  return PrendPart(table, c) ? c : -1;
}

void LecteurScript::AjouterColonne(const std::string& element) { lienVal_.push_back(ChampPrenantPart(element)); }

// ---------------------------------------------------------------------------------------------
// SET standard_conforming_strings = on|off

void LecteurScript::TraiterReglage(const Jeton& j) {
  if (j.type == TypeJeton::finLigne || j.type == TypeJeton::finTexte || EstTerminateur(j)) {
    etat_ = Etat::entre;
    return;
  }
  if (j.type != TypeJeton::mot && j.type != TypeJeton::chaine) return;
  std::string_view mot = Mot(j);
  if (j.type == TypeJeton::chaine && mot.size() >= 2) mot = mot.substr(1, mot.size() - 2);
  if (!cleReglageVue_) {
    cleReglageVue_ = EgalSansCasse(mot, "STANDARD_CONFORMING_STRINGS");
    return;
  }
  // PostgreSQL : avec les chaînes conformes, 'C:\' est une chaîne complète.
  if (EgalSansCasse(mot, "ON"))
    lex_.FixerAntislash(false);
  else if (EgalSansCasse(mot, "OFF"))
    lex_.FixerAntislash(true);
}

// ---------------------------------------------------------------------------------------------
// CREATE … TABLE nom (élément, …)

void LecteurScript::TraiterCreate(const Jeton& j) {
  if (etat_ == Etat::code) return TraiterCode(j);  // le code d'une routine n'a pas de bornes
  SuivrePartitions(j, false);
  Compter(j);
  const bool fin = FinCreate(j);
  if (j.type == TypeJeton::finLigne) dernier_ = 0;
  switch (etat_) {
    case Etat::createTete:
      // TABLE ou le genre d'une routine doit venir sur la ligne de CREATE (CREATE TEMPORARY TABLE,
      // CREATE OR REPLACE TABLE, CREATE DEFINER=`u`@`h` PROCEDURE).
      if (j.type == TypeJeton::finLigne) {
        etat_ = lex_.terminateurOrdinaire() ? Etat::entre : Etat::autre;
        return;
      }
      if (!fin && LireTeteRoutine(j)) return;
      if (!alter_ && j.type == TypeJeton::mot && EgalSansCasse(Mot(j), "TABLE")) {
        etat_ = Etat::createNom;
        motsIfNotExists_ = 0;
        groupe_.clear();
        nomTable_.clear();
      }
      break;
    case Etat::createNom:
      if (j.type == TypeJeton::commentaire || j.type == TypeJeton::finLigne) break;
      if (groupe_.empty()) {
        // IF NOT EXISTS précède le nom.
        static constexpr std::string_view motsIf[] = {"IF", "NOT", "EXISTS"};
        if (motsIfNotExists_ < 3 && j.type == TypeJeton::mot && EgalSansCasse(Mot(j), motsIf[motsIfNotExists_])) {
          ++motsIfNotExists_;
          break;
        }
        if (EstPonctuation(j, '(') || fin) {
          nomTable_.clear();
        } else {
          Grouper(j, groupe_);
          break;
        }
      } else if (j.colle && j.debut == finGroupe_ && !EstPonctuation(j, '(') && !fin) {
        Grouper(j, groupe_);
        break;
      }
      nomTable_ = groupe_;
      etat_ = Etat::createItems;
      item_ = Item::avant;
      tableEnregistree_ = false;
      rang_ = 0;
      [[fallthrough]];
    case Etat::createItems:
      if (!param_.cataloguer || nomTable_.size() > longueurNomMax) break;
      if (j.type == TypeJeton::commentaire || j.type == TypeJeton::finLigne || j.type == TypeJeton::finTexte) break;
      if (item_ == Item::nom) {
        if (j.colle && j.debut == finGroupe_) {
          Grouper(j, element_);
          break;
        }
        // Le jeton qui suit le nom, après un blanc, est le type, cité ou non.
        ++rang_;
        // Un élément plus long qu'un nom n'est pas une colonne.
        if (!element_.empty() && element_.size() <= longueurNomMax &&
            (j.type == TypeJeton::mot || j.type == TypeJeton::cite || j.type == TypeJeton::crochet) &&
            lex_.Lisible(j)) {
          const std::string_view type = Mot(j);
          if (TypeDate(type, param_.horodatages))
            EnregistrerColonne(rang_, element_);
          else if (TypeDate(type, true))
            catalogue_.NoterHorodatageNonCompte();  // un TIMESTAMP, laissé de côté par les réglages
        }
        item_ = Item::marche;
        itemOuvr_ = itemFerm_ = 0;
      }
      if (item_ == Item::avant) {
        if (EstPonctuation(j, '(')) break;
        element_.clear();
        Grouper(j, element_);
        item_ = Item::nom;
        break;
      }
      // L'élément va jusqu'à la virgule de même niveau, comptée depuis son type : la parenthèse
      // fermante de la liste laisse le compte en déficit et mène au bout de l'instruction.
      if (EstPonctuation(j, '('))
        ++itemOuvr_;
      else if (EstPonctuation(j, ')'))
        ++itemFerm_;
      else if (EstPonctuation(j, ',') && itemOuvr_ == itemFerm_)
        item_ = Item::avant;
      break;
    default:
      break;
  }
  if (fin) etat_ = Etat::entre;
}

bool LecteurScript::LireTeteRoutine(const Jeton& j) {
  if (!routinePossible_ || j.type == TypeJeton::commentaire) return false;
  // DEFINER = utilisateur (mysqldump) : l'utilisateur est un groupe de jetons collés
  // (`u`@`h`, 'u'@'h', CURRENT_USER()).
  switch (etapeDefiner_) {
    case 1:
      etapeDefiner_ = EstPonctuation(j, '=') ? 2 : 0;
      routinePossible_ = etapeDefiner_ == 2;
      return false;
    case 2:
      etapeDefiner_ = 3;
      finGroupe_ = j.fin;
      return false;
    case 3:
      if (j.colle && j.debut == finGroupe_) {
        finGroupe_ = j.fin;
        return false;
      }
      etapeDefiner_ = 0;
      break;
    default:
      break;
  }
  if (j.type != TypeJeton::mot || !lex_.Lisible(j)) {
    routinePossible_ = false;
    return false;
  }
  const std::string_view mot = Mot(j);
  const auto est = [&](std::initializer_list<std::string_view> mots) {
    return std::any_of(mots.begin(), mots.end(), [&](std::string_view m) { return EgalSansCasse(mot, m); });
  };
  SuiviRoutine::Genre genre = SuiviRoutine::Genre::sousProgramme;
  if (apresType_) {
    apresType_ = false;
    routinePossible_ = EgalSansCasse(mot, "BODY");
    if (!routinePossible_) return false;
  } else if (EgalSansCasse(mot, "TYPE")) {
    apresType_ = true;  // TYPE BODY ; CREATE TYPE seul ne définit que des données
    return false;
  } else if (est({"TRIGGER"})) {
    genre = SuiviRoutine::Genre::declencheur;
  } else if (est({"EVENT", "RULE"})) {
    genre = SuiviRoutine::Genre::sansDeclarations;
  } else if (!est({"FUNCTION", "PROCEDURE", "PROC", "PACKAGE"})) {
    // Les mots qui peuvent précéder le genre ; tout autre dit que ce n'est pas une routine.
    if (EgalSansCasse(mot, "DEFINER"))
      etapeDefiner_ = 1;
    else if (!est({"OR", "REPLACE", "ALTER", "EDITIONABLE", "NONEDITIONABLE", "EDITIONING", "CONSTRAINT", "AGGREGATE"}))
      routinePossible_ = false;
    return false;
  }
  routine_.Commencer(genre);
  etat_ = Etat::code;
  return true;
}

void LecteurScript::TraiterCode(const Jeton& j) {
  const std::string_view mot = j.type == TypeJeton::mot && lex_.Lisible(j) ? Mot(j) : std::string_view{};
  if (routine_.Lire(j, mot, lex_.terminateurOrdinaire())) etat_ = Etat::entre;
}

void LecteurScript::EnregistrerColonne(int rang, std::string_view nom) {
  if (!tableEnregistree_) {
    catalogue_.EnregistrerTable(nomTable_);
    tableEnregistree_ = true;
  }
  catalogue_.EnregistrerChamp(rang, nom);
  OublierEntetes();  // une tête lue avant cette table ne la connaissait pas
  ChampDate& champ = catalogue_.tables.back().champs.back();
  if (param_.selection != nullptr)
    champ.champChoisi = param_.selection->Contient(champ.entree, Catalogue::Entree(catalogue_.tables.back(), champ));
}

// ---------------------------------------------------------------------------------------------
// Partitions : leurs bornes sont dans les définitions et dans ce qui les suit

void LecteurScript::SuivrePartitions(const Jeton& j, bool debut) {
  if (j.type == TypeJeton::finLigne) return;
  // Un commentaire exécutable peut dépasser la longueur d'un jeton lisible : la sortie retenue
  // depuis la définition le garde en mémoire entier.
  const std::string_view texte = j.type != TypeJeton::commentaire ? Mot(j)
                                 : lex_.EnMemoire(j.debut)        ? lex_.Texte(j)
                                                                  : std::string_view{};
  if (partitions_.Lire(j, texte, debut)) CataloguerPartition(partitions_.mereACataloguer());
}

void LecteurScript::VerifierPartition(int c, std::string_view valeur, Jours lue, long ligne) {
  partitions_.VerifierRangee(table_, c, valeur, lue, ligne);
}

void LecteurScript::CataloguerPartition(int mere) {
  // CREATE TABLE … PARTITION OF mère : la partition a les colonnes de sa mère, au même rang.
  if (!param_.cataloguer || tableEnregistree_) return;
  std::vector<std::pair<int, std::string>> colonnes;
  for (const ChampDate& champ : catalogue_.tables[static_cast<std::size_t>(mere)].champs)
    colonnes.emplace_back(champ.rangChamp, champ.nomChamp);
  for (const auto& [rang, nom] : colonnes) EnregistrerColonne(rang, nom);
}

// ---------------------------------------------------------------------------------------------
// INSERT / REPLACE … [ (colonnes) ] VALUES (…), (…)

void LecteurScript::PreparerLiens() {
  if (!(param_.relever || param_.ecrire) || table_ < 0) {
    lienVal_.assign(1, -1);
    return;
  }
  if (liste_) return;
  // Sans liste de colonnes, les valeurs suivent l'ordre de la définition.
  const TableDate& table = catalogue_.tables[static_cast<std::size_t>(table_)];
  lienVal_.assign(table.indiceParRang.size(), -1);
  for (std::size_t n = 1; n < table.indiceParRang.size(); ++n) {
    if (PrendPart(table, table.indiceParRang[n])) lienVal_[n] = table.indiceParRang[n];
  }
}

void LecteurScript::CommencerRangee() {
  etat_ = Etat::insertRangee;
  rangeeLue_ = true;
  numValeur_ = 0;
  CommencerValeur();
}

void LecteurScript::CommencerValeur() {
  ++numValeur_;
  valeurCommencee_ = false;
  profondeurValeur_ = 0;
  champValeur_ = ChampDeValeur(numValeur_);
}

void LecteurScript::EpinglerValeur() {
  // La valeur peut être remplacée : ses octets restent en mémoire, et les fins de ligne qui la
  // suivent attendent qu'elle soit écrite.
  valeurEpinglee_ = true;
  lex_.Epingler();
  if (sortie_ != nullptr) sortie_->Retenir(lex_.position());
}

// Sur le chemin de chaque date : développée dans la boucle d'Avancer.
[[gnu::always_inline]] inline bool LecteurScript::ValeurRapide() {
  // Le cas de tous les exports : une chaîne sans saut de ligne, tout entière dans la fenêtre,
  // suivie de sa virgule ou de sa parenthèse.
  std::uint64_t debut = 0, fin = 0;
  if (!lex_.ChaineSurPlace(debut, fin)) return false;
  const int c = champValeur_;
  champValeur_ = -1;
  if (!DateSimple(c, debut, fin)) Convertir(c, debut, fin, lex_.numLigne(), false);
  dernier_ = 'x';
  return true;
}

// La chaîne [debut, fin) lue d'un coup quand elle a la forme simple, ses chiffres décalés écrits
// à leur place dans la fenêtre ; faux sinon, sans rien avoir touché.
[[gnu::always_inline]] inline bool LecteurScript::DateSimple(int c, std::uint64_t debut, std::uint64_t fin) {
  const auto n = static_cast<std::size_t>(fin - debut - 2);
  LectureDate r;
  if (!param_.ecrire) {
    if (!convertisseur_.LireSimple(lex_.Texte(debut + 1, fin - 1).data(), n, r)) return false;
  } else if (sortie_ == nullptr || sortie_->copie() > debut || partitions_.actives() ||  // voir ConvertirPar
             !convertisseur_.DecalerSurPlace(lex_.OctetsAReecrire(debut + 1), n, r)) {
    return false;
  }
  const std::string_view valeur = lex_.Texte(debut, fin);
  Noter(convertisseur_, c, r, valeur, valeur, lex_.numLigne());
  return true;
}

void LecteurScript::FinirValeur(bool finTexte) {
  const int c = champValeur_;
  champValeur_ = -1;
  if (c < 0) return;
  if (valeurCommencee_) {
    if (enveloppe_.Reconnue())
      ConvertirEnveloppe(c);
    else
      Convertir(c, debutValeur_, finValeur_, ligneValeur_, valeurSaut_);
  } else if (!finTexte) {
    // Une valeur vide n'est pas une date ; le texte fini après une virgule n'est pas une valeur.
    Convertir(c, lex_.position(), lex_.position(), lex_.numLigne(), false);
  }
  if (valeurEpinglee_) {
    valeurEpinglee_ = false;
    if (sortie_ != nullptr) sortie_->Relacher();
    lex_.Liberer();
  }
}

void LecteurScript::AbandonnerValeur() {
  const int c = champValeur_;
  if (c < 0) return;
  champValeur_ = -1;
  const std::uint64_t debut = valeurCommencee_ ? debutValeur_ : lex_.retenue();
  const std::uint64_t fin = std::min(lex_.retenue() + longueurRapportMax + 1, lex_.position());
  Signaler(c, lex_.Texte(debut, std::max(debut, fin)), valeurCommencee_ ? ligneValeur_ : lex_.ligneEnCours(),
           Raison::pasUneDate);
  valeurEpinglee_ = false;
  if (sortie_ != nullptr) sortie_->Relacher();
  lex_.Liberer();
}

// Développée dans chaque appelant : Convertir est sur le chemin de chaque date.
template <typename Lecteur>
[[gnu::always_inline]] inline void LecteurScript::ConvertirPar(const Lecteur& lecteur, int c, std::uint64_t debut,
                                                               std::uint64_t fin, std::string_view texte,
                                                               std::string_view valeur, long ligne) {
  LectureDate r;
  if (param_.ecrire) {
    r = lecteur.Decaler(texte, nouveau_);
    if (r.change && sortie_ != nullptr) {
      // À longueur égale, les octets encore à sortir sont réécrits sur place : la sortie les
      // copie avec ceux qui les entourent. Pas avec des partitions : la valeur lue peut encore
      // être signalée hors de sa partition, telle que le script l'écrit.
      if (nouveau_.size() == fin - debut && sortie_->copie() <= debut && !partitions_.actives())
        std::memcpy(lex_.OctetsAReecrire(debut), nouveau_.data(), nouveau_.size());
      else
        sortie_->Remplacer(debut, fin, nouveau_);
    }
  } else {
    r = lecteur.Lire(texte);
  }
  Noter(lecteur, c, r, nouveau_, valeur, ligne);
}

// Ce que la lecture `r` apprend : intervalles, comptes, raison d'une valeur non convertie.
// `ecrit` : le texte écrit quand la date a changé.
template <typename Lecteur>
[[gnu::always_inline]] inline void LecteurScript::Noter(const Lecteur& lecteur, int c, const LectureDate& r,
                                                        std::string_view ecrit, std::string_view valeur, long ligne) {
  ChampDate& champ = catalogue_.tables[static_cast<std::size_t>(table_)].champs[static_cast<std::size_t>(c)];
  if (!r.plausible) rapport_.formatPlausible = false;
  if (r.etat == LectureDate::Etat::valide) {
    if (param_.relever) champ.Relever(r.jours);
    if (param_.ecrire) {
      rapport_.dateValideVue = true;
      // Une table partitionnée : la rangée décalée doit rester dans sa partition.
      if (partitions_.actives()) [[unlikely]]
        VerifierPartition(c, valeur, r.jours, ligne);
    }
    if (r.change) rapport_.NoterDecalee(champ.entree);
    if (param_.releverEcrites) champ.Relever(r.change ? lecteur.Lire(ecrit).jours : r.jours);
  } else if (r.etat == LectureDate::Etat::invalide) {
    Signaler(c, valeur, ligne,
             r.echec == LectureDate::Echec::horsCalendrier ? Raison::horsCalendrier
             : r.echec == LectureDate::Echec::dateInvalide ? Raison::dateInvalide
                                                           : Raison::pasUneDate);
  }
}

void LecteurScript::Convertir(int c, std::uint64_t debut, std::uint64_t fin, long ligne, bool finsDeLigne) {
  const std::string_view texte = lex_.Texte(debut, fin);
  // Un saut de ligne ou un CR dans la valeur (une chaîne ouverte jusqu'à la fin du texte, même à
  // ses bords) : ce n'est pas une date, et la valeur n'est pas réécrite par-dessus une fin de ligne.
  if (finsDeLigne) {
    Signaler(c, texte, ligne, Raison::pasUneDate);
    return;
  }
  ConvertirPar(convertisseur_, c, debut, fin, texte, texte, ligne);
}

void LecteurScript::ConvertirEnveloppe(int c) {
  const std::string_view valeur = lex_.Texte(debutValeur_, finValeur_);
  const Jeton& date = enveloppe_.date();
  if (enveloppe_.avecModele()) {
    // Le modèle et la date se lisent sans leurs quotes.
    const std::string_view modele = lex_.Texte(enveloppe_.modele());
    ConvertirPar(Modele(modele.substr(1, modele.size() - 2)), c, date.debut + 1, date.fin - 1,
                 lex_.Texte(date.debut + 1, date.fin - 1), valeur, ligneValeur_);
    return;
  }
  const EnveloppeDate::Ordre ordre = enveloppe_.ordre();
  const ConvertisseurDate& convertisseur = ordre == EnveloppeDate::Ordre::amj   ? convertisseurAmj_
                                           : ordre == EnveloppeDate::Ordre::jma ? convertisseurJma_
                                                                                : convertisseur_;
  ConvertirPar(convertisseur, c, date.debut, date.fin, lex_.Texte(date), valeur, ligneValeur_);
}

const ModeleDate& LecteurScript::Modele(std::string_view texte) {
  if (!modele_ || texte != texteModele_) {
    texteModele_.assign(texte);
    modele_.emplace(dates_, texte);
  }
  return *modele_;
}

void LecteurScript::Signaler(int c, std::string_view texte, long ligne, Raison raison) {
  const ChampDate& champ = catalogue_.tables[static_cast<std::size_t>(table_)].champs[static_cast<std::size_t>(c)];
  rapport_.NoterNonConvertie(champ.entree, ligne, texte, raison);
}

// INSERT [modificateurs] [INTO] nom [AS alias] [PARTITION (…)] [(colonnes)] [OVERRIDING … VALUE]
// suivi de VALUES ou VALUE (rangées), de SET colonne = valeur, …, ou d'une requête (SELECT,
// DEFAULT VALUES…) qui n'a pas de rangées.
void LecteurScript::LireTeteInsert(const Jeton& j) {
  const auto motParmi = [&](std::initializer_list<std::string_view> mots) {
    if (j.type != TypeJeton::mot || !lex_.Lisible(j)) return false;
    const std::string_view mot = Mot(j);
    return std::any_of(mots.begin(), mots.end(), [&](std::string_view m) { return EgalSansCasse(mot, m); });
  };
  if (tete_ == Tete::avantNom) {
    // Les modificateurs de MariaDB et de SQLite (INSERT OR REPLACE), et INTO, qui peut manquer.
    if (motParmi({"INTO", "IGNORE", "LOW_PRIORITY", "DELAYED", "HIGH_PRIORITY", "OR", "REPLACE", "ABORT", "FAIL",
                  "ROLLBACK"}))
      return;
    tete_ = Tete::apresNom;
    if (!EstPonctuation(j, '(') && !EstTerminateur(j) && j.type != TypeJeton::finTexte) {
      groupe_.clear();
      Grouper(j, groupe_);
      tete_ = Tete::nom;
      return;
    }
  } else if (tete_ == Tete::nom) {
    // Le nom : les jetons collés (« public.t », « [dbo].[T] », « "a"."b" »).
    if (j.colle && j.debut == finGroupe_ &&
        (j.type == TypeJeton::mot || j.type == TypeJeton::cite || j.type == TypeJeton::crochet ||
         (j.type == TypeJeton::ponctuation && j.octet != '(' && j.octet != ')' && j.octet != ','))) {
      Grouper(j, groupe_);
      return;
    }
    ChercherTable(groupe_);
    tete_ = Tete::apresNom;
  }
  if (groupeASauter_) {
    if (EstPonctuation(j, '(')) {
      ++profondeur_;
    } else if (EstPonctuation(j, ')') && --profondeur_ <= 0) {
      profondeur_ = 0;
      groupeASauter_ = false;
    }
    return;
  }
  if (apresWith_) {
    // WITH (TABLOCK) : des indications de SQL Server ; WITH cte AS (…) SELECT : une requête.
    apresWith_ = false;
    if (EstPonctuation(j, '(')) {
      groupeASauter_ = true;
      profondeur_ = 1;
    } else {
      sansRangees_ = true;
      etat_ = Etat::insertReste;
    }
    return;
  }
  if (motsASauter_ > 0 && j.type == TypeJeton::mot) {
    --motsASauter_;
    return;
  }
  if (EstPonctuation(j, '(')) {
    if (profondeur_++ == 0 && !listeVue_) {
      // La première « ( » après le nom ouvre la liste des colonnes.
      liste_ = listeVue_ = true;
      etat_ = Etat::insertListe;
      element_.clear();
      finGroupe_ = j.fin;
    }
    return;
  }
  if (EstPonctuation(j, ')')) {
    if (profondeur_ > 0) --profondeur_;
    return;
  }
  if (profondeur_ > 0) return;
  if (motParmi({"VALUES", "VALUE"})) {
    valuesVu_ = true;
    etat_ = Etat::insertAvantRangee;
  } else if (!listeVue_ && motParmi({"SET"})) {
    // La tête ne se retient pas : ses valeurs se retiendront chacune.
    if (enteteSimple_) {
      enteteSimple_ = false;
      lex_.Liberer();
    }
    valuesVu_ = true;
    etat_ = Etat::insertSetNom;
    element_.clear();
  } else if (!listeVue_ && motParmi({"AS"})) {
    motsASauter_ = 1;  // l'alias de PostgreSQL
  } else if (!listeVue_ && motParmi({"PARTITION"})) {
    groupeASauter_ = true;
    profondeur_ = 0;
  } else if (motParmi({"OVERRIDING"})) {
    motsASauter_ = 2;  // OVERRIDING SYSTEM VALUE, OVERRIDING USER VALUE
  } else if (motParmi({"WITH"})) {
    apresWith_ = true;
  } else if (motParmi({"SELECT", "TABLE", "DEFAULT", "EXEC", "EXECUTE"})) {
    sansRangees_ = true;
    etat_ = Etat::insertReste;
  }
}

bool LecteurScript::TablePrendPart() const {
  if (table_ < 0 || !(param_.relever || param_.ecrire)) return false;
  const TableDate& table = catalogue_.tables[static_cast<std::size_t>(table_)];
  for (std::size_t c = 0; c < table.champs.size(); ++c)
    if (PrendPart(table, static_cast<int>(c))) return true;
  return false;
}

void LecteurScript::SignalerNonLue() {
  rapport_.NoterInstructionNonLue(catalogue_.tables[static_cast<std::size_t>(table_)].nomTable, ligneInstruction_);
}

void LecteurScript::TraiterInsert(const Jeton& j) {
  if (etat_ == Etat::insertSuite) {
    // Des rangées finies à une fin de ligne : une virgule en tête d'une ligne suivante, après
    // blancs et commentaires, les continue ; tout autre jeton commence l'instruction suivante.
    if (j.type == TypeJeton::finLigne || j.type == TypeJeton::commentaire) return;
    if (!EstPonctuation(j, ',')) {
      Terminer();
      Traiter(j);
      return;
    }
    etat_ = etatSuspendu_;
  }
  if (enteteSimple_ &&
      (j.type == TypeJeton::chaine || j.type == TypeJeton::commentaire || j.type == TypeJeton::finTexte ||
       j.fin - debutEntete_ > longueurEnteteMax || (j.type == TypeJeton::cite && (!j.ferme || j.sautOuCR)))) {
    enteteSimple_ = false;
    lex_.Liberer();
  }
  VerifierEntete(j);
  Compter(j);
  const bool fin = FinInsert(j);
  const bool parEquilibre = fin && j.type == TypeJeton::finLigne && dernier_ != ';';
  if (j.type == TypeJeton::finLigne) dernier_ = 0;  // la règle regarde la fin de chaque ligne
  switch (etat_) {
    case Etat::insertTete:
      if (j.type == TypeJeton::commentaire || j.type == TypeJeton::finLigne) break;
      LireTeteInsert(j);
      break;
    case Etat::insertListe:
      if (j.type == TypeJeton::commentaire || j.type == TypeJeton::finLigne) break;
      if (element_.empty() && profondeur_ == 1 && j.type == TypeJeton::mot &&
          (EgalSansCasse(Mot(j), "SELECT") || EgalSansCasse(Mot(j), "WITH"))) {
        // INSERT INTO t (SELECT …) : une requête, pas une liste de colonnes.
        sansRangees_ = true;
        etat_ = Etat::insertReste;
        break;
      }
      if (LireListeColonnes(j)) etat_ = Etat::insertTete;
      break;
    case Etat::insertAvantRangee:
      if (EstPonctuation(j, '(')) {
        PreparerLiens();
        RetenirEntete(j);
        CommencerRangee();
      }
      break;
    case Etat::insertSetNom:
      if (j.type == TypeJeton::commentaire || j.type == TypeJeton::finLigne) break;
      if (!EstPonctuation(j, '=')) {
        AjouterAElement(j);
        break;
      }
      // La valeur de « SET colonne = valeur » va à sa colonne par son nom.
      champValeur_ = param_.relever || param_.ecrire ? ChampPrenantPart(element_) : -1;
      element_.clear();
      rangeeLue_ = parentheseApresValues_ = true;
      valeurCommencee_ = false;
      profondeurValeur_ = 0;
      etat_ = Etat::insertSetValeur;
      break;
    case Etat::insertSetValeur:
      if (profondeurValeur_ == 0 &&
          (EstPonctuation(j, ',') || EstTerminateur(j) || (j.type == TypeJeton::mot && EgalSansCasse(Mot(j), "ON")))) {
        // Après ON (ON DUPLICATE KEY UPDATE …), plus rien n'est une colonne de SET.
        FinirValeur(false);
        etat_ = EstPonctuation(j, ',') ? Etat::insertSetNom : Etat::insertReste;
        break;
      }
      [[fallthrough]];  // une valeur se lit comme celle d'une rangée
    case Etat::insertRangee:
      if (j.type == TypeJeton::finTexte) {
        FinirValeur(true);
        break;
      }
      if (j.type == TypeJeton::finLigne) {
        AvancerEpingle();
        break;
      }
      if (j.type == TypeJeton::ponctuation && profondeurValeur_ == 0 && (j.octet == ',' || j.octet == ')')) {
        FinirValeur(false);
        if (j.octet == ',') {
          if (fin) break;
          CommencerValeur();
        } else {
          etat_ = Etat::insertApresRangee;
        }
        break;
      }
      if (j.type == TypeJeton::ponctuation) {
        if (j.octet == '(') {
          ++profondeurValeur_;
        } else if ((j.octet == ')' || j.octet == ']') && profondeurValeur_ > 0) {
          --profondeurValeur_;
        }
      }
      // Un commentaire n'est jamais une part de la valeur, avant, après ou au milieu.
      if (j.type == TypeJeton::commentaire) {
        AvancerEpingle();
        break;
      }
      if (champValeur_ >= 0) {
        if (!valeurCommencee_) {
          valeurCommencee_ = true;
          debutValeur_ = j.debut;
          ligneValeur_ = j.ligne;
          valeurSaut_ = false;
          enveloppe_.Commencer();
        } else {
          // Une fin de ligne, ou un CR écarté, entre deux jetons de la valeur.
          const std::uint64_t cr = lex_.dernierCREcarte();
          valeurSaut_ |= j.ligne != ligneValeur_ || (cr != Lexeur::aucune && cr >= finValeur_ && cr < j.debut);
        }
        valeurSaut_ |= j.sautOuCR;
        finValeur_ = j.fin;
        if (enveloppe_.enCours()) {
          if (lex_.Lisible(j))
            enveloppe_.Ajouter(j, j.type == TypeJeton::mot ? Mot(j) : lex_.Texte(j));
          else
            enveloppe_.Abandonner();
        }
      }
      break;
    case Etat::insertApresRangee:
      if (j.type == TypeJeton::commentaire || j.type == TypeJeton::finLigne) break;
      etat_ = EstPonctuation(j, ',') ? Etat::insertEntreRangees : Etat::insertReste;
      break;
    case Etat::insertReste:
      // Une instruction non lue : son VALUES dit encore où elle finit.
      if (!valuesVu_ && profondeur_ == 0 && nbOuvr_ == nbFerm_ && j.type == TypeJeton::mot &&
          EgalSansCasse(Mot(j), "VALUES"))
        valuesVu_ = true;
      break;
    case Etat::insertEntreRangees:
      if (j.type == TypeJeton::commentaire || j.type == TypeJeton::finLigne) break;
      if (EstPonctuation(j, '(')) {
        CommencerRangee();
      } else {
        etat_ = Etat::insertReste;
      }
      break;
    default:
      break;
  }
  if (!fin) return;
  if (parEquilibre) {
    etatSuspendu_ = etat_;
    etat_ = Etat::insertSuite;
    return;
  }
  Terminer();
}

// ---------------------------------------------------------------------------------------------
// COPY [schéma.]table [(colonnes)] FROM stdin; puis une rangée par ligne jusqu'à « \. »

void LecteurScript::TraiterCopie(const Jeton& j) {
  if (etat_ == Etat::copieDonnees) {
    switch (j.type) {
      case TypeJeton::champ: {
        ++numValeur_;
        const int c = ChampDeValeur(numValeur_);
        if (c >= 0) {
          // Le champ entier est la valeur ; \N est NULL. Un CR dans le champ (le lexeur l'écarte
          // déjà de la sortie) est un défaut de la ligne : la valeur reste telle quelle. Un champ
          // trop long pour être retenu n'est pas une date.
          if (!lex_.Lisible(j))
            Signaler(c, "\u2026", j.ligne, Raison::pasUneDate);
          else if (j.sautOuCR)
            Signaler(c, lex_.Texte(j), j.ligne, Raison::pasUneDate);
          else if (lex_.Texte(j) != "\\N")
            Convertir(c, j.debut, j.fin, j.ligne, false);
        }
        if (j.octet != '\t') numValeur_ = 1 << 30;  // plus de champ sur cette ligne
        break;
      }
      case TypeJeton::finLigne:
        numValeur_ = 0;
        break;
      case TypeJeton::finCopie:
      case TypeJeton::finTexte:
        etat_ = Etat::autre;  // la fin de la ligne « \. » termine l'instruction
        break;
      default:
        break;
    }
    return;
  }
  if (etat_ == Etat::copieAvantDonnees) {
    if (j.type == TypeJeton::finLigne) {
      lex_.CommencerCopie();
      etat_ = Etat::copieDonnees;
      numValeur_ = 0;
    } else if (j.type == TypeJeton::finTexte) {
      etat_ = Etat::entre;
    }
    return;
  }
  if (j.type == TypeJeton::commentaire) return;
  const bool fin = j.type == TypeJeton::finTexte || j.type == TypeJeton::finLigne || EstTerminateur(j);
  if (fin) {
    if (etapeCopie_ == 0) ChercherTable(groupe_);
    etat_ = Etat::entre;
    if (etapeCopie_ == 3 && j.type != TypeJeton::finTexte) {
      insertTrouve_ = true;
      PreparerLiens();
      if (j.type == TypeJeton::finLigne) {
        lex_.CommencerCopie();
        etat_ = Etat::copieDonnees;
        numValeur_ = 0;
      } else {
        etat_ = Etat::copieAvantDonnees;
      }
    }
    return;
  }
  if (etat_ == Etat::copieListe) {
    if (LireListeColonnes(j)) etat_ = Etat::copieTete;
    return;
  }
  switch (etapeCopie_) {
    case 0:
      if (!EstPonctuation(j, '(') && (groupe_.empty() || (j.colle && j.debut == finGroupe_))) {
        Grouper(j, groupe_);
        return;
      }
      ChercherTable(groupe_);
      etapeCopie_ = 1;
      [[fallthrough]];
    case 1:
      if (EstPonctuation(j, '(') && !liste_) {
        liste_ = true;
        etat_ = Etat::copieListe;
        profondeur_ = 1;
        element_.clear();
      } else if (j.type == TypeJeton::mot && EgalSansCasse(Mot(j), "FROM")) {
        etapeCopie_ = 2;
      }
      return;
    case 2:
      etapeCopie_ = j.type == TypeJeton::mot && EgalSansCasse(Mot(j), "STDIN") ? 3 : 4;
      return;
    default:
      return;
  }
}

}  // namespace morvelle
