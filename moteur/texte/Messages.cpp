/*
 * Builds the French progress and summary texts, agreeing nouns with their counts. The progress
 * line grows in steps: the line number, then the share read if the total size is known, then a
 * remaining time once enough has been read to extrapolate.
 */
#include "moteur/texte/Messages.h"

#include <algorithm>
#include <cmath>

namespace morvelle::messages {

namespace {

// En français, 0 et 1 s'accordent au singulier.
std::string Nombre(std::uint64_t n, const char* singulier, const char* pluriel) {
  return std::to_string(n) + " " + (n > 1 ? pluriel : singulier);
}

// Une estimation n'a de sens qu'une fois lu, depuis une seconde, un centième du script au moins.
constexpr std::chrono::milliseconds ecouleAvantEstimation{1000};

// Shows at most two units, the second padded to two digits: 65 gives "1 min 05 s" and 3725 gives
// "1 h 02 min", its seconds dropped.
std::string TexteDuree(std::uint64_t secondes) {
  auto deuxChiffres = [](std::uint64_t n) {
    std::string texte = std::to_string(n);
    if (n < 10) texte.insert(texte.begin(), '0');
    return texte;
  };
  if (secondes < 60) return std::to_string(secondes) + " s";
  if (secondes < 3600) return std::to_string(secondes / 60) + " min " + deuxChiffres(secondes % 60) + " s";
  return std::to_string(secondes / 3600) + " h " + deuxChiffres(secondes / 60 % 60) + " min";
}

}  // namespace

std::string TexteAvancement(long numLigne, std::uint64_t octetsLus, std::uint64_t octetsTotal,
                            std::chrono::milliseconds ecoule) {
  std::string texte = TexteTraitementLigne(numLigne);
  if (octetsTotal == 0) return texte;
  // Capping the count keeps the share at 100 % or less if more bytes are read than announced.
  const std::uint64_t lus = octetsLus < octetsTotal ? octetsLus : octetsTotal;
  // En double : le produit de deux tailles de fichier déborderait 64 bits.
  const double part = static_cast<double>(lus) / static_cast<double>(octetsTotal);
  texte += " \u2014 " + std::to_string(static_cast<int>(part * 100)) + " %";
  // Below 100 bytes, octetsTotal / 100 is 0, so the separate lus > 0 test is what prevents a
  // division by a zero share.
  if (lus < octetsTotal && ecoule >= ecouleAvantEstimation && lus > 0 && lus >= octetsTotal / 100) {
    // Assumes a constant pace: 10 s for a quarter of the script gives 10 * 0.75 / 0.25, so 30 s
    // remain.
    const double reste = static_cast<double>(ecoule.count()) / 1000.0 * (1.0 - part) / part;
    // Arrondi au-dessus : « reste 0 s » ne se lirait qu'à la fin.
    texte += " \u2014 reste " + TexteDuree(std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(reste))));
  }
  return texte;
}

std::string TexteFinTraitement(std::uint64_t nbDecalees, std::size_t nbChamps) {
  // The constant is a plain character pointer, so it must become a std::string before + can join
  // it to a literal.
  return std::string(finTraitement) + " : " + Nombre(nbDecalees, "date décalée", "dates décalées") + " dans " +
         Nombre(nbChamps, "champ", "champs");
}

std::string TexteCompteChamp(const std::string& champ, std::uint64_t nbDecalees, std::uint64_t nbNonConverties) {
  return champ + " : " + Nombre(nbDecalees, "date décalée", "dates décalées") + ", " +
         Nombre(nbNonConverties, "valeur non convertie", "valeurs non converties");
}

std::string TexteHorsCalendrier(std::uint64_t nbDates) {
  if (nbDates <= 1) return "1 date sortait du calendrier après le décalage : elle est restée telle quelle.";
  return std::to_string(nbDates) +
         " dates sortaient du calendrier après le décalage : elles sont restées telles quelles.";
}

std::string TexteHorodatagesNonComptes(std::size_t nbColonnes) {
  std::string texte(1, '(');
  texte += Nombre(nbColonnes, "colonne TIMESTAMP non comptée", "colonnes TIMESTAMP non comptées");
  texte += ')';
  return texte;
}

}  // namespace morvelle::messages
