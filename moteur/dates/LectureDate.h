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
  // Pourquoi une valeur invalide l'est : le compte rendu le dit à l'utilisateur.
  enum class Echec : std::uint8_t {
    pasUneDate,      // pas la forme de trois nombres (vide, texte, nombre trop grand…)
    dateInvalide,    // trois nombres, mais pas un jour du calendrier (mois 13, 30 février, an 0)
    horsCalendrier,  // une date, que le décalage mènerait hors des années 1 à 9999
  };
  Etat etat = Etat::invalide;
  Echec echec = Echec::pasUneDate;  // quand `etat` est invalide
  bool plausible = true;            // faux quand une année lue sort de 1900 à 2100 (même pour une date invalide)
  bool change = false;              // mise à jour : le texte de remplacement diffère de la valeur
  Jours jours = 0;                  // la date telle que lue, quand elle est valide
};

}  // namespace morvelle
