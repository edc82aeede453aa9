// Règles des noms cités du lexeur, pour comparer des noms : un nom entre "…", `…` ou […] et le
// même nom nu se retrouvent. Une quote doublée dans un nom cité ("a""b", `a``b`, [a]]b]) en est
// un octet.
#pragma once

#include <string>
#include <string_view>

namespace morvelle {

// Clé de comparaison d'un nom de table ou de colonne tel qu'écrit, qualifié ou non : sans ses
// quotes d'identifiant, en majuscules ASCII, blancs des bords ôtés.
std::string CleNom(std::string_view nom);
// La même, écrite dans `cle` dont la capacité resservira : pas d'allocation sur le chemin chaud.
void CalculerCle(std::string_view nom, std::string& cle);
// Clé de la dernière partie d'un nom qualifié (« public."t" » → « T ») : le point qui sépare les
// parties est hors des quotes (« "a.b" » est un seul nom).
std::string CleCourte(std::string_view nom);

}  // namespace morvelle
