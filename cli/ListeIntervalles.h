// Liste des intervalles relevés par le parcours d'analyse, une ligne par champ.
#pragma once

#include <cstdio>
#include <string>

#include "analyse/DateSerie.h"

namespace morvelle {

class Catalogue;

// AAAA-MM-JJ, année sur quatre chiffres.
std::string TexteIso(DateSerie d);

// « Table.colonne<TAB>début<TAB>fin », ou « - » aux deux places quand aucune date n'a été
// relevée ; dans l'ordre de la liste des champs.
void EcrireIntervalles(const Catalogue& catalogue, std::FILE* flux);

}  // namespace morvelle
