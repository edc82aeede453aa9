// Liste des intervalles relevés par le parcours d'analyse, une ligne par champ.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "moteur/dates/Jours.h"
#include "moteur/sql/Catalogue.h"

namespace morvelle {

// AAAA-MM-JJ, année sur quatre chiffres.
std::string TexteIso(const std::chrono::year_month_day& jour);

// « Table.colonne<TAB>début<TAB>fin », ou « - » aux deux places quand aucune date n'a été
// relevée ; dans l'ordre de la liste des champs.
void EcrireIntervalles(const std::vector<std::string>& champs,
                       const std::vector<std::optional<Intervalle>>& intervalles, std::FILE* flux);

// La même liste suivie des deux dates après le décalage : « hors-calendrier » aux deux places
// quand des dates en sortiraient.
void EcrireApercu(const std::vector<std::string>& champs, const std::vector<Catalogue::Apercu>& apercu,
                  std::FILE* flux);

}  // namespace morvelle
