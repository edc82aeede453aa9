// Règles de citation propres au script lu. Par défaut une barre oblique inverse échappe l'octet
// suivant dans une chaîne ; les scripts de PostgreSQL (standard_conforming_strings) et de SQLite
// la prennent pour un caractère ordinaire : 'C:\' y est une chaîne complète.
#pragma once

#include <string_view>

namespace morvelle {

struct Dialecte {
  bool antislashEchappe = true;

  // À appeler sur chaque ligne ordinaire (hors instruction), déjà rognée à gauche.
  void ObserverLigne(std::string_view ligne);
};

}  // namespace morvelle
