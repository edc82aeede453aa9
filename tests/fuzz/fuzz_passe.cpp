// Cible libFuzzer : la mise à jour entière d'un script, jugée sur ses invariants. Octets de
// réglages : drapeaux (ordre, millésime, signe, unité, jour de la semaine, horodatages, deux
// lectures), nombre d'unités, taille de bloc ; le reste est le script.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AidesFuzz.h"
#include "OracleSortie.h"

using namespace morvelle;
using namespace morvelle::fuzz;

namespace {

constexpr std::size_t entete = 3;

// Tout ce que la sortie doit respecter face au script lu, hors des valeurs date.
void VerifierSortie(std::string_view script, const Passe& p, const ReglagesDates& dates, const char* passe) {
  const bool sansDecalage = dates.Decalage() == 0 && !dates.millesimeImplicite;
  const Ecarts e = ComparerSortie(script, p.sortie, sansDecalage ? nullptr : &dates);
  Verifier(e.juste, std::string(passe) + " : " + e.raison);
  Verifier(UneFinDeLigneParLigne(script, p.sortie, e.finEntree),
           std::string(passe) + " : une fin de ligne de sortie par ligne lue");
  VerifierRapport(p.rapport, p.catalogue.nbLignesCh(), NbLignesAuPlus(script));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const Entree entree(donnees, taille);
  const std::uint8_t drapeaux = entree.Octet(0);
  const ReglagesDates dates = ReglagesDepuis(drapeaux, NombreDepuis(entree.Octet(1)));
  const bool horodatages = (drapeaux & 64) != 0;
  const bool deuxLectures = (drapeaux & 128) != 0;
  const std::size_t tailleBloc = TailleBlocDepuis(entree.Octet(2));
  const std::string_view script = entree.Reste(entete);

  const Passe p = MettreAJour(script, deuxLectures, horodatages, dates);
  VerifierSortie(script, p, dates, "mise à jour");

  // La taille des blocs lus ne change rien : le texte est coupé partout ailleurs.
  const Passe enMorceaux = MettreAJour(script, deuxLectures, horodatages, dates, tailleBloc);
  Verifier(enMorceaux.sortie == p.sortie, "la sortie dépend de la taille de bloc");
  Verifier(MemesRapports(enMorceaux.rapport, p.rapport), "le compte rendu dépend de la taille de bloc");

  // Sans les chemins rapides, jeton par jeton : même sortie, même compte rendu.
  const Passe lente = MettreAJour(script, deuxLectures, horodatages, dates, tailleBloc, false);
  Verifier(lente.sortie == p.sortie, "la sortie dépend des chemins rapides");
  Verifier(MemesRapports(lente.rapport, p.rapport), "le compte rendu dépend des chemins rapides");

  // Sans décalage, seules les fins de ligne changent.
  ReglagesDates zero = dates;
  zero.nombre = 0;
  zero.millesimeImplicite = false;
  const Passe nulle = MettreAJour(script, deuxLectures, horodatages, zero);
  VerifierSortie(script, nulle, zero, "décalage nul");
  // La sortie, déjà aux règles de lignes, se relit à l'identique : ses fins de ligne ne changent
  // pas la façon dont ses instructions se lisent.
  Verifier(MettreAJour(nulle.sortie, deuxLectures, horodatages, zero).sortie == nulle.sortie,
           "la sortie relue sans décalage change encore");

  // Aller et retour en jours : quand toutes les dates sont restées dans le calendrier des deux
  // côtés, le retour redonne l'entrée (valeurs de même largeur et séparateurs égaux) et, en tout
  // cas, un second aller redonne la première sortie.
  if (dates.unite != Unite::parJour || dates.conserverJour || dates.millesimeImplicite || dates.nombre == 0 ||
      p.rapport.nbNonConverties != 0 || !p.rapport.datesValides)
    return 0;
  ReglagesDates inverse = dates;
  inverse.negatif = !dates.negatif;
  const Passe retour = MettreAJour(p.sortie, deuxLectures, horodatages, inverse);
  if (retour.rapport.nbNonConverties != 0 || !retour.rapport.datesValides) return 0;
  VerifierSortie(p.sortie, retour, inverse, "retour");
  const Ecarts e = ComparerSortie(script, p.sortie, &dates, &inverse);
  if (e.formesGardees) {
    const Ecarts r = ComparerSortie(script, retour.sortie, nullptr);
    Verifier(r.juste, "l'aller et retour ne redonne pas l'entrée : " + r.raison);
  }
  const Passe secondAller = MettreAJour(retour.sortie, deuxLectures, horodatages, dates);
  Verifier(secondAller.sortie == p.sortie, "un second aller ne redonne pas la première sortie");
  return 0;
}
