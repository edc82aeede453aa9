// Zones citées du SQL : chaînes '…' (doublement '' et, selon le dialecte, barre oblique
// inverse), identifiants "…" et `…`. Leur contenu n'est ni une parenthèse ni un séparateur.
#pragma once

#include <cstddef>
#include <string_view>

namespace morvelle {

constexpr bool OuvreCitation(char c) { return c == '\'' || c == '"' || c == '`'; }

// `texte[pos]` ouvre la zone ; rend la position qui suit sa fermeture, ou texte.size() quand elle
// ne se ferme pas.
std::size_t SauterCitation(std::string_view texte, std::size_t pos, bool antislash);

// Suit l'état des zones citées et des parenthèses au fil d'un texte lu par morceaux (une
// instruction, ligne après ligne). Un guillemet doublé ferme puis rouvre la zone : l'état reste
// juste sans regarder l'octet suivant, qui peut être sur la ligne d'après.
class SuiviCitations {
 public:
  explicit SuiviCitations(bool antislash = true) : antislash_(antislash) {}
  void Recommencer(bool antislash);
  // Parcourt texte[depuis, fin) ; `texte` est le texte entier lu jusque-là, pour voir l'octet
  // qui précède un mot.
  void Avancer(std::string_view texte, std::size_t depuis);

  bool DansCitation() const { return zone_ != 0; }
  long nbOuvr() const { return nbOuvr_; }
  long nbFerm() const { return nbFerm_; }
  // Une « ( » est venue après le mot VALUES, hors citations.
  bool ParentheseApresValues() const { return parentheseApresValues_; }
  bool ValuesVu() const { return valuesVu_; }

 private:
  bool antislash_;
  char zone_ = 0;  // octet qui a ouvert la zone en cours, 0 hors citation
  bool echappe_ = false;
  long nbOuvr_ = 0;
  long nbFerm_ = 0;
  bool valuesVu_ = false;
  bool parentheseApresValues_ = false;
};

}  // namespace morvelle
