/*
 * Strips the opening marker, the version digits and the closing marker from an executable comment,
 * then runs a lexer over the rest and moves each token back to its place in the script.
 */
#include "moteur/sql/LexeurCommentaireVersion.h"

#include "moteur/texte/Texte.h"

namespace morvelle {

bool LexeurCommentaireVersion::Contenu(std::string_view commentaire, std::string_view& contenu) {
  std::size_t i = 0;
  if (commentaire.starts_with("/*!"))
    i = 3;
  else if (commentaire.starts_with("/*M!"))
    i = 4;  // MariaDB seule
  else
    return false;
  if (commentaire.size() < i + 2 || !commentaire.ends_with("*/")) return false;
  // Le numéro de version : cinq ou six chiffres, parfois aucun.
  while (i < commentaire.size() - 2 && EstChiffre(commentaire[i])) ++i;
  contenu = commentaire.substr(i, commentaire.size() - 2 - i);
  return true;
}

LexeurCommentaireVersion::LexeurCommentaireVersion(std::string_view commentaire, std::uint64_t debut, long ligne)
    : contenu_(commentaire.substr(0, 0)),
      executable_(Contenu(commentaire, contenu_)),
      debut_(debut + static_cast<std::uint64_t>(contenu_.data() - commentaire.data())),
      ligne_(ligne),
      source_(contenu_),
      tampon_(source_, contenu_.size() + 1),
      lexeur_(tampon_, nullptr) {}

Jeton LexeurCommentaireVersion::Suivant() {
  // Tout le contenu tient dans un bloc : une seconde lecture ne rend plus rien.
  for (int essais = 0; essais < 3; ++essais) {
    Jeton j = lexeur_.Suivant();
    if (j.type == TypeJeton::attente) {
      tampon_.Remplir(0);
      continue;
    }
    j.debut += debut_;
    j.fin += debut_;
    j.ligne += ligne_ - 1;
    return j;
  }
  Jeton fin;
  fin.debut = fin.fin = debut_ + contenu_.size();
  fin.ligne = ligne_;
  return fin;
}

}  // namespace morvelle
