/*
 * Accumulates what a pass could not convert and turns it into report lines. The two Noter
 * functions here clear datesValides and count every case, but keep details only up to
 * nbNonConvertiesGardees; Ajouter merges a later report under the same cap. The Lignes functions
 * then format the result, deriving the number of omitted values from the gap between total and
 * kept list.
 */
#include "moteur/sql/RapportPasse.h"

#include "moteur/texte/Messages.h"
#include "moteur/texte/TexteAffichable.h"

namespace morvelle {

const char* TexteRaison(Raison raison) {
  switch (raison) {
    case Raison::pasUneDate:
      return "pas une date";
    case Raison::dateInvalide:
      return "date invalide";
    case Raison::horsCalendrier:
      return "hors du calendrier après décalage";
    case Raison::instructionNonLue:
      return "instruction non lue";
    case Raison::partitionNonDecalee:
      return "partition non décalée";
    case Raison::horsDeSaPartition:
      return "hors de sa partition";
  }
  // Reached only by a value matching no enumerator; the result is a string literal in every case,
  // so nobody frees it.
  return "";
}

void RapportPasse::NoterNonConvertie(std::size_t champ, long ligne, std::string_view texte, Raison raison) {
  datesValides = false;
  ++nbNonConverties;
  if (raison == Raison::horsCalendrier) ++nbHorsCalendrier;
  Compte(champ).nbNonConverties++;
  // The counters above must move before this return: they stay exact once the list is full.
  if (nonConverties.size() >= nbNonConvertiesGardees) return;
  ValeurNonConvertie v{ligne, champ, std::string(texte.substr(0, longueurGardee)), raison, {}, {}};
  // Exactly 1024 bytes are kept whole; at 1025 the last byte goes and the ellipsis is added.
  if (texte.size() > longueurGardee) v.texte += "\u2026";
  nonConverties.push_back(std::move(v));
}

void RapportPasse::NoterInstructionNonLue(std::string_view table, long ligne, std::string_view pourquoi) {
  datesValides = false;
  ++nbNonConverties;
  if (nonConverties.size() >= nbNonConvertiesGardees) return;
  ValeurNonConvertie v;
  v.ligne = ligne;
  // Compte must not be called with aucunChamp: adding 1 wraps to 0, so it would empty parChamp and
  // index outside it.
  v.champ = ValeurNonConvertie::aucunChamp;
  v.texte = std::string("(") + TexteRaison(Raison::instructionNonLue);
  if (!pourquoi.empty()) v.texte.append(" : ").append(pourquoi);
  v.texte += ')';
  v.raison = Raison::instructionNonLue;
  v.table = table;
  nonConverties.push_back(std::move(v));
}

void RapportPasse::Ajouter(const RapportPasse& suite) {
  datesValides = datesValides && suite.datesValides;
  formatPlausible = formatPlausible && suite.formatPlausible;
  dateValideVue = dateValideVue || suite.dateValideVue;
  for (const ValeurNonConvertie& v : suite.nonConverties) {
    // Only details are dropped here. With 15 values held and 12 arriving, 5 are copied, yet the
    // total becomes 27 and the listing announces 7 more.
    if (nonConverties.size() >= nbNonConvertiesGardees) break;
    nonConverties.push_back(v);
  }
  nbNonConverties += suite.nbNonConverties;
  nbHorsCalendrier += suite.nbHorsCalendrier;
  // The first truncated script wins, and its line and file name are copied together so that they
  // describe the same place.
  if (finDansInstruction == 0 && suite.finDansInstruction > 0) {
    finDansInstruction = suite.finDansInstruction;
    fichierFin = suite.fichierFin;
  }
  for (std::size_t k = 0; k < suite.parChamp.size(); ++k) {
    // Grows parChamp when the later report reached fields this one never touched.
    CompteChamp& compte = Compte(k);
    compte.choisi = compte.choisi || suite.parChamp[k].choisi;
    compte.nbDecalees += suite.parChamp[k].nbDecalees;
    compte.nbNonConverties += suite.parChamp[k].nbNonConverties;
  }
}

std::uint64_t RapportPasse::nbDecalees() const {
  std::uint64_t n = 0;
  for (const CompteChamp& c : parChamp) n += c.nbDecalees;
  return n;
}

std::size_t RapportPasse::nbChampsDecales() const {
  std::size_t n = 0;
  for (const CompteChamp& c : parChamp) n += c.nbDecalees > 0;
  return n;
}

RapportPasse::Alerte RapportPasse::alerte() const {
  // Tested first because it outranks a doubtful format when both flags are false.
  if (!datesValides) return Alerte::datesInvalides;
  if (!formatPlausible) return Alerte::formatDouteux;
  return Alerte::aucune;
}

std::vector<std::string> RapportPasse::LignesParChamp(const std::vector<std::string>& champs) const {
  std::vector<std::string> lignes;
  // parChamp grows on demand and may be shorter than champs, hence both bounds.
  for (std::size_t k = 0; k < parChamp.size() && k < champs.size(); ++k)
    if (parChamp[k].choisi)
      lignes.push_back(
          messages::TexteCompteChamp(TexteAffichable(champs[k]), parChamp[k].nbDecalees, parChamp[k].nbNonConverties));
  return lignes;
}

std::vector<std::string> RapportPasse::LignesNonConverties(const std::vector<std::string>& champs) const {
  std::vector<std::string> lignes;
  for (const ValeurNonConvertie& v : nonConverties) {
    std::string ligne =
        (v.fichier.empty() ? "" : TexteAffichable(v.fichier) + ":") + "ligne " + std::to_string(v.ligne) + "\t";
    // Nom et valeur en texte affichable : une ligne par valeur, et rien du script n'y agit sur
    // un terminal.
    ligne += TexteAffichable(v.Nom(champs));
    ligne += '\t';
    ligne += TexteAffichable(v.texte);
    // Here texte holds the date itself, so the reason needs its own column.
    if (v.raison == Raison::horsDeSaPartition) ligne += std::string("\t(") + TexteRaison(v.raison) + ")";
    lignes.push_back(std::move(ligne));
  }
  if (nbNonConverties > nonConverties.size())
    lignes.push_back("\u2026 et " + std::to_string(nbNonConverties - nonConverties.size()) +
                     " autres valeurs non converties");
  // Added outside the cap, so a truncated script is reported even when the list is full.
  if (finDansInstruction > 0)
    lignes.push_back((fichierFin.empty() ? "" : TexteAffichable(fichierFin) + ":") + "ligne " +
                     std::to_string(finDansInstruction) + "\t" + messages::finAuMilieu);
  return lignes;
}

}  // namespace morvelle
