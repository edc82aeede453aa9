// Ce que le lexeur demande au lecteur d'instructions : une ligne DELIMITER ou SET TERM n'est une
// commande du client qu'entre deux instructions. La question ne se pose qu'en tête de ces lignes.
#pragma once

namespace morvelle {

class EntreInstructions {
 public:
  virtual bool entreInstructions() const = 0;

 protected:
  ~EntreInstructions() = default;
};

}  // namespace morvelle
