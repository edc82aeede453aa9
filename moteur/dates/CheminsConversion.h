// Les deux chemins de ConvertisseurDate, visibles des tests qui les confrontent : le chemin
// rapide des formes les plus courantes et le chemin général qui lit toutes les autres.
#pragma once

#include <string>
#include <string_view>

#include "moteur/dates/LectureDate.h"
#include "moteur/dates/ReglagesDates.h"

namespace morvelle {

// `nouveau` nul : relevé seul (Lire) ; sinon mise à jour (Decaler).
LectureDate ConversionGenerale(const ReglagesDates& reglages, std::string_view valeur, std::string* nouveau);

// 'AAAA-MM-JJ' en ordre an, mois, jour, 'JJ/MM/AAAA' en ordre jour, mois, an, entre quotes ou
// non, suivis de n'importe quoi. Faux quand la valeur n'a pas cette forme : `lecture` n'a alors
// pas de sens et c'est au chemin général de la lire ; sinon le résultat est le sien, octet pour octet.
bool ConversionRapide(const ReglagesDates& reglages, std::string_view valeur, std::string* nouveau,
                      LectureDate& lecture);

}  // namespace morvelle
