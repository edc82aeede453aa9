// Cible libFuzzer : la lecture des définitions de tables seule (le catalogue des colonnes date).
// Octets de réglages : drapeaux (horodatages), taille de bloc ; puis le script.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "AidesFuzz.h"
#include "moteur/sql/LexeurNoms.h"
#include "moteur/texte/Texte.h"

using namespace morvelle;
using namespace morvelle::fuzz;

namespace {

// Bytes 0 and 1 are settings, so the script starts at offset 2; reading one more settings byte
// means raising this too.
constexpr std::size_t entete = 2;

// Le catalogue se tient : entrées numérotées dans l'ordre, rangs et clés cohérents, chaque table
// et chaque colonne retrouvée par sa clé.
void VerifierCatalogue(const Catalogue& catalogue) {
  // Runs on across tables without a reset: two tables of 2 and 1 columns must number their entries
  // 0, 1, then 2.
  std::size_t entree = 0;
  for (const TableDate& table : catalogue.tables) {
    Verifier(!table.champs.empty(), "table enregistrée sans colonne date");
    Verifier(table.cle == CleNom(table.nomTable), "clé de table");
    Verifier(table.cleCourte == CleCourte(table.nomTable), "partie courte du nom");
    // The result is compared by key, not by address, so another entry with the same key would also
    // pass.
    const TableDate* trouvee = catalogue.ChercherTable(table.cle, table.cleCourte);
    Verifier(trouvee != nullptr && trouvee->cle == table.cle, "table introuvable par sa clé");
    for (std::size_t c = 0; c < table.champs.size(); ++c) {
      const ChampDate& champ = table.champs[c];
      // The increment sits inside the check's argument, which must therefore be evaluated exactly
      // once per column.
      Verifier(champ.entree == entree++, "entrées de la liste des champs hors d'ordre");
      Verifier(champ.rangChamp >= 1, "rang de colonne");
      Verifier(champ.cle == CleNom(champ.nomChamp), "clé de colonne");
      const int premier = table.ChercherChamp(champ.cle);
      // A repeated column name may resolve to an earlier column: for c = 3, an answer of 1 passes
      // if the keys match, but 4 fails.
      Verifier(premier >= 0 && premier <= static_cast<int>(c) && table.champs[premier].cle == champ.cle,
               "colonne introuvable par sa clé");
      // Same tolerance for ranks: an earlier column may answer, provided it carries the same rank.
      const int auRang = table.ChampAuRang(static_cast<std::size_t>(champ.rangChamp));
      Verifier(auRang >= 0 && auRang <= static_cast<int>(c) &&
                   table.champs[static_cast<std::size_t>(auRang)].rangChamp == champ.rangChamp,
               "colonne introuvable par son rang");
    }
  }
  Verifier(entree == catalogue.nbLignesCh(), "nombre de champs");
  Verifier(catalogue.EntreesChamps().size() == catalogue.nbLignesCh(), "liste des champs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const Entree entree(donnees, taille);
  const std::size_t tailleBloc = TailleBlocDepuis(entree.Octet(1));
  const std::string_view script = entree.Reste(entete);
  ParametresLecture analyse;
  analyse.cataloguer = true;
  analyse.horodatages = (entree.Octet(0) & 64) != 0;
  const ReglagesDates dates;
  const Passe p = Relever(script, analyse, dates);
  VerifierCatalogue(p.catalogue);
  // Only the block size differs between the two readings, so any gap comes from where the text is
  // cut.
  Verifier(MemesCatalogues(p.catalogue, Relever(script, analyse, dates, tailleBloc).catalogue, false),
           "le catalogue dépend de la taille de bloc");
  // Les horodatages ne font qu'ajouter des colonnes : toute colonne date le reste.
  if (!analyse.horodatages) {
    ParametresLecture avecHorodatages = analyse;
    avecHorodatages.horodatages = true;
    const Passe h = Relever(script, avecHorodatages, dates);
    VerifierCatalogue(h.catalogue);
    std::set<std::string> entrees;
    // Added columns shift the positions, so entries are looked up by text and not by index. The
    // set merges identical entries, so a lost duplicate goes unnoticed here.
    for (const std::string& e : h.catalogue.EntreesChamps()) entrees.insert(e);
    for (const std::string& e : p.catalogue.EntreesChamps())
      Verifier(entrees.count(e) != 0, "colonne date perdue avec les horodatages : " + e);
  }
  return 0;
}
