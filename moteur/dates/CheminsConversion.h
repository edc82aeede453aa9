// Les chemins de ConvertisseurDate, visibles des tests qui les confrontent : la forme simple lue
// et réécrite sur place, le chemin rapide des formes les plus courantes et le chemin général qui
// lit toutes les autres.
#pragma once

#include <cstddef>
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

// 'AAAA-MM-JJ' ou 'AAAA-MM-JJ HH:MM:SS' : les 10 ou 19 octets `date` d'une valeur entre quotes,
// réécrits sur place avec `decaler`. Faux quand ce n'est pas cette forme ; sinon la lecture et le
// texte sont ceux du chemin général sur la valeur entière.
bool ConversionSurPlace(const ReglagesDates& reglages, char* date, std::size_t n, bool decaler, LectureDate& lecture);

}  // namespace morvelle
