// Lecture d'une valeur de colonne date, relevé de la date ou réécriture décalée.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "moteur/dates/LectureDate.h"
#include "moteur/dates/ReglagesDates.h"

namespace morvelle {

// La date décalée selon les réglages (unité, sens, jour de la semaine gardé) ; vide quand elle
// sort du calendrier. Les conversions et l'aperçu des intervalles décalent par cette seule règle.
std::optional<Jours> DateDecalee(const ReglagesDates& reglages, Jours date);

class ConvertisseurDate {
 public:
  explicit ConvertisseurDate(const ReglagesDates& reglages);

  // `valeur` : les octets de la valeur tels que le script les écrit, quotes comprises, sans les
  // blancs qui l'entourent.
  LectureDate Lire(std::string_view valeur) const;
  // Mise à jour : quand le résultat a `change`, `nouveau` contient le texte qui remplace la
  // valeur entière ; sinon `nouveau` n'a pas de sens et la valeur reste telle quelle.
  LectureDate Decaler(std::string_view valeur, std::string& nouveau) const;

  // La forme la plus courante, 'AAAA-MM-JJ' ou 'AAAA-MM-JJ HH:MM:SS' (en ordre an, mois, jour) :
  // `date`, ses 10 ou 19 octets sans les quotes, lus et validés d'un coup ; DecalerSurPlace y
  // réécrit les chiffres décalés, à longueur égale, quand le résultat a `change`. Faux quand la
  // valeur n'a pas cette forme : elle passe alors par Lire ou Decaler, qui la liraient de même.
  bool LireSimple(const char* date, std::size_t n, LectureDate& lecture) const;
  bool DecalerSurPlace(char* date, std::size_t n, LectureDate& lecture) const;

 private:
  ReglagesDates reglages_;
};

}  // namespace morvelle
