// Réglages de format et de décalage des dates, lus sur la fenêtre.
#pragma once

namespace morvelle {

enum class Unite { parJour, parMois, parAn };

struct ParamDates {
  bool ordreAmj = true;             // an, mois, jour ; sinon jour, mois, an
  bool millesimeImplicite = false;  // une année sous 99 devient 2000 + année
  bool negatif = false;             // décalage vers le passé
  Unite unite = Unite::parJour;
  bool conserverJour = false;  // avancer jusqu'au jour de la semaine d'origine
  // Le nombre d'unités n'est pas ici : il se lit sur le texte de la zone du nombre.
};

}  // namespace morvelle
