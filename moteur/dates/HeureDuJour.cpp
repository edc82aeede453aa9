#include "moteur/dates/HeureDuJour.h"

#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

// Deux chiffres à `i`, ou -1.
int DeuxChiffres(std::string_view t, std::size_t i) {
  if (i + 1 >= t.size() || !EstChiffre(t[i]) || !EstChiffre(t[i + 1])) return -1;
  return (t[i] - '0') * 10 + (t[i + 1] - '0');
}

}  // namespace

std::int64_t MicrosecondesDuJour(std::string_view valeur) {
  const std::size_t deuxPoints = valeur.find(':');
  if (deuxPoints == std::string_view::npos || deuxPoints == 0 || !EstChiffre(valeur[deuxPoints - 1])) return 0;
  // L'heure : un ou deux chiffres avant le premier « : ».
  std::size_t debut = deuxPoints - 1;
  if (debut > 0 && EstChiffre(valeur[debut - 1])) --debut;
  int heure = 0;
  for (std::size_t i = debut; i < deuxPoints; ++i) heure = heure * 10 + (valeur[i] - '0');
  const int minute = DeuxChiffres(valeur, deuxPoints + 1);
  if (heure > 24 || minute < 0 || minute > 59) return 0;
  std::int64_t secondes = heure * 3600 + minute * 60;
  std::int64_t micro = 0;
  std::size_t i = deuxPoints + 3;
  if (i < valeur.size() && valeur[i] == ':') {
    const int seconde = DeuxChiffres(valeur, i + 1);
    if (seconde >= 0 && seconde <= 60) {
      secondes += seconde;
      i += 3;
      if (i < valeur.size() && (valeur[i] == '.' || valeur[i] == ',')) {
        // Six chiffres au plus comptent : au-delà, la base ne garde pas la différence.
        std::int64_t unite = 100000;
        for (++i; i < valeur.size() && EstChiffre(valeur[i]); ++i) {
          micro += (valeur[i] - '0') * unite;
          unite /= 10;
        }
      }
    }
  }
  return secondes * 1000000 + micro;
}

}  // namespace morvelle
