// Options de morvelle-cli, lues à la manière GNU : options et noms de scripts dans n'importe
// quel ordre, « -- » termine les options.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "insertions/ParamDates.h"

namespace morvelle {

// Mauvaise utilisation de l'outil : message en français, code de sortie 2.
class ErreurUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionsCommande {
  bool aide = false;
  std::string scriptCreation;
  std::optional<std::string> scriptInserts;
  std::optional<std::string> sortie;
  std::vector<std::string> champs;  // --champ, dans l'ordre donné
  bool tous = false;
  ParamDates param;
  std::string nombre = "0";     // chiffres seuls, tenant sur 32 bits signés
  std::optional<bool> progres;  // vide : selon que la sortie d'erreur est un terminal
};

// Lève ErreurUsage. Avec --aide, le reste de la ligne n'est pas vérifié.
OptionsCommande LireOptions(int argc, const char* const* argv);

// « [+|-]N(j|m|a) » : règle le signe et l'unité de `param`, rend les chiffres de N.
// Lève ErreurUsage.
std::string LireDecalage(std::string_view texte, ParamDates& param);

const char* TexteAide();

}  // namespace morvelle
