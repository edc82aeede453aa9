// Cible libFuzzer : la conversion d'une valeur de colonne date. Octets de réglages : drapeaux
// (ordre, millésime, signe, unité, jour de la semaine), nombre d'unités sur quatre octets ; le
// reste est la valeur telle que le script l'écrit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "AidesFuzz.h"
#include "moteur/dates/Calendrier.h"
#include "moteur/dates/CheminsConversion.h"
#include "moteur/dates/ConvertisseurDate.h"

using namespace morvelle;
using namespace morvelle::fuzz;

namespace {

constexpr std::size_t entete = 5;

bool MemesLectures(const LectureDate& a, const LectureDate& b) {
  return a.etat == b.etat && a.plausible == b.plausible && a.change == b.change &&
         (a.etat != LectureDate::Etat::valide || a.jours == b.jours);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const Entree entree(donnees, taille);
  const std::uint32_t brut = std::uint32_t{entree.Octet(1)} | std::uint32_t{entree.Octet(2)} << 8 |
                             std::uint32_t{entree.Octet(3)} << 16 | std::uint32_t{entree.Octet(4)} << 24;
  // Surtout de petits nombres : l'octet de poids fort en choisit l'ordre de grandeur.
  const std::int64_t nombre = (brut >> 24) < 0x80 ? (brut & 0xFFFF) % 800 : brut & 0x7FFFFFFF;
  const ReglagesDates r = ReglagesDepuis(entree.Octet(0), nombre);
  const std::string_view valeur = entree.Reste(entete);
  const ConvertisseurDate conversion(r);

  const LectureDate lue = conversion.Lire(valeur);
  std::string nouveau;
  const LectureDate decalee = conversion.Decaler(valeur, nouveau);

  // Le chemin rapide, quand il tranche, dit exactement ce que dit le chemin général.
  LectureDate rapide;
  std::string nouveauRapide, nouveauGeneral;
  if (ConversionRapide(r, valeur, nullptr, rapide))
    Verifier(MemesLectures(rapide, ConversionGenerale(r, valeur, nullptr)), "chemins rapide et général, relevé");
  if (ConversionRapide(r, valeur, &nouveauRapide, rapide)) {
    const LectureDate generale = ConversionGenerale(r, valeur, &nouveauGeneral);
    Verifier(MemesLectures(rapide, generale), "chemins rapide et général, mise à jour");
    Verifier(!rapide.change || nouveauRapide == nouveauGeneral, "chemins rapide et général : textes différents");
  }

  Verifier(!lue.change, "un relevé ne change rien");
  Verifier((lue.etat == LectureDate::Etat::nulle) == (decalee.etat == LectureDate::Etat::nulle), "NULL lu ou décalé");
  Verifier(lue.plausible == decalee.plausible, "plausibilité lue ou décalée");
  if (lue.etat != LectureDate::Etat::valide) {
    Verifier(decalee.etat != LectureDate::Etat::valide, "date décalée sans être lisible");
    return 0;
  }
  Verifier(lue.jours >= premierJourCalendrier && lue.jours <= dernierJourCalendrier, "date lue hors du calendrier");
  const std::optional<Jours> attendue = Attendue(r, lue.jours);
  const bool sansDecalage = r.Decalage() == 0;
  Verifier((decalee.etat == LectureDate::Etat::valide) == (sansDecalage || attendue.has_value()),
           "décalage refusé ou admis à tort");
  if (decalee.etat != LectureDate::Etat::valide) return 0;
  Verifier(decalee.jours == lue.jours, "date d'origine lue ou décalée");
  if (sansDecalage && !r.millesimeImplicite) {
    Verifier(!decalee.change, "un décalage nul réécrit la valeur");
    return 0;
  }
  if (!decalee.change) {
    Verifier(sansDecalage || attendue == lue.jours, "valeur gardée alors que sa date change");
    return 0;
  }
  // Le texte écrit se relit comme la date décalée ; un millésime complété relu l'est de nouveau.
  ReglagesDates relecture = r;
  relecture.millesimeImplicite = false;
  const LectureDate relue = ConvertisseurDate(relecture).Lire(nouveau);
  Verifier(relue.etat == LectureDate::Etat::valide, "texte écrit illisible : " + nouveau);
  Verifier(relue.jours == (sansDecalage ? lue.jours : *attendue), "texte écrit à une autre date : " + nouveau);

  // En jours, le retour redonne la date d'origine.
  if (r.unite == Unite::parJour && !r.conserverJour) {
    ReglagesDates inverse = relecture;
    inverse.negatif = !r.negatif;
    std::string retour;
    const LectureDate l = ConvertisseurDate(inverse).Decaler(nouveau, retour);
    Verifier(l.etat == LectureDate::Etat::valide, "retour refusé : " + nouveau);
    if (!sansDecalage) {
      Verifier(l.change, "retour sans changement : " + nouveau);
      Verifier(ConvertisseurDate(relecture).Lire(retour).jours == lue.jours, "retour à une autre date : " + retour);
    }
  }
  return 0;
}
