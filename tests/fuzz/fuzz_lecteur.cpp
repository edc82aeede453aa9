// Cible libFuzzer : le lexeur et le lecteur d'instructions sur un script quelconque, en relevé
// (définitions et dates lues ensemble, comme à l'ouverture d'un script qui contient ses INSERT).
// Octets de réglages : drapeaux (ordre, millésime, horodatages), taille de bloc ; puis le script.
#include <cstddef>
#include <cstdint>

#include "AidesFuzz.h"
#include "moteur/dates/Calendrier.h"

using namespace morvelle;
using namespace morvelle::fuzz;

namespace {

constexpr std::size_t entete = 2;

void VerifierIntervalles(const Catalogue& catalogue) {
  for (const TableDate& table : catalogue.tables)
    for (const ChampDate& champ : table.champs) {
      if (champ.releve.vide()) continue;
      const Jours debut = *champ.releve.plusAncienne(), fin = *champ.releve.plusRecente();
      Verifier(debut <= fin, "intervalle relevé à l'envers");
      Verifier(debut >= premierJourCalendrier && fin <= dernierJourCalendrier, "date relevée hors du calendrier");
    }
}

// Plusieurs tables de même dernière partie (« t », « public.t », « autre.t ») : un nom court
// désigne la seule vue jusque-là, puis aucune quand la suivante arrive. Lu en une fois, un INSERT
// voit le catalogue de son moment, relu il voit le catalogue complet ; les deux relevés peuvent
// alors différer (constaté par ce fuzzer, laissé à la lecture des instructions).
bool NomCourtPartage(const Catalogue& catalogue) {
  for (std::size_t a = 0; a < catalogue.tables.size(); ++a)
    for (std::size_t b = a + 1; b < catalogue.tables.size(); ++b)
      if (catalogue.tables[a].cleCourte == catalogue.tables[b].cleCourte &&
          catalogue.tables[a].cle != catalogue.tables[b].cle)
        return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const Entree entree(donnees, taille);
  const std::uint8_t drapeaux = entree.Octet(0);
  const ReglagesDates dates = ReglagesDepuis(drapeaux, 0);
  const std::size_t tailleBloc = TailleBlocDepuis(entree.Octet(1));
  const std::string_view script = entree.Reste(entete);

  ParametresLecture releve;
  releve.cataloguer = true;
  releve.relever = true;
  releve.horodatages = (drapeaux & 64) != 0;
  const Passe p = Relever(script, releve, dates);
  VerifierIntervalles(p.catalogue);
  VerifierRapport(p.rapport, p.catalogue.nbLignesCh(), NbLignesAuPlus(script));

  // Le texte coupé en petits blocs se lit de même.
  const Passe enMorceaux = Relever(script, releve, dates, tailleBloc);
  Verifier(MemesCatalogues(p.catalogue, enMorceaux.catalogue, true), "le relevé dépend de la taille de bloc");
  Verifier(MemesRapports(p.rapport, enMorceaux.rapport), "le compte rendu dépend de la taille de bloc");
  Verifier(p.resultat.insertTrouve == enMorceaux.resultat.insertTrouve, "INSERT vu selon la taille de bloc");

  // Sans les chemins rapides, jeton par jeton : même relevé, même compte rendu.
  ParametresLecture lent = releve;
  lent.cheminsRapides = false;
  const Passe lente = Relever(script, lent, dates, tailleBloc);
  Verifier(MemesCatalogues(p.catalogue, lente.catalogue, true), "le relevé dépend des chemins rapides");
  Verifier(MemesRapports(p.rapport, lente.rapport), "le compte rendu dépend des chemins rapides");

  // Définitions seules, puis relevé sur le catalogue complet : mêmes champs, et mêmes dates tant
  // qu'aucun INSERT n'a précédé la définition de sa table.
  ParametresLecture analyse;
  analyse.cataloguer = true;
  analyse.horodatages = releve.horodatages;
  const Passe definitions = Relever(script, analyse, dates);
  Verifier(MemesCatalogues(p.catalogue, definitions.catalogue, false),
           "les définitions lues dépendent du relevé des dates");
  ParametresLecture seulReleve;
  seulReleve.relever = true;
  const Passe second = Relever(script, seulReleve, dates, 0, definitions.catalogue);
  VerifierIntervalles(second.catalogue);
  if (p.resultat.tablesInconnues.empty() && !NomCourtPartage(p.catalogue)) {
    Verifier(MemesCatalogues(p.catalogue, second.catalogue, true), "relevé en une ou deux lectures différent");
    Verifier(MemesRapports(p.rapport, second.rapport), "compte rendu en une ou deux lectures différent");
  }
  return 0;
}
