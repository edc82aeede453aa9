// Options de morvelle-cli, lues à la manière GNU : options et noms de scripts dans n'importe
// quel ordre, « -- » termine les options.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "moteur/dates/Jours.h"
#include "moteur/dates/ReglagesDates.h"

namespace morvelle {

// Mauvaise utilisation de l'outil : message en français, code de sortie 2.
class ErreurUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionsCommande {
  bool aide = false;
  bool version = false;
  bool horodatages = false;  // les colonnes TIMESTAMP… sont des colonnes date
  std::string scriptCreation;
  std::optional<std::string> scriptInserts;
  std::optional<std::string> sortie;
  std::vector<std::string> champs;  // --champ, dans l'ordre donné
  bool tous = false;
  ReglagesDates dates;
  std::optional<Jours> jusqua;  // --jusqua : la plus récente date des champs choisis devient celle-ci
  bool apercu = false;          // --apercu : les intervalles avant et après, rien d'écrit
  std::optional<bool> progres;  // vide : selon que la sortie d'erreur est un terminal
  unsigned fils = 0;            // -j : fils de travail, 0 pour le défaut (un par cœur, 8 au plus)
};

// Lève ErreurUsage. Avec --aide, le reste de la ligne n'est pas vérifié.
OptionsCommande LireOptions(int argc, const char* const* argv);

// « [+|-]N(j|m|a) » : règle le nombre, le signe et l'unité de `dates`. Lève ErreurUsage.
void LireDecalage(std::string_view texte, ReglagesDates& dates);
// Le décalage de `dates` écrit comme --decalage le lit : « +4354j ».
std::string TexteDecalage(const ReglagesDates& dates);
// « AAAA-MM-JJ », ou « aujourdhui » : la date du jour sur ce poste. Lève ErreurUsage.
Jours LireJusqua(std::string_view texte);

const char* TexteAide();
const char* TexteVersion();

}  // namespace morvelle
