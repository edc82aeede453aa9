// Où finit une routine (CREATE FUNCTION, PROCEDURE, TRIGGER, EVENT, RULE, PACKAGE, TYPE BODY) :
// c'est du code, dont rien n'est lu comme des données. Un autre terminateur que « ; » (DELIMITER,
// SET TERM) la finit où qu'il soit ; « ; » ne la finit qu'hors de ses blocs, que l'on suit jeton
// par jeton : BEGIN … END, CASE … END, et les sections de déclarations qu'ouvrent AS, IS ou
// DECLARE (PL/SQL, T-SQL), qui attendent leur BEGIN. END IF, END LOOP, END WHILE, END REPEAT et
// END FOR ferment des blocs qui n'ont pas été comptés.
#pragma once

#include <cstdint>
#include <string_view>

#include "moteur/sql/Jeton.h"

namespace morvelle {

class SuiviRoutine {
 public:
  enum class Genre : std::uint8_t {
    sousProgramme,     // FUNCTION, PROCEDURE, PACKAGE, TYPE BODY : AS, IS ou DECLARE en tête
    declencheur,       // TRIGGER : AS ou DECLARE en tête
    sansDeclarations,  // EVENT, RULE
  };

  void Commencer(Genre genre);
  // Vrai quand `j` finit la routine. `mot` : le texte de `j` quand c'est un mot ;
  // `terminateurOrdinaire` : le terminateur en vigueur est « ; ».
  bool Lire(const Jeton& j, std::string_view mot, bool terminateurOrdinaire);

 private:
  void Ouvrir(bool declarations);
  void Fermer();
  bool EnDeclarations() const {
    return profondeur_ > 0 && profondeur_ <= 64 && (declarations_ >> (profondeur_ - 1)) & 1;
  }
  void LireMot(std::string_view mot);

  Genre genre_ = Genre::sousProgramme;
  int profondeur_ = 0;
  std::uint64_t declarations_ = 0;  // bit n : le bloc de profondeur n + 1 attend son BEGIN
  long parentheses_ = 0;            // ouvertes moins fermées
  bool apresEnd_ = false;
  bool apresOuverture_ = false;        // AS ou IS en tête : le jeton suivant dit s'il ouvre des déclarations
  bool corpsVu_ = false;               // une instruction du corps est venue en tête : plus de déclarations
  bool sousProgrammeDeclare_ = false;  // PROCEDURE ou FUNCTION dans des déclarations, jusqu'à son « ; »
  bool apresTable_ = false;            // REFERENCING NEW TABLE AS nom : AS n'ouvre rien
  bool evenements_ = false;            // déclencheur, avant FOR EACH ROW : INSERT, UPDATE… en sont les événements
};

}  // namespace morvelle
