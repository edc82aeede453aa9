// Calendrier grégorien proleptique des années 1 à 9999 sur des DateSerie, par <chrono>.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "analyse/DateSerie.h"

namespace morvelle {

struct DateParts {
  std::int64_t an = 0;
  std::int64_t mois = 0;
  std::int64_t jour = 0;
};

bool DateValide(std::int64_t an, std::int64_t mois, std::int64_t jour);
// Préconditions : DateValide.
DateSerie EncoderDate(std::int64_t an, std::int64_t mois, std::int64_t jour);
DateParts DecoderDate(DateSerie d);
std::chrono::year_month_day VersJourCivil(DateSerie d);
// 1 dimanche … 7 samedi ; le 30 décembre 1899 est un samedi.
int JourSemaine(DateSerie d);

// Vide quand le résultat sort des années 1 à 9999. Les comptes sont larges : un compte énorme
// échoue au lieu de boucler.
std::optional<DateSerie> AjouterJours(DateSerie d, std::int64_t nombre);
// Le jour est ramené au dernier jour du mois quand il le dépasse (31 janvier + 1 mois).
std::optional<DateSerie> AjouterMois(DateSerie d, std::int64_t nombre);
std::optional<DateSerie> AjouterAnnees(DateSerie d, std::int64_t nombre);

}  // namespace morvelle
