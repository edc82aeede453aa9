// L'intérieur d'un commentaire exécutable de MySQL ou de MariaDB (« /*!50500 … */ »,
// « /*M!100100 … */ »), que ces serveurs lisent comme du SQL : ses jetons, par les règles du
// lexeur, repérés à leur place dans le script. Seuls les bornes de partitions s'y lisent : le
// reste de ces commentaires demeure opaque.
#pragma once

#include <cstdint>
#include <string_view>

#include "moteur/sql/Jeton.h"
#include "moteur/sql/Lexeur.h"
#include "moteur/texte/SourceMemoire.h"
#include "moteur/texte/TamponLecture.h"

namespace morvelle {

class LexeurCommentaireVersion {
 public:
  // `commentaire` : les octets du jeton commentaire, qui commence en `debut` à la ligne `ligne` ;
  // ils doivent rester en mémoire tant que le contenu se lit.
  LexeurCommentaireVersion(std::string_view commentaire, std::uint64_t debut, long ligne);

  // Le commentaire est exécutable et refermé : son contenu se lit.
  bool executable() const { return executable_; }
  // Jeton suivant du contenu, positions et ligne dans le script ; finTexte à la fin.
  Jeton Suivant();
  // Octets d'un jeton rendu par Suivant.
  std::string_view Texte(const Jeton& j) const {
    return contenu_.substr(static_cast<std::size_t>(j.debut - debut_), static_cast<std::size_t>(j.fin - j.debut));
  }

  // Le texte d'un commentaire exécutable, sans « /*!NNNNN » ni « */ » ; faux pour tout autre.
  static bool Contenu(std::string_view commentaire, std::string_view& contenu);

 private:
  std::string_view contenu_;
  bool executable_ = false;
  std::uint64_t debut_ = 0;  // position du contenu dans le script
  long ligne_ = 0;
  SourceMemoire source_;
  TamponLecture tampon_;
  Lexeur lexeur_;
};

}  // namespace morvelle
