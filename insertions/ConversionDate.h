// Lecture d'une valeur de colonne date, relevé de la date (analyse) ou réécriture décalée.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "insertions/ParamDates.h"

namespace morvelle {

struct ChampDate;
class InterfaceFenetre;

class ConvertisseurDate {
 public:
  // Les réglages sont lus une fois par parcours : aucun événement de la fenêtre n'est traité
  // pendant un parcours, ils ne peuvent donc pas changer en route.
  ConvertisseurDate(InterfaceFenetre& fenetre, bool enAnalyse);

  // Texte de remplacement complet de la valeur, ou vue vide pour la garder telle quelle. La vue
  // reste valable jusqu'à l'appel suivant. En analyse, la date élargit l'intervalle du champ et
  // le résultat est toujours vide.
  std::string_view ConvertirDate(std::string_view valeur, ChampDate& champ);

  bool datesValides = true;
  bool formatPlausible = true;

 private:
  bool LireNombre();  // faux quand le texte du nombre ne se lit pas

  InterfaceFenetre& fenetre_;
  bool enAnalyse_;
  ParamDates param_;
  bool nombreLu_ = false;
  std::optional<std::int64_t> nombre_;  // décalage signé, une fois lu
  std::string resultat_;
};

}  // namespace morvelle
