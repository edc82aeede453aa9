// Ce que la conversion a lu d'une valeur de colonne date.
#pragma once

#include <cstdint>

#include "moteur/dates/Jours.h"

namespace morvelle {

struct LectureDate {
  enum class Etat : std::uint8_t {
    nulle,     // NULL : rien à faire, aucun drapeau ne bouge
    invalide,  // pas une date valide, ou décalage hors du calendrier : valeur gardée, signalée
    valide,
  };
  Etat etat = Etat::invalide;
  bool plausible = true;  // faux quand une année lue sort de 1900 à 2100 (même pour une date invalide)
  bool change = false;    // mise à jour : le texte de remplacement diffère de la valeur
  Jours jours = 0;        // la date telle que lue, quand elle est valide
};

}  // namespace morvelle
